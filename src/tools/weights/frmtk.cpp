/*
 * Shows how often each of the 43 numbers occurs in the rows of the details screen's grid, lets the
 * user mark and edit those counts, and turns them into extra entries in the main window's lst1Temp
 * list. The labels are the only store: lblB's caption holds the count and its background the mark,
 * so every edit and every raise reads the screen back. Opening runs prcTkHyouji, which counts the
 * grid and restores the settings kept in app_.st. The raise goes from raise to runRaise, which
 * repeats prcTkKakurituUp for the chosen number of passes. Because these steps pump events,
 * bytTkStop and bytEnd carry a close of the window or of the program into the running loops.
 */
#include "tools/weights/frmtk.h"

#include "core/commandguard.h"
#include "core/memomarks.h"
#include "core/msg.h"
#include "core/screens.h"
#include "core/waits.h"
#include "core/wizardstep.h"
#include "mainwindow/frmmain.h"
#include "platform/vbfunc.h"
#include "tools/weights/frmest.h"

#include <QFont>

namespace hk {

using weights::kNumbers;

namespace {

// The registry name of the details screen. That screen is disabled while this one is open and
// enabled again in Form_QueryUnload, and each lookup may find nothing.
const QString kDetails = QStringLiteral("frmJkn");

} // namespace

frmTk::frmTk(App& app, QWidget* parent) : Form(QStringLiteral("frmTk"), parent), app_(app)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(9);
    setFont(f);

    // Index i stands for number i + 1 in both label arrays, in the counts and in the marks.
    for (int i = 0; i < kNumbers; ++i) {
        lblA.add(i, newControl<Label>(this, "lblA"));
        lblB.add(i, newControl<Label>(this, "lblB"));
    }
    Frame1 = newControl<Frame>(this, "Frame1");
    Frame2 = newControl<Frame>(Frame1, "Frame2");
    Text1 = newControl<TextBox>(Frame2, "Text1");
    Command4 = newControl<CommandButton>(Frame2, "Command4");
    Frame3 = newControl<Frame>(Frame1, "Frame3");
    Text2 = newControl<TextBox>(Frame3, "Text2");
    Command5 = newControl<CommandButton>(Frame3, "Command5");
    Frame4 = newControl<Frame>(Frame1, "Frame4");
    Text3 = newControl<TextBox>(Frame4, "Text3");
    Command9 = newControl<CommandButton>(Frame4, "Command9");
    Frame5 = newControl<Frame>(this, "Frame5");
    UpDown2 = newControl<UpDown>(Frame5, "UpDown2");
    Label3 = newControl<Label>(Frame5, "Label3");
    Label4 = newControl<Label>(Frame5, "Label4");
    Command12 = newControl<CommandButton>(Frame5, "Command12");
    Frame6 = newControl<Frame>(this, "Frame6");
    Label2 = newControl<Label>(Frame6, "Label2");
    Label1 = newControl<Label>(Frame6, "Label1");
    UpDown1 = newControl<UpDown>(Frame6, "UpDown1");
    Command3 = newControl<CommandButton>(Frame6, "Command3");
    Shape1 = newControl<Shape>(Frame6, "Shape1");
    Shape2 = newControl<Shape>(Frame6, "Shape2");
    Command10 = newControl<CommandButton>(this, "Command10");
    Command6 = newControl<CommandButton>(this, "Command6");
    Command7 = newControl<CommandButton>(this, "Command7");
    Command8 = newControl<CommandButton>(this, "Command8");
    Command13 = newControl<CommandButton>(this, "Command13");
    Command2 = newControl<CommandButton>(this, "Command2");
    Command1 = newControl<CommandButton>(this, "Command1");
    Command11 = newControl<CommandButton>(this, "Command11");

