// The details grid's layouts, caption and trail, the one narrowing routine, the
// snapshots with undo, and the colour filters.

#include "details/frmjkn.h"
#include "details/gridtools.h"

#include "core/msg.h"
#include "core/screens.h"
#include "core/waits.h"
#include "platform/vbfunc.h"

#include <algorithm>
#include <vector>

namespace hk {

using namespace details;

namespace {

// Joins the caption's parts, and prcJknCaption tests for it at the end of the text to drop a
// dangling one. Building and trimming must therefore use this same constant.
const QString kSep = QStringLiteral(" ＞ ");
// Marks where the row count starts. prcJknCaption searches for this text to split the count from
// the rest and reports an error through bytErr when it is missing, so buildCaption has to write it
// unchanged.
const QString kCountPart = QStringLiteral("   データ数：");
const QString kBackupError = QStringLiteral("バックアップ保存の際にエラーしました、詳細フォームを終了します。");
const QString kCaptionError = QStringLiteral("エラーpnkz。");

constexpr Color kGrey = 0x808080;
constexpr Color kHeaderBack = 0x8000000Fu;
constexpr int kStyle = 3;

QString lastChars(const QString& s, int n) { return s.size() <= n ? s : s.right(n); }
// Number of trailing characters compared or shown: two when the flag is 1, otherwise one. A cell
// "0123" thus gives "23" or "3" through lastChars.
int tailLen(uint8_t flag) { return flag == 1 ? 2 : 1; }

} // namespace

// ---- layouts ---------------------------------------------------------------------

void frmJkn::gridHead(bool sum, bool restore)
{
    static const char* const kSumHead[11] = {"回数", "日付", "曜日", "過去の出目データ", "総数", "奇数偶数割合",
                                             "干支", "六曜", "月齢", "平均上下", "新規"};
    static const char* const kCountHead[11] = {"回数", "日付", "曜日", "過去の出目データ", "奇数偶数割合", "間隔合計",
                                               "干支", "六曜", "月齢", "平均上下", "新規"};
    static const int kSumWidth[12] = {0, 0, 550, 1600, 550, 1350, 550, 550, 550, 850, 550, 5};
    // The first two entries are placeholders: the loop sets widths from column 2 on, so columns 0
    // and 1 keep the width they have.
    static const int kCountWidth[12] = {0, 0, 550, 1500, 1350, 850, 550, 550, 550, 850, 550, 5};
    FlexGrid* g = MSFlexGrid2;
    g->setCols(12);
    g->setRow(0);
    pump();
    for (int c = 0; c < 12; ++c) {
        g->setCellAlignmentAt(0, c, kStyle);
        g->setCellBackColorAt(0, c, kHeaderBack);
        if (c >= 2)
            g->setColWidth(c, (sum ? kSumWidth : kCountWidth)[c]);
        // The title arrays hold eleven entries, and column 11 is only the narrow closing strip.
        // Without this bound, c = 11 would read past the end of the array.
        if (c <= 10)
            g->setTextMatrix(0, c, QString::fromUtf8((sum ? kSumHead : kCountHead)[c]));
    }
    // The restore path ends here, before the row count changes. prcJknUndo sets the rows from the
    // snapshot afterwards and paints the end row itself.
    if (restore) {
        g->setCellBackColorAt(0, 11, kGrey);
        g->setColWidth(11, 20);
        g->setCol(11);
        return;
    }
    g->setRows(g->rows() + 1);
    g->setRow(g->rows() - 1);
    pump();
    for (int c = 0; c < 12; ++c)
        g->setCellBackColorAt(g->rows() - 1, c, kGrey);
    g->setCol(11);
}

void frmJkn::prcGridHeadS() { gridHead(true, false); }
void frmJkn::prcGridHeadK() { gridHead(false, false); }
void frmJkn::prcGridHeadRestoreS() { gridHead(true, true); }
void frmJkn::prcGridHeadRestoreK() { gridHead(false, true); }

// ---- caption -----------------------------------------------------------------------

void frmJkn::prcCaptionMakeS() { buildCaption(true); }
void frmJkn::prcCaptionMakeK() { buildCaption(false); }

// Assembles the caption in the order scope, kind, narrowing, value, trail, row count, and leaves
// it in strJknCaption; the label is set by prcJknCaption. A match code above 6 returns at once and
// keeps the previous text.
void frmJkn::buildCaption(bool sum)
{
    AppState& st = app_.st;
    if (st.bytJknMatch > 6)
        return;
    // The table can be null; its captions then count as empty texts.
    IPastDrawTable* t = pastDrawTable(app_, sum);
    QString kind;
    QString narrow;
    if (sum) {
        st.strJknYoubiS = t ? t->caption(QStringLiteral("Label109")) : QString();
        kind = vbRTrim(st.strJknYoubiS);
    } else {
        st.strJknYoubiK = t ? t->caption(QStringLiteral("Label31")) : QString();
        const QString k42 = t ? t->caption(QStringLiteral("Label42")) : QString();
        // The separator is part of the stored text, so an empty Label42 adds neither a text nor a
        // stray separator to the caption.
        st.strJknShiboriK = k42.isEmpty() ? QString() : kSep + k42;
        kind = vbRTrim(st.strJknYoubiK);
        narrow = st.strJknShiboriK;
    }
    QString scope;
    if (st.bytDataMode == 0)
        scope = QStringLiteral("総データ ＞ ");
    else if (st.bytDataMode == 1)
        scope = QString::number(st.intDatasu) + QStringLiteral("回データ ＞ ");
    else
        scope = QStringLiteral("第") + QString::number(st.intFromKaisu) + QStringLiteral("回以降 ＞ ");

    const QString& v = st.strJknValue;
    QString value;
    switch (st.bytJknMatch) {
    case 0: value = v; break;
    case 1: value = QStringLiteral("総数：") + v; break;
    case 2: value = QStringLiteral("間隔合計：") + v; break;
    // Takes the leading number and pads it to two digits, so "7" is shown as "07".
    case 3: value = QStringLiteral("出目：") + vbFormatNumber(static_cast<long long>(vbVal(v)), QStringLiteral("00")); break;
    case 4: value = QStringLiteral("月齢：") + (st.bytGetureiKanzen == 1 ? v : lastChars(v, 1)); break;
    case 5: value = QStringLiteral("日付：") + lastChars(v, tailLen(st.bytHinichiKanzen)); break;
    default: value = QStringLiteral("回数：") + lastChars(v, tailLen(st.bytKaisuKanzen)); break;
    }

    // Decides how many trail levels are shown, by the first gap from level 2 on. With nothing
    // filled the result is still 1, so the trail becomes a bare separator, which prcJknCaption
    // cuts off. With levels 0 and 1 filled, strCrumb[2] is empty and strCrumb[1] is not, giving 2.
    int shown = 1;
    if (strCrumb[2].isEmpty())
        shown = (strCrumb[1].isEmpty() && strCrumb[3].isEmpty() && strCrumb[4].isEmpty()) ? 1 : 2;
    else if (strCrumb[3].isEmpty())
        shown = 3;
    else if (strCrumb[4].isEmpty())
        shown = 4;
    else
        shown = 5;
    QString trail;
    for (int i = 0; i < shown; ++i)
        trail += kSep + strCrumb[i];

    // The count is rows() - 1, everything below the title row. That is right while the grid has no
    // end row, as just after prcJknNarrowRows; once the end row is back it is counted too, which
    // is why prcBackup and Command5_Click call prcDataCountFix after making the caption.
    st.strJknCaption = scope + kind + narrow + kSep + value + trail + kCountPart +
                       QString::number(MSFlexGrid2->rows() - 1);
}

// Builds the caption for the current layout, shows it, then splits it at the count: strJknCaption
// keeps the part before the count, while the label keeps both. Failure is reported through bytErr,
// which callers must test. They also tell a successful narrowing by the label having changed.
void frmJkn::prcJknCaption()
{
    AppState& st = app_.st;
    pump(true);
    if (isSumCode(st.bytJknColumn))
        prcCaptionMakeS();
    else
        prcCaptionMakeK();
    Label1->setCaption(st.strJknCaption);
    const int p = int(st.strJknCaption.indexOf(kCountPart));
    if (p < 0) {
        st.bytErr = 1;
        return;
    }
    st.strJknCaption = st.strJknCaption.left(p);
    const QString count = Label1->caption().mid(p);
    // An empty trail leaves a separator directly before the count. It is removed from the stored
    // text, and the label is put together again from that text and the saved count.
    if (st.strJknCaption.endsWith(kSep)) {
        st.strJknCaption.chop(kSep.size());
        Label1->setCaption(st.strJknCaption + count);
    }
}

// ---- trail -----------------------------------------------------------------------

int frmJkn::filledLevels() const
{
    int n = 0;
    for (const QString& c : strCrumb)
        n += c.isEmpty() ? 0 : 1;
    return n;
}

void frmJkn::writeCrumb(const QString& text)
{
    // Levels 0 to 3 are chosen only when exactly the levels before them are filled. Every other
    // state, such as four filled levels, five, or a gap, writes to level 4 and replaces what is
    // there.
    int level = 4;
    if (strCrumb[0].isEmpty() && strCrumb[1].isEmpty() && strCrumb[2].isEmpty() && strCrumb[3].isEmpty() &&
        strCrumb[4].isEmpty())
        level = 0;
    else if (!strCrumb[0].isEmpty() && strCrumb[1].isEmpty() && strCrumb[2].isEmpty() && strCrumb[3].isEmpty() &&
             strCrumb[4].isEmpty())
        level = 1;
    else if (!strCrumb[0].isEmpty() && !strCrumb[1].isEmpty() && strCrumb[2].isEmpty() && strCrumb[3].isEmpty() &&
             strCrumb[4].isEmpty())
        level = 2;
    else if (!strCrumb[0].isEmpty() && !strCrumb[1].isEmpty() && !strCrumb[2].isEmpty() && strCrumb[3].isEmpty() &&
             strCrumb[4].isEmpty())
        level = 3;
    strCrumb[level] = text;
}

QString frmJkn::crumbCell(int n) const
{
    return lastChars(MSFlexGrid2->text(), n);
}

void frmJkn::prcCrumbPlain()
{
    pump();
    const QString c = MSFlexGrid2->text();
    writeCrumb(c);
    strNarrowValue = c;
}

void frmJkn::prcCrumbSosu()
{
    pump();
    const QString c = MSFlexGrid2->text();
    writeCrumb(QStringLiteral("総数：") + c);
    strNarrowValue = c;
}

void frmJkn::prcCrumbKankaku()
{
    pump();
    const QString c = MSFlexGrid2->text();
    writeCrumb(QStringLiteral("間隔合計：") + c);
    strNarrowValue = c;
}

void frmJkn::prcCrumbGeturei()
{
    pump();
    const QString c = MSFlexGrid2->text();
    writeCrumb(QStringLiteral("月齢：") + c);
    strNarrowValue = c;
}

// Both the level and the narrowing value are the tail of the cell, one or two characters by the
// flag, so the later comparison works on the tail alone.
void frmJkn::prcCrumbHizuke()
{
    pump();
    const QString c = crumbCell(tailLen(app_.st.bytHinichiKanzen));
    writeCrumb(QStringLiteral("日付：") + c);
    strNarrowValue = c;
}

void frmJkn::prcCrumbKaisu()
{
    pump();
    writeCrumb(QStringLiteral("回数：") + crumbCell(tailLen(app_.st.bytKaisuKanzen)));
    // The level shows the tail only; the match compares tails of both sides.
    strNarrowValue = MSFlexGrid2->text();
}

// Returns 1 when the caption shows that the grid is already narrowed by the kind of value in the
// current cell, else 0. The parameter is not used; the answer is the return value. The tests run
// in order and the first that fits the cell decides, so the text tests for parity and the six day
// names come before the tests by column.
uint8_t frmJkn::fncCrumbDupCheck(uint8_t&)
{
    pump();
    const QString cell = MSFlexGrid2->text();
    const int col = MSFlexGrid2->col();
    const QString cap = Label1->caption();
    const auto any = [](const QString& s, std::initializer_list<const char*> parts) {
        for (const char* p : parts)
            if (s.contains(QString::fromUtf8(p)))
                return true;
        return false;
    };
    if (any(cell, {"偶数", "奇数"}))
        return any(cap, {"偶数", "奇数"}) ? 1 : 0;
    // Any of the six names in the caption refuses a cell with any of them, even a different one.
    // The twelve signs further down are refused only when the same sign is already shown.
    const std::initializer_list<const char*> rokuyo = {"先負", "友引", "先勝", "赤口", "大安", "仏滅"};
    if (any(cell, rokuyo))
        return any(cap, rokuyo) ? 1 : 0;
    const QString kaisu = QStringLiteral("回数：");
    if (col == 0 && cap.contains(kaisu)) {
        // Index of the first character after the label. For "回数：12～15" it points at "1" and the
        // wave dash is found at after + 2, so the answer is 0. The loop covers one to four
        // characters before the dash, and the size test keeps it inside a short caption.
        const int after = int(cap.indexOf(kaisu)) + int(kaisu.size());
        // A range ("12～15") of the draw number leaves room for another narrowing.
        for (int i = after + 1; i <= after + 4; ++i)
            if (i < cap.size() && cap[i] == QChar(0xFF5E))
                return 0;
        return 1;
    }
    if (col == 1)
        return cap.contains(QStringLiteral("日付")) ? 1 : 0;
    const bool sum = isSumCode(app_.st.bytJknColumn);
    if (col == 4 && sum)
        return cap.contains(QStringLiteral("総数")) ? 1 : 0;
    if (col == 5 && !sum)
        return cap.contains(QStringLiteral("間隔合計")) ? 1 : 0;
    static const QStringList signs = QStringLiteral("子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥").split(QLatin1Char(' '));
    if (signs.contains(cell))
        return cap.contains(cell) ? 1 : 0;
    if (cell.contains(QLatin1Char('U')))
        return cap.contains(QLatin1Char('U')) ? 1 : 0;
    if (cell.contains(QLatin1Char('N')) || cell.contains(QStringLiteral("常")))
        return cap.contains(QLatin1Char('N')) || cap.contains(QStringLiteral("常")) ? 1 : 0;
    return 0;
}

// ---- narrowing -------------------------------------------------------------------

void frmJkn::MSFlexGrid2_DblClick()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1 || depth() >= 5 || MSFlexGrid2->row() == MSFlexGrid2->rows() - 1)
        return;
    Command cmd(*this);
    prcJknNarrow();
}

