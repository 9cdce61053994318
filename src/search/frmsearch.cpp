/*
 * Runs the search window, which works on the lists of whichever screen opened it: frmSosu when
 * that is visible, otherwise frmKosu. The constructor creates the controls and ties their events
 * to the methods below, designControls places and paints them, and Form_Load fills them from the
 * stored settings and disables the source screen until Form_QueryUnload enables it again. The
 * choices live in app_.st, with one column number per source screen and a single condition number
 * for both. Option colours are repainted from that condition number, and bytErr tells a running
 * command to stop.
 */
#include "search/frmsearch.h"

#include "core/msg.h"
#include "core/waits.h"
#include "core/memomarks.h"
#include "core/wizardstep.h"
#include "mainwindow/frmmain.h"
#include "search/searchcommand.h"
#include "search/searchterms.h"
#include "platform/vbfunc.h"

#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace hk {

namespace {

constexpr Color kWindowGrey = 0x808080;
constexpr Color kResting = 0x80FFFF;   // a condition's text
constexpr Color kChosen = 0xFFFF00;    // the chosen condition's text
constexpr Color kHover = 0x0080FF;     // the condition under the pointer
constexpr Color kUsedField = 0xC0FFC0; // a term box the condition uses
constexpr Color kUsedCaption = 0x00FF00;
constexpr Color kUnused = 0xC0C0C0;    // a term box (and its caption) it does not use

// Twips, as are the positions and sizes in designControls.
constexpr int kClientWidth = 12930, kClientHeight = 7575;

// The position is the condition number kept in bytKensakuJouken, so the order must not change.
// Position 1 is the exact match on one term, 11 to 13 are the range conditions.
const char16_t* const kConditionCaptions[19] = {
    u"検索１を含む場合(&E)",
    u"検索１と一致する場合",
    u"検索１と検索２を含む場合",
    u"検索１または検索２を含む場合",
    u"検索１または検索２と一致する場合",
    u"検索１と検索２と検索３を含む場合",
    u"検索１または検索２または検索３を含む場合",
    u"検索１または検索２または検索３と一致する場合",
    u"検索１と検索２と検索３と検索４を含む場合",
    u"検索１または検索２または検索３または検索４を含む場合",
    u"検索１または検索２または検索３または検索４と一致する場合",
    u"検索１以上",
    u"検索１以下",
    u"検索１～検索２",
    u"検索１を含むが検索２を含まない",
    u"検索１を含むが検索２、検索３、検索４を含まない",
    u"検索１および検索２を含むが検索３と検索４を含まない",
    u"検索１、検索２、検索３を含むが検索４を含まない",
    u"検索１、検索２、検索３、検索４を含まない",
};

// The column list of each source screen; the position is the column number.
QStringList columnItems(bool sum)
{
    // Only positions 5 and 6 differ between the screens: 5 is 総数 for frmSosu and 奇数偶数割合 for
    // frmKosu. A column number therefore has to be read together with its source screen.
    return {QStringLiteral("すべてから"), QStringLiteral("回数"), QStringLiteral("日付"), QStringLiteral("曜日"),
            QStringLiteral("過去の出目データ"),
            sum ? QStringLiteral("総数") : QStringLiteral("奇数偶数割合"),
            sum ? QStringLiteral("奇数偶数割合") : QStringLiteral("間隔合計"),
            QStringLiteral("干支"), QStringLiteral("六曜"), QStringLiteral("月齢"), QStringLiteral("平均上下"),
            QStringLiteral("新規")};
}

} // namespace

