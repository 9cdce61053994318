/*
 * Draws combinations of six numbers, fits them to a wanted sum, tests them against the conditions
 * and hands the accepted ones to the result list, the batch buffer and the kept log. A run enters
 * at prcYoso; runBody then goes through reshuffle, preparePrediction, drawAndCheck and
 * outputPrediction for each prediction and closes with endOfRun or prcYosoEnd. The steps share the
 * combination in slot_ and the counters chusenKaisu_ and fails_, which decide when the user is
 * asked whether to go on. Events are let in through pump, so a stop or a close can arrive in the
 * middle of a step, and loop_ is asked again after the steps that pump.
 */
#include "engine/predictor.h"

#include "core/files.h"
#include "core/msg.h"
#include "engine/fromstate.h"
#include "platform/textfile.h"
#include "platform/vbfunc.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace hk::engine {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Six two-digit numbers and five commas make 17 characters, as in 03,11,18,25,32,40. The duplicate
// search in outputPrediction compares exactly that many, so the numbers must stay at the front of
// a batch line.
QString joinedNumbers(const Combo& d)
{
    QString s;
    for (int i = 0; i < 6; ++i) {
        if (i)
            s += QLatin1Char(',');
        s += twoDigits(d[i]);
    }
    return s;
}

} // namespace

// ---- texts ------------------------------------------------------------------

QString pictureMissingMessage() { return QStringLiteral("画像ファイルが見つかりませんでした。"); }
QString drawErrorMessage() { return QStringLiteral("抽選中にエラーしました。"); }
QString logSaveFailedMessage() { return QStringLiteral("ログデータを保存出来ませんでした。"); }
QString csvRetryQuestion() { return QStringLiteral("結果データを保存中にエラーしました、再トライしますか？"); }
QString duplicateMessage(int count)
{
    return QStringLiteral("重複したデータが") + QString::number(count) + QStringLiteral("個ありました。");
}
QString doneMessage() { return QStringLiteral("予想抽選完了。"); }

QString batchLine(const Combo& d, const QString& aveUd, bool withAveUd)
{
    QString line = joinedNumbers(d);
    if (withAveUd)
        line += QLatin1Char(',') + aveUd;
    return line;
}

// The total is added up from the numbers, not taken from intSosu, which preparePrediction sets to
// 0 when no sum is fixed.
QString keptLogLine(const Combo& d, const QString& aveUd, const LogCaptions& c)
{
    int sum = 0;
    for (int v : d)
        sum += v;
    return joinedNumbers(d) + QLatin1Char(',') + c.datasu + QLatin1Char(',') + c.youbi
        + QLatin1Char(',') + c.ransu + QStringLiteral(",総数：") + QString::number(sum)
        + QStringLiteral(",平均上下：") + aveUd + QLatin1Char(',') + c.kigu
        + QStringLiteral(",間隔合計：") + c.kankakugoukei;
}

QString drawCountStatus(long attempts, const QString& aveUd, int sum)
{
    return QStringLiteral("この出目までの抽選回数：") + QString::number(attempts) + QStringLiteral("回")
        + QStringLiteral(" ") + aveUd + QStringLiteral(" ") + QStringLiteral("S：") + QString::number(sum);
}

// Looks up how often each listed number occurs in strSelData, and the average count over all 43
// numbers. An item outside 1 to 43 gets the count 0.
KakoTokei kakoTokei(const QString& strSelData, const QStringList& list2)
{
    KakoTokei k;
    const std::array<int, 43> counts = numberCounts(strSelData);
    long total = 0;
    for (int c : counts)
        total += c;
    for (int i = 0; i < 6 && i < list2.size(); ++i) {
        const int n = int(vbVal(list2.at(i)));
        k.counts[i] = n >= 1 && n <= 43 ? counts[n - 1] : 0;
    }
    // A total of 150 gives 343 / 86 = 3, and 151 gives 345 / 86 = 4, where the exact averages are
    // about 3.49 and 3.51.
    k.average = int((2 * total + 43) / 86);  // total / 43, rounded half up
    return k;
}

