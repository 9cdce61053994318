/*
 * Turns the found draw numbers into an export text or a narrowed copy of the table. Both functions
 * first index the results by draw number in a hash, then walk the table rows once, taking a loop
 * step before each row. They index with different spellings, zero-padded for the export and
 * unpadded for the narrowing, so a key must be spelled like the text it is looked up with.
 */
#include "search/searchresults.h"

#include "search/termvalue.h"

#include <QHash>
#include <QList>

namespace hk {

QString fiveDigitDraw(const QString& text) { return zeroPaddedForm(text, 5); }

ResultCsv searchResultCsv(const IPastDrawTable& table, bool sum, const QStringList& results, const LoopCtl& ctl)
{
    ResultCsv out;
    // Counts how often each draw is asked for, so a draw listed twice gets 2 and its line is
    // written twice. Table cells go through the same padding before the lookup, hence "12" and
    // "00012" meet.
    QHash<QString, int> wanted;
    for (const QString& r : results)
        ++wanted[fiveDigitDraw(r)];

    const PastCol fifth = sum ? PastCol::Sosu : PastCol::Kigu;
    const PastCol sixth = sum ? PastCol::Kigu : PastCol::KnkkGk;
    // Eleven cells fill sixteen header fields because the 出目 cell brings its own commas: its text
    // holds six numbers, as in 01,02,03,04,05,06.
    const PastCol order[11] = {PastCol::Kaisu, PastCol::Hiduke, PastCol::Youbi, PastCol::Deme, fifth, sixth,
                               PastCol::Eto,   PastCol::Rokuyo, PastCol::Getsurei, PastCol::AveUd, PastCol::Shinki};
    QString lists[11];
    for (int c = 0; c < 11; ++c)
        lists[c] = table.listOf(order[c]);

    const int n = table.rowCount();
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        if (!ctl.step()) {
            out.stopped = true;
            return out;
        }
        const int times = wanted.value(fiveDigitDraw(table.listItem(lists[0], i)), 0);
        if (times > 0) {
            QString line;
            for (int c = 0; c < 11; ++c) {
                if (c > 0)
                    line += QLatin1Char(',');
                line += lists[c].isEmpty() ? QString() : table.listItem(lists[c], i);
            }
            for (int k = 0; k < times; ++k)
                lines << line;
        }
    }
    const QString header = sum ? QStringLiteral("回数,日付データ,曜日,出目1,出目2,出目3,出目4,出目5,出目6,総数,奇数偶数割合,干支,六曜,月齢,平均上下,新規")
                               : QStringLiteral("回数,日付データ,曜日,出目1,出目2,出目3,出目4,出目5,出目6,奇数偶数割合,間隔合計,干支,六曜,月齢,平均上下,新規");
    out.text = header + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n"));
    return out;
}

const std::array<PastCol, kNarrowCols>& narrowColumns()
{
    static const std::array<PastCol, kNarrowCols> cols = {
        PastCol::Kaisu, PastCol::Hiduke, PastCol::Youbi,    PastCol::Deme,  PastCol::Kigu,  PastCol::KnkkGk,
        PastCol::Eto,   PastCol::Rokuyo, PastCol::Getsurei, PastCol::AveUd, PastCol::Shinki};
    return cols;
}

NarrowedTable narrowToResults(const IPastDrawTable& table, const QStringList& results, const LoopCtl& ctl)
{
    NarrowedTable out;
    const int m = int(results.size());
    // A result's draw number as the table writes it: 00012 -> 12.
    QStringList plain;
    plain.reserve(m);
    QHash<QString, QList<int>> byDraw;
    for (int k = 0; k < m; ++k) {
        plain << QString::number(termValue(results[k]));
        byDraw[plain.last()].append(k);
    }

    const int n = table.rowCount();
    const QString kaisu = table.listOf(PastCol::Kaisu);
    const QString deme = table.listOf(PastCol::Deme);
    QList<int> source(m, -1); // the table row of result k
    for (int j = 0; j < n; ++j) {
        if (!ctl.step()) {
            // A fresh object goes back because out.box may already hold numbers of earlier rows.
            NarrowedTable none;
            none.stopped = true;
            return none;
        }
        const auto it = byDraw.constFind(table.listItem(kaisu, j));
        if (it != byDraw.constEnd()) {
            const QString numbers = table.listItem(deme, j);
            for (int k : *it) {
                source[k] = j;
                // Number p starts at 3 * p, two digits and a separator apart: p = 5 reads
                // positions 15 and 16.
                for (int p = 0; p < 6; ++p)
                    out.box << numbers.mid(3 * p, 2);
            }
        }
    }

    const auto& cols = narrowColumns();
    for (int c = 0; c < kNarrowCols; ++c)
        out.cols[c].reserve(m);
    for (int k = 0; k < m; ++k) {
        // Written for every result, matched or not, so all columns end up m long and row k stays
        // result k.
        out.cols[0] << plain[k];
        for (int c = 1; c < kNarrowCols; ++c) {
            const QString l = table.listOf(cols[c]);
            out.cols[c] << (source[k] < 0 || l.isEmpty() ? QString() : table.listItem(l, source[k]));
        }
    }
    return out;
}

} // namespace hk
