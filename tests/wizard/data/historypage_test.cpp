// The draw-history page's acceptance rules and the cut-out of its list of draws.
#include "wizard/data/historypage.h"

#include "history/historyfile.h"
#include "qtprint.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace hk::historypage;

namespace {

// The real history, newest first, as the history file holds it.
QStringList realLines()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

QString page(const QString& list, const QString& before = QString())
{
    return QStringLiteral("<HTML><BODY>") + before + QStringLiteral("<P>") + list
        + QStringLiteral("</P></BODY></HTML>");
}

} // namespace

TEST(HistoryPage, FixedDrawLineIsAnExactMatch)
{
    EXPECT_TRUE(hasFixedDrawLine(QStringLiteral("x,07,13,14,33,39,43,y")));
    EXPECT_FALSE(hasFixedDrawLine(QStringLiteral(",07,13,14,33,39,42,")));
    EXPECT_FALSE(hasFixedDrawLine(QStringLiteral(",7,13,14,33,39,43,")));
}

TEST(HistoryPage, BreaksAreCountedInAnyCaseAfterFolding)
{
    const QString p = QStringLiteral("a<BR>b<br />c<Br />d<bR>e<BR/>");
    const QString folded = foldBreaks(p);
    EXPECT_EQ(folded, QStringLiteral("a<BR>b<BR>c<BR>d<bR>e<BR/>"));
    EXPECT_EQ(countBreaks(folded), 4);  // "<BR/>" without the blank is no break
    EXPECT_EQ(countBreaks(QString()), 0);

    // A stop request cuts the count short with what it has counted.
    int calls = 0;
    EXPECT_EQ(countBreaks(folded, [&calls] { return ++calls < 2; }), 2);
}

TEST(HistoryPage, ListIsCutBetweenTheFirstMarkers)
{
    QString list;
    ASSERT_EQ(cutList(QStringLiteral("x<P>abc</P>y<P>def</P>"), &list), Cut::Ok);
    EXPECT_EQ(list, QStringLiteral("abc"));
    EXPECT_EQ(cutList(QStringLiteral("<p>abc</p>"), &list), Cut::NoMarkers);
    EXPECT_EQ(cutList(QStringLiteral("<P>abc"), &list), Cut::NoMarkers);
    EXPECT_EQ(cutList(QStringLiteral("</P>x<P>abc</P>"), &list), Cut::Reversed);
    ASSERT_EQ(cutList(QStringLiteral("<P></P>"), &list), Cut::Ok);
    EXPECT_TRUE(list.isEmpty());
}

TEST(HistoryPage, SingleDigitsGetTheirLeadingZero)
{
    EXPECT_EQ(addLeadingZeros(QStringLiteral(",2,5,7,11,30,43,<BR>")),
              QStringLiteral(",02,05,07,11,30,43,<BR>"));
    EXPECT_EQ(addLeadingZeros(QStringLiteral(",1,2,3,4,5,6,<BR>,7,8,9,10,40,41,<BR>")),
              QStringLiteral(",01,02,03,04,05,06,<BR>,07,08,09,10,40,41,<BR>"));
    EXPECT_EQ(addLeadingZeros(QStringLiteral(",01,10,19,20,39,43,")),
              QStringLiteral(",01,10,19,20,39,43,"));
}

TEST(HistoryPage, ListBecomesHistoryTextEndingInOneLineEnd)
{
    EXPECT_EQ(listToText(QStringLiteral(",01,02,03,04,05,06,<br>,07,13,14,33,39,43,<BR><BR>")),
              QStringLiteral(",01,02,03,04,05,06,\r\n,07,13,14,33,39,43,\r\n"));

    QString h;
    ASSERT_TRUE(toHistoryText(QStringLiteral(",01,02,03,04,05,06,\r\n,07,13,14,33,39,43,\r\n"), &h));
    EXPECT_EQ(h, QStringLiteral(",01,02,03,04,05,06,\r\n,07,13,14,33,39,43,\r\n"));
    // A last line without its break still ends the text with one line end.
    ASSERT_TRUE(toHistoryText(QStringLiteral(",01,02,03,04,05,06,"), &h));
    EXPECT_EQ(h, QStringLiteral(",01,02,03,04,05,06,\r\n"));
}

