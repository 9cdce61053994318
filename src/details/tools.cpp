// The details grid's tools: the grid's mouse dispatch with the paint colours and the
// colour commands, the in-grid search panel and its search, the CSV export of the
// grid and the tool buttons (close, memo, statistics, help, folder, number chart).
// The rules themselves are window-free in gridtools.h.

#include "details/frmjkn.h"
#include "details/gridtools.h"

#include "core/files.h"
#include "core/frmwait.h"
#include "mainwindow/frmmain.h"
#include "core/memomarks.h"
#include "core/msg.h"
#include "core/waits.h"
#include "platform/textfile.h"
#include "platform/vbfunc.h"

#include <QFileInfo>

#include <cmath>

namespace hk {

using namespace details;

namespace {

// Resting ground of cmdSclose. The calm handlers in wireGridTools put it back after kCloseHover.
constexpr Color kPanelBack = 0xFFC0C0;
constexpr Color kCloseHover = 0x0000FF;

const QString kTitleAll = QStringLiteral("すべてから検索");
const QString kTitleSuffix = QStringLiteral("から検索");

// The grid as the window-free tools see it.
// Half-width input for the columns of digits and letters, hiragana for the columns
// of Japanese words.
int imeModeOf(int col, bool sum)
{
    // Columns 4 and 5 trade input modes between the two grid layouts: with sum true, column 4 is
    // typed half-width and column 5 in hiragana, without it the other way round. Columns not
    // listed get half-width input.
    switch (col) {
    case 2: case 6: case 7: case 10:
        return TextBox::ImeHiragana;
    case 4:
        return sum ? TextBox::ImeAlpha : TextBox::ImeHiragana;
    case 5:
        return sum ? TextBox::ImeHiragana : TextBox::ImeAlpha;
    default:
        return TextBox::ImeAlpha;
    }
}

} // namespace

// ---- design and wiring -------------------------------------------------------------

void frmJkn::wireGridTools()
{
    MSFlexGrid2->MouseUp = [this](int b, int s, double x, double y) { MSFlexGrid2_MouseUp(b, s, x, y); };
    // The hover colour of cmdSclose is undone by the controls around it: a mouse move over the
    // grid, the panel's search button or title, Command4 or a colour option sets the resting
    // ground again.
    const auto calm = [this](int, int, double, double) { cmdSclose->setBackColor(kPanelBack); };
    MSFlexGrid2->MouseMove = calm;
    Command10->MouseMove = calm;
    lblMds->MouseMove = calm;
    Command4->MouseMove = calm;
    cmdSclose->MouseMove = [this](int, int, double, double) { cmdSclose->setBackColor(kCloseHover); };
    Command6->MouseMove = [this](int, int, double, double) { Command6_MouseMove(); };
    for (int i = 0; i < 10; ++i)
        Option1[i]->MouseMove = calm;

    // The position in this table decides which handler a label gets, so the order must stay Label1
    // to Label45.
    static constexpr void (frmJkn::*const labelClicks[45])() = {
        &frmJkn::Label1_Click,
        &frmJkn::Label2_Click,
        &frmJkn::Label3_Click,
        &frmJkn::Label4_Click,
        &frmJkn::Label5_Click,
        &frmJkn::Label6_Click,
        &frmJkn::Label7_Click,
        &frmJkn::Label8_Click,
        &frmJkn::Label9_Click,
        &frmJkn::Label10_Click,
        &frmJkn::Label11_Click,
        &frmJkn::Label12_Click,
        &frmJkn::Label13_Click,
        &frmJkn::Label14_Click,
        &frmJkn::Label15_Click,
        &frmJkn::Label16_Click,
        &frmJkn::Label17_Click,
        &frmJkn::Label18_Click,
        &frmJkn::Label19_Click,
        &frmJkn::Label20_Click,
        &frmJkn::Label21_Click,
        &frmJkn::Label22_Click,
        &frmJkn::Label23_Click,
        &frmJkn::Label24_Click,
        &frmJkn::Label25_Click,
        &frmJkn::Label26_Click,
        &frmJkn::Label27_Click,
        &frmJkn::Label28_Click,
        &frmJkn::Label29_Click,
        &frmJkn::Label30_Click,
        &frmJkn::Label31_Click,
        &frmJkn::Label32_Click,
        &frmJkn::Label33_Click,
        &frmJkn::Label34_Click,
        &frmJkn::Label35_Click,
        &frmJkn::Label36_Click,
        &frmJkn::Label37_Click,
        &frmJkn::Label38_Click,
        &frmJkn::Label39_Click,
        &frmJkn::Label40_Click,
        &frmJkn::Label41_Click,
        &frmJkn::Label42_Click,
        &frmJkn::Label43_Click,
        &frmJkn::Label44_Click,
        &frmJkn::Label45_Click,
    };
    // The labels are counted from 1 and the table from 0: lbl[1] takes labelClicks[0] and lbl[45]
    // takes labelClicks[44]. The pointer is captured by value because the handler outlives the
    // loop.
    for (int i = 1; i <= 45; ++i) {
        const auto click = labelClicks[i - 1];
        lbl[size_t(i)]->Click = [this, click] { (this->*click)(); };
    }
    Command1->Click = [this] { Command1_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command14->Click = [this] { Command14_Click(); };

    Text1->Change = [this] { Text1_Change(); };
    Command10->Click = [this] { Command10_Click(); };
    cmdSclose->Click = [this] { cmdSclose_Click(); };
    // The menu item is looked up by its name. If there is no such item the pointer is null and no
    // handler is set.
    if (PopupMenu::Item* all = mnuPopup->item(QStringLiteral("mnuAll")))
        all->Click = [this] { mnuAll_Click(); };

    Command7->Click = [this] { Command7_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command9->Click = [this] { Command9_Click(); };

    // The scope options' group lies under the panel's other controls, which it
    // would otherwise cover.
    if (QWidget* scope = Frame1->findChild<QWidget*>(QStringLiteral("Option2Group")))
        scope->lower();
    // Each call links one pair, and each starts from the control the call before ended on. That
    // gives the chain from the text box through the search button and the two scope options to the
    // close button.
    QWidget::setTabOrder(Text1, Command10);
    QWidget::setTabOrder(Command10, Option2[0]);
    QWidget::setTabOrder(Option2[0], Option2[1]);
    QWidget::setTabOrder(Option2[1], cmdSclose);
}

void frmJkn::designGridTools()
{
    static const char* const kColourTips[4] = {
        "グリッド内で選択したセルの色を赤色にします", "グリッド内で選択したセルの色を緑色にします",
        "グリッド内で選択したセルの色を水色にします", "グリッド内で選択したセルの色を橙色にします"};
    for (int i = 0; i < 10; ++i) {
        // The grey and the white caption have no hue to stand out by; on the grey
        // ground they would be told apart by their lightness alone, so they get a
        // dark ground.
        const Color caption = paintCaptionColour(i);
        const bool light = caption == 0xE0E0E0 || caption == 0xFFFFFF;
        Option1[i]->setBackColor(light ? 0x404040 : 0x808080);
        Option1[i]->setForeColor(paintCaptionColour(i));
        // Only the first four options have a tip in kColourTips, so this bound also keeps the read
        // inside the table.
        if (i < 4)
            Option1[i]->setToolTipText(QString::fromUtf8(kColourTips[i]));
    }
    Command1->setToolTipText(QStringLiteral("グリッド内の色選択を解除します"));
    Command13->setToolTipText(QStringLiteral("水色選択を橙色選択に変えます"));
    Command14->setToolTipText(QStringLiteral("橙色選択を水色選択に変えます"));
    Command7->setToolTipText(QStringLiteral("現在表示中のグリッドのデータをフォルダ(DataFolder)にCSV出力します"));
    Command2->setToolTipText(QStringLiteral("「詳細」フォームを閉じます"));
    Command3->setToolTipText(QStringLiteral("「メモ」フォームを起動していない場合は起動します"));
    Command4->setToolTipText(QStringLiteral("現在グリッドに表示されている条件の統計を詳しく表示します"));
    Command8->setToolTipText(QStringLiteral("データ出力先のフォルダ(DataFolder)をエクスプローラーで表示します"));
    Command9->setToolTipText(QStringLiteral("現在表示されているデータを「出目表」フォームに表示します"));

    Frame1->setBorderStyle(0);
    // A multi-line box accepts line breaks, typed or pasted, which is why Text1_Change and
    // Command10_Click take them out again.
    Text1->setMultiLine(true);
    Text1->setMaxLength(17);
    cmdSclose->setFontBold(true);
    cmdSclose->setFontSize(9);
}

// ---- the grid's mouse dispatch -------------------------------------------------------

void frmJkn::MSFlexGrid2_MouseUp(int button, int, double x, double y)
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    // Holds the busy flag while the handler runs. The test above has to come first, or the handler
    // would be stopped by its own flag.
    Command cmd(*this);
    // Halves to even, as the runtime rounds.
    lngJknMouseX = long(std::nearbyint(x));
    // Both coordinates are kept in members because openFromHeader and prcSearchAllOpen place the
    // search panel by them.
    lngJknMouseY = long(std::nearbyint(y));
    FlexGrid* g = MSFlexGrid2;
    // The cell under the mouse becomes the current cell. The tests below, the painting and
    // openFromHeader all read the current cell, so this must come before them.
    g->setRow(g->mouseRow());
    g->setCol(g->mouseCol());

    // Column 11 and the last row take no paint and open no menu: a release there, with any button,
    // closes the search panel and clears the colour marks.
    if (g->col() == 11 || g->row() == g->rows() - 1) {
        Frame1->setEnabled(false);
        Frame1->setLeft(kParkedLeft);
        Text1->setText(QString());
        prcSearchClose();
        // The clear pumps messages cell by cell: no other command may change the
        // rows under it, so the flag is held again until it is done.
        CommandGuard clearing(st);
        prcColorClear();
        return;
    }
    // Painting of the grid is held back until the end of the handler. The early return above needs
    // no such pair, since prcSearchClose and prcColorClear switch it on themselves.
    g->setRedraw(false);
    Text1->setText(QString());

    // The right button on the title row opens the search for that column; on other rows it brings
    // up the popup menu. Any other button paints the cell, but not in the title row.
    if (button == 2 && g->row() == 0) {
        openFromHeader();
    } else if (button == 2) {
        // The visibility is set before each popup, because the same menu serves all columns and
        // mnuRef is not offered in columns 2 and 3.
        mnuPopup->setItemVisible(QStringLiteral("mnuRef"), g->col() != 2 && g->col() != 3);
        // The chosen item's command runs inside, with the flag still held.
        mnuPopup->popup(this);
    } else if (g->row() > 0) {
        // The new ground is worked out from the cell's present ground as well as from the chosen
        // paint, so the current cell must already be the clicked one.
        g->setCellBackColor(paintedColour(g->cellBackColor(), st.bytJknPaintColor));
    }
    g->setRedraw(true);
}

// ---- colour marks ----------------------------------------------------------------------

void frmJkn::Option1_Click(int)
{
    AppState& st = app_.st;
    // Only options 0 to 8 are tested, so 9 stands for the tenth when none of them is chosen. With
    // option 3 chosen the loop stores 3 and stops.
    st.bytJknPaintColor = 9;
    for (int i = 0; i <= 8; ++i)
        if (Option1[i]->value()) {
            st.bytJknPaintColor = uint8_t(i);
            break;
        }
}

void frmJkn::prcColorClear()
{
    // A label click or a press on the window while a clear pumps must not start a
    // second walk over the same cells.
    if (clearing_)
        return;
    // Set before the first pump, since a message handled there can already lead back into this
    // method. A new early return below this line would have to reset the flag, or no later clear
    // would run.
    clearing_ = true;
    FlexGrid* g = MSFlexGrid2;
    g->setRedraw(false);
    pump(true);
    FlexCells cells(*g);
    clearMarks(cells, LoopCtl::of([this] { pump(); }));
    // The walk ends with the last cell as the current one. A caller that needs another cell has to
    // select it again afterwards, as Command4_Click does.
    g->setRow(g->rows() - 1);
    g->setCol(g->cols() - 1);
    g->setRedraw(true);
    clearing_ = false;
}

// All 45 labels lead to the same clear; Label_Click takes the number but does not read it.
void frmJkn::Label1_Click() { Label_Click(1); }
void frmJkn::Label2_Click() { Label_Click(2); }
void frmJkn::Label3_Click() { Label_Click(3); }
void frmJkn::Label4_Click() { Label_Click(4); }
void frmJkn::Label5_Click() { Label_Click(5); }
void frmJkn::Label6_Click() { Label_Click(6); }
void frmJkn::Label7_Click() { Label_Click(7); }
void frmJkn::Label8_Click() { Label_Click(8); }
void frmJkn::Label9_Click() { Label_Click(9); }
void frmJkn::Label10_Click() { Label_Click(10); }
void frmJkn::Label11_Click() { Label_Click(11); }
void frmJkn::Label12_Click() { Label_Click(12); }
void frmJkn::Label13_Click() { Label_Click(13); }
void frmJkn::Label14_Click() { Label_Click(14); }
void frmJkn::Label15_Click() { Label_Click(15); }
void frmJkn::Label16_Click() { Label_Click(16); }
void frmJkn::Label17_Click() { Label_Click(17); }
void frmJkn::Label18_Click() { Label_Click(18); }
void frmJkn::Label19_Click() { Label_Click(19); }
void frmJkn::Label20_Click() { Label_Click(20); }
void frmJkn::Label21_Click() { Label_Click(21); }
void frmJkn::Label22_Click() { Label_Click(22); }
void frmJkn::Label23_Click() { Label_Click(23); }
void frmJkn::Label24_Click() { Label_Click(24); }
void frmJkn::Label25_Click() { Label_Click(25); }
void frmJkn::Label26_Click() { Label_Click(26); }
void frmJkn::Label27_Click() { Label_Click(27); }
void frmJkn::Label28_Click() { Label_Click(28); }
void frmJkn::Label29_Click() { Label_Click(29); }
void frmJkn::Label30_Click() { Label_Click(30); }
void frmJkn::Label31_Click() { Label_Click(31); }
void frmJkn::Label32_Click() { Label_Click(32); }
void frmJkn::Label33_Click() { Label_Click(33); }
void frmJkn::Label34_Click() { Label_Click(34); }
void frmJkn::Label35_Click() { Label_Click(35); }
void frmJkn::Label36_Click() { Label_Click(36); }
void frmJkn::Label37_Click() { Label_Click(37); }
void frmJkn::Label38_Click() { Label_Click(38); }
void frmJkn::Label39_Click() { Label_Click(39); }
void frmJkn::Label40_Click() { Label_Click(40); }
void frmJkn::Label41_Click() { Label_Click(41); }
void frmJkn::Label42_Click() { Label_Click(42); }
void frmJkn::Label43_Click() { Label_Click(43); }
void frmJkn::Label44_Click() { Label_Click(44); }
void frmJkn::Label45_Click() { Label_Click(45); }

void frmJkn::Label_Click(int)
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    Command cmd(*this);
    prcColorClear();
}

// Common body of the three colour buttons. An empty from names no single source colour, which is
// how Command1 asks for white without saying what to replace.
void frmJkn::colourCommand(std::optional<Color> from, Color to)
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    Command cmd(*this);
    FlexGrid* g = MSFlexGrid2;
    g->setRedraw(false);
    FlexCells cells(*g);
    recolourRows(cells, from, to, loopCtl());
    g->setRedraw(true);
}

