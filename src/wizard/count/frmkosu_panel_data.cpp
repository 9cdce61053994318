// The count screen's commands that change which draws its table shows: the weekday
// data switch (both weekdays, Monday draws, Thursday draws), the narrowing to the
// rows holding marked statistics values, and the CSV export of the shown rows.

#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "core/wizardstep.h"
#include "core/commandguard.h"
#include "core/files.h"
#include "core/frmwait.h"
#include "core/msg.h"
#include "core/waits.h"
#include "history/fillers.h"
#include "history/statpanel.h"
#include "mainwindow/frmmain.h"
#include "wizard/count/kosupanel_table.h"

#include <QDir>
#include <QFileInfo>

namespace hk {

namespace {

constexpr Color kMark = 0xC0E0FF;

const QString kGetuMoku = QStringLiteral("月木データ");

} // namespace

// ---- shared steps -------------------------------------------------------------

void frmKosu::showPanelWait(bool endButton)
{
    frmWait& w = showWait(app_);
    if (endButton) {
        w.Command1->setCaption(QStringLiteral("終了(&A)"));
        w.Command1->setBackColor(0x0000FF);
    }
    prcWaitWait(app_);
}

void frmKosu::showAgain()
{
    if (fncFormLoaded(app_, QStringLiteral("frmKosu"))) {
        showForm();
    } else {
        showWindow(app_, QStringLiteral("frmKosu"));
        prcWaitKosu(app_);
    }
}

void frmKosu::endProgram()
{
    app_.st.bytEndErr = 1;
    if (app_.unloadMain)
        app_.unloadMain();
}

void frmKosu::closeForBack()
{
    closeWizardScreen(app_, objectName());
}

QString frmKosu::backCaption() const
{
    return app_.st.bytNoSosu != 0 ? QStringLiteral("「データ数決定画面」に戻ります")
                                  : QStringLiteral("「総数決定画面」に戻ります");
}

void frmKosu::showPreviousScreen()
{
    AppState& st = app_.st;
    if (st.bytNoSosu == 1) {
        showWindow(app_, QStringLiteral("frmData"));
        prcWaitData(app_);
    } else {
        showWindow(app_, QStringLiteral("frmSosu"));
        prcWaitSosu(app_);
        st.bytSosuGamen = 1;
    }
}

void frmKosu::placeRight(Label* label, Label* of, int gap)
{
    label->setLeft(of->left() + of->width() + gap);
}

void frmKosu::setStatusRow(const QString& kind)
{
    const AppState& st = app_.st;
    Label50->setCaption(dataRangeCaption(st.bytDataMode, st.intDatasu, st.intFromKaisu));
    Label42->setCaption(QString());
    Label73->setCaption(QString());
    placeRight(Label31, Label50, 50);
    Label31->setCaption(kind);
    Label30->setCaption(QStringLiteral("データ数：") + QString::number(List4->listCount()));
    placeRight(Label30, Label31, 200);
    placeRight(Label16, Label30, 200);
}

void frmKosu::clearTableLists()
{
    for (const QString& l : kosuTableLists())
        clearList(l);
}

// ---- weekday data switch ------------------------------------------------------

void frmKosu::Command5_Click() { weekdayCommand(2); }
void frmKosu::Command6_Click() { weekdayCommand(1); }
void frmKosu::Command7_Click() { weekdayCommand(0); }

void frmKosu::weekdayCommand(int youbi)
{
    AppState& st = app_.st;
    prcKosuListSelClear();
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    WizardStep step(app_, this);
    auto ask = [&](const QString& text) {
        return msgBox(app_, text, MsgIcon::Question, MsgButtons::YesNoCancel) == MsgAnswer::Yes;
    };
    const QString kind = Label31->caption();
    if (st.bytEnd == 0) {
        if (youbi == 2 && kind.contains(QStringLiteral("木データ")) && !kind.contains(kGetuMoku)
            && !ask(QStringLiteral("現在、木データですがよろしいですか？")))
            return;
        if (youbi == 1 && kind.contains(QStringLiteral("月データ")) && !kind.contains(kGetuMoku)
            && !ask(QStringLiteral("現在、月データですがよろしいですか？")))
            return;
        if (youbi == 0 && kind.contains(kGetuMoku) && !ask(QStringLiteral("現在、月木データですがよろしいですか？")))
            return;
    }
    if (st.bytShiborikomiZumi == 1 && st.bytEnd == 0
        && !ask(QStringLiteral("検索絞り込みが行われています、絞り込み前の状態に戻りますがよろしいですか？")))
        return;
    // The Thursday step's weights question comes before anything changes: asked
    // after the both-weekday refill, a No would leave both weekdays shown and the
    // number box empty.
    weightsAnswered_ = false;
    if (youbi == 2 && st.bytKakurituSettei == 1 && st.bytEnd == 0) {
        if (!ask(QStringLiteral("確率の変更があります、このコマンドを行うと確率条件が消されますがよろしいですか？")))
            return;
        weightsAnswered_ = true;
    }
    CommandGuard cmd(st, this);
    doEvents(app_);
    if (youbi == 0) {
        bytGetuMokuCmd = 1;
        prcKosuGetuMokuData();
    } else {
        bytPoolSkip = 1;
        prcKosuGetuMokuData();
        bytPoolSkip = 0;
        if (st.bytEnd == 1) {
            weightsAnswered_ = false;
            if (st.bytEndErr != 1)
                endProgram();
            return;
        }
        // A first half that failed has told the user where they go back to and
        // left the table empty: the weekday's half would only fail again on it.
        if (st.bytErr != 1) {
            if (app_.fWait && app_.fWait->isLoaded()) {
                app_.fWait->Command1->setCaption(QStringLiteral("終了(&A)"));
                app_.fWait->Command1->setBackColor(0x0000FF);
            }
            if (youbi == 2)
                prcKosuMokuData();
            else
                prcKosuGetuData();
        }
        weightsAnswered_ = false;
        if (st.bytEnd == 1) {
            if (st.bytEndErr != 1)
                endProgram();
            return;
        }
    }
    if (st.bytErr == 1) {
        // The failure is reported: the screen one step back opens with the flag
        // cleared, else its opening would stop at once and the step fall back to
        // another screen than the one the box named.
        closeForBack();
        st.bytErr = 0;
        showPreviousScreen();
        st.bytDataGetErr = 0;
    } else {
        prcKosuTkSet(app_, app_.screens);
        showAgain();
        st.bytKosuGamen = 1;
        st.bytErr = 0;
    }
    if (youbi == 0)
        bytGetuMokuCmd = 0;
}

// Refills the table from the chosen data set; false when a routine failed or the
// program is ending (the caller tells which by the flags).
bool frmKosu::refillTable()
{
    AppState& st = app_.st;
    auto ok = [&] { return st.bytEnd != 1 && st.bytErr != 1; };
    clearTableLists();
    prcDemeListSet(app_, app_.screens);
    if (!ok())
        return false;
    prcRokuyoSet(app_, app_.screens);
    if (!ok())
        return false;
    prcKyurekiSet(app_, app_.screens);
    return ok();
}

void frmKosu::prcKosuGetuMokuData()
{
    AppState& st = app_.st;
    auto fail = [&] {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("データを取得中にエラーしました、") + backCaption() + QStringLiteral("。"),
               MsgIcon::Exclamation);
        st.bytDataGetErr = 1;
        st.bytErr = 1;
    };
    if (!Label43->caption().isEmpty()) {
        showPanelWait(true);
        if (app_.fWait)
            app_.fWait->cmdSkip->setVisible(false);
        if (isLoaded())
            hideForm();
    }
    if (app_.fMain)
        app_.fMain->List1.clear();
    if (bytKosuKidou != 1) {
        // A refill that failed must not go on to the status row, the setting and
        // the success message.
        if (!refillTable()) {
            if (st.bytEnd == 1) {
                endProgram();
                return;
            }
            fail();
            return;
        }
    }
    if (!prcBunpuSet(app_, app_.screens)) {
        fail();
        return;
    }
    if (st.bytEnd == 1) {
        endProgram();
        return;
    }
    if (bytPoolSkip != 1)
        prcDemePool();
    if (List5->list(0).isEmpty()) {
        fail();
        return;
    }
    setStatusRow(kGetuMoku);
    unloadWait(app_);
    if (bytKosuKidou == 0 && bytGetuMokuCmd == 1) {
        st.bytYoubi = 0;
        showAgain();
        st.bytKosuGamen = 1;
        st.bytKakurituSettei = 0;
        msgBox(app_, QStringLiteral("月木データを取得しました。"), MsgIcon::Information);
    }
}