// ---- the predictor --------------------------------------------------------------

Predictor::Predictor(App& app, EngineLists lists, EngineHooks hooks, EngineView* view)
    : app_(app), st_(app.st), lists_(lists), hooks_(std::move(hooks)),
      loop_(appLoop(app, hooks_.loop)), view_(view ? view : &nullView_)
{
}

// Handlers of the window can run in here, so what loop_ said before a pump may no longer hold
// after it.
void Predictor::pump() { loop_.doEvents(); }

void Predictor::rndTiming()
{
    if (hooks_.rndTiming)
        hooks_.rndTiming();
}

void Predictor::rndWait()
{
    if (hooks_.rndWait)
        hooks_.rndWait();
}

// Callers scale the result as int(r * n + 1), which stays within 1 to n as long as r is at least 0
// and below 1.
double Predictor::freshRandom()
{
    app_.svc.random->randomize();
    return app_.svc.random->rnd();
}

// Gives 1 to 100: 0.0 becomes 1 and 0.995 becomes 100. Callers apply a condition when the roll is
// not above its percentage, so 100 applies at every roll and 0 at none.
int Predictor::chanceRoll(bool withPump)
{
    if (withPump)
        pump();
    rndWait();
    return int(freshRandom() * 100 + 1);
}

MsgAnswer Predictor::ask(const QString& text)
{
    return msgBox(app_, text, MsgIcon::Question, MsgButtons::YesNoCancel);
}

void Predictor::inform(const QString& text, MsgIcon icon)
{
    if (!loop_.ending())
        msgBox(app_, text, icon, MsgButtons::Ok);
}

// Draws and failures start again together, so a limit counts from the start of the run, the last
// batch line or the last Yes. The draw count in the status text of a single prediction begins
// again after a Yes as well.
void Predictor::resetCounters()
{
    chusenKaisu_ = 0;
    fails_.fill(0);
}

// Callers return straight after this and leave the view alone from then on.
void Predictor::closing()
{
    st_.bytEndErr = 1;
    view_->unloadMain();
}

void Predictor::failurePath(const QString& message)
{
    view_->hideMain();
    inform(message, MsgIcon::Exclamation);
    view_->showMain();
    view_->failureControls();
    if (lists_.List2)
        lists_.List2->clear();
}

// Catching everything here lets a Fault from takeFromBox or sumModeTest leave all the nested draw
// loops at once; endOfRun is skipped then.
void Predictor::prcYoso()
{
    try {
        runBody();
    } catch (...) {
        // A runtime error inside the run (an unusable number box, a failing
        // control): report it and return the window to idle. The batch lines
        // collected so far are given up.
        failurePath(drawErrorMessage());
    }
}