void frmJkn::mnuRef_Click()
{
    // Runs from the grid's popup, inside the command that holds the flag.
    Command cmd(*this, 0);
    prcJknNarrow();
}

void frmJkn::prcJknNarrow()
{
    AppState& st = app_.st;
    // Both ways in are refused at depth 5: there is no snapshot for a sixth level.
    if (MSFlexGrid2->row() == 0 || depth() >= 5 || gone())
        return;
    st.bytErr = 0;
    // The caption serves as the success signal: the narrowing routines return nothing, and one
    // that had no effect leaves the label alone. The trail is saved beside it because a crumb is
    // written before it is known whether any row drops out.
    const QString before = Label1->caption();
    strCrumbKeep = strCrumb;
    st.bytJknGetureiUsed = 0;
    // Three condition codes a routine, as the codes were numbered.
    switch (st.bytJknColumn) {
    case 1: case 2: case 3: prcJknNarrow1(); break;
    case 4: case 5: case 6: prcJknNarrow2(); break;
    case 7: case 8: case 9: prcJknNarrow3(); break;
    case 10: case 11: case 12: prcJknNarrow4(); break;
    case 13: case 14: case 15: prcJknNarrow5(); break;
    case 16: case 17: case 18: prcJknNarrow6(); break;
    case 19: case 20: case 21: prcJknNarrow7(); break;
    default: prcJknNarrow8(); break;
    }
    if (gone())
        return;
    // Nothing was narrowed, so the crumb written on the way is taken back. Otherwise filledLevels
    // would count a level that has no snapshot.
    if (Label1->caption() == before) {
        strNarrowValue.clear();
        strCrumb = strCrumbKeep;
        return;
    }
    afterEffectiveStep();
}

