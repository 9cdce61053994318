/*
 * Lists the past draws that match one value, under a strip showing the next, latest and previous
 * draw. bytJknColumn picks the layout and the row test, and strJknValue is the value to match.
 * Form_Load resets the state, then load2 builds the strip, sizes the window, fills the grid and
 * takes the first backup. Loading pumps messages, so the window can be closed in the middle of it:
 * Form_QueryUnload sets closed_, and the code checks gone() after pumping. A loading that fails or
 * is stopped leaves bytJknClose = 1 for the opener.
 */
#include "details/frmjkn.h"

#include "core/msg.h"
#include "core/screens.h"
#include "core/waits.h"
#include "core/wizardstep.h"
#include "platform/vbfunc.h"

#include <QFont>

namespace hk {

namespace {

const QString kSosu = QStringLiteral("frmSosu");
const QString kKosu = QStringLiteral("frmKosu");
const QString kSdata = QStringLiteral("frmSdata");
const QString kSep = QStringLiteral(" ＞ ");
const QString kCountPart = QStringLiteral("   データ数：");
const QString kLoadError = QStringLiteral("「詳細」のフォームを起動中にエラーしました。");
const QString kBackupError = QStringLiteral("バックアップ保存の際にエラーしました、詳細フォームを終了します。");

constexpr Color kGrey = 0x808080;
constexpr int kStyle = 3; // centre-top: every cell the screen writes gets this alignment

// The strip, column by column: title label, Left, Width, title cell, and the cell and
// label of the next, latest and previous draw.
struct StripCol {
    int title, left, width, titleShape, nextShape, nextLabel, latestShape, latestLabel, prevShape, prevLabel;
    const char* caption;
};
// The shape and label numbers index shp and lbl, where slot n holds the control named with n.
// Neighbouring cells overlap by 15 twips so that their outlines coincide: the first ends at 180 +
// 855 = 1035 and the second starts at 1020.
const StripCol kStrip[11] = {
    {3, 180, 855, 1, 28, 29, 2, 2, 15, 16, "回数"},
    {4, 1020, 855, 3, 29, 30, 9, 10, 16, 17, "日付"},
    {5, 1860, 615, 4, 30, 31, 10, 11, 17, 18, "曜日"},
    {6, 2460, 1695, 5, 31, 32, 11, 12, 18, 19, "過去の出目データ"},
    {7, 4140, 615, 6, 32, 33, 12, 13, 19, 20, "総数"},
    {8, 4740, 1575, 7, 33, 34, 13, 14, 20, 21, "奇数偶数割合"},
    {9, 6300, 615, 8, 34, 35, 14, 15, 21, 22, "干支"},
    {23, 6900, 615, 22, 35, 36, 23, 24, 24, 25, "六曜"},
    {26, 7500, 615, 25, 36, 37, 26, 27, 27, 28, "月齢"},
    {38, 8100, 975, 37, 38, 39, 39, 40, 40, 41, "平均上下"},
    {42, 9060, 615, 41, 42, 43, 43, 44, 44, 45, "新規"},
};
// Row order is title, next, latest, previous, here and in kRowColor; placeStrip lists its shapes
// and labels in the same order.
const int kRowTop[4] = {195, 435, 675, 915};
const Color kRowColor[4] = {0xFFC0C0, 0xFFFFFF, 0xC0E0FF, 0xC0FFC0};

// Source labels of the strip's value cells, column by column; "" reads "次回".
struct StripSource {
    const char* latest;
    const char* previous;
    const char* next;
};
const StripSource kSosuStrip[11] = {
    {"Label115", "Label123", "Label136"}, {"Label116", "Label124", "Label137"}, {"Label117", "Label125", "Label138"},
    {"Label118", "Label126", ""},         {"Label119", "Label127", ""},         {"Label120", "Label128", ""},
    {"Label121", "Label129", "Label139"}, {"Label131", "Label132", "Label140"}, {"Label134", "Label135", "Label141"},
    {"Label12", "Label15", ""},           {"Label24", "Label27", ""},
};
// Follows the order of kStrip, before countLayoutStrip swaps two columns: entry 4 is the interval
// total, which ends up to the right of entry 5 on the screen.
const StripSource kKosuStrip[11] = {
    {"Label43", "Label51", "Label38"}, {"Label44", "Label52", "Label65"}, {"Label45", "Label53", "Label66"},
    {"Label46", "Label54", ""},        {"Label48", "Label56", ""},        {"Label47", "Label55", ""},
    {"Label49", "Label57", "Label67"}, {"Label60", "Label61", "Label68"}, {"Label63", "Label64", "Label69"},
    {"Label4", "Label5", ""},          {"Label8", "Label9", ""},
};

const PastCol kSumCols[11] = {PastCol::Kaisu, PastCol::Hiduke, PastCol::Youbi, PastCol::Deme,
                              PastCol::Sosu, PastCol::Kigu, PastCol::Eto, PastCol::Rokuyo,
                              PastCol::Getsurei, PastCol::AveUd, PastCol::Shinki};
// Grid columns in the order shown, so the odd/even split comes before the interval total here,
// unlike in kKosuStrip. Columns 4 and 5 are the ones whose meaning depends on the layout, and
// columnRow has to agree with both tables.
const PastCol kCountCols[11] = {PastCol::Kaisu, PastCol::Hiduke, PastCol::Youbi, PastCol::Deme,
                                PastCol::Kigu, PastCol::KnkkGk, PastCol::Eto, PastCol::Rokuyo,
                                PastCol::Getsurei, PastCol::AveUd, PastCol::Shinki};

// A text shorter than n is compared whole: with n = 2, "1234" gives "34" and "7" stays "7".
QString lastChars(const QString& s, int n) { return s.size() <= n ? s : s.right(n); }
int tailLen(uint8_t flag) { return flag == 1 ? 2 : 1; }

} // namespace

// ---- the code and column tables ------------------------------------------------

namespace details {

// The one place that says which codes belong to the sum side; the source table, the layout and the
// window to re-enable all follow from it. Codes 9 to 20 go in pairs testing the same column, odd
// for the sum side and even for the count side: 9 and 10 both test the end of the draw number.
bool isSumCode(int code)
{
    switch (code) {
    case 1: case 2: case 4: case 5: case 9: case 11: case 13: case 15: case 17: case 19: case 21:
        return true;
    default:
        return false;
    }
}

// The division groups the codes by three: 5 gives (5 - 1) / 3 + 1 = 2, and 21 gives 7. The last
// value is false only for a code outside 1..22.
CodeRow codeRow(int code)
{
    // Codes 1..21 go three to a member, numbered 001..007; 22 (and anything else)
    // belongs to the last member, which reports 007 as well.
    if (code >= 1 && code <= 21)
        return {isSumCode(code), (code - 1) / 3 + 1, true};
    return {false, 7, code == 22};
}

// Says how a clicked grid column narrows the list. Only columns 4 and 5 look at the layout,
// because they hold sum and odd/even split on one side, odd/even split and interval total on the
// other. A column past 10 allows no narrowing.
ColumnRow columnRow(int col, bool sumLayout)
{
    switch (col) {
    case 0: return {4, Crumb::Kaisu, Match::TailKaisu};
    case 1: return {8, Crumb::Hizuke, Match::TailHizuke};
    case 2: return {1, Crumb::None, Match::Refused};
    case 3: return {17, Crumb::None, Match::Refused};
    case 4: return {6, sumLayout ? Crumb::Sosu : Crumb::Plain, Match::Whole};
    case 5: return {6, sumLayout ? Crumb::Plain : Crumb::Kankaku, Match::Whole};
    case 6: return {1, Crumb::Plain, Match::Whole};
    case 7: return {2, Crumb::Plain, Match::Whole};
    case 8: return {2, Crumb::Geturei, Match::TailGeturei};
    case 9: return {4, Crumb::Plain, Match::Whole};
    case 10: return {1, Crumb::Plain, Match::Whole};
    default: return {0, Crumb::None, Match::NoNarrowing};
    }
}

// Lowers the count at the end of a caption by one. The last full-width colon is used because the
// condition before it may contain one too: "回数：34   データ数：12" becomes "回数：34   データ数：11". Without a
// colon the whole caption is replaced by the number.
QString dataCountFixed(const QString& caption)
{
    const int p = int(caption.lastIndexOf(QStringLiteral("："))) + 1; // 0 when none
    const long long n = static_cast<long long>(vbVal(caption.mid(p)));
    return caption.left(p) + QString::number(n - 1);
}

} // namespace details

using namespace details;

// ---- the window ------------------------------------------------------------------

frmJkn::frmJkn(App& app, QWidget* parent) : Form(QStringLiteral("frmJkn"), parent), app_(app)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(9);
    setFont(f);