void Predictor::runBody()
{
    const QString dataFolder = st_.strAppPath + QStringLiteral("DataFolder");
    if (!QFileInfo::exists(dataFolder)) {
        pump();
        QDir().mkpath(dataFolder);
    }
    st_.bytErr = 0;
    // All eleven pictures, 0001.JPG to 0011.JPG, are looked for before runStarted, so a missing
    // one ends the run before any draw.
    for (int i = 1; i <= 11; ++i) {
        const QString pic = st_.strAppPath + QStringLiteral("image/") + vbFormatNumber(i, QStringLiteral("0000"))
            + QStringLiteral(".JPG");
        if (!QFileInfo::exists(pic)) {
            failurePath(pictureMissingMessage());
            return;
        }
    }
    st_.bytRendaImage = 0;
    view_->runStarted();

    resetCounters();
    dupCount_ = 0;
    logFailed_ = false;
    batchPos_ = 0;
    lastAveUd_.clear();
    // The conditions and sum modes are fixed here for the whole run. The draw still reads other
    // values, such as bytSosuPer and bytKobetuOn, from the state each time.
    checks_ = CompiledChecks(checkSettingsFrom(st_));
    sums_ = sumSettingsFrom(st_, lists_.lst1Sosu ? *lists_.lst1Sosu : QStringList());

    for (int n = 1; n <= st_.bytYosoKaisu; ++n) {
        pump();
        reshuffle();
        // Ending is asked before failing, here and after the draw, because it unloads the window
        // while failing only returns it to idle.
        if (loop_.ending()) {
            closing();
            return;
        }
        if (loop_.failing()) {
            prcYosoEnd();
            return;
        }
        preparePrediction();
        view_->predictionStarting();

        const Flow f = drawAndCheck();
        if (loop_.ending()) {
            closing();
            return;
        }
        // A question not answered with Yes arrives here too. prcYosoEnd still saves the batch
        // lines collected up to then.
        if (f == Flow::EndRun || loop_.failing()) {
            prcYosoEnd();
            return;
        }
        if (!outputPrediction())
            break;
        // A further prediction is made only in batch output; without it the run ends after one,
        // whatever bytYosoKaisu says.
        if (logFailed_ || !(st_.bytCsvOut != 0 && !loop_.stopped()))
            break;
    }
    endOfRun();
}

// Shuffles List1 between 1 and w times: with w = 20, r = 0.5 gives 11. A word number of 0 still
// gives one shuffle. The result is true in every case; a stop is read from loop_ by the caller.
bool Predictor::reshuffle()
{
    const double r = freshRandom();
    const int w = (st_.bytWaitNumShow == 1 || st_.bytRandKotoba == 1) ? st_.bytWordNum : 20;
    const int k = int(r * w + 1);
    pump();
    QStringList dummy;
    QStringList& box = lists_.List1 ? *lists_.List1 : dummy;
    for (int i = 0; i < k; ++i) {
        rndTiming();
        if (st_.bytShuffleType != 0) {
            if (hooks_.shuffle3)
                hooks_.shuffle3(box);
        } else if (hooks_.shuffle2) {
            hooks_.shuffle2(box);
        }
        if (loop_.stopped())
            break;
    }
    return true;
}

// Has to follow reshuffle, since box_ is a copy of List1 in its order at this moment.
void Predictor::preparePrediction()
{
    if (st_.bytKmrOn == 1)
        pump();
    // Every item read once as its number; an item that is no whole number
    // 0..255 stays marked and fails the draw when it is picked.
    box_.clear();
    if (lists_.List1) {
        box_.reserve(lists_.List1->size());
        for (const QString& item : *lists_.List1) {
            bool ok = false;
            const int v = item.trimmed().toInt(&ok);
            box_.append(ok && v >= 0 && v <= 255 ? v : -1);
        }
    }
    // With a target of 0, drawStep takes the whole sum as the difference. For a sum of 120 no
    // place is above 120, so the fit changes nothing.
    if (st_.bytNoSosu == 1 || st_.bytSosuKotei == 0)
        st_.intSosu = 0;
}

// Repeats the whole draw until a combination gets through all checks. They run in number order and
// end at the first failure, so the later ones neither roll nor count for that candidate. A failure
// at check 3 sets 4 pumps before the next draw, against 15 before the first.
Predictor::Flow Predictor::drawAndCheck()
{
    int pumps = 15;
    for (;;) {
        for (int i = 0; i < pumps; ++i)
            pump();
        const Flow f = drawStep();
        // On a stop drawStep can return Ok with a combination that was not tested; this keeps it
        // from the checks and the output.
        if (f == Flow::EndRun || loop_.stopped())
            return Flow::EndRun;

        int failed = 0;
        for (int k = 1; k <= kCheckCount; ++k) {
            const Flow c = runCheck(k);
            if (c == Flow::EndRun)
                return Flow::EndRun;
            if (loop_.stopped())
                return Flow::EndRun;
            if (c == Flow::Fail) {
                failed = k;
                break;
            }
        }
        if (!failed)
            return Flow::Ok;
        pumps = failed + 1;
    }
}