void frmJkn::Command1_Click() { colourCommand(std::nullopt, kWhite); }
// Command13 and Command14 swap in opposite directions but do not undo each other. With light blue
// and orange cells mixed, the first makes them all orange, and the second then makes them all
// light blue.
void frmJkn::Command13_Click() { colourCommand(kMarkLightBlue, kMarkOrange); }
void frmJkn::Command14_Click() { colourCommand(kMarkOrange, kMarkLightBlue); }

// ---- the search panel ----------------------------------------------------------------

void frmJkn::enableTools(bool on)
{
    // Called with false when the search panel opens and with true from prcSearchClose, so each way
    // out of the panel has to pass through that close or the tools stay disabled. Command2, which
    // closes the form, is not switched here.
    for (int i = 0; i < 10; ++i)
        Option1[i]->setEnabled(on);
    for (CommandButton* b : {Command4, Command1, Command8, Command7, Command9, Command11, Command12, Command13,
                             Command14, Command3})
        b->setEnabled(on);
    // Undo only where there is a level to go back to: the depth is kept as state,
    // since the count screen's narrowing text may hold "＞" of its own.
    Command5->setEnabled(on && depth() >= 2);
    Command6->setEnabled(on);
}

void frmJkn::openFromHeader()
{
    AppState& st = app_.st;
    FlexGrid* g = MSFlexGrid2;
    // prcSearchAllOpen hides the two scope options and uses a lower panel, so both the options and
    // the height are set again here.
    Option2[0]->setVisible(true);
    Option2[1]->setVisible(true);
    Frame1->setHeight(850);
    Frame1->setEnabled(true);
    // The mouse position was taken relative to the grid, so the grid's own top is added to the
    // height of the click.
    Frame1->move(int(lngJknMouseX), g->top() + int(lngJknMouseY));
    // The current cell lies in row 0, so its text is the column's title. Command10_Click later
    // turns this title back into a column number through columnOfTitle.
    strJknKoumoku = g->text();
    lblMds->setCaption(st.bytJknSearchAll == 0 ? strJknKoumoku + kTitleSuffix : kTitleAll);
    enableTools(false);
    // The input mode follows the column only in the one-column search. A search through all cells
    // has no single column to take it from and leaves the mode as it was.
    if (st.bytJknSearchAll == 0)
        Text1->setImeMode(imeModeOf(g->col(), isSumCode(st.bytJknColumn)));
    // The panel must be enabled by now, because a text box inside a disabled parent cannot take
    // the focus.
    Text1->setFocus();
}

