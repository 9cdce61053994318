// The prediction run on plain data: draw, sum fit, checks with their counters
// and questions, output, kept log and its files, and every way a run ends.
// The prediction is started by setting the committed conditions in the shared
// state directly, as the count screen's commit leaves them.
#include "engine/predictor.h"

#include "core/app.h"
#include "platform/textfile.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace hk;
using namespace hk::engine;

namespace {

// Drives one Predictor against fake services, an in-memory AppState and temporary files, then
// reads what the run left behind. RecordingView notes the calls the run makes on its view, while
// the fixture owns the number boxes, hooks and state that the predictor works on. A test sets the
// state first, lets predictor() build the object, calls prcYoso(), and then checks the state, the
// message boxes, the failure counters and the recorded events. Scripted random values and the
// pump, wait and timing hooks make single draws repeatable and let a test stop a run at a chosen
// moment.
class RecordingView : public EngineView {
public:
    QString caption(ViewCaption c) const override
    {
        switch (c) {
        case ViewCaption::Datasu: return QStringLiteral("D");
        case ViewCaption::Youbi: return QStringLiteral("月木データ");
        case ViewCaption::Ransu: return QStringLiteral("πとフィボナッチをランダム");
        case ViewCaption::Kigu: return QStringLiteral("奇と偶を決めない");
        case ViewCaption::Kankakugoukei: return QStringLiteral("数値は決めておかない");
        case ViewCaption::Yks: return QStringLiteral("10");
        }
        return QString();
    }
    void runStarted() override { events << QStringLiteral("runStarted"); }
    // Positions are kept apart from the event list, so a test can show that no batch progress was
    // reported by finding this list empty.
    void batchPosition(int pos) override { positions << pos; }
    void endStatus(const QString& s) override
    {
        status = s;
        events << QStringLiteral("endStatus");
        if (onEndStatus)
            onEndStatus();
    }
    void showNumbers() override { events << QStringLiteral("showNumbers"); }
    void unlockAfterRun() override { events << QStringLiteral("unlockAfterRun"); }
    void yosoEndControls() override { events << QStringLiteral("yosoEnd"); }
    void failureControls() override { events << QStringLiteral("failure"); }
    void unloadMain() override { events << QStringLiteral("unloadMain"); }