// The step after a narrowing or a colour filter that changed the caption: the
// snapshot of the depth reached, its caption, and the undo button.
void frmJkn::afterEffectiveStep()
{
    AppState& st = app_.st;
    // With two levels filled this is 3, and the grid goes to the third snapshot. A snapshot is
    // taken only when the depth grows, so an existing one is not overwritten by the same depth.
    const int reached = 1 + filledLevels();
    if (reached > depth() && reached <= 5) {
        switch (reached) {
        case 1: prcBackup1(); break;
        case 2: prcBackup2(); break;
        case 3: prcBackup3(); break;
        case 4: prcBackup4(); break;
        default: prcBackup5(); break;
        }
        st.bytJknDepth = uint8_t(reached);
        // Read after the backup, because prcBackup rebuilds the caption and corrects its count.
        // Undo shows this saved text again.
        strDepthCaption[reached - 1] = Label1->caption();
    }
    if (st.bytErr == 1) {
        unloadWait(app_);
        MSFlexGrid2->setRedraw(true);
        if (st.bytEnd != 1)
            msgBox(app_, kBackupError, MsgIcon::Exclamation);
        st.bytJknClose = 1;
        // Deferred by the close guard until the running command returns.
        unload(UnloadMode::Code);
        return;
    }
    // Depth 1 has no earlier snapshot to return to, so undo needs at least depth 2.
    Command5->setEnabled(depth() >= 2);
    MSFlexGrid2->setRedraw(true);
}

