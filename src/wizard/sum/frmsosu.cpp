// The sum screen's controls: creation, design state, wiring, and the table as the
// fillers and the exploration screens see it (IPastDrawTable).

#include "wizard/sum/frmsosu.h"

#include "core/app.h"
#include "core/windows.h"
#include "history/fillers.h"
#include "wizard/sum/sumcolors.h"

#include <QGuiApplication>
#include <QScreen>

namespace hk {

namespace {

// The parent owns the control in Qt's way. The object name matters too: labelByName falls back on
// it to find labels that are not kept in labels_.
template <class T>
T* make(QWidget* parent, const QString& name)
{
    auto* c = new T(parent);
    c->setObjectName(name);
    return c;
}

// One column of the table: its list, its header and the three value labels between them. The
// strings are object names and also the keys of lists_ and labels_, so a changed name has to
// change in buildTable's lookups as well. Positions are in twips, 15 to a pixel.
struct ColumnSpec {
    const char* list;
    const char* header;
    const char* headerCaption;
    const char* next;
    const char* latest;
    const char* previous;
    Color fore;
    int left;
    int width;
};

// Screen order, which is also the order of the CSV export.
const ColumnSpec kColumns[11] = {
    {"List7", "Label103", " 回数", "Label136", "Label115", "Label123", 0xFF0000, 5055, 735},
    {"List8", "Label105", " 日付", "Label137", "Label116", "Label124", 0x000080, 5775, 1095},
    {"List10", "Label106", " 曜日", "Label138", "Label117", "Label125", 0x008000, 6855, 555},
    // The draws' column is one pixel wider than designed, so that six numbers read
    // whole in this face; the sums' column gives it up.
    {"List6", "Label97", " 過去の出目データ", "Label142", "Label118", "Label126", 0x004080, 7395, 1590},
    {"List1", "Label96", " 総数", "Label143", "Label119", "Label127", 0x008080, 8970, 600},
    {"List4", "Label111", " 奇数偶数割合", "Label144", "Label120", "Label128", 0x800080, 9552, 1332},
    {"List11", "Label107", " 干支", "Label139", "Label121", "Label129", 0x404000, 10875, 555},
    {"List5", "Label130", " 六曜", "Label140", "Label131", "Label132", 0x800080, 11415, 735},
    {"List9", "Label133", " 月齢", "Label141", "Label134", "Label135", 0x0000C0, 12135, 555},
    {"List2", "Label6", " 平均上下", "Label9", "Label12", "Label15", 0x004040, 12675, 785},
    {"List3", "Label18", " 新規", "Label21", "Label24", "Label27", 0xC000C0, 13440, 552},
};

// The last column ends at 13440 + 552 = 13992, so 228 twips stay free at the right edge.
constexpr int kClientWidth = 14220;
constexpr double kTableFontPt = 8;
constexpr int kClientHeight = 10500; // the button row ends at 10335

} // namespace

// The controls are created before wire runs, because a handler can only be attached to a control
// that exists. Captions, places and colours come later, in designControls.
frmSosu::frmSosu(App& app, QWidget* parent) : Form(QStringLiteral("frmSosu"), parent), app_(app)
{
    setWizardScreen(true);
    build();
    wire();
}

// ---------------------------------------------------------------------------
// creation

void frmSosu::build()
{
    // The order counts for stacking: Qt puts a later sibling above an earlier one. Frame10 comes
    // from buildShell and Frame5 from buildSettings, so Frame10 lies on top when it is shown over
    // the same area.
    buildTable();
    buildStats();
    buildSettings();
    buildShell();
}

// Creates the table from kColumns under its names, then copies the pointers into the members. A
// control can thus be reached by name or by member, and both lead to the same object.
void frmSosu::buildTable()
{
    for (const ColumnSpec& c : kColumns) {
        const QString l = QString::fromLatin1(c.list);
        lists_[l] = make<ListBox>(this, l);
        for (const char* n : {c.header, c.next, c.latest, c.previous}) {
            const QString ln = QString::fromLatin1(n);
            labels_[ln] = make<Label>(this, ln);
        }
    }
    // value() answers null for a key that is not there, so a name that differs from kColumns shows
    // up as a null member at run time and not as a compile error.
    auto L = [this](const char* n) { return lists_.value(QString::fromLatin1(n)); };
    auto B = [this](const char* n) { return labels_.value(QString::fromLatin1(n)); };
    List7 = L("List7"); List8 = L("List8"); List10 = L("List10"); List6 = L("List6"); List1 = L("List1");
    List4 = L("List4"); List11 = L("List11"); List5 = L("List5"); List9 = L("List9"); List2 = L("List2");
    List3 = L("List3");
    Label103 = B("Label103"); Label105 = B("Label105"); Label106 = B("Label106"); Label97 = B("Label97");
    Label96 = B("Label96"); Label111 = B("Label111"); Label107 = B("Label107"); Label130 = B("Label130");
    Label133 = B("Label133"); Label6 = B("Label6"); Label18 = B("Label18");
    Label136 = B("Label136"); Label137 = B("Label137"); Label138 = B("Label138"); Label142 = B("Label142");
    Label143 = B("Label143"); Label144 = B("Label144"); Label139 = B("Label139"); Label140 = B("Label140");
    Label141 = B("Label141"); Label9 = B("Label9"); Label21 = B("Label21");
    Label115 = B("Label115"); Label116 = B("Label116"); Label117 = B("Label117"); Label118 = B("Label118");
    Label119 = B("Label119"); Label120 = B("Label120"); Label121 = B("Label121"); Label131 = B("Label131");
    Label134 = B("Label134"); Label12 = B("Label12"); Label24 = B("Label24");
    Label123 = B("Label123"); Label124 = B("Label124"); Label125 = B("Label125"); Label126 = B("Label126");
    Label127 = B("Label127"); Label128 = B("Label128"); Label129 = B("Label129"); Label132 = B("Label132");
    Label135 = B("Label135"); Label15 = B("Label15"); Label27 = B("Label27");
    // These three stand below the table and belong to no column, but they go into labels_ too, so
    // a lookup by name finds them directly.
    for (const char* n : {"Label108", "Label109", "Label122"})
        labels_[QString::fromLatin1(n)] = make<Label>(this, QString::fromLatin1(n));
    Label108 = B("Label108"); Label109 = B("Label109"); Label122 = B("Label122");
    Command7 = make<CommandButton>(this, QStringLiteral("Command7"));
    Command6 = make<CommandButton>(this, QStringLiteral("Command6"));
    Command5 = make<CommandButton>(this, QStringLiteral("Command5"));
    Command12 = make<CommandButton>(this, QStringLiteral("Command12"));
}

// The statistics labels are left out of labels_. Their object names make them reachable through
// the child search in labelByName, for example "lblMtb_3".
void frmSosu::buildStats()
{
    Frame1 = make<Frame>(this, QStringLiteral("Frame1"));
    Label1 = make<Label>(Frame1, QStringLiteral("Label1"));
    Label2 = make<Label>(Frame1, QStringLiteral("Label2"));
    Label4 = make<Label>(Frame1, QStringLiteral("Label4"));
    Label5 = make<Label>(Frame1, QStringLiteral("Label5"));
    Command19 = make<CommandButton>(Frame1, QStringLiteral("Command19"));
    Command18 = make<CommandButton>(Frame1, QStringLiteral("Command18"));
    Frame2 = make<Frame>(Frame1, QStringLiteral("Frame2"));
    Frame3 = make<Frame>(Frame1, QStringLiteral("Frame3"));
    Frame4 = make<Frame>(Frame1, QStringLiteral("Frame4"));
    // One pass makes the units cell and the tens cell of the same index, so both grids share one
    // numbering. The index is not the digit itself; designStats shows how they relate.
    for (int k = 0; k < 10; ++k) {
        // Caption labels Label7, Label10, … Label34 and Label37 … Label64.
        lblMtbCap.add(k, make<Label>(Frame2, QStringLiteral("Label%1").arg(7 + 3 * k)));
        lblMtb.add(k, make<Label>(Frame2, QStringLiteral("lblMtb_%1").arg(k)));
        lblMidCap.add(k, make<Label>(Frame3, QStringLiteral("Label%1").arg(37 + 3 * k)));
        lblMid.add(k, make<Label>(Frame3, QStringLiteral("lblMid_%1").arg(k)));
    }
    Command20 = make<CommandButton>(Frame2, QStringLiteral("Command20"));
    Command15 = make<CommandButton>(Frame2, QStringLiteral("Command15"));
    Command21 = make<CommandButton>(Frame3, QStringLiteral("Command21"));
    Command16 = make<CommandButton>(Frame3, QStringLiteral("Command16"));
    Label67 = make<Label>(Frame4, QStringLiteral("Label67"));
    Label68 = make<Label>(Frame4, QStringLiteral("Label68"));
    Label70 = make<Label>(Frame4, QStringLiteral("Label70"));
    Label71 = make<Label>(Frame4, QStringLiteral("Label71"));
    Label73 = make<Label>(Frame4, QStringLiteral("Label73"));
    Label74 = make<Label>(Frame4, QStringLiteral("Label74"));
    Command22 = make<CommandButton>(Frame4, QStringLiteral("Command22"));
    Command17 = make<CommandButton>(Frame4, QStringLiteral("Command17"));
}

// Builds the panel with the nine ways of fixing the sum. Nearly everything is a child of Frame5,
// so it moves, hides and is covered together with that frame.
void frmSosu::buildSettings()
{
    Frame5 = make<Frame>(this, QStringLiteral("Frame5"));
    for (int i = 0; i < 9; ++i)
        Option1.add(i, make<OptionButton>(Frame5, QStringLiteral("Option1_%1").arg(i)));
    // Each parity pair has a frame of its own, which also keeps its two buttons a group apart from
    // the nine Option1 buttons.
    Frame6 = make<Frame>(Frame5, QStringLiteral("Frame6"));
    Frame7 = make<Frame>(Frame5, QStringLiteral("Frame7"));
    Frame8 = make<Frame>(Frame5, QStringLiteral("Frame8"));
    for (int i = 0; i < 2; ++i) {
        Option2.add(i, make<OptionButton>(Frame6, QStringLiteral("Option2_%1").arg(i)));
        Option3.add(i, make<OptionButton>(Frame7, QStringLiteral("Option3_%1").arg(i)));
        Option4.add(i, make<OptionButton>(Frame8, QStringLiteral("Option4_%1").arg(i)));
    }
    // The covers are children of the parity frames, so a cover can hide its own pair and nothing
    // beside it.
    Picture1 = make<PictureBox>(Frame6, QStringLiteral("Picture1"));
    Picture2 = make<PictureBox>(Frame7, QStringLiteral("Picture2"));
    Picture3 = make<PictureBox>(Frame8, QStringLiteral("Picture3"));
    // These helpers build the object name from the number, so member and name stay alike: U(15)
    // creates "UpDown15".
    auto U = [this](int n) { return make<UpDown>(Frame5, QStringLiteral("UpDown%1").arg(n)); };
    auto B = [this](int n) { return make<Label>(Frame5, QStringLiteral("Label%1").arg(n)); };
    Label76 = B(76); UpDown1 = U(1); Label77 = B(77); Label78 = B(78); UpDown2 = U(2);
    Label79 = B(79); UpDown3 = U(3); Label80 = B(80); Label81 = B(81); UpDown4 = U(4);
    Label82 = B(82); UpDown5 = U(5); Label83 = B(83); Label84 = B(84); UpDown6 = U(6);
    Label112 = B(112); Label113 = B(113); UpDown15 = U(15); Label114 = B(114);
    Label86 = B(86); UpDown7 = U(7); Label87 = B(87); UpDown8 = U(8); Label88 = B(88);
    Label90 = B(90); UpDown9 = U(9); Label91 = B(91); UpDown10 = U(10); Label92 = B(92); Label101 = B(101);
    Label93 = B(93); UpDown11 = U(11); Label94 = B(94); UpDown12 = U(12); Label95 = B(95); UpDown13 = U(13);
    Label100 = B(100);
    Text1 = make<TextBox>(Frame5, QStringLiteral("Text1"));
    cmdAdd = make<CommandButton>(Frame5, QStringLiteral("cmdAdd"));
    lstSosu = make<ListBox>(Frame5, QStringLiteral("lstSosu"));
    cmdReset = make<CommandButton>(Frame5, QStringLiteral("cmdReset"));
    cmdLineDelete = make<CommandButton>(Frame5, QStringLiteral("cmdLineDelete"));
    lblCount = make<Label>(Frame5, QStringLiteral("lblCount"));
    chkSosuKakuritu = make<CheckBox>(Frame5, QStringLiteral("chkSosuKakuritu"));
    lbl1Sosu = make<Label>(Frame5, QStringLiteral("lbl1Sosu"));
    UpDown16 = U(16);
    Label8 = B(8);
    // These three have the form as parent and not Frame5, so they stay in view when Frame10 lies
    // over the settings.
    Check2 = make<CheckBox>(this, QStringLiteral("Check2"));
    Command1 = make<CommandButton>(this, QStringLiteral("Command1"));
    Command8 = make<CommandButton>(this, QStringLiteral("Command8"));
}

// Creates what surrounds the table and the settings. Nothing here is placed or captioned yet;
// designShell does that.
void frmSosu::buildShell()
{
    Check1 = make<CheckBox>(this, QStringLiteral("Check1"));
    Frame10 = make<Frame>(this, QStringLiteral("Frame10"));
    Label3 = make<Label>(Frame10, QStringLiteral("Label3"));
    Check3 = make<CheckBox>(this, QStringLiteral("Check3"));
    auto C = [this](const char* n) { return make<CommandButton>(this, QString::fromLatin1(n)); };
    Command2 = C("Command2");
    Command10 = C("Command10");
    Command11 = C("Command11");
    Command13 = C("Command13");
    Command14 = C("Command14");
    Command23 = C("Command23");
    Command24 = C("Command24");
    Command3 = C("Command3");
    Command9 = C("Command9");
    Command4 = C("Command4");
}

// ---------------------------------------------------------------------------
// design state

void frmSosu::designControls()
{
    setCaption(QStringLiteral("Hoshikazu  総数決定画面"));
    setBackColor(kFormBack);
    // Gives a size of 14460 by 10950 twips. The 240 and 450 are added to the client size for the
    // window around it.
    move(Form::kKeep, Form::kKeep, kClientWidth + 240, kClientHeight + 450);
    designTable();
    designStats();
    designSettings();
    designShell();
}

// Lays out each column from top to bottom: header at 150, then the next, latest and previous rows
// at 390, 630 and 870, then the list from 1110 to 8910. The rows are 195 high on a step of 240,
// which leaves 45 twips between them.
void frmSosu::designTable()
{
    for (const ColumnSpec& c : kColumns) {
        // The pointer is used without a test, so buildTable must have run and created a list for
        // every name in kColumns.
        ListBox* l = lists_.value(QString::fromLatin1(c.list));
        // Neighbours overlap by about a pixel so that their borders share a line: the first list
        // ends at 5055 + 735 = 5790 and the second starts at 5775.
        l->move(c.left, 1110, c.width, 7800);
        l->setForeColor(c.fore);
        l->setFontSize(kTableFontPt);
        // One scroll bar for the whole table (the rightmost list's); the lists
        // scroll together, so the others keep their width for the values.
        l->setVerticalScrollBarPolicy(l == List3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A value that is too wide is cut at the edge of the list; dots in its place would take
        // room from the digits.
        l->setTextElideMode(Qt::ElideNone);
        Label* h = labels_.value(QString::fromLatin1(c.header));
        h->move(c.left, 150, c.width, 225);
        h->setCaption(QString::fromUtf8(c.headerCaption));
        h->setBackStyle(0);
        h->setForeColor(kHeaderFore);
        struct RowSpec { const char* name; int top; Color back; };
        // The three rows differ only in name, height on the screen and back colour. The text
        // colour is the column's own, so a column reads as one from its labels down to its list.
        const RowSpec rows[3] = {{c.next, 390, kNextBack}, {c.latest, 630, kLatestBack},
                                 {c.previous, 870, kPreviousBack}};
        for (const RowSpec& r : rows) {
            Label* v = labels_.value(QString::fromLatin1(r.name));
            v->move(c.left, r.top, c.width, 195);
            v->setBackColor(r.back);
            v->setForeColor(c.fore);
            v->setFontSize(kTableFontPt);
            // The rows start empty, so no text stands in them before the table is filled.
            v->setCaption(QString());
        }
    }
    // These are the columns whose next value depends on the numbers of a draw still to come, so
    // they carry a fixed word. It has to be set after the loop above, which empties every row
    // label. The other next labels are the five in nextLabels() and the weekday's Label138.
    for (Label* l : {Label142, Label143, Label144, Label9, Label21})
        l->setCaption(QStringLiteral(" 次回"));

    // The status labels are not in kColumns, so the column loop does not style them.
    for (Label* l : {Label108, Label109, Label122}) {
        l->setBackStyle(0);
        l->setForeColor(kStatusFore);
        l->setAutoSize(true);
    }
    Label108->move(5055, 9000, 1200, 255);
    Label108->setCaption(QStringLiteral("総データ ＞"));
    Label109->move(6300, 9000, 1000, 255);
    Label109->setCaption(QStringLiteral("月木データ"));
    Label122->move(7500, 9000, 1500, 255);
    Label122->setCaption(QStringLiteral("データ数："));

    struct Btn { CommandButton* b; const char* cap; const char* tip; int left; };
    const Btn btns[4] = {
        {Command7, "月木データ(&P)", "月曜木曜データにします", 9600},
        {Command6, "月データ(&O)", "月曜データだけにします", 10710},
        {Command5, "木データ(&N)", "木曜データだけにします", 11820},
        {Command12, "CSV出力(&T)", "表示しているリストをフォルダ(DataFolder)にCSVファイルとして出力します", 12930},
    };
    // The buttons are 1095 wide on a step of 1110, which leaves one pixel between two of them.
    for (const Btn& b : btns) {
        // Command7 is then moved again: 15 twips to the left and 15 wider. Its right edge stays at
        // 9585 + 1110 = 10695, so the gap to Command6 at 10710 does not change.
        b.b->move(b.left, 8970, 1095, 375);
        // The longest caption needs one pixel more in this face.
        if (b.b == Command7)
            b.b->move(b.left - 15, 8970, 1110, 375);
        b.b->setCaption(QString::fromUtf8(b.cap));
        b.b->setToolTipText(QString::fromUtf8(b.tip));
    }
}

// Places the counts of odd and even sums and of the digits in each position. The inner frames are
// children of Frame1 and their labels are children of those frames, so each position is measured
// from the frame around it.
void frmSosu::designStats()
{
    Frame1->move(135, 150, 4815, 3375);
    Frame1->setCaption(QStringLiteral("総数の統計"));
    Frame2->move(120, 480, 4575, 975);
    Frame2->setCaption(QStringLiteral("1の位の回数"));
    Frame3->move(120, 1560, 4575, 975);
    Frame3->setCaption(QStringLiteral("10の位の回数"));
    Frame4->move(120, 2640, 4575, 615);
    Frame4->setCaption(QStringLiteral("100の位の回数"));
    for (Frame* f : {Frame1, Frame2, Frame3, Frame4}) {
        f->setBackColor(kPanelGrey);
        f->setForeColor(f == Frame2 ? kFrame2Caption : kFrameCaption);
    }

    // Gives a caption the look shared by the whole panel. Only the width varies, because the
    // caption has to end where its count begins.
    auto caption = [](Label* l, const QString& text, int left, int top, int w) {
        l->move(left, top, w, 255);
        l->setCaption(text);
        l->setBackStyle(0);
        l->setForeColor(kStatCaptionFore);
    };
    // Empties the count as well as placing it, so running the design step again also wipes the
    // numbers shown.
    auto count = [](Label* l, int left, int top, int w, int h) {
        l->move(left, top, w, h);
        l->setCaption(QString());
        l->setBackColor(kWhite);
        l->setForeColor(kCountGreen);
        l->setAlignment(1);
    };
    caption(Label1, QStringLiteral("奇数："), 240, 240, 495);
    count(Label2, 720, 240, 495, 180);
    caption(Label4, QStringLiteral("偶数："), 1320, 240, 495);
    count(Label5, 1800, 240, 495, 180);
    Command19->move(2520, 165, 1095, 375);
    Command19->setCaption(QStringLiteral("クリアー(&A)"));
    Command18->move(3600, 165, 975, 375);
    Command18->setCaption(QStringLiteral("単独抽選"));

    for (int k = 0; k < 10; ++k) {
        // Five cells to a row: k = 7 falls in the second row, third column.
        const int row = k / 5, col = k % 5;
        const int top = row == 0 ? 270 : 630;
        // The digits run 1 to 9 and then 0, so the last cell, k = 9, is the one for 0. Code that
        // fills a count for digit d needs index (d + 9) % 10: digit 3 goes to index 2 and digit 0
        // to index 9.
        const QString digit = QStringLiteral("%1：").arg((k + 1) % 10);
        // The caption labels are wider than the 135 twips of a one-character box
        // so that "1：" reads whole in this face, and end where their count begins.
        // A count takes the rest of its cell (a whole history puts three digits in
        // it) and is right-aligned, so the next caption keeps a space's width
        // (3 px) off it, or "194" and "2：" read as "1942：": 615 twips a cell.
        caption(lblMtbCap[k], digit, 150 + 615 * col, top, 210);
        // In the second column the caption runs from 765 to 975 and the count from 975 to 1335;
        // the next caption starts at 1380, 45 twips on.
        count(lblMtb[k], 360 + 615 * col, top, 360, 195);
        caption(lblMidCap[k], digit, 150 + 615 * col, top, 210);
        count(lblMid[k], 360 + 615 * col, top, 360, 195);
        for (Label* l : {lblMtbCap[k], lblMidCap[k]})
            l->setHeight(255);
    }
    // The last cell of a row ends at 360 + 615 * 4 + 360 = 3180, so the buttons at 3480 stay clear
    // of the grid.
    Command20->move(3480, 165, 975, 375);
    Command20->setCaption(QStringLiteral("クリアー"));
    Command15->move(3480, 555, 975, 375);
    Command15->setCaption(QStringLiteral("単独抽選"));
    Command21->move(3480, 165, 975, 375);
    Command21->setCaption(QStringLiteral("クリアー"));
    Command16->move(3480, 555, 975, 375);
    Command16->setCaption(QStringLiteral("単独抽選"));
    // Each hundreds count has room for the four digits the 100s reach with a whole
    // history, and the next caption keeps a space's width off it, as above.
    caption(Label67, QStringLiteral("0："), 150, 270, 210);
    // Each cell here takes 735 twips: 210 for the caption, 480 for the count and 45 of space. The
    // third one ends at 2310, short of the button at 2400.
    count(Label68, 360, 270, 480, 180);
    caption(Label70, QStringLiteral("1："), 885, 270, 210);
    count(Label71, 1095, 270, 480, 180);
    caption(Label73, QStringLiteral("2："), 1620, 270, 210);
    count(Label74, 1830, 270, 480, 180);
    Command22->move(2400, 180, 1095, 375);
    Command22->setCaption(QStringLiteral("クリアー"));
    Command17->move(3480, 180, 975, 375);
    Command17->setCaption(QStringLiteral("単独抽選"));
}

// Places the nine modes and their inputs. The "mode" numbers in the notes below are the indexes of
// Option1, from 0 to 8; mode 0 has no number to enter, only a parity pair.
void frmSosu::designSettings()
{
    Frame5->move(135, 3600, 4815, 5295);
    Frame5->setCaption(QStringLiteral("総数の設定"));
    Frame5->setBackColor(kPanelGrey);
    Frame5->setForeColor(kFrameCaption);

    struct Opt { const char* cap; int top; int width; };
    // Most modes are 360 apart. Modes 1 and 6 are followed by a step of 660, because their inputs
    // stand on a second line of their own at 960 and 3060.
    const Opt opts[9] = {
        {"奇数か偶数かのみを決める(&B)", 270, 3000},
        {"範囲設定した後に奇数か偶数か決める(&C)", 630, 4500},
        {"範囲設定する(&D)", 1290, 1800},
        {"100と1の位を決定する(&E)", 1650, 2400},
        {"1の位を決定する(&F)", 2010, 2000},
        {"100と10の位を決定する(&G)", 2370, 2500},
        {"100と10の位を決定した後に奇数か偶数か決める(&H)", 2730, 4560},
        {"総数を決定する(&I)", 3390, 1900},
        {"総数を複数個決める(&J)", 3750, 2300},
    };
    for (int i = 0; i < 9; ++i) {
        Option1[i]->move(120, opts[i].top, opts[i].width, 300);
        Option1[i]->setCaption(QString::fromUtf8(opts[i].cap));
        Option1[i]->setBackColor(kPanelGrey);
        Option1[i]->setForeColor(kSettingFore);
    }
    Option1[7]->setToolTipText(QStringLiteral("総数を完全決定します"));
    Option1[8]->setToolTipText(QStringLiteral("総数を複数個決定出来ます"));

    // Parity pairs, each under its cover.
    struct Pair { Frame* f; ControlArray<OptionButton>* o; PictureBox* cover; int left; int top; };
    // Option2 serves mode 0, Option3 mode 1 and Option4 mode 6. The tops are chosen to meet the
    // line of each mode: 240 beside the option at 270, 900 beside the inputs at 960, 3000 beside
    // those at 3060.
    const Pair pairs[3] = {{Frame6, &Option2, Picture1, 3180, 240},
                           {Frame7, &Option3, Picture2, 3180, 900},
                           {Frame8, &Option4, Picture3, 3180, 3000}};
    for (const Pair& p : pairs) {
        p.f->move(p.left, p.top, 1515, 330);
        p.f->setCaption(QString());
        p.f->setBackColor(kPanelGrey);
        for (int i = 0; i < 2; ++i) {
            OptionButton* o = (*p.o)[i];
            o->move(60 + 720 * i, 30, 690, 270);
            // Index 0 is odd and index 1 is even in all three pairs, so code that reads a pair has
            // to keep to that order.
            o->setCaption(i == 0 ? QStringLiteral("奇数") : QStringLiteral("偶数"));
            o->setBackColor(kPanelGrey);
            o->setForeColor(kSettingFore);
        }
        // The cover has the exact size of its frame and no border in the same grey, so a covered
        // pair looks like empty panel.
        p.cover->move(0, 0, 1515, 330);
        p.cover->setBackColor(kPanelGrey);
        p.cover->setBorderStyle(0);
        // Without this the cover could lie under the option buttons. While it is visible on top,
        // the pair can be neither seen nor clicked.
        p.cover->raise();
    }

    // The label shows the number and the spinner beside it holds it. The two get their start
    // values separately, so a changed default has to be written in both calls.
    auto value = [](Label* l, int left, int top, const QString& text) {
        l->move(left, top, 420, 255);
        l->setCaption(text);
        l->setBackColor(kBlack);
        l->setForeColor(kWhite);
        l->setAlignment(2);
    };
    auto hint = [](Label* l, int left, int top, int width, const QString& text) {
        l->move(left, top, width, 255);
        l->setCaption(text);
        l->setBackStyle(0);
        l->setForeColor(kSettingFore);
    };
    // The spinner starts 30 twips above its label and is 315 high, so it reaches past the 255 of
    // the label by the same amount at both ends. The range is set before the value, so that the
    // start value meets its own bounds.
    auto spin = [](UpDown* u, int left, int top, int lo, int hi, int v) {
        u->move(left, top - 30, 240, 315);
        u->setRange(lo, hi);
        u->setValue(v);
    };
    // mode 1, second line
    value(Label76, 480, 960, QStringLiteral("120"));
    // The bounds come from six different numbers between 1 and 43: the smallest sum is 1+2+3+4+5+6
    // = 21 and the largest 38+39+40+41+42+43 = 243. The lower end stops at 242 and the upper end
    // starts at 22, so each leaves room for the other.
    spin(UpDown1, 900, 960, 21, 242, 120);
    hint(Label77, 1200, 960, 300, QStringLiteral("～"));
    value(Label78, 1500, 960, QStringLiteral("170"));
    spin(UpDown2, 1920, 960, 22, 243, 170);
    // mode 2
    value(Label79, 2040, 1290, QStringLiteral("120"));
    // Mode 2 takes the same bounds and start values as mode 1 but has spinners of its own, so the
    // two ranges are set independently.
    spin(UpDown3, 2460, 1290, 21, 242, 120);
    hint(Label80, 2760, 1290, 300, QStringLiteral("～"));
    value(Label81, 3060, 1290, QStringLiteral("170"));
    spin(UpDown4, 3480, 1290, 22, 243, 170);
    // mode 3
    value(Label82, 2640, 1650, QStringLiteral("1"));
    // The hundreds digit stops at 2 because no sum goes above 243. With the start values the
    // pattern reads 1?6, which stands for 106, 116 and so on up to 196.
    spin(UpDown5, 3060, 1650, 0, 2, 1);
    hint(Label83, 3360, 1650, 300, QStringLiteral("？"));
    value(Label84, 3660, 1650, QStringLiteral("6"));
    spin(UpDown6, 4080, 1650, 0, 9, 6);
    // mode 4
    hint(Label112, 2160, 2010, 300, QStringLiteral("？"));
    value(Label113, 2460, 2010, QStringLiteral("0"));
    // Only the units digit is fixed here; 0 stands for sums such as 120 or 130.
    spin(UpDown15, 2880, 2010, 0, 9, 0);
    hint(Label114, 3180, 2010, 1560, QStringLiteral("例(？？ 0)　例(？3)"));
    // mode 5
    value(Label86, 2700, 2370, QStringLiteral("1"));
    // The start values 1 and 7 stand for the sums 170 to 179.
    spin(UpDown7, 3120, 2370, 0, 2, 1);
    value(Label87, 3420, 2370, QStringLiteral("7"));
    spin(UpDown8, 3840, 2370, 0, 9, 7);
    hint(Label88, 4140, 2370, 300, QStringLiteral("？"));
    // mode 6, second line
    value(Label90, 480, 3060, QStringLiteral("1"));
    // The start values give 150 to 159, and the parity pair on the same line then halves that to
    // the odd or the even ones.
    spin(UpDown9, 900, 3060, 0, 2, 1);
    value(Label91, 1200, 3060, QStringLiteral("5"));
    spin(UpDown10, 1620, 3060, 0, 9, 5);
    hint(Label92, 1920, 3060, 300, QStringLiteral("？"));
    // The digit spinners by themselves can also form values outside the possible sums, for example
    // 29?, so the limits are written next to them.
    hint(Label101, 2220, 3060, 900, QStringLiteral("(21～243)"));
    // mode 7
    value(Label93, 2040, 3390, QStringLiteral("1"));
    // Three digits make up one sum: 1, 7 and 5 give 175.
    spin(UpDown11, 2370, 3390, 0, 2, 1);
    value(Label94, 2640, 3390, QStringLiteral("7"));
    spin(UpDown12, 2970, 3390, 0, 9, 7);
    value(Label95, 3240, 3390, QStringLiteral("5"));
    spin(UpDown13, 3570, 3390, 0, 9, 5);
    hint(Label100, 3840, 3390, 900, QStringLiteral("(21～243)"));
    // One-digit boxes need less room than the 420 that value() gives. This has to come after those
    // calls, since each of them sets the width anew. In mode 7 the spinner starts right where the
    // narrowed box ends: 2040 + 330 = 2370.
    for (Label* l : {Label82, Label84, Label113, Label86, Label87, Label90, Label91, Label93, Label94, Label95})
        l->setWidth(330);
    // mode 8: the several-sums editor
    Text1->move(2520, 3720, 720, 300);
    Text1->setMaxLength(5);
    Text1->setBackColor(kInputGreen);
    cmdAdd->move(3300, 3705, 735, 330);
    cmdAdd->setCaption(QStringLiteral("追加"));
    lstSosu->move(480, 4080, 1200, 780);
    // The list keeps itself in order, so a sum's place in it says nothing about when it was added.
    lstSosu->setSorted(true);
    cmdReset->move(1800, 4080, 1035, 330);
    cmdReset->setCaption(QStringLiteral("リセット"));
    cmdLineDelete->move(1800, 4470, 1035, 330);
    cmdLineDelete->setCaption(QStringLiteral("1行削除"));
    lblCount->move(3000, 4140, 900, 255);
    // The starting text for an empty list; it is not worked out here and has to be renewed when
    // the list changes.
    lblCount->setCaption(QStringLiteral("0/40"));
    lblCount->setBackStyle(0);
    lblCount->setForeColor(kWhite);
    // the probability line
    chkSosuKakuritu->move(120, 4920, 300, 255);
    // The box has no caption and is only 300 wide. Its sentence is made up of the percentage in
    // lbl1Sosu, the spinner and Label8 on the same line.
    chkSosuKakuritu->setBackColor(kPanelGrey);
    value(lbl1Sosu, 420, 4920, QStringLiteral("50"));
    // The range starts at 1, so a chance of zero cannot be entered; leaving the setting out is the
    // job of other controls.
    spin(UpDown16, 840, 4920, 1, 100, 50);
    hint(Label8, 1140, 4920, 3500, QStringLiteral("％の確率で総数の設定を行う"));

    Check2->move(135, 9000, 3600, 255);
    Check2->setCaption(QStringLiteral("稀な総数の場合メッセージを出す"));
    Check2->setToolTipText(QStringLiteral(
        "チェックを入れると極端に小さい値の総数や極端に大きい値の総数の場合はメッセージを表示します"));
    Check2->setBackColor(kFormBack);
    Check2->setForeColor(kSettingFore);
    // This button and Command1 belong to the bottom row at 9960 whose middle part is laid out in
    // designShell. They take the two ends, 135 to 1485 and 12900 to 14070, and the others have to
    // fit in between.
    Command8->move(135, 9960, 1350, 375);
    Command8->setCaption(QStringLiteral("シャッフル(&M)"));
    Command8->setToolTipText(QStringLiteral("総数の確率リストをシャッフルします"));
    Command1->move(12900, 9960, 1170, 375);
    Command1->setCaption(QStringLiteral("次へ(&K)"));
}

// Places the options under the settings, the panel that replaces the settings, and the middle of
// the bottom button row.
void frmSosu::designShell()
{
    Check1->move(135, 9330, 2200, 255);
    Check1->setCaption(QStringLiteral("総数に拘らない"));
    Check1->setToolTipText(QStringLiteral("総数に拘らない場合はチェックを入れます"));
    Check1->setBackColor(kFormBack);
    Check1->setForeColor(kSettingFore);
    Check1->setValue(0);
    // Has the same place, size and caption as Frame5, so that showing it looks like the settings
    // panel changing its content. If Frame5 is moved or resized, this line must follow.
    Frame10->move(135, 3600, 4815, 5295);
    Frame10->setCaption(QStringLiteral("総数の設定"));
    Frame10->setBackColor(kPanelGrey);
    Frame10->setForeColor(kFrameCaption);
    // Hidden at first, which agrees with Check1 being set to 0 above.
    Frame10->setVisible(false);
    Label3->move(360, 2200, 4100, 700);
    Label3->setWordWrap(true);
    Label3->setBackStyle(0);
    Label3->setForeColor(kSettingFore);
    // The text names the caption of Check1, so the two have to be changed together.
    Label3->setCaption(QStringLiteral("この中を操作するには「総数に拘らない」のチェックを外して下さい。"));
    Check3->move(2640, 9330, 1300, 255);
    Check3->setCaption(QStringLiteral("♪ON(&Y)"));
    Check3->setBackColor(kFormBack);
    Check3->setForeColor(kSettingFore);

    struct Btn { CommandButton* b; const char* cap; const char* tip; int left; int width; };
    // Listed from left to right with 60 twips between neighbours: Command2 ends at 1560 + 1000 =
    // 2560 and Command9 starts at 2620. A wider button means moving all those after it.
    const Btn btns[] = {
        {Command2, "戻る(&L)", "「データ数決定画面」に戻ります", 1560, 1000},
        {Command9, "総数の分布(&R)", "「総数の分布」フォームを起動します", 2620, 1350},
        {Command23, "詳細(&V)", "「詳細」フォームを起動します", 4030, 1000},
        {Command24, "ストリーム(&W)", "「ストリーム」フォームを起動します", 5090, 1350},
        {Command3, "検索(&Q)", "「検索」フォームを起動します", 6500, 1000},
        {Command11, "出目表(&S)", "「出目表」フォームを起動します", 7560, 1100},
        {Command10, "メモ(&X)", "「メモ」フォームを起動していない場合は起動します", 8720, 1000},
        {Command13, "フォルダ(&U)", "データ保存先のフォルダ(DataFolder)をエクスプローラーで開きます", 9780, 1100},
        {Command14, "？", "", 10940, 500},
        {Command4, "終了(&Z)", "「Hoshikazu」を終了します", 11500, 1000},
    };
    for (const Btn& b : btns) {
        b.b->move(b.left, 9960, b.width, 375);
        b.b->setCaption(QString::fromUtf8(b.cap));
        b.b->setToolTipText(QString::fromUtf8(b.tip));
    }
}

// ---------------------------------------------------------------------------
// the table as its readers see it

const PastDrawListNames& frmSosu::listNames() const { return sosuListNames(); }

// Only the eleven columns are in lists_; the editor's list of sums is added by name here. Any
// other name gives null, which each accessor below turns into a harmless default or no action.
ListBox* frmSosu::listByName(const QString& name) const
{
    if (ListBox* l = lists_.value(name))
        return l;
    return name == QLatin1String("lstSosu") ? lstSosu : nullptr;
}

// The map is tried first. The fallback searches all children at any depth by object name, which is
// how labels inside the frames are found; it is slower and gives null when nothing matches.
Label* frmSosu::labelByName(const QString& name) const
{
    if (Label* l = labels_.value(name))
        return l;
    return findChild<Label*>(name);
}

// An unknown list counts as empty, so a loop over its rows does not run.
int frmSosu::listCount(const QString& list) const
{
    const ListBox* l = listByName(list);
    return l ? l->listCount() : 0;
}

QString frmSosu::listItem(const QString& list, int index) const
{
    const ListBox* l = listByName(list);
    return l ? l->list(index) : QString();
}

// With three items, index 3 appends, index 1 replaces, and 5 or -1 changes nothing. A caller that
// fills an empty list must therefore go up from 0 without gaps, or the rows after a gap are
// dropped.
void frmSosu::setListItem(const QString& list, int index, const QString& text)
{
    ListBox* l = listByName(list);
    if (!l)
        return;
    if (index == l->listCount())
        l->addItem(text);
    else if (index >= 0 && index < l->listCount())
        l->setList(index, text);
}

// An unknown label and an empty one both give an empty string, so the answer does not tell them
// apart.
QString frmSosu::caption(const QString& label) const
{
    const Label* l = labelByName(label);
    return l ? l->caption() : QString();
}

void frmSosu::setCaption(const QString& label, const QString& text)
{
    if (Label* l = labelByName(label))
        l->setCaption(text);
}

// -1 stands for no such list; 0 would point to the first row.
int frmSosu::listIndex(const QString& list) const
{
    const ListBox* l = listByName(list);
    return l ? l->listIndex() : -1;
}

void frmSosu::setListIndex(const QString& list, int index)
{
    if (ListBox* l = listByName(list))
        l->setListIndex(index);
}

int frmSosu::topIndex(const QString& list) const
{
    const ListBox* l = listByName(list);
    return l ? l->topIndex() : 0;
}

// Scrolls the one list named. The caller brings the others along if the rows are to stay level.
void frmSosu::setTopIndex(const QString& list, int index)
{
    if (ListBox* l = listByName(list))
        l->setTopIndex(index);
}

// Takes the row out of one column only. To drop a whole draw the caller has to remove the same
// index from all eleven lists, since rows are matched by index alone and would otherwise shift
// against each other.
void frmSosu::removeListItem(const QString& list, int index)
{
    if (ListBox* l = listByName(list))
        l->removeItem(index);
}

void frmSosu::clearList(const QString& list)
{
    if (ListBox* l = listByName(list))
        l->clear();
}

// The order must stay that of kColumns: tableRows uses the position in this list as the column
// number, so swapping two entries swaps their values in every row.
QList<ListBox*> frmSosu::tableLists() const
{
    return {List7, List8, List10, List6, List1, List4, List11, List5, List9, List2, List3};
}

// Copies the text shown in the lists into rows, so later changes to the lists do not touch the
// result. List7 sets the number of rows; whatever another column holds beyond that length is left
// out.
std::vector<sum::TableRow> frmSosu::tableRows() const
{
    const QList<ListBox*> ls = tableLists();
    std::vector<sum::TableRow> rows(size_t(List7->listCount()));
    for (int c = 0; c < ls.size(); ++c)
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i][size_t(c)] = ls[c]->list(int(i));
    return rows;
}

// The next-draw labels that have a value of their own to show, in screen order. The weekday label,
// Label138, is not among them, and the rest carry the fixed word from designTable.
QList<Label*> frmSosu::nextLabels() const
{
    return {Label136, Label137, Label139, Label140, Label141};
}

// Must cover the same labels as nextLabels(), each paired with the list of its column in kColumns.
// Any other label, the weekday's included, gives null, so the caller has to test the result.
ListBox* frmSosu::columnListOfNext(const Label* label) const
{
    if (label == Label136) return List7;
    if (label == Label137) return List8;
    if (label == Label139) return List11;
    if (label == Label140) return List5;
    if (label == Label141) return List9;
    return nullptr;
}

// ---------------------------------------------------------------------------

void wireSumScreen(App& app)
{
    // The factory has to be registered before the get at the end can build the form. It also
    // stores the pointer in app.screens.sosu, for code that needs the sum screen's own type and
    // not just a Form.
    app.windows.add(QStringLiteral("frmSosu"), [&app]() -> Form* {
        auto* f = new frmSosu(app);
        app.screens.sosu = f;
        return f;
    });
    // The opening shows the window itself once its table stands; a failed opening
    // leaves it loaded and unseen. A loaded screen is only shown again.
    app.windows.setOpener(QStringLiteral("frmSosu"), [](Form& f) {
        // The loaded state decides: after a load, opening again must not run the loading a second
        // time, which would fill the table anew.
        if (f.isLoaded())
            f.showForm();
        else
            f.load();
    });
    // Built now, so the fillers and readers find its table before its first opening.
    app.windows.get(QStringLiteral("frmSosu"));
}

} // namespace hk