int Predictor::slotSum() const
{
    int s = 0;
    for (int v : slot_)
        s += v;
    return s;
}

// Finds equal numbers only when they stand side by side, so slot_ has to be sorted first: 5, 9, 5
// would be missed, 5, 5, 9 is found.
bool Predictor::neighboursEqual() const
{
    for (int i = 0; i < 5; ++i)
        if (slot_[i] == slot_[i + 1])
            return true;
    return false;
}

void Predictor::prcDemeSort()
{
    pump();
    std::sort(slot_.begin(), slot_.end());
}

bool Predictor::sumModeTest(int sum)
{
    // The sum screen always hands over at least one sum in mode 8; an empty
    // list cannot be walked and counts as a runtime error of the draw.
    if (sums_.bytSosuMode == 8 && sums_.severalSums.isEmpty())
        throw Fault{};
    return sumModePasses(sums_, sum);
}

// With 43 items, r = 0.5 gives int(22.5) - 1 = 21. An empty box gives index 0, which is not below
// its size, and throws as an item marked -1 does. The picked item stays in the box; drawPlaces
// refuses repeats.
int Predictor::takeFromBox(double r)
{
    const int size = int(box_.size());
    const int i = int(r * size + 1) - 1;
    if (i < 0 || i >= size || box_.at(i) < 0)
        throw Fault{};
    return box_.at(i);
}

// Fills the places from left to right. The repeat test looks at all six of them, so when drawStep
// calls again without clearing slot_, numbers left from the former combination are refused too.
Predictor::Flow Predictor::drawPlaces()
{
    const bool kobetu = st_.bytKobetuOn == 1;
    const int cnt = st_.bytKobetuCnt;
    // Fixed places and the element of bytKobetu each takes.
    int fixedPlaces = 0, firstElement = 0;
    if (kobetu) {
        // bytKobetu holds the groups one after another: element 0, then 1 and 2, then 3 to 5, then
        // 6 to 9. With bytKobetuCnt 2 the third place therefore takes element 3 + 2 = 5. Any other
        // count fixes no place.
        switch (cnt) {
        case 0: fixedPlaces = 1; firstElement = 0; break;
        case 1: fixedPlaces = 2; firstElement = 1; break;
        case 2: fixedPlaces = 3; firstElement = 3; break;
        case 3: fixedPlaces = 4; firstElement = 6; break;
        default: break;
        }
    }
    pump();
    for (int p = 0; p < 6; ++p) {
        for (;;) {
            pump();
            ++chusenKaisu_;
            const long c = chusenKaisu_;
            int cand = 0;
            // The count runs on through redraws and failed checks. From 250000 on, candidates come
            // straight from 1 to 43 instead of the box, so a box with too few different numbers
            // can still lead to six. Past 500000 the user is asked.
            if (c < 250000) {
                rndTiming();
                cand = takeFromBox(freshRandom());
            } else if (c <= 500000) {
                rndTiming();
                cand = int(freshRandom() * 43 + 1);
            } else {
                if (loop_.ending())
                    return Flow::EndRun;
                // No and Cancel both end the run. After a Yes the same place is tried again, and
                // the places before it keep their numbers.
                if (ask(drawQuestion()) != MsgAnswer::Yes)
                    return Flow::EndRun;
                resetCounters();
                continue;
            }
            // Taken without the repeat test, so that a stop does not wait for a fitting number;
            // drawAndCheck drops the combination.
            if (loop_.stopped()) {
                slot_[p] = cand;
                break;
            }
            bool repeat = false;
            for (int v : slot_)
                repeat = repeat || v == cand;
            if (repeat)
                continue;
            if (kobetu) {
                // The roll is made for every place, also those that cannot be fixed. The fixed
                // number itself is not compared with the places already filled; a double that
                // comes from it is caught by neighboursEqual in drawStep.
                const int roll = chanceRoll();
                if (roll <= st_.bytKobetuPer && p < fixedPlaces)
                    slot_[p] = st_.bytKobetu[firstElement + p];
                else
                    slot_[p] = cand;
            } else {
                slot_[p] = cand;
            }
            break;
        }
    }
    return Flow::Ok;
}