void frmJkn::mnuAll_Click()
{
    prcSearchAllOpen();
}

void frmJkn::prcSearchAllOpen()
{
    // The panel is lower than the 850 of openFromHeader because the two scope options are hidden.
    Frame1->setHeight(600);
    // bytJknSearchAll is not written in this method; it gets its value in Option2_Click, which
    // looks at Option2[0].
    Option2[1]->setValue(true);
    Option2[0]->setVisible(false);
    Option2[1]->setVisible(false);
    lblMds->setCaption(kTitleAll);
    enableTools(false);
    Frame1->setEnabled(true);
    Frame1->move(int(lngJknMouseX), MSFlexGrid2->top() + int(lngJknMouseY));
    Text1->setFocus();
}

void frmJkn::Option2_Click(int)
{
    if (Option2[0]->value()) {
        app_.st.bytJknSearchAll = 0;
        // The title is the one stored by the last openFromHeader, so going back to the one-column
        // scope returns to the column that was clicked.
        lblMds->setCaption(strJknKoumoku + kTitleSuffix);
    } else {
        app_.st.bytJknSearchAll = 1;
        lblMds->setCaption(kTitleAll);
    }
}

void frmJkn::Text1_Change()
{
    // Writing the text back raises the change again, which then finds nothing left.
    const QString t = Text1->text();
    const QString clean = removeLineBreaks(t);
    if (clean != t)
        Text1->setText(clean);
}

