/*
 * Shows and edits one weight per number and turns the weights into the list of numbers that the
 * main window holds in List1. A weight's caption, its spinner and its running change belong
 * together: a moved spinner runs Upd_Change, which updates the other two, while setWeight writes a
 * weight without counting a change. The caption's background colour is the mark by which several
 * commands choose their weights. Weights come from past draws, from List1 or from a file, and go
 * back to List1 through prcEstTekiyou. Spinner changes count only while bytEstJunbi is 1, and the
 * weight commands start only while bytBusy is not 1.
 */
#include "tools/weights/frmest.h"

#include "core/commandguard.h"
#include "core/memomarks.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "core/screens.h"
#include "core/waits.h"
#include "core/wizardstep.h"
#include "mainwindow/frmmain.h"
#include "platform/textfile.h"
#include "platform/vbfunc.h"
#include "tools/weights/frmtk.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>

#include <cmath>

namespace hk {

using weights::kNumbers;

namespace {

const QString kLimitMessage =
    QStringLiteral("リストの限界値に近くなりました、データを適用出来ません。合計が25000以内になる様に設定して下さい。");
const QString kLimitShort = QStringLiteral("リストの限界値に近くなりました、データを適用出来ません。");
const QString kHkzFilter = QStringLiteral("HKZファイル(*.hkz)|*.hkz");
const QString kMayHoldUnseen =
    QStringLiteral("このコマンドは過去にない総数を加えた確率の設定を含んでいる場合があります。");

QString numberCaption(int n)
{
    return weights::numberText(n) + QStringLiteral("：");
}

} // namespace

frmEst::frmEst(App& app, QWidget* parent) : Form(QStringLiteral("frmEst"), parent), app_(app)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(9);
    setFont(f);

    for (int i = 0; i < kNumbers; ++i) {
        lblC.add(i, newControl<Label>(this, "lblC"));
        lblD.add(i, newControl<Label>(this, "lblD"));
        Upd.add(i, newControl<UpDown>(this, "Upd"));
        lblE.add(i, newControl<Label>(this, "lblE"));
    }
    Frame1 = newControl<Frame>(this, "Frame1");
    Text1 = newControl<TextBox>(Frame1, "Text1");
    Command13 = newControl<CommandButton>(Frame1, "Command13");
    Command15 = newControl<CommandButton>(Frame1, "Command15");
    Command16 = newControl<CommandButton>(Frame1, "Command16");
    Frame2 = newControl<Frame>(this, "Frame2");
    UpDown1 = newControl<UpDown>(Frame2, "UpDown1");
    Label1 = newControl<Label>(Frame2, "Label1");
    Command10 = newControl<CommandButton>(Frame2, "Command10");
    Frame3 = newControl<Frame>(this, "Frame3");
    UpDown2 = newControl<UpDown>(Frame3, "UpDown2");
    Label2 = newControl<Label>(Frame3, "Label2");
    Command14 = newControl<CommandButton>(Frame3, "Command14");
    Frame4 = newControl<Frame>(this, "Frame4");
    UpDown3 = newControl<UpDown>(Frame4, "UpDown3");
    Label3 = newControl<Label>(Frame4, "Label3");
    Command17 = newControl<CommandButton>(Frame4, "Command17");
    Command6 = newControl<CommandButton>(this, "Command6");
    Command7 = newControl<CommandButton>(this, "Command7");
    Command9 = newControl<CommandButton>(this, "Command9");
    Command11 = newControl<CommandButton>(this, "Command11");
    Command12 = newControl<CommandButton>(this, "Command12");
    Command18 = newControl<CommandButton>(this, "Command18");
    Command23 = newControl<CommandButton>(this, "Command23");
    Command24 = newControl<CommandButton>(this, "Command24");
    Command8 = newControl<CommandButton>(this, "Command8");
    Command4 = newControl<CommandButton>(this, "Command4");
    Command1 = newControl<CommandButton>(this, "Command1");
    Command3 = newControl<CommandButton>(this, "Command3");
    Command5 = newControl<CommandButton>(this, "Command5");
    Command21 = newControl<CommandButton>(this, "Command21");
    Command20 = newControl<CommandButton>(this, "Command20");
    Command2 = newControl<CommandButton>(this, "Command2");
    Command22 = newControl<CommandButton>(this, "Command22");