    for (int i = 0; i < kNumbers; ++i) {
        // i is captured by value, so each label keeps its own index after the loop has ended.
        lblA[i]->Click = [this, i] { lblA_Click(i); };
        lblB[i]->Click = [this, i] { lblB_Click(i); };
    }
    Text1->Change = [this] { Text1_Change(); };
    Text2->Change = [this] { Text2_Change(); };
    Text3->Change = [this] { Text3_Change(); };
    UpDown1->Change = [this] { UpDown1_Change(); };
    UpDown2->Change = [this] { UpDown2_Change(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    // The same button has a MouseDown and a Click handler, so one mouse press can reach both;
    // raise sorts out which of them does the work.
    Command3->MouseDown = [this](int, int, double, double) { Command3_MouseDown(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command11->MouseMove = [this](int, int, double, double) { Command11_MouseMove(); };
    Command12->Click = [this] { Command12_Click(); };
    Command13->Click = [this] { Command13_Click(); };
}

// Positions are given in twips and are relative to the parent frame. Only the window's own size is
// converted here, because QWidget::resize takes pixels.
void frmTk::designControls()
{
    setCaption(QStringLiteral("Hoshikazu  統計"));
    QWidget::resize(twipsToPx(8160), twipsToPx(4800));
    setBackColor(0xE0F0F0);

    for (int i = 0; i < kNumbers; ++i) {
        // Fifteen labels to a column: index 14 is the last of the first column, index 15 starts
        // the second at x = 1320, and index 42 (number 43) stands in the third column at y = 120 +
        // 12 * 240 = 3000.
        const int x = 120 + (i / 15) * 1200;
        const int y = 120 + (i % 15) * 240;
        lblA[i]->move(x, y, 420, 225);
        lblA[i]->setCaption(weights::numberText(i + 1) + QStringLiteral("："));
        lblA[i]->setBackStyle(0);
        lblB[i]->move(x + 420, y, 660, 240);
        lblB[i]->setAlignment(1);
        lblB[i]->setBorderStyle(1);
        lblB[i]->setBackColor(kWhite);
        lblB[i]->setFontSize(8);
    }

    const int tx = 3840;
    Frame1->move(tx, 60, 4200, 1020);
    Frame1->setCaption(QStringLiteral("色選択した数値の変更"));
    struct Edit { Frame* f; TextBox* t; CommandButton* c; const char* caption; const char* button; const char* tip; int left; };
    // The three edit groups differ only in their texts and left edge. The literals are plain char
    // strings, so they must go through fromUtf8 or the Japanese text would be garbled.
    const Edit edits[] = {
        {Frame2, Text1, Command4, "プラス", "変更(&A)", "色選択したラベルの数値に指定した値をプラスします", 60},
        {Frame3, Text2, Command5, "マイナス", "変更(&B)", "色選択したラベルの数値から指定した値をマイナスします", 1440},
        {Frame4, Text3, Command9, "変更", "変更(&C)", "色選択したラベルの値を指定した値に変更します", 2820},
    };
    for (const Edit& e : edits) {
        e.f->move(e.left, 300, 1320, 660);
        e.f->setCaption(QString::fromUtf8(e.caption));
        e.t->move(60, 300, 420, 285);
        e.t->setBackColor(0xC0FFC0);
        e.t->setText(QStringLiteral("1"));
        e.c->move(510, 285, 750, 315);
        e.c->setCaption(QString::fromUtf8(e.button));
        e.c->setToolTipText(QString::fromUtf8(e.tip));
    }

    Frame5->move(tx, 1140, 4200, 720);
    Frame5->setCaption(QStringLiteral("数値以上を色選択"));
    Label3->move(120, 345, 600, 255);
    Label3->setAlignment(1);
    Label3->setBorderStyle(1);
    Label3->setBackColor(kWhite);
    UpDown2->move(750, 315, 255, 315);
    // The same 1 to 500 is written in Label4 and checked in prcTkHyouji; change all three
    // together.
    UpDown2->setRange(1, 500);
    Label4->move(1080, 360, 900, 255);
    Label4->setCaption(QStringLiteral("(1～500)"));
    Label4->setBackStyle(0);
    Command12->move(2820, 315, 1260, 315);
    Command12->setCaption(QStringLiteral("選択(&D)"));

    Frame6->move(tx, 1920, 4200, 1140);
    Frame6->setCaption(QStringLiteral("確率変更"));
    Label2->move(120, 360, 1000, 255);
    Label2->setCaption(QStringLiteral("ループ回数："));
    Label2->setBackStyle(0);
    Label1->move(1140, 345, 360, 255);
    Label1->setAlignment(1);
    Label1->setBorderStyle(1);
    Label1->setBackColor(kWhite);
    UpDown1->move(1530, 315, 255, 315);
    // prcTkHyouji checks the stored loop count against the same 1 to 3.
    UpDown1->setRange(1, 3);
    Command3->move(1860, 300, 2220, 345);
    Command3->setCaption(QStringLiteral("この統計で確率アップ(&E)"));
    Command3->setToolTipText(QStringLiteral("この統計で強弱を強調してループ回数分の確率アップを行います"));
    Shape1->move(120, 780, 3015, 240);
    // Shape1 is the outline of the progress bar and Shape2 its filling. Both start at the same
    // corner, and Shape2's width runs from 0 up to Shape1's width.
    Shape1->setBorderColor(kBlack);
    Shape2->move(120, 780, 0, 240);
    Shape2->setFillStyle(0);
    Shape2->setFillColor(0xFF8080);
    Shape2->setBorderStyle(0);

    struct Button { CommandButton* b; int left, top, width; const char* caption; const char* tip; };
    const Button buttons[] = {
        {Command10, tx, 3120, 4200, "確率アップの取り消し(&K)",
         "「この統計で確率アップ」を行った場合、内部的な値を元に戻す事が出来ます"},
        {Command6, tx, 3540, 2085, "すべて色選択(&G)", "すべてのラベルを色選択します"},
        {Command7, tx + 2115, 3540, 2085, "色選択解除(&H)", "すべての色選択を解除します"},
        {Command8, tx, 3960, 4200, "表示をデフォルトに戻す(&J)", "表示されているラベルの数値をデフォルトに戻します"},
        {Command13, tx, 4380, 1740, "色選択をメモに入力(&I)", ""},
        {Command2, tx + 1770, 4380, 840, "メモ(&F)", "「メモ」を起動していない場合は別ウィンドウで起動します"},
        {Command11, tx + 2640, 4380, 330, "？", ""},
        {Command1, tx + 3000, 4380, 1200, "閉じる(&L)", "「統計」を閉じます"},
    };
    for (const Button& b : buttons) {
        b.b->move(b.left, b.top, b.width, 360);
        b.b->setCaption(QString::fromUtf8(b.caption));
        // An empty tip leaves the button without one here. Command11 gets its tip in prcTkHyouji
        // and again on mouse movement.
        if (*b.tip)
            b.b->setToolTipText(QString::fromUtf8(b.tip));
    }
}

// ---- helpers ----------------------------------------------------------------------------

void frmTk::info(const QString& text)
{
    unloadWait(app_);
    msgBox(app_, text, MsgIcon::Information);
}

// The background colour itself is the mark, with no separate flag, so recolouring lblB for another
// purpose would change the selection.
bool frmTk::marked(int i) const
{
    return lblB[i]->backColor() == kWeightMarked;
}

void frmTk::setMarked(int i, bool on)
{
    lblB[i]->setBackColor(on ? kWeightMarked : kWhite);
}

// Reads the number back from the caption, so edits made by the user count from then on as if they
// had been drawn.
int frmTk::count(int i) const
{
    return int(vbVal(lblB[i]->caption()));
}

// Takes a copy of all labels at once; writeCounts is the way back.
weights::Counts frmTk::countsShown() const
{
    weights::Counts c{};
    for (int i = 0; i < kNumbers; ++i)
        c[i] = count(i);
    return c;
}

void frmTk::writeCounts(const weights::Counts& c)
{
    for (int i = 0; i < kNumbers; ++i)
        lblB[i]->setCaption(QString::number(c[i]));
}

// ---- opening and the counts ------------------------------------------------------------

void frmTk::Form_Load()
{
    // Closing leaves this flag at 1, and a raise would take that as a request to stop.
    bytTkStop = 0;
    prcTkHyouji();
}

// Rebuilds the whole display from the details grid and the stored settings. Command8 calls it as
// well as Form_Load, so whatever was edited or lowered in the labels is replaced by a new count.
void frmTk::prcTkHyouji()
{
    AppState& st = app_.st;
    Form* details = FormRegistry::find(kDetails);
    if (details)
        details->setEnabled(false);

    // The details screen's caption label ends in "データ数：" and its row count.
    int n = 0;
    // The search text is five characters long, hence at + 5: a caption ending in "データ数：120" gives
    // n = 120. If the text is not found, n stays 0 and no row is counted.
    const QString text = screenCaption(details, QStringLiteral("Label1"));
    if (const int at = text.indexOf(QStringLiteral("データ数：")); at >= 0)
        n = int(vbVal(text.mid(at + 5)));

    // Counted in full integers: on the whole history most numbers are drawn far more
    // than 255 times.
    weights::Counts counts{};
    // Found by type and object name. Without the details screen or its grid, the counts stay zero
    // and the rest of the display is still set up.
    auto* grid = details ? details->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid2")) : nullptr;
    if (grid) {
        // text() reads the grid's current cell, so the column is chosen once here and rowText only
        // moves the row. The grid's current cell is moved by this.
        grid->setCol(3);
        // Never past the grid's last row: a caption that claims more rows than the
        // grid holds must not count the last row again and again.
        const int last = std::min(n, grid->rows() - 1);
        const auto rowText = [grid](int r) {
            grid->setRow(r + 1);
            return grid->text();
        };
        // A program end part-way still shows what was counted: the window goes with it.
        const LoopCtl ctl{app_.svc.pump, &st.bytEnd, nullptr};
        // An empty grid would make last -1; the lower bound turns that into no rows.
        counts = weights::countRows(std::max(last, 0), rowText, 0, ctl).counts;
    }
    doEvents(app_);
    writeCounts(counts);

    // A value out of range, such as a 0 that was never set, is replaced in the shared state too,
    // so runRaise can take its pass count straight from there.
    if (st.bytTkLoop < 1 || st.bytTkLoop > 3)
        st.bytTkLoop = 3;
    // Copied first because UpDown1_Change writes the same state field. The label is set directly
    // as well, so it does not depend on setValue raising a Change.
    const int loop = st.bytTkLoop;
    UpDown1->setValue(loop);
    Label1->setCaption(QString::number(loop));
    // The three edit values share the limits of valueFilter, 1 to 100, and fall back to 1.
    if (st.bytTkPlus < 1 || st.bytTkPlus > 100)
        st.bytTkPlus = 1;
    if (st.bytTkMinus < 1 || st.bytTkMinus > 100)
        st.bytTkMinus = 1;
    if (st.bytTkSet < 1 || st.bytTkSet > 100)
        st.bytTkSet = 1;
    Text1->setText(QString::number(st.bytTkPlus));
    Text2->setText(QString::number(st.bytTkMinus));
    Text3->setText(QString::number(st.bytTkSet));
    if (st.intTkIjou < 1 || st.intTkIjou > 500)
        st.intTkIjou = 1;
    const int ijou = st.intTkIjou;
    UpDown2->setValue(ijou);
    Label3->setCaption(QString::number(ijou));

    Shape2->setWidth(0);
    // bytTkUp lives in the shared state, so a raise can still be undone after this window has been
    // closed and opened again.
    Command10->setEnabled(st.bytTkUp == 1);
    Command11->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                                : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
}

void frmTk::prcTkColorClear()
{
    doEvents(app_);
    for (int i = 0; i < kNumbers; ++i)
        setMarked(i, false);
}

// Toggles the mark: a white label becomes marked, and one of any other colour becomes white. The
// number label and the count label act alike.
void frmTk::lblA_Click(int i)
{
    setMarked(i, lblB[i]->backColor() == kWhite);
}

void frmTk::lblB_Click(int i)
{
    setMarked(i, lblB[i]->backColor() == kWhite);
}

void frmTk::UpDown1_Change()
{
    app_.st.bytTkLoop = uint8_t(UpDown1->value());
    Label1->setCaption(QString::number(UpDown1->value()));
}

void frmTk::UpDown2_Change()
{
    // The threshold goes up to 500, which would not fit the eight bits used for the loop count.
    app_.st.intTkIjou = int16_t(UpDown2->value());
    Label3->setCaption(QString::number(UpDown2->value()));
}

// ---- value boxes and the edits of marked counts ------------------------------------------

void frmTk::valueFilter(TextBox* box)
{
    const QString t = box->text();
    // The pair is tried before the single characters, so a CR LF break goes out in one step.
    for (const QString& brk : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        if (t.contains(brk)) {
            QString stripped = t;
            stripped.remove(brk);
            box->setText(stripped);
            return;
        }
    }
    // Empty is accepted silently. The refusals below empty the box themselves, and a Change raised
    // by that must not bring up a second message.
    if (t.isEmpty())
        return;
    // Only ASCII digits pass, so a minus sign, a decimal point or a full-width digit is refused.
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            info(QStringLiteral("数字以外及びマイナスの値は使用できません。"));
            box->setText(QString());
            return;
        }
    }
    // Compared as a double, so a very long row of digits is refused before anything converts it to
    // int. 100 passes; 0 and 101 do not.
    const double v = vbVal(t);
    if (v < 1 || v > 100) {
        info(QStringLiteral("1～100までの数値のみ使用出来ます。"));
        box->setText(QString());
    }
}

void frmTk::Text1_Change() { valueFilter(Text1); }
void frmTk::Text2_Change() { valueFilter(Text2); }
void frmTk::Text3_Change() { valueFilter(Text3); }

// Changes all marked counts or none. Plus and Minus first check every marked label and return at
// the first one that would leave the range; only then does a second loop write.
void frmTk::editMarked(Edit kind, TextBox* box)
{
    const QString text = box->text();
    const int v = int(vbVal(text));
    // Catches the empty box, which valueFilter lets through.
    if (text.isEmpty() || v <= 0) {
        info(QStringLiteral("テキストの値が0もしくは何も入力されていません。"));
        return;
    }
    doEvents(app_);
    // Set needs no check against the old counts, since the typed value alone decides the result.
    if (kind == Edit::Set) {
        for (int i = 0; i < kNumbers; ++i)
            if (marked(i))
                lblB[i]->setCaption(text);
        return;
    }
    for (int i = 0; i < kNumbers; ++i) {
        if (!marked(i))
            continue;
        // The result may be 100 but not more: 95 plus 5 passes, 96 plus 5 refuses the whole edit.
        // A marked label whose drawn count is already above 100 refuses it too.
        if (kind == Edit::Plus && count(i) + v > 100) {
            info(QStringLiteral("プラスすると100以上の値になってしまうラベルがあります。"));
            return;
        }
        // At least 1 must remain: 5 minus 4 passes, 5 minus 5 is refused.
        if (kind == Edit::Minus && count(i) - v <= 0) {
            info(QStringLiteral("マイナスすると0以下の値になってしまうラベルがあります。"));
            return;
        }
    }
    doEvents(app_);
    for (int i = 0; i < kNumbers; ++i)
        if (marked(i))
            lblB[i]->setCaption(QString::number(kind == Edit::Plus ? count(i) + v : count(i) - v));
}

void frmTk::Command4_Click()
{
    // Reset even if the command is then refused as busy, because the flag belongs to a press on
    // the raise button and not to this click.
    app_.st.bytMouseDown = 0;
    if (app_.st.bytBusy == 1)
        return;
    // Declared after the busy test and kept to the end of the function, so it also covers the
    // early returns inside editMarked.
    CommandGuard cmd(app_.st, this);
    editMarked(Edit::Plus, Text1);
}

void frmTk::Command5_Click()
{
    app_.st.bytMouseDown = 0;
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    editMarked(Edit::Minus, Text2);
}

void frmTk::Command9_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    editMarked(Edit::Set, Text3);
}

void frmTk::Command12_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    doEvents(app_);
    // The old marks go first, so the result is a new selection and not an addition to the previous
    // one.
    for (int i = 0; i < kNumbers; ++i)
        setMarked(i, false);
    doEvents(app_);
    // Compares the counts as they now stand in the labels, edits included. With a threshold of 5,
    // a count of 4 stays white while 5 and 6 are marked.
    for (int i = 0; i < kNumbers; ++i)
        if (count(i) >= app_.st.intTkIjou)
            setMarked(i, true);
}