void frmJkn::cmdSclose_Click()
{
    // prcSearchClose goes through these three steps as well, so other callers can use it alone.
    Frame1->setEnabled(false);
    Frame1->setLeft(kParkedLeft);
    Text1->setText(QString());
    prcSearchClose();
}

// Puts the panel away by disabling it and moving it to kParkedLeft; it is not hidden. The order of
// openFromHeader is reversed: the grid and the tools come back once the panel is out of the way.
void frmJkn::prcSearchClose()
{
    Frame1->setEnabled(false);
    Frame1->setLeft(kParkedLeft);
    Text1->setText(QString());
    MSFlexGrid2->setEnabled(true);
    enableTools(true);
    // The search can be left while the grid's painting is switched off, so it is switched on here
    // for all the ways out.
    MSFlexGrid2->setRedraw(true);
    // The busy flag is cleared here even if the calling command is still running. A caller that
    // goes on with work that pumps messages must take it again, as MSFlexGrid2_MouseUp does with
    // its CommandGuard.
    CommandGuard::clearBusy(app_.st);
}

// ---- the in-grid search ----------------------------------------------------------------

// Every way out of the search: the panel closes (its command ends on return).
void frmJkn::searchLeave()
{
    prcSearchClose();
}

void frmJkn::Command10_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    Command cmd(*this);
    FlexGrid* g = MSFlexGrid2;
    FlexCells cells(*g);
    const LoopCtl loop = loopCtl();

    {
        const QString t = Text1->text();
        const QString clean = removeLineBreaks(t);
        if (clean != t)
            Text1->setText(clean);
    }
    // Blanks of either width only: nothing to look for. (A text of full-width blanks
    // would otherwise be emptied below and then match every cell.)
    if (vbTrim(Text1->text(), Blanks::HalfAndFull).isEmpty()) {
        searchLeave();
        return;
    }
    {
        // The text is copied before the pumping, so the check below sees the characters that were
        // counted.
        const QString t = Text1->text();
        for (int i = 0; i < t.size(); ++i)
            pump();
        if (!usableCharacters(t)) {
            msgBox(app_, QStringLiteral("検索する文字に使われていない文字が含まれています。"), MsgIcon::Information);
            searchLeave();
            return;
        }
    }
    if (hasBlank(Text1->text())) {
        const MsgAnswer a = msgBox(app_, QStringLiteral("検索する文字にスペースが含まれています、スペースを削除しますか？"),
                                   MsgIcon::Question, MsgButtons::YesNoCancel);
        // No and Cancel both give up the search; there is no search with the blanks left in.
        if (a != MsgAnswer::Yes) {
            searchLeave();
            return;
        }
        Text1->setText(removeBlanks(Text1->text()));
        // Tested again because the removal may leave nothing, and an empty text would match every
        // cell.
        if (Text1->text().isEmpty()) {
            searchLeave();
            return;
        }
    }

    g->setRedraw(false);
    if (hasDataCellOf(cells, kMarkOrange, loop)) {
        // The grid is painted while the question stands, so the user can see the orange cells it
        // speaks of, and held back again afterwards.
        g->setRedraw(true);
        const MsgAnswer a = msgBox(app_, QStringLiteral("橙色のセルがあります、橙色をクリアーしてから検索しますか？"),
                                   MsgIcon::Question, MsgButtons::YesNoCancel);
        g->setRedraw(false);
        // The recolouring runs only after a Yes. Any other answer, or a false result from the
        // recolouring, ends the search.
        if (a != MsgAnswer::Yes || !recolourColumnwise(cells, kMarkOrange, kWhite, loop)) {
            searchLeave();
            return;
        }
    }
    // The walks and questions above let other messages run, so the program may be ending or the
    // form gone. This is tested before the wait window comes up.
    if (st.bytEnd == 1 || gone()) {
        searchLeave();
        return;
    }

    frmWait& w = showWait(app_);
    prcWaitWait(app_);
    // The search cannot be stopped from the wait dialog.
    w.Command1->setEnabled(false);
    w.Command1->setVisible(false);
    Frame1->setEnabled(false);
    pump(true);

    // Read only now, after line breaks and blanks have been removed, and kept for both the search
    // and the result message.
    const QString text = Text1->text();
    const int R = g->rows();
    if (st.bytJknSearchAll == 1) {
        const Found f = searchAllCells(cells, text, loop);
        // Row R - 2 is the one above the last row. With 3 rows it is row 1, the only data row;
        // with 2 it would be the title row, so the cursor is left alone.
        if (R >= 3) {
            g->setRow(R - 2);
            g->setCol(g->cols() - 1);
        }
        // The wait window goes before any message box is shown, on each way out from here.
        unloadWait(app_);
        // A stopped search shows no result, since its counts cover only part of the grid.
        if (f.stopped) {
            searchLeave();
            return;
        }
        g->setRedraw(true);
        msgBox(app_, allCellsResultMessage(text, f.cells, f.rows), MsgIcon::Information);
        searchLeave();
        return;
    }

    const bool sum = isSumCode(st.bytJknColumn);
    const int col = columnOfTitle(strJknKoumoku, sum);
    // A title that belongs to no column of the present layout closes the panel without a message.
    // It also keeps a negative index away from columnTitles below.
    if (col < 0) {
        unloadWait(app_);
        g->setRedraw(true);
        searchLeave();
        return;
    }
    // The text is held against the column's own rule before any cell is searched. An empty answer
    // means it is accepted; otherwise the answer is the message to show.
    const QString refusal = columnRuleMessage(col, sum, text, [this] { pump(); });
    if (!refusal.isEmpty()) {
        unloadWait(app_);
        g->setRedraw(true);
        msgBox(app_, refusal, MsgIcon::Information);
        searchLeave();
        return;
    }
    const int hits = searchColumn(cells, col, text, loop);
    if (R >= 3) {
        g->setRow(R - 2);
        g->setCol(col);
    }
    unloadWait(app_);
    g->setRedraw(true);
    msgBox(app_, oneColumnResultMessage(columnTitles(sum)[col], text, hits), MsgIcon::Information);
    searchLeave();
}