void frmKosu::prcKosuGetuData() { weekdayStep(QStringLiteral("月")); }
void frmKosu::prcKosuMokuData() { weekdayStep(QStringLiteral("木")); }

void frmKosu::weekdayStep(const QString& youbi)
{
    AppState& st = app_.st;
    const bool monday = youbi == QStringLiteral("月");
    const QString kind = youbi + QStringLiteral("データ");
    if (Label31->caption() == kind)
        return;
    if (!monday && !weightsAnswered_ && st.bytKakurituSettei == 1 && st.bytEnd == 0
        && msgBox(app_, QStringLiteral("確率の変更があります、このコマンドを行うと確率条件が消されますがよろしいですか？"),
                  MsgIcon::Question, MsgButtons::YesNoCancel)
               != MsgAnswer::Yes)
        return;
    if (!Label43->caption().isEmpty()) {
        // The command gave the dialog's button its ending caption before this step;
        // the dialog closed after the first step and opens again in its design
        // state, so the caption is given again.
        showPanelWait(bytKosuKidou != 1);
        if (isLoaded())
            hideForm();
        st.bytKosuGamen = 0;
    }
    if (app_.fMain)
        app_.fMain->List1.clear();

    // A failure is reported here and goes back through bytErr: the command (or the
    // opening) this set runs in closes the screen and takes the user back, once
    // the flag is cleared.
    auto failPath = [&] {
        unloadWait(app_);
        st.bytErr = 1;
        msgBox(app_, youbi + QStringLiteral("データを取得の際にエラーしました、") + backCaption() + QStringLiteral("。"),
               MsgIcon::Exclamation);
        st.bytDataGetErr = 1;
    };
    auto goBack = [&] { unloadWait(app_); };
    // bytEnd ends the program; bytErr goes back without a message. True when the
    // step is over.
    auto interrupted = [&] {
        if (st.bytEnd == 1) {
            endProgram();
            return true;
        }
        if (st.bytErr == 1) {
            goBack();
            return true;
        }
        return false;
    };

    const int n = List4->listCount();
    if (n == 0) {
        failPath();
        return;
    }
    if (interrupted())
        return;
    if (bytKosuKidou != 1) {
        st.bytKosuGamen = 1;
        const QString* failed = nullptr;
        static const QString deme = QStringLiteral("過去データを取得中にエラーまたは中止されました、終了します。");
        const QString rokuyo = monday ? QStringLiteral("六曜データを取得中にエラーしました、終了します。")
                                      : QStringLiteral("六曜を取得中にエラーしました、終了します。");
        const QString kyureki = monday ? QStringLiteral("月齢データを取得中にエラーしました、終了します。")
                                       : QStringLiteral("月齢を取得中にエラーしました、終了します。");
        auto bad = [&] { return st.bytErr == 1 || st.bytEnd == 1; };
        clearTableLists();
        prcDemeListSet(app_, app_.screens);
        if (bad()) {
            failed = &deme;
        } else {
            prcRokuyoSet(app_, app_.screens);
            if (bad()) {
                failed = &rokuyo;
            } else {
                prcKyurekiSet(app_, app_.screens);
                if (bad())
                    failed = &kyureki;
            }
        }
        if (failed) {
            unloadWait(app_);
            msgBox(app_, *failed, MsgIcon::Exclamation);
            endProgram();
            return;
        }
    }

    const KosuTable table = readKosuTable(*this, n);
    const KeepResult keep = keepWeekday(table, n, youbi, panelLoop());
    if (keep.outcome == RowsOutcome::Fault) {
        failPath();
        return;
    }
    if (interrupted())
        return;
    writeKosuTable(*this, keep.kept, panelLoop());
    if (interrupted())
        return;
    if (!prcBunpuSet(app_, app_.screens)) {
        failPath();
        return;
    }
    if (interrupted())
        return;
    prcDemePool();
    if (List5->list(0).isEmpty()) {
        failPath();
        return;
    }
    setStatusRow(kind);
    unloadWait(app_);
    showAgain();
    st.bytKosuGamen = 1;
    if (bytKosuKidou != 1) {
        st.bytYoubi = monday ? 1 : 2;
        st.bytKakurituSettei = 0;
        msgBox(app_, kind + QStringLiteral("を取得しました。"), MsgIcon::Information);
    }
}

