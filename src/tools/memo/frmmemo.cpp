/*
 * Loads a free text and 43 number marks from two files when the memo window opens, lets the user
 * edit them, and writes them back at closing. The marks have no store of their own: the back
 * colours of the number buttons are the data, and marksText turns them into the saved form. The
 * opening records whether each file held content and what the window then showed, and the savers
 * compare against that to decide whether to write. A saver that wants the window kept open sets
 * bytMemoNoClose, which Form_QueryUnload turns into a cancelled close.
 */
#include "tools/memo/frmmemo.h"

#include "core/commandguard.h"
#include "core/files.h"
#include "core/msg.h"
#include "core/waits.h"
#include "mainwindow/frmmain.h"
#include "platform/textfile.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>

namespace hk {

namespace {

// Must differ from kWhite, because Command3_Click tells by this colour whether there is something
// to reset.
constexpr Color kResetMarked = 0xC0C0FF;

// Missing and Empty leave nothing on disk to protect, while Read and Failed both mean content that
// a closing may replace only after a change.
enum class RawRead { Missing, Empty, Read, Failed };

// A missing or empty file is simply nothing to read; anything else that stops the
// read (a folder of that name, no permission, an I/O error) is a failure.
RawRead readRaw(const QString& path, QByteArray* bytes)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return RawRead::Missing;
    // The size counts for a regular file only, so a folder that reports size 0 falls through to
    // Failed instead of passing as Empty.
    if (fi.isFile() && fi.size() == 0)
        return RawRead::Empty;
    if (!fi.isFile())
        return RawRead::Failed;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return RawRead::Failed;
    *bytes = f.readAll();
    // readAll hands back whatever it got even when it stops early, so only the error state tells a
    // full read from a broken one. It is taken before close(), which can clear it.
    const bool ok = f.error() == QFileDevice::NoError;
    f.close();
    return ok ? RawRead::Read : RawRead::Failed;
}

} // namespace

// Creates the controls, chains the tab order and connects the handlers; places, captions and
// colours follow in designControls.
frmMemo::frmMemo(App& app, QWidget* parent) : Form(QStringLiteral("frmMemo"), parent), app_(app)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(9);
    setFont(f);

    Text1 = newControl<TextBox>(this, "Text1");
    Label1 = newControl<Label>(this, "Label1");
    Command4 = newControl<CommandButton>(this, "Command4");
    for (int i = 0; i < 43; ++i) {
        auto* b = newControl<CommandButton>(this, "cmdD");
        cmdD.add(i, b);
    }
    Command3 = newControl<CommandButton>(this, "Command3");
    Command1 = newControl<CommandButton>(this, "Command1");
    Command2 = newControl<CommandButton>(this, "Command2");
    Command7 = newControl<CommandButton>(this, "Command7");
    Command6 = newControl<CommandButton>(this, "Command6");
    Command5 = newControl<CommandButton>(this, "Command5");
    Check1 = newControl<CheckBox>(this, "Check1");
    Check2 = newControl<CheckBox>(this, "Check2");

    // Tab order: the text, the access-key stop, the numbers, then the commands.
    QWidget* order[] = {Text1, Command4};
    // setTabOrder links two widgets at a time, so prev carries the end of the chain forward:
    // Command4, then the 43 numbers, then the command buttons and check boxes.
    QWidget* prev = order[1];
    setTabOrder(order[0], order[1]);
    for (int i = 0; i < 43; ++i) {
        setTabOrder(prev, cmdD[i]);
        prev = cmdD[i];
    }
    for (QWidget* w : {static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command7),
                       static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command5),
                       static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2)}) {
        setTabOrder(prev, w);
        prev = w;
    }

    // The index is captured by value and is zero-based, so the button for number 7 calls
    // cmdD_Click(6).
    cmdD.forEach([this](int i, CommandButton* b) { b->Click = [this, i] { cmdD_Click(i); }; });
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command5->MouseMove = [this](int, int, double, double) { Command5_MouseMove(); };
    Command6->Click = [this] { Command6_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Check1->Click = [this] { Check1_Click(); };
    Check2->Click = [this] { Check2_Click(); };
}

