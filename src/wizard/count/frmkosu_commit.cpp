// "次へ(&M)": the validation over a snapshot of the screen, the rough feasibility
// check when ticked, the number box's backup, and the commit of every condition to
// the main window's condition panel.

#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "core/wizardstep.h"
#include "core/commandguard.h"
#include "core/frmwait.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core/waits.h"
#include "mainwindow/frmmain.h"
#include "wizard/count/conditioncaptions.h"
#include "wizard/count/countcodes.h"
#include "wizard/count/countrules.h"
#include "platform/vbfunc.h"

#include <QtMath>

namespace hk {

namespace {

// Indicator and tick box colours shared by the whole commit: kOn for a row that carries a
// condition, kOff for one that does not.
constexpr Color kOn = 0xC0FFFF;
constexpr Color kOff = 0xFFFFFF;

// The indicators do not all display the same colour property, so the caller says which one counts:
// fill picks the fill colour, otherwise the back colour is set. In the commit, Shape11, Shape12,
// Shape29 and Shape34 are painted by fill through this route.
void paint(Shape* s, bool fill, Color c)
{
    if (fill)
        s->setFillColor(c);
    else
        s->setBackColor(c);
}

// Forces the tick to 1 as well as making the box usable, so a row whose tick must follow some
// other setting cannot go through here.
void shownOn(CheckBox* box, Shape* ind, bool fill)
{
    paint(ind, fill, kOn);
    box->setEnabled(true);
    box->setVisible(true);
    box->setValue(1);
    box->setBackColor(kOn);
}

// The tick value is left as it was: a hidden box may still read 1, so code that needs to know
// whether the condition applies must not rely on the value alone. Without whiteBox the box also
// keeps its last back colour.
void shownOff(CheckBox* box, Shape* ind, bool fill, bool whiteBox)
{
    paint(ind, fill, kOff);
    box->setEnabled(false);
    box->setVisible(false);
    if (whiteBox)
        box->setBackColor(kOff);
}

// Turns one caption row into widget state; the row's on flag is the sole criterion. Caption, title
// and tooltip remain the caller's job.
void showRow(CheckBox* box, Shape* ind, bool fill, bool whiteBox, const CaptionRow& r)
{
    if (r.on)
        shownOn(box, ind, fill);
    else
        shownOff(box, ind, fill, whiteBox);
}

} // namespace

// Gathers the shared state and the screen's widgets into one value, so that the validation and the
// captions work on plain data. It writes nothing. Command1_Click calls it twice, because
// applyVerdict changes both state and boxes between the check and the commit. Numbers held in
// captions go through toInt, which gives 0 for text that is not a number.
CountSnapshot frmKosu::snapshotForValidation() const
{
    const AppState& st = app_.st;
    CountSnapshot s;
    s.kmrOn = st.bytKmrOn;
    for (int i = 0; i < 43; ++i)
        s.check9[size_t(i)] = uint8_t(Check9[i]->value());
    s.kmr = st.bytKmr;
    s.miniMode = st.bytMiniDemeMode;
    s.maxMode = st.bytMaxDemeMode;
    s.miniHniMin = st.bytMiniDemeHniMin;
    s.miniHniMax = st.bytMiniDemeHniMax;
    s.maxHniMin = st.bytMaxDemeHniMin;
    s.maxHniMax = st.bytMaxDemeHniMax;
    s.miniList = lstMiniFks->items();
    s.maxList = lstMaxFks->items();
    s.kobetuOn = st.bytKobetuOn;
    s.kobetuCnt = st.bytKobetuCnt;
    s.kobetu = st.bytKobetu;
    s.sosu = st.intSosu;
    s.noSosu = st.bytNoSosu;
    s.sosuKakuritu = st.bytSosuKakuritu;
    s.sosuPer = st.bytSosuPer;
    s.sosuKotei = st.bytSosuKotei;
    s.kiguMode = st.bytKiguMode;
    s.check1 = Check1->value() == 1;
    s.check2 = Check2->value() == 1;
    s.label33 = Label33->caption().toInt();
    s.label34 = Label34->caption().toInt();
    // The five interval settings are separate fields in the state, not an array. These pointer
    // tables let one loop copy them, so the three tables must keep the same order.
    const uint8_t* on[5] = {&st.bytKnkkSsOn1, &st.bytKnkkSsOn2, &st.bytKnkkSsOn3, &st.bytKnkkSsOn4, &st.bytKnkkSsOn5};
    const uint8_t* lo[5] = {&st.bytKnkkSsMini1, &st.bytKnkkSsMini2, &st.bytKnkkSsMini3, &st.bytKnkkSsMini4, &st.bytKnkkSsMini5};
    const uint8_t* hi[5] = {&st.bytKnkkSsMax1, &st.bytKnkkSsMax2, &st.bytKnkkSsMax3, &st.bytKnkkSsMax4, &st.bytKnkkSsMax5};
    for (int k = 0; k < 5; ++k) {
        s.ssOn[size_t(k)] = *on[k];
        s.ssMin[size_t(k)] = *lo[k];
        s.ssMax[size_t(k)] = *hi[k];
    }
    // 9 means that none of the options 0 to 8 is chosen. applyVerdict uses the same convention and
    // then takes the typed list in Text2 as the condition.
    s.knkkGkMode = 9;
    for (int i = 0; i <= 8; ++i)
        if (Option4[i]->value()) {
            s.knkkGkMode = i;
            break;
        }
    s.gkMin = Label17->caption().toInt();
    s.gkMax = Label19->caption().toInt();
    s.kisuMin = Label12->caption().toInt();
    s.kisuMax = Label14->caption().toInt();
    s.gusuMin = Label20->caption().toInt();
    s.gusuMax = Label22->caption().toInt();
    s.text2 = Text2->text();
    s.check4 = Check4->value() == 1;
    s.text1 = Text1->text();
    s.jgiPer = st.bytJgiPer;
    s.fixedChosen = Option1[1]->value();
    s.combo2 = Combo2->text();
    s.rinsetuPer = st.bytRinsetuPer;
    // The first five characters of the caption are skipped and the number after them is read, so
    // five characters followed by 1500 give 1500.
    s.datasu = qRound(vbVal(Label30->caption().mid(5)));
    s.weekdaySet = Label31->caption();
    s.noFixed = Option1[0]->value();
    // When none of the four options is chosen, fixedGroup keeps the default of CountSnapshot.
    for (int k = 0; k <= 3; ++k)
        if (Option2[k]->value()) {
            s.fixedGroup = k;
            break;
        }
    s.dataCaption = Label50->caption();
    s.drawsShown = List4->listCount();
    s.sumCaption = Label16->caption();
    for (int e = 0; e < 10; ++e)
        s.fixedShown[size_t(e)] = lblI[e]->caption();
    s.gkKotei = Label15->caption().toInt();
    s.knkkGkPer = lblKnkkG->caption().toInt();
    s.miniGapPer = lblSdss->caption().toInt();
    s.maxGapPer = lbl1Sdss->caption().toInt();
    s.bnsn2ACnt = Label1->caption().toInt();
    s.bnsn2BStart = lbl2B->caption().toInt();
    s.bnsn2BCnt = Label76->caption().toInt();
    s.bnsn3BStart = lbl3B1->caption().toInt();
    s.bnsn3BEnd = lbl3B2->caption().toInt();
    s.bnsn3BCnt = Label3->caption().toInt();
    s.bnsn3CCnt = Label23->caption().toInt();
    s.jgiPerShown = lbl1Jgi->caption().toInt();
    s.kakodemePer = lbl1Kkdeme->caption().toInt();
    s.avePer = lbl1Ave->caption().toInt();
    s.zenkaiYoubi = Label45->caption();
    s.zenzenkaiYoubi = Label53->caption();
    s.zenkaiDeme = Label46->caption();
    s.zenzenkaiDeme = Label54->caption();
    return s;
}

// Runs in a fixed order: snapshot, validation, applyVerdict, the optional feasibility check,
// hiding this screen, the number box's backup, the commit and finally the save. Once the guard
// exists, each early return calls cmd.finish() first. prcKosuSelClear runs before the busy test,
// so it also takes effect for a click that is then ignored.
void frmKosu::Command1_Click()
{
    AppState& st = app_.st;
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    WizardStep step(app_, this);
    CommandGuard cmd(st, this);
    st.bytSdataKettei = 0;
    frmMain* m = app_.fMain;

    // bytErr is how the sorting routines and the checks called below report failure, since they
    // return nothing about it here. It is cleared before they run, and each branch that finds it
    // set clears it again before returning.
    st.bytErr = 0;
    // The verdict is applied before it is tested for refusal, because even a refused screen keeps
    // what the earlier checks settled. bytErr is looked at first: in that case the user has
    // already had a message, and going on to the refusal branch could show a second one.
    const CountVerdict v = validateCount(snapshotForValidation());
    applyVerdict(v);
    if (st.bytErr == 1) {
        // A sorting routine refused a list and has told the user.
        unloadWait(app_);
        if (m)
            m->List2.clear();
        st.bytErr = 0;
        cmd.finish();
        return;
    }
    // This check reads the numbers that applyVerdict has just put into strJgiNum, so it cannot
    // move ahead of it. On failure the count goes back to 0, so the rejected list is not counted.
    if (v.jgiStored) {
        prcJgiSosuCheck();
        if (st.bytErr == 1) {
            unloadWait(app_);
            st.bytErr = 0;
            st.bytJgiCnt = 0;
            cmd.finish();
            return;
        }
    }
    if (v.refused()) {
        // The wait window goes before the message appears. With bytEnd set the message is left
        // out, but the cleaning up still happens.
        unloadWait(app_);
        if (st.bytEnd == 0)
            msgBox(app_, v.message, MsgIcon::Information);
        if (m)
            m->List2.clear();
        cmd.finish();
        return;
    }
    doEvents(app_);

    // bytNoCheck records which way was taken: 0 when the feasibility check runs, 1 when the box is
    // unticked and the conditions are committed without it.
    if (Check5->value() == 1) {
        st.bytNoCheck = 0;
        st.bytSkipCheck = 0;
        showWait(app_);
        prcWaitWait(app_);
        // Both the wait window and its button are tested, since either pointer may be null.
        if (app_.fWait && app_.fWait->cmdSkip) {
            app_.fWait->cmdSkip->setEnabled(true);
            app_.fWait->cmdSkip->setVisible(true);
        }
        // bytKosuGamen follows the visibility of this screen: 0 whenever it is hidden here, 1 when
        // backToScreen brings it back. The two must change together.
        if (isLoaded()) {
            hideForm();
            st.bytKosuGamen = 0;
        }
        // Shared way back for a failed check. If the form is no longer loaded when the check ends,
        // showing it is not enough, so it is opened again by name and prepared by prcWaitKosu. The
        // main window's scratch list is emptied so that nothing is left for the next attempt.
        auto backToScreen = [&] {
            unloadWait(app_);
            if (isLoaded())
                showForm();
            else if (showWindow(app_, QStringLiteral("frmKosu")))
                prcWaitKosu(app_);
            st.bytKosuGamen = 1;
            if (m)
                m->List2.clear();
        };
        // First of two stages. bytKanou turns 1 as soon as one stage finds the conditions
        // possible, and the second stage runs only while it is still 0.
        if (prcKanouCheck())
            bytKanou = 1;
        if (st.bytErr == 1) {
            backToScreen();
            st.bytErr = 0;
            cmd.finish();
            return;
        }
        // With bytEnd set, only the wait window is removed; this screen stays hidden instead of
        // coming back through backToScreen.
        if (st.bytEnd == 1) {
            unloadWait(app_);
            cmd.finish();
            return;
        }
        if (bytKanou == 0) {
            // Cleared again so that a value left from the first stage does not carry over into the
            // second.
            st.bytSkipCheck = 0;
            showWait(app_);
            prcWaitWait(app_);
            if (app_.fWait) {
                if (app_.fWait->cmdSkip) {
                    app_.fWait->cmdSkip->setEnabled(true);
                    app_.fWait->cmdSkip->setVisible(true);
                }
                // Tells the user that if this window does not move on, the conditions rarely give
                // a result, and that the check can be unticked on tab 5 to go on regardless.
                if (app_.fWait->Label2)
                    app_.fWait->Label2->setCaption(QStringLiteral(
                        "しばらくしてもこのフォームから先に進まない場合は非常に結果が出にくい設定条件になっています。どうしてもこの条件で行いたい場合は「5」タブの「条件が可能か、おおよそ調べる」のチェックを外して下さい。"));
            }
            // The spinner holds the count; its caption is only a display.
            st.intCheckCnt = int16_t(UpDown20->value());
            if (prc2KanouCheck())
                bytKanou = 1;
            if (st.bytErr == 1) {
                backToScreen();
                st.bytErr = 0;
                cmd.finish();
                return;
            }
            if (st.bytEnd == 1) {
                unloadWait(app_);
                cmd.finish();
                return;
            }
        }
        unloadWait(app_);
        // Neither stage succeeded, so the user returns to the screen and nothing is committed to
        // the panel.
        if (bytKanou == 0) {
            backToScreen();
            cmd.finish();
            return;
        }
        // bytKanou outlives this click. Left at 1, it would make the next click skip the second
        // stage even if its first stage failed.
        bytKanou = 0;
    } else {
        unloadWait(app_);
        st.bytNoCheck = 1;
    }

    st.bytKosuTab = uint8_t(SSTab1->tab());
    if (isLoaded()) {
        hideForm();
        st.bytKosuGamen = 0;
    }
    if (m) {
        // The backup is exactly the box as it stands, so going back restores no
        // stale copies.
        m->lstTempTemp.clear();
        // The backup has to be taken before the next loop extends List1. With List1 holding a, b
        // and lst1Temp holding c, the backup becomes a, b while List1 ends as a, b, c.
        for (const QString& item : m->List1) {
            doEvents(app_);
            m->lstTempTemp.append(item);
        }
        for (const QString& item : m->lst1Temp) {
            doEvents(app_);
            m->List1.append(item);
        }
    }
    // A fresh snapshot is taken because applyVerdict may have changed modes, counts and even ticks
    // since the first one. Saving comes after the commit, so that the values written by the commit
    // are in the state by then.
    prcJoukenSet(snapshotForValidation());
    prcAppDataSave(app_);
    // The main window lives for the whole run; showing one that is not loaded
    // would run the start-up again.
    if (m && m->isLoaded()) {
        m->showForm();
        app_.svc.desktop ? app_.svc.desktop->setAlwaysOnTop(m, st.bytTemae == 1) : void();
    }
}

// What the checks settled goes into the shared state and the boxes, also when a
// later check refused.
void frmKosu::applyVerdict(const CountVerdict& v)
{
    AppState& st = app_.st;
    frmMain* m = app_.fMain;
    // The list is kept in two forms, as items on the main window and as one comma-joined string in
    // the state, and both are written together so they agree.
    if (m && v.miniCopied) {
        m->List3 = lstMiniFks->items();
        st.strMiniDemeFks = lstMiniFks->items().join(QLatin1Char(','));
    }
    if (m && v.maxCopied) {
        m->List4 = lstMaxFks->items();
        st.strMaxDemeFks = lstMaxFks->items().join(QLatin1Char(','));
    }
    // A negative count leaves the shapes alone and 0 turns all six white. Otherwise only the first
    // ones are coloured: with 3, shapes 0 to 2 change and shapes 3 to 5 keep the colour they had.
    if (m && v.redBalls >= 0) {
        for (int i = 0; i < 6; ++i) {
            if (v.redBalls == 0)
                m->Shape10[i]->setFillColor(0xFFFFFF);
            else if (i < v.redBalls)
                m->Shape10[i]->setFillColor(0x0000FF);
        }
    }
    // A refusal leaves what the checks before it wrote, and nothing of the later ones.
    if (v.reached < 2)
        return;
    // Interval sum.
    int mode = 9;
    for (int i = 0; i <= 8; ++i)
        if (Option4[i]->value()) {
            mode = i;
            break;
        }
    st.bytKnkkGkMode = uint8_t(mode);
    // Only modes 1, 2, 5 and 6 have figures of their own on the screen. For the others the mode
    // number is enough, and figures stored earlier for another mode stay in the state.
    switch (mode) {
    case 1: st.bytKnkkGkKotei = uint8_t(Label15->caption().toInt()); break;
    case 2: st.bytKnkkGkMin = uint8_t(Label17->caption().toInt()); st.bytKnkkGkMax = uint8_t(Label19->caption().toInt()); break;
    case 5: st.bytKnkkGkKisuMin = uint8_t(Label12->caption().toInt()); st.bytKnkkGkKisuMax = uint8_t(Label14->caption().toInt()); break;
    case 6: st.bytKnkkGkGusuMin = uint8_t(Label20->caption().toInt()); st.bytKnkkGkGusuMax = uint8_t(Label22->caption().toInt()); break;
    default: break;
    }
    if (mode == 9) {
        // The count from the verdict goes in first; if there are typed values, the sorting step
        // then replaces it with the number of entries it accepted.
        if (v.fksCnt >= 0)
            st.bytKnkkGkFksCnt = uint8_t(v.fksCnt);
        if (!v.text2Values.isEmpty()) {
            // prcKnkkGkFksSort takes its input from the scratch list, so the list must be filled
            // just before the call. If it finds a duplicate, the function ends here and neither
            // the typed text nor anything after it is stored.
            scratch() = v.text2Values;
            prcKnkkGkFksSort();
            if (st.bytErr == 1)
                return;
            scratch().clear();
            // A value out of range after the sorting leaves no count behind.
            if (v.fksCnt == 0)
                st.bytKnkkGkFksCnt = 0;
        }
        // Read from the box after the sorting step, which rewrites it when there are two or more
        // values, so the stored text matches what is on screen.
        if (v.fksCnt > 0)
            st.strKnkkGkFks = Text2->text();
    }
    st.bytKnkkGkModeKosu = st.bytKnkkGkMode;
    if (v.reached < 3)
        return;
    // Carry-over reference draw.
    QString ref;
    // Finds the draw that carry-over is measured against. With data for both weekdays it is simply
    // the latest one. With one weekday, the latest draw is tried, then the one before, and finally
    // the stored data string. For Thursday data with a Monday draw latest and a Thursday draw
    // before it, Label54 is used. Any kind other than the two tested counts as Thursday.
    const QString kind = Label31->caption();
    if (kind == QStringLiteral("月木データ")) {
        ref = vbLTrim(Label46->caption());
    } else {
        const QString w = kind == QStringLiteral("月データ") ? QStringLiteral("月") : QStringLiteral("木");
        if (vbLTrim(Label45->caption()).trimmed() == w)
            ref = vbLTrim(Label46->caption());
        else if (vbLTrim(Label53->caption()).trimmed() == w)
            ref = vbLTrim(Label54->caption());
        else
            ref = fncDensyoDeme(st.strDemeData);
    }
    st.strDensyoDeme = ref;
    // Gap settings.
    st.bytKnkkMiniOn = Check1->value() == 1 ? 1 : 0;
    st.bytKnkkMini = uint8_t(Label33->caption().toInt());
    st.bytKnkkMaxOn = Check2->value() == 1 ? 1 : 0;
    st.bytKnkkMax = uint8_t(Label34->caption().toInt());
    // Excluded numbers.
    if (Check4->value() != 1) {
        st.bytJgiOn = 0;
        st.bytJgiCnt = 0;
        st.strJgi = Text1->text();
    } else if (v.jgiUntick) {
        // The verdict asks for the condition to be dropped, so tick, text, count and stored string
        // are all emptied together.
        Check4->setValue(0);
        Text1->setText(QString());
        st.bytJgiCnt = 0;
        st.strJgi = QString();
    } else if (!v.text1Values.isEmpty()) {
        // Same pattern as the interval list: fill the scratch list, let prcJgiSort show and count
        // it, stop on a duplicate, then empty the list.
        scratch() = v.text1Values;
        prcJgiSort();
        if (st.bytErr == 1)
            return;
        scratch().clear();
        if (v.jgiStored) {
            doEvents(app_);
            // All slots are blanked first. A shorter list would otherwise leave old numbers behind
            // its end, and prcJgiSosuCheck picks up every slot that is not blank.
            for (auto& e : st.strJgiNum)
                e = QString();
            st.strJgi = Text1->text();
            // Each entry takes two characters plus a comma, so entry k starts at 3 * k. From
            // "03,11,27", k = 2 reads two characters at position 6 and gets 27. A one-digit entry
            // without its leading zero would shift all that follow.
            for (int k = 0; k < st.bytJgiCnt; ++k)
                st.strJgiNum[size_t(k)] = st.strJgi.str().mid(3 * k, 2);
            st.bytJgiOn = 1;
        } else {
            st.bytJgiCnt = 0;
        }
    } else {
        st.bytJgiCnt = 0;
    }
    // The ticks and fixed numbers below are stored only when every check has passed.
    if (v.refused()) {
        if (v.jgiCntReset)
            st.bytJgiCnt = 0;
        return;
    }
    st.bytKakodemeOn = Check3->value() == 1 ? 1 : 0;
    st.bytListAdd = Check6->value() == 1 ? 1 : 0;
    // The ten labels form groups of 1, 2, 3 and 4, which begin at 0, 1, 3 and 6. Option k = 2
    // therefore copies labels 3, 4 and 5. bytKobetuCnt stores k itself, one less than the size of
    // the group, and the other groups' entries are not touched.
    static const int start[4] = {0, 1, 3, 6};
    for (int k = 0; k <= 3; ++k)
        if (Option2[k]->value()) {
            st.bytKobetuCnt = uint8_t(k);
            for (int e = start[k]; e < start[k] + k + 1; ++e)
                st.bytKobetu[size_t(e)] = uint8_t(lblI[e]->caption().toInt());
            break;
        }
}

// Working list for the two sorting steps, taken from the main window when there is one and from
// this form otherwise. It comes back by reference, so assigning to it replaces the contents for
// the next reader, and whoever fills it also has to empty it.
QStringList& frmKosu::scratch()
{
    return app_.fMain ? app_.fMain->List2 : ownScratch_;
}

// Shows, checks and counts the scratch list, using at most its first 19 entries. It does not
// reorder them, and only neighbours are compared, so equal values must already stand next to each
// other. For 05, 05, 12 the box shows all three, the message appears, count becomes 0 and bytErr
// becomes 1. With one entry or none, the box is left as typed.
void frmKosu::sortTypedBox(TextBox* box, uint8_t& count, const QString& duplicateMessage)
{
    AppState& st = app_.st;
    QStringList& items = scratch();
    const qsizetype n = std::min<qsizetype>(items.size(), 19);
    if (n <= 1) {
        count = uint8_t(n);
        return;
    }
    // The box shows the sorted list before the duplicate test, so a refused list
    // shows its equal values side by side.
    box->setText(items.mid(0, n).join(QLatin1Char(',')));
    bool duplicate = false;
    for (qsizetype i = 0; i + 1 < n; ++i)
        duplicate |= items.at(i) == items.at(i + 1);
    if (!duplicate) {
        count = uint8_t(n);
        return;
    }
    unloadWait(app_);
    if (st.bytEnd == 0)
        msgBox(app_, duplicateMessage, MsgIcon::Information);
    items.clear();
    st.bytErr = 1;
    count = 0;
}

// The count is passed by reference, so the accepted number of entries lands directly in the shared
// state; prcJgiSort does the same for the excluded numbers.
void frmKosu::prcKnkkGkFksSort()
{
    sortTypedBox(Text2, app_.st.bytKnkkGkFksCnt, fksDuplicateMessage());
}

void frmKosu::prcJgiSort()
{
    sortTypedBox(Text1, app_.st.bytJgiCnt, jgiDuplicateMessage());
}

// Compares the excluded numbers with the chosen sum. It has an effect only while exclusion and
// bytKobetuOn are both 1 and sumChecksApply agrees. An empty text from excludedAgainstSum means no
// objection; any other text is shown to the user and reported through bytErr.
void frmKosu::prcJgiSosuCheck()
{
    AppState& st = app_.st;
    QStringList excluded;
    for (const auto& e : st.strJgiNum)
        if (!e.str().trimmed().isEmpty())
            excluded << e.str();
    if (st.bytJgiOn != 1 || st.bytKobetuOn != 1 || !sumChecksApply(st))
        return;
    const QString refusal = excludedAgainstSum(excluded, st.intSosu);
    if (refusal.isEmpty())
        return;
    unloadWait(app_);
    if (st.bytEnd == 0)
        msgBox(app_, refusal, MsgIcon::Information);
    st.bytErr = 1;
}

// Cuts 17 characters starting at zero-based position 43. If the string ends sooner, mid returns
// what is left, or an empty string.
QString frmKosu::fncDensyoDeme(const QString& strDemeData)
{
    doEvents(app_);
    return strDemeData.mid(43, 17);
}

// ---- the commit ------------------------------------------------------------------

void frmKosu::prcJoukenSet(const CountSnapshot& s)
{
    // Writes the conditions to the main window's panel row by row, and keeps copies of the
    // captions in the state for later use. Without a main window nothing at all is committed.
    AppState& st = app_.st;
    frmMain* m = app_.fMain;
    if (!m)
        return;
    doEvents(app_);
    // All texts and on/off decisions are worked out once here, so both halves of the commit show
    // the same result.
    const ConditionCaptions c = conditionCaptions(s, st);
    m->Command2->setBackColor(0x00FFFF);
    m->Command4->setEnabled(true);
    m->Command10->setEnabled(false);
    m->lblDatasu->setCaption(c.datasu);
    m->lblDatasu->setToolTipText(c.datasuTip);
    st.lngKosuDatasu = s.datasu;
    m->Shape8->setBackColor(kOn);
    // The Hozon fields keep the modes as they stand at this commit, so they must be copied after
    // applyVerdict has settled them.
    st.bytKiguModeHozon = st.bytKiguMode;
    st.bytDensyoModeHozon = st.bytDensyoMode;
    st.bytAveUdModeHozon = st.bytAveUdMode;
    st.bytKnkkGkModeHozon = st.bytKnkkGkMode;
    st.bytRinsetuModeHozon = st.bytRinsetuMode;
    st.bytDemeJoukenOnHozon = st.bytDemeJoukenOn;

    // Sum row. The tick puts back the stored copies, so they are brought up to
    // the sum in force first.
    if (!c.sum.on) {
        m->Check1->setValue(0);
        m->Check1->setEnabled(false);
        m->Check1->setVisible(false);
        m->Check1->setBackColor(kOff);
        m->Shape9->setBackColor(kOff);
        m->lblSosu->setCaption(c.sum.caption);
    } else {
        st.intSosuHozon = st.intSosu;
        st.bytSosuKakurituHozon = st.bytSosuKakuritu;
        m->Check1->setEnabled(true);
        m->Check1->setVisible(true);
        m->Check1->setBackColor(kOn);
        m->Check1->setValue(1);
        m->Shape9->setBackColor(kOn);
        m->lblSosu->setCaption(c.sum.caption);
        for (QWidget* w : std::initializer_list<QWidget*>{m->lblSosu, m->Label7, m->Check1})
            w->setToolTip(c.sum.tip);
    }
    // Weekday data row.
    m->lblYoubi->setCaption(c.weekday);
    // A negative result means the caption names no known weekday set; the stored weekday and the
    // indicator then stay as they were.
    if (const int youbi = weekdaySetOf(s.weekdaySet); youbi >= 0) {
        st.bytYoubi = uint8_t(youbi);
        m->Shape17->setBackColor(kOn);
    }
    // Odd/even ratio row.
    showRow(m->chkKigu, m->Shape16, false, false, c.kigu);
    m->lblKigu->setCaption(c.kigu.caption);
    st.strKiguCaption = c.kigu.caption;
    // Fixed-numbers row.
    if (c.kobetuKept) {
        // When the fixed numbers are kept, only the part of the caption from the parenthesis on is
        // dealt with; tick box, indicator and number labels stay untouched.
        m->lblKobetu->setCaption(cutAtParen(m->lblKobetu->caption()));
    } else {
        showRow(m->chkSkobetu, m->Shape18, false, false, c.kobetu);
        Label* nums[4] = {m->Label1, m->Label2, m->Label3, m->Label4};
        // The second bound protects the four-element array. If fewer numbers are given, the
        // remaining labels keep their text.
        for (int i = 0; i < int(c.fixedShown.size()) && i < 4; ++i)
            nums[i]->setCaption(c.fixedShown[i]);
        m->lblKobetu->setCaption(c.kobetu.caption);
    }
    // Read back from the label so that both branches above store exactly what is displayed.
    st.strKobetuCaption = m->lblKobetu->caption();
    // Interval-sum row.
    showRow(m->chkKankaku, m->Shape19, false, false, c.knkkGk);
    m->lblKankakugoukei->setCaption(c.knkkGk.caption);
    m->Label12->setCaption(c.knkkGk.title);
    m->chkKankaku->setLeft(c.knkkGk.left);
    st.strKnkkGkCaption = c.knkkGk.caption;
    // Detailed-intervals row; its tick is set with the run options.
    if (c.knkkSs.on) {
        // showRow is not used here because it would force the tick to 1, while this tick depends
        // on the five interval switches.
        m->chkKnkkSyosai->setEnabled(true);
        m->chkKnkkSyosai->setVisible(true);
        m->chkKnkkSyosai->setBackColor(kOn);
        m->Shape29->setFillColor(kOn);
    } else {
        shownOff(m->chkKnkkSyosai, m->Shape29, true, true);
    }
    m->Label26->setCaption(c.knkkSs.caption);
    m->Label25->setCaption(c.knkkSs.title);
    m->chkKnkkSyosai->setLeft(c.knkkSs.left);
    // Smallest and largest gap rows.
    showRow(m->chkKankakuSyo, m->Shape20, false, false, c.miniGap);
    m->lblSaisyo->setCaption(c.miniGap.caption);
    st.strKnkkMiniCaption = c.miniGap.caption;
    showRow(m->chkKankakuDai, m->Shape28, false, false, c.maxGap);
    m->lblSaidai->setCaption(c.maxGap.caption);
    st.strKnkkMaxCaption = c.maxGap.caption;
    // Smallest and largest number rows.
    auto numberRow = [&](const CaptionRow& r, CheckBox* box, Shape* ind, Label* cap, Label* title, QString& stored) {
        showRow(box, ind, true, true, r);
        cap->setCaption(r.caption);
        // The same tip goes on caption, title and box, so it appears whichever of them the pointer
        // rests on.
        for (QWidget* w : std::initializer_list<QWidget*>{cap, title, box})
            w->setToolTip(r.tip);
        stored = r.caption;
    };
    numberRow(c.miniDeme, m->chkSaisyoDeme, m->Shape11, m->Label29, m->Label27, st.strMiniDemeCaption);
    numberRow(c.maxDeme, m->chkSaidaiDeme, m->Shape12, m->Label30, m->Label28, st.strMaxDemeCaption);
    // Dispersion row.
    showRow(m->chkDemeBnsn, m->Shape34, true, true, c.bnsn);
    m->Label36->setCaption(c.bnsn.caption);
    m->Label36->setToolTipText(c.bnsn.tip);
    st.strBnsnCaption = c.bnsn.caption;
    st.strBnsnTip = c.bnsn.tip;

    commitRemainingRows(s, c);
}

// Second half of prcJoukenSet, which has already made sure that the main window exists; there is
// no further test here, so it must not be called without one.
void frmKosu::commitRemainingRows(const CountSnapshot& s, const ConditionCaptions& c)
{
    AppState& st = app_.st;
    frmMain* m = app_.fMain;
    // Carry-over and adjacency.
    showRow(m->chkDensyo, m->Shape21, false, false, c.densyo);
    m->lblDensyou->setCaption(c.densyo.caption);
    st.strDensyoCaption = c.densyo.caption;
    showRow(m->chkRinsetu, m->Shape25, false, false, c.rinsetu);
    m->lblRinsetu->setCaption(c.rinsetu.caption);
    st.strRinsetuCaption = c.rinsetu.caption;
    // Excluded numbers.
    showRow(m->chkJogai, m->Shape23, false, false, c.jgi);
    m->Label8->setCaption(c.jgi.title);
    m->lblJgi->setCaption(c.jgi.caption);
    m->chkJogai->setLeft(c.jgi.left);
    st.strJgiCaption = c.jgi.caption;
    // Past draw.
    showRow(m->chkKakodeme, m->Shape24, false, false, c.kakodeme);
    m->lblSame->setCaption(c.kakodeme.caption);
    st.strKakodemeCaption = c.kakodeme.caption;
    // Favourite word.
    if (c.fav.on) {
        shownOn(m->chkRandKotoba, m->Shape26, false);
    } else {
        // Written out instead of calling shownOff, because here the tick has to be cleared too.
        m->Shape26->setBackColor(kOff);
        m->chkRandKotoba->setEnabled(false);
        m->chkRandKotoba->setVisible(false);
        m->chkRandKotoba->setValue(0);
        m->chkRandKotoba->setBackColor(kOff);
    }
    m->lblFav->setCaption(c.fav.caption);
    // The caption for "not ticked" is shown but not stored, so the state keeps the last real word.
    if (c.fav.caption != QStringLiteral("チェックなし"))
        st.strRandKotobaCaption = c.fav.caption;
    // Randomness source.
    m->Shape27->setBackColor(kOn);
    m->optRansu[c.ransu]->setValue(true);
    m->lblRansu->setCaption(c.ransuCaption);
    // Choose from a set.
    showRow(m->chkKmr, m->Shape15, false, false, c.kmr);
    m->lblSeven->setCaption(c.kmr.caption);
    // The stored tip changes only while the condition is on, whereas the widgets and the stored
    // caption are updated either way.
    if (c.kmr.on) {
        doEvents(app_);
        st.strKmrTip = c.kmr.tip;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m->lblSeven, m->Label13, m->chkKmr})
        w->setToolTip(c.kmr.tip);
    st.strKmrCaption = c.kmr.caption;
    // Average up/down.
    showRow(m->chkAve, m->Shape22, false, false, c.aveUd);
    m->lblAveUd->setCaption(c.aveUd.caption);
    st.strAveUdCaption = c.aveUd.caption;
    m->Label23->setCaption(c.aveUd.title);
    // A negative position means the box stays where it is.
    if (c.aveUd.left >= 0)
        m->chkAve->setLeft(c.aveUd.left);
    // Run options.
    m->optRansu.forEach([](int, OptionButton* o) {
        o->setEnabled(true);
        o->setVisible(true);
    });
    // Ticked as soon as one of the five interval switches is on.
    m->chkKnkkSyosai->setValue(st.bytKnkkSsOn1 == 1 || st.bytKnkkSsOn2 == 1 || st.bytKnkkSsOn3 == 1 ||
                               st.bytKnkkSsOn4 == 1 || st.bytKnkkSsOn5 == 1 ? 1 : 0);
    m->Command5->setToolTipText(st.bytShuffleType == 0 ? QStringLiteral("タイミングによる完全ランダムなシャッフルです")
                                                       : QStringLiteral("タイミングに関係なく回数について重要なシャッフルです"));
    m->Shape13->setFillColor(kOn);
    m->lblRandom->setEnabled(true);
    m->UpDown2->setEnabled(true);
    m->lblRandom->setCaption(QString::number(st.intRndDegree));
    m->UpDown2->setValue(st.intRndDegree);
    // Only sizes in this list are put into the combo box: 75 shows as 75, while 60 would leave the
    // text unchanged. The indicator depends solely on whether the value is 0.
    static const int sizes[] = {25, 50, 75, 100, 200, 300, 500, 800, 1000};
    if (st.intLogMax == 0)
        m->Combo1->setText(QStringLiteral("ログを残さない"));
    else if (std::find(std::begin(sizes), std::end(sizes), st.intLogMax) != std::end(sizes))
        m->Combo1->setText(QString::number(st.intLogMax));
    m->Shape32->setFillColor(st.intLogMax == 0 ? kOff : kOn);
    m->Combo1->setEnabled(true);
    m->chkRenda->setEnabled(true);
    m->chkRenda->setValue(st.bytRenda == 1 ? 1 : 0);
    m->Shape33->setFillColor(st.bytRenda == 1 ? kOn : kOff);
    m->Label33->setEnabled(true);
    m->Label34->setEnabled(true);
    // Any value other than 1 is treated as off and normalised to 0, so the state agrees with the
    // button.
    const bool sound = st.bytSound == 1;
    if (!sound)
        st.bytSound = 0;
    m->Check5->setToolTipText(sound ? QStringLiteral("サウンドがONの状態") : QStringLiteral("サウンドがOFFの状態"));
    m->Shape36->setFillColor(sound ? kOn : kOff);
    m->Check5->setBackColor(sound ? kOn : kOff);
    m->Check5->setValue(sound ? 1 : 0);
    m->Check5->setCaption(sound ? QStringLiteral("♪ON") : QStringLiteral("♪OFF"));
    m->Check5->setEnabled(true);
    // Per-position odd/even condition of the stream screen.
    st.bytDemeJoukenAri = c.demeJouken.on ? 1 : 0;
    st.strDemeJoukenTip = c.demeJouken.tip;
    m->Shape35->setFillColor(c.demeJouken.on ? kOn : kOff);
    m->Check4->setBackColor(c.demeJouken.on ? kOn : kOff);
    m->Check4->setEnabled(c.demeJouken.on);
    m->Check4->setValue(c.demeJouken.on ? 1 : 0);
    m->Check4->setToolTipText(c.demeJouken.tip);
    // The spread chart's markers back on their circle.
    doEvents(app_);
    for (int k = 0; k < 43; ++k) {
        if (Shape* marker = m->s[k]) {
            // Marker k sits at k/43 of a full turn, starting at the top and going clockwise, since
            // y grows downwards. The circle has radius 1807.5 around (3120, 3240): k = 0 gives
            // (3120, 1433) and k = 11 gives about (4926, 3306), at the right-hand edge.
            const double a = 2 * M_PI * k / 43;
            marker->move(int(qRound(3120 + 1807.5 * std::sin(a))), int(qRound(3240 - 1807.5 * std::cos(a))));
        }
        // Pending events are handled after 11, 22 and 33 markers, so the window stays responsive
        // during the loop.
        if (k == 10 || k == 21 || k == 32)
            doEvents(app_);
    }
    m->Frame3->setEnabled(false);
    // The latest and previous draw for the analysis text.
    st.strZenkaiYoubi = s.zenkaiYoubi.trimmed();
    st.strZenzenkaiYoubi = s.zenzenkaiYoubi.trimmed();
    st.strZenkaiDeme = s.zenkaiDeme.trimmed();
    st.strZenzenkaiDeme = s.zenzenkaiDeme.trimmed();
    m->Shape30->setFillColor(st.bytCsvOut == 1 ? kOn : kOff);
    m->Check2->setBackColor(st.bytCsvOut == 1 ? kOn : kOff);
    // Commands and window.
    m->Command2->setEnabled(true);
    m->Command2->setCaption(QStringLiteral("予想(&B)"));
    m->Command2->setToolTipText(QStringLiteral("予想を開始します"));
    m->Command5->setEnabled(true);
    m->Command8->setEnabled(true);
    m->UpDown1->setEnabled(true);
    m->Check2->setEnabled(true);
    m->lblYks->setEnabled(true);
    m->Label24->setEnabled(true);
    if (m->isLoaded())
        m->showForm();
    // Command5 is enabled further up because a disabled widget does not take the focus.
    m->Command5->setFocus();
    m->Command18->setEnabled(false);
    // Done here whether or not the sum row is on; the copy in prcJoukenSet is made only when it
    // is.
    st.bytSosuKakurituHozon = st.bytSosuKakuritu;
    m->lblRenda->setEnabled(true);
    m->Check3->setEnabled(true);
    // The text box can be used only while Command12 carries this caption, so changing the button's
    // text also changes this rule.
    m->Text1->setEnabled(m->Command12->caption() == QStringLiteral("M(&O)"));
    // Set last, once the whole panel has been filled in.
    st.bytWizStep = 5;
}

} // namespace hk