    // The index is captured by value, so each handler keeps its own number after the loop has
    // moved on.
    for (int i = 0; i < kNumbers; ++i) {
        Upd[i]->Change = [this, i] { Upd_Change(i); };
        lblC[i]->Click = [this, i] { lblC_Click(i); };
        lblD[i]->Click = [this, i] { lblD_Click(i); };
    }
    Text1->Change = [this] { Text1_Change(); };
    UpDown1->Change = [this] { UpDown1_Change(); };
    UpDown2->Change = [this] { UpDown2_Change(); };
    UpDown3->Change = [this] { UpDown3_Change(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Command16->Click = [this] { Command16_Click(); };
    Command17->Click = [this] { Command17_Click(); };
    Command17->MouseDown = [this](int, int, double, double) { Command17_MouseDown(); };
    Command18->Click = [this] { Command18_Click(); };
    Command20->Click = [this] { Command20_Click(); };
    Command21->Click = [this] { Command21_Click(); };
    Command22->Click = [this] { Command22_Click(); };
    Command22->MouseMove = [this](int, int, double, double) { Command22_MouseMove(); };
    Command23->Click = [this] { Command23_Click(); };
    Command24->Click = [this] { Command24_Click(); };
}

void frmEst::designControls()
{
    setCaption(QStringLiteral("Hoshikazu  確率"));
    QWidget::resize(twipsToPx(11400), twipsToPx(6300));
    setBackColor(0xE0F0F0);

    for (int i = 0; i < kNumbers; ++i) {
        // Fifteen numbers to a column, filled downwards: i = 17, the number 18, stands in the
        // second column and third row, at x = 2520 and y = 840.
        const int x = 120 + (i / 15) * 2400;
        const int y = 120 + (i % 15) * 360;
        lblC[i]->move(x, y, 480, 255);
        lblC[i]->setCaption(numberCaption(i + 1));
        lblC[i]->setBackStyle(0);
        lblD[i]->move(x + 480, y, 720, 255);
        lblD[i]->setBackColor(kWhite);
        lblD[i]->setAlignment(1);
        lblD[i]->setBorderStyle(1);
        lblD[i]->setCaption(QStringLiteral("1"));
        // The spinner's design place lies a little low; the opening lifts it beside
        // its weight.
        Upd[i]->move(x + 1215, y + 30, 255, 285);
        Upd[i]->setRange(1, 3000);
        Upd[i]->setValue(1);
        lblE[i]->move(x + 1500, y, 780, 255);
        lblE[i]->setBackStyle(0);
        lblE[i]->setCaption(QString());
    }

    const int tx = 7380;
    Frame1->move(tx, 60, 3900, 780);
    Frame1->setCaption(QStringLiteral("橙色に選択した数値の一括変更"));
    Text1->move(120, 360, 720, 285);
    Text1->setMaxLength(5);
    Text1->setBackColor(0xC0FFC0);
    Command13->move(900, 330, 1215, 330);
    Command13->setCaption(QStringLiteral("一括変更(&S)"));
    Command13->setToolTipText(QStringLiteral("テキストボックスに入力した数値で一括変更します"));
    Command15->move(2220, 330, 780, 330);
    Command15->setCaption(QStringLiteral("↑(&Q)"));
    Command15->setToolTipText(QStringLiteral("橙色選択した数値に1ずつ足します"));
    Command16->move(3060, 330, 780, 330);
    Command16->setCaption(QStringLiteral("↓(&R)"));
    Command16->setToolTipText(QStringLiteral("橙色選択した数値から1ずつ引きます"));

    struct Tool { Frame* f; UpDown* u; Label* l; CommandButton* c; const char* caption; const char* button;
                  const char* tip; int top; };
    const Tool tools[] = {
        {Frame2, UpDown1, Label1, Command10, "数値以上を選択", "選択(&U)", "数値以上の値のラベルを橙色選択します", 900},
        {Frame3, UpDown2, Label2, Command14, "上位を選択", "選択(&V)", "設定した順位のラベルを橙色選択します", 1740},
        {Frame4, UpDown3, Label3, Command17, "数値の多い所を強調", "強調(&W)",
         "左側数値の個数の上位をより強調した数値にします", 2580},
    };
    // The three tools share one layout and differ in their texts and their top. The table holds
    // plain char literals, so the texts are decoded as UTF-8.
    for (const Tool& t : tools) {
        t.f->move(tx, t.top, 3900, 780);
        t.f->setCaption(QString::fromUtf8(t.caption));
        t.l->move(120, 375, 720, 255);
        t.l->setAlignment(1);
        t.l->setBorderStyle(1);
        t.l->setBackColor(kWhite);
        t.u->move(870, 345, 255, 315);
        t.c->move(1320, 330, 1335, 330);
        t.c->setCaption(QString::fromUtf8(t.button));
        t.c->setToolTipText(QString::fromUtf8(t.tip));
    }
    // The upper ends fit the narrower state fields to which the Change handlers cast: 9999 an
    // int16_t, 43 and 21 a uint8_t. Check those casts before widening a range.
    UpDown1->setRange(1, 9999);
    UpDown2->setRange(1, 43);
    UpDown3->setRange(3, 21);

    struct Button { CommandButton* b; int left, top, width; const char* caption; const char* tip; };
    const Button buttons[] = {
        {Command6, tx, 3480, 1920, "デフォルトの値を表示(&E)", "「確率」フォームを起動した時の値を表示します"},
        {Command7, tx + 1980, 3480, 1920, "現在の設定状況(&F)", "内部的なデータを表示します"},
        {Command9, tx, 3870, 1920, "すべて色選択(&L)", "すべてのラベルを橙色選択します"},
        {Command11, tx + 1980, 3870, 1920, "すべて色解除(&M)", "すべてのラベルの橙色選択を解除します"},
        {Command12, tx, 4260, 1920, "すべてを１にする(&G)", "すべての「01」～「43」のデータを「1」にします"},
        {Command18, tx + 1980, 4260, 1920, "すべてに10プラス(&H)", "すべての「01」～「43」のデータに「10」をプラスします"},
        {Command23, tx, 4650, 1920, "色選択をメモに入力(&I)",
         "色選択した「01」～「43」の数字を「メモ」フォームに反映します"},
        {Command24, tx + 1980, 4650, 1920, "メモから入力(&J)",
         "「メモ」フォームにある「01」～「43」の数字の色選択を「確率」フォームの「01」～「43」の数字部分に反映します。"},
        {Command3, tx, 5040, 1920, "簡単保存(&D)", "簡単に保存します"},
        {Command5, tx + 1980, 5040, 1920, "簡単ファイルを開く(&C)", "簡単にファイルを開きます"},
        {Command21, tx, 5430, 1920, "名前を付けて保存(&B)", "現在の設定を名前を付けて保存します"},
        {Command20, tx + 1980, 5430, 1920, "ファイルを開く(&A)", "保存してあるデータがある場合はファイルを開きます"},
        {Command8, 7500 - 120, 5880, 900, "メモ(&K)", "「メモ」フォームを起動していない場合は起動します"},
        {Command22, tx + 960, 5880, 330, "？", ""},
        {Command4, tx + 1350, 5880, 840, "適用(&N)", "設定を反映させます"},
        {Command1, tx + 2250, 5880, 780, "ＯＫ(&O)", "変更を反映して閉じます"},
        {Command2, tx + 3090, 5880, 810, "閉じる(&P)", "「確率」フォームを閉じます"},
    };
    for (const Button& b : buttons) {
        b.b->move(b.left, b.top, b.width, 360);
        b.b->setCaption(QString::fromUtf8(b.caption));
        // An empty tip is skipped: Command22 gets its text in prcEstInit and again on mouse moves.
        if (*b.tip)
            b.b->setToolTipText(QString::fromUtf8(b.tip));
    }
}

// ---- helpers ----------------------------------------------------------------------------

void frmEst::lock(bool on)
{
    setEnabled(!on);
}

// The guard receives the window's lock as a callback, so a command can return at any point without
// an unlock of its own; Command1_Click lifts it early through cmd.unlock().
void frmEst::lockFor(CommandGuard& cmd)
{
    cmd.lock([this](bool on) { lock(on); });
}

// The wait window is taken down before the message box opens, here and in warn().
void frmEst::info(const QString& text)
{
    unloadWait(app_);
    msgBox(app_, text, MsgIcon::Information);
}

void frmEst::warn(const QString& text)
{
    unloadWait(app_);
    msgBox(app_, text, MsgIcon::Exclamation);
}

void frmEst::setMarked(int i, bool on)
{
    lblD[i]->setBackColor(on ? kWeightMarked : kWhite);
}

// The caption, not the spinner, is the weight. Upd_Change relies on this: until it rewrites the
// caption, weight() still gives the value before the change.
int frmEst::weight(int i) const
{
    return int(vbVal(lblD[i]->caption()));
}

weights::Counts frmEst::weightsShown() const
{
    weights::Counts w{};
    for (int i = 0; i < kNumbers; ++i)
        w[i] = weight(i);
    return w;
}

weights::Marks frmEst::marksShown() const
{
    weights::Marks m{};
    for (int i = 0; i < kNumbers; ++i)
        m[i] = marked(i);
    return m;
}

// The captions as texts, which is the form encodeWeightFile takes.
QStringList frmEst::weightCaptions() const
{
    QStringList c;
    for (int i = 0; i < kNumbers; ++i)
        c << lblD[i]->caption();
    return c;
}

// The caption is written first so that Upd_Change, run by setValue, finds a difference of 0 and
// adds nothing to the running change. It is written again because the spinner's range starts at 1:
// for a weight of 0, which Command7 can show, a spinner that settles on 1 would put 1 in the
// caption.
void frmEst::setWeight(int i, int w)
{
    const QString t = QString::number(w);
    lblD[i]->setCaption(t);
    Upd[i]->setValue(w);
    lblD[i]->setCaption(t);
}

void frmEst::clearChanges()
{
    for (int i = 0; i < kNumbers; ++i)
        lblE[i]->setCaption(QString());
}

void frmEst::unmarkAll()
{
    for (int i = 0; i < kNumbers; ++i)
        setMarked(i, false);
}

// ---- opening and the start-up weights ---------------------------------------------------

void frmEst::Form_Load()
{
    // bytEstKidou is 1 only during the opening and tells prcEstInit to place the spinners.
    // bytEstRetry is cleared first, so a 1 found after the first pass was set during that pass and
    // asks for one more.
    bytEstJunbi = 0;
    app_.st.bytEstRetry = 0;
    bytEstKidou = 1;
    prcEstInit();
    if (app_.st.bytEstRetry == 1)
        prcEstInit();
    bytEstKidou = 0;
}

// Fills the window with the start-up weights and the stored tool settings. bytEstJunbi stays 0
// until the last line, so the spinners set here count as no change by the user. An early return
// leaves it at 0, and Command6_Click reads that as not finished.
void frmEst::prcEstInit()
{
    AppState& st = app_.st;
    bytEstJunbi = 0;
    // The frmKosu window stays disabled while this one is open; Form_QueryUnload enables it again.
    if (Form* kosu = FormRegistry::find(QStringLiteral("frmKosu")))
        kosu->setEnabled(false);
    doEvents(app_);
    // Lifts each spinner from its design place y + 30 to y. prcEstDefault clears bytEstKidou
    // before it calls this, so showing the defaults again does not lift them further.
    if (bytEstKidou == 1)
        for (int i = 0; i < kNumbers; ++i) {
            Upd[i]->setTop(Upd[i]->top() - 30);
            Upd[i]->setRange(1, 3000);
        }

    // The draws the count screen shows, its number column row by row.
    weights::Counts counts{};
    // Without a table the counts stay 0 and the weights are worked out from those zeros.
    if (IPastDrawTable* t = pastDrawTable(app_, false)) {
        const QString list = t->listOf(PastCol::Deme);
        const auto read = weights::countRows(t->listCount(list), [t, &list](int r) { return t->listItem(list, r); },
                                             17, LoopCtl{app_.svc.pump, &app_.st.bytEnd, nullptr});
        if (read.ended)
            return;
        counts = read.counts;
    }
    // The weights are complete before the first is shown, so a program end noticed here leaves the
    // old ones on the screen.
    const weights::Counts w = weights::weightsFromCounts(counts);
    if (st.bytEnd == 1)
        return;
    if (app_.fMain)
        app_.fMain->List2.clear();

    for (int i = 0; i < kNumbers; ++i) {
        doEvents(app_);
        setWeight(i, w[i]);
    }
    // A stored setting outside its range is replaced, not clamped: three stored zeros become 1, 5
    // and 18.
    if (st.intEstIjou < 1 || st.intEstIjou > 3000)
        st.intEstIjou = 1;
    if (st.bytEstJoui < 1 || st.bytEstJoui > 43)
        st.bytEstJoui = 5;
    if (st.bytEstKyouchou < 3 || st.bytEstKyouchou > 21)
        st.bytEstKyouchou = 18;
    const int ijou = st.intEstIjou, joui = st.bytEstJoui, kyouchou = st.bytEstKyouchou;
    Label1->setCaption(QString::number(ijou));
    UpDown1->setValue(ijou);
    Label2->setCaption(QString::number(joui));
    UpDown2->setValue(joui);
    Label3->setCaption(QString::number(kyouchou));
    UpDown3->setValue(kyouchou);
    Command22->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                                : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
    // Set last: from here on Upd_Change treats a moved spinner as a change by the user.
    bytEstJunbi = 1;
}

// Shows the start-up weights again, without marks or running changes. Command4 is enabled because
// the weights shown may now differ from those in List1.
void frmEst::prcEstDefault()
{
    Command4->setEnabled(true);
    doEvents(app_);
    unmarkAll();
    bytEstKidou = 0;
    prcEstInit();
    doEvents(app_);
    clearChanges();
}

void frmEst::Upd_Change(int i)
{
    if (bytEstJunbi != 1)
        return;
    const int v = Upd[i]->value();
    // Worked out before the caption is rewritten, as weight() must still give the old value. With
    // a running change of 3 and a weight going from 10 to 12 the new change is 3 + (12 - 10) = 5.
    const int change = int(vbVal(lblE[i]->caption())) + (v - weight(i));
    lblE[i]->setCaption(QString::number(change));
    lblD[i]->setCaption(QString::number(v));
    // An enabled Command4 also records that there is something to apply; Command1_Click reads it
    // that way.
    Command4->setEnabled(true);
    if (weight(i) > weights::kWeightMax) {
        lblD[i]->setCaption(QString::number(weights::kWeightMax));
        lblE[i]->setCaption(QString::number(int(vbVal(lblE[i]->caption())) - 1));
    }
}

// A click on the number or on its weight toggles the same mark, which is kept on the weight's
// label alone.
void frmEst::lblC_Click(int i)
{
    setMarked(i, lblD[i]->backColor() == kWhite);
}

void frmEst::lblD_Click(int i)
{
    setMarked(i, lblD[i]->backColor() == kWhite);
}

void frmEst::Text1_Change()
{
    const QString t = Text1->text();
    // Removes the first kind of line break found and returns, relying on setText to raise Change
    // again for the remaining kinds and the checks below. "1", CR LF, "2", LF becomes "12", LF and
    // then "12".
    for (const QString& brk : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        if (t.contains(brk)) {
            QString stripped = t;
            stripped.remove(brk);
            Text1->setText(stripped);
            return;
        }
    }
    // An empty text is accepted without a message. The refusals below empty the box, so the Change
    // this raises ends here.
    if (t.isEmpty())
        return;
    for (QChar c : t) {
        // Compared with the ASCII digits, so full-width digits are refused, as are a minus sign
        // and a decimal point.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            info(QStringLiteral("半角数字以外及びマイナスの値は使用できません。"));
            Text1->setText(QString());
            return;
        }
    }
    const double v = vbVal(t);
    if (v > weights::kWeightMax || v < 1) {
        info(QStringLiteral("1～3000までの数値のみ使用出来ます。"));
        Text1->setText(QString());
    }
}

void frmEst::UpDown1_Change()
{
    // The setting lives in the application state, not in the window, so prcEstInit finds it again
    // at the next opening. The next two handlers do the same for theirs.
    app_.st.intEstIjou = int16_t(UpDown1->value());
    Label1->setCaption(QString::number(UpDown1->value()));
}

void frmEst::UpDown2_Change()
{
    app_.st.bytEstJoui = uint8_t(UpDown2->value());
    Label2->setCaption(QString::number(UpDown2->value()));
}

void frmEst::UpDown3_Change()
{
    // The emphasis reads its k from this field, not from Label3.
    app_.st.bytEstKyouchou = uint8_t(UpDown3->value());
    Label3->setCaption(QString::number(UpDown3->value()));
}

// ---- weight commands --------------------------------------------------------------------

void frmEst::Command6_Click()
{
    // A command that finds another one running gives up silently. The test stands before the guard
    // is made, here and in the other commands.
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    prcEstDefault();
    unloadWait(app_);
    // bytEstJunbi is 1 only when prcEstInit reached its end, so a stopped fill is not reported as
    // done.
    if (bytEstJunbi == 1)
        msgBox(app_, QStringLiteral("デフォルトの値を表示しました。"), MsgIcon::Information);
}

void frmEst::Command7_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    Command4->setEnabled(true);
    doEvents(app_);
    unmarkAll();
    weights::Counts c{};
    // Works on a copy of the list, as doEvents runs inside the loop and List1 may be replaced
    // meanwhile.
    const QStringList box = app_.fMain ? app_.fMain->List1 : QStringList();
    for (const QString& item : box) {
        doEvents(app_);
        // The weight of a number is how often it stands in the list: if 07 occurs four times, its
        // weight is 4. Items that are no number text are passed over.
        for (int n = 1; n <= kNumbers; ++n)
            if (item == weights::numberText(n)) {
                ++c[n - 1];
                break;
            }
        if (app_.st.bytEnd == 1)
            break;
    }
    doEvents(app_);
    for (int i = 0; i < kNumbers; ++i) {
        setWeight(i, c[i]);
        // Cleared after setWeight, since a weight of 0 can leave a change behind when the spinner
        // does not go below 1.
        lblE[i]->setCaption(QString());
    }
    info(QStringLiteral("現在の設定状況を表示しました。"));
}