// Every code narrows by the one routine; its settings come from the code's row.
void frmJkn::prcJknNarrow1() { prcJknNarrowCode(); }
void frmJkn::prcJknNarrow2() { prcJknNarrowCode(); }
void frmJkn::prcJknNarrow3() { prcJknNarrowCode(); }
void frmJkn::prcJknNarrow4() { prcJknNarrowCode(); }
void frmJkn::prcJknNarrow5() { prcJknNarrowCode(); }
void frmJkn::prcJknNarrow6() { prcJknNarrowCode(); }
void frmJkn::prcJknNarrow7() { prcJknNarrowCode(); }
void frmJkn::prcJknNarrow8() { prcJknNarrowCode(); }

// Narrows the grid by its current cell. It checks for a repeated condition, writes the crumb and
// the narrowing value, rewrites the rows, makes the new caption if rows dropped out, and finally
// restores the titles and end row. The crumb step must precede prcJknNarrowRows, which compares
// against the strNarrowValue it sets.
void frmJkn::prcJknNarrowCode()
{
    AppState& st = app_.st;
    const CodeRow code = codeRow(st.bytJknColumn);
    FlexGrid* g = MSFlexGrid2;
    // Common ending for the paths that finish normally. The titles and the end row are written
    // only when the current cell has text, so the position prcJknNarrowRows leaves the cursor in
    // decides whether an end row is appended.
    const auto closing = [&] {
        if (Label1->caption().contains(QStringLiteral("月齢")))
            st.bytJknGetureiUsed = 1;
        if (!g->text().isEmpty()) {
            if (code.sumLayout)
                prcGridHeadS();
            else
                prcGridHeadK();
        }
        g->setRedraw(true);
    };
    try {
        pump(true);
        const int R = g->rows();
        // Title row, end row and fewer than two data rows: there is nothing to narrow.
        if (R < 4)
            return;
        g->setRedraw(false);
        if (!code.hasInstance) {
            closing();
            return;
        }
        uint8_t dup = 0;
        dup = fncCrumbDupCheck(dup);
        const int chosen = g->col();
        // Columns 2 and 3 cannot be narrowed by, and a repeated condition would change nothing.
        // The grid is still untouched here, and the unchanged caption makes prcJknNarrow put the
        // trail back.
        if (chosen == 2 || chosen == 3 || dup == 1) {
            g->setRedraw(true);
            return;
        }
        const ColumnRow column = columnRow(chosen, code.sumLayout);
        switch (column.crumb) {
        case Crumb::Plain: prcCrumbPlain(); break;
        case Crumb::Sosu: prcCrumbSosu(); break;
        case Crumb::Kankaku: prcCrumbKankaku(); break;
        case Crumb::Geturei: prcCrumbGeturei(); break;
        case Crumb::Hizuke: prcCrumbHizuke(); break;
        case Crumb::Kaisu: prcCrumbKaisu(); break;
        case Crumb::None:
            closing();
            return;
        }
        if (gone())
            return;

        if (!prcJknNarrowRows(code.sumLayout, chosen, column.match, R))
            return;
        // R counts the title and end rows, and the rewritten grid has no end row yet. With R = 12
        // there are 10 data rows: if all 10 match, rows() is 11, equal to R - 1, and the caption
        // stays; if 9 match, it is 10 and a new caption is made.
        if (g->rows() < R - 1) {
            prcJknCaption();
            if (st.bytErr == 1) {
                if (st.bytEnd != 1)
                    msgBox(app_, kCaptionError, MsgIcon::Exclamation);
                st.bytErr = 0;
                CommandGuard::clearBusy(st);
                g->setRedraw(true);
                return;
            }
        }
        closing();
    } catch (...) {
        g->setRedraw(true);
        if (Label1->caption().contains(QStringLiteral("月齢")))
            st.bytJknGetureiUsed = 1;
        unloadWait(app_);
        if (st.bytEnd != 1)
            msgBox(app_, QStringLiteral("「詳細」のフォームの条件絞り込み中にエラーしました、%1")
                             .arg(code.errorNo, 3, 10, QLatin1Char('0')),
                   MsgIcon::Exclamation);
    }
}