    QStringList events;
    QList<int> positions;
    QString status;
    std::function<void()> onEndStatus;
};

QStringList boxOf(std::initializer_list<int> numbers)
{
    QStringList box;
    for (int n : numbers)
        box << twoDigits(n);
    return box;
}

QStringList fullBox()
{
    QStringList box;
    for (int n = 1; n <= 43; ++n)
        box << twoDigits(n);
    return box;
}

// Holds everything a run touches. SetUp leaves a state in which a run goes through without
// questions, and each test then switches on just what it needs before the first call of
// predictor().
class PredictorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        app.svc = fakes.services();
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        QDir(dir.path()).mkpath(QStringLiteral("image"));
        // Creates empty files 0001.JPG to 0011.JPG, the number padded to four digits. The run
        // looks for the pictures before it draws and ends with a message when one is missing;
        // empty files are enough to pass that step.
        for (int i = 1; i <= 11; ++i) {
            QFile f(dir.path() + QStringLiteral("/image/%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        fakes.clock.set(QDateTime(QDate(2024, 5, 1), QTime(21, 5, 9)));
        // A plain run: one prediction, sum ignored, every condition off.
        st().bytYosoKaisu = 1;
        st().bytNoSosu = 1;
        // With sound on, a finished run plays the sound and shows no completion box, so tests can
        // demand a message count of 0.
        st().bytSound = 1;
        st().bytWordNum = 5;
        st().bytRandKotoba = 1;
        // The box lists 01 to 43 in order, so index v - 1 holds the number v. Scripted draws
        // depend on this order.
        List1 = fullBox();
        // The hook looks at onPump on each call, so a test may set, replace or clear onPump even
        // after the predictor exists. The count goes up first, so onPump already sees the number
        // of the current pump.
        hooks.loop.pumpFn = [this] {
            ++pumps;
            if (onPump)
                onPump();
        };
        // Both shuffle hooks count their calls and leave the list untouched, which keeps the box
        // in the order the test gave it and makes scripted picks predictable.
        hooks.shuffle2 = [this](QStringList&) { ++shuffle2Calls; };
        hooks.shuffle3 = [this](QStringList&) { ++shuffle3Calls; };
    }

    AppState& st() { return app.st; }
    // Builds the predictor on first use and returns the same object afterwards, so the counters of
    // a finished run can still be read. Calling p.reset() first gives the next run a new object
    // with the hooks as they stand at that time.
    Predictor& predictor()
    {
        if (!p)
            p = std::make_unique<Predictor>(app, EngineLists{&List1, &List2, &List5, &lst1Sosu}, hooks, &view);
        return *p;
    }
    // Reads the six numbers from the shared state in stored order without sorting, so a comparison
    // with a Combo also tests that the run left them ascending.
    Combo result() const
    {
        return Combo{app.st.bytDeme1, app.st.bytDeme2, app.st.bytDeme3, app.st.bytDeme4, app.st.bytDeme5, app.st.bytDeme6};
    }
    static int sumOf(const Combo& d)
    {
        int s = 0;
        for (int v : d)
            s += v;
        return s;
    }
    QStringList filesIn(const QString& sub) const
    {
        return QDir(dir.path() + QLatin1Char('/') + sub).entryList(QDir::Files, QDir::Name);
    }
    QByteArray bytesOf(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    test::FakeServices fakes;
    App app;
    QStringList List1, List2, List5, lst1Sosu;
    EngineHooks hooks;
    RecordingView view;
    // Declared after app, the lists, the hooks and the view, so it is destroyed before them. The
    // predictor is handed the addresses of the lists and the view, which have to outlive it.
    std::unique_ptr<Predictor> p;
    int pumps = 0, shuffle2Calls = 0, shuffle3Calls = 0;
    std::function<void()> onPump;
};

} // namespace

// Eight numbers are offered and six must come out. The strict less-than between neighbours proves
// two things at once: the numbers are sorted and none occurs twice.
TEST_F(PredictorTest, PlainRunDrawsSixDifferentNumbersFromTheBox)
{
    List1 = boxOf({3, 7, 11, 19, 23, 29, 31, 37});
    predictor().prcYoso();
    const Combo d = result();
    const std::set<int> allowed{3, 7, 11, 19, 23, 29, 31, 37};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(allowed.count(d[i])) << d[i];
        if (i) {
            EXPECT_LT(d[i - 1], d[i]);
        }
    }
    EXPECT_TRUE(view.events.contains(QStringLiteral("showNumbers")));
    EXPECT_TRUE(view.events.contains(QStringLiteral("unlockAfterRun")));
    EXPECT_TRUE(List2.isEmpty());
    EXPECT_EQ(fakes.sound.commands(), (QStringList{QStringLiteral("stop mp3data"), QStringLiteral("play mp3data from 0")}));
    EXPECT_EQ(fakes.msg.count(), 0);
    EXPECT_TRUE(view.status.startsWith(QStringLiteral("この出目までの抽選回数：")));
    // The status ends with the sum of the numbers shown, even though the plain run ignores the sum
    // as a condition.
    EXPECT_TRUE(view.status.endsWith(QStringLiteral(" S：") + QString::number(sumOf(d))));
}

TEST_F(PredictorTest, SoundOffShowsTheCompletionMessage)
{
    st().bytSound = 0;
    predictor().prcYoso();
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("予想抽選完了。")});
    EXPECT_EQ(fakes.msg.last().icon, MsgIcon::Information);
    EXPECT_TRUE(fakes.sound.commands().isEmpty());
}

TEST_F(PredictorTest, ReshufflePassesFollowTheWordDigit)
{
    // The expected counts follow Int(r * n + 1). With both switches at 0, n is 20: r = 0.99 gives
    // 20 passes and r = 0.0 gives 1. With kotoba at 1, n is the word digit: 0.99 * 7 + 1 gives 7,
    // and 0.5 * 3 + 1 = 2.5 gives 2. With show alone at 1, the expected count equals the digit 7.
    // The type picks the hook, 0 for shuffle2 and 1 for shuffle3.
    struct Case { int show; int kotoba; int word; int type; double r; int shuffle2; int shuffle3; };
    const Case cases[] = {
        {0, 0, 7, 0, 0.99, 20, 0},
        {0, 0, 7, 0, 0.0, 1, 0},
        {0, 1, 7, 0, 0.99, 7, 0},
        {1, 0, 7, 1, 0.99, 0, 7},
        {1, 1, 3, 1, 0.5, 0, 2},
    };
    for (const Case& c : cases) {
        shuffle2Calls = shuffle3Calls = 0;
        p.reset();
        st().bytWaitNumShow = c.show;
        st().bytRandKotoba = c.kotoba;
        st().bytWordNum = c.word;
        st().bytShuffleType = c.type;
        fakes.random.setValues({c.r});
        predictor().prcYoso();
        EXPECT_EQ(shuffle2Calls, c.shuffle2) << c.show << c.kotoba << c.word;
        EXPECT_EQ(shuffle3Calls, c.shuffle3) << c.show << c.kotoba << c.word;
    }
}

TEST_F(PredictorTest, ExactTargetSumIsHit)
{
    st().bytNoSosu = 0;
    st().bytSosuKotei = 1;
    st().bytSosuKakuritu = 0;
    // Six different numbers from 1 to 43 add up to at least 21 and at most 243, so all three
    // targets can be reached. The target must also still stand in intSosu afterwards, unlike in
    // the probability mode tested next.
    for (int target : {60, 132, 200}) {
        p.reset();
        st().intSosu = int16_t(target);
        predictor().prcYoso();
        EXPECT_EQ(sumOf(result()), target);
        EXPECT_EQ(st().intSosu, target);
    }
}