void frmEst::Command9_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    for (int i = 0; i < kNumbers; ++i)
        setMarked(i, true);
}

void frmEst::Command11_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    unmarkAll();
}

void frmEst::Command12_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    doEvents(app_);
    for (int i = 0; i < kNumbers; ++i) {
        setWeight(i, 1);
        lblE[i]->setCaption(QString());
    }
    info(QStringLiteral("すべてを1に設定しました。"));
}

void frmEst::Command18_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    doEvents(app_);
    bool blocked = false;
    // All weights are tested before the first is changed, so either all get 10 more or none does.
    // Reaching kWeightMax exactly is refused as well.
    for (int i = 0; i < kNumbers && !blocked; ++i)
        blocked = Upd[i]->value() + 10 >= weights::kWeightMax;
    if (blocked) {
        info(QStringLiteral("一つのアップダウンコントロールの上限は3000までとしています。"));
    } else {
        doEvents(app_);
        // Only the spinner is set: Upd_Change brings the caption along and adds 10 to the running
        // change.
        for (int i = 0; i < kNumbers; ++i)
            Upd[i]->setValue(Upd[i]->value() + 10);
    }
}

void frmEst::Command13_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // Text1_Change lets only digits with a value in range stay in the box, so empty is the one
    // case left to refuse here.
    if (Text1->text().isEmpty()) {
        info(QStringLiteral("コマンドの左側のテキストボックスに数値を入力して下さい。"));
        return;
    }
    lockFor(cmd);
    doEvents(app_);
    // The weight as a plain decimal ("007" is 7), as the weight files hold it.
    const int v = int(vbVal(Text1->text()));
    for (int i = 0; i < kNumbers; ++i) {
        if (!marked(i))
            continue;
        setWeight(i, v);
        // A bulk value starts afresh, so the running change is cleared and not added up.
        lblE[i]->setCaption(QString());
    }
}