// The outer loop starts a combination from zeros; the inner one fits it to the sum and draws it
// again until the sum is accepted. The bytDeme values are written only at the very end, when the
// six numbers differ and none is 0.
Predictor::Flow Predictor::drawStep()
{
    for (;;) {
        // Draw entry: a clean state.
        slot_.fill(0);
        fitCount_ = 0;
        if (drawPlaces() == Flow::EndRun)
            return Flow::EndRun;

        for (;;) {
            // Each fit counts its own passes; a stale count from an earlier
            // draw must not skip the sum test of this one.
            fitCount_ = 0;
            const int s = slotSum();
            if (s != st_.intSosu) {
                const bool tooSmall = s < st_.intSosu;
                // One place has to take the whole difference. For a target of 130 and a sum of
                // 118, d is 12: a 25 becomes 37, while a 35 stays because 47 is above 43.
                // Downwards, a place must be greater than d so that at least 1 remains.
                const int d = tooSmall ? st_.intSosu - s : s - st_.intSosu;
                for (;;) {
                    pump();
                    rndTiming();
                    const double r = freshRandom();
                    int q;
                    // q counts places from 1 and skips the leading ones that drawPlaces may have
                    // fixed: with bytKobetuCnt 1 it runs from 3 to 6, so this step leaves slot_[0]
                    // and slot_[1] alone.
                    if (st_.bytKobetuOn == 1 && st_.bytKobetuCnt <= 3) {
                        switch (st_.bytKobetuCnt) {
                        case 0: q = int(r * 5 + 2); break;
                        case 1: q = int(r * 4 + 3); break;
                        case 2: q = int(r * 3 + 4); break;
                        default: q = int(r * 2 + 5); break;
                        }
                    } else {
                        q = int(r * 6 + 1);
                    }
                    int& v = slot_[q - 1];
                    if (tooSmall) {
                        if (v + d <= 43)
                            v += d;
                    } else if (d < v) {
                        v -= d;
                    }
                    ++fitCount_;
                    if (st_.bytNoSosu == 1 || fitCount_ > 30 || loop_.stopped())
                        break;
                    // A roll above bytSosuPer means the sum condition does not apply on this pass,
                    // so the fit ends. Otherwise a sum that the mode accepts is enough, even if it
                    // is not intSosu.
                    if (st_.bytSosuKakuritu == 1) {
                        if (chanceRoll() > st_.bytSosuPer)
                            break;
                        if (sumModeTest(slotSum()))
                            break;
                    }
                    prcDemeSort();
                    // Different numbers end the fit even when this pass could move no place; the
                    // sum test below then decides. Equal ones cause another pass.
                    if (loop_.stopped() || !neighboursEqual())
                        break;
                }
            }

            const bool live = st_.bytNoSosu != 1 && !loop_.stopped();
            if (live && fitCount_ > 30) {
                // The fit gave up: its last adjustment was never tested, so the
                // combination is drawn again rather than accepted untested.
                if (drawPlaces() == Flow::EndRun)
                    return Flow::EndRun;
                continue;
            }
            if (live) {
                bool accept = false;
                // This roll is independent of the one inside the fit. A missed roll, a sum
                // accepted by the mode or an exact hit on intSosu each suffice.
                if (st_.bytSosuKakuritu == 1) {
                    if (chanceRoll() > st_.bytSosuPer)
                        accept = true;
                    else if (sumModeTest(slotSum()))
                        accept = true;
                }
                if (!accept && loop_.stopped())
                    accept = true;
                if (!accept && slotSum() == st_.intSosu)
                    accept = true;
                if (!accept) {
                    if (drawPlaces() == Flow::EndRun)
                        return Flow::EndRun;
                    continue;
                }
            }
            break;
        }

        // Acceptance.
        prcDemeSort();
        // After the sort a 0 would stand in front, so looking at slot_[0] covers all six places.
        // Doubles or a 0 send the draw back to its entry with cleared places; on a stop it returns
        // without touching the bytDeme values.
        if (neighboursEqual() || slot_[0] == 0) {
            if (loop_.stopped())
                return Flow::Ok;
            pump();
            continue;
        }
        // Written before the conditions are tested, in ascending order. A candidate that then
        // fails a check is overwritten by the next accepted draw.
        st_.bytDeme1 = uint8_t(slot_[0]);
        st_.bytDeme2 = uint8_t(slot_[1]);
        st_.bytDeme3 = uint8_t(slot_[2]);
        st_.bytDeme4 = uint8_t(slot_[3]);
        st_.bytDeme5 = uint8_t(slot_[4]);
        st_.bytDeme6 = uint8_t(slot_[5]);
        return Flow::Ok;
    }
}