TEST_F(PredictorTest, SumModeWithProbabilityClearsTheTarget)
{
    st().bytNoSosu = 0;
    st().bytSosuKotei = 0;
    st().bytSosuKakuritu = 1;
    st().bytSosuPer = 100;
    st().bytSosuMode = 4;
    st().bytIchi4 = 6;
    st().intSosu = 156;
    // About one sum in ten ends in 6 by chance, so a single run would prove little. Twenty runs in
    // a row can hardly pass unless the condition is really applied.
    for (int i = 0; i < 20; ++i) {
        p.reset();
        predictor().prcYoso();
        EXPECT_EQ(sumOf(result()) % 10, 6);
    }
    // The 156 set before the runs is no fixed target in this mode, and the run leaves 0 in its
    // place.
    EXPECT_EQ(st().intSosu, 0);
}

TEST_F(PredictorTest, SeveralSumsModeWithAnEmptyListIsADrawError)
{
    st().bytNoSosu = 0;
    st().bytSosuKotei = 0;
    st().bytSosuKakuritu = 1;
    st().bytSosuPer = 100;
    st().bytSosuMode = 8;
    predictor().prcYoso();
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("抽選中にエラーしました。")});
    EXPECT_TRUE(view.events.contains(QStringLiteral("failure")));
    // The same settings work once the list has an entry, which shows that the empty list caused
    // the error. The old message is cleared first so that it cannot be taken for one from this
    // run.
    lst1Sosu = QStringList{QStringLiteral("100")};
    p.reset();
    fakes.msg.clear();
    predictor().prcYoso();
    EXPECT_EQ(sumOf(result()), 100);
}

TEST_F(PredictorTest, AFitThatGivesUpDrawsAgainInsteadOfAcceptingAMissedSum)
{
    // Drawn in place order 1, 2, 3, 14, 19, 40 (sum 79) against the target 74:
    // the first pass takes 5 from 19 and collides with 14; passes 2..30 pick
    // the 1, which cannot go lower; pass 31 moves a 14 to 9, which is free but
    // misses the target (1, 2, 3, 9, 14, 40 = 69).
    st().bytNoSosu = 0;
    st().bytSosuKotei = 1;
    st().bytSosuKakuritu = 0;
    st().intSosu = 74;
    QList<double> script{0.0};
    // A number is picked as Int(r * 43 + 1). For 14 the script holds 13.5 / 43, which gives
    // Int(14.5) = 14; the added half keeps each value clear of rounding at the edges. The 0.0
    // before these values asks for a single reshuffle pass.
    for (int v : {1, 2, 3, 14, 19, 40})
        script << (v - 1 + 0.5) / 43.0;
    // Places are picked the same way with 6: 4.5 / 6 gives Int(5.5) = 5, the place of the 19. The
    // 0.5 / 6 values below give place 1, and 3.5 / 6 gives place 4, the place of the 14.
    script << 4.5 / 6;
    for (int i = 0; i < 29; ++i)
        script << 0.5 / 6;
    script << 3.5 / 6;
    fakes.random.setValues(script);
    predictor().prcYoso();
    // All 38 scripted values must be used up: one for the reshuffle, six numbers and 31 fit
    // passes. Anything left would mean that the fit gave up early and the intended path was not
    // tested.
    EXPECT_EQ(fakes.random.pending(), 0);
    EXPECT_EQ(sumOf(result()), 74);
    // The sum alone would catch the missed fit too; this line names the exact combination that
    // must not be accepted.
    EXPECT_NE(result(), (Combo{1, 2, 3, 9, 14, 40}));
}

TEST_F(PredictorTest, FixedNumbersAtFullChanceTakeTheirPlaces)
{
    st().bytKobetuOn = 1;
    st().bytKobetuCnt = 3;
    st().bytKobetuPer = 100;
    st().bytKobetu = {0, 0, 0, 0, 0, 0, 8, 15, 22, 33};
    // The two remaining places change from run to run, so the loop shows that the four fixed
    // numbers appear whatever else is drawn. Only their presence is tested, not which place each
    // one takes.
    for (int i = 0; i < 5; ++i) {
        p.reset();
        predictor().prcYoso();
        const Combo d = result();
        for (int v : {8, 15, 22, 33}) {
            EXPECT_NE(std::find(d.begin(), d.end(), v), d.end()) << v;
        }
    }
}

TEST_F(PredictorTest, AfterQuarterMillionAttemptsNumbersComeFromAllFortyThree)
{
    // Five numbers can never fill six different places, so the draw cannot finish from this box.
    // It ends only because numbers are taken from 1 to 43 once 250000 attempts are reached.
    List1 = boxOf({1, 2, 3, 4, 5});
    predictor().prcYoso();
    const Combo d = result();
    // Six different ascending numbers must end at 6 or higher, so this holds for any valid result
    // and fails if a number from the box was used twice.
    EXPECT_GT(d[5], 5);
    EXPECT_GE(predictor().lngChusenKaisu(), 250000);
    EXPECT_EQ(fakes.msg.count(), 0);
}