// Adds 1 to each marked weight below 1000; weights from 1000 up stay as they are, although the
// spinners go to 3000. Captions and changes follow through Upd_Change. Command15 runs it once, the
// emphasis once per step.
void frmEst::prcKyouchouPlus()
{
    doEvents(app_);
    for (int i = 0; i < kNumbers; ++i)
        if (marked(i) && Upd[i]->value() < 1000)
            Upd[i]->setValue(Upd[i]->value() + 1);
}

void frmEst::Command15_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    prcKyouchouPlus();
}

void frmEst::Command16_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    doEvents(app_);
    bool low = false;
    // One marked weight of 1 stops the whole command without a message: with 5 and 1 marked, the 5
    // stays too. This keeps the distances between the marked weights.
    for (int i = 0; i < kNumbers && !low; ++i)
        low = marked(i) && weight(i) < 2;
    if (!low) {
        doEvents(app_);
        for (int i = 0; i < kNumbers; ++i)
            if (marked(i) && Upd[i]->value() > 1)
                Upd[i]->setValue(Upd[i]->value() - 1);
    }
}

// ---- marks and the memo -----------------------------------------------------------------

void frmEst::Command23_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    doEvents(app_);
    // The marks are read before the memo window comes up and doEvents runs, so what is written
    // later is what was marked at the click.
    const weights::Marks mine = marksShown();
    if (std::find(mine.begin(), mine.end(), true) == mine.end()) {
        info(QStringLiteral("色選択が見つかりませんでした。"));
        return;
    }
    bringUpMemo(app_);
    doEvents(app_);
    // The question is left out once the program is ending. Any answer but Yes keeps the memo's
    // marks.
    if (anyMemoMark(app_) && app_.st.bytEnd == 0) {
        unloadWait(app_);
        if (msgBox(app_, QStringLiteral("メモに色選択がありますが、そのまま上書きしますか？"), MsgIcon::Question,
                   MsgButtons::YesNoCancel) != MsgAnswer::Yes) {
            return;
        }
    }
    doEvents(app_);
    MemoMarkSet out{};
    // The window's marks and the memo's are separate types, so they are copied one by one. Numbers
    // without a mark are written as well, replacing a mark the memo had.
    for (int i = 0; i < kNumbers; ++i)
        out[i] = mine[i];
    writeMemoMarks(app_, out);
}