void frmTk::Command6_Click()
{
    app_.st.bytMouseDown = 0;
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    doEvents(app_);
    for (int i = 0; i < kNumbers; ++i)
        setMarked(i, true);
}

void frmTk::Command7_Click()
{
    app_.st.bytMouseDown = 0;
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    prcTkColorClear();
}

void frmTk::Command8_Click()
{
    app_.st.bytMouseDown = 0;
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // prcTkHyouji rewrites captions but leaves the backgrounds alone, so the marks need their own
    // clearing.
    prcTkColorClear();
    prcTkHyouji();
    info(QStringLiteral("デフォルトに戻しました。"));
}

// ---- the memo ---------------------------------------------------------------------------

void frmTk::Command13_Click()
{
    app_.st.bytMouseDown = 0;
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    doEvents(app_);
    // The marks are copied before the memo and the question come up, so what is written is the
    // selection at the time of the click.
    MemoMarkSet mine{};
    bool any = false;
    // The |= evaluates its right side each time. A short-circuiting || would stop filling mine
    // after the first mark.
    for (int i = 0; i < kNumbers; ++i)
        any |= (mine[i] = marked(i));
    if (!any) {
        info(QStringLiteral("色選択が見つかりませんでした。"));
        return;
    }
    // The memo is brought up before it is asked for marks of its own.
    bringUpMemo(app_);
    doEvents(app_);
    // No question is put while the program is ending. Otherwise No and Cancel both leave the
    // memo's marks as they were.
    if (anyMemoMark(app_) && app_.st.bytEnd == 0) {
        unloadWait(app_);
        if (msgBox(app_, QStringLiteral("メモに色選択がありますが、そのまま上書きしますか？"), MsgIcon::Question,
                   MsgButtons::YesNoCancel) != MsgAnswer::Yes) {
            return;
        }
    }
    doEvents(app_);
    writeMemoMarks(app_, mine);
}

