// The search window's commands on the table: the search itself, the CSV export of
// its results, deleting result rows, the data folder, and narrowing the count
// screen to the results with the refresh of its statistics.

#include "search/frmsearch.h"

#include "core/files.h"
#include "core/msg.h"
#include "core/screens.h"
#include "history/fillers.h"
#include "core/loopctl.h"
#include "mainwindow/frmmain.h"
#include "search/matching.h"
#include "search/searchcommand.h"
#include "search/searchresults.h"
#include "search/searchterms.h"
#include "platform/form_focus.h"
#include "platform/vbfunc.h"

namespace hk {

namespace {

// The back colour by which Command2_Click reads whether a field is in use: fields 2 to 4 count as
// marked when their colour differs from this value, so a field greyed in another shade would count
// as marked.
constexpr Color kUnused = 0xC0C0C0;
constexpr Color kPairUnusedGrey = 0x808080;

// Passes the addresses of bytEnd and bytErr, not their values, so that a loop already under way
// sees a flag set by an event handled in between.
LoopCtl loopOf(App& app) { return LoopCtl{app.svc.pump, &app.st.bytEnd, &app.st.bytErr}; }

} // namespace

// ---------------------------------------------------------------------------
// lock and unlock

void frmSearch::prcKensakuCtlLock()
{
    // Command4 (中止) and Command1 (閉じる) are left out, so the lock does not take away the means to
    // stop a run. Command14 is not locked either; its own bytBusy test turns the click away.
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Picture1, Command2, Command3, Command6, Command5,
                                                      Command12, Command13})
        w->setEnabled(false);
    if (app_.st.bytSosuGamen != 1)
        Command11->setEnabled(false);
    for (int k = 1; k <= 4; ++k)
        field(k)->setEnabled(false);
    for (int k = 1; k <= 4; ++k)
        resetButton(k)->setEnabled(false);
    List1->setEnabled(false);
}

// Not a plain mirror of the lock: Command11 and the four reset buttons get a state worked out from
// the source and the fields, not simply switched on.
void frmSearch::prcKensakuCtlUnlock()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Picture1, Command2, Command3, Command6, Text1, Text2,
                                                      Text3, Text4, List1, Command5, Command12, Command13})
        w->setEnabled(true);
    Command11->setEnabled(app_.st.bytSosuGamen != 1);
    // Trimming comes before the reset buttons are set, so a button is on exactly when its field
    // still holds text: " 12 " becomes "12" with its button on, a field of blanks becomes empty
    // with its button off.
    for (int k = 1; k <= 4; ++k)
        field(k)->setText(vbTrim(field(k)->text()));
    for (int k = 1; k <= 4; ++k)
        resetButton(k)->setEnabled(!vbTrim(field(k)->text()).isEmpty());
}

// ---------------------------------------------------------------------------
// the search