void frmEst::Command24_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    bringUpMemo(app_);
    doEvents(app_);
    // With no mark in the memo the command stops, so an empty memo does not wipe the marks here.
    if (!anyMemoMark(app_)) {
        info(QStringLiteral("色選択が見つかりませんでした。"));
        return;
    }
    doEvents(app_);
    const weights::Marks mine = marksShown();
    if (std::find(mine.begin(), mine.end(), true) != mine.end() && app_.st.bytEnd == 0) {
        unloadWait(app_);
        if (msgBox(app_, QStringLiteral("橙色選択がありますが、そのまま上書きしますか？"), MsgIcon::Question,
                   MsgButtons::YesNoCancel) != MsgAnswer::Yes) {
            return;
        }
    }
    doEvents(app_);
    const MemoMarkSet memo = readMemoMarks(app_);
    // Replaces the marks instead of adding to them: a number unmarked in the memo loses its mark
    // here.
    for (int i = 0; i < kNumbers; ++i)
        setMarked(i, memo[i]);
}

void frmEst::Command8_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    bringUpMemo(app_);
}

void frmEst::Command2_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // Closes without applying, so changes not yet applied are lost.
    unload(UnloadMode::Code);
}

void frmEst::Command22_Click()
{
    helpCommand(app_);
}