    Shape45 = newControl<Shape>(this, "Shape45");
    // The slot number equals the number in the control's name, which is what lets the strip tables
    // address cells by plain numbers.
    for (int i = 1; i <= 44; ++i) {
        const QByteArray n = "Shape" + QByteArray::number(i);
        shp[i] = newControl<Shape>(this, n.constData());
    }
    shp[45] = Shape45;
    for (int i = 2; i <= 45; ++i) {
        const QByteArray n = "Label" + QByteArray::number(i);
        lbl[i] = newControl<Label>(this, n.constData());
    }
    MSFlexGrid2 = newControl<FlexGrid>(this, "MSFlexGrid2");
    Label1 = newControl<Label>(this, "Label1");
    // Label1 is the caption line below the grid and not part of the strip; the strip's labels
    // start at 2.
    lbl[1] = Label1;
    Command4 = newControl<CommandButton>(this, "Command4");
    Command1 = newControl<CommandButton>(this, "Command1");
    Command8 = newControl<CommandButton>(this, "Command8");
    Command7 = newControl<CommandButton>(this, "Command7");
    Command11 = newControl<CommandButton>(this, "Command11");
    Command12 = newControl<CommandButton>(this, "Command12");
    Command13 = newControl<CommandButton>(this, "Command13");
    Command14 = newControl<CommandButton>(this, "Command14");
    Command9 = newControl<CommandButton>(this, "Command9");
    Command3 = newControl<CommandButton>(this, "Command3");
    Command5 = newControl<CommandButton>(this, "Command5");
    Command2 = newControl<CommandButton>(this, "Command2");
    Command6 = newControl<CommandButton>(this, "Command6");
    Line1 = newControl<Line>(this, "Line1");
    Line2 = newControl<Line>(this, "Line2");
    for (int i = 0; i < 10; ++i)
        Option1.add(i, newControl<OptionButton>(this, "Option1"));