TEST_F(PredictorTest, TheDrawAsksAfterHalfAMillionAttempts)
{
    // A target no six numbers reach: the draw never ends on its own.
    st().bytNoSosu = 0;
    st().bytSosuKotei = 1;
    st().bytSosuKakuritu = 0;
    // The largest possible sum is 38 + 39 + 40 + 41 + 42 + 43 = 243, so 300 is out of reach and
    // only the answer to a question can end the run.
    st().intSosu = 300;
    long attemptsAtSecond = -1;
    // The counter is read while the second box is open, because the run is still inside prcYoso()
    // and the value at that moment is the one that matters.
    fakes.msg.onShow = [&](const test::MsgRecord&) {
        if (fakes.msg.count() == 2)
            attemptsAtSecond = predictor().lngChusenKaisu();
    };
    fakes.msg.pushAnswer(MsgAnswer::Yes);
    fakes.msg.pushAnswer(MsgAnswer::No);
    predictor().prcYoso();
    ASSERT_EQ(fakes.msg.count(), 2);
    EXPECT_EQ(fakes.msg.boxes()[0].text, QStringLiteral("予想する結果が出にくくなっています、このまま続けますか？"));
    EXPECT_EQ(fakes.msg.boxes()[0].icon, MsgIcon::Question);
    EXPECT_EQ(fakes.msg.boxes()[0].buttons, MsgButtons::YesNoCancel);
    // Yes started the count again from 0.
    EXPECT_EQ(attemptsAtSecond, 500001);
    EXPECT_TRUE(view.events.contains(QStringLiteral("yosoEnd")));
    EXPECT_FALSE(view.events.contains(QStringLiteral("showNumbers")));
    EXPECT_EQ(st().bytErr, 0);
}

TEST_F(PredictorTest, ACheckAsksAtItsLimitAndYesRestartsEveryCounter)
{
    // Six odd numbers from a box of even numbers: check 1 fails every time.
    QStringList even;
    for (int n = 2; n <= 42; n += 2)
        even << twoDigits(n);
    List1 = even;
    st().bytKiguMode = 1;
    st().bytKiguPer = 100;
    st().bytNoSosu = 0;
    st().bytSosuKotei = 0;
    st().bytSosuKakuritu = 1;
    st().bytSosuPer = 100;
    // The sum condition is switched on with the range 21 to 243, which every combination meets. It
    // therefore rejects nothing, but the expected question now also names the sum as a possible
    // cause.
    st().bytSosuMode = 2;
    st().intHanniMin2 = 21;
    st().intHanniMax2 = 243;
    st().bytNoCheck = 0;
    QList<int> failsAtQuestion;
    fakes.msg.onShow = [&](const test::MsgRecord&) { failsAtQuestion << predictor().failureCount(ChkKigu); };
    fakes.msg.pushAnswer(MsgAnswer::Yes);
    fakes.msg.pushAnswer(MsgAnswer::Cancel);
    predictor().prcYoso();
    ASSERT_EQ(fakes.msg.count(), 2);
    EXPECT_EQ(fakes.msg.boxes()[0].text,
              QStringLiteral("「総数」または「出目の奇数と偶数の割合」の設定値が非常に出にくい数値になっています。この条件で続けますか？"));
    // The limit is 500, so the question comes at failure 501. The second 501 shows that Yes put
    // the counter back to 0; otherwise it would have gone on from 501.
    EXPECT_EQ(failsAtQuestion, (QList<int>{501, 501}));
    EXPECT_TRUE(view.events.contains(QStringLiteral("yosoEnd")));
}

