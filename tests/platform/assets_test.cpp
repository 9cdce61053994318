// The files the program ships beside itself: the digit files the timing randomness
// reads by position, the eleven timing-click pictures and the three sounds.

#include <QFile>
#include <QImage>
#include <QString>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QByteArray readAsset(const QString& name)
{
    QFile f(QStringLiteral(HK_ASSETS_DIR "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

bool allDigits(const QByteArray& s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.isEmpty();
}

} // namespace

TEST(Assets, PiFileIsOneLineOfPiDigits)
{
    const QByteArray pi = readAsset(QStringLiteral("Pi.dat"));
    EXPECT_TRUE(allDigits(pi)) << "digits only: no point, no line break inside";
    EXPECT_GE(pi.size(), 2048);
    EXPECT_TRUE(pi.startsWith("31415926535897932384626433832795028841971693993751"));
    // Checkpoints far into the file, by decimal place (the leading 3 is place 0, so a
    // place is also a 0-based index): the six nines from place 762, the run around
    // place 1000, and places 2000..2009 (checked against a second arctangent formula).
    struct Probe { qsizetype place; const char* digits; };
    const Probe probes[] = {
        {762, "999999"},
        {997, "1989380952"},
        {2000, "9946576407"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pi.mid(p.place, qsizetype(strlen(p.digits))), QByteArray(p.digits))
            << "at decimal place " << p.place;
}

TEST(Assets, FiboFileIsTheFibonacciSequenceWrittenOnAfterAnother)
{
    const QByteArray fibo = readAsset(QStringLiteral("fibo.dat"));
    EXPECT_TRUE(allDigits(fibo));
    EXPECT_GE(fibo.size(), 1071);
    // Rebuild the text from the sequence 1, 1, 2, 3, 5, ... with exact big numbers as
    // decimal strings; the file must be exactly a run of whole terms.
    auto add = [](const QByteArray& a, const QByteArray& b) {
        QByteArray r;
        int carry = 0;
        for (qsizetype i = a.size() - 1, j = b.size() - 1; i >= 0 || j >= 0 || carry; --i, --j) {
            const int s = (i >= 0 ? a[i] - '0' : 0) + (j >= 0 ? b[j] - '0' : 0) + carry;
            r.prepend(char('0' + s % 10));
            carry = s / 10;
        }
        return r;
    };
    QByteArray expected;
    QByteArray a = "1", b = "1";
    while (expected.size() < fibo.size()) {
        expected += a;
        const QByteArray next = add(a, b);
        a = b;
        b = next;
    }
    EXPECT_EQ(fibo, expected);
    EXPECT_TRUE(fibo.startsWith("11235813213455891442333776109871597"));
}

TEST(Assets, ElevenTimingPicturesLoadAsJpeg)
{
    QSize first;
    for (int i = 1; i <= 11; ++i) {
        const QString name = QStringLiteral("image/%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readAsset(name);
        ASSERT_GE(bytes.size(), 3);
        EXPECT_EQ(bytes.left(3), QByteArray("\xFF\xD8\xFF"));
        QImage img;
        ASSERT_TRUE(img.loadFromData(bytes, "JPG"));
        EXPECT_GE(img.width(), 32);
        if (first.isEmpty())
            first = img.size();
        EXPECT_EQ(img.size(), first) << "every frame the same size";
    }
    // No twelfth frame: the animation cycles through exactly eleven.
    EXPECT_FALSE(QFile::exists(QStringLiteral(HK_ASSETS_DIR "/image/0012.JPG")));
}

TEST(Assets, SoundsAreMp3)
{
    for (const char* name : {"crrect_answer3.mp3", "sound_g.mp3", "sound_k.mp3"}) {
        SCOPED_TRACE(name);
        const QByteArray mp3 = readAsset(QString::fromLatin1(name));
        ASSERT_GE(mp3.size(), 400);
        // An ID3 tag, or an MPEG audio frame: eleven set sync bits, layer III.
        const auto b0 = uchar(mp3[0]), b1 = uchar(mp3[1]);
        const bool id3 = mp3.startsWith("ID3");
        const bool frame = b0 == 0xFF && (b1 & 0xE0) == 0xE0 && ((b1 >> 1) & 0x3) == 0x1;
        EXPECT_TRUE(id3 || frame);
    }
}
