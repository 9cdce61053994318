/*
 * Checks how the program finds its folder and reads, writes and tidies the files in it, down to
 * the exact bytes. Each test builds a CoreEnv, whose temporary folder is the application folder
 * through st.strAppPath, calls the function under test and then looks at the disk, at bytErr and
 * at what the fakes recorded. Failures are made with a folder where a file should be, or a file
 * where a folder should be. For the kept log the order of calls matters: a save after an open
 * builds on the bytes that open found, so both must use the same App.
 */
#include "core/files.h"

#include "coretestutil.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace hk;
using hk::test::CoreEnv;

TEST(AppPath, TrailingSeparatorAndSources)
{
    CoreEnv env;
    env.app.appDir = env.dir.path();
    // A separator is added only where there is none: the temporary folder's path gains one, while
    // the root folder stays "/" and does not become "//".
    prcAppPath(env.app);
    EXPECT_EQ(env.app.st.strAppPath, env.dir.path() + "/");
    env.app.appDir = QStringLiteral("/");
    prcAppPath(env.app);
    EXPECT_EQ(env.app.st.strAppPath, QStringLiteral("/"));

    EXPECT_EQ(appFolderFromArgs({"prog", "--app-dir", "/tmp/x"}), QStringLiteral("/tmp/x"));
    EXPECT_EQ(appFolderFromArgs({"prog", "--app-dir=/tmp/y"}), QStringLiteral("/tmp/y"));
    // The variable counts when no argument names a folder. It belongs to the whole process, so it
    // is taken away again before the fallback to the program's own folder is checked.
    qputenv("HOSHIKAZU_APP_DIR", "/tmp/z");
    EXPECT_EQ(appFolderFromArgs({"prog"}), QStringLiteral("/tmp/z"));
    qunsetenv("HOSHIKAZU_APP_DIR");
    EXPECT_EQ(appFolderFromArgs({"prog"}), QCoreApplication::applicationDirPath());
}

TEST(TempLog, SavedJoinedAndLoadedBack)
{
    CoreEnv env;
    env.app.st.intLogMax = 50;
    // The empty entries at the end are not written: five entries give three lines, joined by CRLF
    // with none after the last. The save also has to make LogFolder, which a new environment
    // lacks.
    prcTempLogSave(env.app, {QStringLiteral("一行目"), QStringLiteral("b"), QStringLiteral("c"), QString(), QString()});
    EXPECT_EQ(env.readBytes("LogFolder/tempLog.dat"), toCp932(QStringLiteral("一行目\r\nb\r\nc")));
    // Opening adds to the list it is given, so the entry already there stays in front.
    QStringList back{QStringLiteral("kept")};
    prcTempLogOpen(env.app, back);
    EXPECT_EQ(back, (QStringList{QStringLiteral("kept"), QStringLiteral("一行目"), "b", "c"}));
    EXPECT_EQ(env.app.st.bytErr, 0);
}

TEST(TempLog, AlwaysHoldsTheCurrentLog)
{
    // An empty log, or a log at the log size, must not leave yesterday's lines behind.
    struct Case { int logMax; QStringList log; QByteArray expected; };
    // Exactly as many lines as intLogMax allows (50), the edge at which a log counts as full.
    QStringList full;
    for (int i = 0; i < 50; ++i)
        full << QString::number(i);
    const Case cases[] = {
        {50, {}, QByteArray()},
        {50, full, toCp932(full.join("\r\n"))},
        {0, {}, QByteArray()},
    };
    for (const Case& c : cases) {
        CoreEnv env;
        env.app.st.intLogMax = int16_t(c.logMax);
        ASSERT_TRUE(QDir(env.dir.path()).mkdir("LogFolder"));
        // Old lines the save must replace even though this App never opened the file.
        ASSERT_TRUE(env.writeBytes("LogFolder/tempLog.dat", "old1\r\nold2"));
        prcTempLogSave(env.app, c.log);
        // readBytes gives "<missing>" for a file that cannot be opened, so the empty cases pass
        // only if the file is there with no bytes in it.
        EXPECT_EQ(env.readBytes("LogFolder/tempLog.dat"), c.expected);
        QStringList back;
        prcTempLogOpen(env.app, back);
        EXPECT_EQ(back, c.log);
    }
}

