/*
 * Moves the past-draw table between the screen's lists and memory, and filters, copies or formats
 * its rows there. The row filters build a new table or a list of row indexes and leave the table
 * they are given untouched, so the caller has to write a result back. One column order ties the
 * list names, both width tables and the row arrays together. The loops that take a LoopCtl let
 * messages run before a row and look for a stop after it, so the row in hand is finished first.
 */
#include "wizard/count/kosupanel_table.h"

#include "history/statpanel.h"
#include "platform/vbfunc.h"

namespace hk {

namespace {

// Indexed by KosuCol. The 17 for the numbers is six two-digit numbers and five commas.
constexpr std::array<int, KcCount> kNarrowWidths{4, 8, 1, 17, 6, 2, 1, 2, 2, 4, 1};
// Widths of the weekday filter's text fields; the draw number and interval sum are
// numbers there (0 marks them).
constexpr std::array<int, KcCount> kWeekdayWidths{0, 8, 1, 17, 6, 0, 1, 2, 2, 4, 1};

// Cuts before trimming, so blanks left at the end of the field go too: "12  x" at width 4 gives
// "12".
QString cut(const QString& s, int width)
{
    return vbRTrim(s.left(width));
}

} // namespace

const std::array<QString, KcCount>& kosuTableLists()
{
    static const std::array<QString, KcCount> lists{
        QStringLiteral("List4"), QStringLiteral("List5"), QStringLiteral("List6"),  QStringLiteral("List1"),
        QStringLiteral("List2"), QStringLiteral("List3"), QStringLiteral("List7"),  QStringLiteral("List10"),
        QStringLiteral("List11"), QStringLiteral("List9"), QStringLiteral("List12")};
    return lists;
}

KosuTable readKosuTable(const IFillTarget& t, int rows)
{
    const auto& lists = kosuTableLists();
    // With a negative count, List4 sets the number of rows read from the other lists as well,
    // which keeps the columns equally long.
    if (rows < 0)
        rows = t.listCount(lists[KcKaisu]);
    KosuTable out;
    for (int c = 0; c < KcCount; ++c) {
        out.cols[c].reserve(rows);
        for (int i = 0; i < rows; ++i)
            out.cols[c].append(t.listItem(lists[c], i));
    }
    return out;
}

WriteOutcome writeKosuTable(IPastDrawTable& t, const KosuTable& rows, const LoopCtl& ctl)
{
    const auto& lists = kosuTableLists();
    for (const QString& l : lists)
        t.clearList(l);
    WriteOutcome out;
    const int n = rows.rows();
    // Messages run and the stop is seen row by row; the rows let through since the
    // last write go to each list in one insertion, which costs far less per row than
    // eleven insertions of one.
    constexpr int kRun = 256;
    // With 600 rows the insertions take 256, 256 and 88 rows; an empty table leaves the lists
    // cleared.
    while (out.written < n && !out.stopped) {
        const int from = out.written;
        int to = from;
        while (to < n && to - from < kRun) {
            ctl.doEvents();
            ++to;
            // Tested after the row is let through, so that row is still written and counted in
            // `written`.
            if (ctl.stopped()) {
                out.stopped = true;
                break;
            }
        }
        for (int c = 0; c < KcCount; ++c) {
            // A column shorter than the draw-number column is padded with empty texts, or the
            // lists would no longer line up row by row.
            QStringList texts = rows.cols[c].mid(from, to - from);
            while (texts.size() < to - from)
                texts.append(QString());
            t.setListItems(lists[c], from, texts);
        }
        out.written = to;
    }
    return out;
}

KeepResult keepWeekday(const KosuTable& t, int n, const QString& youbi, const LoopCtl& ctl)
{
    KeepResult out;
    n = std::min(n, t.rows());
    for (int j = 0; j < n; ++j) {
        ctl.doEvents();
        // Numbers are converted only in rows of the wanted weekday, so an unreadable one on
        // another day is no fault.
        if (t.cols[KcYoubi].value(j) == youbi) {
            std::array<QString, KcCount> row;
            for (int c = 0; c < KcCount; ++c) {
                const QString& text = t.cols[c].value(j);
                if (c == KcKaisu || c == KcKnkkGk) {
                    const auto v = vbCInt(text);
                    // A row is appended only after its last column, so a fault leaves the rows
                    // kept earlier whole and this one out.
                    if (!v) {
                        out.outcome = RowsOutcome::Fault;
                        return out;
                    }
                    row[c] = QString::number(*v);
                } else {
                    row[c] = cut(text, kWeekdayWidths[c]);
                }
            }
            out.kept.append(row);
        }
        if (ctl.stopped()) {
            out.outcome = RowsOutcome::Stopped;
            return out;
        }
    }
    return out;
}

MatchResult narrowMatch(uint8_t mode, const std::array<bool, 43>& marked, const QStringList& headers,
                        const KosuTable& t, const LoopCtl& ctl)
{
    MatchResult out;
    const int pairs = statPairsInUse(mode);
    // The marked values once, as each statistic compares them.
    QStringList values;
    for (int l = 0; l < pairs; ++l) {
        if (!marked[l])
            continue;
        if (mode == 0) {
            values.append(headers.value(l).left(2));
        } else if (mode == 1) {
            // "5:" is cut to "5", with a half-width or a full-width colon, while "12" stays as it
            // is. A trailing blank goes too, because the cell is compared whole.
            QString v = headers.value(l).left(2);
            if (v.contains(QLatin1Char(':')) || v.contains(QChar(0xFF1A)))
                v = v.left(1);
            values.append(vbRTrim(v));
        } else {
            // The split is taken from the class list by index; the caption is not read.
            values.append(kiguClasses().value(l));
        }
    }
    const int n = t.rows();
    const QStringList& column = mode == 0 ? t.cols[KcDeme] : mode == 1 ? t.cols[KcKnkkGk] : t.cols[KcKigu];
    for (int k = 0; k < n; ++k) {
        ctl.doEvents();
        const QString& cell = column.value(k);
        for (const QString& v : values) {
            // Numbers are searched for inside the row's text. The other values must match whole,
            // or a sum of 1 would also hit 12 and 21.
            const bool hit = mode == 0 ? cell.contains(v) : cell == v;
            if (hit) {
                // One hit is enough: leaving the inner loop keeps a row with several marked values
                // from being listed twice.
                out.rows.append(k);
                break;
            }
        }
        if (ctl.stopped()) {
            out.stopped = true;
            return out;
        }
    }
    return out;
}

CopyResult narrowCopy(const KosuTable& t, const QList<int>& rows, const LoopCtl& ctl)
{
    CopyResult out;
    for (int r : rows) {
        ctl.doEvents();
        std::array<QString, KcCount> row;
        // An index outside the table gives a row of empty texts, since value() returns a default
        // there.
        for (int c = 0; c < KcCount; ++c)
            row[c] = cut(t.cols[c].value(r), kNarrowWidths[c]);
        out.kept.append(row);
        if (ctl.stopped()) {
            out.stopped = true;
            return out;
        }
    }
    return out;
}

CsvText kosuCsvText(const KosuTable& t, const LoopCtl& ctl)
{
    // Sixteen names cover eleven columns because the numbers text brings its own five commas and
    // fills six fields.
    static const QString header = QStringLiteral(
        "回数,日付データ,曜日,出目1,出目2,出目3,出目4,出目5,出目6,奇数偶数割合,間隔合計,干支,六曜,月齢,平均上下,新規");
    const QString crlf = QStringLiteral("\r\n");
    CsvText out;
    const int n = t.rows();
    QString body;
    body.reserve(n * 64);
    for (int i = 0; i < n; ++i) {
        ctl.doEvents();
        if (i > 0)
            body += crlf;
        for (int c = 0; c < KcCount; ++c) {
            if (c > 0)
                body += QLatin1Char(',');
            body += t.cols[c].value(i);
        }
        // Asks ending() where the other loops ask stopped(), and drops the partial body, so the
        // caller gets the whole text or none.
        if (ctl.ending()) {
            out.stopped = true;
            return out;
        }
    }
    out.text = header + crlf + body;
    return out;
}

QString dataRangeCaption(uint8_t bytDataMode, int16_t intDatasu, int16_t intFromKaisu)
{
    if (bytDataMode == 0)
        return QStringLiteral("総データ ＞");
    if (bytDataMode == 1)
        return QString::number(intDatasu) + QStringLiteral("回データ ＞");
    // Modes other than 0 and 1 end up here.
    return QStringLiteral("第") + QString::number(intFromKaisu) + QStringLiteral("回以降 ＞");
}

} // namespace hk