    Frame1 = newControl<Frame>(this, "Frame1");
    lblMds = newControl<Label>(Frame1, "lblMds");
    Text1 = newControl<TextBox>(Frame1, "Text1");
    Command10 = newControl<CommandButton>(Frame1, "Command10");
    // The scope options are a group of their own, apart from the paint colours.
    auto* scope = newControl<QWidget>(Frame1, "Option2Group");
    scope->setGeometry(0, 0, twipsToPx(2655), twipsToPx(855));
    scope->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    Option2.add(0, newControl<OptionButton>(scope, "Option2"));
    Option2.add(1, newControl<OptionButton>(scope, "Option2"));
    cmdSclose = newControl<CommandButton>(Frame1, "cmdSclose");

    const char* snap[5] = {"msf1Grid", "msf2Grid", "msf3Grid", "msf4Grid", "msf5Grid"};
    for (int i = 0; i < 5; ++i)
        msfGrid[i] = newControl<FlexGrid>(this, snap[i]);
    msfOr = newControl<FlexGrid>(this, "msfOr");
    msfBl = newControl<FlexGrid>(this, "msfBl");
    lstHozon = newControl<ListBox>(this, "lstHozon");

    mnuPopup = new PopupMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuPopup->setCaption(QStringLiteral("詳細メニュー"));
    mnuPopup->addItem(QStringLiteral("mnuRef"), QStringLiteral("絞り込み(&Y)")).Click = [this] { mnuRef_Click(); };
    mnuPopup->addItem(QStringLiteral("mnuAll"), QStringLiteral("すべてを検索(&X)"));

