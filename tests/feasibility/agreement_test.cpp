// One table of candidates and condition settings, run through the feasibility
// check's tests and through the draw itself: a candidate the draw accepts the
// check accepts, and the reverse. The draw is given a number box holding just
// the candidate's six numbers, so the only combination it can make is the
// candidate; it either shows it or gives up at a check's failure limit.
#include "engine/fromstate.h"
#include "engine/predictor.h"
#include "feasibility/candidatetests.h"
#include "feasibility/checkfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace hk;
using namespace hk::feasibility;
using namespace hk::feasibility::test;

namespace {

// Numbers 1..6 drawn eight times and 7..43 never: exactly 1..6 are hot.
QString hotOneToSix()
{
    QString s;
    // The eight lines hold 48 numbers, about 1.1 for each of the 43. The numbers 1 to 6 stand at 8
    // and the others at 0, so none is close to the average and the split is clear.
    for (int i = 0; i < 8; ++i)
        s += QStringLiteral(",01,02,03,04,05,06,\r\n");
    return s;
}

// One row: set changes a quiet state, candidate lists six numbers in ascending order, and accepted
// is the verdict expected from the check and from the draw alike. Ascending order matters because
// the draw's sorted result is compared with it directly.
struct Case {
    const char* name;
    std::function<void(AppState&)> set;
    Combo candidate;
    bool accepted;
};

const QList<Case>& cases()
{
    // Interval sums are the largest number minus the smallest: 1, 2, 3, 4, 5, 16 gives 15, an
    // entry of 15,32. The candidate 1 to 6 gives 5, which is only part of the text 15 and must not
    // match. For the tens digit, 8 - 1 = 7 has tens 0 and 20 - 1 = 19 has tens 1.
    static const QList<Case> table = {
        {"nothing on", [](AppState&) {}, combo(1, 2, 3, 4, 5, 6), true},
        // Interval sum: whole entries of the several-values list only.
        {"interval list 15,32: 15", [](AppState& s) { s.bytKnkkGkMode = 9; s.strKnkkGkFks = "15,32"; }, combo(1, 2, 3, 4, 5, 16), true},
        {"interval list 15,32: 5 is no entry", [](AppState& s) { s.bytKnkkGkMode = 9; s.strKnkkGkFks = "15,32"; }, combo(1, 2, 3, 4, 5, 6), false},
        {"interval list 15,32: 25", [](AppState& s) { s.bytKnkkGkMode = 9; s.strKnkkGkFks = "15,32"; }, combo(1, 2, 3, 4, 5, 26), false},
        {"interval tens 0: 7", [](AppState& s) { s.bytKnkkGkMode = 8; s.bytKnkkGkJyu = 0; }, combo(1, 2, 3, 4, 5, 8), true},
        {"interval tens 1: 7", [](AppState& s) { s.bytKnkkGkMode = 8; s.bytKnkkGkJyu = 1; }, combo(1, 2, 3, 4, 5, 8), false},
        {"interval tens 1: 19", [](AppState& s) { s.bytKnkkGkMode = 8; s.bytKnkkGkJyu = 1; }, combo(1, 2, 3, 4, 5, 20), true},
        {"interval units 5: 35", [](AppState& s) { s.bytKnkkGkMode = 7; s.bytKnkkGkIchi = 5; }, combo(1, 2, 3, 4, 5, 36), true},
        {"interval range 10-20: 21", [](AppState& s) { s.bytKnkkGkMode = 2; s.bytKnkkGkMin = 10; s.bytKnkkGkMax = 20; }, combo(1, 2, 3, 4, 5, 22), false},
        // Odd/even split.
        {"odd/even all odd or all even: all odd", [](AppState& s) { s.bytKiguMode = 28; }, combo(1, 3, 5, 7, 9, 11), true},
        {"odd/even all odd or all even: mixed", [](AppState& s) { s.bytKiguMode = 28; }, combo(1, 2, 5, 7, 9, 11), false},
        // Smallest and largest gap.
        {"smallest gap 3 with gaps 3,5,4,7,3", [](AppState& s) { s.bytKnkkMiniOn = 1; s.bytKnkkMini = 3; }, combo(1, 4, 9, 13, 20, 23), true},
        {"smallest gap 4 with a gap of 3", [](AppState& s) { s.bytKnkkMiniOn = 1; s.bytKnkkMini = 4; }, combo(1, 4, 9, 13, 20, 23), false},
        {"largest gap 10 with a gap of 11", [](AppState& s) { s.bytKnkkMaxOn = 1; s.bytKnkkMax = 10; }, combo(1, 2, 3, 4, 5, 16), false},
        {"largest gap 11 with a gap of 11", [](AppState& s) { s.bytKnkkMaxOn = 1; s.bytKnkkMax = 11; }, combo(1, 2, 3, 4, 5, 16), true},
        // Gap details.
        {"gap 2 within 3-5", [](AppState& s) { s.bytKnkkSsOn2 = 1; s.bytKnkkSsMini2 = 3; s.bytKnkkSsMax2 = 5; }, combo(1, 2, 6, 7, 8, 9), true},
        {"gap 2 outside 3-5", [](AppState& s) { s.bytKnkkSsOn2 = 1; s.bytKnkkSsMini2 = 3; s.bytKnkkSsMax2 = 5; }, combo(1, 2, 3, 7, 8, 9), false},
        // Carry-over from 01..06: two carried.
        {"carry-over exactly 2", [](AppState& s) { s.bytDensyoMode = 3; s.strDensyoDeme = "01,02,03,04,05,06"; }, combo(1, 2, 10, 20, 30, 40), true},
        {"carry-over exactly 1", [](AppState& s) { s.bytDensyoMode = 2; s.strDensyoDeme = "01,02,03,04,05,06"; }, combo(1, 2, 10, 20, 30, 40), false},
        // Adjacency: 03,04,05 make two pairs.
        {"adjacency exactly 2", [](AppState& s) { s.bytRinsetuMode = 3; }, combo(3, 4, 5, 20, 30, 40), true},
        {"adjacency exactly 1", [](AppState& s) { s.bytRinsetuMode = 2; }, combo(3, 4, 5, 20, 30, 40), false},
        // Excluded numbers.
        {"excluded 05,12: holds 12", [](AppState& s) { s.bytJgiOn = 1; s.strJgi = "05,12"; }, combo(1, 12, 20, 30, 35, 40), false},
        {"excluded 05,12: holds 21", [](AppState& s) { s.bytJgiOn = 1; s.strJgi = "05,12"; }, combo(1, 21, 25, 30, 35, 40), true},
        // Smallest and largest number.
        {"smallest from 01,03: 3", [](AppState& s) { s.bytMiniDemeMode = 2; s.strMiniDemeFks = "01,03"; }, combo(3, 12, 20, 30, 35, 40), true},
        {"smallest from 01,03: 2", [](AppState& s) { s.bytMiniDemeMode = 2; s.strMiniDemeFks = "01,03"; }, combo(2, 12, 20, 30, 35, 40), false},
        {"largest range 38-43: 37", [](AppState& s) { s.bytMaxDemeMode = 1; s.bytMaxDemeHniMin = 38; s.bytMaxDemeHniMax = 43; }, combo(2, 12, 20, 30, 35, 37), false},
        {"largest from 40,43: 43", [](AppState& s) { s.bytMaxDemeMode = 2; s.strMaxDemeFks = "40,43"; }, combo(2, 12, 20, 30, 35, 43), true},
        // Average up/down: only 1..6 are hot.
        {"U even with no hot number", [](AppState& s) { s.bytAveUdMode = 19; s.strSelData = hotOneToSix(); }, combo(10, 12, 20, 30, 35, 43), true},
        {"U at least 1 with no hot number", [](AppState& s) { s.bytAveUdMode = 12; s.strSelData = hotOneToSix(); }, combo(10, 12, 20, 30, 35, 43), false},
        {"U3D3", [](AppState& s) { s.bytAveUdMode = 4; s.strSelData = hotOneToSix(); }, combo(1, 2, 3, 30, 35, 43), true},
        // Choose-from set.
        {"choose-from holds all six", [](AppState& s) { s.bytKmrOn = 1; for (int n : {3, 11, 17, 25, 38, 41, 42}) s.bytKmr[size_t(n - 1)] = 1; }, combo(3, 11, 17, 25, 38, 41), true},
        {"choose-from misses 40", [](AppState& s) { s.bytKmrOn = 1; for (int n : {3, 11, 17, 25, 38, 41, 42}) s.bytKmr[size_t(n - 1)] = 1; }, combo(3, 11, 17, 25, 38, 40), false},
        // Dispersion: the middle block is held to its own count.
        {"three blocks 2/1/3", [](AppState& s) { s.bytBnsnMode = 2; s.bytBnsn3AEnd = 14; s.bytBnsn3CStart = 30; s.bytBnsn3ACnt = 2; s.bytBnsn3BCnt = 1; }, combo(1, 2, 20, 30, 35, 40), true},
        {"three blocks 2/3/1", [](AppState& s) { s.bytBnsnMode = 2; s.bytBnsn3AEnd = 14; s.bytBnsn3CStart = 30; s.bytBnsn3ACnt = 2; s.bytBnsn3BCnt = 1; }, combo(1, 2, 20, 21, 22, 40), false},
        {"two blocks 3 up to 21", [](AppState& s) { s.bytBnsnMode = 1; s.bytBnsn2AEnd = 21; s.bytBnsn2ACnt = 3; }, combo(1, 2, 21, 22, 35, 40), true},
        {"two blocks 3 up to 21, 2 there", [](AppState& s) { s.bytBnsnMode = 1; s.bytBnsn2AEnd = 21; s.bytBnsn2ACnt = 3; }, combo(1, 2, 22, 23, 35, 40), false},
        // Odd/even by position: only the constrained positions count.
        {"positions 1,2 odd, 2 needed: even, even", [](AppState& s) { s.bytDemeJoukenOn = 1; s.bytDemeJoukenPos1 = s.bytDemeJoukenPos2 = 1; s.bytDemeJoukenKisu1 = s.bytDemeJoukenKisu2 = 1; s.bytDemeJoukenCnt = 2; }, combo(2, 4, 6, 8, 10, 12), false},
        {"positions 1,2 odd, 2 needed: odd, odd", [](AppState& s) { s.bytDemeJoukenOn = 1; s.bytDemeJoukenPos1 = s.bytDemeJoukenPos2 = 1; s.bytDemeJoukenKisu1 = s.bytDemeJoukenKisu2 = 1; s.bytDemeJoukenCnt = 2; }, combo(1, 3, 6, 8, 10, 12), true},
        {"positions 1,2 odd, 1 needed: odd, even", [](AppState& s) { s.bytDemeJoukenOn = 1; s.bytDemeJoukenPos1 = s.bytDemeJoukenPos2 = 1; s.bytDemeJoukenKisu1 = s.bytDemeJoukenKisu2 = 1; s.bytDemeJoukenCnt = 1; }, combo(1, 4, 6, 8, 10, 12), true},
        // Past draws: the whole history, also outside the chosen range.
        {"equal to a draw outside the chosen range", [](AppState& s) { s.bytKakodemeOn = 1; s.strSelData = QStringLiteral(",01,02,03,04,05,06,\r\n"); s.strDemeData = s.strSelData + QStringLiteral(",03,11,17,25,38,41,\r\n"); }, combo(3, 11, 17, 25, 38, 41), false},
        {"equal to no draw", [](AppState& s) { s.bytKakodemeOn = 1; s.strSelData = QStringLiteral(",01,02,03,04,05,06,\r\n"); s.strDemeData = s.strSelData + QStringLiteral(",03,11,17,25,38,41,\r\n"); }, combo(3, 11, 17, 25, 38, 42), true},
        // Several conditions together.
        {"two met conditions", [](AppState& s) { s.bytKiguMode = 4; s.bytRinsetuMode = 1; }, combo(1, 3, 5, 10, 20, 30), true},
        {"one of two conditions failed", [](AppState& s) { s.bytKiguMode = 4; s.bytRinsetuMode = 1; }, combo(1, 3, 5, 10, 20, 21), false},
    };
    return table;
}

// Writes the candidate as two-digit texts, the form the draw reads from its number box.
QStringList boxOf(const Combo& d)
{
    QStringList l;
    for (int v : d)
        l << engine::twoDigits(v);
    return l;
}

// The draw's verdict on the candidate: the predict command run on a box of its
// six numbers, answering No when a check asks whether to go on.
bool drawAccepts(const Case& c)
{
    // Each call builds its own folder, services and state, so no counter, message or setting from
    // one case can influence the next, and the check's fixture is not touched.
    QTemporaryDir dir;
    hk::test::FakeServices fakes;
    App app;
    app.svc = fakes.services();
    app.st.strAppPath = dir.path() + QLatin1Char('/');
    QDir(dir.path()).mkpath(QStringLiteral("image"));
    for (int i = 1; i <= 11; ++i) {
        QFile f(dir.path() + QStringLiteral("/image/%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        // A picture that cannot be created is reported as a rejection, since the function has only
        // its bool to answer with. An accepted row would then fail its comparison.
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    // The order matters: first the quiet base, then the run settings, then the case's own
    // conditions on top. The rows set no percentages, so the draw rolls against those present
    // after this call.
    quietConditions(app.st);
    app.st.bytYosoKaisu = 1;
    app.st.bytWordNum = 1;
    c.set(app.st);
    fakes.msg.onShow = [&fakes](const hk::test::MsgRecord& r) {
        // Only the question boxes offer these three buttons. The completion box gets no queued
        // answer, so no stray No is left behind for a later box.
        if (r.buttons == MsgButtons::YesNoCancel)
            fakes.msg.pushAnswer(MsgAnswer::No);
    };
    QStringList List1 = boxOf(c.candidate), List2, List5, lst1Sosu;
    engine::EngineHooks h;
    h.loop.pumpFn = [] {};
    // No view is passed. The verdict is taken from the message boxes and the six numbers in the
    // state alone.
    engine::Predictor p(app, engine::EngineLists{&List1, &List2, &List5, &lst1Sosu}, h);
    p.prcYoso();
    bool done = false;
    for (const auto& box : fakes.msg.boxes()) {
        // A question means that the candidate kept failing a check until its limit was passed,
        // which counts as rejected whatever the run does afterwards.
        if (box.buttons == MsgButtons::YesNoCancel)
            return false;
        // The completion box appears only in a run with sound off, so this depends on the quiet
        // state leaving sound off. A run that ends in an error shows a different text and is not
        // taken for an acceptance.
        done = done || box.text == engine::doneMessage();
    }
    const Combo shown{app.st.bytDeme1, app.st.bytDeme2, app.st.bytDeme3,
                      app.st.bytDeme4, app.st.bytDeme5, app.st.bytDeme6};
    // Both parts are needed: the message shows that the run finished, and the comparison shows
    // that it finished on this candidate and not on other numbers.
    return done && shown == c.candidate;
}

class AgreementTest : public CheckFixture {};

TEST_F(AgreementTest, CheckAndDrawAcceptTheSameCandidates)
{
    for (const Case& c : cases()) {
        // Adds the row's name to a failure message, since all rows share the same two
        // expectations.
        SCOPED_TRACE(c.name);
        AppState& s = app.st;
        quietConditions(s);
        // The state is reused for all rows. Emptying the draw histories and the choose-from set
        // here keeps what one row wrote, such as the eight hot draws, from changing the verdict of
        // the next.
        s.strSelData.clear();
        s.strDemeData.clear();
        s.bytKmr.fill(0);
        c.set(s);

        CheckContext ctx(app, hooks);
        // The settings are read from the state at this point, so this has to come after the row's
        // set call.
        CandidateTests tests(ctx, engine::checkSettingsFrom(s));
        PassFlags flags{};
        tests.run(c.candidate, flags);
        // The flags start out cleared and run() fills them in for the six numbers; the candidate
        // counts as accepted only if all of them pass.
        EXPECT_EQ(allPassed(flags), c.accepted) << "check";
        // The draw gets the same row but builds its own state from it, so the two verdicts are
        // reached independently. The word at the end tells which side disagreed with the table.
        EXPECT_EQ(drawAccepts(c), c.accepted) << "draw";
    }
}

} // namespace
