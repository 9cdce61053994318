// The past-draw panel's design state (where the table, its header rows and the
// statistics panel stand, their captions and colours) and the wiring of its
// handlers.

#include "wizard/count/frmkosu.h"

#include "platform/colors.h"

#include <QFont>
#include <QScrollBar>

namespace hk {

namespace {

constexpr int kTableLeft = 7350;
// The four header rows stand 240 apart and are 195 high, which leaves 45 between them. The lists
// follow at the same step, 840 + 240 = 1080, and end at 1080 + 7620 = 8700. Moving one row means
// moving those below it.
constexpr int kTitleTop = 120;
constexpr int kNextTop = 360;
constexpr int kLatestTop = 600;
constexpr int kPreviousTop = 840;
constexpr int kRowHeight = 195;
constexpr int kListTop = 1080;
constexpr int kListHeight = 7620;
// The columns start at 7350 and their widths add up to 9060, so the table ends at 16410, just 10
// before this edge. A wider column needs this value raised too, or the last list runs under the
// statistics frame.
constexpr int kStatLeft = 16420;

// Colours hold red in the lowest byte and blue in the highest, so 0x80FFFF is a light yellow and
// 0xFF0000 is blue.
constexpr Color kTitleText = 0x80FFFF;
constexpr Color kTitleBack = 0x804000;
constexpr Color kLatestRest = 0xC0FFFF;
constexpr Color kPreviousRest = 0xC0FFC0;

// The back style is set along with the colours because a label with a transparent back would not
// show its back colour.
void opaque(Label* l, Color back, Color fore)
{
    l->setBackStyle(1);
    l->setBackColor(back);
    l->setForeColor(fore);
}

} // namespace

// Places everything by fixed numbers: the table by adding up column widths, the statistics panel
// by offsets inside Frame5. It sets only the resting look; captions that depend on the draws are
// filled in elsewhere, for example by setStatusRow.
void frmKosu::designPanel()
{
    // One table column: a list and the four labels above it. They share left edge, width and text
    // colour, so a column can be changed in one place.
    struct Column {
        ListBox* list;
        Label* title;
        Label* next;
        Label* latest;
        Label* previous;
        const char* caption;
        int width;
        Color color;
    };
    // The order here is the order on screen, since each left edge is the sum of the widths before
    // it: List4 at 7350, List5 at 7350 + 735 = 8085, List6 at 8085 + 1095 = 9180.
    const Column columns[] = {
        {List4, lbl100[8], Label38, Label43, Label51, " 回数", 735, 0xFF0000},
        {List5, lbl100[9], Label65, Label44, Label52, " 日付", 1095, 0xFF00FF},
        {List6, lbl100[10], Label66, Label45, Label53, " 曜日", 555, 0x808000},
        // One pixel wider than designed, so that six numbers read whole in this face.
        {List1, lbl100[11], Label92[12], Label46, Label54, " 過去の出目データ", 1590, 0x008080},
        {List2, lbl100[1], Label92[13], Label47, Label55, " 奇数偶数割合", 1335, 0x0000FF},
        {List3, lbl100[2], Label92[14], Label48, Label56, " 間隔G", 555, 0x404040},
        {List7, lbl100[3], Label67, Label49, Label57, " 干支", 555, 0x0040C0},
        {List10, lbl100[6], Label68, Label60, Label61, " 六曜", 735, 0xC00000},
        {List11, lbl101[8], Label69, Label63, Label64, " 月齢", 555, 0x800080},
        {List9, lbl101[9], Label92[15], Label4, Label5, " 平均上下", 795, 0x008000},
        {List12, lbl101[10], Label92[16], Label8, Label9, " 新規", 555, kSysWindowText},
    };
    int left = kTableLeft;
    for (const Column& c : columns) {
        c.title->setCaption(QString::fromUtf8(c.caption));
        opaque(c.title, kTitleBack, kTitleText);
        c.title->move(left, kTitleTop, c.width, kRowHeight);
        opaque(c.next, kWhite, c.color);
        c.next->move(left, kNextTop, c.width, kRowHeight);
        opaque(c.latest, kLatestRest, c.color);
        c.latest->move(left, kLatestTop, c.width, kRowHeight);
        opaque(c.previous, kPreviousRest, c.color);
        c.previous->move(left, kPreviousTop, c.width, kRowHeight);
        c.list->setForeColor(c.color);
        c.list->move(left, kListTop, c.width, kListHeight);
        // The columns are as narrow as the texts they hold: a smaller face keeps
        // every value whole. Every list has the same face, so their rows have one
        // height and a row reads across as one draw.
        for (QWidget* w : std::initializer_list<QWidget*>{c.list, c.title, c.next, c.latest, c.previous})
            w->setFont(QFont(w->font().family(), 8));
        // One scroll bar for the whole table (the rightmost list's); the lists
        // scroll together, so the others keep their width for the values.
        c.list->setVerticalScrollBarPolicy(c.list == List12 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // A horizontal bar in one list would take height from its rows and give it another scroll
        // range than its neighbours, which the shared scrolling in wirePanel relies on being
        // equal.
        c.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        c.list->verticalScrollBar()->setFixedWidth(10);
        // A value too long for its column is cut at the edge instead of losing characters to an
        // ellipsis.
        c.list->setTextElideMode(Qt::ElideNone);
        left += c.width;
    }
    lbl100[2]->setToolTipText(QStringLiteral("間隔合計"));
    // These five are the next-draw labels of List1, List2, List3, List9 and List12, and they get a
    // fixed caption. The other columns' next-draw labels get no text here.
    for (int i = 12; i <= 16; ++i)
        Label92[i]->setCaption(QStringLiteral(" 次回"));

    // ---- statistics panel
    Frame5->setCaption(QStringLiteral("出目の解析"));
    Frame5->move(kStatLeft, 120, 2380, 9090);
    // The 43 header and value pairs fill two columns, 30 and 13 long. Index 29 starts at 285 + 240
    // * 29 = 7245 and ends at 7500, where the option buttons begin; index 42 is row 12 of the
    // second column and ends at 3420, above the average at 3480.
    for (int i = 0; i < 43; ++i) {
        const int col = i < 30 ? 0 : 1;
        const int top = 285 + 240 * (i < 30 ? i : i - 30);
        lblH[i]->move(col ? 1110 : 150, top, 375, 255);
        lblB[i]->move(col ? 1470 : 510, top, 375, 255);
        // The header's back colour is also state: Command8_Click takes a header as marked when its
        // back colour equals kMark. White therefore means unmarked.
        opaque(lblH[i], kWhite, 0x00C000);
        opaque(lblB[i], kWhite, kBlack);
        lblB[i]->setAlignment(1);
    }
    Label11->setCaption(QStringLiteral("平均"));
    opaque(Label11, 0xC0FFC0, kBlue);
    Label11->setAlignment(2);
    Label11->move(1110, 3480, 495, 255);
    opaque(lblAve, kWhite, kRed);
    lblAve->setAlignment(2);
    lblAve->move(1605, 3480, 660, 255);

    // The order matches the completion messages in Command8_Click, and the index is what
    // Option5_Click receives. Reorder captions, tips and those messages together.
    const char* const optionCaptions[] = {"出目の回数と平均", "間隔合計", "奇数偶数割合"};
    const char* const optionTips[] = {
        "「個数決定画面」左下のデータ条件での「01」～「43」の出目の回数を表示します",
        "「個数決定画面」左下のデータ条件での出目の「間隔合計」の統計を表示します",
        "「個数決定画面」左下のデータ条件での出目の「奇数偶数割合」の統計を表示します"};
    for (int i = 0; i < 3; ++i) {
        Option5[i]->setCaption(QString::fromUtf8(optionCaptions[i]));
        Option5[i]->setToolTipText(QString::fromUtf8(optionTips[i]));
        Option5[i]->setBackColor(0xC0FFFF);
        Option5[i]->move(150, 7500 + 270 * i, 2100, 270);
    }

    Frame13->setCaption(QStringLiteral("条件以上"));
    Frame13->move(1050, 3840, 1250, 1020);
    opaque(Label58, kBlack, kWhite);
    Label58->setAlignment(2);
    Label58->move(90, 270, 600, 255);
    UpDown21->setRange(1, 1000);
    UpDown21->setIncrement(1);
    UpDown21->move(690, 255, 240, 285);
    Command10->setCaption(QStringLiteral("選択(&L)"));
    Command10->setToolTipText(QStringLiteral("設定した数値以上のラベルを橙色選択します"));
    // The same colour as kMark, so the marking buttons look like the headers they mark.
    Command10->setBackColor(0xC0E0FF);
    Command10->move(90, 600, 1070, 330);
    Command9->setCaption(QStringLiteral("すべて選択"));
    Command9->setToolTipText(QStringLiteral("すべて橙色選択にします"));
    Command9->setBackColor(0xC0E0FF);
    Command9->move(1050, 4920, 1250, 360);
    Command2->setCaption(QStringLiteral("選択解除"));
    Command2->setToolTipText(QStringLiteral("すべて橙色選択を解除"));
    Command2->setBackColor(kWhite);
    Command2->move(1050, 5340, 1250, 360);
    Command8->setCaption(QStringLiteral("選択条件で絞り込み"));
    Command8->setToolTipText(QStringLiteral("色選択した数値での条件の絞り込みを行います"));
    Command8->setBackColor(0xFFC0C0);
    Command8->move(90, 8730, 2200, 330);

    // ---- the table's commands, in the free column of the statistics frame
    struct Btn {
        CommandButton* b;
        const char* caption;
        const char* tip;
    };
    // Position in this array decides placement: the first three are stacked, the fourth goes left
    // and the fifth right in the row below the options.
    const Btn buttons[] = {
        {Command7, "月木データ(&Q)", "月曜木曜データを表示します"},
        {Command6, "月データ(&P)", "月曜だけのデータを表示します"},
        {Command5, "木データ(&O)", "木曜だけのデータを表示します"},
        {Command22, "詳細(&W)", "「詳細」フォームを起動します"},
        {Command14, "CSV出力(&T)",
         "「個数決定画面」で現在表示されているリストをCSVファイルとしてフォルダ(DataFolder)に出力します"},
    };
    // The weekday commands under the marking commands, the details and CSV commands
    // side by side under the statistic's choice.
    int top = 120 + 5760;
    // These buttons are placed in the form's coordinates, hence the added kStatLeft and 120 of
    // Frame5's corner. The stack starts at 5760 within the frame, 60 below Command2's lower edge
    // of 5700.
    for (int i = 0; i < 5; ++i) {
        const Btn& b = buttons[i];
        b.b->setCaption(QString::fromUtf8(b.caption));
        b.b->setToolTipText(QString::fromUtf8(b.tip));
        if (i < 3) {
            b.b->move(kStatLeft + 1050, top, 1250, 330);
            top += 360;
        } else {
            // Left edges 90 and 1190 with a width of 1100 make the two buttons touch. They end at
            // 8700 within the frame, 30 above Command8.
            b.b->move(kStatLeft + (i == 3 ? 90 : 1190), 120 + 8340, 1100, 360);
        }
        // The buttons lie over Frame5 without being placed inside it, so they must be brought to
        // the front or the frame could cover them.
        b.b->raise();
    }
}

// Each event member holds one handler, so a later assignment replaces an earlier one. The scroll
// bar connections add up instead, so this should run once per form.
void frmKosu::wirePanel()
{
    auto reset = [this](int, int, double, double) { prcKosuLabelColorReset(); };
    auto clearRows = [this] {
        prcKosuSelClear();
        prcKosuListSelClear();
    };

    for (ListBox* l : tableLists()) {
        // Setting another bar fires its own valueChanged, which sets all the others again. This
        // ends because Qt emits the signal only on a real change: once every bar is at 5, setting
        // 5 is silent. The lists need equal row counts, since a shorter one would clamp the value
        // and pull the others back to its own end.
        connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, l](int v) {
            for (ListBox* o : tableLists())
                if (o != l)
                    o->verticalScrollBar()->setValue(v);
        });
    }
    for (ListBox* l : tableLists()) {
        l->Click = [this, l] { tableList_Click(l); };
        l->MouseDown = [this, l](int, int, double, double) { tableList_MouseDown(l); };
        l->MouseMove = reset;
        if (l != List6)
            l->MouseUp = [this, l](int b, int, double, double) { tableList_MouseUp(l, b); };
        // List1 and List6 get no double-click, and List6 no mouse-up either.
        if (l != List1 && l != List6)
            l->DblClick = [this, l] { tableList_DblClick(l); };
        // Only a list with a paired label reacts to key-up; for the others pairedLabel gives null.
        if (pairedLabel(l))
            l->KeyUp = [this, l](int& key, int) { pairedList_KeyUp(l, key); };
    }
    for (Label* l : nextDrawLabels()) {
        l->MouseDown = [this, l](int, int, double, double) { nextDrawLabel_MouseDown(l); };
        l->MouseMove = [this, l](int, int, double, double) { headerLabel_MouseMove(l); };
        // Double-click and mouse-up identify the label by object name, so renaming a control
        // changes what these handlers receive.
        l->DblClick = [this, l] { headerLabel_DblClick(l->objectName()); };
        l->MouseUp = [this, l](int b, int, double, double) { headerLabel_MouseUp(l->objectName(), b); };
    }
    for (const QList<Label*>& row : {latestLabels(), previousLabels()}) {
        for (Label* l : row) {
            l->MouseMove = [this, l](int, int, double, double) { headerLabel_MouseMove(l); };
            l->DblClick = [this, l] { headerLabel_DblClick(l->objectName()); };
            l->MouseUp = [this, l](int b, int, double, double) { headerLabel_MouseUp(l->objectName(), b); };
        }
    }
    // These labels head the List6 and List1 columns, the two without a double-click. Coming after
    // the loops above, this handler wins for any label set in both.
    for (Label* l : {Label45, Label46, Label53, Label54, Label66}) {
        l->MouseMove = reset;
        l->Click = clearRows;
    }
    Label58->MouseMove = reset;
    Label58->Click = [this] {
        prcKosuSelClear();
        prcKosuLabelColorReset();
    };
    for (Label* l : {Label50, Label31, Label73, Label42, Label30, Label16}) {
        // A click handler assigned before this point is kept; only labels without one get the
        // plain clearing of the selection.
        if (!l->Click)
            l->Click = [this] { prcKosuSelClear(); };
    }