frmSearch::frmSearch(App& app, QWidget* parent) : Form(QStringLiteral("frmSearch"), parent), app_(app)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(9);
    setFont(f);
    // CustomizeWindowHint drops the default title bar buttons, so the window has just those named
    // here and no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // 12930 by 7575 twips make 862 by 505 pixels.
    setFixedSize(twipsToPx(kClientWidth), twipsToPx(kClientHeight));
    setPlacement(Placement::CentreOfScreen);
    // The window's bare area puts the hover colours back as the pointer crosses it.
    setMouseTracking(true);

    Shape1 = newControl<Shape>(this, "Shape1");
    Line1 = newControl<Line>(this, "Line1");
    Line2 = newControl<Line>(this, "Line2");
    Label9 = newControl<Label>(this, "Label9");
    Label4 = newControl<Label>(this, "Label4");
    Combo1 = newControl<ComboBox>(this, "Combo1");
    Label1 = newControl<Label>(this, "Label1");
    Label5 = newControl<Label>(this, "Label5");
    Label6 = newControl<Label>(this, "Label6");
    Label7 = newControl<Label>(this, "Label7");
    Text1 = newControl<TextBox>(this, "Text1");
    Text2 = newControl<TextBox>(this, "Text2");
    Text3 = newControl<TextBox>(this, "Text3");
    Text4 = newControl<TextBox>(this, "Text4");
    Command7 = newControl<CommandButton>(this, "Command7");
    Command8 = newControl<CommandButton>(this, "Command8");
    Command9 = newControl<CommandButton>(this, "Command9");
    Command10 = newControl<CommandButton>(this, "Command10");
    Label2 = newControl<Label>(this, "Label2");
    Label3 = newControl<Label>(this, "Label3");
    Picture1 = newControl<PictureBox>(this, "Picture1");
    // The options are children of Picture1, so their coordinates, and the hit test in boxAreaAt,
    // are relative to the box.
    for (int i = 0; i < 19; ++i)
        Option2.add(i, newControl<OptionButton>(Picture1, "Option2"));
    Label8 = newControl<Label>(this, "Label8");
    List1 = newControl<ListBox>(this, "List1");
    Command2 = newControl<CommandButton>(this, "Command2");
    Command5 = newControl<CommandButton>(this, "Command5");
    Command4 = newControl<CommandButton>(this, "Command4");
    Command3 = newControl<CommandButton>(this, "Command3");
    Command12 = newControl<CommandButton>(this, "Command12");
    Command11 = newControl<CommandButton>(this, "Command11");
    Command14 = newControl<CommandButton>(this, "Command14");
    Command13 = newControl<CommandButton>(this, "Command13");
    Command1 = newControl<CommandButton>(this, "Command1");
    Command6 = newControl<CommandButton>(this, "Command6");
    for (int i = 0; i < 10; ++i) {
        // The number is padded to two digits: lst01 for i = 0, lst10 for i = 9.
        const QByteArray name = QStringLiteral("lst%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1();
        lst[size_t(i)] = newControl<ListBox>(this, name.constData());
    }

    // Tab order: the column list, the fields, their resets, the conditions, the
    // results, the command column, help last.
    QList<QWidget*> order = {Combo1, Text1, Text2, Text3, Text4, Command7, Command8, Command9, Command10};
    for (int i = 0; i < 19; ++i)
        order << Option2[i];
    order << List1 << Command2 << Command5 << Command4 << Command3 << Command12 << Command11 << Command14
          << Command13 << Command1 << Command6;
    // Each call puts one widget right after the one before it, so the chain has to be built from
    // front to back.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // These two adapt the methods without parameters to the four arguments of a mouse event.
    const auto reset = [this](int, int, double, double) { prcOptColorReset(); };
    const auto selClear = [this](int, int, double, double) { prcKensakuSelClear(); };

    Combo1->Change = [this] { Combo1_Change(); };
    Combo1->Click = [this] { Combo1_Change(); };
    Combo1->GotFocus = [this] { prcKensakuSelClear(); };
    // k is captured by value because the handlers outlive the loop; field(k) and resetButton(k)
    // keep each term box paired with its own button.
    for (int k = 1; k <= 4; ++k) {
        field(k)->Change = [this, k] { TextN_Change(k); };
        field(k)->MouseDown = selClear;
        resetButton(k)->Click = [this, k] { ResetField_Click(k); };
    }
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7}) {
        l->MouseDown = selClear;
        l->MouseMove = reset;
    }
    Label8->Click = [this] { prcKensakuSelClear(); };
    // A move or press that a control does not take on itself travels on to the box
    // or the window beneath; only the box's and the window's own bare areas (and a
    // disabled condition) count as theirs.
    Picture1->MouseDown = [this](int, int, double x, double y) {
        if (boxAreaAt(x, y))
            prcKensakuSelClear();
    };
    Picture1->MouseMove = [this](int, int, double x, double y) {
        if (boxAreaAt(x, y))
            prcOptColorReset();
    };
    // Releasing the mouse or a key on an option stores it as the condition. Gaining focus only
    // marks it, so bytKensakuJouken keeps its old value until the release.
    Option2.forEach([this](int i, OptionButton* o) {
        o->MouseUp = [this, i](int, int, double, double) { Option2_Mark(i, true); };
        o->KeyUp = [this, i](int&, int) { Option2_Mark(i, true); };
        o->GotFocus = [this, i] { Option2_Mark(i, false); };
        o->MouseMove = [this, i](int, int, double, double) { Option2_MouseMove(i); };
    });
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    // Leaving an option for one of these buttons takes the hover colour off. Command6 and
    // Command11 have handlers of their own.
    for (CommandButton* b : {Command1, Command2, Command3, Command4, Command5})
        b->MouseMove = reset;
    Command6->MouseMove = [this](int, int, double, double) { Command6_MouseMove(); };
    Command11->MouseMove = [this](int, int, double, double) { Command11_MouseMove(); };
}