void frmTk::Command2_Click()
{
    app_.st.bytMouseDown = 0;
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    bringUpMemo(app_);
}

void frmTk::Command11_Click()
{
    app_.st.bytMouseDown = 0;
    helpCommand(app_);
}

void frmTk::Command11_MouseMove()
{
    // Worked out anew on each movement, so the tip does not stay at what held when the window was
    // opened.
    Command11->setToolTipText(helpToolTip(app_));
}

// ---- the raise --------------------------------------------------------------------------

void frmTk::setRaiseControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{UpDown1, UpDown2, Command12, Command4, Command5, Command9,
                                                      Command2, Command6, Command7, Command8, Command11})
        w->setEnabled(on);
}

// One pass: lowers the shown counts, writes them back and appends entries for them to lst1Temp.
// The next pass starts from the labels this one has written.
void frmTk::prcTkKakurituUp()
{
    // A close of the window (bytTkStop) ends the pass at the step where it is seen,
    // like the program's end: the pass then appends nothing.
    const LoopCtl ctl{app_.svc.pump, &app_.st.bytEnd, nullptr, &bytTkStop};
    // The labels take the lowered counts once, and only when they all came down.
    weights::Counts c = countsShown();
    const weights::Counts before = c;
    // False means the lowering was interrupted. The partly lowered copy is dropped and the labels
    // keep their old counts.
    if (!weights::lowerToOne(c, ctl))
        return;
    if (c != before)
        writeCounts(c);
    // Without the main window there is no list to append to, and the pass ends with only the
    // labels changed.
    QStringList* extras = app_.fMain ? &app_.fMain->lst1Temp : nullptr;
    if (!extras)
        return;
    // Tested before appending, so a list exactly at the limit still takes one more pass.
    if (extras->size() > weights::kExtraLimit) {
        info(QStringLiteral("リストの限界値に近くなりました、これ以上はデータを追加できません。"));
        Shape2->setWidth(Shape1->width());
        // Tells runRaise to leave its loop without the completion message.
        bytTkStop = 1;
        return;
    }
    weights::appendExtras(c, *extras, ctl);
}