TEST(HistoryPage, EveryLineMustPassTheHistoryReader)
{
    const QString good = QStringLiteral(",01,02,03,04,05,06,\r\n");
    const QString bad[] = {
        QStringLiteral(",01,02,03,04,05,0X,"),     // a letter
        QStringLiteral(",01,02,03,04,05,44,"),     // out of range
        QStringLiteral(",01,02,03,04,05,05,"),     // a number twice
        QStringLiteral(",1,02,03,04,05,06,"),      // a single digit left
        QStringLiteral(""),                        // a blank line in the middle
        QStringLiteral("\n,01,02,03,04,05,06,"),   // a stray line feed
    };
    for (const QString& line : bad) {
        QString h = QStringLiteral("untouched");
        EXPECT_FALSE(toHistoryText(good + line + QStringLiteral("\r\n") + good, &h)) << line.toStdString();
        EXPECT_EQ(h, QStringLiteral("untouched"));
    }
    QString h;
    EXPECT_FALSE(toHistoryText(QString(), &h));
    EXPECT_FALSE(toHistoryText(QStringLiteral("\r\n"), &h));
}

TEST(HistoryPage, RealHistoryRoundTripsThroughAPage)
{
    const QStringList lines = realLines();
    ASSERT_EQ(lines.size(), 2037);
    QString list;
    for (const QString& l : lines)
        list += l + QStringLiteral("<BR />");
    const QString p = foldBreaks(page(list));
    ASSERT_TRUE(hasFixedDrawLine(p));
    EXPECT_EQ(countBreaks(p), 2037);
    QString cut;
    ASSERT_EQ(cutList(p, &cut), Cut::Ok);
    EXPECT_GE(cut.size(), kMinListLength);
    QString h;
    ASSERT_TRUE(toHistoryText(listToText(addLeadingZeros(cut)), &h));
    EXPECT_EQ(h, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The line check takes a short cut for lines already in the file's form; every
// line, well formed or not, must still get the history reader's verdict.
TEST(HistoryPage, LineCheckAgreesWithTheHistoryReader)
{
    const QStringList seeds = realLines();
    ASSERT_FALSE(seeds.isEmpty());
    const QString alphabet = QStringLiteral(",0123456789 X4");
    QRandomGenerator rng(4102);
    int accepted = 0, rejected = 0;
    for (int n = 0; n < 20000; ++n) {
        QString line = seeds.at(int(rng.bounded(seeds.size())));
        switch (rng.bounded(5)) {
        case 0:
            break;  // a real line as it stands
        case 1:     // one character replaced
            line[int(rng.bounded(line.size()))] = alphabet.at(int(rng.bounded(alphabet.size())));
            break;
        case 2:     // one field copied over another (a number twice)
        {
            const int a = int(rng.bounded(6)), b = int(rng.bounded(6));
            line.replace(1 + 3 * b, 2, line.mid(1 + 3 * a, 2));
            break;
        }
        case 3:     // a character dropped or added
            if (rng.bounded(2))
                line.remove(int(rng.bounded(line.size())), 1);
            else
                line.insert(int(rng.bounded(line.size() + 1)), alphabet.at(int(rng.bounded(alphabet.size()))));
            break;
        default:    // a field set to any two characters, values up to 99
            line.replace(1 + 3 * int(rng.bounded(6)), 2,
                         QStringLiteral("%1").arg(rng.bounded(100), 2, 10, QLatin1Char('0')));
            break;
        }
        QString h;
        const bool ours = toHistoryText(line + QStringLiteral("\r\n"), &h);
        ASSERT_EQ(ours, hk::isHistoryLine(line)) << line.toStdString();
        (ours ? accepted : rejected)++;
    }
    // Both verdicts were exercised many times.
    EXPECT_GT(accepted, 2000);
    EXPECT_GT(rejected, 2000);
}