void frmMemo::designControls()
{
    setCaption(QStringLiteral("Hoshikazu  メモ"));
    QWidget::resize(twipsToPx(10845), twipsToPx(4530));

    Text1->move(2640, 135, 8055, 3495);
    Text1->setMultiLine(true);
    Text1->setScrollBars(TextBox::Both);
    // Wide enough for its caption in this face.
    Label1->move(3600, 3765, 1275, 255);
    Label1->setCaption(QStringLiteral("65535文字まで"));
    // Five buttons to a row, with a step of 480 twips against a width of 495, so neighbours share
    // their borders. Number 43 gives column 42 % 5 = 2 and row 42 / 5 = 8, thus left 1080 and top
    // 3375; the reset button takes the rest of that last row.
    for (int k = 1; k <= 43; ++k) {
        CommandButton* b = cmdD[k - 1];
        b->move(120 + 480 * ((k - 1) % 5), 495 + 360 * ((k - 1) / 5), 495, 255);
        b->setCaption(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
        b->setBackColor(kWhite);
    }
    Command4->move(120, 135, 2415, 255);
    Command4->setCaption(QStringLiteral("ショートカットキー選択用(&H)"));
    Command4->setBackColor(kWhite);
    Command3->move(1560, 3375, 975, 255);
    Command3->setCaption(QStringLiteral("リセット(&G)"));
    Command3->setToolTipText(QStringLiteral("数値をリセットします"));
    Command3->setBackColor(kWhite);
    Check1->move(120, 3735, 3375, 255);
    Check1->setCaption(QStringLiteral("「メモ」を閉じる時にデータを保存する(&E)"));
    Check1->setToolTipText(QStringLiteral(
        "「メモ」フォームを閉じる際に数値およびテキストデータを保存する場合はチェックを入れます"));
    Check2->move(120, 4095, 2175, 255);
    Check2->setCaption(QStringLiteral("常に手前に表示する(&F)"));
    Check2->setToolTipText(QStringLiteral("「メモ」フォームを常に手前に表示する場合はチェックを入れます"));
    Command5->move(4680, 4110, 255, 255);
    Command5->setCaption(QStringLiteral("？"));
    Command5->setBackColor(kWhite);
    Command6->move(5040, 3750, 1335, 615);
    Command6->setCaption(QStringLiteral("電卓を起動(&D)"));
    Command6->setToolTipText(QStringLiteral("Windows標準の電卓を起動します"));
    Command6->setBackColor(kWhite);
    Command7->move(6480, 3750, 1215, 615);
    Command7->setCaption(QStringLiteral("フォルダ(&C)"));
    Command7->setToolTipText(QStringLiteral("データ出力先のフォルダ(DataFolder)をエクスプローラーで起動します"));
    Command7->setBackColor(kWhite);
    Command2->move(7800, 3750, 1815, 615);
    Command2->setCaption(QStringLiteral("テキストをリセット(&B)"));
    Command2->setToolTipText(QStringLiteral("表示しているテキストをリセットします"));
    Command2->setBackColor(kWhite);
    Command1->move(9720, 3750, 975, 615);
    Command1->setCaption(QStringLiteral("閉じる(&A)"));
    Command1->setToolTipText(QStringLiteral("「メモ」フォームを閉じます"));
    Command1->setBackColor(kWhite);
}

QString frmMemo::memoPath(const char* file) const
{
    // The file name is appended as it is, so strAppPath has to end with a path separator.
    return app_.st.strAppPath + QString::fromLatin1(file);
}

void frmMemo::applyTopmost(bool onTop)
{
    // Without a desktop service the request is dropped; the option itself stays in bytMemoTemae.
    if (app_.svc.desktop)
        app_.svc.desktop->setAlwaysOnTop(this, onTop);
}

// ---- opening --------------------------------------------------------------------------

void frmMemo::Form_Load()
{
    AppState& st = app_.st;
    applyTopmost(st.bytMemoTemae == 1);
    if (st.bytMemoTemae == 1)
        Check2->setValue(1);
    // The veto flag lives in the application state, so it is cleared here to keep an earlier
    // closing from cancelling the next one.
    st.bytMemoNoClose = 0;
    textOnDisk_ = false;
    marksOnDisk_ = false;
    readInPart_.clear();
    // What the window opened with is known before anything can pump messages: the
    // program's end may unload the window from inside a box of this load.
    openedText_ = Text1->text();
    openedMarks_ = marksText();
    // With the save option off neither file is looked at, and the window opens with no text or
    // marks from disk.
    if (st.bytMemoSave == 1) {
        Check1->setValue(1);
        prcMdataOpen();
        prc2MdataOpen();
        // Comes after both reads, so that one box can name both files.
        tellReadInPart();
    }
    // The read coloured the number buttons directly, so the reset button has to be brought into
    // line with them.
    prcResetColor();
    Command5->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                               : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
}

void frmMemo::prcMdataOpen()
{
    doEvents(app_);
    QByteArray bytes;
    const RawRead r = readRaw(memoPath("MemoData.dat"), &bytes);
    doEvents(app_);
    // A file that could not be read counts as present too, which keeps an untouched memo from
    // overwriting it. The flag is set before the error box, since the window may be unloaded from
    // inside that box.
    textOnDisk_ = r == RawRead::Read || r == RawRead::Failed;
    if (r == RawRead::Failed) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("「メモ」テキストデータファイルオープンエラー"), MsgIcon::Exclamation);
        return;
    }
    if (r != RawRead::Read)
        return;
    const DecodedText d = decodeText(bytes);
    // The text is still shown when part of it was lost; the name is only noted here for
    // tellReadInPart.
    if (d.lost)
        readInPart_.append(QStringLiteral("MemoData.dat"));
    Text1->setText(d.text);
    // Taken back from the control, not from d.text, so that any change the control makes while
    // taking the text in does not count as an edit at closing.
    openedText_ = Text1->text();
}