// The rows of the current column whose cell holds the narrowing value: every cell
// of columns 0 to 10 is read before any row is rewritten, then the kept rows are
// written back from the top. False when the program is ending or the screen went.
bool frmJkn::prcJknNarrowRows(bool sumLayout, int chosen, details::Match match, int R)
{
    AppState& st = app_.st;
    FlexGrid* g = MSFlexGrid2;
    // Every row is read before any is rewritten: the rewrite cuts the row count.
    const int n = R - 1;
    std::vector<QString> store(size_t(11) * size_t(n));
    long long copied = 0;
    // A stop at any step leaves the grid as it was: a copy cut short would narrow to
    // the rows read so far.
    const LoopCtl loop = loopCtl();
    for (int c = 0; c <= 10; ++c) {
        const int w = columnRow(c, sumLayout).width;
        for (int r = 1; r <= n; ++r) {
            if (!loop.step())
                return false;
            // Column by column layout: with n = 11, column 2 of row 3 lands at 2 * 11 + 2 = 24.
            // Cells are trimmed first and then cut to the column's width, so leading blanks do not
            // use up that width.
            store[size_t(c) * size_t(n) + size_t(r - 1)] = vbTrim(g->textMatrix(r, c)).left(w);
            ++copied;
        }
    }
    // Parks the cursor on the last row. If no row is kept it stays there, and closing() in the
    // caller looks at that cell's text to decide about a new end row.
    g->setRow(n);
    g->setCol(10);

    int tail = 0;
    switch (match) {
    case Match::TailKaisu: tail = tailLen(st.bytKaisuKanzen); break;
    case Match::TailHizuke: tail = tailLen(st.bytHinichiKanzen); break;
    case Match::TailGeturei: tail = tailLen(st.bytGetureiKanzen); break;
    default: break;
    }
    // The key cells that were copied; the rest match nothing.
    const long long keyBase = (long long)chosen * n;
    // Keys are in row order from the first data row, so an index returned by narrowRows is also
    // the row index within `store`.
    QStringList keys;
    for (long long i = keyBase; i < std::min<long long>(copied, keyBase + n); ++i)
        keys.append(store[size_t(i)]);
    const auto kept = details::narrowRows(keys, n, strNarrowValue, tail, [&loop] { return loop.step(); });
    // A null result means the pass was stopped, which differs from an empty list, where no row
    // matched. Nothing has been rewritten at this point.
    if (!kept)
        return false;
    int k = 0;
    for (const int i : *kept) {
        ++k;
        // The first pass cuts the grid to the title and one row, and each further pass adds one.
        // The grid ends with the title and the kept rows, without an end row.
        g->setRows(k + 1);
        g->setRow(k);
        for (int c = 0; c <= 10; ++c) {
            // Clears paint and search colours, which would otherwise stay at their old positions
            // and mark different rows.
            g->setCellBackColorAt(k, c, kWhite);
            g->setCellAlignmentAt(k, c, kStyle);
            g->setTextMatrix(k, c, vbRTrim(store[size_t(c) * size_t(n) + size_t(i)]));
        }
        g->setCol(10);
    }
    return true;
}