// Runs the raise on the mouse press and makes the click that follows do nothing. A click without a
// press before it, as from the keyboard, runs the raise itself.
void frmTk::raise(bool mouse)
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    if (!mouse && CommandGuard::clickEndsPress(st))
        return;
    // Kept as a function of its own so that each of its early returns comes back here and the
    // press is still recorded.
    runRaise();
    // The press that ran the raise is followed by its click: that click only
    // clears the flag, whatever way the raise ended.
    if (mouse)
        CommandGuard::ranOnPress(st);
}

void frmTk::runRaise()
{
    AppState& st = app_.st;
    CommandGuard cmd(st, this);
    bytTkStop = 0;
    Shape2->setWidth(0);
    // The guard passes true for locked, while setRaiseControls expects true for enabled, hence the
    // negation.
    cmd.lock([this](bool on) { setRaiseControls(!on); });
    doEvents(app_);

    // An empty text means the counts are accepted; anything else is the message to show, and no
    // pass is run.
    const QString refusal = weights::raiseRefusal(countsShown());
    if (!refusal.isEmpty()) {
        info(refusal);
        bytTkStop = 0;
        return;
    }

    Shape2->setWidth(0);
    doEvents(app_);
    // Taken once, so a change of the setting while events are pumped cannot alter the number of
    // passes.
    const int passes = st.bytTkLoop;
    // Integer division, guarded against zero passes. A width of 100 and 3 passes give steps of 33,
    // which end at 99; the full width set after the loop closes the gap.
    const int stepWidth = passes > 0 ? Shape1->width() / passes : Shape1->width();
    for (int j = 1; j <= passes; ++j) {
        prcTkKakurituUp();
        // Checked before the bar grows, so an interrupted pass is not shown as done.
        if (bytTkStop == 1 || st.bytEnd == 1)
            break;
        Shape2->setWidth(std::min(Shape1->width(), Shape2->width() + stepWidth));
    }
    if (bytTkStop == 1 || st.bytEnd == 1) {
        bytTkStop = 0;
        return;
    }
    Shape2->setWidth(Shape1->width());
    info(QStringLiteral("「この統計で確率アップ」コマンドが完了しました。"));
    // Set only after all passes have run; a stopped raise returns above and leaves these flags as
    // they were.
    st.bytKakurituSettei = 1;
    st.bytTkUp = 1;
    Command10->setEnabled(true);
}