void frmMemo::prc2MdataOpen()
{
    doEvents(app_);
    QByteArray bytes;
    const RawRead r = readRaw(memoPath("Memo2Data.dat"), &bytes);
    doEvents(app_);
    // Set before the error box for the same reason as textOnDisk_.
    marksOnDisk_ = r == RawRead::Read || r == RawRead::Failed;
    if (r == RawRead::Failed) {
        msgBox(app_, QStringLiteral("「メモ」数値データファイルオープンエラー"), MsgIcon::Exclamation);
        return;
    }
    if (r != RawRead::Read)
        return;
    doEvents(app_);
    const DecodedText d = decodeText(bytes);
    if (d.lost)
        readInPart_.append(QStringLiteral("Memo2Data.dat"));
    const QString& s = d.text;
    // Position k - 1 stands for number k: "0100001" marks 2 and 7. A shorter text leaves the
    // remaining numbers alone, characters past the 43rd are ignored, and anything but "1" marks
    // nothing.
    for (int k = 1; k <= 43 && k <= s.size(); ++k)
        if (s.at(k - 1) == QLatin1Char('1'))
            cmdD[k - 1]->setBackColor(kMemoMarked);
    openedMarks_ = marksText();
}

// ---- marks ----------------------------------------------------------------------------

bool frmMemo::memoMarked(int number) const
{
    // Other screens call this through IMemoMarks, so the number is checked before it becomes an
    // index.
    if (number < 1 || number > 43)
        return false;
    // Only the exact mark colour counts; a button in any other colour is unmarked.
    return cmdD[number - 1]->backColor() == kMemoMarked;
}

// Colours the number button only. The reset button keeps its colour, and Command3_Click relies on
// that to leave such marks alone.
void frmMemo::setMemoMarked(int number, bool on)
{
    if (number < 1 || number > 43)
        return;
    cmdD[number - 1]->setBackColor(on ? kMemoMarked : kMemoUnmarked);
}

// With only 1 and 43 marked the result is a "1", forty-one "0" and a final "1"; the length is 43
// whatever is marked.
QString frmMemo::marksText() const
{
    QString s;
    s.reserve(43);
    for (int k = 1; k <= 43; ++k)
        s += memoMarked(k) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

void frmMemo::prcResetColor()
{
    doEvents(app_);
    bool any = false;
    // One mark is enough, so the loop ends at the first one found.
    for (int k = 1; k <= 43 && !any; ++k)
        any = memoMarked(k);
    Command3->setBackColor(any ? kResetMarked : kWhite);
}

void frmMemo::cmdD_Click(int index)
{
    if (app_.st.bytBusy == 1)
        return;
    // Held until prcResetColor is done, because that call pumps messages and another command could
    // otherwise start in between.
    CommandGuard cmd(app_.st, this);
    CommandButton* b = cmdD[index];
    b->setBackColor(b->backColor() == kWhite ? kMemoMarked : kWhite);
    prcResetColor();
}

void frmMemo::Command3_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // Only a reset button that the memo itself coloured resets: marks another
    // screen set since are left until a number button is clicked.
    if (Command3->backColor() != kWhite) {
        // While the program is ending no question is put and the reset goes ahead as if answered
        // Yes.
        MsgAnswer a = MsgAnswer::Yes;
        if (app_.st.bytEnd != 1) {
            unloadWait(app_);
            a = msgBox(app_, QStringLiteral("数値の色選択を解除しますか？"), MsgIcon::Question,
                       MsgButtons::YesNoCancel);
        }
        if (a == MsgAnswer::Yes) {
            doEvents(app_);
            for (int i = 0; i < 43; ++i)
                cmdD[i]->setBackColor(kWhite);
            // No mark is left after the loop, so the colour is set directly without another scan.
            Command3->setBackColor(kWhite);
        }
    }
}