    MSFlexGrid2->DblClick = [this] { MSFlexGrid2_DblClick(); };
    Command2->Click = [this] { Command2_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    // The index is captured by value, since each handler runs long after the loop variable is
    // gone.
    for (int i = 0; i < 10; ++i)
        Option1[i]->Click = [this, i] { Option1_Click(i); };
    for (int i = 0; i < 2; ++i)
        Option2[i]->Click = [this, i] { Option2_Click(i); };
    Frame1->MouseMove = [this](int, int, double, double) { cmdSclose->setBackColor(0xFFC0C0); };
    wireGridTools();
}

void frmJkn::designControls()
{
    setCaption(QStringLiteral("Hoshikazu  詳細"));
    // These sizes fit the sum layout. sizeWindow recomputes the widths and the right-hand column
    // from the strip during loading, so a change here has to be matched there.
    move(kKeep, kKeep, 11955, 9480);

    Shape45->move(90, 90, 11805, 8805);
    Shape45->setBorderColor(0x808080);
    placeStrip();

    MSFlexGrid2->move(195, 1275, 9480, 7215);
    // Eleven data columns, 0 to 10, plus column 11, which gets no draw data and is where fill
    // parks the current cell.
    MSFlexGrid2->setCols(12);
    MSFlexGrid2->setRows(2);
    MSFlexGrid2->setFixedRows(1);
    MSFlexGrid2->setFixedCols(0);
    // The draw's numbers fill their 1500..1600-twip column only in a smaller face.
    MSFlexGrid2->setFontSize(7.5);
    MSFlexGrid2->setColWidth(0, 640);
    MSFlexGrid2->setColWidth(1, 900);

    Label1->move(195, 8595, 11055, 255);
    Label1->setCaption(QString());
    Label1->setBackStyle(0);

    struct Btn { CommandButton* b; const char* caption; };
    const Btn column[12] = {
        {Command4, "統計(&K)"}, {Command1, "色をクリアー(&L)"}, {Command8, "フォルダ(&M)"},
        {Command7, "CSV出力(&N)"}, {Command11, "橙色絞り込み(&O)"}, {Command12, "水色絞り込み(&P)"},
        {Command13, "水色 ⇒ 橙色(&Q)"}, {Command14, "橙色 ⇒ 水色(&R)"}, {Command9, "出目表(&S)"},
        {Command3, "メモ(&T)"}, {Command5, "戻る(&U)"}, {Command2, "閉じる(&V)"},
    };
    for (int i = 0; i < 12; ++i) {
        column[i].b->move(9900, 1995 + 480 * i, 1815, 495);
        column[i].b->setCaption(QString::fromUtf8(column[i].caption));
    }
    Command5->setToolTipText(QStringLiteral("戻る(Undo)"));
    Command6->move(11460, 7860, 255, 255);
    Command6->setCaption(QStringLiteral("？"));
    Line1->setPoints(9825, 1995, 9825, 7750);
    Line2->setPoints(11745, 1995, 11745, 7750);

    const char* colours[10] = {"赤(&A)", "緑(&B)", "水(&C)", "橙(&D)", "紫(&E)",
                               "桃(&F)", "黄(&G)", "灰(&H)", "薄赤(&I)", "白(&J)"};
    for (int i = 0; i < 10; ++i) {
        // Two columns of five: option 7 lands at left 10860 and top 195 + 360 * 2 = 915.
        Option1[i]->move(i < 5 ? 9900 : 10860, 195 + 360 * (i % 5), 930, 255);
        Option1[i]->setCaption(QString::fromUtf8(colours[i]));
    }

    // Parked beyond the right edge: the grid tools move the panel into view.
    Frame1->move(12240, 720, 2655, 855);
    Frame1->setBackColor(0xFFC0C0);
    lblMds->move(120, 30, 2175, 255);
    lblMds->setBackColor(0xFFC0C0);
    Text1->move(120, 240, 1575, 270);
    Text1->setBackColor(0xC0FFC0);
    Command10->move(1680, 240, 855, 255);
    Command10->setCaption(QStringLiteral("検索(&W)"));
    Command10->setBackColor(0xC0FFFF);
    Option2[0]->move(120, 600, 975, 180);
    Option2[0]->setCaption(QStringLiteral("縦列(&X)"));
    Option2[1]->move(1200, 600, 1455, 180);
    Option2[1]->setCaption(QStringLiteral("すべてから(&Y)"));
    for (int i = 0; i < 2; ++i)
        Option2[i]->setBackColor(0xFFC0C0);
    cmdSclose->move(2400, 0, 255, 255);
    cmdSclose->setCaption(QStringLiteral("×"));
    cmdSclose->setBackColor(0xFFC0C0);

    for (FlexGrid* g : msfGrid)
        g->setVisible(false);
    msfOr->setVisible(false);
    msfBl->setVisible(false);
    lstHozon->setVisible(false);
    designGridTools();
}

// Puts every strip cell at its absolute place for the sum layout. load2 and countLayoutStrip then
// move cells relative to where they stand, so they count on these positions and would shift the
// cells further if run twice.
void frmJkn::placeStrip()
{
    for (int c = 0; c < 11; ++c) {
        const StripCol& s = kStrip[c];
        const int shapes[4] = {s.titleShape, s.nextShape, s.latestShape, s.prevShape};
        const int labels[4] = {s.title, s.nextLabel, s.latestLabel, s.prevLabel};
        for (int r = 0; r < 4; ++r) {
            Shape* sh = shp[shapes[r]];
            sh->move(s.left, kRowTop[r], s.width, 255);
            sh->setBackStyle(1);
            sh->setBackColor(kRowColor[r]);
            sh->setBorderColor(0x808080);
            Label* l = lbl[labels[r]];
            l->move(s.left + 15, kRowTop[r] + 5, s.width - 30, 195);
            // A date is two pixels wider than its cell in the window's face; half a
            // point less keeps it whole inside the cell's outline.
            if (c == 1 && r > 0)
                l->setFontSize(8.5);
            l->setAlignment(2);
            l->setBackStyle(0);
            l->setCaption(r == 0 ? QString::fromUtf8(s.caption) : QString());
        }
    }
}

// Form_QueryUnload sets bytJknDepth to 0; the lower bound of 1 keeps callers from working with a
// depth that does not exist.
int frmJkn::depth() const
{
    return std::max<int>(1, app_.st.bytJknDepth);
}

// closed_ turns true as soon as a close is accepted, while the window may still count as loaded,
// so both have to be asked.
bool frmJkn::gone() const
{
    return closed_ || !isLoaded();
}

// Returns false once the window is gone, also when no messages were run this time. The messages
// can run a close, so a caller in a loop has to stop on false before touching the grid again.
bool frmJkn::pump(bool force)
{
    // Window messages run often enough for the window to stay responsive, not once
    // per cell: a grid of thousands of rows would spend its time in the pump.
    if (force || !pumpClock_.isValid() || pumpClock_.elapsed() >= 15) {
        doEvents(app_);
        pumpClock_.restart();
    }
    return !gone();
}

// Gives helper loops the same pumping and stop test as the loops in this class. Both functions
// hold this, so the result must not outlive the window.
LoopCtl frmJkn::loopCtl()
{
    return LoopCtl::of([this] { pump(); }, [this] { return app_.st.bytEnd == 1 || gone(); });
}

bool frmJkn::commandRunning() const
{
    return CommandGuard::running(this);
}

// Works from openedCode_, the copy taken at loading, so a later change of bytJknColumn cannot
// point the closing at another window. The result is null when that window is not registered.
Form* frmJkn::opener() const
{
    const AppState& st = app_.st;
    if (isSumCode(openedCode_))
        return findWindow(app_, st.bytSdataOpen == 1 ? kSdata : kSosu);
    return findWindow(app_, kKosu);
}

void frmJkn::enableOpener(bool on)
{
    if (Form* f = opener())
        f->setEnabled(on);
}

// ---- opening ---------------------------------------------------------------------

void frmJkn::Form_Load()
{
    AppState& st = app_.st;
    closed_ = false;
    CommandGuard::dropDeferredClose(this);
    // Makes the first unforced pump run messages at once instead of measuring from an earlier
    // opening.
    pumpClock_.invalidate();
    openedCode_ = st.bytJknColumn;
    pump(true);
    CommandGuard::clearBusy(st);
    strCrumb.fill(QString());
    strCrumbKeep.fill(QString());
    strNarrowValue.clear();
    bytKosuHide = 0;
    // Every opening starts at depth 1 with no stale failure from an earlier command.
    st.bytJknDepth = 1;
    st.bytErr = 0;

    {
        const int scope = st.bytJknSearchAll != 0 ? 1 : 0;
        Option2[scope]->setValue(true);
        Option2_Click(scope); // also when it was selected already
    }

    CommandGuard loading(st, this, 0);
    // A close during the loading: the opener unloads it through the hand-over.
    loading.closeBy([&st] { st.bytJknClose = 1; });
    try {
        // The result can be dropped: each path that returns false has already set bytJknClose, and
        // an exception is dealt with below.
        load2();
    } catch (...) {
        // The wait dialog goes first so that it does not stay up alongside the message. When the
        // program is ending, the failure is passed on without a message.
        unloadWait(app_);
        if (st.bytEnd != 1)
            msgBox(app_, kLoadError, MsgIcon::Exclamation);
        st.bytJknClose = 1;
        bytKosuHide = 0;
    }
}

// Runs the loading in a fixed order: the strip must be laid out before sizeWindow can add up its
// widths, and the grid must be filled before the backup and the paint colour. True means the
// window is ready; false means it was closed, the program is ending, or the backup failed.
bool frmJkn::load2()
{
    AppState& st = app_.st;
    // A fresh opening is at depth 1, where there is no earlier step to go back to.
    Command5->setEnabled(false);

    const int code = st.bytJknColumn;
    const bool sum = isSumCode(code);
    IPastDrawTable* t = pastDrawTable(app_, sum);
    // The exception ends in Form_Load's handler, which reports it and tells the opener to close
    // this window.
    if (!t)
        throw std::runtime_error("no source table");
    if (sum) {
        st.bytSosuGamen = 1;
        st.bytKosuGamen = 0;
        pump(true);
        fillStrip(*t, true);
    } else {
        st.bytSosuGamen = 0;
        st.bytKosuGamen = 1;
        pump(true);
        fillStrip(*t, false);
        countLayoutStrip();
    }
    for (const StripCol& s : kStrip)
        for (int l : {s.title, s.nextLabel, s.latestLabel, s.prevLabel})
            lbl[l]->setTop(lbl[l]->top() + 40);
    if (!sum) {
        if (Form* k = findWindow(app_, kKosu))
            k->hideForm();
        // The count screen is hidden during the loading. bytKosuHide remembers this, so that the
        // end of a successful loading shows it again and sets bytKosuGamen back.
        st.bytKosuGamen = 0;
        bytKosuHide = 1;
    }
    // The forced pumps above ignore their result; a close or program end that came in through them
    // is caught here, before the grid is touched.
    if (st.bytEnd == 1 || gone()) {
        st.bytJknClose = 1;
        return false;
    }
    sizeWindow();
    // Repainting stays off until the rows, the backup and the colours are done, so the grid is not
    // redrawn for every added row.
    MSFlexGrid2->setRedraw(false);
    pump(true);
    if (!fill(*t, sum) || gone()) {
        st.bytJknClose = 1;
        return false;
    }

    // Common tail.
    strDepthCaption[0] = Label1->caption();
    prcBackup1();
    // Values 0 to 8 pick their own option and anything above falls back to option 9, white: a
    // stored 200 gives 9, so the index stays inside the ten options.
    const uint8_t paint = st.bytJknPaintColor <= 8 ? st.bytJknPaintColor : 9;
    Option1[paint]->setValue(true);
    Option1_Click(paint);
    // sizeWindow has moved the buttons, so the two lines beside them are placed anew. In the sum
    // layout the buttons stand at 9825, which puts the lines at 9825 - 75 = 9750 and 9825 + 1815 +
    // 30 = 11670.
    const int x = Command1->left();
    Line1->setPoints(x - 75, Line1->y1(), x - 75, Line1->y2());
    const int x2 = x + Command1->width() + 30;
    Line2->setPoints(x2, Line2->y1(), x2, Line2->y2());
    Shape45->setWidth(width() - 270);
    MSFlexGrid2->setRedraw(true);

    // Form_Load cleared bytErr, so a 1 here was set during this loading.
    if (st.bytErr == 1) {
        unloadWait(app_);
        if (st.bytEnd != 1)
            msgBox(app_, kBackupError, MsgIcon::Exclamation);
        st.bytJknClose = 1;
        return false;
    }
    if (st.bytEnd == 1 || gone()) {
        st.bytJknClose = 1;
        return false;
    }
    // Asks whether the count screen is still loaded first, because findWindow also returns a
    // window that is not loaded and could even build one.
    if (bytKosuHide == 1) {
        if (fncFormLoaded(app_, kKosu))
            if (Form* k = findWindow(app_, kKosu))
                k->show();
        st.bytKosuGamen = 1;
    }
    Command6->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                                : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
    Label1->setCaption(strDepthCaption[0]);
    return true;
}

// Copies the strip's texts from the captions of the source screen's labels. An empty label name
// means there is no value for the next draw: columns 3, 4, 5, 9 and 10 show the fixed text in both
// layouts.
void frmJkn::fillStrip(IPastDrawTable& t, bool sum)
{
    const StripSource* src = sum ? kSosuStrip : kKosuStrip;
    for (int c = 0; c < 11; ++c) {
        const StripCol& s = kStrip[c];
        const auto read = [&t](const char* name) {
            return *name ? vbLTrim(t.caption(QString::fromLatin1(name))) : QStringLiteral("次回");
        };
        lbl[s.latestLabel]->setCaption(read(src[c].latest));
        lbl[s.prevLabel]->setCaption(read(src[c].previous));
        lbl[s.nextLabel]->setCaption(read(src[c].next));
    }
}

void frmJkn::countLayoutStrip()
{
    // 奇数偶数割合 moves before a wider 間隔合計, and the columns right of them move
    // along by the width gained.
    const int oddEven[4] = {7, 13, 33, 20};
    const int sumCells[4] = {6, 12, 32, 19};
    for (int i = 0; i < 4; ++i) {
        // The order matters: the odd/even cell takes the sum cell's old left, 4140, before that
        // cell moves. The sum cell then goes to 4140 + 1575 - 10 = 5705 and widens from 615 to
        // 915.
        shp[oddEven[i]]->setLeft(shp[sumCells[i]]->left());
        shp[sumCells[i]]->setLeft(shp[oddEven[i]]->left() + shp[oddEven[i]]->width() - 10);
        shp[sumCells[i]]->setWidth(915);
    }
    lbl[7]->setCaption(QStringLiteral("間隔合計"));
    // Pairs of label and cell. Each label is made 30 twips narrower than its cell and centred in
    // it, since both columns have moved and one has a new width.
    const std::pair<int, int> centred[8] = {{7, 6}, {8, 7}, {33, 32}, {34, 33}, {14, 13}, {13, 12}, {20, 19}, {21, 20}};
    for (const auto& [l, s] : centred) {
        lbl[l]->setWidth(shp[s]->width() - 30);
        lbl[l]->setLeft(shp[s]->left() + shp[s]->width() / 2 - lbl[l]->width() / 2);
    }
    // 300 is the width gained, 915 - 615; a different width for the interval total has to change
    // this shift too.
    for (int c = 6; c < 11; ++c) {
        const StripCol& s = kStrip[c];
        for (int i : {s.titleShape, s.nextShape, s.latestShape, s.prevShape})
            shp[i]->setLeft(shp[i]->left() + 300);
        for (int i : {s.title, s.nextLabel, s.latestLabel, s.prevLabel})
            lbl[i]->setLeft(lbl[i]->left() + 300);
    }
}

// Derives the window's width from the strip. In the sum layout x is 180 + 9645 = 9825, giving a
// window of 11955 and a grid of 9480; the count layout's wider column adds 300 to each.
void frmJkn::sizeWindow()
{
    int x = shp[1]->left();
    for (const StripCol& s : kStrip)
        x += shp[s.titleShape]->width();
    setWidth(x + 2130);
    MSFlexGrid2->setLeft(190);
    MSFlexGrid2->setWidth(x - 345);
    for (int i = 0; i < 10; ++i)
        Option1[i]->setLeft(i < 5 ? x : x + 960);
    for (CommandButton* b : {Command1, Command2, Command3, Command4, Command5, Command7, Command8, Command9,
                             Command11, Command12, Command13, Command14})
        b->setLeft(x);
    // Aligns the help button's right edge with the column's: 1560 + 255 is the button width, 1815.
    Command6->setLeft(Command2->left() + 1560);
}

// Any bytDataMode other than 0 and 1 is shown as "from this draw on".
QString frmJkn::scopeText() const
{
    const AppState& st = app_.st;
    if (st.bytDataMode == 0)
        return QStringLiteral("総データ ＞ ");
    if (st.bytDataMode == 1)
        return QString::number(st.intDatasu) + QStringLiteral("回データ ＞ ");
    return QStringLiteral("第") + QString::number(st.intFromKaisu) + QStringLiteral("回以降 ＞ ");
}

// Turns the code into a key column, a test and a caption text, copies the matching draws into the
// grid and writes the caption. False means the loading was interrupted, and the caption is then
// not written.
bool frmJkn::fill(IPastDrawTable& t, bool sum)
{
    AppState& st = app_.st;
    const int code = st.bytJknColumn;
    const QString v = st.strJknValue;
    if (sum) {
        if (code == 2 && st.bytSdataOpen == 1)
            if (Form* f = findWindow(app_, kSdata))
                f->setEnabled(false);
        // The screens behind are disabled before the first pump of the loop, so a click there
        // cannot act while rows are being written.
        if (Form* f = findWindow(app_, kSosu))
            f->setEnabled(false);
        prcGridHeadS();
    } else {
        if (Form* f = findWindow(app_, kKosu))
            f->setEnabled(false);
        prcGridHeadK();
    }

    // The key column is tested in the source table and need not sit at the same place in the grid;
    // cols only decides the order in which a matching draw is written.
    const PastCol* cols = sum ? kSumCols : kCountCols;
    PastCol key = PastCol::Kaisu;
    QString cond = v;
    enum class Test { All, Equal, Contains, Tail, TailTrimmed, TailBothTrimmed } test = Test::Equal;
    int n = 1;
    switch (code) {
    case 1: case 6: key = PastCol::Eto; break;
    case 2: case 5: key = PastCol::Sosu; cond = QStringLiteral("総数：") + v; break;
    // Looks for a two-digit number inside the draw's numbers, so a value of "5" is searched and
    // captioned as "05".
    case 3:
        key = PastCol::Deme;
        test = Test::Contains;
        cond = QStringLiteral("出目：") + vbFormatNumber(static_cast<long long>(vbVal(v)), QStringLiteral("00"));
        break;
    case 4: key = PastCol::Kigu; test = Test::Tail; n = 1; break;
    case 7: key = PastCol::KnkkGk; cond = QStringLiteral("間隔合計：") + v; break;
    case 8: key = PastCol::Kigu; break;
    // Compares only the last one or two digits, depending on the flag. With bytKaisuKanzen = 1 and
    // the value "1234", every draw number ending in "34" passes, and the caption shows "34" too.
    case 9: case 10:
        key = PastCol::Kaisu; test = Test::Tail; n = tailLen(st.bytKaisuKanzen);
        cond = QStringLiteral("回数：") + lastChars(v, n);
        break;
    case 11: case 12: key = PastCol::Rokuyo; break;
    // Trailing digits again, but the table's text is trimmed first. Code 14 also trims the given
    // value, while code 13 compares it as it came.
    case 13: case 14:
        key = PastCol::Getsurei; test = code == 13 ? Test::TailTrimmed : Test::TailBothTrimmed;
        n = tailLen(st.bytGetureiKanzen);
        cond = QStringLiteral("月齢：") + lastChars(v, n);
        break;
    case 15: case 16:
        key = PastCol::Hiduke; test = Test::Tail; n = tailLen(st.bytHinichiKanzen);
        cond = QStringLiteral("日付：") + lastChars(v, n);
        break;
    case 17: case 18: key = PastCol::AveUd; break;
    case 19: case 20: key = PastCol::Shinki; break;
    // Codes without a test of their own, such as 21 and 22, list every draw.
    default: test = Test::All; break;
    }
    const QString deme2 = vbFormatNumber(static_cast<long long>(vbVal(v)), QStringLiteral("00"));
    const QString vTrim = vbTrim(v);

    // One list's length stands for the whole table: row i is read from every column, so the lists
    // have to run in step.
    const int rows = t.listCount(t.listOf(sum ? PastCol::Sosu : PastCol::Eto));
    FlexGrid* g = MSFlexGrid2;
    // The next grid row to write. Row 0 is the heading, so the number of matches is r - 1 at the
    // end.
    int r = 1;
    for (int i = 0; i < rows; ++i) {
        if (!pump())
            return false;
        bool pass = true;
        if (test != Test::All) {
            const QString item = t.cell(key, i);
            switch (test) {
            case Test::Equal: pass = item == v; break;
            case Test::Contains: pass = item.contains(deme2); break;
            case Test::Tail: pass = lastChars(item, n) == lastChars(v, n); break;
            case Test::TailTrimmed: pass = lastChars(vbTrim(item), n) == lastChars(v, n); break;
            case Test::TailBothTrimmed: pass = lastChars(vbTrim(item), n) == lastChars(vTrim, n); break;
            case Test::All: break;
            }
        }
        if (pass) {
            g->setRows(r + 1);
            for (int k = 0; k <= 10; ++k) {
                g->setCellAlignmentAt(r, k, kStyle);
                g->setTextMatrix(r, k, t.cell(cols[k], i));
                g->setCellBackColorAt(r, k, kWhite);
                // This leaves only the cell loop; the same test after the row ends the outer loop.
                if (st.bytEnd == 1)
                    break;
            }
            ++r;
        }
        if (st.bytEnd == 1)
            break;
    }
    // Adds a closing row of zero height below the data. With three matches r is 4, the grid grows
    // from 4 to 5 rows, and row 4 is the hidden one. Code that walks the data has to stop before
    // it.
    g->setRows(g->rows() + 1);
    pump(true);
    const int last = g->rows() - 1;
    for (int k = 0; k < 12; ++k)
        g->setCellBackColorAt(last, k, kGrey);
    g->setRowHeight(last, 0);
    // Parks the current cell in the hidden row, away from the draws.
    g->setRow(last);
    g->setCol(11);
    if (st.bytEnd == 1 || gone())
        return false;

    QString dataKind;
    QString prefix;
    if (sum) {
        dataKind = vbRTrim(t.caption(QStringLiteral("Label109")));
    } else {
        dataKind = vbRTrim(t.caption(QStringLiteral("Label31")));
        // The text of a narrowing already made on the count screen goes in front of this window's
        // own condition; a blank one adds no separator.
        const QString narrow = t.caption(QStringLiteral("Label42"));
        if (!vbTrim(narrow).isEmpty())
            prefix = kSep + narrow;
    }
    // The count has to stay last, directly after the full-width colon, because dataCountFixed
    // finds and rewrites it there.
    Label1->setCaption(scopeText() + dataKind + prefix + kSep + cond + kCountPart + QString::number(r - 1));
    if (code == 13 || code == 14)
        st.bytJknGetureiUsed = 1;
    return true;
}

// ---- closing and the window's own events -----------------------------------------

void frmJkn::Form_QueryUnload(bool& cancel, UnloadMode mode)
{
    AppState& st = app_.st;
    // A command still writing rows would go on into a closed window, and the opener,
    // enabled again, could reopen it meanwhile: the close waits for the command,
    // except when the program or the session is ending.
    if (st.bytEnd != 1 && mode != UnloadMode::AppWindows && CommandGuard::deferClose(this)) {
        cancel = true;
        return;
    }
    // Set before anything else, so that a loop still pumping sees gone() as true and stops.
    closed_ = true;
    // Has to run while bytSdataOpen still tells which window opened this one.
    enableOpener(true);
    strCrumb.fill(QString());
    strCrumbKeep.fill(QString());
    strNarrowValue.clear();
    strDepthCaption.fill(QString());
    strJknKoumoku.clear();
    if (Form* tk = FormRegistry::find(QStringLiteral("frmTk")))
        tk->unload(UnloadMode::Code);
    st.bytJknColumn = 0;
    st.bytJknGetureiUsed = 0;
    // The same signal a failed loading gives, so the opener sees one flag for both ways of ending.
    st.bytJknClose = 1;
    clearBusyOutsideStep(app_);
    st.bytJknDepth = 0;
}

void frmJkn::Form_MouseDown(int, int, double, double)
{
    // Clearing cell by cell lets other commands run in between: it waits for a
    // running command and holds the flag itself.
    if (CommandGuard::busy(app_.st))
        return;
    Command cmd(*this);
    prcColorClear();
}

// Together with Frame1's handler, this gives the panel's close button its plain colour back when
// the pointer moves over the window or the panel.
void frmJkn::Form_MouseMove(int, int, double, double)
{
    cmdSclose->setBackColor(0xFFC0C0);
}

void wireDetails(App& app)
{
    // Only registers the factory; the window is constructed on the first request by name. The
    // factory holds app by reference, so app has to outlive its use.
    app.windows.add(QStringLiteral("frmJkn"), [&app]() -> Form* { return new frmJkn(app); });
}

} // namespace hk