// k runs from 1 to 4; other values also give Text4.
TextBox* frmSearch::field(int k) const
{
    switch (k) {
    case 1: return Text1;
    case 2: return Text2;
    case 3: return Text3;
    default: return Text4;
    }
}

// The button that empties field(k), with the same numbering.
CommandButton* frmSearch::resetButton(int k) const
{
    switch (k) {
    case 1: return Command7;
    case 2: return Command8;
    case 3: return Command9;
    default: return Command10;
    }
}

// ---------------------------------------------------------------------------
// design state

void frmSearch::designControls()
{
    setCaption(QStringLiteral("Hoshikazu  検索"));
    setBackColor(kWindowGrey);

    Shape1->move(120, 120, 12675, 7305);
    Shape1->setBackStyle(0);
    Shape1->setBorderColor(kWhite);
    Line1->setPoints(11400, 360, 11400, 5640);
    Line1->setBorderColor(kWhite);
    Line2->setPoints(12630, 360, 12630, 5640);
    Line2->setBorderColor(kWhite);

    // Sets what the labels have in common. Label3 gets its black background afterwards, because
    // this paints it grey.
    const auto label = [](Label* l, int x, int y, int w, int h, const QString& c, Color fore) {
        l->move(x, y, w, h);
        l->setCaption(c);
        l->setBackColor(kWindowGrey);
        l->setForeColor(fore);
    };
    label(Label4, 360, 360, 1695, 255, QStringLiteral("検索するリスト項目："), 0xFFFF80);
    label(Label1, 360, 885, 735, 255, QStringLiteral("検索１："), kUsedCaption);
    label(Label5, 360, 1245, 735, 255, QStringLiteral("検索２："), kUsedCaption);
    label(Label6, 360, 1605, 735, 255, QStringLiteral("検索３："), kUsedCaption);
    label(Label7, 360, 1965, 735, 255, QStringLiteral("検索４："), kUsedCaption);
    label(Label2, 4920, 1320, 855, 255, QStringLiteral("検索回数："), 0xC0C0FF);
    label(Label3, 5760, 1320, 855, 180, QString(), kWhite);
    Label3->setBackColor(kBlack);
    label(Label8, 10320, 360, 615, 255, QStringLiteral("第何回"), 0x0080FF);
    label(Label9, 135, 45, 75, 180, QString(), kWindowGrey);

    Combo1->move(2100, 315, 2640, 300);
    Combo1->setBackColor(kWhite);
    // The boxes stand 360 twips (24 pixels) apart; each reset button takes the top of its box.
    const int fieldTops[4] = {840, 1200, 1560, 1920};
    const char16_t* const resetCaptions[4] = {u"リセット(&A)", u"リセット(&B)", u"リセット(&C)", u"リセット(&D)"};
    for (int k = 1; k <= 4; ++k) {
        TextBox* t = field(k);
        t->move(1080, fieldTops[k - 1], 2175, 270);
        t->setMaxLength(17);
        t->setBackColor(kUsedField);
        CommandButton* b = resetButton(k);
        b->move(3240, fieldTops[k - 1], 1215, 290);
        b->setCaption(QString::fromUtf16(resetCaptions[k - 1]));
        b->setBackColor(kWhite);
    }

    // The options fill the box from its top to its bottom; it is one border line
    // taller at each edge so that its outline stays whole around them.
    Picture1->move(360, 2400, 9735, 4935 + 2 * 15);
    Picture1->setBackColor(kWindowGrey);
    for (int i = 0; i < 19; ++i) {
        OptionButton* o = Option2[i];
        // Conditions 0 to 13 fill the left column, 14 to 18 the right one from its top again.
        // Condition 13 is at 360 * 13 = 4680 and ends at 4935, the height the box is built on;
        // condition 14 is at 0.
        const bool left = i <= 13;
        // The right column ends inside the box's border.
        o->move(left ? 120 : 5160, 360 * (left ? i : i - 14), left ? 5000 : 4545, 255);
        o->setCaption(QString::fromUtf16(kConditionCaptions[i]));
        o->setBackColor(kWindowGrey);
        o->setForeColor(kResting);
    }

    List1->move(10320, 600, 960, 6360);
    List1->setMultiSelect(ListBox::Extended);
    List1->setBackColor(kWhite);
    List1->setForeColor(0xC00000);

    // The rows are in the order the buttons stand on screen, not in the order of their numbers.
    struct Btn {
        CommandButton* b;
        const char16_t* caption;
        const char16_t* tip;
    };
    const Btn column[9] = {
        {Command2, u"検索開始(&F)", u"検索開始"},
        {Command5, u"メモ(&G)", u"「メモ」を起動していない場合は別ウィンドウで起動します"},
        {Command4, u"中止(&H)", u""},
        {Command3, u"リセット(&I)", u""},
        {Command12, u"CSV(&J)", u"CSVデータをDataFolderに日付時間のファイル名で出力します"},
        {Command11, u"絞り込み(&K)", u""},
        {Command14, u"削除(&L)", u"選択したリストを削除します(複数選択可)"},
        {Command13, u"フォルダ(&M)", u"DataFolderを開きます"},
        {Command1, u"閉じる(&N)", u"「検索」フォームを閉じます"},
    };
    // One button every 600 twips: the first at 360, the ninth at 5160. With a width of 1175 from
    // 11445 they end at 12620, between the two white lines at 11400 and 12630.
    for (int i = 0; i < 9; ++i) {
        column[i].b->move(11445, 360 + 600 * i, 1175, 495);
        column[i].b->setCaption(QString::fromUtf16(column[i].caption));
        column[i].b->setToolTipText(QString::fromUtf16(column[i].tip));
        column[i].b->setBackColor(kWhite);
    }
    Command6->move(12360, 5760, 255, 255);
    Command6->setCaption(QStringLiteral("？"));
    Command6->setFontName(QStringLiteral("IPAPGothic"));
    Command6->setFontSize(9);
    Command6->setFontBold(true);
    Command6->setBackColor(kWhite);

    // Eight lists stand in one column and the last two start a second: i = 8 is at the top again,
    // 240, and i = 9 at 480. Form_Load hides them.
    for (int i = 0; i < 10; ++i)
        lst[size_t(i)]->move(i < 8 ? 7680 : 8160, 240 + 240 * (i < 8 ? i : i - 8), 495, 240);
}