// ---- text, options, tools -------------------------------------------------------------

void frmMemo::Command2_Click()
{
    // Clears at once without asking. With the save option on, the closing sees a difference from
    // openedText_ and writes the emptied text.
    Text1->setText(QString());
}

void frmMemo::Check1_Click()
{
    // Takes effect at closing, when Form_QueryUnload reads the option.
    app_.st.bytMemoSave = Check1->value() == 1 ? 1 : 0;
}

void frmMemo::Check2_Click()
{
    const bool on = Check2->value() == 1;
    app_.st.bytMemoTemae = on ? 1 : 0;
    applyTopmost(on);
}

void frmMemo::Command5_Click()
{
    helpCommand(app_);
}

void frmMemo::Command5_MouseMove()
{
    Command5->setToolTipText(helpToolTip(app_));
}

void frmMemo::Command6_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // A missing desktop service and a failed start end in the same message.
    const bool ok = app_.svc.desktop && app_.svc.desktop->startCalculator();
    if (!ok)
        msgBox(app_, QStringLiteral("電卓を起動中にエラーしました。"), MsgIcon::Exclamation);
}

void frmMemo::Command7_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    prcDataFolderOpen(app_);
}

void frmMemo::Command1_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // This command's own guard is still held here. The Code mode keeps Form_QueryUnload out of its
    // deferClose branch, which serves only closes from the control menu.
    unload(UnloadMode::Code);
}

// ---- resizing --------------------------------------------------------------------------

void frmMemo::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    Form_Resize();
}

