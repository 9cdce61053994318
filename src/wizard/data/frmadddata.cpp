/*
 * Lets the user set six numbers by spinner and writes them into the draw history, as a new first
 * line or in place of the present one. Both commands take the same path: commonChecks tests the
 * clock, the time of day and the numbers and builds the line, then runUpdate rereads the history
 * file, edits the text, recomputes the sums and saves. The label captions are the input that gets
 * read, not the spinners. The window shares AppState and app_.fData with the data-count screen,
 * which Form_Load disables and Form_QueryUnload enables again.
 */
#include "wizard/data/frmadddata.h"

#include "core/app.h"
#include "core/commandguard.h"
#include "core/windows.h"
#include "core/appstate.h"
#include "core/http.h"
#include "core/msg.h"
#include "core/waits.h"
#include "core/memomarks.h"
#include "core/wizardstep.h"
#include "history/historyfile.h"
#include "mainwindow/frmmain.h"
#include "platform/vbfunc.h"
#include "wizard/data/datarules.h"
#include "wizard/data/frmdata.h"

#include <algorithm>

namespace hk {

namespace {

// The captions designControls leaves on the six labels, joined by commas. commonChecks compares
// against this to notice that the user may not have touched the spinners, so the two must change
// together.
const QString kStartValues = QStringLiteral("01,02,03,04,05,06");


} // namespace

QString manualHistoryLine(QStringList sixTexts)
{
    // Sorting as text gives number order here because the texts have two digits each: "09" sorts
    // before "10", while "9" would not. The result is 19 characters long, 12 digits and 7 commas,
    // and runUpdate cuts the history at exactly that length.
    std::sort(sixTexts.begin(), sixTexts.end());
    return QStringLiteral(",") + sixTexts.join(QLatin1Char(',')) + QStringLiteral(",");
}

frmAddData::frmAddData(App& app, QWidget* parent) : Form(QStringLiteral("frmAddData"), parent), app_(app)
{
    for (int i = 0; i < 6; ++i) {
        auto* l = new Label(this);
        l->setObjectName(QStringLiteral("lblS_%1").arg(i));
        lblS.add(i, l);
        auto* u = new UpDown(this);
        u->setObjectName(QStringLiteral("updS_%1").arg(i));
        updS.add(i, u);
        u->Change = [this, i] { updS_Change(i); };
    }
    auto button = [this](const char* name) {
        auto* b = new CommandButton(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Command1 = button("Command1");
    Command3 = button("Command3");
    Command2 = button("Command2");
    Command5 = button("Command5");
    Command4 = button("Command4");
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command4->MouseMove = [this](int, int, double, double) { Command4_MouseMove(); };
    Command5->Click = [this] { Command5_Click(); };
}

void frmAddData::designControls()
{
    setCaption(QStringLiteral("Hoshikazu　手動更新"));
    move(Form::kKeep, Form::kKeep, 5220, 2940);
    for (int i = 0; i < 6; ++i) {
        const int x = 240 + 780 * i;
        lblS[i]->move(x, 240, 480, 360);
        lblS[i]->setAlignment(2);
        lblS[i]->setBorderStyle(1);
        lblS[i]->setBackColor(kWhite);
        lblS[i]->setFontSize(12);
        lblS[i]->setCaption(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        updS[i]->move(x + 112, 660, 255, 420);
        // The range keeps each number within 1 to 43, which is why commonChecks tests for
        // duplicates but has no range check of its own.
        updS[i]->setRange(1, 43);
        updS[i]->setIncrement(1);
        updS[i]->setValue(i + 1);
    }
    Command1->move(240, 1260, 2400, 420);
    Command1->setCaption(QStringLiteral("追加更新する(&C)"));
    Command1->setToolTipText(QStringLiteral("上記の６つの数字を最新の抽選結果としてデータに加えます"));
    Command3->move(2760, 1260, 2040, 420);
    Command3->setCaption(QStringLiteral("書き変え(&B)"));
    Command3->setToolTipText(QStringLiteral("上記の６つの数字を現在一番最近の抽選結果のデータとして書き変えます"));
    Command2->move(240, 1800, 1800, 420);
    Command2->setCaption(QStringLiteral("閉じる(&A)"));
    Command2->setToolTipText(QStringLiteral("「手動更新」フォームを閉じます"));
    Command5->move(2160, 1800, 1560, 420);
    Command5->setCaption(QStringLiteral("メモ(&D)"));
    Command5->setToolTipText(QStringLiteral("「メモ」フォームを起動していない場合は起動します"));
    Command4->move(3840, 1800, 960, 420);
    Command4->setCaption(QStringLiteral("？"));
}

void frmAddData::Form_Load()
{
    AppState& st = app_.st;
    if (app_.fData)
        app_.fData->setEnabled(false);
    const QDateTime now = app_.svc.clock->now();
    // commonChecks parses this stamp back to limit how long the window may stay open before an
    // add, so the format has to stay one that datarules::parseStamp reads.
    st.strAddDataTime = vbFormatDate(now, QStringLiteral("yyyy/mm/dd hh:nn:ss"));
    const datarules::AddWindowLoad r = datarules::addWindowOnLoad(now, st.bytDrawNight == 1);
    Command1->setEnabled(r.addEnabled);
    // The rule takes the draw-night flag and also returns it, so opening this window can change
    // the flag that the data-count screen reads for its manual-update button and its time check.
    st.bytDrawNight = r.drawNight ? 1 : 0;
    Command4->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                               : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
}

// Clears the scratch list and gives the data-count screen back to the user. Without the second
// step that screen would stay disabled after this window has gone. The cancel argument is left
// alone, so closing is not refused here.
void frmAddData::Form_QueryUnload(bool&, UnloadMode)
{
    if (app_.fMain)
        app_.fMain->List2.clear();
    if (app_.fData)
        app_.fData->setEnabled(true);
    clearBusyOutsideStep(app_);
}

void frmAddData::updS_Change(int index)
{
    lblS[index]->setCaption(QStringLiteral("%1").arg(updS[index]->value(), 2, 10, QLatin1Char('0')));
}

void frmAddData::stop()
{
    CommandGuard::clearBusy(app_.st);
}

// Tests in this order: clock, server update period, for an add the two time limits, the untouched
// start values, the ending flag, duplicates, and last the user's confirmation. Each refusal calls
// stop() before returning false. *line is written after the duplicate test, so a caller must not
// use it on false.
bool frmAddData::commonChecks(Op op, QString* line)
{
    AppState& st = app_.st;
    if (!checkClockOrTell(app_)) {
        stop();
        return false;
    }
    const QDateTime now = app_.svc.clock->now();
    if (datarules::inCommandUpdateWindow(now)) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("ただ今の時間帯前後(火、金の12：55～13：05)はサーバーでデータを更新していますのでこのコマンドは使用出来ません。"),
               MsgIcon::Information);
        stop();
        return false;
    }
    if (op == Op::Add) {
        if (!datarules::addCommandInWindow(now)) {
            unloadWait(app_);
            msgBox(app_, QStringLiteral("この日付時間帯は「書き変え」以外データを操作出来ません。"), MsgIcon::Information);
            stop();
            return false;
        }
        const QDateTime opened = datarules::parseStamp(st.strAddDataTime);
        // An unreadable stamp is refused like one that is too old. A count of 24 still passes and
        // 25 does not. A replacement has no such limit.
        if (!opened.isValid() || datarules::hourBoundaries(opened, now) > 24) {
            unloadWait(app_);
            msgBox(app_, QStringLiteral("「手動更新」を起動してから24時間以上経過しています。"), MsgIcon::Information);
            stop();
            return false;
        }
    }

    // The captions are copied once, so a spinner turned while messages are pumped below cannot
    // change what is compared, shown and saved.
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts << lblS[i]->caption();
    if (texts.join(QLatin1Char(',')) == kStartValues && st.bytEnd == 0) {
        unloadWait(app_);
        const bool add = op == Op::Add;
        const QString q1 = add ? QStringLiteral("追加しようとしている出目は「01,02,03,04,05,06」です。本当にこの数値でよろしいですか？")
                               : QStringLiteral("書き変えようとしている出目は「01,02,03,04,05,06」です。本当にこの数値でよろしいですか？");
        const QString q2 = add ? QStringLiteral("念の為に、本当にLoto6の一番最近の抽選結果が「01,02,03,04,05,06」の組み合わせでしたか？")
                               : QStringLiteral("念の為に、本当にLoto6の一番最近の抽選結果が「01,02,03,04,05,06」の組み合わせでよろしかったですか？");
        if (msgBox(app_, q1, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes
            || msgBox(app_, q2, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes) {
            stop();
            return false;
        }
    }
    if (st.bytEnd == 1) {
        stop();
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        doEvents(app_);
        for (int j = i + 1; j < 6; ++j) {
            if (texts[i] == texts[j]) {
                unloadWait(app_);
                msgBox(app_, QStringLiteral("重複した数字があります。"), MsgIcon::Exclamation);
                stop();
                return false;
            }
        }
    }

    // The shared sorted scratch list is left empty, as every user of it expects.
    if (app_.fMain)
        app_.fMain->List2.clear();
    *line = manualHistoryLine(texts);

    unloadWait(app_);
    const QString shown = line->mid(1, 17);
    const QString q = op == Op::Add
        ? shown + QStringLiteral(" のデータを最新のデータとして追加しますか？")
        : QStringLiteral("一番最新の出目を ") + shown
              + QStringLiteral(" に書き換えますか？通常このコマンドを使用する場合はユーザーがデータを間違えて更新してしまった場合などに行います。");
    if (msgBox(app_, q, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes) {
        stop();
        return false;
    }
    return true;
}

// Edits the history as it is on disk, not as it is in memory, in the order read, edit, sums, save.
// The sums go into local strings first and reach AppState once the calculation has succeeded. The
// file is written last, so a failed calculation leaves it as it was.
void frmAddData::runUpdate(Op op, const QString& line)
{
    AppState& st = app_.st;
    const QString path = historyFilePath(st.strAppPath);

    // What memory held before the command: every failure below puts it back, so the
    // history text, its sums and the file never part ways.
    const QString oldDeme = st.strDemeData;
    const QString oldSosuData = st.strSosuData;
    const QString oldSosuList = st.strSosuList;
    auto restore = [&] {
        st.strDemeData = oldDeme;
        st.strSosuData = oldSosuData;
        st.strSosuList = oldSosuList;
        st.bytErr = 0;
    };

    QString deme;
    const bool read = prcDemeDataOpen(path, deme, appLoop(app_));
    if (!read || st.bytEnd == 1) {
        restore();
        unloadWait(app_);
        msgBox(app_, QStringLiteral("「出目データ.txt」を開く際にエラーしました。"), MsgIcon::Exclamation);
        stop();
        return;
    }
    st.strDemeData = deme;

    if (op == Op::Add && st.strDemeData.left(19) == line) {
        unloadWait(app_);
        if (msgBox(app_, QStringLiteral("前回の最新データと同じデータを追加しようとしていますが、よろしいですか？"),
                   MsgIcon::Question, MsgButtons::YesNoCancel)
            != MsgAnswer::Yes) {
            stop();
            return;
        }
    }

    // The newest draw is the first line. An add puts the line and a CRLF in front; a replacement
    // swaps the first 19 characters and keeps the rest, which begins with the old line's CRLF.
    // This relies on the first line having exactly the length manualHistoryLine produces.
    st.strDemeData = op == Op::Add ? line + QStringLiteral("\r\n") + deme : line + deme.mid(19);

    QString sosuData, sosuList;
    const SumCalcResult sums = prcSosuCalc(st.strDemeData, sosuData, sosuList, appLoop(app_));
    if (sums != SumCalcResult::Ok || st.bytEnd == 1) {
        restore();
        unloadWait(app_);
        msgBox(app_, QStringLiteral("総数の計算中にエラーしました。"), MsgIcon::Exclamation);
        stop();
        return;
    }
    st.strSosuData = sosuData;
    st.strSosuList = sosuList;

    if (!prcDemeDataSave(path, st.strDemeData, appLoop(app_)) || st.bytEnd == 1) {
        restore();
        unloadWait(app_);
        msgBox(app_, op == Op::Add ? QStringLiteral("更新データを保存出来ませんでした。")
                                   : QStringLiteral("データを保存の際に中止またはエラーしました。"),
               MsgIcon::Exclamation);
        stop();
        return;
    }

    if (op == Op::Add) {
        if (app_.fData) {
            Label* newest = app_.fData->lblNewKaisu;
            const QString cap = newest->caption();
            const qsizetype k = cap.indexOf(QStringLiteral("回"));
            if (k >= 1) {
                // For "第1234回" the position k is 5, so mid(1, 4) yields 1234 and the caption
                // becomes "第1235回". intKaisu moves up by one with it. A caption without 回 is
                // blanked instead and intKaisu stays.
                const int n = int(vbVal(cap.mid(1, k - 1)));
                newest->setCaption(QStringLiteral("第%1回").arg(n + 1));
                st.intKaisu = int16_t(st.intKaisu + 1);
            } else {
                newest->setCaption(QString());
            }
            app_.fData->Command6->setBackColor(kWhite);
        }
        // Set for an add but not for a replacement: the history now holds one draw more, the state
        // historyDecision also marks when the file has more lines than expected.
        st.bytDrawNight = 1;
    }
    unload();
    stop();
}

void frmAddData::Command1_Click()
{
    if (CommandGuard::busy(app_.st))
        return;
    CommandGuard cmd(app_.st, this);
    QString line;
    if (commonChecks(Op::Add, &line))
        runUpdate(Op::Add, line);
}

void frmAddData::Command3_Click()
{
    if (CommandGuard::busy(app_.st))
        return;
    CommandGuard cmd(app_.st, this);
    QString line;
    if (commonChecks(Op::Replace, &line))
        runUpdate(Op::Replace, line);
}

void frmAddData::Command2_Click()
{
    unload();
}

void frmAddData::Command4_Click()
{
    // The help routine holds bytBusy itself (and refuses while another command has it).
    helpCommand(app_);
}

void frmAddData::Command4_MouseMove()
{
    Command4->setToolTipText(app_.st.bytHelpIE == 1 ? QStringLiteral("ヘルプをIEで起動します")
                                                    : QStringLiteral("ヘルプのURLをクリップボードにコピーします"));
}

void frmAddData::Command5_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy != 0)
        return;
    CommandGuard cmd(st, this);
    bringUpMemo(app_);
}

} // namespace hk