// ---------------------------------------------------------------------------
// source screen, opening and closing

bool frmSearch::sumIsSource() const
{
    // A frmSosu that exists but is hidden does not count; frmKosu is then the source.
    const Form* s = FormRegistry::find(QStringLiteral("frmSosu"));
    return s && s->isVisible();
}

// Decides the source anew and writes both flags together, so that one of them is 1 and the other
// 0.
bool frmSearch::takeSource()
{
    const bool sum = sumIsSource();
    app_.st.bytSosuGamen = sum ? 1 : 0;
    app_.st.bytKosuGamen = sum ? 0 : 1;
    return sum;
}

// Does nothing when that screen is not found.
void frmSearch::setSourceEnabled(bool sum, bool on)
{
    if (Form* f = FormRegistry::find(sum ? QStringLiteral("frmSosu") : QStringLiteral("frmKosu")))
        f->setEnabled(on);
}

void frmSearch::Form_Load()
{
    AppState& st = app_.st;
    // Has to come first: the column list, the stored column and the use of Command11 all depend on
    // the source.
    const bool sum = takeSource();
    for (const QString& item : columnItems(sum))
        Combo1->addItem(item);

    // A stored column outside the list is the source screen's own default.
    uint8_t& stored = sum ? st.bytKensakuKoumokuSosu : st.bytKensakuKoumokuKosu;
    // stored refers into the state, so the correction is kept there as well. A 12 becomes 4
    // (過去の出目データ) for frmSosu and 5 (奇数偶数割合) for frmKosu.
    if (stored > 11)
        stored = sum ? 4 : 5;
    const int n = stored;
    Combo1->setText(columnItems(sum)[n]);
    // This has to run before the stored condition is read below: prcOptIcchiOnly sets
    // bytKensakuJouken to 1, and prcOptHanniOff disables options the later check looks at. Columns
    // 3, 7, 8 and 11 open with the exact match alone.
    switch (n) {
    case 0: prcOptHanniOff(); break;
    case 3: case 7: case 8: case 11: prcOptIcchiOnly(); break;
    default: prcOptAllOn(); break;
    }

    // Narrowing the list down (Command11) is offered for frmKosu only. Either way the source
    // screen takes no input while this window is open.
    if (sum) {
        Command11->setEnabled(false);
        setSourceEnabled(true, false);
    } else {
        setSourceEnabled(false, false);
        Command11->setToolTipText(QStringLiteral("個数決定画面に表示されているリストを検索したリストに絞り込みます"));
    }

    // A stored condition past the last option is the last option.
    if (st.bytKensakuJouken > 18)
        st.bytKensakuJouken = 18;
    int k = st.bytKensakuJouken;
    // A range condition the column does not offer falls back to condition 0. With column 0 and a
    // stored 12, options 11 to 13 are disabled, so k becomes 0.
    if (k >= 11 && k <= 13 && !Option2[k]->enabled()) {
        st.bytKensakuJouken = 0;
        k = 0;
    }
    Option2[k]->setValue(true);
    Option2[k]->setForeColor(kChosen);
    markFields(k);

    // TextN_Change enables a reset button once its box holds more than half-width blanks.
    for (int f = 1; f <= 4; ++f)
        resetButton(f)->setEnabled(false);
    for (ListBox* l : lst) {
        l->setEnabled(false);
        l->setVisible(false);
    }
    Command6->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                               : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
}