TEST_F(PredictorTest, EveryCheckAsksAtItsOwnLimit)
{
    // Each check set so that no candidate of the full box can pass it.
    struct Case { int check; std::function<void(AppState&)> set; };
    // Some of the settings worked out: an interval sum is the largest number minus the smallest,
    // at most 43 - 1 = 42, so 50 cannot occur. A first gap of 40 puts the second number at 41 or
    // more, leaving no room for four larger ones. A largest number of 50 to 60 lies above 43, and
    // one constrained position cannot supply the two matches asked for.
    const std::vector<Case> cases = {
        {ChkKnkkGk, [](AppState& s) { s.bytKnkkGkMode = 1; s.bytKnkkGkKotei = 50; s.bytKnkkGkPer = 100; }},
        {ChkKnkkSs, [](AppState& s) { s.bytKnkkSsOn1 = 1; s.bytKnkkSsMini1 = 40; s.bytKnkkSsMax1 = 40; s.bytKnkkSsPer = 100; }},
        {ChkDensyo, [](AppState& s) { s.bytDensyoMode = 5; s.strDensyoDeme = "50,51,52,53,54,55"; s.bytDensyoPer = 100; }},
        {ChkJgi, [](AppState& s) { s.bytJgiOn = 1; s.strJgi = "01,02,03,04,05,06,07,08,09,10"; s.bytJgiPer = 100; }},
        {ChkRinsetu, [](AppState& s) { s.bytRinsetuMode = 12; s.bytRinsetuPer = 100; }},
        {ChkAveUd, [](AppState& s) { s.bytAveUdMode = 100; s.strSelData = ",01,02,03,04,05,06,\r\n"; s.bytAveUdPer = 100; }},
        {ChkKmr, [](AppState& s) { s.bytKmrOn = 1; s.bytKmr = {}; s.bytKmrPer = 100; }},
        {ChkBnsn, [](AppState& s) { s.bytBnsnMode = 3; s.bytBnsnPer = 100; }},
        {ChkMiniDeme, [](AppState& s) { s.bytMiniDemeMode = 2; s.strMiniDemeFks = "99"; s.bytMiniDemePer = 100; }},
        {ChkMaxDeme, [](AppState& s) { s.bytMaxDemeMode = 1; s.bytMaxDemeHniMin = 50; s.bytMaxDemeHniMax = 60; s.bytMaxDemePer = 100; }},
        {ChkDemeJouken, [](AppState& s) { s.bytDemeJoukenOn = 1; s.bytDemeJoukenPos1 = 1; s.bytDemeJoukenCnt = 2; s.bytDemeJoukenPer = 100; }},
    };
    for (const Case& c : cases) {
        AppState fresh;
        // The fresh state drops everything SetUp wrote, but the path has to be carried over:
        // without the pictures the run would end before its first draw.
        fresh.strAppPath = st().strAppPath;
        fresh.bytYosoKaisu = 1;
        fresh.bytNoSosu = 1;
        fresh.bytNoCheck = 1;
        fresh.bytWordNum = 5;
        c.set(fresh);
        app.st = fresh;
        p.reset();
        fakes.msg.clear();
        // Excluding 01 to 10 would still let candidates from the full box pass, so for this check
        // the box holds just those ten numbers.
        List1 = c.check == ChkJgi ? boxOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) : fullBox();
        fakes.msg.pushAnswer(MsgAnswer::No);
        predictor().prcYoso();
        ASSERT_EQ(fakes.msg.count(), 1) << c.check;
        EXPECT_EQ(fakes.msg.last().text, checkQuestion(c.check, 1, 1)) << c.check;
        // The question is raised by the first failure beyond the limit, not by the one that
        // reaches it.
        EXPECT_EQ(predictor().failureCount(c.check), checkLimit(c.check) + 1) << c.check;
    }
}

TEST_F(PredictorTest, PastDrawCheckAsksAtTheFourthFailure)
{
    // The box can only give 01 to 06, which is also the one past draw, so every candidate is
    // rejected and the fourth failure brings the question.
    List1 = boxOf({1, 2, 3, 4, 5, 6});
    st().strDemeData = QStringLiteral(",01,02,03,04,05,06,\r\n");
    st().bytKakodemeOn = 1;
    st().bytKakodemePer = 100;
    fakes.msg.pushAnswer(MsgAnswer::No);
    predictor().prcYoso();
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text,
              QStringLiteral("「過去の出目と全く同じ場合はスルーする」の設定が非常に出にくい条件になっています。このまま続けますか？"));
    EXPECT_EQ(predictor().failureCount(ChkKakodeme), 4);
}

TEST_F(PredictorTest, MinMaxIntervalCountsItsPassesToo)
{
    // Check 5 always passes (gaps are at least 1); checks 6 and 7 reject every
    // candidate between them, each staying below its own limit, so the 701st
    // application of check 5 raises its question on a passing candidate.
    QStringList even;
    for (int n = 2; n <= 42; n += 2)
        even << twoDigits(n);
    List1 = even;
    st().bytKnkkMiniOn = 1;
    st().bytKnkkMini = 1;
    st().bytKnkkMiniPer = 100;
    // Needed although only the minimum is switched on: check 5 rolls against both percentages and
    // applies its test only when both rolls hit. A lower value here would leave some candidates
    // uncounted.
    st().bytKnkkMaxPer = 100;
    st().bytJgiOn = 1;
    st().strJgi = even.join(QLatin1Char(','));
    // All the numbers in the box are excluded, so check 6 rejects whenever it is applied. At 50
    // percent it lets about half the candidates through to check 7, which rejects the rest, and
    // the failures are split between the two counters.
    st().bytJgiPer = 50;
    st().bytRinsetuMode = 6;  // five adjacent pairs: never from even numbers
    st().bytRinsetuPer = 100;
    fakes.msg.pushAnswer(MsgAnswer::No);
    predictor().prcYoso();
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text, checkQuestion(ChkKnkkMinMax, 1, 0));
    EXPECT_EQ(predictor().failureCount(ChkKnkkMinMax), 701);
    // At the 701st application the current candidate has not yet reached checks 6 and 7, so the
    // 700 before it account for all their failures.
    EXPECT_EQ(predictor().failureCount(ChkJgi) + predictor().failureCount(ChkRinsetu), 700);
}