void frmEst::Command22_MouseMove()
{
    // Fetched again on each move, not just once when the window opens.
    Command22->setToolTipText(helpToolTip(app_));
}

// ---- selection and emphasis ---------------------------------------------------------------

bool frmEst::timedCoinTwo()
{
    // A toss between 1 and 2 that is true on 2. The generator is seeded anew for each toss, after
    // prcRndTiming. selectTop gets it as a callback for the choices it leaves to chance.
    prcRndTiming(app_);
    app_.svc.random->randomize();
    return wholeFrom1To(2, rndSingle(app_), WholeArith::Single) == 2;
}

void frmEst::Command10_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    doEvents(app_);
    const double threshold = vbVal(Label1->caption());
    // The new selection replaces the old one. The threshold itself counts: with 5 set, a weight of
    // 5 is marked and one of 4 is not.
    for (int i = 0; i < kNumbers; ++i) {
        setMarked(i, false);
        if (threshold <= weight(i))
            setMarked(i, true);
    }
}

void frmEst::prcJouiSentaku()
{
    doEvents(app_);
    unmarkAll();
    // The number comes from Label2, which UpDown2_Change keeps equal to the spinner. prcKyouchou
    // depends on this when it sets UpDown2 to steer the selection.
    const int n = int(vbVal(Label2->caption()));
    // The second callback runs doEvents and then says whether an error or the program's end should
    // stop the selection. The marks are set from what selectTop returns in either case.
    const weights::Marks m = weights::selectTop(
        weightsShown(), n, [this] { return timedCoinTwo(); },
        [this] {
            doEvents(app_);
            return app_.st.bytErr == 1 || app_.st.bytEnd == 1;
        });
    for (int i = 0; i < kNumbers; ++i)
        setMarked(i, m[i]);
    if (app_.fMain)
        app_.fMain->List2.clear();
}

void frmEst::Command14_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    prcJouiSentaku();
}

// Strengthens high weights in at most k steps. Each step gets a new n, marks the n highest weights
// and adds 1 to them, so a number that is selected more often gains more. If n ran 1, 2, 3 with k
// = 3, the highest weight would gain 3, the second 2 and the third 1. The marks of the last step
// remain.
void frmEst::prcKyouchou()
{
    AppState& st = app_.st;
    doEvents(app_);
    lock(true);
    // UpDown2 serves as the step's n, so the user's setting is kept here and put back after the
    // loop; its Change handler restores the stored setting too.
    const int remembered = UpDown2->value();
    const int k = st.bytEstKyouchou;
    int n = 0;
    for (int step = 1; step <= k; ++step) {
        doEvents(app_);
        prcRndTiming(app_);
        n = weights::nextEmphasisN(k, n, [this] {
            app_.svc.random->randomize();
            return wholeFrom1To(2, rndSingle(app_), WholeArith::Single);
        });
        UpDown2->setValue(n);
        prcJouiSentaku();
        prcKyouchouPlus();
        if (UpDown2->value() >= k || st.bytEnd == 1 || st.bytErr == 1)
            break;
    }
    UpDown2->setValue(remembered);
    Label2->setCaption(QString::number(remembered));
    lock(false);
}

