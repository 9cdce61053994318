/*
 * Reads, checks, counts and writes the text of the draw history and derives the sum of each draw
 * from it. The functions taking a path or text do the work and report by return value; the
 * overloads taking App run them on the shared state and turn failures into bytErr. Loading is
 * strict and keeps nothing from a file with one bad line, whereas counting looks only at line
 * length. prcSosuCalc works on the text in memory, so the history has to be loaded first.
 */
#include "history/historyfile.h"

#include "core/app.h"
#include "core/msg.h"
#include "core/waits.h"
#include "platform/textfile.h"

#include <QFileInfo>

namespace hk {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Field at 1-based position pos, two characters; empty beyond the end of the line.
QString field(const QString& line, int pos)
{
    return line.mid(pos - 1, 2);
}

// Lines of a decoded file as a line-by-line read of the history sees them: a line
// ends at CR LF or at a lone CR. A lone LF is not a line end but a character of the
// line, so a file with LF line ends never passes for a history that would be written
// back with different bytes.
QStringList splitLines(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) == u'\r') {
            result.append(text.mid(start, i - start));
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Only a rest without a line end is added here, so "a", CR, LF gives one line and not a
    // second, empty one.
    if (start < n)
        result.append(text.mid(start));
    return result;
}

// A two-character field read as a decimal number; -1 when it is not one.
int fieldValue(const QString& f)
{
    // Trimming lets a field such as " 7" count as 7. The range is not tested, so 00 and 99 pass as
    // well.
    const QString t = f.trimmed();
    if (t.isEmpty() || t.size() > 2)
        return -1;
    int v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace

// The order of the tests decides which fault is reported. A line too short for two or more fields
// yields equal empty fields and is reported as SameNumber before its length is looked at.
HistoryLineFault checkHistoryLine(const QString& line)
{
    static constexpr int pos[6] = {2, 5, 8, 11, 14, 17};
    for (int a = 0; a < 6; ++a)
        for (int b = 5; b > a; --b)
            if (field(line, pos[a]) == field(line, pos[b]))
                return HistoryLineFault::SameNumber;
    // Must stay ahead of the comma test, which indexes up to character 19 and needs the line to be
    // that long.
    if (line.size() != 19)
        return HistoryLineFault::Length;
    for (int p : {16, 13, 10, 7, 4, 19, 1})
        if (line.at(p - 1) != u',')
            return HistoryLineFault::Commas;
    for (QChar c : line)
        if (c != u',' && (c < u'0' || c > u'9'))
            return HistoryLineFault::Characters;
    for (int p : pos) {
        // The character test lets a comma through inside a field. A field such as "1," converts to
        // 0 here and is caught by the range.
        const int v = field(line, p).toInt();
        if (v < 1 || v > 43)
            return HistoryLineFault::Range;
    }
    return HistoryLineFault::None;
}

// No separator is added, so strAppPath has to end with one.
QString historyFilePath(const QString& strAppPath)
{
    return strAppPath + QStringLiteral("出目データ.txt");
}

bool parseHistoryText(const QString& fileText, QString& strDemeData, const LoopCtl& ctl)
{
    strDemeData.clear();
    const QStringList lines = splitLines(fileText);
    if (lines.isEmpty())
        return false;
    QString text;
    // 19 characters per line plus CR LF.
    text.reserve(lines.size() * 21);
    for (const QString& line : lines) {
        ctl.doEvents();
        if (checkHistoryLine(line) != HistoryLineFault::None)
            return false;
        text += line;
        text += kCrLf;
    }
    // Every accepted line carries its own CR LF, so the text already ends with
    // exactly one; nothing to trim.
    strDemeData = text;
    return true;
}

bool prcDemeDataOpen(const QString& path, QString& strDemeData, const LoopCtl& ctl)
{
    strDemeData.clear();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.size() == 0)
        return false;
    QString text;
    if (!readTextFile(path, &text))
        return false;
    return parseHistoryText(text, strDemeData, ctl);
}