TEST_F(PredictorTest, MinMaxQuestionYesSendsThePassingCandidateOn)
{
    QStringList even;
    for (int n = 2; n <= 42; n += 2)
        even << twoDigits(n);
    List1 = even;
    st().bytKnkkMiniOn = 1;
    st().bytKnkkMini = 1;
    st().bytKnkkMiniPer = 100;
    st().bytKnkkMaxPer = 100;
    st().bytJgiOn = 1;
    st().strJgi = even.join(QLatin1Char(','));
    st().bytJgiPer = 50;
    st().bytRinsetuMode = 6;
    st().bytRinsetuPer = 100;
    QList<int> later;
    fakes.msg.onShow = [&](const test::MsgRecord&) {
        later << predictor().failureCount(ChkJgi) + predictor().failureCount(ChkRinsetu);
    };
    fakes.msg.pushAnswer(MsgAnswer::Yes);
    fakes.msg.pushAnswer(MsgAnswer::No);
    predictor().prcYoso();
    ASSERT_EQ(fakes.msg.count(), 2);
    EXPECT_EQ(fakes.msg.boxes()[1].text, checkQuestion(ChkKnkkMinMax, 1, 0));
    // After Yes the candidate that passed went on to the later checks (and
    // failed there once more) instead of being drawn again.
    EXPECT_EQ(later, (QList<int>{700, 701}));
}

TEST_F(PredictorTest, StopEndsTheRunThroughTheStopPath)
{
    List1 = boxOf({1, 2, 3, 4, 5});  // a long draw, so the stop lands inside it
    onPump = [this] {
        // The flag is raised during a pump, the way a stop arrives while the run is working. The
        // box of five cannot give a result, so pump 2000 falls inside the draw.
        if (pumps == 2000)
            app.st.bytErr = 1;
    };
    predictor().prcYoso();
    EXPECT_TRUE(view.events.contains(QStringLiteral("yosoEnd")));
    EXPECT_FALSE(view.events.contains(QStringLiteral("showNumbers")));
    EXPECT_EQ(st().bytErr, 0);
    // Below 250000 attempts the draw was still confined to the five numbers, so it was the stop
    // that ended it and not a result.
    EXPECT_LT(predictor().lngChusenKaisu(), 250000);
    EXPECT_EQ(fakes.msg.count(), 0);
}

TEST_F(PredictorTest, ClosingEndsTheProgramWithoutAnyBox)
{
    List1 = boxOf({1, 2, 3, 4, 5});
    onPump = [this] {
        if (pumps == 2000)
            app.st.bytEnd = 1;
    };
    // With sound off a completed run would show its completion box, so the message count of 0
    // means something here.
    st().bytSound = 0;
    predictor().prcYoso();
    EXPECT_EQ(st().bytEndErr, 1);
    EXPECT_TRUE(view.events.contains(QStringLiteral("unloadMain")));
    EXPECT_EQ(fakes.msg.count(), 0);
}

TEST_F(PredictorTest, MissingPictureEndsTheRunBeforeAnyDraw)
{
    QFile::remove(dir.path() + QStringLiteral("/image/0007.JPG"));
    predictor().prcYoso();
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("画像ファイルが見つかりませんでした。")});
    EXPECT_EQ(fakes.msg.last().icon, MsgIcon::Exclamation);
    // No attempt and no runStarted event: the pictures are checked before the run announces
    // itself. DataFolder exists all the same, so it is made before that check.
    EXPECT_EQ(predictor().lngChusenKaisu(), 0);
    EXPECT_FALSE(view.events.contains(QStringLiteral("runStarted")));
    EXPECT_TRUE(view.events.contains(QStringLiteral("failure")));
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/DataFolder")).isDir());
}

TEST_F(PredictorTest, UnusableNumberBoxIsADrawError)
{
    // Covers a box with nothing in it, an entry that is no number and a number outside 1 to 43.
    // Each must end in the draw error instead of a result or an endless draw.
    for (const QStringList& box : {QStringList{}, QStringList{QStringLiteral("xx")}, QStringList{QStringLiteral("300")}}) {
        p.reset();
        fakes.msg.clear();
        // The view is shared by all three rounds, so a failure event left from the round before
        // would satisfy the check below.
        view.events.clear();
        List1 = box;
        predictor().prcYoso();
        EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("抽選中にエラーしました。")}) << box.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(view.events.contains(QStringLiteral("failure")));
    }
}

TEST_F(PredictorTest, OnePressMakesOnePredictionWithoutBatchMode)
{
    st().bytCsvOut = 0;
    // Five predictions are asked for, but with bytCsvOut at 0 one call makes a single prediction:
    // List5 gains one entry and no batch position is reported.
    st().bytYosoKaisu = 5;
    st().intLogMax = 100;
    predictor().prcYoso();
    EXPECT_EQ(List5.size(), 1);
    EXPECT_TRUE(view.positions.isEmpty());
}