bool frmSearch::commandRunning() const
{
    return CommandGuard::running(this);
}

// There are two outcomes. A close from the window's menu during a command may be put off, and then
// nothing below runs and the source screen stays disabled. Otherwise the window really closes: the
// source screen takes input again and List2 of the main window is emptied.
void frmSearch::Form_QueryUnload(bool& cancel, UnloadMode mode)
{
    AppState& st = app_.st;
    if (commandRunning()) {
        // A command of this window still works on its controls: it stops at its next
        // row, and a user's close waits for it. The program's own close goes on.
        st.bytErr = 1;
        if (mode == UnloadMode::ControlMenu && CommandGuard::deferClose(this)) {
            cancel = true;
            return;
        }
    } else {
        st.bytErr = 0;
    }
    // Asks again which screen is visible instead of reading the flags set by takeSource.
    setSourceEnabled(sumIsSource(), true);
    if (app_.fMain)
        app_.fMain->List2.clear();
    clearBusyOutsideStep(app_);
}

bool frmSearch::bareAt(double x, double y) const
{
    // The event gives twips and childAt wants pixels. A disabled control still counts as a control
    // here, unlike in boxAreaAt.
    return childAt(QPoint(twipsToPx(x), twipsToPx(y))) == nullptr;
}

bool frmSearch::boxAreaAt(double x, double y) const
{
    // A disabled option counts as bare box. The point (120, 360) in twips is pixel (8, 24), the
    // corner of option 1: box area only while that option is disabled.
    const QWidget* c = Picture1->childAt(QPoint(twipsToPx(x), twipsToPx(y)));
    return c == nullptr || !c->isEnabled();
}