// ---- CSV export ------------------------------------------------------------------------

void frmJkn::Command7_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    Command cmd(*this);
    // The marks are cleared before the form is locked and the rows are read for the file.
    prcColorClear();
    // The callback gets true for locking, which means disabling the form, hence the negation.
    cmd.lock([this](bool on) { setEnabled(!on); });
    prcJknCsvOut();
    // Only success is reported here. prcJknCsvOut shows its own messages for failures, and a
    // stopped export stays silent.
    if (bytJknCsvOk == 1) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("CSVファイルを日付時間のファイル名で出力しました。"), MsgIcon::Information);
    }
}

void frmJkn::prcJknCsvOut()
{
    AppState& st = app_.st;
    // Reset first, so that each early return below counts as not written. Only the last line sets
    // it to 1.
    bytJknCsvOk = 0;
    FlexGrid* g = MSFlexGrid2;
    // The title row and the last row are not counted as data: 4 rows hold two data rows and are
    // exported, 3 rows hold one and are refused.
    if (g->rows() < 4) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("データ数が1つ以下です。"), MsgIcon::Information);
        return;
    }
    g->setRedraw(false);
    const FlexCells cells(*g);
    const CsvBuild b = jknCsvText(cells, loopCtl());
    g->setRow(b.lastRow);
    g->setCol(b.lastCol);
    g->setRedraw(true);
    // A stop leaves bytJknCsvOk at 0 and writes nothing, so no partial file is made from the text
    // built so far.
    if (b.stopped || st.bytEnd == 1)
        return;

    pump(true);
    const QString prefix = isSumCode(st.bytJknColumn) ? QStringLiteral("CSVデータ_JA_") : QStringLiteral("CSVデータ_JB_");
    const QString name = fncStampedCsvName(app_, prefix, DataFolderUse::MustExist);
    // Looked at again because the pump above may have handled the message that ends the program.
    if (st.bytEnd == 1)
        return;
    // The empty name is tested first, so writeTextFile is not called without a file name. Both
    // failures give the same message.
    if (name.isEmpty() || !writeTextFile(name, b.text)) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("CSV3出力中にエラーしました。"), MsgIcon::Exclamation);
        return;
    }
    bytJknCsvOk = 1;
}