// A kept log the program cannot take in exactly (bytes it cannot decode, LF line
// ends, another encoding) keeps its bytes: left alone while unchanged, carried
// on as they were ahead of new lines, and into the log file a full log goes to.
TEST(TempLog, AFileReadInexactlyKeepsItsBytes)
{
    // Three lines ended by LF, twenty times over, make 60 lines. The next case chops off the final
    // LF, so new lines have to follow a last line that has no end.
    const QByteArray undecodable = QByteArray("\x83\x81\x83\x82 a\xFF\x80z\nline two\n\xFD\xFE\n").repeated(20);
    const struct {
        const char* name;
        QByteArray content;
        bool utf8; // new lines follow in the file's own encoding
    } cases[] = {
        {"undecodable bytes and LF line ends", undecodable, false},
        {"undecodable bytes, no line end after the last line", undecodable.chopped(1), false},
        {"LF line ends only", QByteArray("\x83\x81\x83\x82\nabc"), false},
        {"UTF-8", QByteArray("\xE3\x83\xA1\xE3\x83\xA2\r\nabc"), true},
        {"UTF-8 after a byte-order mark", QByteArray("\xEF\xBB\xBF" "abc"), true},
        {"CRLF after the last line", QByteArray("abc\r\ndef\r\n"), false},
        {"empty lines at the end", QByteArray("abc\r\n\r\n\r\n"), false},
        {"the program's own format", toCp932(QStringLiteral("一行目\r\nb")), false},
    };
    const QStringList added{QStringLiteral("新しい行"), QStringLiteral("next")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString addedText = added.join(QLatin1String("\r\n"));
        // The expected bytes of the new lines: in a UTF-8 file they must be UTF-8 as well, or the
        // file would hold two encodings and could not be read back whole.
        const QByteArray addedBytes = c.utf8 ? addedText.toUtf8() : toCp932(addedText);
        CoreEnv env;
        ASSERT_TRUE(QDir(env.dir.path()).mkdir("LogFolder"));
        ASSERT_TRUE(env.writeBytes("LogFolder/tempLog.dat", c.content));
        QStringList log;
        prcTempLogOpen(env.app, log);
        ASSERT_EQ(env.app.st.bytErr, 0);
        // The lines as the program took them in, which may differ from the file's bytes. Later
        // reads are compared with this copy, since log itself grows.
        const QStringList opened = log;
        ASSERT_FALSE(opened.isEmpty());

        // Unchanged: the file is not touched at all.
        prcTempLogSave(env.app, log);
        EXPECT_EQ(env.readBytes("LogFolder/tempLog.dat"), c.content);

        // New lines follow the file's own bytes, and the next start reads them all.
        log += added;
        prcTempLogSave(env.app, log);
        const QByteArray saved = env.readBytes("LogFolder/tempLog.dat");
        // These two checks leave open what stands between the old bytes and the new lines. Reading
        // the file back settles it: without a line end there, the last old line and the first new
        // one would come back as one.
        EXPECT_TRUE(saved.startsWith(c.content));
        EXPECT_TRUE(saved.endsWith(addedBytes));
        QStringList back;
        CoreEnv next;
        // A second App on the same folder plays the next start: it remembers nothing of the first
        // open and has only the file to go by.
        next.app.st.strAppPath = env.app.st.strAppPath;
        prcTempLogOpen(next.app, back);
        EXPECT_EQ(back, opened + added);

        // A full log goes to a log file with those bytes, and the kept log starts afresh.
        const QByteArray rolled = keptLogBytes(env.app, log, true);
        EXPECT_TRUE(rolled.startsWith(c.content));
        EXPECT_TRUE(rolled.endsWith(addedBytes + "\r\n"));
        // Tells the program that the old bytes have gone to a log file. The next save then holds
        // just its own line, with nothing carried in front of it.
        keptLogRolled(env.app);
        prcTempLogSave(env.app, {QStringLiteral("after")});
        EXPECT_EQ(env.readBytes("LogFolder/tempLog.dat"), QByteArray("after"));
    }

    // A log that had no file and is still empty writes none.
    CoreEnv env;
    QStringList log;
    prcTempLogOpen(env.app, log);
    // The empty log writes no file here because none was found on opening. Where an old file
    // exists, an empty log does replace it, as the test of the current log shows.
    prcTempLogSave(env.app, log);
    EXPECT_FALSE(QFileInfo::exists(env.dir.filePath("LogFolder/tempLog.dat")));
}