// A press on the bare window also moves the focus to the first term box.
void frmSearch::Form_MouseDown(int, int, double x, double y)
{
    if (!bareAt(x, y))
        return;
    prcKensakuSelClear();
    Text1->setFocus();
}

void frmSearch::Form_MouseMove(int, int, double x, double y)
{
    if (bareAt(x, y))
        prcOptColorReset();
}

// While a command runs the press only clears the selection and the hover colour. The close goes
// through as UnloadMode::Code, which Form_QueryUnload does not put off.
void frmSearch::Command1_Click()
{
    prcKensakuSelClear();
    prcOptColorReset();
    if (CommandGuard::busy(app_.st))
        return;
    // Not a command of this window: its own closing must not take it for one.
    CommandGuard cmd(app_.st);
    unload(UnloadMode::Code);
}

// Only raises the flag and returns at once; the running command ends when it next looks at bytErr.
void frmSearch::Command4_Click()
{
    prcKensakuSelClear();
    app_.st.bytErr = 1;
}

void frmSearch::Command5_Click()
{
    prcKensakuSelClear();
    if (app_.st.bytBusy == 1)
        return;
    // cmd lives until the end of the function, so it covers the whole call to bringUpMemo.
    Command cmd(*this);
    bringUpMemo(app_);
}

void frmSearch::Command6_Click()
{
    prcKensakuSelClear();
    helpCommand(app_);
}

void frmSearch::Command6_MouseMove()
{
    // Also replaces the tooltip from Form_Load, so the text is current each time the pointer moves
    // over the button.
    prcOptColorReset();
    Command6->setToolTipText(helpToolTip(app_));
}

// ---------------------------------------------------------------------------
// columns and conditions

void frmSearch::prcOptAllOn()
{
    doEvents(app_);
    // Only enables: the chosen option, the colours and bytKensakuJouken stay as they are.
    for (int i = 0; i < 19; ++i)
        Option2[i]->setEnabled(true);
}

void frmSearch::prcOptHanniOff()
{
    // The range conditions 検索１以上, 検索１以下 and 検索１～検索２. The other options are not touched, so
    // prcOptAllOn has to come first where they may be disabled.
    for (int i : {11, 12, 13})
        Option2[i]->setEnabled(false);
}

void frmSearch::prcOptIcchiOnly()
{
    doEvents(app_);
    // Disables all options first and then opens the exact match again, which makes the result
    // independent of the column chosen before.
    for (int i = 0; i < 19; ++i)
        Option2[i]->setEnabled(false);
    Option2[1]->setEnabled(true);
    Option2[1]->setValue(true);
    Option2[1]->setForeColor(kChosen);
    // The exact match uses 検索１ alone, so the other three boxes and their captions turn grey. Only
    // the colours change; the text in the boxes stays.
    for (TextBox* t : {Text2, Text3, Text4})
        t->setBackColor(kUnused);
    for (Label* l : {Label5, Label6, Label7})
        l->setForeColor(kUnused);
    // Stored at once, without waiting for a mouse or key release on the option.
    app_.st.bytKensakuJouken = 1;
}