// ---- narrowing to the marked statistics values ---------------------------------

void frmKosu::Command8_Click()
{
    AppState& st = app_.st;
    prcKosuSelClear();
    prcKosuLabelColorReset();
    if (st.bytBusy == 1)
        return;
    WizardStep step(app_, this);
    CommandGuard cmd(st, this);
    if (List4->list(1).isEmpty()) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("絞り込むリストが1行もしくはそれ未満です。"), MsgIcon::Information);
        cmd.finish();
        return;
    }
    showPanelWait(false);
    QStringList* scratch = app_.fMain ? &app_.fMain->List2 : nullptr;
    auto emptyScratch = [&] {
        if (scratch)
            scratch->clear();
    };
    emptyScratch();
    const int n = List4->listCount();
    hideForm();
    st.bytKosuGamen = 0;

    // Every way back to the screen leaves no error behind: a stale bytErr would end
    // the program at the next statistics switch.
    auto backOnScreen = [&] {
        st.bytErr = 0;
        setEnabled(true);
        showAgain();
        st.bytKosuGamen = 1;
        emptyScratch();
        cmd.finish();
    };
    auto trail = [&] {
        placeRight(Label42, Label31, 50);
        placeRight(Label30, Label42, 150);
        placeRight(Label16, Label30, 200);
    };
    auto interruptA = [&] {
        unloadWait(app_);
        st.bytErr = 0;
        trail();
        backOnScreen();
    };

    const uint8_t mode = shownStatistic();
    std::array<bool, 43> marked{};
    QStringList headers;
    for (int i = 0; i < 43; ++i) {
        marked[i] = lblH[i]->backColor() == kMark;
        headers.append(lblH[i]->caption());
    }
    const KosuTable table = readKosuTable(*this, n);
    const MatchResult match = narrowMatch(mode, marked, headers, table, panelLoop());
    if (match.stopped) {
        interruptA();
        return;
    }
    if (match.rows.isEmpty()) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("何も選択されていない、もしくはデータが見つかりません。"), MsgIcon::Information);
        backOnScreen();
        return;
    }
    if (scratch) {
        for (int k : match.rows)
            scratch->append(QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0')));
    }
    const CopyResult copy = narrowCopy(table, match.rows, panelLoop());
    if (copy.stopped) {
        interruptA();
        return;
    }
    const WriteOutcome written = writeKosuTable(*this, copy.kept, panelLoop());
    if (written.stopped) {
        unloadWait(app_);
        st.bytErr = 0;
        Label42->setCaption(QStringLiteral("選択した絞り込み条件(途中まで)"));
        Label30->setCaption(QStringLiteral("データ数：") + QString::number(List4->listCount()));
        trail();
        backOnScreen();
        return;
    }
    Label73->setCaption(QStringLiteral("＞"));
    placeRight(Label73, Label31, 50);
    Label42->setCaption(QStringLiteral("選択した絞り込み条件"));
    placeRight(Label42, Label73, 50);
    Label30->setCaption(QStringLiteral("データ数：") + QString::number(List4->listCount()));
    placeRight(Label30, Label42, 150);
    placeRight(Label16, Label30, 200);

    // The rows are replaced now: the number box and the statistics must follow them,
    // so the rest can no longer be cancelled (a cancel here used to leave the box
    // empty behind a success message).
    if (app_.fWait && app_.fWait->isLoaded()) {
        app_.fWait->Command1->setEnabled(false);
        app_.fWait->Command1->setVisible(false);
    }
    st.bytErr = 0;
    prcDemePool();
    const bool filled = prcKosuTkSet(app_, app_.screens) && prcBunpuSet(app_, app_.screens);
    st.bytErr = 0;
    if (!filled) {
        emptyScratch();
        unloadWait(app_);
        // Back one step: to the sum screen, or to the data-count screen when the sum
        // is not counted (the sum screen never opened on this way).
        msgBox(app_, QStringLiteral("選択条件で絞り込みに失敗しました、") + backCaption() + QStringLiteral("。"),
               MsgIcon::Exclamation);
        closeForBack();
        showPreviousScreen();
        cmd.finish();
        return;
    }
    unloadWait(app_);
    static const QString done[] = {
        QStringLiteral("選択した出目を含む「出目の回数と平均」で絞り込みが完了しました。"),
        QStringLiteral("選択した「間隔合計」で絞り込みが完了しました。"),
        QStringLiteral("選択した「奇偶割合」で絞り込みが完了しました。")};
    msgBox(app_, done[mode], MsgIcon::Information);
    backOnScreen();
}

// ---- CSV export ---------------------------------------------------------------

void frmKosu::Command14_Click()
{
    AppState& st = app_.st;
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    setEnabled(false);
    prcKosuCsvOut();
    if (bytKosuCsvOk == 1 && st.bytEnd == 0)
        msgBox(app_, QStringLiteral("CSVファイルを日付時間のファイル名で出力しました。"), MsgIcon::Information);
    setEnabled(true);
}

void frmKosu::prcKosuCsvOut()
{
    doEvents(app_);
    bytKosuCsvOk = 0;
    const CsvText csv = kosuCsvText(readKosuTable(*this), panelLoop());
    if (csv.stopped)
        return;
    if (!writeStampedCsv(app_, QStringLiteral("CSVデータ_B_"), csv.text, DataFolderUse::MustExist)) {
        msgBox(app_, QStringLiteral("CSV出力に失敗しました。"), MsgIcon::Exclamation);
        return;
    }
    bytKosuCsvOk = 1;
}

} // namespace hk
