#include "platform/textfile.h"

#include "support/filepermissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace hk;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST(Cp932, DecodesAndEncodesJapaneseText)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"", ""},
        {"abc,07,13\r\n", "abc,07,13\r\n"},
        {"\x82\xa0\x82\xa2", u"あい"_qs},                // hiragana
        {"\x8f\x6f\x96\xda", u"出目"_qs},                // kanji, second byte in ASCII range
        {"\xb1\xb2", u"ｱｲ"_qs},                          // half-width katakana
        {"\x81\x5f\x5c\x7e", u"＼\\~"_qs},                // 0x5C stays a backslash
        {"\x87\x40", u"①"_qs},                           // NEC special characters
        {"\x81\x60", u"～"_qs},                          // the Windows mapping of the wave dash
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromCp932(c.bytes), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(toCp932(c.text), c.bytes) << c.text.toStdString();
    }
}

TEST(Cp932, EachUndecodableByteBecomesOneReplacementAndDecodingGoesOn)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const QChar r(0xFFFD);
    const Case cases[] = {
        {"\x80", QString(r)},                               // never a valid byte
        {"a\xa0z", QString("a") + r + "z"},
        {"\x82", QString(r)},                               // lead byte cut off at the end
        {"\x82\x0d\x0a", QString(r) + "\r\n"},              // lead byte before a line end
        {"\xff\xff\x82\xa0", QString(r) + r + u"あ"_qs},   // garbage, then a good character
        {"\x81\x20x", QString(r) + " x"},                   // bad trail byte is read again
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromCp932(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(Cp932, CharactersWithoutACodeBecomeQuestionMarks)
{
    EXPECT_EQ(toCp932(u"a€b"_qs), QByteArray("a?b"));
    // A character outside the basic plane is one character, so one '?'.
    EXPECT_EQ(toCp932(QString::fromUcs4(U"x\U0001F600y")), QByteArray("x?y"));
    // A lone surrogate is not a character either.
    QString lone = "p";
    lone.append(QChar(0xD800));
    lone.append("q");
    EXPECT_EQ(toCp932(lone), QByteArray("p?q"));
}

class TextFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(TextFileTest, WritesExactlyTheBytesTheCallerBuilt)
{
    const QString text = u"2037,2025/09/25,07,13\r\n最終行"_qs;
    ASSERT_TRUE(writeTextFile(path("a.txt"), text));
    EXPECT_EQ(readBytes(path("a.txt")), QByteArray("2037,2025/09/25,07,13\r\n\x8d\xc5\x8f\x49\x8d\x73"));
    QString back;
    ASSERT_TRUE(readTextFile(path("a.txt"), &back));
    EXPECT_EQ(back, text);

    // Rewriting replaces the whole content, a shorter text included.
    ASSERT_TRUE(writeTextFile(path("a.txt"), "x"));
    EXPECT_EQ(readBytes(path("a.txt")), QByteArray("x"));
    ASSERT_TRUE(writeTextFile(path("a.txt"), ""));
    EXPECT_EQ(readBytes(path("a.txt")), QByteArray());
}

TEST_F(TextFileTest, SplitsLinesOnEveryLineEnd)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},  // LF then a lone CR: two line ends
        {"\x82\xa0\r\n\x82", {u"あ"_qs, QString(QChar(0xFFFD))}},
    };
    for (const Case& c : cases) {
        writeBytes(path("l.txt"), c.bytes);
        QStringList lines{"stale"};
        ASSERT_TRUE(readTextLines(path("l.txt"), &lines));
        EXPECT_EQ(lines, c.lines) << c.bytes.toHex().constData();
    }
}

TEST_F(TextFileTest, ReadingWhatIsNotAFileFails)
{
    QString text = "unchanged";
    QStringList lines{"unchanged"};
    EXPECT_FALSE(readTextFile(path("missing.txt"), &text));
    EXPECT_FALSE(readTextLines(path("missing.txt"), &lines));
    EXPECT_FALSE(readTextFile(dir.path(), &text));
    EXPECT_FALSE(readTextFile(QString(), &text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(lines, QStringList{"unchanged"});
}

TEST_F(TextFileTest, FailedWritesReportFalse)
{
    // The target is a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    writeBytes(path("sub/keep.txt"), "keep");
    EXPECT_FALSE(writeTextFile(path("sub"), "x"));
    EXPECT_EQ(readBytes(path("sub/keep.txt")), QByteArray("keep"));
    // The folder does not exist.
    EXPECT_FALSE(writeTextFile(path("nowhere/a.txt"), "x"));
    EXPECT_FALSE(QFile::exists(path("nowhere/a.txt")));
}

TEST_F(TextFileTest, FailedWriteLeavesTheOldFileAsItWas)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("ro"));
    const QString target = path("ro/AppData.dat");
    writeBytes(target, "old content\r\n");
    ASSERT_TRUE(QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        const hk::test::ObeyFilePermissions asAUser(dir.path());
        ASSERT_TRUE(asAUser.holds());
        EXPECT_FALSE(writeTextFile(target, "new content\r\n"));
    }
    QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readBytes(target), QByteArray("old content\r\n"));
    EXPECT_EQ(QDir(path("ro")).entryList(QDir::Files), QStringList{"AppData.dat"});
}

TEST_F(TextFileTest, WriteCutShortLeavesTheOldFileAndNoTemporary)
{
    // A file size limit makes the write fail, as a full disk would, and stops the
    // superuser too: a small text fails only when the buffer is flushed at the
    // end, a large one on its way.
    struct Case {
        const char* what;
        rlim_t limit;
        int chars;
    };
    for (const Case& c : {Case{"small file, nothing fits", 0, 629}, Case{"small file, half fits", 300, 629},
                          Case{"large file", 4096, 100000}}) {
        const QString target = path("hist.txt");
        writeBytes(target, "old\r\n");
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = c.limit;
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = writeTextFile(target, QString(c.chars, u'x'));
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(readBytes(target), QByteArray("old\r\n")) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"hist.txt"}) << c.what;
    }
}