int16_t fncDemeDataCount(const QString& path, const LoopCtl& ctl)
{
    QString text;
    if (!readTextFile(path, &text))
        return 0;
    int count = 0;
    for (const QString& line : splitLines(text)) {
        ctl.doEvents();
        // Short lines do not raise the counter. It is an int so that 32768 can be seen before the
        // cast to 16 bits would wrap it.
        if (line.size() >= 2 && ++count > 32767)
            return 0;
    }
    return static_cast<int16_t>(count);
}

bool prcDemeDataSave(const QString& path, const QString& strDemeData, const LoopCtl& ctl)
{
    ctl.doEvents();
    return writeTextFile(path, strDemeData);
}

// Adds the six fields of each line. The line ",07,13,14,33,39,43," gives 149, which appends "149"
// with CR LF to the data and "149," to the list.
SumCalcResult prcSosuCalc(const QString& strDemeData, QString& strSosuData, QString& strSosuList,
                          const LoopCtl& ctl)
{
    ctl.doEvents();
    QString copy = strDemeData;
    if (copy.contains(QStringLiteral("<BR>")))
        copy.replace(QStringLiteral("<BR>"), kCrLf);
    // Text made up only of line ends counts as blank too, because trimming removes them.
    if (copy.trimmed().isEmpty() || !copy.contains(kCrLf))
        return SumCalcResult::NoData;

    // Line ends at the end are removed so that the loop below does not meet an empty line, which
    // would be an error.
    if (copy.endsWith(kCrLf))
        copy.chop(2);
    while (copy.endsWith(kCrLf) && !ctl.ending())
        copy.chop(2);

    QString data;
    // The leading comma puts every sum between two commas, so a search for ",49," cannot hit 149.
    QString list = QStringLiteral(",");
    data.reserve(copy.size() / 4);
    list.reserve(copy.size() / 4);
    qsizetype start = 0;
    while (!ctl.ending()) {
        ctl.doEvents();
        const qsizetype end = copy.indexOf(kCrLf, start);
        const QString line = copy.mid(start, end < 0 ? -1 : end - start);
        int sum = 0;
        for (int p : {2, 5, 8, 11, 14, 17}) {
            const int v = fieldValue(field(line, p));
            if (v < 0)
                return SumCalcResult::Error;
            sum += v;
        }
        // Six different numbers up to 43 reach at most 243, so only fields outside the draw range
        // can pass this limit.
        if (sum > 255)
            return SumCalcResult::Error;
        const QString s = QString::number(sum);
        list += s;
        list += u',';
        data += s;
        data += kCrLf;
        if (end < 0)
            break;
        start = end + 2;
    }
    // The outputs are assigned only here, so an error above leaves the caller's earlier texts
    // untouched.
    strSosuData = data;
    strSosuList = list;
    return SumCalcResult::Ok;
}

// ---- on the shared state ---------------------------------------------------

void prcDemeDataOpen(App& app)
{
    if (!prcDemeDataOpen(historyFilePath(app.st.strAppPath), app.st.strDemeData, appLoop(app))) {
        app.st.strDemeData.clear();
        app.st.bytErr = 1;
    }
}

int16_t fncDemeDataCount(App& app)
{
    return fncDemeDataCount(historyFilePath(app.st.strAppPath), appLoop(app));
}

void prcDemeDataSave(App& app)
{
    if (!prcDemeDataSave(historyFilePath(app.st.strAppPath), app.st.strDemeData, appLoop(app))) {
        unloadWait(app);
        app.st.bytErr = 1;
    }
}

// NoData only sets bytErr, while Error also unloads the wait dialog, and does so before the
// message opens.
void prcSosuCalc(App& app)
{
    switch (prcSosuCalc(app.st.strDemeData, app.st.strSosuData, app.st.strSosuList, appLoop(app))) {
    case SumCalcResult::Ok:
        break;
    case SumCalcResult::NoData:
        app.st.bytErr = 1;
        break;
    case SumCalcResult::Error:
        unloadWait(app);
        app.st.bytErr = 1;
        if (app.st.bytEnd != 1)
            msgBox(app, QStringLiteral("総数の計算中にエラーしました。"), MsgIcon::Exclamation);
        break;
    }
}

} // namespace hk