// Ok means passed or not applied. A failure raises the counter of this check, and once that is
// above checkLimit the user is asked: Yes clears all counters but the candidate still fails, any
// other answer ends the run.
Predictor::Flow Predictor::runCheck(int k)
{
    const Combo& d = slot_;
    if (k == ChkAveUd) {
        // Every accepted candidate carries its average up/down text, also when
        // the condition is off or its roll misses.
        bool applied = false;
        if (checks_.isOn(k))
            applied = chanceRoll() <= checks_.percentage(k);
        aveUd_ = aveUdText(checks_.hotCount(d));
        if (!applied || checks_.test(k, d))
            return Flow::Ok;
    } else if (!checks_.isOn(k)) {
        return Flow::Ok;
    } else if (k == ChkKnkkMinMax) {
        // Both rolls must hit for the pair to be tested at all. With percentages of 50 and 80,
        // rolls of 40 and 90 let the candidate through untested.
        const int roll1 = chanceRoll();
        const int roll2 = chanceRoll();
        const auto& c = checks_.settings();
        if (!(roll1 <= c.bytKnkkMiniPer && roll2 <= c.bytKnkkMaxPer))
            return Flow::Ok;
        const bool pass = checks_.testMinMax(d);
        // Every application counts, passing or not.
        ++fails_[k];
        if (fails_[k] > checkLimit(k) && !loop_.ending()) {
            if (ask(checkQuestion(k, st_.bytNoSosu, st_.bytNoCheck)) != MsgAnswer::Yes)
                return Flow::EndRun;
            resetCounters();
        }
        return pass ? Flow::Ok : Flow::Fail;
    } else {
        // ChkBnsn is the one check here that rolls without a pump before it. At a percentage of
        // 70, a roll of 71 passes the candidate untested.
        if (chanceRoll(k != ChkBnsn) > checks_.percentage(k))
            return Flow::Ok;
        if (checks_.test(k, d))
            return Flow::Ok;
    }
    ++fails_[k];
    if (fails_[k] > checkLimit(k) && !loop_.ending()) {
        if (ask(checkQuestion(k, st_.bytNoSosu, st_.bytNoCheck)) != MsgAnswer::Yes)
            return Flow::EndRun;
        resetCounters();
    }
    return Flow::Fail;
}

