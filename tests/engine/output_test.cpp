// What a prediction leaves behind: batch lines and the result CSV, the kept
// log line, the roll into "Logデータ_…" files, and the end-of-run messages.
#include "engine/predictor.h"

#include "core/app.h"
#include "core/files.h"
#include "platform/textfile.h"
#include "support/failingdisk.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::engine;

namespace {

// Records what the engine reports to its view and answers each caption request with fixed text.
// The counters start at zero, so assigning a fresh CaptionView resets the records and the hook
// together, which the table-driven tests rely on between cases.
class CaptionView : public EngineView {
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
    void batchPosition(int pos) override { positions << pos; }
    // Stores the text before running the hook, so a test can step in at the end of a run and
    // change shared state while prcYoso is still on the stack.
    void endStatus(const QString& s) override
    {
        status = s;
        if (onEndStatus)
            onEndStatus();
    }
    void showNumbers() override { ++shown; }
    void yosoEndControls() override { ++stopped; }
    void unloadMain() override { ++unloaded; }
    QList<int> positions;
    QString status;
    int shown = 0, stopped = 0, unloaded = 0;
    std::function<void()> onEndStatus;
};

class OutputTest : public ::testing::Test {
protected:
    // Lays out what a run reads: eleven empty picture files, a fixed clock, a single prediction
    // with the sound switch at 1, and the numbers 01 to 43 in List1. Tests change app.st after
    // this and before the first call to predictor().
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        app.svc = fakes.services();
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        QDir(dir.path()).mkpath(QStringLiteral("image"));
        for (int i = 1; i <= 11; ++i) {
            // The number is padded to four digits, so 7 gives 0007.JPG and 11 gives 0011.JPG.
            // Opening for writing creates the file, and the destructor closes it empty.
            QFile f(dir.path() + QStringLiteral("/image/%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Log and CSV names carry this time, which is how the tests can spell them out in full.
        // The fake clock moves when a test advances it.
        fakes.clock.set(QDateTime(QDate(2024, 5, 1), QTime(21, 5, 9)));
        app.st.bytYosoKaisu = 1;
        app.st.bytNoSosu = 1;
        app.st.bytSound = 1;
        app.st.bytWordNum = 5;
        for (int n = 1; n <= 43; ++n)
            List1 << twoDigits(n);
    }
    // Builds the Predictor on first use and hands back the same one until p is reset. It is given
    // the addresses of the fixture's lists and view, so what a run leaves in them can be checked
    // directly afterwards.
    Predictor& predictor()
    {
        if (!p)
            p = std::make_unique<Predictor>(app, EngineLists{&List1, &List2, &List5, &lst1Sosu}, hooks, &view);
        return *p;
    }
    // A file that cannot be opened gives the same empty array as an empty file. A comparison with
    // an empty array therefore does not prove that the file exists.
    QByteArray bytesOf(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Sorted by name, so expected lists must be written in that order. A folder that does not
    // exist gives an empty list.
    QStringList files(const QString& sub) const
    {
        return QDir(dir.path() + QLatin1Char('/') + sub).entryList(QDir::Files, QDir::Name);
    }

    // Members are destroyed in reverse order: p goes first, while the lists, hooks, view and app
    // it was built on still exist, and the temporary folder goes last. Keep p below everything its
    // Predictor points to.
    QTemporaryDir dir;
    test::FakeServices fakes;
    App app;
    QStringList List1, List2, List5, lst1Sosu;
    EngineHooks hooks;
    CaptionView view;
    std::unique_ptr<Predictor> p;
};

} // namespace

// Checks the text builders without a run. The kept line's total comes from the numbers themselves:
// 3 + 11 + 19 + 27 + 35 + 42 = 137. The draw count status instead takes its total as an argument.
TEST(OutputLines, BatchAndKeptLogLinesAsWritten)
{
    const Combo d{3, 11, 19, 27, 35, 42};
    EXPECT_EQ(batchLine(d, QStringLiteral("U3D3"), true), QStringLiteral("03,11,19,27,35,42,U3D3"));
    EXPECT_EQ(batchLine(d, QStringLiteral("U3D3"), false), QStringLiteral("03,11,19,27,35,42"));
    const LogCaptions c{QStringLiteral("D"), QStringLiteral("月木データ"), QStringLiteral("πとフィボナッチをランダム"),
                        QStringLiteral("奇と偶を決めない"), QStringLiteral("数値は決めておかない")};
    EXPECT_EQ(keptLogLine(d, QStringLiteral("U3D3"), c),
              QStringLiteral("03,11,19,27,35,42,D,月木データ,πとフィボナッチをランダム,総数：137,平均上下：U3D3,奇と偶を決めない,間隔合計：数値は決めておかない"));
    // Six numbers and seven caption fields make 13. An empty up/down text does not drop a field,
    // because its label is still written, so readers can go on addressing fields by index.
    EXPECT_EQ(keptLogLine(d, QString(), c).split(QLatin1Char(',')).size(), 13);
    EXPECT_EQ(drawCountStatus(4521, QStringLiteral("U3D3"), 137), QStringLiteral("この出目までの抽選回数：4521回 U3D3 S：137"));
    EXPECT_EQ(duplicateMessage(1), QStringLiteral("重複したデータが1個ありました。"));
}

// The mean is taken over all 43 numbers, not over the six asked for. 100 draws of six numbers give
// 600 hits, and 600 / 43 rounds to 14, while the six counts alone would average about 52.
TEST(PastStatistics, CountsDrawsHoldingEachNumberAndTheRoundedMean)
{
    QString text;
    for (int i = 0; i < 100; ++i)
        text += i < 30 ? QStringLiteral(",01,02,03,04,05,06,\r\n") : QStringLiteral(",07,13,14,33,39,43,\r\n");
    // The 30 draws of the first kind hold 01, the 70 of the second hold 07, 13, 39 and 43, and 20
    // is in neither, which covers a count of zero.
    const KakoTokei k = kakoTokei(text, {QStringLiteral("01"), QStringLiteral("07"), QStringLiteral("13"),
                                         QStringLiteral("20"), QStringLiteral("39"), QStringLiteral("43")});
    EXPECT_EQ(k.counts, (std::array<int, 6>{30, 70, 70, 0, 70, 70}));
    EXPECT_EQ(k.average, 14);  // 600 / 43 = 13.95
}

// With List5 empty and a limit of 25, one line stays far below a roll and can be read from the
// list. Fields 0 to 5 are the numbers, 6 to 8 the data captions, 9 the total, 10 the up/down text,
// and 11 and 12 the last two captions.
TEST_F(OutputTest, SinglePredictionKeepsItsLogLine)
{
    app.st.intLogMax = 25;
    app.st.bytAveUdMode = 0;  // off: the line still carries the candidate's text
    predictor().prcYoso();
    ASSERT_EQ(List5.size(), 1);
    const QStringList f = List5.first().split(QLatin1Char(','));
    ASSERT_EQ(f.size(), 13);
    EXPECT_EQ(f[6], QStringLiteral("D"));
    EXPECT_EQ(f[7], QStringLiteral("月木データ"));
    EXPECT_TRUE(f[10].startsWith(QStringLiteral("平均上下：U")));
    // The label with its full-width colon is five characters and a text such as U3D3 is four,
    // which makes nine. For the same reason mid(5) below leaves just the text that is compared
    // with the shared state.
    EXPECT_EQ(f[10].size(), 9);
    int sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += f[i].toInt();
    EXPECT_EQ(f[9], QStringLiteral("総数：") + QString::number(sum));
    EXPECT_EQ(app.st.strDemeAveUd.str(), f[10].mid(5));
}

// A limit of zero means no log at all, rather than a roll after each line: neither the list nor
// the folder receives anything.
TEST_F(OutputTest, LogSizeZeroKeepsNothing)
{
    app.st.intLogMax = 0;
    predictor().prcYoso();
    EXPECT_TRUE(List5.isEmpty());
    EXPECT_TRUE(files(QStringLiteral("LogFolder")).isEmpty());
}

TEST_F(OutputTest, ReachingTheLogSizeRollsEveryLineIntoANewFile)
{
    app.st.intLogMax = 25;
    // 24 lines and the one the prediction adds reach the limit of 25 exactly. The sixth number
    // runs from 10 to 33, so no two lines are equal and a changed order would show.
    for (int i = 0; i < 24; ++i)
        List5 << QStringLiteral("01,02,03,04,05,%1,D,月木データ,πを使用,総数：x,平均上下：U3D3,奇と偶を決めない,間隔合計：数値は決めておかない").arg(i + 10);
    // Copied now because a successful roll empties List5.
    const QStringList before = List5;
    predictor().prcYoso();
    EXPECT_TRUE(List5.isEmpty());
    ASSERT_EQ(files(QStringLiteral("LogFolder")), QStringList{QStringLiteral("Logデータ_2024_05_01_21_05_09.txt")});
    const QByteArray bytes = bytesOf(dir.path() + QStringLiteral("/LogFolder/Logデータ_2024_05_01_21_05_09.txt"));
    const QStringList lines = fromCp932(bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 26);  // 25 lines, each ended by CR LF
    EXPECT_EQ(lines.mid(0, 24), before);
    EXPECT_TRUE(lines.last().isEmpty());
    // Encoding the decoded lines again must give the same bytes, so the file holds CP932 text with
    // CR LF ends and nothing besides. A character already written as "?" would pass here; for the
    // first 24 lines the comparison with before catches that.
    QString expected;
    for (int i = 0; i < 25; ++i)
        expected += lines[i] + QStringLiteral("\r\n");
    EXPECT_EQ(bytes, toCp932(expected));
}

// Lines taken from a kept log the program could not decode whole go into the log
// file with that file's own bytes, never with "?" in their place; the kept log then
// starts afresh.
TEST_F(OutputTest, ARollCarriesTheBytesOfAKeptLogReadInPart)
{
    // The two lines in the block end in a bare LF and the block is repeated three times, which
    // gives the six entries expected in List5. Those LF ends must come through the roll unchanged
    // too.
    const QByteArray kept = QByteArray("01,02 \x83\x81\x83\x82 \xFF\x80 tail\nline two\n").repeated(3);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("LogFolder")));
    {
        QFile f(dir.path() + QStringLiteral("/LogFolder/tempLog.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(kept), kept.size());
    }
    prcTempLogOpen(app, List5);
    ASSERT_EQ(List5.size(), 6);
    // Six loaded lines plus the new one make seven, so this prediction starts the roll.
    app.st.intLogMax = 7;
    predictor().prcYoso();
    EXPECT_TRUE(List5.isEmpty());
    const QStringList f = files(QStringLiteral("LogFolder"));
    // The two files are tempLog.dat, which the roll leaves in place, and the new log file.
    ASSERT_EQ(f.size(), 2) << f.join(QLatin1Char(' ')).toStdString();
    const QByteArray rolled = bytesOf(dir.path() + QStringLiteral("/LogFolder/Logデータ_2024_05_01_21_05_09.txt"));
    ASSERT_TRUE(rolled.startsWith(kept)) << rolled.toStdString();
    const QByteArray added = rolled.mid(kept.size());
    EXPECT_TRUE(added.endsWith("\r\n"));
    EXPECT_EQ(added.count("\r\n"), 1) << "the new line after them";
    EXPECT_FALSE(added.contains('?'));

    // The rolled lines are gone from the kept log.
    prcTempLogSave(app, List5);
    EXPECT_EQ(bytesOf(dir.path() + QStringLiteral("/LogFolder/tempLog.dat")), QByteArray());
}

// A limit of 1 makes each prediction roll, and the clock stands still, so the time stamp repeats.
// The first file has the plain name and later ones get a six-digit number from 000001 up.
TEST_F(OutputTest, RollsInTheSameSecondGetNumberedNames)
{
    app.st.intLogMax = 1;
    for (int i = 0; i < 3; ++i) {
        // A new Predictor for each run means the next number cannot come from a counter kept in
        // that object.
        p.reset();
        predictor().prcYoso();
    }
    EXPECT_EQ(files(QStringLiteral("LogFolder")),
              (QStringList{QStringLiteral("Logデータ_2024_05_01_21_05_09.txt"),
                           QStringLiteral("Logデータ_2024_05_01_21_05_09_000001.txt"),
                           QStringLiteral("Logデータ_2024_05_01_21_05_09_000002.txt")}));
    // One second later the stamp ends in 10 instead of 09. That name is not taken, so it needs no
    // number.
    fakes.clock.advanceMs(1000);
    p.reset();
    predictor().prcYoso();
    EXPECT_TRUE(files(QStringLiteral("LogFolder")).contains(QStringLiteral("Logデータ_2024_05_01_21_05_10.txt")));
}

// The list may already be longer than the limit when a run starts. The roll then writes all of it:
// 30 kept lines and the new one give 31, not a file cut to 25.
TEST_F(OutputTest, ALoweredLogSizeStillWritesEveryKeptLine)
{
    app.st.intLogMax = 25;
    for (int i = 0; i < 30; ++i)
        List5 << QStringLiteral("line %1").arg(i);
    predictor().prcYoso();
    EXPECT_TRUE(List5.isEmpty());
    const QStringList f = files(QStringLiteral("LogFolder"));
    ASSERT_EQ(f.size(), 1);
    const QString text = fromCp932(bytesOf(dir.path() + QStringLiteral("/LogFolder/") + f.first()));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 31);
    EXPECT_TRUE(text.startsWith(QStringLiteral("line 0\r\nline 1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("line 29\r\n")));
}

// A roll can fail because the folder cannot be made or because the file cannot be written. Either
// way the prediction counts as finished: its numbers are shown, one message appears and List5
// keeps its lines.
TEST_F(OutputTest, APredictionWhoseLogCannotBeWrittenIsShownAndTheFailureTold)
{
    struct Case {
        const char* name;
        bool batch;
        bool fullDisk;  // else a file where the log folder should be
    };
    const Case cases[] = {
        {"one prediction, no log folder", false, false},
        {"one prediction, full disk", false, true},
        {"batch, no log folder", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        app.st = AppState();
        // List5 is filled by hand below, so whatever an earlier load remembered about the kept log
        // must not stay behind and be matched with these lines.
        app.keptLogAsLoaded = {};
        fakes.msg.clear();
        app.st.strAppPath = folder.path() + QLatin1Char('/');
        app.st.bytNoSosu = 1;
        app.st.bytSound = 1;
        app.st.bytWordNum = 5;
        app.st.bytYosoKaisu = c.batch ? 5 : 1;
        app.st.bytCsvOut = c.batch ? 1 : 0;
        // Two kept lines and the new one reach the limit, so the first prediction of each case
        // starts the roll.
        app.st.intLogMax = 3;
        view = CaptionView();
        p.reset();
        List2.clear();
        List5 = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QDir(folder.path()).mkpath(QStringLiteral("image"));
        // The application path now points to the case's own folder, so the pictures from SetUp
        // have to be there as well.
        for (const QString& name : QDir(dir.path() + QStringLiteral("/image")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(dir.path() + QStringLiteral("/image/") + name,
                                    folder.path() + QStringLiteral("/image/") + name));
        std::unique_ptr<test::FailingDisk> disk;
        if (c.fullDisk) {
            // The folder is made before the failing disk is put in place, so that the failure
            // comes from writing the log file and not from creating its folder.
            ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("LogFolder")));
            disk = std::make_unique<test::FailingDisk>();
        } else {
            // A plain file that holds the folder's name keeps the folder from being created.
            QFile blocker(folder.path() + QStringLiteral("/LogFolder"));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        predictor().prcYoso();
        // Ends the disk failure before the checks and before the next case prepares its files.
        disk.reset();

        // The user is told, once, and the prediction's numbers are shown.
        EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("ログデータを保存出来ませんでした。")});
        EXPECT_EQ(view.shown, 1);
        EXPECT_EQ(view.stopped, 0);
        // The failure stops a batch after the prediction it could not log.
        EXPECT_EQ(view.positions, c.batch ? QList<int>{1} : QList<int>{});
        // The lines stay in the kept log, the new one with them.
        ASSERT_EQ(List5.size(), 3);
        EXPECT_EQ(List5.mid(0, 2), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_TRUE(List5.at(2).startsWith(QString::number(app.st.bytDeme1).rightJustified(2, QLatin1Char('0'))));
        EXPECT_EQ(app.st.bytErr, 0);
        EXPECT_TRUE(QDir(folder.path() + QStringLiteral("/LogFolder")).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(OutputTest, AStopOrACloseWhileTheLogRollsEndsTheRunAsItself)
{
    // The roll gives up when the stop command or the program's end comes while it
    // looks for a name. The run then ends as that stop or end would end it: the
    // roll's failure neither swallows the stop nor leaves the shared error flag
    // set behind the end.
    struct Case {
        const char* name;
        bool batch;
        bool close;  // else the stop command
        // How often the run must call showNumbers, yosoEndControls and unloadMain, in this order.
        // Each case expects exactly one of the three, since a run has one way to end.
        int shown, stopped, unloaded;
        bool told;   // the roll's failure message
    };
    const Case cases[] = {
        {"stop, one prediction: the stop path, nothing shown", false, false, 0, 1, 0, true},
        {"stop in a batch: the batch is saved and ends with its display", true, false, 1, 0, 0, true},
        {"close, one prediction: the program ends without a box", false, true, 0, 0, 1, false},
        {"close in a batch", true, true, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.st = AppState();
        app.keptLogAsLoaded = {};
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        app.st.bytNoSosu = 1;
        app.st.bytSound = 1;
        app.st.bytWordNum = 5;
        app.st.bytYosoKaisu = c.batch ? 5 : 1;
        app.st.bytCsvOut = c.batch ? 1 : 0;
        app.st.intLogMax = 3;
        // The cases share one application folder, so files of the previous case must go.
        // removeRecursively also succeeds when the folder does not exist.
        ASSERT_TRUE(QDir(dir.path() + QStringLiteral("/LogFolder")).removeRecursively());
        ASSERT_TRUE(QDir(dir.path() + QStringLiteral("/DataFolder")).removeRecursively());
        fakes.msg.clear();
        view = CaptionView();
        p.reset();
        List2.clear();
        List5 = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // The third kept line is the one that starts the roll.
        bool given = false;
        // Fires once, at the first pump that sees three kept lines. By then the new line has been
        // added and the roll has not yet emptied the list. The flag keeps later pumps from setting
        // the stop or end again.
        fakes.pump.onPump = [&] {
            if (given || List5.size() != 3)
                return;
            given = true;
            (c.close ? app.st.bytEnd : app.st.bytErr) = 1;
        };
        predictor().prcYoso();
        // The hook refers to locals of this pass of the loop, so it must not outlive them.
        fakes.pump.onPump = nullptr;

        // Without this a run that pumps at no point during the roll would leave the stop untested.
        ASSERT_TRUE(given);
        EXPECT_EQ(view.shown, c.shown);
        EXPECT_EQ(view.stopped, c.stopped);
        EXPECT_EQ(view.unloaded, c.unloaded);
        EXPECT_EQ(fakes.msg.texts(), c.told ? QStringList{logSaveFailedMessage()} : QStringList());
        EXPECT_EQ(app.st.bytErr, 0);
        // Nothing kept is lost, and the batch made so far is saved.
        EXPECT_EQ(List5.size(), 3);
        EXPECT_TRUE(files(QStringLiteral("LogFolder")).isEmpty());
        EXPECT_EQ(files(QStringLiteral("DataFolder")).size(), c.batch ? 1 : 0);
    }
}

// List1 holds just six numbers, so each prediction is the same 01 to 06. Ten equal lines count as
// nine repeats, because the first one is not a repeat. The limit of 100 keeps the log from
// rolling.
TEST_F(OutputTest, BatchWritesOneCsvLinePerPredictionAndCountsRepeats)
{
    List1 = QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                        QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06")};
    app.st.bytCsvOut = 1;
    app.st.bytYosoKaisu = 10;
    app.st.intLogMax = 100;
    predictor().prcYoso();
    EXPECT_EQ(view.positions, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const QStringList csv = files(QStringLiteral("DataFolder"));
    // The year has two digits here, while the log file names have four.
    ASSERT_EQ(csv, QStringList{QStringLiteral("結果データ24_05_01_21_05_09.csv")});
    QByteArray expected;
    for (int i = 0; i < 10; ++i)
        expected += "01,02,03,04,05,06\r\n";
    EXPECT_EQ(bytesOf(dir.path() + QStringLiteral("/DataFolder/") + csv.first()), expected);
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("重複したデータが9個ありました。")});
    EXPECT_TRUE(fakes.sound.commands().isEmpty());
    EXPECT_TRUE(view.status.isEmpty());
    EXPECT_TRUE(app.st.strCsvBuf.isEmpty());
    // The log lines of a batch without the average up/down condition carry no text.
    ASSERT_EQ(List5.size(), 10);
    EXPECT_EQ(List5.first().split(QLatin1Char(','))[10], QStringLiteral("平均上下："));
}

// With the condition on, a batch line gets the up/down text as a seventh field. In the batch
// above, where it is off, lines end after the sixth number.
TEST_F(OutputTest, BatchWithAverageUpDownAddsTheSeventhField)
{
    app.st.bytCsvOut = 1;
    app.st.bytYosoKaisu = 5;
    app.st.bytAveUdMode = 12;  // U1 or more
    app.st.bytAveUdPer = 1;
    predictor().prcYoso();
    const QStringList csv = files(QStringLiteral("DataFolder"));
    ASSERT_EQ(csv.size(), 1);
    const QStringList lines = fromCp932(bytesOf(dir.path() + QStringLiteral("/DataFolder/") + csv.first()))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    for (const QString& l : lines) {
        const QStringList f = l.split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 7);
        EXPECT_TRUE(f[6].startsWith(QLatin1Char('U')));
    }
    EXPECT_EQ(view.positions.size(), 5);
}

// The hook replaces the real save and returns true for success, so the count shows how often the
// run tried. The first half answers Yes and goes on until a try succeeds; the second answers No.
TEST_F(OutputTest, FailedCsvIsRetriedOnYesAndGivenUpOnNo)
{
    app.st.bytCsvOut = 1;
    app.st.bytYosoKaisu = 2;
    int attempts = 0;
    hooks.csvSave = [&] { return ++attempts >= 3; };
    fakes.msg.pushAnswer(MsgAnswer::Yes);  // attempts 1 and 2 fail, then the loop's 3rd succeeds
    predictor().prcYoso();
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(fakes.msg.texts().first(), QStringLiteral("結果データを保存中にエラーしました、再トライしますか？"));
    EXPECT_EQ(view.shown, 1);

    p.reset();
    // Starting at -100 keeps the hook failing however often it is called, and -99 afterwards
    // proves exactly one try. Giving up still clears the CSV buffer and the error flag.
    attempts = -100;
    fakes.msg.clear();
    fakes.msg.pushAnswer(MsgAnswer::No);
    predictor().prcYoso();
    EXPECT_EQ(attempts, -99);
    EXPECT_TRUE(app.st.strCsvBuf.isEmpty());
    EXPECT_EQ(app.st.bytErr, 0);
    EXPECT_EQ(view.shown, 2);  // the run ends normally
}

// The buffer is emptied once the batch is saved, so saving again on the stop path would write
// nothing over good data. One file with three line ends shows that the first save stands, and the
// run still ends as a stop.
TEST_F(OutputTest, StopDuringEndOfRunDoesNotReplaceTheCsvWithAnEmptyOne)
{
    app.st.bytCsvOut = 1;
    app.st.bytYosoKaisu = 3;
    view.onEndStatus = [this] { app.st.bytErr = 1; };  // the stop lands after the batch was saved
    predictor().prcYoso();
    const QStringList csv = files(QStringLiteral("DataFolder"));
    ASSERT_EQ(csv.size(), 1);
    EXPECT_EQ(fromCp932(bytesOf(dir.path() + QStringLiteral("/DataFolder/") + csv.first())).count(QStringLiteral("\r\n")), 3);
    EXPECT_EQ(view.stopped, 1);
    EXPECT_EQ(app.st.bytErr, 0);
}

TEST_F(OutputTest, StopBetweenBatchPredictionsSavesWhatWasMade)
{
    app.st.bytCsvOut = 1;
    app.st.bytYosoKaisu = 50;
    int made = 0;
    // Raises the stop from within the fourth position report. The base method is called first so
    // that the positions are still recorded.
    struct StopView : CaptionView {
        App* app = nullptr;
        int* made = nullptr;
        void batchPosition(int pos) override
        {
            CaptionView::batchPosition(pos);
            *made = pos;
            if (pos == 4)
                app->st.bytErr = 1;
        }
    } stopView;
    stopView.app = &app;
    stopView.made = &made;
    // Built here because the fixture's predictor() is tied to its own view.
    Predictor pr(app, EngineLists{&List1, &List2, &List5, &lst1Sosu}, hooks, &stopView);
    pr.prcYoso();
    // The fourth prediction is completed and a fifth is not started; the four lines in the CSV
    // below confirm it.
    EXPECT_EQ(made, 4);
    const QStringList csv = files(QStringLiteral("DataFolder"));
    ASSERT_EQ(csv.size(), 1);
    EXPECT_EQ(fromCp932(bytesOf(dir.path() + QStringLiteral("/DataFolder/") + csv.first())).count(QStringLiteral("\r\n")), 4);
    // The successful save cleared the stop, so the run ends with its display.
    EXPECT_EQ(stopView.shown, 1);
}