void frmTk::Command3_MouseDown()
{
    // Any button: a right or middle press is followed by no Click, and its flag
    // goes with its release.
    raise(true);
}

void frmTk::Command3_Click()
{
    raise(false);
}

// Empties lst1Temp entirely, so it takes back all raises together and not just the last. The
// lowered counts in the labels stay; Command8 brings the drawn ones back.
void frmTk::Command10_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    if (app_.fMain)
        app_.fMain->lst1Temp.clear();
    Shape2->setWidth(0);
    info(QStringLiteral("「確率アップの取り消し」を行いました。"));
    Command10->setEnabled(false);
    st.bytTkUp = 0;
}

// ---- closing and resizing ----------------------------------------------------------------

void frmTk::Command1_Click()
{
    app_.st.bytMouseDown = 0;
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // Set ahead of unload, which leads on to Form_QueryUnload.
    bytTkStop = 1;
    unload(UnloadMode::Code);
}

// Leaves the cancel argument untouched, so this handler never holds up a close. A raise pumps
// events and can be interrupted by one; the flag then makes its loops end.
void frmTk::Form_QueryUnload(bool&, UnloadMode)
{
    bytTkStop = 1;
    if (Form* details = FormRegistry::find(kDetails))
        details->setEnabled(true);
    app_.st.bytErr = 0;
    clearBusyOutsideStep(app_);
}

} // namespace hk