TEST(TempLog, UnreadableFileSetsTheErrorFlag)
{
    CoreEnv env;
    // A folder under the file's name is there but cannot be read as a file, which sets it apart
    // from a missing file. The failure shows only in bytErr, with no message.
    ASSERT_TRUE(QDir(env.dir.path()).mkpath("LogFolder/tempLog.dat"));
    QStringList back;
    prcTempLogOpen(env.app, back);
    EXPECT_EQ(env.app.st.bytErr, 1);
    EXPECT_EQ(env.fakes.msg.count(), 0);
    // Missing file: nothing happens.
    CoreEnv env2;
    prcTempLogOpen(env2.app, back);
    EXPECT_EQ(env2.app.st.bytErr, 0);
}

TEST(InfoLog, ReadWriteAndFailure)
{
    CoreEnv env;
    env.app.st.strInfoLog = QStringLiteral("お知らせ1\r\n");
    prcInfoLogSave(env.app);
    EXPECT_EQ(env.readBytes("InfoLog.txt"), toCp932(QStringLiteral("お知らせ1\r\n")));
    // Emptied first, so the text checked next can only have come from the file.
    env.app.st.strInfoLog.clear();
    prcInfoLogOpen(env.app);
    EXPECT_EQ(env.app.st.strInfoLog, QStringLiteral("お知らせ1\r\n"));

    CoreEnv empty;
    ASSERT_TRUE(empty.writeBytes("InfoLog.txt", QByteArray()));
    // An empty file is no error and does not wipe the notice text already in memory.
    empty.app.st.strInfoLog = QStringLiteral("keep");
    prcInfoLogOpen(empty.app);
    EXPECT_EQ(empty.app.st.strInfoLog, QStringLiteral("keep"));
    EXPECT_EQ(empty.fakes.msg.count(), 0);

    CoreEnv bad;
    // Here too a folder blocks the file. Unlike the kept log, this failure gives a message as well
    // as the flag, and with bytInfoOpen at 1 it calls hideInfo once.
    ASSERT_TRUE(QDir(bad.dir.path()).mkdir("InfoLog.txt"));
    bad.app.st.bytInfoOpen = 1;
    prcInfoLogOpen(bad.app);
    EXPECT_EQ(bad.fakes.msg.texts(), QStringList{QStringLiteral("InfoLogファイルオープンエラー")});
    EXPECT_EQ(bad.app.st.bytErr, 1);
    EXPECT_EQ(bad.infoHides, 1);

    // A log that is there but was not read is not replaced by the new notice alone.
    CoreEnv unread;
    ASSERT_TRUE(unread.writeBytes("InfoLog.txt", QByteArray("earlier\r\n")));
    unread.app.st.strInfoLog = QStringLiteral("new\r\n");
    // The save refuses and returns false because this App has not read the file on disk. In the
    // first part of the test no file existed, so the save went through without a read.
    EXPECT_FALSE(prcInfoLogSave(unread.app));
    EXPECT_EQ(unread.readBytes("InfoLog.txt"), QByteArray("earlier\r\n"));
}

TEST(DataFolder, CreatedThenOpened)
{
    CoreEnv env;
    prcDataFolderOpen(env.app);
    EXPECT_TRUE(QFileInfo(env.path("DataFolder")).isDir());
    EXPECT_EQ(env.fakes.desktop.openedFolders(), QStringList{env.path("DataFolder")});

    // A file of that name stands in for the folder: nothing is created, the path is opened.
    CoreEnv file;
    ASSERT_TRUE(file.writeBytes("DataFolder", "x"));
    prcDataFolderOpen(file.app);
    EXPECT_TRUE(QFileInfo(file.path("DataFolder")).isFile());
    EXPECT_EQ(file.fakes.desktop.openedFolders(), QStringList{file.path("DataFolder")});

    // The folder cannot be made: the message, no opening.
    CoreEnv bad;
    ASSERT_TRUE(bad.writeBytes("blocker", "x"));
    // The path leads through a plain file, so no folder can be made under it, whatever rights the
    // user running the tests has.
    bad.app.st.strAppPath = bad.path("blocker/");
    prcDataFolderOpen(bad.app);
    EXPECT_EQ(bad.fakes.msg.texts(), QStringList{QStringLiteral("フォルダオープンもしくはフォルダ作成のエラーです")});
    EXPECT_TRUE(bad.fakes.desktop.openedFolders().isEmpty());
}