void frmSearch::Command2_Click()
{
    AppState& st = app_.st;
    prcKensakuSelClear();
    if (st.bytBusy == 1)
        return;
    // Lives to the end of the method, so the command covers the questions below as well as the
    // search, and every early return ends it.
    Command cmd(*this);
    st.bytErr = 0;
    if (app_.fMain)
        app_.fMain->List2.clear();
    // Asked before cmd.lock() and before anything is cleared, so any answer but Yes leaves the old
    // results in place. While the program is ending there is no question, and the old rows go at
    // the later clear.
    if (List1->listCount() > 0 && st.bytEnd == 0) {
        if (msgBox(app_, QStringLiteral("検索結果が表示されていますが検索を開始しますか？"), MsgIcon::Question,
                   MsgButtons::YesNoCancel)
            != MsgAnswer::Yes)
            return;
        List1->clear();
    }
    doEvents(app_);
    cmd.lock();
    const bool sum = takeSource();

    // The normalised text is written back to the boxes because runMatcher reads the terms from
    // there again; the check and the matchers thus work on the same text.
    for (int k = 1; k <= 4; ++k)
        field(k)->setText(normalizeTerm(field(k)->text()));

    // Condition 18 is the fallback: the loop tests only 0 to 17, so with none of these on the
    // search looks for rows in which none of the four terms occurs, without asking Option2[18]
    // itself.
    int condition = 18;
    for (int i = 0; i <= 17; ++i)
        if (Option2[i]->value()) {
            condition = i;
            break;
        }
    const int column = sum ? st.bytKensakuKoumokuSosu : st.bytKensakuKoumokuKosu;
    IPastDrawTable* table = pastDrawTable(app_, sum);

    TermCheckInput in;
    in.sum = sum;
    in.column = column;
    in.condition = condition;
    for (int k = 0; k < 4; ++k)
        in.terms[size_t(k)] = field(k + 1)->text();
    // Starts at 1, so the first term's mark keeps its default; only fields 2 to 4 can be out of
    // use.
    for (int k = 1; k < 4; ++k)
        in.marked[size_t(k)] = field(k + 1)->backColor() != kUnused;
    in.ask = st.bytEnd == 0;
    // The first and last row give the draw numbers handed to the term check. Without a table or
    // rows both keep their defaults, and the listItem call with rowCount() - 1 is never made with
    // -1.
    if (table && table->rowCount() > 0) {
        const QString kaisu = table->listOf(PastCol::Kaisu);
        in.firstDraw = termValue(table->listItem(kaisu, 0));
        in.lastDraw = termValue(table->listItem(kaisu, table->rowCount() - 1));
    }

    TermCheck verdict = checkSearchTerms(in);
    // A failure in the Characters step returns before the hit count on show and the stored
    // condition are touched; other failures are reported further down, after both have changed.
    if (verdict.kind == TermCheck::Fail && verdict.step == TermStep::Characters) {
        msgBox(app_, verdict.text, verdict.icon);
        return;
    }
    Label3->setCaption(QString());
    // runMatcher takes the condition from here, not from the option buttons, so it has to be
    // stored before the matchers run.
    st.bytKensakuJouken = uint8_t(condition);
    // One check can lead to several questions: each Yes empties the fields named in verdict.clear
    // and checks again, until the verdict is no longer Ask. With only clear[2] set, field(3) and
    // in.terms[2] are emptied. Both are needed, as the check reads the copy and the matchers read
    // the box.
    while (verdict.kind == TermCheck::Ask) {
        if (msgBox(app_, verdict.text, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes)
            return;
        for (int k = 0; k < 4; ++k)
            if (verdict.clear[size_t(k)]) {
                field(k + 1)->setText(QString());
                in.terms[size_t(k)].clear();
            }
        verdict = checkSearchTerms(in);
    }
    if (verdict.kind == TermCheck::Fail) {
        msgBox(app_, verdict.text, verdict.icon);
        return;
    }

    // Must be zero before the matchers start: a stopped one-column run leaves the count as it is,
    // and the tests between the two matchers read it.
    st.lngKensakuHit = 0;
    List1->clear();
    List1->setVisible(false);
    doEvents(app_);
    // Each matcher searches only its own columns: column 0 the all-columns one,
    // columns 1 to 11 the one-column one.
    if (sum) {
        // At most one of the pair adds rows. For column 3 the first returns at once with 0 hits
        // and the second does the search; for column 0 the first does it, and if it finds nothing
        // the second has no column to search and leaves the count at 0.
        prcKensakuSosuAll();
        if (st.lngKensakuHit <= 0)
            prcKensakuSosuKoumoku();
    } else {
        prcKensakuKosuAll();
        if (st.lngKensakuHit <= 0)
            prcKensakuKosuKoumoku();
    }
    List1->setVisible(true);
    // After a stop the rows found so far remain in the list, but Label3 stays empty, so a partial
    // count is not shown as a result.
    if (st.bytEnd != 1 && st.bytErr != 1) {
        Label3->setCaption(QString::number(st.lngKensakuHit));
        msgBox(app_, QStringLiteral("検索が完了しました。"), MsgIcon::Information);
    }
}

// ---------------------------------------------------------------------------
// the matchers of the two source screens: one matcher pair, the screen's policy
// chosen by the source

void frmSearch::runMatcher(bool sum, bool allColumns)
{
    // Draws reach List1 through the sink as they are found, zero-padded to five digits (123 as
    // "00123"), while the count is stored only after the matcher returns. A stopped all-columns
    // run stores its partial count, a stopped one-column run stores none.
    AppState& st = app_.st;
    const IPastDrawTable* table = pastDrawTable(app_, sum);
    if (!table)
        return;
    SearchRequest req;
    req.source = sum ? SearchSource::Sosu : SearchSource::Kosu;
    req.column = sum ? st.bytKensakuKoumokuSosu : st.bytKensakuKoumokuKosu;
    req.condition = st.bytKensakuJouken;
    for (int k = 0; k < 4; ++k)
        req.terms[size_t(k)] = field(k + 1)->text();
    const LoopCtl loop = loopOf(app_);
    const HitSink hit = [this](const QString& draw) { List1->addItem(draw); };
    if (allColumns) {
        st.lngKensakuHit = matchAllColumns(*table, req, loop, hit).hits;
        return;
    }
    const MatchOutcome one = matchOneColumn(*table, req, loop, hit);
    if (!one.stopped)
        st.lngKensakuHit = one.hits;
}

void frmSearch::prcKensakuSosuAll() { runMatcher(true, true); }
void frmSearch::prcKensakuKosuAll() { runMatcher(false, true); }
void frmSearch::prcKensakuSosuKoumoku() { runMatcher(true, false); }
void frmSearch::prcKensakuKosuKoumoku() { runMatcher(false, false); }

// ---------------------------------------------------------------------------
// CSV export

void frmSearch::Command12_Click()
{
    AppState& st = app_.st;
    prcKensakuSelClear();
    if (st.bytBusy == 1)
        return;
    if (List1->listCount() == 0) {
        msgBox(app_, QStringLiteral("検索されたデータがありません。"), MsgIcon::Information);
        return;
    }
    Command cmd(*this);
    // prcKensakuCsvOut reports failure through bytErr, so an old value would suppress the closing
    // message.
    st.bytErr = 0;
    doEvents(app_);
    cmd.lock();
    prcKensakuCsvOut();
    if (st.bytErr != 1)
        msgBox(app_, QStringLiteral("CSVファイルを日付時間のファイル名で出力しました。"), MsgIcon::Information);
}

void frmSearch::prcKensakuCsvOut()
{
    AppState& st = app_.st;
    doEvents(app_);
    const bool sum = st.bytSosuGamen == 1;
    const IPastDrawTable* table = pastDrawTable(app_, sum);
    // Stays false without a table, so a missing table takes the same path as a failed write.
    bool ok = false;
    if (table) {
        const LoopCtl loop = loopOf(app_);
        const ResultCsv csv = searchResultCsv(*table, sum, List1->items(), loop);
        // Stopped (中止, the window's close, the program's end): nothing is written.
        if (csv.stopped || !loop.step())
            return;
        ok = writeStampedCsv(app_, sum ? QStringLiteral("CSVデータ_C_") : QStringLiteral("CSVデータ_D_"), csv.text,
                             DataFolderUse::MustExist);
    }
    if (!ok) {
        // Keeps Command12_Click from announcing success after the failure message.
        st.bytErr = 1;
        if (st.bytEnd == 0)
            msgBox(app_, QStringLiteral("CSV出力に失敗しました。"), MsgIcon::Exclamation);
    }
}

// ---------------------------------------------------------------------------
// deleting result rows, the data folder

void frmSearch::Command14_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    if (List1->listCount() == 0) {
        msgBox(app_, QStringLiteral("検索されたデータがありません。"), MsgIcon::Information);
        return;
    }
    if (List1->listIndex() < 0) {
        msgBox(app_, QStringLiteral("削除するリストを選択して下さい。"), MsgIcon::Information);
        return;
    }
    // lock() is not called here, so bytBusy alone keeps the other commands out while
    // prcKekkaSakujo handles events.
    Command cmd(*this);
    st.bytErr = 0;
    prcKekkaSakujo();
}