// ---- snapshots and undo ------------------------------------------------------------

void frmJkn::prcBackup1() { prcBackup(1); }
void frmJkn::prcBackup2() { prcBackup(2); }
void frmJkn::prcBackup3() { prcBackup(3); }
void frmJkn::prcBackup4() { prcBackup(4); }
void frmJkn::prcBackup5() { prcBackup(5); }

// Copies the grid into snapshot n, counted from 1, then makes the caption and corrects its count.
// Only the texts of columns 0 to 10 are copied, not the colours, so marks do not come back with
// undo. Any failure sets bytErr, which afterEffectiveStep answers by closing the form.
void frmJkn::prcBackup(int n)
{
    AppState& st = app_.st;
    if (n < 1 || n > 5) {
        st.bytErr = 1;
        return;
    }
    FlexGrid* g = MSFlexGrid2;
    FlexGrid* s = msfGrid[size_t(n - 1)];
    g->setRedraw(false);
    s->clear();
    s->setCols(g->cols());
    s->setRows(g->rows());
    for (int c = 0; c < g->cols() && c <= 10; ++c)
        for (int r = 0; r < g->rows(); ++r) {
            if (!pump()) {
                st.bytErr = 1;
                return;
            }
            s->setTextMatrix(r, c, g->textMatrix(r, c));
        }
    prcJknCaption();
    if (st.bytErr == 1)
        return;
    prcDataCountFix();
}