TEST(ResultCsv, SameSecondBatchesKeepBothFiles)
{
    CoreEnv env;
    env.fakes.clock.set(QDateTime(QDate(2025, 10, 2), QTime(21, 5, 9)));
    env.app.st.strCsvBuf = QStringLiteral("01,02,03,04,05,06\r\n");
    // Set beforehand to show that a save that succeeds clears the flag and does not just leave it
    // alone.
    env.app.st.bytErr = 1;
    prcCsvSave(env.app);
    EXPECT_EQ(env.app.st.bytErr, 0);
    EXPECT_EQ(env.readBytes(QStringLiteral("DataFolder/結果データ25_10_02_21_05_09.csv")),
              QByteArray("01,02,03,04,05,06\r\n"));

    env.app.st.strCsvBuf = QStringLiteral("second");
    // Half a second later the name for 21:05:09 is the same and already taken. The second batch
    // must go under the next second, 21_05_10, with the first file unchanged and at most 1000 ms
    // slept.
    env.fakes.clock.set(QDateTime(QDate(2025, 10, 2), QTime(21, 5, 9, 500)));
    prcCsvSave(env.app);
    EXPECT_EQ(env.app.st.bytErr, 0);
    EXPECT_EQ(env.readBytes(QStringLiteral("DataFolder/結果データ25_10_02_21_05_09.csv")),
              QByteArray("01,02,03,04,05,06\r\n"));
    EXPECT_EQ(env.readBytes(QStringLiteral("DataFolder/結果データ25_10_02_21_05_10.csv")), QByteArray("second"));
    EXPECT_LE(env.fakes.sleeper.totalMs(), 1000);
}

TEST(ResultCsv, UnwritableFolderSetsTheErrorFlag)
{
    CoreEnv env;
    ASSERT_TRUE(env.writeBytes("blocker", "x"));
    env.app.st.strAppPath = env.path("blocker/");
    // The save cannot make or write its folder below a plain file. It reports this through bytErr
    // alone, while opening the data folder shows a message.
    prcCsvSave(env.app);
    EXPECT_EQ(env.app.st.bytErr, 1);
    EXPECT_EQ(env.fakes.msg.count(), 0);
}

TEST(StaleSaves, OnlyTheProgramsOwnTemporaryNamesAreRemoved)
{
    CoreEnv env;
    const QString root = env.app.st.strAppPath;
    QDir().mkpath(root + QStringLiteral("LogFolder"));
    QDir().mkpath(root + QStringLiteral("DataFolder"));
    // A file goes only if the part before the last dot is one of the program's names in its proper
    // folder and the ending is six letters of mixed case. "backup", "BACKUP" and "Backup" have six
    // letters too, but look like a user's own copy and stay; "PPuKY" is too short and "PPuKY1" has
    // a digit. AppData.dat with a fitting ending stays in LogFolder, because that file belongs in
    // the application folder.
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {"AppData.dat.PPuKYH", true},
        {"InfoLog.txt.NMcSPC", true},
        {"MemoData.dat.BMYaPA", true},
        {"Memo2Data.dat.SvQEad", true},
        {"Kkrt.dat.oKzCse", true},
        {"TimeOut.txt.nNPxsU", true},
        {"出目データ.txt.JUCKdo", true},
        {"LogFolder/tempLog.dat.cwjAla", true},
        {"LogFolder/Logデータ_2026_12_12_10_00_00.txt.IbXhmO", true},
        {"LogFolder/Logデータ_2026_12_12_10_00_00_000001.txt.jRGPXl", true},
        {"DataFolder/結果データ26_12_12_10_00_00.csv.TUkZRh", true},
        {"DataFolder/CSVデータ_JA_26_12_12_10_00_00.csv.DXEDlc", true},
        // Not ours, or not the temporary name of one of ours.
        {"AppData.dat", false},
        {"AppData.dat.backup", false},
        {"AppData.dat.BACKUP", false},
        {"AppData.dat.Backup", false},
        {"AppData.dat.PPuKY", false},
        {"AppData.dat.PPuKY1", false},
        {"私の設定.hkz.PPuKYH", false},
        {"LogFolder/AppData.dat.PPuKYH", false},
        {"DataFolder/notes.csv.PPuKYH", false},
        {"LogFolder/tempLog.dat", false},
    };
    // All files are made before the one clean-up, so real files and their leftovers lie side by
    // side, as with AppData.dat and AppData.dat.PPuKYH.
    for (const Case& c : cases) {
        QFile f(root + QString::fromUtf8(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
        f.write("x");
    }
    // A folder of a temporary name is not a file the program left.
    QDir().mkpath(root + QStringLiteral("Kkrt.dat.ZrTqWe"));

    removeStaleSaves(env.app);

    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(root + QString::fromUtf8(c.name)), !c.removed) << c.name;
    // The name fits the pattern in full, so only the check that it is a file keeps this folder.
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("Kkrt.dat.ZrTqWe")).isDir());
}