void frmSearch::prcKekkaSakujo()
{
    // The selection is taken once: removing a row must not change which of the
    // others count as selected.
    const int n = List1->listCount();
    QList<bool> chosen;
    for (int r = 0; r < n; ++r)
        chosen << List1->selected(r);
    // n stays the original count while the list shrinks, hence the bounds test on i. With A B C D
    // and B, C chosen: B goes at i = 1, i steps back and returns to 1, where C now stands and goes
    // too; D is kept and the loop ends at i = 3. Removing from chosen along with the list keeps
    // both in step.
    int i = 0;
    for (;;) {
        doEvents(app_);
        if (i >= 0 && i < chosen.size() && !List1->list(i).isEmpty() && chosen[i]) {
            List1->removeItem(i);
            chosen.removeAt(i);
            --i;
        }
        if (i >= n - 1)
            break;
        ++i;
    }
}

void frmSearch::Command13_Click()
{
    if (app_.st.bytBusy == 1)
        return;
    Command cmd(*this);
    prcDataFolderOpen(app_);
}

// ---------------------------------------------------------------------------
// narrowing the count screen to the results

void frmSearch::Command11_MouseMove()
{
    prcOptColorReset();
    Command11->setToolTipText(app_.st.bytSosuGamen == 1 ? QStringLiteral("総数決定画面のリストを絞り込みます")
                                                        : QStringLiteral("個数決定画面のリストを絞り込みます"));
}