void frmJkn::prcDataCountFix()
{
    Label1->setCaption(dataCountFixed(Label1->caption()));
}

// Puts the snapshot one depth back into the grid. It needs depth 2 or more and reports failure
// through bytErr. The trail is left to the caller, which removes the last level only after this
// has succeeded.
void frmJkn::prcJknUndo()
{
    AppState& st = app_.st;
    const int d = depth();
    if (d < 2) {
        st.bytErr = 1;
        return;
    }
    FlexGrid* g = MSFlexGrid2;
    g->setRows(1);
    g->setRedraw(false);
    g->clear();
    if (isSumCode(st.bytJknColumn))
        prcGridHeadRestoreS();
    else
        prcGridHeadRestoreK();
    pump(true);
    // Snapshots are stored from index 0 for depth 1, so going back from depth 3 to depth 2 reads
    // index 1.
    FlexGrid* s = msfGrid[size_t(d - 2)];
    g->setRows(s->rows());
    g->setCols(s->cols());
    for (int c = 0; c < g->cols(); ++c) {
        if (!pump()) {
            st.bytErr = 1;
            return;
        }
        for (int r = 0; r < g->rows(); ++r) {
            g->setTextMatrix(r, c, s->textMatrix(r, c));
            // The title row keeps the header colour that the restore call gave it.
            if (r > 0)
                g->setCellBackColorAt(r, c, kWhite);
            g->setCellAlignmentAt(r, c, kStyle);
        }
    }
    // Lowered only after the whole copy is done, so a stopped copy does not change the depth.
    st.bytJknDepth = uint8_t(d - 1);
    Label1->setCaption(strDepthCaption[size_t(d - 2)]);
    // The copy loop has just painted every row below the titles white, the end row too, so its
    // grey and its low height have to be set after it.
    const int last = g->rows() - 1;
    g->setRow(last);
    pump();
    for (int c = 0; c < g->cols(); ++c)
        g->setCellBackColorAt(last, c, kGrey);
    g->setRowHeight(last, 100);
    g->setRedraw(true);
}

void frmJkn::Command5_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    Command cmd(*this);
    pump(true);
    prcJknUndo();
    if (st.bytErr == 1) {
        unloadWait(app_);
        if (st.bytEnd != 1)
            msgBox(app_, QStringLiteral("元に戻す際にエラーしました。"), MsgIcon::Exclamation);
        st.bytErr = 0;
        Command5->setEnabled(depth() >= 2);
        return;
    }
    // Searches from the deepest level down and clears only the first filled one, the one the
    // undone step had written. This must come before prcJknCaption, which builds the trail from
    // these texts.
    for (int i = 4; i >= 0; --i)
        if (!strCrumb[size_t(i)].isEmpty()) {
            strCrumb[size_t(i)].clear();
            break;
        }
    prcJknCaption();
    if (st.bytErr == 1) {
        unloadWait(app_);
        if (st.bytEnd != 1)
            msgBox(app_, kCaptionError, MsgIcon::Exclamation);
        st.bytErr = 0;
    } else {
        // The restored grid includes its end row, which buildCaption has counted, so the count
        // needs correcting here as well.
        prcDataCountFix();
    }
    Command5->setEnabled(depth() >= 2);
}

// ---- colour filters ----------------------------------------------------------------

void frmJkn::Command11_Click() { colourFilter(true); }
void frmJkn::Command12_Click() { colourFilter(false); }

