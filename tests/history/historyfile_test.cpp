/*
 * Tests the draw history's text format from a single line up to a whole file. A line is checked
 * first by itself, then files are read, written back and counted through a temporary directory,
 * and last the per-draw sums are computed from text already in memory. A 2037-draw fixture backs
 * the small hand-made inputs, so the same functions are also run on a full-size history. The
 * failure tests fill the outputs with old values beforehand, because the reader must clear its
 * text on failure while the sum calculation must leave its two texts untouched.
 */
#include "history/historyfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hk;

namespace {

const QString kReal = QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt");

// Opens without the Text flag, so CR LF pairs come back unchanged and a byte comparison means
// something.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// GoogleTest builds a new fixture object for each test, so each one starts with an empty directory
// that is removed afterwards.
class HistoryFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("出目データ.txt")); }
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // reads them. A failed ASSERT here leaves only this helper, not the calling test.
    void put(const QByteArray& bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

} // namespace

TEST(HistoryLine, EachTestInItsOrder)
{
    struct Case {
        const char* line;
        HistoryLineFault fault;
    };
    // The order of the checks shows where a line has several faults: the empty and the
    // 13-character line report equal numbers rather than a wrong length, and the 18-character
    // line, which also lacks its last comma, reports the length.
    const Case cases[] = {
        {",07,13,14,33,39,43,", HistoryLineFault::None},
        {",43,01,22,10,05,30,", HistoryLineFault::None},          // not ascending: accepted
        {",07,13,14,33,39,07,", HistoryLineFault::SameNumber},    // first and sixth equal
        {",07,13,13,33,39,43,", HistoryLineFault::SameNumber},
        {"", HistoryLineFault::SameNumber},                       // missing fields are equal
        {",07,13,14,33,", HistoryLineFault::SameNumber},          // short: two empty fields
        {",07,13,14,33,39,43", HistoryLineFault::Length},         // 18 characters
        {",07,13,14,33,39,43,,", HistoryLineFault::Length},       // 20 characters
        {",07,13,14,33,39,43;", HistoryLineFault::Commas},
        {";07,13,14,33,39,43,", HistoryLineFault::Commas},
        {",07,13,14,33,39, 4,", HistoryLineFault::Characters},    // a space
        {",07,13,14,33,39,4a,", HistoryLineFault::Characters},    // a letter
        {",00,13,14,33,39,43,", HistoryLineFault::Range},
        {",07,13,14,33,39,44,", HistoryLineFault::Range},
        {",99,13,14,33,39,43,", HistoryLineFault::Range},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkHistoryLine(QString::fromUtf8(c.line)), c.fault) << c.line;
}