// ---- tool buttons ----------------------------------------------------------------------

void frmJkn::Command2_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    // The closing gives the opener back and clears the flag.
    unload(UnloadMode::Code);
}

void frmJkn::Command3_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    Command cmd(*this);
    bringUpMemo(app_);
}

void frmJkn::Command4_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    Command cmd(*this);
    FlexGrid* g = MSFlexGrid2;
    // The first data row's first cell tells whether there is anything to show statistics for; an
    // empty text there leads to the message.
    g->setRow(1);
    g->setCol(0);
    if (!g->text().isEmpty()) {
        prcColorClear();
        // prcColorClear has moved the current cell to the last one, so the first data cell is
        // selected again before the statistics window opens.
        g->setRow(1);
        g->setCol(0);
        if (showWindow(app_, QStringLiteral("frmTk")))
            prcWaitTk(app_);
    } else {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("データがない、もしくは過去にない総数を追加したデータです。"), MsgIcon::Information);
    }
}

void frmJkn::Command6_Click()
{
    helpCommand(app_);
}

void frmJkn::Command6_MouseMove()
{
    // The tip is fetched on each mouse move, so it follows the current state instead of being
    // fixed in designGridTools.
    Command6->setToolTipText(helpToolTip(app_));
}

void frmJkn::Command8_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st);
    prcDataFolderOpen(app_);
}

void frmJkn::Command9_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    Command cmd(*this);
    // Without the chart window there is nothing to wait for, so the command ends here.
    if (!showWindow(app_, QStringLiteral("frmDmh")))
        return;
    prcWaitDmh(app_);
    if (st.bytErr == 1) {
        // The chart's closing enables this screen again and clears bytBusy.
        if (Form* dmh = FormRegistry::find(QStringLiteral("frmDmh")))
            dmh->unload(UnloadMode::Code);
        // The error flag is used up here, so that it is not taken for an error of a later command.
        st.bytErr = 0;
    }
}

} // namespace hk