void frmSearch::Command11_Click()
{
    AppState& st = app_.st;
    prcKensakuSelClear();
    if (st.bytBusy == 1)
        return;
    if (List1->listCount() == 0) {
        msgBox(app_, QStringLiteral("検索されたデータがありません。"), MsgIcon::Information);
        return;
    }
    // Asked because prcShiborikomi sets bytKakurituSettei to 0. It comes before the source is
    // hidden, so a refusal changes nothing.
    if (st.bytKakurituSettei == 1 && st.bytEnd == 0
        && msgBox(app_, QStringLiteral("確率の設定があります、絞込みを行うと確率設定が消えますが、よろしいですか？"),
                  MsgIcon::Question, MsgButtons::YesNoCancel)
               != MsgAnswer::Yes)
        return;
    const bool sum = takeSource();
    Form* source = FormRegistry::find(sum ? QStringLiteral("frmSosu") : QStringLiteral("frmKosu"));
    if (source)
        source->setVisible(false);
    {
        Command cmd(*this);
        st.bytErr = 0;
        prcShiborikomi();
        if (source)
            source->setVisible(true);
        // Events are handled during the work and a fatal refresh error unloads the main window, so
        // this form may no longer be loaded here.
        if (isLoaded())
            giveKeyboardBackAfterTask(this);
    }
}

void frmSearch::prcShiborikomi()
{
    AppState& st = app_.st;
    IPastDrawTable* table = pastDrawTable(app_, false);
    if (!table)
        return;
    const NarrowedTable narrowed = narrowToResults(*table, List1->items(), loopOf(app_));
    if (narrowed.stopped)
        return; // nothing was written: the table, the number box and the trail stay

    // Commit in one go: the table, the number box and the trail.
    const auto& cols = narrowColumns();
    // All old lists are emptied first; otherwise rows beyond the narrowed count would remain below
    // the new ones.
    for (int c = 0; c < kNarrowCols; ++c)
        table->clearList(table->listOf(cols[size_t(c)]));
    for (int c = 0; c < kNarrowCols; ++c) {
        const QString list = table->listOf(cols[size_t(c)]);
        const QStringList& items = narrowed.cols[size_t(c)];
        for (int k = 0; k < items.size(); ++k)
            table->setListItem(list, k, items[k]);
    }
    if (app_.fMain)
        app_.fMain->List1 = narrowed.box;

    if (Form* kosu = findWindow(app_, QStringLiteral("frmKosu"))) {
        Label* l31 = kosu->findChild<Label*>(QStringLiteral("Label31"));
        Label* l73 = kosu->findChild<Label*>(QStringLiteral("Label73"));
        Label* l42 = kosu->findChild<Label*>(QStringLiteral("Label42"));
        Label* l30 = kosu->findChild<Label*>(QStringLiteral("Label30"));
        Label* l16 = kosu->findChild<Label*>(QStringLiteral("Label16"));
        // The labels form a row to the right of Label31, which stays put. Each caption is set
        // before its width is read, because the next label starts from it: Label31 at 100 with
        // width 300 puts Label73 at 450.
        if (l31 && l73 && l42 && l30 && l16) {
            const QString trail = l42->caption() == QStringLiteral("選択した絞り込み条件")
                                      ? QStringLiteral("選択した絞り込み条件＞検索条件")
                                      : QStringLiteral("検索条件");
            l73->setCaption(QStringLiteral("＞"));
            l73->setLeft(l31->left() + l31->width() + 50);
            l42->setCaption(trail);
            l42->setLeft(l73->left() + l73->width() + 50);
            l30->setCaption(QStringLiteral("データ数：") + QString::number(narrowed.rows()));
            l30->setLeft(l42->left() + l42->width() + 150);
            l16->setLeft(l30->left() + l30->width() + 200);
        }
    }
    st.bytKakurituSettei = 0;

    prcKosuSaikeisan();
    // Set only when the refresh ran through without an error or a stop.
    if (st.bytErr != 1 && st.bytEnd != 1)
        st.bytShiborikomiZumi = 1;
    msgBox(app_, QStringLiteral("検索内容で個数決定画面のリストを絞り込みました。"), MsgIcon::Information);
}