TEST_F(PredictorTest, ZeroPredictionsGoStraightToTheEnd)
{
    st().bytYosoKaisu = 0;
    st().intLogMax = 100;
    predictor().prcYoso();
    EXPECT_EQ(predictor().lngChusenKaisu(), 0);
    EXPECT_TRUE(List5.isEmpty());
    EXPECT_TRUE(view.events.contains(QStringLiteral("showNumbers")));
}

// ---- the order of a draw: rolls, pumps and what a failure sends back ----------

namespace {

// The candidate 01..06 drawn from the full box, one scripted value per place,
// after one reshuffle pass (first value) and before the fit's place (last).
QList<double> scriptOneToSix()
{
    QList<double> s{0.0};
    // The value (v - 0.5) / 43 is turned back into v by Int(r * 43 + 1): for 6 it is 5.5 / 43,
    // giving Int(6.5) = 6. This needs the full box in ascending order.
    for (int v = 1; v <= 6; ++v)
        s << (v - 0.5) / 43.0;
    s << 0.0;
    return s;
}

} // namespace

TEST_F(PredictorTest, AFailedCheckReturnsToTheDrawAfterItsOwnNumberOfPumps)
{
    // Only check k is on and nothing passes it. Between its roll and the
    // first number of the next draw the run pumps k + 1 times, then once
    // for the draw and once for its first place. Check 10 makes its roll
    // without a pump of its own, so only the sort's pump stands before it.
    struct Case { int check; std::function<void(AppState&)> set; int pumpsBeforeRoll; };
    const std::vector<Case> cases = {
        {ChkKigu, [](AppState& s) { s.bytKiguMode = 31; s.bytKiguPer = 100; }, 2},
        {ChkKnkkSs, [](AppState& s) { s.bytKnkkSsOn1 = 1; s.bytKnkkSsMini1 = 40; s.bytKnkkSsMax1 = 40; s.bytKnkkSsPer = 100; }, 2},
        {ChkBnsn, [](AppState& s) { s.bytBnsnMode = 3; s.bytBnsnPer = 100; }, 1},
        {ChkMiniDeme, [](AppState& s) { s.bytMiniDemeMode = 2; s.strMiniDemeFks = "99"; s.bytMiniDemePer = 100; }, 2},
        {ChkDemeJouken, [](AppState& s) { s.bytDemeJoukenOn = 1; s.bytDemeJoukenPos1 = 1; s.bytDemeJoukenCnt = 2; s.bytDemeJoukenPer = 100; }, 2},
    };
    for (const Case& c : cases) {
        AppState fresh;
        fresh.strAppPath = st().strAppPath;
        fresh.bytYosoKaisu = 1;
        fresh.bytNoSosu = 1;
        fresh.bytWordNum = 5;
        c.set(fresh);
        app.st = fresh;
        p.reset();
        fakes.msg.clear();
        // The hooks write one letter per event in the order they happen: P for a pump, T for the
        // timing hook when a number is drawn, W for the wait at a check's roll. The string then
        // shows the whole path around a failure.
        QString trace;
        onPump = [&] { trace += QLatin1Char('P'); };
        hooks.rndTiming = [&] { trace += QLatin1Char('T'); };
        // Stop at the second roll: the first failure and its way back are traced.
        int rolls = 0;
        hooks.rndWait = [&] {
            trace += QLatin1Char('W');
            if (++rolls == 2)
                app.st.bytErr = 1;
        };
        predictor().prcYoso();
        // The lambda refers to trace, which goes out of scope at the end of this round, so it is
        // removed before a later pump could use it.
        onPump = nullptr;
        const int roll = int(trace.indexOf(QLatin1Char('W')));
        ASSERT_GE(roll, 0) << c.check;
        const int next = int(trace.indexOf(QLatin1Char('T'), roll));
        ASSERT_GT(next, roll) << c.check;
        // The check's number plus 3 is its own k + 1 pumps, one for the draw and one for the first
        // place. For check 1 the text between W and T must be exactly four P.
        EXPECT_EQ(trace.mid(roll + 1, next - roll - 1), QString(c.check + 3, QLatin1Char('P'))) << c.check;
        int before = 0;
        for (int i = roll - 1; i >= 0 && trace[i] == QLatin1Char('P'); --i)
            ++before;
        EXPECT_EQ(before, c.pumpsBeforeRoll) << c.check;
        // The stop lands in the second roll; that candidate is still tested
        // (the flags are looked at when the check is over).
        EXPECT_EQ(predictor().failureCount(c.check), 2) << c.check;
    }
    hooks.rndWait = nullptr;
    hooks.rndTiming = nullptr;
}