void frmEst::emphasis(bool mouse)
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    // The press already ran it: the click that follows the release only clears the
    // flag, so one press never runs the emphasis twice.
    if (!mouse && CommandGuard::clickEndsPress(st))
        return;
    CommandGuard cmd(st, this);
    lockFor(cmd);
    // Tests the list as it was last applied, not the weights on the screen.
    if (app_.fMain && app_.fMain->List1.size() > weights::kBoxLimit) {
        info(QStringLiteral("確率のリストが限界値近くになりました。"));
    } else {
        doEvents(app_);
        // With all weights at 1 the user is only told that such weights give no bias; the emphasis
        // runs all the same.
        bool allOne = true;
        for (int i = 0; i < kNumbers && allOne; ++i)
            allOne = weight(i) == 1;
        if (allOne)
            info(QStringLiteral(
                "すべての表示が1又は同じ数値の場合は完全なランダムによる偏りのない確率の設定になります。"));
        prcKyouchou();
        // bytErr is shared application state, so it is cleared here; left at 1, it would stop the
        // next selection in prcJouiSentaku at once.
        if (st.bytErr == 1) {
            st.bytErr = 0;
            warn(QStringLiteral("実行中にエラーしました。"));
        }
    }
    cmd.finish();
    // Noted only for a run started by the press; clickEndsPress reads it when the click arrives.
    if (mouse)
        CommandGuard::ranOnPress(st);
}

void frmEst::Command17_MouseDown()
{
    // Any button: a right or middle press is followed by no Click, and its flag
    // goes with its release.
    emphasis(true);
}

void frmEst::Command17_Click()
{
    // Does the work only for a click without a press before it, as from the keyboard.
    emphasis(false);
}

// ---- applying and the weight files -------------------------------------------------------

void frmEst::prcEstTekiyou()
{
    if (!app_.fMain)
        return;
    // Builds the list that Command7_Click counts back into weights. The loop control gets no end
    // flag, unlike the count in prcEstInit, so the program's end does not cut the list short.
    app_.fMain->List1 = weights::numberBox(weightsShown(), LoopCtl{app_.svc.pump, nullptr, nullptr});
}

void frmEst::Command4_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // Both the list in place and the one to be built must be within kBoxLimit. A refusal returns
    // before Command4 is disabled, so the changes still count as not applied.
    const qsizetype boxSize = app_.fMain ? app_.fMain->List1.size() : 0;
    if (boxSize > weights::kBoxLimit) {
        info(kLimitMessage);
        return;
    }
    doEvents(app_);
    if (weights::weightSum(weightsShown()) > weights::kBoxLimit) {
        info(kLimitMessage);
        return;
    }
    lockFor(cmd);
    // Disabled to record that nothing is waiting to be applied; the next spinner change enables it
    // again.
    Command4->setEnabled(false);
    prcEstTekiyou();
    clearChanges();
    app_.st.bytKakurituSettei = 1;
}

void frmEst::Command1_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    // Holds the first reason found, and the later tests are skipped once it is set. The window
    // closes only if it stays empty.
    QString refusal;
    for (int i = 0; i < kNumbers && refusal.isEmpty(); ++i)
        if (Upd[i]->value() > weights::kWeightMax || weight(i) > weights::kWeightMax)
            refusal = QStringLiteral("数値の上限は3000までとしています。");
    if (refusal.isEmpty() && app_.fMain && app_.fMain->List1.size() > weights::kBoxLimit)
        refusal = kLimitShort;
    if (refusal.isEmpty() && weights::weightSum(weightsShown()) > weights::kBoxLimit)
        refusal = kLimitShort;
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    // When Command4 is disabled the weights are already in the list, so closing leaves List1 as it
    // is.
    if (Command4->enabled()) {
        prcEstTekiyou();
        // The box now holds the user's weights: the screens that would replace it
        // must ask first, as after an apply.
        app_.st.bytKakurituSettei = 1;
    }
    // The lock's callback works on this window, so it is lifted while the window still stands.
    cmd.unlock();
    unload(UnloadMode::Code);
}

void frmEst::prcKantanHozon()
{
    // Refused before anything is written: the old file stays as it was.
    if (const QString refusal = weights::weightFileRefusal(weightsShown()); !refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    doEvents(app_);
    const QString text = weights::encodeWeightFile(weightCaptions());
    doEvents(app_);
    // One fixed file in the program's folder, replaced at each save and read back by
    // prcKantanOpen.
    if (writeTextFile(app_.st.strAppPath + QStringLiteral("Kkrt.dat"), text))
        info(QStringLiteral("「簡単保存」が完了しました。"));
    else
        warn(QStringLiteral("「簡単保存」に失敗しました。"));
}

void frmEst::Command3_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    lockFor(cmd);
    prcKantanHozon();
}

frmEst::ReadEnd frmEst::readWeightFile(const QString& path)
{
    QString text;
    if (!readTextFile(path, &text))
        return ReadEnd::Failed;
    doEvents(app_);
    const weights::WeightFileRead r = weights::decodeWeightFile(text);
    // The weights taken are shown before the outcome is judged, so a file that turns out bad can
    // still have changed weights on the screen.
    for (int i = 0; i < r.taken.size(); ++i)
        setWeight(i, r.taken[i]);
    switch (r.outcome) {
    case weights::WeightFileRead::Complete: return ReadEnd::Complete;
    case weights::WeightFileRead::OutOfRange: return ReadEnd::OutOfRange;
    // A broken file ends as Failed, the same as one that could not be read.
    case weights::WeightFileRead::Broken: break;
    }
    return ReadEnd::Failed;
}