// Keeps only the rows that hold at least one cell of the chosen mark colour. It counts the marked
// rows, writes the crumb and caption, collects the rows in a scratch grid and copies them back,
// then takes a snapshot through afterEffectiveStep just as narrowing by a cell does.
void frmJkn::colourFilter(bool orange)
{
    AppState& st = app_.st;
    // Equal to kMarkOrange and kMarkLightBlue in gridtools.h. They have to stay equal, or the
    // filter no longer finds the cells that the search paints.
    const Color mark = orange ? 0x80C0FF : 0xFFFF00;
    const QString level = orange ? QStringLiteral("橙") : QStringLiteral("水");
    FlexGrid* g = MSFlexGrid2;
    FlexGrid* scratch = orange ? msfOr : msfBl;
    // The colour's sign in the caption shows that this filter is already in the trail, so the same
    // colour is not applied twice.
    if (st.bytBusy == 1 || Label1->caption().contains(level) || g->rows() <= 3)
        return;
    Command cmd(*this);
    const auto leave = [&cmd] { cmd.finish(); };
    if (depth() >= 5) {
        leave();
        return;
    }
    const auto markedRow = [&](int r) {
        for (int c = 0; c < g->cols(); ++c)
            if (g->cellBackColorAt(r, c) == mark)
                return true;
        return false;
    };
    g->setRedraw(false);
    int count = 0;
    for (int r = 1; r < g->rows(); ++r) {
        if (!pump()) {
            leave();
            return;
        }
        count += markedRow(r) ? 1 : 0;
        if (st.bytEnd == 1)
            break;
    }
    g->setRedraw(true);
    // rows() - 2 is the number of data rows. In a grid of 12 rows a count of 10 means that all of
    // them are marked, and the filter would remove nothing.
    if (count == 0 || st.bytEnd == 1 || count == g->rows() - 2) {
        leave();
        return;
    }

    const QString before = Label1->caption();
    strCrumbKeep = strCrumb;
    st.bytJknGetureiUsed = 0;
    pump(true);
    writeCrumb(level);
    strNarrowValue = level;
    // The grid still has its old rows, so the count in this caption is provisional. What matters
    // here is that the label changes; prcBackup makes the caption again from the filtered rows.
    prcJknCaption();

    g->setRedraw(false);
    // The marked rows are remembered by their column 0 text, in grid order.
    QStringList keys;
    for (int r = 0; r < g->rows(); ++r) {
        if (!pump() || st.bytEnd == 1) {
            leave();
            return;
        }
        if (markedRow(r))
            keys << g->textMatrix(r, 0);
    }

    scratch->setRedraw(false);
    scratch->clear();
    scratch->setCols(g->cols());
    // One row for the titles and one for each key; the end row is added later in the main grid.
    scratch->setRows(int(keys.size()) + 1);
    pump(true);
    for (int c = 0; c < g->cols(); ++c)
        scratch->setTextMatrix(0, c, g->textMatrix(0, c));
    int next = 0;
    int out = 1;
    // One pass is enough because keys and rows are in the same order. With keys 12 and 15, row 11
    // is skipped, 12 goes to scratch row 1, 13 and 14 are skipped and 15 goes to row 2.
    for (int r = 1; r < g->rows() && next < keys.size(); ++r) {
        if (!pump()) {
            leave();
            return;
        }
        const QString k = g->textMatrix(r, 0);
        if (k.isEmpty() || k != vbRTrim(keys[next]))
            continue;
        for (int c = 0; c < g->cols(); ++c)
            scratch->setTextMatrix(out, c, g->textMatrix(r, c));
        ++out;
        ++next;
    }
    if (st.bytEnd == 1) {
        leave();
        return;
    }

    g->clear();
    g->setCols(scratch->cols());
    // The row count must be set before the heading call, which appends the end row. Three kept
    // rows give 4 rows here and 5 afterwards, and the copy below fills only the first 4, leaving
    // the end row alone.
    g->setRows(scratch->rows());
    if (isSumCode(st.bytJknColumn))
        prcGridHeadS();
    else
        prcGridHeadK();
    for (int c = 0; c < scratch->cols(); ++c) {
        for (int r = 0; r < scratch->rows(); ++r) {
            g->setTextMatrix(r, c, scratch->textMatrix(r, c));
            g->setCellAlignmentAt(r, c, kStyle);
        }
        if (!pump() || st.bytEnd == 1) {
            leave();
            return;
        }
    }
    scratch->setRedraw(true);
    scratch->clear();

    if (Label1->caption() == before) {
        strCrumb = strCrumbKeep;
        strNarrowValue.clear();
        g->setRedraw(true);
        leave();
        return;
    }
    afterEffectiveStep();
    // A failed snapshot has already asked for the form to close, so no completion message is
    // shown.
    if (gone() || st.bytJknClose == 1) {
        leave();
        return;
    }
    if (st.bytEnd != 1)
        msgBox(app_, orange ? QStringLiteral("橙色絞り込みが完了しました。") : QStringLiteral("水色絞り込みが完了しました。"),
               MsgIcon::Information);
    leave();
}

} // namespace hk