TEST_F(PredictorTest, ARollAboveThePercentageSkipsTheCheck)
{
    // The candidate 01..06 against conditions it fails; the roll decides
    // whether each is applied (roll = Int(r * 100 + 1), applied when <= %).
    struct Case {
        const char* name;
        std::function<void(AppState&)> set;
        QList<double> rolls;
        int check;
        bool applied;
    };
    const std::vector<Case> cases = {
        {"excluded, 51 > 50", [](AppState& s) { s.bytJgiOn = 1; s.strJgi = "01,02,03,04,05,06"; s.bytJgiPer = 50; }, {0.505}, ChkJgi, false},
        {"excluded, 50 <= 50", [](AppState& s) { s.bytJgiOn = 1; s.strJgi = "01,02,03,04,05,06"; s.bytJgiPer = 50; }, {0.495}, ChkJgi, true},
        {"excluded, 100 <= 100", [](AppState& s) { s.bytJgiOn = 1; s.strJgi = "01,02,03,04,05,06"; s.bytJgiPer = 100; }, {0.999}, ChkJgi, true},
        {"adjacency, 2 > 1", [](AppState& s) { s.bytRinsetuMode = 1; s.bytRinsetuPer = 1; }, {0.015}, ChkRinsetu, false},
        {"adjacency, 1 <= 1", [](AppState& s) { s.bytRinsetuMode = 1; s.bytRinsetuPer = 1; }, {0.0}, ChkRinsetu, true},
        // Check 5 rolls twice even with only the minimum switched on, and
        // applies its test only when both rolls hit.
        {"min gap, second roll misses", [](AppState& s) { s.bytKnkkMiniOn = 1; s.bytKnkkMini = 2; s.bytKnkkMiniPer = 100; s.bytKnkkMaxPer = 50; },
         {0.999, 0.505}, ChkKnkkMinMax, false},
        {"min gap, both hit", [](AppState& s) { s.bytKnkkMiniOn = 1; s.bytKnkkMini = 2; s.bytKnkkMiniPer = 100; s.bytKnkkMaxPer = 50; },
         {0.999, 0.495}, ChkKnkkMinMax, true},
        {"min gap, first roll misses", [](AppState& s) { s.bytKnkkMiniOn = 1; s.bytKnkkMini = 2; s.bytKnkkMiniPer = 30; s.bytKnkkMaxPer = 100; },
         {0.305, 0.0}, ChkKnkkMinMax, false},
    };
    for (const Case& c : cases) {
        AppState fresh;
        fresh.strAppPath = st().strAppPath;
        fresh.bytYosoKaisu = 1;
        fresh.bytNoSosu = 1;
        fresh.bytWordNum = 5;
        fresh.bytRandKotoba = 1;
        fresh.bytSound = 1;
        c.set(fresh);
        app.st = fresh;
        p.reset();
        List1 = fullBox();
        int waits = 0;
        hooks.rndWait = [&] { ++waits; };
        // The values are used in this order: reshuffle pass, six numbers, fit place, then the
        // check's rolls. A roll of 0.505 gives Int(51.5) = 51, which misses 50 percent; 0.495
        // gives Int(50.5) = 50, which hits.
        fakes.random.setValues(scriptOneToSix() + c.rolls);
        // Once the first candidate's rolls are made, stop at the next pump:
        // a redrawn candidate would roll again from the seeded generator.
        const int rollsOfFirstCandidate = int(c.rolls.size());
        onPump = [&] {
            if (waits >= rollsOfFirstCandidate)
                app.st.bytErr = 1;
        };
        predictor().prcYoso();
        onPump = nullptr;
        // Nothing may be left over, which shows that the check made exactly the rolls listed,
        // including both rolls of check 5 when the first one misses.
        EXPECT_EQ(fakes.random.pending(), 0) << c.name;
        if (c.applied) {
            EXPECT_EQ(predictor().failureCount(c.check), 1) << c.name;
            EXPECT_TRUE(view.events.contains(QStringLiteral("yosoEnd"))) << c.name;
        } else {
            EXPECT_EQ(predictor().failureCount(c.check), 0) << c.name;
            // The candidate fails the condition but was not tested against it, so it stays as the
            // result.
            EXPECT_EQ(result(), (Combo{1, 2, 3, 4, 5, 6})) << c.name;
        }
        view.events.clear();
    }
    hooks.rndWait = nullptr;
}

TEST_F(PredictorTest, ChecksRunInTheirOrderAndTheFirstFailureSendsTheCandidateBack)
{
    // Both the odd/even ratio (1) and the largest number (12) reject every
    // candidate: only the earlier one ever counts.
    st().bytKiguMode = 31;
    st().bytKiguPer = 100;
    st().bytMaxDemeMode = 1;
    st().bytMaxDemeHniMin = 50;
    st().bytMaxDemeHniMax = 60;
    st().bytMaxDemePer = 100;
    fakes.msg.pushAnswer(MsgAnswer::No);
    predictor().prcYoso();
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text, checkQuestion(ChkKigu, 1, 0));
    EXPECT_EQ(predictor().failureCount(ChkKigu), 501);
    // Check 12 would reject every candidate too, so a count of 0 shows that none got past check 1.
    EXPECT_EQ(predictor().failureCount(ChkMaxDeme), 0);
}
