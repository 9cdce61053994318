/*
 * Shows past draws as a chart with a row per draw and a column per number 1 to 43, and lets the
 * user colour cells, follow a ruler and pop up a draw's condition value. Loading builds the grid
 * from the details window if that is loaded, otherwise from the past-draw table of the sum or
 * count screen. Marks live as cell background colours while the window is open; closing copies the
 * header and draw-number marks into shared state, and the next build paints them back. Options are
 * kept in AppState, which the mouse handlers read, and built_ tells closing whether the build
 * finished.
 */
#include "tools/chart/frmdmh.h"

#include "core/appstate.h"
#include "core/commandguard.h"
#include "core/loopctl.h"
#include "core/memomarks.h"
#include "core/msg.h"
#include "core/screens.h"
#include "core/waits.h"
#include "core/windows.h"
#include "core/wizardstep.h"
#include "mainwindow/frmmain.h"
#include "platform/colors.h"
#include "platform/twips.h"

#include <optional>

namespace hk {

namespace {

// Colours are written blue-green-red, as the palettes below show: 0x0000FF goes with the caption
// 赤. Several of these double as state, because handlers compare a cell's background with them to
// learn whether it is marked.
constexpr Color kPink = 0xFFC0FF;
constexpr Color kGreenMark = 0x00FF00;
constexpr Color kLightYellow = 0x80FFFF;
constexpr Color kLightBlue = 0xFFC0C0;
constexpr Color kInitialMaru = 0x0040C0;
constexpr Color kRuler = 0xFF00FF;

// The position in this palette is what bytDmhCellColor stores, and captions are matched by the
// same index, so both arrays must keep the same order.
constexpr Color kCellColors[8] = {0xC0E0FF, 0xFFFF80, 0x00FFFF, 0xFFFFFF, 0xC0C0C0, 0xFF00FF, 0x0000FF, 0xFF8080};
const char* const kCellCaptions[8] = {"橙(&J)", "水", "黄", "白", "灰", "紫", "赤", "青"};
constexpr Color kMaruColors[6] = {0x00FF00, 0x000000, 0x0000FF, 0xFF0000, 0x0080FF, 0x00C0C0};
const char* const kMaruCaptions[6] = {"緑(&I)", "黒", "赤", "青", "橙", "黄"};

// The popup's kinds by Option2 index, with the captions and lists of each screen.
struct Kind {
    // Also the column of the details grid that conditionValueOf reads. There is no kind 3, because
    // column 3 of that grid holds the drawn numbers.
    int kind;
    const char* sumCaption;
    const char* countCaption;
    const char* sumList;
    const char* countList;
};
// From the third entry on, kind is index + 2, and prcDmhHyouji relies on that when it turns a
// stored kind back into an option. Reordering the rows means changing that mapping too.
constexpr Kind kKinds[9] = {
    {1, "日付(&K)", "日付(&K)", "List8", "List5"},  {2, "曜日", "曜日", "List10", "List6"},
    {4, "総数", "奇数偶数割合", "List1", "List2"},   {5, "奇数偶数割合", "間隔合計", "List4", "List3"},
    {6, "干支", "干支", "List11", "List7"},         {7, "六曜", "六曜", "List5", "List10"},
    {8, "月齢", "月齢", "List9", "List11"},         {9, "平均上下", "平均上下", "List2", "List9"},
    {10, "新規", "新規", "List3", "List12"},
};

// Looks a kind up by its number, not its option index. A number without an entry, such as 0 or 3,
// gives nullptr, which conditionValueOf turns into no value.
const Kind* kindOf(int k)
{
    for (const Kind& x : kKinds)
        if (x.kind == k)
            return &x;
    return nullptr;
}

// Both the mark drawn for a number and the test by which the popup recognises a drawn cell, so the
// two must stay the same text.
const QString kMaru = QStringLiteral("●");

// The grid is looked up afresh at every use, since the details window may have gone in the
// meantime; callers must handle nullptr.
FlexGrid* detailsGrid(App& app)
{
    Form* jkn = findWindow(app, QStringLiteral("frmJkn"));
    return jkn && jkn->isLoaded() ? jkn->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid2")) : nullptr;
}

// Two characters of a "07,13,..." text as a number; anything else is 0.
int twoDigits(const QString& s, int pos)
{
    // A text too short for the position gives 0, which lies outside 1 to 43, so the build draws no
    // mark for it.
    if (pos + 2 > s.size())
        return 0;
    bool ok = false;
    const int v = s.mid(pos, 2).trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// Creates the controls and connects their events; sizes, captions and colours are left to
// designControls, and data to Form_Load.
frmDmh::frmDmh(App& app, QWidget* parent) : Form(QStringLiteral("frmDmh"), parent), app_(app)
{
    msfg1 = newControl<FlexGrid>(this, "msfg1");
    lineX = newControl<Frame>(this, "lineX");
    lineY = newControl<Frame>(this, "lineY");
    // The bars follow the pointer and sit right under it: were they to take the
    // mouse, no click would ever reach the cell they cross.
    lineX->setDrawingOnly(true);
    lineY->setDrawingOnly(true);
    Frame3 = newControl<Frame>(this, "Frame3");
    Label1 = newControl<Label>(Frame3, "Label1");
    Check1 = newControl<CheckBox>(this, "Check1");
    Check2 = newControl<CheckBox>(this, "Check2");
    Check3 = newControl<CheckBox>(this, "Check3");
    Check4 = newControl<CheckBox>(this, "Check4");
    Frame1 = newControl<Frame>(this, "Frame1");
    Frame2 = newControl<Frame>(this, "Frame2");
    Frame4 = newControl<Frame>(this, "Frame4");
    for (int i = 0; i < 8; ++i)
        Option1.add(i, newControl<OptionButton>(Frame1, "Option1"));
    for (int i = 0; i < 9; ++i)
        Option2.add(i, newControl<OptionButton>(Frame2, "Option2"));
    for (int i = 0; i < 6; ++i)
        Option3.add(i, newControl<OptionButton>(Frame4, "Option3"));
    Command1 = newControl<CommandButton>(this, "Command1");
    Command2 = newControl<CommandButton>(this, "Command2");
    Command3 = newControl<CommandButton>(this, "Command3");
    Command4 = newControl<CommandButton>(this, "Command4");
    Command5 = newControl<CommandButton>(this, "Command5");

    msfg1->MouseDown = [this](int b, int s, double x, double y) { msfg1_MouseDown(b, s, x, y); };
    msfg1->MouseUp = [this](int b, int s, double x, double y) { msfg1_MouseUp(b, s, x, y); };
    msfg1->MouseMove = [this](int b, int s, double x, double y) { msfg1_MouseMove(b, s, x, y); };
    Check1->Click = [this] { Check1_Click(); };
    Check2->Click = [this] { Check2_Click(); };
    Check3->Click = [this] { Check3_Click(); };
    Check4->Click = [this] { Check4_Click(); };
    // The index is captured by value for every button, so one handler can serve the whole group
    // and use the index directly in the palette or kind table.
    Option1.forEach([this](int i, OptionButton* b) { b->Click = [this, i] { Option1_Click(i); }; });
    Option2.forEach([this](int i, OptionButton* b) { b->Click = [this, i] { Option2_Click(i); }; });
    Option3.forEach([this](int i, OptionButton* b) { b->Click = [this, i] { Option3_Click(i); }; });
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command5->MouseMove = [this](int, int, double, double) { Command5_MouseMove(); };
}

// Coordinates are in twips, and y0 is the top of the control area under the grid, so the lower
// controls move together when it changes.
void frmDmh::designControls()
{
    setCaption(QStringLiteral("Hoshikazu　出目表"));
    QWidget::resize(twipsToPx(12600), twipsToPx(11700));

    // Wide enough for the 43 number columns and the vertical scroll bar.
    msfg1->move(0, 0, 12500, 10050);
    msfg1->setForeColor(kInitialMaru);
    for (Frame* f : {lineX, lineY}) {
        f->setBorderStyle(0);
        f->setBackColor(kRuler);
        f->setVisible(false);
    }
    lineX->move(530, 340, 11560, 15);
    lineY->move(580, 340, 15, 9380);
    Frame3->move(600, 600, 1500, 300);
    Frame3->setBorderStyle(1);
    Frame3->setBackColor(0xFFFFFF);
    Frame3->setVisible(false);
    Label1->move(30, 30, 1200, 240);
    Label1->setAutoSize(true);
    Label1->setBackColor(0xFFFFFF);

    const int y0 = 10140;
    Check1->move(120, y0, 2100, 255);
    Check1->setCaption(QStringLiteral("ルーラー表示(&E)"));
    Check2->move(120, y0 + 300, 2100, 255);
    Check2->setCaption(QStringLiteral("縦の色選択(&F)"));
    Check3->move(120, y0 + 600, 2100, 255);
    Check3->setCaption(QStringLiteral("横の色選択(&G)"));
    Check4->move(120, y0 + 900, 2100, 255);
    Check4->setCaption(QStringLiteral("条件を表示(&H)"));

    Frame1->move(2280, y0 - 60, 3300, 900);
    Frame1->setCaption(QStringLiteral("セルの選択色"));
    // Two rows of four: option 5 lands at 100 + 1 * 800 = 900 across and 240 + 300 = 540 down.
    for (int i = 0; i < 8; ++i) {
        Option1[i]->move(100 + (i % 4) * 800, 240 + (i / 4) * 300, 780, 255);
        Option1[i]->setCaption(QString::fromUtf8(kCellCaptions[i]));
    }
    // Six options with their indicators do not fit the designed 3300 twips in this
    // face: the frame reaches left into the free room beside the check boxes, and
    // each colour has room for its indicator and its caption.
    Frame4->move(1800, y0 + 870, 3780, 600);
    Frame4->setCaption(QStringLiteral(" ●の色"));
    for (int i = 0; i < 6; ++i) {
        // The first option is wider because its caption carries an access key. The others follow
        // at steps of 540, so option 3 starts at 1000 + 2 * 540 = 2080.
        Option3[i]->move(i == 0 ? 80 : 1000 + (i - 1) * 540, 260, i == 0 ? 900 : 525, 255);
        Option3[i]->setCaption(QString::fromUtf8(kMaruCaptions[i]));
        Option3[i]->setForeColor(kMaruColors[i]);
    }
    Frame2->move(5700, y0 - 60, 4500, 1200);
    Frame2->setCaption(QStringLiteral("条件の種類"));
    // No captions here: they differ between the sum and count screens and are set once the build
    // runs.
    for (int i = 0; i < 9; ++i)
        Option2[i]->move(100 + (i % 3) * 1450, 240 + (i / 3) * 300, 1430, 255);

    const int bx = 10320;
    Command1->move(bx, y0 - 20, 1080, 375);
    Command1->setCaption(QStringLiteral("メモ(&A)"));
    Command1->setToolTipText(QStringLiteral("「メモ」フォームを起動していない場合は起動します"));
    Command2->move(bx + 1140, y0 - 20, 1080, 375);
    Command2->setCaption(QStringLiteral("閉じる(&D)"));
    Command2->setToolTipText(QStringLiteral("「出目表」フォームを閉じます"));
    Command3->move(bx, y0 + 420, 2220, 375);
    Command3->setCaption(QStringLiteral("上部選択をメモに保存(&C)"));
    Command3->setToolTipText(
        QStringLiteral("「出目表」フォーム上部の桃色部分(緑色選択)の緑色選択をメモに移します"));
    Command4->move(bx, y0 + 860, 1800, 375);
    Command4->setCaption(QStringLiteral("色選択をクリアー(&B)"));
    Command4->setToolTipText(QStringLiteral("色選択をクリアーします"));
    Command5->move(bx + 1860, y0 + 860, 360, 375);
    Command5->setCaption(QStringLiteral("？"));
}

// built_ stays false until the build reaches its end, so closing after a stopped build leaves the
// stored marks alone.
void frmDmh::Form_Load()
{
    built_ = false;
    bytDmhSource = 0;
    prcDmhHyouji();
}

bool frmDmh::stopped() const { return app_.st.bytEnd == 1 || app_.st.bytErr == 1; }

// Maps the source chosen by the build to the window that is disabled while the chart is open.
// Gives nullptr when that window is not loaded, so callers check before enabling or disabling.
Form* frmDmh::opener() const
{
    const char* name = bytDmhSource == 2 ? "frmJkn" : bytDmhSource == 1 ? "frmSosu" : "frmKosu";
    Form* f = findWindow(app_, QString::fromLatin1(name));
    return f && f->isLoaded() ? f : nullptr;
}

// Builds the chart in order: choose the source, write header and draw rows, set the caption, then
// restore options and marks. A stop during the header or row loop returns at once, leaving built_
// false.
void frmDmh::prcDmhHyouji()
{
    AppState& st = app_.st;
    // A cancel left over from an earlier stopped build must not stop this one; one
    // pressed while the wait dialog comes up must.
    st.bytErr = 0;
    showWait(app_);
    prcWaitWait(app_);

    FlexGrid* src = nullptr;
    IPastDrawTable* table = nullptr;
    // A loaded details window takes precedence over the past-draw tables. It is disabled before
    // its rows are read, as the loop below lets events through.
    if (fncFormLoaded(app_, QStringLiteral("frmJkn"))) {
        bytDmhSource = 2;
        if (Form* jkn = findWindow(app_, QStringLiteral("frmJkn")))
            jkn->setEnabled(false);
        src = detailsGrid(app_);
    } else {
        bytDmhSource = st.bytSosuGamen == 1 ? 1 : 0;
        table = pastDrawTable(app_, bytDmhSource == 1);
    }

    if (st.bytDmhMaruColor <= 5)
        Option3[st.bytDmhMaruColor]->setValue(true);

    msfg1->setRedraw(false);
    // Column 0 holds the draw number, 1 to 43 the numbers, and 44 is a spare column given width 0.
    msfg1->setCols(45);
    const bool sum = bytDmhSource == 1;
    const QString kaisuList = sum ? QStringLiteral("List7") : QStringLiteral("List4");
    const QString demeList = sum ? QStringLiteral("List6") : QStringLiteral("List1");
    int draws = 0;
    // The details grid has a header and a last row that is not a draw: 102 rows give 100 draws,
    // read from rows 1 to 100. The lower bound covers a grid with fewer than two rows.
    if (src)
        draws = std::max(0, src->rows() - 2);
    else if (table)
        draws = table->listCount(sum ? QStringLiteral("List11") : QStringLiteral("List7"));
    // One header row, the draws, and an empty end row of height 0 where the current cell can rest
    // without pointing at a draw.
    msfg1->setRows(draws + 2);
    msfg1->setFixedRows(1);
    msfg1->setFixedCols(1);
    const int endRow = draws + 1;

    // One step per row: the wait dialog's cancel or the program's end is seen at the
    // row that brought it, and no later row is written.
    const LoopCtl loop{app_.svc.pump, &st.bytEnd, &st.bytErr};
    // Puts the screen back in order when the build is broken off: the wait dialog goes and both
    // grids may draw again. Callers must return on true.
    auto stop = [&] {
        if (!loop.stopped())
            return false;
        unloadWait(app_);
        msfg1->setRedraw(true);
        if (FlexGrid* g = detailsGrid(app_))
            g->setRedraw(true);
        return true;
    };

    // Header row.
    for (int c = 0; c <= 44; ++c) {
        if (c == 0) {
            msfg1->setCellBackColorAt(0, 0, kSysButtonFace);
            msfg1->setColWidth(0, 530);
            msfg1->setCellAlignmentAt(0, 0, 4);
        } else if (c <= 43) {
            msfg1->setCellBackColorAt(0, c, kPink);
            msfg1->setColWidth(c, 265);
            // Padded to two digits, so column 7 reads 07.
            msfg1->setTextMatrix(0, c, QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')));
            msfg1->setCellAlignmentAt(0, c, 4);
        } else {
            msfg1->setColWidth(44, 0);
        }
        msfg1->setRowHeight(0, 265);
        if (stop())
            return;
    }

    // Draw rows, one row at a time: each row is read once and its marks written.
    if (src)
        src->setRedraw(false);
    for (int r = 1; r <= endRow; ++r) {
        // The extra pass for the end row writes an empty draw number and collapses the row's
        // height.
        const bool drawRow = r <= draws;
        QString kaisu, deme;
        if (drawRow) {
            if (src) {
                kaisu = src->textMatrix(r, 0);
                deme = src->textMatrix(r, 3);
            } else if (table) {
                kaisu = table->listItem(kaisuList, r - 1);
                deme = table->listItem(demeList, r - 1);
            }
        }
        msfg1->setTextMatrix(r, 0, kaisu);
        msfg1->setCellBackColorAt(r, 0, kLightYellow);
        msfg1->setCellAlignmentAt(r, 0, 4);
        msfg1->setRowHeight(r, drawRow ? 265 : 0);
        if (drawRow) {
            for (int k = 0; k < 6; ++k) {
                // Numbers stand three characters apart: in "07,13,21" k = 1 reads position 3 and
                // gives 13, which puts the mark in column 13. Text that is no number comes back as
                // 0 and is dropped by the range test.
                const int n = twoDigits(deme, k * 3);
                if (n >= 1 && n <= 43) {
                    msfg1->setTextMatrix(r, n, kMaru);
                    msfg1->setCellAlignmentAt(r, n, 4);
                }
            }
        }
        loop.doEvents();
        if (stop())
            return;
    }

    QString tail;
    if (src) {
        tail = screenCaption(findWindow(app_, QStringLiteral("frmJkn")), QStringLiteral("Label1"));
    } else if (table) {
        const QString a = table->caption(sum ? QStringLiteral("Label108") : QStringLiteral("Label50"));
        const QString b = table->caption(sum ? QStringLiteral("Label109") : QStringLiteral("Label31"));
        tail = a + b + QStringLiteral("　データ数：") + QString::number(draws);
    }
    setCaption(QStringLiteral("Hoshikazu　出目表　") + tail);
    // The opener is disabled here and enabled again in Form_QueryUnload, which finds it through
    // the same bytDmhSource.
    if (Form* o = opener())
        o->setEnabled(false);

    msfg1->setRedraw(true);
    if (FlexGrid* g = detailsGrid(app_))
        g->setRedraw(true);

    lineY->setTop(340);
    lineX->setLeft(580);
    lineX->setWidth(11560);
    const int gridRows = msfg1->rows();
    // The vertical bar ends with the last draw: 10 draws give 10 * 270 - 70 = 2630, and long
    // tables stop at 9380. Without draws the result is -70, which the next line raises to 0.
    int h = src ? (gridRows >= 35 ? 9380 : (gridRows - 2) * 270 - 70) : (draws >= 35 ? 9380 : draws * 270 - 70);
    lineY->setHeight(std::max(0, h));
    lineX->zOrder(0);
    lineY->zOrder(0);

    if (st.bytDmhRuler == 1)
        Check1->setValue(1);
    if (st.bytDmhTate == 1)
        Check2->setValue(1);
    Check4->setValue(st.bytDmhJoukenShow == 1 ? 1 : 0);
    if (st.bytDmhYoko == 1)
        Check3->setValue(1);

    // The stored index is bounded before use: 0 to 6 select their own option, anything larger the
    // last one.
    Option1[st.bytDmhCellColor <= 6 ? st.bytDmhCellColor : 7]->setValue(true);

    for (int i = 0; i < 9; ++i)
        Option2[i]->setCaption(QString::fromUtf8(st.bytSosuGamen == 1 ? kKinds[i].sumCaption : kKinds[i].countCaption));
    // The current cell is the empty end-row cell, so the kind's click hides the popup.
    msfg1->setRow(endRow);
    msfg1->setCol(43);
    const int kind = st.bytDmhJouken;
    int idx = -1;
    // Finds the option for the stored kind, with 0 treated like 1. Kind 7 gives index 5, the entry
    // 六曜; kind 3 or one above 10 leaves idx at -1 and no option is set.
    if (kind <= 1)
        idx = 0;
    else if (kind == 2)
        idx = 1;
    else if (kind >= 4 && kind <= 10)
        idx = kind - 2;
    if (idx >= 0)
        Option2[idx]->setValue(true);

    Command5->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                               : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
    lineX->setVisible(false);
    lineY->setVisible(false);
    msfg1->setRedraw(false);
    // Header marks come back from the last complete chart; bytDmhMark counts from 0, so column 1
    // uses entry 0.
    for (int i = 1; i <= 43; ++i)
        msfg1->setCellBackColorAt(0, i, st.bytDmhMark[i - 1] == 1 ? kGreenMark : kPink);

    // List6 carries the draw-number marks from the last closing, entry r - 1 for row r. A shorter
    // list or an empty entry ends the loop, and the remaining rows keep the light yellow set
    // above. The list is emptied once used.
    frmMain* main = app_.fMain;
    if (main && !main->List6.isEmpty()) {
        for (int r = 1; r <= draws; ++r) {
            if (r - 1 >= main->List6.size() || main->List6[r - 1].isEmpty())
                break;
            msfg1->setCellBackColorAt(r, 0, main->List6[r - 1].trimmed().toDouble() == 1 ? kLightBlue : kLightYellow);
        }
        msfg1->setRedraw(true);
        main->List6.clear();
    } else {
        msfg1->setRedraw(true);
    }

    unloadWait(app_);
    st.bytErr = 0;
    // Set last, because Form_QueryUnload takes it as proof that the cell colours are complete
    // enough to save.
    built_ = true;
}

// ---- marks ---------------------------------------------------------------------------

void frmDmh::toggleCell(int r, int c)
{
    // A cell already in the chosen colour goes back to white; one in another colour takes the
    // chosen one without passing through white. The bound keeps a large stored index inside the
    // palette.
    const Color chosen = kCellColors[std::min<int>(app_.st.bytDmhCellColor, 7)];
    msfg1->setCellBackColorAt(r, c, msfg1->cellBackColorAt(r, c) == chosen ? kWhite : chosen);
}

// Parks the current cell in the corner while the button is down; msfg1_MouseUp moves it to the
// cell under the pointer.
void frmDmh::msfg1_MouseDown(int, int, double, double)
{
    msfg1->setRow(0);
    msfg1->setCol(0);
}

void frmDmh::msfg1_MouseUp(int, int, double x, double y)
{
    // The cell under the pointer is read before doEvents, which can let further mouse events in
    // and change the answer.
    const int r = msfg1->mouseRow();
    const int c = msfg1->mouseCol();
    const int rows = msfg1->rows();
    msfg1->setRedraw(false);
    doEvents(app_);
    msfg1->setRow(r);
    msfg1->setCol(c);
    if (r == 0 && c >= 1) {
        // Green header cells are the selection that Command3_Click copies to the memo and that
        // closing stores.
        msfg1->setCellBackColorAt(0, c, msfg1->cellBackColorAt(0, c) == kGreenMark ? kPink : kGreenMark);
    } else if (r == 0 && c == 0) {
        msfg1->setRedraw(true);
        Frame3->setVisible(false);
        return;
    } else if (c == 0) {
        // Column 0 toggles between its own two colours, independent of the palette choice; closing
        // saves light blue as "1".
        msfg1->setCellBackColorAt(r, 0, msfg1->cellBackColorAt(r, 0) == kLightYellow ? kLightBlue : kLightYellow);
    } else {
        // The hidden column and the end row are not part of the chart, so a hit there ends without
        // a mark or popup. Redraw must be switched on again before this return as well.
        if (c == 44 || r == rows - 1) {
            msfg1->setCellBackColorAt(r, c, 0);
            msfg1->setRedraw(true);
            Frame3->setVisible(false);
            return;
        }
        const bool tate = app_.st.bytDmhTate == 1;
        const bool yoko = app_.st.bytDmhYoko == 1;
        // Cells are toggled one by one, so in a partly coloured column the cells in the chosen
        // colour turn white while the others take it. The end row is left out.
        if (tate)
            for (int rr = 1; rr <= rows - 2; ++rr) {
                toggleCell(rr, c);
                doEvents(app_);
            }
        if (yoko)
            for (int cc = 1; cc <= 43; ++cc) {
                toggleCell(r, cc);
                doEvents(app_);
            }
        if (!tate && !yoko)
            toggleCell(r, c);
    }
    msfg1->setRedraw(true);
    // Comes last because it works on the current cell set above.
    popupStep(x, y);
}

// Separates two kinds of nothing: nullopt for a kind that has no entry, which leaves the popup
// text as it was, and an empty text when there is no table to read.
std::optional<QString> frmDmh::conditionValueOf(int row) const
{
    const int k = app_.st.bytDmhJouken;
    if (FlexGrid* g = detailsGrid(app_))
        return g->textMatrix(row, k); // a kind beyond the grid reads ""
    const Kind* kind = kindOf(k);
    if (!kind)
        return std::nullopt;
    const bool sum = app_.st.bytSosuGamen == 1;
    IPastDrawTable* t = pastDrawTable(app_, sum);
    if (!t)
        return QString();
    // Grid rows start at 1 below the header, list items at 0, so row 1 reads item 0.
    return t->listItem(QString::fromLatin1(sum ? kind->sumList : kind->countList), row - 1);
}

void frmDmh::showCondition(int row)
{
    if (std::optional<QString> v = conditionValueOf(row))
        Label1->setCaption(*v);
    // The width is taken after the caption is set, since the label sizes itself to its text. The
    // 90 twips cover the 30 to the label's left and leave 60 on its right.
    Frame3->setWidth(Label1->width() + 90);
    Frame3->zOrder(0);
}

// Shows the popup for a drawn cell and hides it for the header or an empty cell. With the
// condition display off it leaves the popup alone, as Check4_Click has already hidden it.
void frmDmh::popupStep(double x, double y)
{
    if (msfg1->row() == 0) {
        Frame3->setVisible(false);
        return;
    }
    doEvents(app_);
    if (app_.st.bytDmhJoukenShow != 1)
        return;
    if (msfg1->text() == kMaru) {
        Frame3->setVisible(true);
        showCondition(msfg1->mouseRow());
        Frame3->move(int(x), int(y));
    } else {
        Frame3->setVisible(false);
    }
}

// ---- ruler ---------------------------------------------------------------------------

void frmDmh::msfg1_MouseMove(int, int, double x, double y)
{
    // Remembered for Option2_Click, which runs when the pointer has left the grid.
    lastMouseRow_ = msfg1->mouseRow();
    // The bars are moved even while the ruler is off. Outside these limits they keep their last
    // position, so they do not run into the header or past the chart.
    if (y > 320 && y < lineY->top() + lineY->height())
        lineX->setTop(int(y));
    if (x > lineX->left() && x < lineX->left() + lineX->width())
        lineY->setLeft(int(x));
    auto hideBoth = [this] {
        lineX->setVisible(false);
        lineY->setVisible(false);
    };
    if (app_.st.bytDmhRuler != 1)
        return hideBoth();
    const int rows = msfg1->rows();
    // Below the last draw there is nothing to point at. Ten draws make 12 rows, so the limit is 11
    // * 270 - 30 = 2940; from 36 rows on it is the fixed 9720.
    if ((rows < 36 && y > (rows - 1) * 270 - 30) || (rows >= 36 && y > 9720))
        return hideBoth();
    // Over the header just the column bar makes sense, and it appears only beyond the 530 twips of
    // the draw-number column.
    if (y < 265) {
        lineY->setVisible(x >= 530);
        // The limit of 12500 - 370 = 12130 lies just past the last number column, which ends at
        // 530 + 43 * 265 = 11925; further right both bars are hidden.
        lineX->setVisible(false);
    } else if (x <= msfg1->width() - 370) {
        lineY->setVisible(x >= 530);
        lineX->setVisible(true);
    } else {
        hideBoth();
    }
}

// Reached when the pointer is over the form itself, so the ruler is hidden. It is also where a
// finished frmStream window is closed; bytStreamEnd is reset even if that window is already gone,
// so the work is done once.
void frmDmh::Form_MouseMove(int, int, double, double)
{
    lineX->setVisible(false);
    lineY->setVisible(false);
    if (app_.st.bytStreamEnd == 1) {
        if (Form* s = findWindow(app_, QStringLiteral("frmStream")); s && s->isLoaded()) {
            s->unload();
            app_.st.bytStreamStop = 0;
        }
        app_.st.bytStreamEnd = 0;
    }
}

void frmDmh::Form_Click() { Frame3->setVisible(false); }

// ---- options -------------------------------------------------------------------------

void frmDmh::Check1_Click()
{
    // Switching off hides the bars at once; switching on just sets the flag, and the next move
    // over the grid shows them.
    if (Check1->value() == 1) {
        app_.st.bytDmhRuler = 1;
    } else {
        app_.st.bytDmhRuler = 0;
        lineX->setVisible(false);
        lineY->setVisible(false);
    }
}

// Colouring whole columns and showing conditions exclude each other, so ticking this box clears
// Check4 without a message. Check3_Click does the same for rows.
void frmDmh::Check2_Click()
{
    app_.st.bytDmhTate = Check2->value() == 1 ? 1 : 0;
    if (Check2->value() == 1)
        Check4->setValue(0);
}

void frmDmh::Check3_Click()
{
    app_.st.bytDmhYoko = Check3->value() == 1 ? 1 : 0;
    if (Check3->value() == 1)
        Check4->setValue(0);
}

// The other side of the exclusion: turning the condition display on clears the column and row
// boxes, and here the user is told about each one that was ticked.
void frmDmh::Check4_Click()
{
    if (Check4->value() != 1) {
        Frame3->setVisible(false);
        app_.st.bytDmhJoukenShow = 0;
        return;
    }
    Frame3->setVisible(true);
    app_.st.bytDmhJoukenShow = 1;
    if (Check2->value() == 1) {
        msgBox(app_, QStringLiteral("縦の色選択のチェックを外します。"), MsgIcon::Information);
        Check2->setValue(0);
    }
    if (Check3->value() == 1) {
        msgBox(app_, QStringLiteral("横の色選択のチェックを外します。"), MsgIcon::Information);
        Check3->setValue(0);
    }
}

// Affects later clicks through toggleCell; cells already coloured stay as they are.
void frmDmh::Option1_Click(int index) { app_.st.bytDmhCellColor = uint8_t(index); }

void frmDmh::Option2_Click(int index)
{
    // Stores the kind number, not the option index: index 3 is stored as 5.
    if (index >= 0 && index < 9)
        app_.st.bytDmhJouken = uint8_t(kKinds[index].kind);
    if (app_.st.bytDmhJoukenShow != 1) {
        Frame3->setVisible(false);
        return;
    }
    Frame3->setVisible(true);
    // There is a value to show just for a drawn cell. During the build the current cell is the
    // empty end row, so selecting the stored kind ends here.
    if (msfg1->text() != kMaru) {
        Frame3->setVisible(false);
        return;
    }
    // With the details grid as source and the pointer last over the header, the popup keeps the
    // text it had.
    if (bytDmhSource == 2 && lastMouseRow_ == 0)
        return;
    showCondition(msfg1->row());
}

// Recolours through the grid's fore colour, so no cell has to be visited. The index is used
// unchecked and must be 0 to 5.
void frmDmh::Option3_Click(int index)
{
    app_.st.bytDmhMaruColor = uint8_t(index);
    msfg1->setForeColor(kMaruColors[index]);
}

// ---- commands ------------------------------------------------------------------------

void frmDmh::Command1_Click()
{
    // Tested before the guard is created, so a click while another command is busy does nothing.
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    bringUpMemo(app_);
}

void frmDmh::Command2_Click() { unload(); }

// Collects the green header cells and hands them to the memo as a complete set, with number i in
// entry i - 1. Without a selection it ends with a message before the memo is touched.
void frmDmh::Command3_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    MemoMarkSet marks{};
    bool any = false;
    for (int i = 1; i <= 43; ++i) {
        marks[i - 1] = msfg1->cellBackColorAt(0, i) == kGreenMark;
        any = any || marks[i - 1];
    }
    if (!any) {
        msgBox(app_, QStringLiteral("「出目表」に上部数値の選択がありません。"), MsgIcon::Information);
        return;
    }
    // The memo must be up before its marks can be checked or written.
    if (!memoMarks(app_))
        bringUpMemo(app_);
    doEvents(app_);
    // Anything but Yes leaves the memo unchanged. While the application ends no question is asked
    // and the marks are written directly.
    if (anyMemoMark(app_) && st.bytEnd == 0 &&
        msgBox(app_, QStringLiteral("「メモ」に数値がありますが、このまま数値を変更しますか？"), MsgIcon::Question,
               MsgButtons::YesNoCancel) != MsgAnswer::Yes) {
        return;
    }
    writeMemoMarks(app_, marks);
}

// Looks for at least one mark before asking, so the question does not appear on an unmarked chart.
// Each search loop stops at the first hit.
void frmDmh::Command4_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    const int endRow = msfg1->rows() - 1;
    // The cell palette without its white entry: a white cell counts as unmarked and must not
    // trigger the question.
    static constexpr Color kMarks[7] = {0xC0E0FF, 0xFFFF80, 0x00FFFF, 0xC0C0C0, 0xFF00FF, 0x0000FF, 0xFF8080};
    bool any = false;
    for (int i = 1; i <= 43 && !any; ++i)
        any = msfg1->cellBackColorAt(0, i) == kGreenMark;
    for (int r = 1; r <= endRow && !any; ++r) {
        if (msfg1->cellBackColorAt(r, 0) == kLightBlue)
            any = true;
        for (int c = 1; c <= 43 && !any; ++c)
            any = std::find(std::begin(kMarks), std::end(kMarks), msfg1->cellBackColorAt(r, c)) != std::end(kMarks);
    }
    // Shows the ruler again when the command ends without clearing anything, provided the ruler is
    // switched on.
    auto rulerBack = [&] {
        if (st.bytDmhRuler == 1) {
            lineX->setVisible(true);
            lineY->setVisible(true);
        }
    };
    if (!any)
        return rulerBack();
    // While the application ends the question is skipped and clearing goes ahead.
    if (st.bytEnd == 0 && msgBox(app_, QStringLiteral("すべての色選択及び条件をクリアーしますか？"), MsgIcon::Question,
                                 MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return rulerBack();
    // Just the colours are reset here; the stored marks follow when the window closes, because
    // Form_QueryUnload reads them from the cells.
    msfg1->setRedraw(false);
    for (int i = 1; i <= 43; ++i)
        msfg1->setCellBackColorAt(0, i, kPink);
    for (int r = 1; r <= endRow; ++r) {
        msfg1->setCellBackColorAt(r, 0, kLightYellow);
        for (int c = 1; c <= 43; ++c)
            msfg1->setCellBackColorAt(r, c, 0);
    }
    Frame3->setVisible(false);
    msfg1->setRedraw(true);
}

void frmDmh::Command5_Click() { helpCommand(app_); }

// The text is fetched again on pointer moves, so it follows a help setting changed while the chart
// is open.
void frmDmh::Command5_MouseMove() { Command5->setToolTipText(helpToolTip(app_)); }

// ---- closing -------------------------------------------------------------------------

void frmDmh::Form_QueryUnload(bool&, UnloadMode)
{
    AppState& st = app_.st;
    // Takes the kind from the selected option. If none is selected, the stored kind stays.
    if ((st.bytSosuGamen == 1 || st.bytKosuGamen == 1) && loadFinished())
        for (int i = 0; i < 9; ++i)
            if (Option2[i]->value())
                st.bytDmhJouken = uint8_t(kKinds[i].kind);
    // The opener gets the keyboard back as this window goes (Form::unload).
    if (Form* o = opener())
        o->setEnabled(true);
    // A stopped build holds none of the marks kept from the last opening; keeping
    // them is better than replacing them with a half-built chart's.
    if (built_) {
        // The header colour is the sole record of these marks while the chart is open, so they are
        // read back from it.
        for (int i = 1; i <= 43; ++i)
            st.bytDmhMark[i - 1] = msfg1->cellBackColorAt(0, i) == kGreenMark ? 1 : 0;
        if (frmMain* main = app_.fMain) {
            main->List6.clear();
            // Writes one entry per row below the header, the end row included: 100 draws give 101
            // entries, of which the next build of the same length reads the first 100.
            for (int r = 1; r < msfg1->rows(); ++r)
                main->List6 << (msfg1->cellBackColorAt(r, 0) == kLightBlue ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    built_ = false;
    if (Form* s = findWindow(app_, QStringLiteral("frmStream")); s && s->isLoaded())
        s->unload();
    st.bytStreamEnd = 0;
    clearBusyOutsideStep(app_);
}

// Registers how to create the chart under its window name; the window itself is built when the
// function is called. The application is captured by reference and must outlive the registration.
void wireChart(App& app)
{
    app.windows.add(QStringLiteral("frmDmh"), [&app]() -> Form* { return new frmDmh(app); });
}

} // namespace hk