// The batch line is added before the stop is asked, so a prediction interrupted here is still in
// the buffer that endOfRun saves; the kept log does not get it.
bool Predictor::outputPrediction()
{
    pump();
    const Combo d = slot_;
    if (lists_.List2) {
        lists_.List2->clear();
        for (int v : d)
            lists_.List2->append(twoDigits(v));
        lists_.List2->sort();
    }
    st_.strDemeAveUd = aveUd_;
    QString aveUd = aveUd_;
    if (st_.bytCsvOut == 1) {
        const bool withAveUd = st_.bytAveUdMode != 0;
        if (!withAveUd)
            aveUd.clear();
        const QString line = batchLine(d, aveUd_, withAveUd);
        // Compares the numbers without the average text. A repeated combination is counted but
        // still written, so the batch keeps its full number of lines.
        if (!st_.strCsvBuf.isEmpty() && st_.strCsvBuf.contains(line.left(17)))
            ++dupCount_;
        st_.strCsvBuf += line + kCrLf;
        resetCounters();
        ++batchPos_;
        view_->batchPosition(batchPos_);
    }
    if (loop_.stopped())
        return false;
    if (st_.intLogMax >= 1 && lists_.List5) {
        LogCaptions c{view_->caption(ViewCaption::Datasu), view_->caption(ViewCaption::Youbi),
                      view_->caption(ViewCaption::Ransu), view_->caption(ViewCaption::Kigu),
                      view_->caption(ViewCaption::Kankakugoukei)};
        const int n = int(lists_.List5->size());
        lists_.List5->append(keptLogLine(d, aveUd, c));
        // With intLogMax 50 and 49 lines kept, the new line is the fiftieth and starts the save. A
        // failed save reaches runBody through logFailed_, not through the result here.
        if (n + 1 >= st_.intLogMax)
            prcLogSave();
    }
    lastAveUd_ = aveUd;
    return true;
}

// Writes the kept log to a new file named after the current time. A taken name gets a six-digit
// number, _000001 first, and the clock is read again on each try. If 100000 numbers are used up or
// a stop comes, path stays empty, which counts as a failed save.
bool Predictor::prcLogSave()
{
    const QString folder = st_.strAppPath + QStringLiteral("LogFolder");
    if (!QFileInfo::exists(folder)) {
        pump();
        QDir().mkpath(folder);
    }
    // Every kept line goes into the file, also those beyond a log size that
    // was lowered while they were kept; lines taken from a kept log the program
    // could not read exactly go in with that file's own bytes.
    pump();
    const QByteArray bytes = keptLogBytes(app_, *lists_.List5, true);

    QString path;
    long counter = 0;
    for (;;) {
        pump();
        const QDateTime now = app_.svc.clock->now();
        const QString base = folder + QStringLiteral("/Logデータ_") + vbFormatDate(now, QStringLiteral("yyyy_mm_dd"))
            + QLatin1Char('_') + vbFormatDate(now, QStringLiteral("hh_nn_ss"));
        if (!QFileInfo::exists(base + QStringLiteral(".txt"))) {
            path = base + QStringLiteral(".txt");
            break;
        }
        ++counter;
        if (counter > 100000 || loop_.stopped())
            break;
        const QString numbered = base + QLatin1Char('_') + vbFormatNumber(counter, QStringLiteral("000000"))
            + QStringLiteral(".txt");
        if (!QFileInfo::exists(numbered)) {
            path = numbered;
            break;
        }
    }
    // A failure keeps the lines in the kept log and stops the run; the draw that
    // filled the log stands. It is the run's own: the shared error flag stays what
    // the stop command or a wait dialog made it, so a stop that cut the roll short
    // still ends the run as a stop.
    if (path.isEmpty() || loop_.stopped() || !writeFileBytes(path, bytes)) {
        inform(logSaveFailedMessage(), MsgIcon::Exclamation);
        logFailed_ = true;
        return false;
    }
    // Cleared only once the lines are safely on disk.
    lists_.List5->clear();
    keptLogRolled(app_);
    return true;
}