TEST_F(HistoryFileTest, RealHistoryReadsAndWritesBackByteForByte)
{
    QString text;
    ASSERT_TRUE(prcDemeDataOpen(kReal, text));
    // Each draw takes 19 characters plus CR LF, 21 in all, so a lost or doubled line end changes
    // the size.
    EXPECT_EQ(text.size(), 2037 * 21);
    EXPECT_TRUE(text.startsWith(QStringLiteral(",07,12,20,23,27,29,\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(",02,08,10,13,27,30,\r\n")));
    EXPECT_EQ(fncDemeDataCount(kReal), 2037);

    // The copy goes to the temporary directory, which leaves the shared fixture file as it was.
    ASSERT_TRUE(prcDemeDataSave(path(), text));
    EXPECT_EQ(readBytes(path()), readBytes(kReal));
}

TEST_F(HistoryFileTest, LastLineWithoutLineEndIsAcceptedAndEndsWithOneCrLf)
{
    put(",01,02,03,04,05,06,\r\n,38,39,40,41,42,43,");
    QString text;
    ASSERT_TRUE(prcDemeDataOpen(path(), text));
    EXPECT_EQ(text, QStringLiteral(",01,02,03,04,05,06,\r\n,38,39,40,41,42,43,\r\n"));
    EXPECT_EQ(fncDemeDataCount(path()), 2);
}

TEST_F(HistoryFileTest, AnyBadLineRejectsTheWholeFile)
{
    const QByteArray good = ",01,02,03,04,05,06,\r\n";
    // Most cases put a valid line before the bad one, so a reader that kept the lines read so far
    // would fail here.
    const QByteArray bad[] = {
        good + "\r\n",                           // trailing empty line
        good + ",01,02,03,04,05,44,\r\n",
        good + ",01,02,03,04,05,01,\r\n",
        good + ",01,02,03,04,05,6 ,\r\n",
        good + ",01,02,03,04,05,0x,\r\n",
        good + ",01,02,03,04,05,06\r\n",
        good + ",01,02,03,04,05,06,,\r\n",
        good + "\x82\xa0\x82\xa2\r\n",           // CP932 text
        good + "\x81\r\n",                       // a broken CP932 byte
        QByteArray("\r\n"),
        // A lone LF is no line end: the line holds it and fails.
        QByteArray(",01,02,03,04,05,06,\n,38,39,40,41,42,43,\n"),
        good + ",38,39,40,41,42,43,\n",
        good + "\n",
    };
    for (const QByteArray& bytes : bad) {
        put(bytes);
        // A non-empty start value makes the clearing on failure visible.
        QString text = QStringLiteral("old");
        EXPECT_FALSE(prcDemeDataOpen(path(), text)) << bytes.toHex().constData();
        EXPECT_TRUE(text.isEmpty());
    }
}

TEST_F(HistoryFileTest, MissingEmptyAndDirectoryFail)
{
    QString text = QStringLiteral("old");
    EXPECT_FALSE(prcDemeDataOpen(path(), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(fncDemeDataCount(path()), 0);

    put(QByteArray());
    EXPECT_FALSE(prcDemeDataOpen(path(), text));
    EXPECT_EQ(fncDemeDataCount(path()), 0);

    // The file must go first, since mkdir fails while an entry of that name exists. The directory
    // then blocks opening for both reading and writing.
    QFile::remove(path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("出目データ.txt")));
    EXPECT_FALSE(prcDemeDataOpen(path(), text));
    EXPECT_EQ(fncDemeDataCount(path()), 0);
    EXPECT_FALSE(prcDemeDataSave(path(), QStringLiteral(",01,02,03,04,05,06,\r\n")));
}

TEST_F(HistoryFileTest, CounterCountsLinesOfTwoOrMoreCharacters)
{
    put(",01,02,03,04,05,06,\r\n,01,02,03,04,05,07,\r\n,01,02,03,04,05,08,");
    EXPECT_EQ(fncDemeDataCount(path()), 3);
    // The lines are "ab", an empty one, "x" and "abc"; only the first and last have two
    // characters, giving 2. The counter does not check the format as the reader does.
    put("ab\r\n\r\nx\r\nabc\r\n");
    EXPECT_EQ(fncDemeDataCount(path()), 2);
    // The counter ends lines where the reader does: CR LF or CR, never a lone LF.
    put(",01,02,03,04,05,06,\n,01,02,03,04,05,07,\n,01,02,03,04,05,08,\n");
    EXPECT_EQ(fncDemeDataCount(path()), 1);
    put(",01,02,03,04,05,06,\r,01,02,03,04,05,07,\r");
    EXPECT_EQ(fncDemeDataCount(path()), 2);
}

TEST(HistorySums, TwoDrawsInBothLineForms)
{
    // Both CR LF and <BR> end a line, and the extra empty lines at the end add no sum. The draws
    // give 1+2+3+4+5+6 = 21 and 38+39+40+41+42+43 = 243.
    for (const QString& text : {QStringLiteral(",01,02,03,04,05,06,\r\n,38,39,40,41,42,43,\r\n"),
                                QStringLiteral(",01,02,03,04,05,06,<BR>,38,39,40,41,42,43,<BR>"),
                                QStringLiteral(",01,02,03,04,05,06,\r\n,38,39,40,41,42,43,\r\n\r\n\r\n")}) {
        QString data, list;
        ASSERT_EQ(prcSosuCalc(text, data, list), SumCalcResult::Ok) << text.toStdString();
        EXPECT_EQ(data, QStringLiteral("21\r\n243\r\n"));
        EXPECT_EQ(list, QStringLiteral(",21,243,"));
    }
}

TEST(HistorySums, NoDataAndErrorsKeepThePreviousTexts)
{
    struct Case {
        QString text;
        SumCalcResult result;
    };
    const Case cases[] = {
        {QString(), SumCalcResult::NoData},
        {QStringLiteral("   "), SumCalcResult::NoData},
        {QStringLiteral(",01,02,03,04,05,06,"), SumCalcResult::NoData},                 // no CR LF
        {QStringLiteral(",01,02,03,04,05,06,<br>,01,02,03,04,05,06,"), SumCalcResult::NoData}, // lower case
        {QStringLiteral(",99,99,99,01,02,03,\r\n"), SumCalcResult::Error},              // 303 > 255
        {QStringLiteral(",01,02,03,04,05,06,\r\n,01,02\r\n"), SumCalcResult::Error},    // short line
        {QStringLiteral(",ab,02,03,04,05,06,\r\n"), SumCalcResult::Error},
    };
    for (const Case& c : cases) {
        // In the short-line case the first draw is valid, so these values also show that no
        // partial result is stored before an error.
        QString data = QStringLiteral("old"), list = QStringLiteral(",old,");
        EXPECT_EQ(prcSosuCalc(c.text, data, list), c.result) << c.text.toStdString();
        EXPECT_EQ(data, QStringLiteral("old"));
        EXPECT_EQ(list, QStringLiteral(",old,"));
    }
}

TEST(HistorySums, RealHistoryHasOneSumPerDraw)
{
    QString text, data, list;
    ASSERT_TRUE(prcDemeDataOpen(kReal, text));
    ASSERT_EQ(prcSosuCalc(text, data, list), SumCalcResult::Ok);
    EXPECT_EQ(data.count(QStringLiteral("\r\n")), 2037);
    // The list opens with a comma and has one more after each sum, so 2037 sums make 2038 commas.
    EXPECT_EQ(list.count(u','), 2038);
    EXPECT_TRUE(data.startsWith(QStringLiteral("118\r\n"))); // 7+12+20+23+27+29
    EXPECT_TRUE(list.endsWith(QStringLiteral(",90,")));     // 2+8+10+13+27+30
}