    Option5.forEach([this, reset](int i, OptionButton* o) {
        o->Click = [this, i] { Option5_Click(i); };
        o->MouseMove = reset;
    });
    // Header and value of one index form a pair: they differ only in the click handler and share
    // double-click and mouse-up.
    for (ControlArray<Label>* arr : {&lblH, &lblB}) {
        const bool header = arr == &lblH;
        arr->forEach([this, header, reset](int i, Label* l) {
            l->Click = [this, header, i] { header ? lblH_Click(i) : lblB_Click(i); };
            l->DblClick = [this, i] { statLabel_DblClick(i); };
            l->MouseUp = [this, i](int b, int, double, double) { statLabel_MouseUp(i, b); };
            l->MouseMove = reset;
        });
    }
    for (ControlArray<Label>* arr : {&lbl100, &lbl101}) {
        arr->forEach([clearRows, reset](int, Label* l) {
            l->Click = clearRows;
            l->MouseMove = reset;
        });
    }
    Label11->MouseMove = [this](int, int, double, double) {
        prcKosuSelClear();
        prcKosuLabelColorReset();
    };
    UpDown21->Change = [this] { UpDown21_Change(); };
    UpDown21->MouseMove = reset;

    Command2->Click = [this] { Command2_Click(); };
    // Command5, Command6 and Command7 all end in weekdayCommand, with 2 for Thursday, 1 for Monday
    // and 0 for both.
    Command5->Click = [this] { Command5_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    Command22->Click = [this] { Command22_Click(); };
    for (CommandButton* b : {Command2, Command5, Command6, Command7, Command8, Command9, Command10, Command14})
        b->MouseMove = reset;
}

} // namespace hk