void Predictor::batchSave()
{
    // Nothing to save (a stop after the batch was already written must not
    // leave an empty result file behind).
    if (st_.strCsvBuf.isEmpty())
        return;
    // Brings both ways of saving to one form: bytErr is 0 after a success and 1 after a failure.
    auto save = [this] {
        bool ok;
        if (hooks_.csvSave) {
            ok = hooks_.csvSave();
        } else {
            prcCsvSave(app_);
            ok = st_.bytErr == 0;
        }
        st_.bytErr = ok ? 0 : 1;
    };
    // After a Yes whose second save fails too, the loop saves once more before it asks again. Any
    // other answer clears the error and gives up the lines, since the buffer is emptied below in
    // every case.
    for (;;) {
        save();
        if (st_.bytErr == 1) {
            if (ask(csvRetryQuestion()) == MsgAnswer::Yes)
                save();
            else
                st_.bytErr = 0;
        }
        if (loop_.ending() || st_.bytErr != 1)
            break;
    }
    st_.strCsvBuf.clear();
}

// Way out for a stopped or refused run. The error flag is cleared first, and batchSave then sets
// it from its own result.
void Predictor::prcYosoEnd()
{
    st_.bytErr = 0;
    view_->yosoEndControls();
    if (st_.bytCsvOut == 1)
        batchSave();
    view_->clearStatus();
    if (lists_.List2)
        lists_.List2->clear();
}

// Works once per run: endOfRun clears bytKakoTokeiDone, and later calls return at once until then.
// It needs the numbers still standing in List2.
void Predictor::prcKakoTokei()
{
    if (!lists_.List2 || lists_.List2->isEmpty() || st_.bytKakoTokeiDone == 1)
        return;
    pump();
    const KakoTokei k = kakoTokei(st_.strSelData, *lists_.List2);
    st_.lngKakoTokei1 = k.counts[0];
    st_.lngKakoTokei2 = k.counts[1];
    st_.lngKakoTokei3 = k.counts[2];
    st_.lngKakoTokei4 = k.counts[3];
    st_.lngKakoTokei5 = k.counts[4];
    st_.lngKakoTokei6 = k.counts[5];
    st_.lngKakoTokeiAve = k.average;
    st_.bytKakoTokeiDone = 1;
}

// Saves before it reports, and asks loop_ again after the save and after the messages, since both
// can wait for the user.
void Predictor::endOfRun()
{
    if (st_.bytCsvOut == 1)
        batchSave();
    if (loop_.ending()) {
        closing();
        return;
    }
    if (loop_.failing()) {
        prcYosoEnd();
        return;
    }
    const bool batch = st_.bytCsvOut == 1;
    if (batch) {
        view_->endStatus(QString());
        if (dupCount_ > 0)
            inform(duplicateMessage(dupCount_), MsgIcon::Information);
    } else {
        const int sum = st_.bytDeme1 + st_.bytDeme2 + st_.bytDeme3 + st_.bytDeme4 + st_.bytDeme5 + st_.bytDeme6;
        view_->endStatus(drawCountStatus(chusenKaisu_, lastAveUd_, sum));
    }
    st_.bytKakoTokeiDone = 0;
    // Must come before List2 is cleared at the end, or there would be no numbers to count.
    prcKakoTokei();
    view_->showNumbers();
    // With duplicates the message above has already announced the end, so neither the sound nor
    // the done message follows.
    if (dupCount_ == 0) {
        if (st_.bytSound == 1) {
            app_.svc.sound->stop(QStringLiteral("mp3data"));
            app_.svc.sound->playFromStart(QStringLiteral("mp3data"));
        } else {
            inform(doneMessage(), MsgIcon::Information);
        }
    }
    if (loop_.ending()) {
        closing();
        return;
    }
    if (loop_.failing()) {
        prcYosoEnd();
        return;
    }
    view_->unlockAfterRun();
    if (lists_.List2)
        lists_.List2->clear();
    st_.bytErr = 0;
}

} // namespace hk::engine