// Refreshes the count screen in a fixed order: panel colours, statistics mode, missing columns,
// then the statistics and the distribution, which are filled only after the columns are there.
void frmSearch::prcKosuSaikeisan()
{
    AppState& st = app_.st;
    doEvents(app_);
    if (IStatPanel* panel = app_.screens.kosuPanel) {
        const auto paint = [panel](int from, int to, uint32_t c) {
            for (int i = from; i <= to; ++i) {
                panel->setBackColor(IStatPanel::Part::Header, i, c);
                panel->setBackColor(IStatPanel::Part::Value, i, c);
            }
        };
        if (st.bytTokeiMode == 0) {
            paint(0, 42, kWhite);
        } else if (st.bytTokeiMode == 1) {
            paint(0, 37, kWhite);
            doEvents(app_);
            paint(38, 42, kPairUnusedGrey);
        } else {
            paint(0, 6, kWhite);
        }
    }
    if (Form* kosu = findWindow(app_, QStringLiteral("frmKosu"))) {
        const auto chosen = [kosu](int i) {
            const OptionButton* o = findArrayMember<OptionButton>(kosu, QStringLiteral("Option5"), i);
            return o && o->value();
        };
        // The mode is renewed only if the Option5 array exists; otherwise the stored one stays.
        // With neither member 0 nor 1 on, the mode is 2.
        if (findArrayMember<OptionButton>(kosu, QStringLiteral("Option5"), 0))
            st.bytTokeiMode = chosen(0) ? 0 : chosen(1) ? 1 : 2;
    }
    const auto stop = [&st] { return st.bytEnd == 1 || st.bytErr == 1; };
    if (const IPastDrawTable* table = pastDrawTable(app_, false)) {
        // Row 0 stands for its whole column: if any of the three is empty there, all three fillers
        // run, with a stop test after each.
        if (table->cell(PastCol::Deme, 0).isEmpty() || table->cell(PastCol::Kigu, 0).isEmpty()
            || table->cell(PastCol::KnkkGk, 0).isEmpty()) {
            prcDemeListSet(app_, app_.screens);
            if (stop())
                return;
            prcRokuyoSet(app_, app_.screens);
            if (stop())
                return;
            prcKyurekiSet(app_, app_.screens);
            if (stop())
                return;
        }
    }
    // A false return is fatal and ends the program, whereas a stop flagged during the fill only
    // ends the refresh, before prcBunpuSet starts.
    if (!prcKosuTkSet(app_, app_.screens)) {
        fatalRefreshError();
        return;
    }
    if (stop())
        return;
    if (!prcBunpuSet(app_, app_.screens))
        fatalRefreshError();
}

void frmSearch::fatalRefreshError()
{
    AppState& st = app_.st;
    CommandGuard::clearBusy(st);
    msgBox(app_, QStringLiteral("何らかのエラーです、終了します。"), MsgIcon::Exclamation);
    // Set before unloadMain, so the flag is already in place while the main window goes down.
    st.bytEndErr = 1;
    if (app_.unloadMain)
        app_.unloadMain();
}

// ---------------------------------------------------------------------------

void wireSearch(App& app)
{
    // The window is built when the registry calls this factory, not at registration. The reference
    // to app stays valid because the registry is itself a member of app.
    app.windows.add(QStringLiteral("frmSearch"), [&app] { return new frmSearch(app); });
}

} // namespace hk