void frmEst::prcKantanOpen()
{
    const QString path = app_.st.strAppPath + QStringLiteral("Kkrt.dat");
    const QFileInfo fi(path);
    if (!fi.exists()) {
        warn(QStringLiteral("ファイルが見つかりませんでした。"));
        return;
    }
    // An empty file gets its own message and is not read.
    if (fi.isFile() && fi.size() == 0) {
        warn(QStringLiteral("ファイルサイズが違います。"));
        return;
    }
    switch (readWeightFile(path)) {
    case ReadEnd::Complete:
        info(QStringLiteral("「簡単ファイルを開く」作業が完了しました。"));
        break;
    case ReadEnd::OutOfRange:
        warn(QStringLiteral("ファイルが正しくありません。"));
        break;
    case ReadEnd::Failed:
        // Only this case raises bytErr; Command5_Click then keeps the running changes on the
        // screen.
        app_.st.bytErr = 1;
        warn(QStringLiteral("「簡単ファイルを開く」際にエラーしました。"));
        break;
    }
}

void frmEst::Command5_Click()
{
    AppState& st = app_.st;
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    info(kMayHoldUnseen);
    lockFor(cmd);
    doEvents(app_);
    unmarkAll();
    // The weights from the file are on the screen only, so they must be open to applying.
    Command4->setEnabled(true);
    prcKantanOpen();
    if (st.bytErr == 1 || st.bytEnd == 1) {
        // Cleared so that the error does not stop a later command; the window stays usable.
        st.bytErr = 0;
    } else {
        doEvents(app_);
        clearChanges();
    }
}

void frmEst::Command20_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    info(kMayHoldUnseen);
    const QString path = app_.svc.dialogs
                             ? app_.svc.dialogs->openFileName(QStringLiteral("ファイルを開く"), app_.st.strAppPath,
                                                              kHkzFilter)
                             : QString();
    // Without a dialog service the path is empty, as after a cancel. QFileInfo gives size 0 for a
    // missing file too, so both end here without a message.
    if (path.isEmpty() || QFileInfo(path).size() == 0) {
        return;
    }
    // The comparison is case-sensitive, so a name ending in .HKZ is refused.
    if (path.right(4) != QStringLiteral(".hkz")) {
        warn(QStringLiteral("ファイルの拡張子が「.hkz」ではありません。"));
        return;
    }
    // Command4 is not enabled here directly: Upd_Change does it when setWeight moves a spinner.
    switch (readWeightFile(path)) {
    case ReadEnd::Complete:
        clearChanges();
        info(QStringLiteral("ファイルを開く作業が完了しました。"));
        break;
    case ReadEnd::OutOfRange:
        warn(QStringLiteral("ファイルが正しくありません。"));
        break;
    case ReadEnd::Failed:
        warn(QStringLiteral("ファイルを開く作業に失敗しました。"));
        break;
    }
}

void frmEst::Command21_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // Refused before the file is chosen, so no file is replaced by one the screen
    // could not open again.
    if (const QString refusal = weights::weightFileRefusal(weightsShown()); !refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    const QString path = app_.svc.dialogs
                             ? app_.svc.dialogs->saveFileName(QStringLiteral("名前を付けて保存"), app_.st.strAppPath,
                                                              QStringLiteral("HKZファイル(*.hkz)|*.hkz;*.hkz"))
                             : QString();
    if (path.isEmpty()) {
        return;
    }
    // A name without the extension is refused, not completed, so the save has to be started again.
    if (path.right(4) != QStringLiteral(".hkz")) {
        QApplication::beep();
        warn(QStringLiteral("拡張子が「.hkz」ではありません"));
        return;
    }
    doEvents(app_);
    const QString text = weights::encodeWeightFile(weightCaptions());
    doEvents(app_);
    // Only a failure is reported; a finished save shows no message.
    if (!writeTextFile(path, text))
        warn(QStringLiteral("ファイル保存エラー"));
}

// ---- closing ---------------------------------------------------------------------------

void frmEst::Form_QueryUnload(bool&, UnloadMode)
{
    // Runs however the window is closed and leaves both parameters alone, so it does not refuse.
    // It undoes what the opening did to frmKosu, which would otherwise stay disabled.
    if (app_.fMain)
        app_.fMain->List2.clear();
    if (Form* kosu = FormRegistry::find(QStringLiteral("frmKosu")))
        kosu->setEnabled(true);
    clearBusyOutsideStep(app_);
}

void wireWeightScreens(App& app)
{
    // Registers how to make each window under its name; nothing is created yet. The lambdas hold a
    // reference to app, so it must outlive the registrations.
    app.windows.add(QStringLiteral("frmEst"), [&app]() -> Form* { return new frmEst(app); });
    app.windows.add(QStringLiteral("frmTk"), [&app]() -> Form* { return new frmTk(app); });
}

} // namespace hk