// Called for typed text as well as for a pick from the list, so the text may match no column at
// all.
void frmSearch::Combo1_Change()
{
    AppState& st = app_.st;
    prcOptColorReset();
    const bool sum = takeSource();
    uint8_t& stored = sum ? st.bytKensakuKoumokuSosu : st.bytKensakuKoumokuKosu;
    const QStringList items = columnItems(sum);
    // Searches the first eleven items only, which leaves out 新規. 日付 gives 2; 新規 and unknown text
    // both give -1 and go on to the end of the method.
    const int c = int(items.mid(0, 11).indexOf(Combo1->text()));
    if (c >= 0) {
        // Goes to the number of the current source screen; the other screen keeps its own column.
        stored = uint8_t(c);
        prcOptAllOn();
        // すべてから, 曜日, 干支 and 六曜 have no range conditions. They are switched off after prcOptAllOn,
        // which would otherwise enable them again.
        if (c == 0 || c == 3 || c == 7 || c == 8) {
            if (st.bytKensakuJouken >= 11 && st.bytKensakuJouken <= 13) {
                Option2[1]->setValue(true);
                Option2[1]->setForeColor(kChosen);
            }
            prcOptHanniOff();
        }
        return;
    }
    // Text that names no column is replaced by 新規, column 11, where only the exact match is left.
    stored = 11;
    Combo1->setText(items[11]);
    prcOptIcchiOnly();
}

// Paints boxes 2 to 4 by the number of terms the condition uses; box 1 is left out because it
// keeps its used colour. With n = 2, Text2 is green and Text3 and Text4 are grey.
void frmSearch::markFields(int condition)
{
    const int n = termsUsedBy(condition);
    for (int k = 2; k <= 4; ++k)
        field(k)->setBackColor(k <= n ? kUsedField : kUnused);
    // Starts at the caption of box 2, hence the index k - 2 below.
    Label* const captions[3] = {Label5, Label6, Label7};
    for (int k = 2; k <= 4; ++k)
        captions[k - 2]->setForeColor(k <= n ? kUsedCaption : kUnused);
}

// index becomes the highlighted condition. With store false the highlight lasts only until
// prcOptColorReset paints from bytKensakuJouken again.
void frmSearch::Option2_Mark(int index, bool store)
{
    prcKensakuSelClear();
    for (int j = 0; j < 19; ++j)
        Option2[j]->setForeColor(j == index ? kChosen : kResting);
    markFields(index);
    if (store)
        app_.st.bytKensakuJouken = uint8_t(index);
}

void frmSearch::prcOptColorReset()
{
    for (int j = 0; j < 19; ++j)
        Option2[j]->setForeColor(kResting);
    // The test guards the index, since the options end at 18.
    if (app_.st.bytKensakuJouken <= 18)
        Option2[app_.st.bytKensakuJouken]->setForeColor(kChosen);
}

void frmSearch::Option2_MouseMove(int index)
{
    // There is no hover colour during a command, and the chosen condition keeps its own colour
    // under the pointer.
    const AppState& st = app_.st;
    if (st.bytBusy == 1 || index == st.bytKensakuJouken)
        return;
    for (int j = 0; j < 19; ++j)
        Option2[j]->setForeColor(j == index ? kHover : kResting);
    // The loop has painted the chosen condition as resting, so its colour has to be put back
    // afterwards.
    if (st.bytKensakuJouken <= 18)
        Option2[st.bytKensakuJouken]->setForeColor(kChosen);
}

// ---------------------------------------------------------------------------
// fields, resets, deselection

void frmSearch::prcKensakuSelClear()
{
    // Takes away selections only; the results and the column text stay. lineEdit() is null for a
    // combo box that cannot be edited.
    List1->clearSelected();
    if (QLineEdit* e = Combo1->lineEdit())
        e->deselect();
}

void frmSearch::TextN_Change(int k)
{
    TextBox* t = field(k);
    // Keeps a term on one line: pasted "a", CRLF, "b" becomes "ab". The pair goes first, then
    // single line feeds and carriage returns.
    for (const QString& cut : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        QString s = t->text();
        s.remove(cut);
        t->setText(s);
    }
    // vbTrim removes half-width blanks only by default, so a box holding one full-width blank
    // counts as filled.
    resetButton(k)->setEnabled(!vbTrim(t->text()).isEmpty());
}

void frmSearch::ResetField_Click(int k)
{
    prcKensakuSelClear();
    field(k)->setText(QString());
}

// Empties the results, the four terms and the count in Label3. The chosen column and condition are
// kept.
void frmSearch::Command3_Click()
{
    List1->clear();
    for (int k = 1; k <= 4; ++k)
        field(k)->setText(QString());
    Label3->setCaption(QString());
}

} // namespace hk