void frmMemo::changeEvent(QEvent* e)
{
    Form::changeEvent(e);
    // Minimising and restoring arrive as a state change, so Form_Resize is run from here as well
    // as from resizeEvent.
    if (e->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmMemo::Form_Resize()
{
    // Resize events also come while the window is being laid out or is minimised; the option is
    // applied again only once it is loaded and in its normal state.
    if (!isLoaded() || isDesigning() || formWindowState() != FormWindowState::Normal)
        return;
    applyTopmost(app_.st.bytMemoTemae == 1);
    if (app_.st.bytMemoTemae == 1)
        Check2->setValue(1);
}

// ---- closing ---------------------------------------------------------------------------

void frmMemo::tellReadInPart()
{
    // At the program's end the notice is skipped, though the files stay protected by the flags set
    // while reading.
    if (readInPart_.isEmpty() || app_.st.bytEnd == 1)
        return;
    unloadWait(app_);
    msgBox(app_,
           QStringLiteral("「メモ」のデータファイル（%1）の一部を正しく読み込めませんでした"
                          "（シフトJISとして読めないバイトがあります）。\n"
                          "内容を変更しない限り、このファイルは書き換えません。")
               .arg(readInPart_.join(QStringLiteral("、"))),
           MsgIcon::Exclamation);
}

bool frmMemo::acceptUnwritable(const QString& text)
{
    // Holds the characters the file's encoding has no place for; an empty result lets the save go
    // on without a question.
    const QString lost = cp932Unwritable(text);
    if (lost.isEmpty())
        return true;
    unloadWait(app_);
    if (app_.st.bytEnd == 1) {
        // The program is ending: there is no memo to go back to, so the choice is
        // between the text with "?" in their place and the file as it was.
        return msgBox(app_,
                      QStringLiteral("「メモ」のテキストに保存出来ない文字があります：\n%1\n\n"
                                     "これらの文字を「?」に置き換えて保存しますか？\n"
                                     "（「いいえ」の場合、テキストデータファイルは変更しません）")
                          .arg(lost),
                      MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
    }
    const MsgAnswer a = msgBox(app_,
                               QStringLiteral("「メモ」のテキストに保存出来ない文字があります：\n%1\n\n"
                                              "これらの文字を「?」に置き換えて保存しますか？\n"
                                              "（「いいえ」で「メモ」に戻ります）")
                                   .arg(lost),
                               MsgIcon::Question, MsgButtons::YesNo);
    if (a == MsgAnswer::Yes)
        return true;
    // The false result stops the write and the flag stops the close, so the user returns to the
    // memo with the text intact.
    app_.st.bytMemoNoClose = 1;
    return false;
}

void frmMemo::unsavedAtEnd(const QString& file)
{
    // The end names the file; while the user may still call the end off, the
    // window stays open with what could not be saved.
    noteUnsavedAtEnd(app_, file);
    if (app_.endMayStay)
        app_.st.bytMemoNoClose = 1;
}

void frmMemo::prcMdataSave()
{
    const QString text = Text1->text();
    // A file that was there at the opening holds what the window showed unless the
    // text was changed since; rewriting it would only risk what it could not show.
    if (textOnDisk_ && text == openedText_)
        return;
    if (!acceptUnwritable(text))
        return;
    doEvents(app_);
    if (writeTextFile(memoPath("MemoData.dat"), text))
        return;
    // At the program's end the failure is passed on to the end's own handling instead of being
    // asked about here.
    if (app_.st.bytEnd == 1) {
        unsavedAtEnd(QStringLiteral("MemoData.dat"));
        return;
    }
    const MsgAnswer a = msgBox(
        app_, QStringLiteral("「メモ」のテキストデータを保存出来ませんでした、このまま「メモ」を終了しますか？"),
        MsgIcon::Question, MsgButtons::YesNoCancel);
    // Only Yes closes: the text that could not be saved stays on screen otherwise.
    if (a != MsgAnswer::Yes)
        app_.st.bytMemoNoClose = 1;
}

void frmMemo::prc2MdataSave()
{
    doEvents(app_);
    const QString marks = marksText();
    // Without content on disk at the opening the marks are written even when unchanged, so a first
    // closing creates the file with 43 characters.
    if (marksOnDisk_ && marks == openedMarks_)
        return;
    doEvents(app_);
    if (writeTextFile(memoPath("Memo2Data.dat"), marks))
        return;
    if (app_.st.bytEnd == 1) {
        unsavedAtEnd(QStringLiteral("Memo2Data.dat"));
        return;
    }
    const MsgAnswer a = msgBox(
        app_, QStringLiteral("「メモ」の数値データを保存出来ませんでした、このまま「メモ」を終了しますか？"),
        MsgIcon::Question, MsgButtons::YesNoCancel);
    // The savers only ever set this flag, so a refusal from the text save is not undone by a
    // successful save of the marks.
    if (a != MsgAnswer::Yes)
        app_.st.bytMemoNoClose = 1;
}

void frmMemo::Form_QueryUnload(bool& cancel, UnloadMode mode)
{
    AppState& st = app_.st;
    // A user's close while a command of the memo still works (a reset waiting for
    // its answer) comes once it has ended, so the files keep what it left.
    if (mode == UnloadMode::ControlMenu && CommandGuard::deferClose(this)) {
        // Returns before any save, leaving both files and bytMemoNoClose untouched for the later
        // close.
        cancel = true;
        return;
    }
    // An opening cut short (the program ended from inside its box) shows only part
    // of the files: they stay as they are.
    if (st.bytMemoSave == 1 && loadFinished()) {
        // Both savers run even if the first one asks to stay, so the marks can reach their file
        // while the window remains open.
        prcMdataSave();
        prc2MdataSave();
    }
    if (st.bytMemoNoClose == 1) {
        // Used up by this one attempt; the next close asks the savers afresh.
        st.bytMemoNoClose = 0;
        cancel = true;
    }
    if (frmMain* main = app_.fMain) {
        // The main window is put on top only if the memo had the option on, the main window is
        // visible and its own option is set; otherwise its topmost state is taken away.
        const bool onTop = st.bytMemoTemae == 1 && main->isVisible() && st.bytTemae == 1;
        main->applyTopmost(onTop);
    }
}

void wireMemo(App& app)
{
    // The factory holds app by reference, so app has to outlive every use of it.
    app.windows.add(QStringLiteral("frmMemo"), [&app]() -> Form* { return new frmMemo(app); });
}

} // namespace hk
