/*
 * Composes the texts of a condition panel: for each condition a caption, and where needed a tip, a
 * title and a tick position. conditionCaptions reads a CountSnapshot and the AppState and hands
 * them to one small builder per kind of row, which answers with off() for an inactive condition or
 * on() for an active one. The builders change neither input and do not depend on each other, so
 * their order is free. kobetuRow alone writes into the result itself, because it fills several of
 * its fields.
 */
#include "wizard/count/conditioncaptions.h"

#include "wizard/count/countcodes.h"

#include <algorithm>

namespace hk {

// Drops everything from the first half-width "(" on, so "ab(cd)" becomes "ab"; a text without one
// comes back whole.
QString cutAtParen(const QString& s)
{
    const qsizetype i = s.indexOf(QLatin1Char('('));
    return i < 0 ? s : s.left(i);
}

namespace {

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Sets the caption only; the tick flag, tip, title and position stay at CaptionRow's defaults, so
// a row that needs a title or position sets it afterwards.
CaptionRow off(const QString& caption)
{
    CaptionRow r;
    r.caption = caption;
    return r;
}

CaptionRow on(const QString& caption, const QString& tip = QString())
{
    CaptionRow r;
    r.on = true;
    r.caption = caption;
    r.tip = tip;
    return r;
}

// A tick whose title ends in the row's percentage moves left as the number grows,
// so that title and tick do not overlap.
int leftForPercent(int percent, int oneDigit, int hundred, int otherwise)
{
    // Picks by the length of the printed number: 7 takes oneDigit, 45 takes otherwise, and only
    // exactly 100 takes hundred.
    const QString p = QString::number(percent);
    return p.size() == 1 ? oneDigit : p == QStringLiteral("100") ? hundred : otherwise;
}

// bytNoSosu is tested first and overrides the other sum settings. After that a plain number is
// shown unless bytSosuKakuritu is 1, in which case the caption is fixed and the detail moves to
// the tip.
CaptionRow sumRow(const CountSnapshot& s, const AppState& st)
{
    if (st.bytNoSosu != 0)
        return off(QStringLiteral("なし"));
    if (st.bytSosuKakuritu != 1)
        return on(QString::number(st.intSosu));
    // The screen's status line reads "総数：…"; the tip is what follows the colon.
    return on(QStringLiteral("確率で設定"), st.bytSosuMode == 8 ? st.strSosuFksTip : s.sumCaption.mid(3));
}

CaptionRow kiguRow(const AppState& st)
{
    const QStringList& items = kiguCaptions();
    // Item 0 loses its parenthesised part, while an active item is kept whole and gets the
    // percentage appended. Modes above 30 show item 30, so the list must hold at least 31 entries.
    if (st.bytKiguMode == 0)
        return off(cutAtParen(items[0]));
    return on(items[std::min<int>(st.bytKiguMode, 30)] + QStringLiteral("(%1％の確率)").arg(st.bytKiguPer));
}

void kobetuRow(const CountSnapshot& s, const AppState& st, ConditionCaptions& c)
{
    if (s.noFixed) {
        c.kobetu = off(cutAtParen(noFixedCaption()));
        return;
    }
    // A group outside 0..3 produces no caption at all; kobetuKept is raised instead, and c.kobetu
    // and c.fixedShown are left untouched.
    if (s.fixedGroup < 0 || s.fixedGroup > 3) {
        c.kobetuKept = true;
        return;
    }
    // The fixed entries lie in one flat array, group g holding g + 1 of them: group 0 is entry 0,
    // group 1 is 1..2, group 2 is 3..5 and group 3 is 6..9. A change in group sizes must change
    // both this table and the loop bound.
    static const int firstOfGroup[4] = {0, 1, 3, 6};
    const int from = firstOfGroup[s.fixedGroup];
    QStringList items;
    for (int e = from; e <= from + s.fixedGroup; ++e)
        items << s.fixedShown[size_t(e)];
    // In text order, as a sorted list box orders them.
    std::sort(items.begin(), items.end());
    // The list keeps the items whole, whereas the caption below is cut at the first "(" found
    // anywhere in the joined text.
    c.fixedShown = items;
    c.kobetu = on(cutAtParen(QString::number(st.bytKobetuPer) + QStringLiteral("％確率で") +
                             items.join(QLatin1Char(','))));
}

CaptionRow knkkGkRow(const CountSnapshot& s, const AppState& st)
{
    const int gk = s.knkkGkMode;
    const QStringList& items = knkkGkCaptions();
    // A mode beyond the list is treated like mode 0, which also keeps the items[gk] access below
    // in range.
    if (gk <= 0 || gk >= items.size()) {
        CaptionRow r = off(cutAtParen(items[0]));
        r.title = QStringLiteral("出目の間隔合計");
        r.left = 3760;
        return r;
    }
    const QString t = items[gk];
    const QString sp = QStringLiteral(" ");
    const QString to = QStringLiteral(" ～ ");
    const QChar wide(0x3000);
    QString c;
    // The mode decides which values follow the item text. Modes 3, 4 and those from 10 up show the
    // item alone, and mode 9 replaces it with the stored text, less its trailing blanks.
    switch (gk) {
    case 1: c = t + sp + QString::number(s.gkKotei); break;
    case 2: c = t + sp + QString::number(s.gkMin) + to + QString::number(s.gkMax); break;
    case 5: c = t + sp + QString::number(s.kisuMin) + to + QString::number(s.kisuMax); break;
    case 6: c = t + sp + QString::number(s.gusuMin) + to + QString::number(s.gusuMax); break;
    case 7: c = t + wide + QString::number(st.bytKnkkGkIchi); break;
    case 8: c = t + wide + QString::number(st.bytKnkkGkJyu); break;
    case 9: c = st.strKnkkGkFks.rtrimmed(); break;
    default: c = t; break;
    }
    CaptionRow r = on(cutAtParen(c));
    r.title = QStringLiteral("出目の間隔合計(%1％の確率)").arg(s.knkkGkPer);
    r.left = leftForPercent(s.knkkGkPer, 3310, 3240, 3290);
    return r;
}

// Joins the ticked ranges, numbered from 1. With the first at 1 to 5 and the third at 3 to 9 the
// text is "1：1～5 3：3～9 "; the closing blank is there because only the fifth entry goes without
// one.
CaptionRow knkkSsRow(const CountSnapshot& s, const AppState& st)
{
    QString text;
    bool any = false;
    for (int k = 0; k < 5; ++k)
        if (s.ssOn[size_t(k)] == 1) {
            any = true;
            text += QStringLiteral("%1：%2～%3").arg(k + 1).arg(s.ssMin[size_t(k)]).arg(s.ssMax[size_t(k)]);
            if (k < 4)
                text += QLatin1Char(' ');
        }
    if (!any) {
        CaptionRow r = off(QStringLiteral("チェックなし"));
        r.title = QStringLiteral("出目の間隔の詳細設定");
        r.left = 1090;
        return r;
    }
    CaptionRow r = on(text);
    r.title = QStringLiteral("出目の間隔の詳細設定(%1の確率)").arg(st.bytKnkkSsPer);
    // Has its own positions because this title differs in width from the others: 7 gives 480, 50
    // gives 400 and 100 gives 360.
    const int digits = int(QString::number(st.bytKnkkSsPer).size());
    r.left = digits == 1 ? 480 : digits == 2 ? 400 : 360;
    return r;
}

CaptionRow gapRow(bool ticked, int percent, int bound)
{
    if (!ticked)
        return off(QStringLiteral("チェックなし"));
    return on(QStringLiteral("%1％の確率で%2を設定").arg(percent).arg(bound));
}

// Serves both the smallest and the largest number rows. Mode 1 puts the range in the caption; any
// other non-zero mode shows only the percentage there and the list as the tip.
CaptionRow numberRow(uint8_t mode, uint8_t lo, uint8_t hi, uint8_t percent, const QString& list)
{
    if (mode == 0)
        return off(QStringLiteral("設定なし"));
    if (mode == 1)
        return on(QStringLiteral("%1～%2を%3％の確率").arg(lo).arg(hi).arg(percent));
    return on(QStringLiteral("%1％の確率でチェックが有効").arg(percent), list);
}

// The outer bounds 01 and 43 are fixed text. The end of the first part and the start of the last
// of three come from the state, while the start of the second part, and its end in a three-way
// split, come from the snapshot.
CaptionRow bnsnRow(const CountSnapshot& s, const AppState& st)
{
    if (st.bytBnsnMode == 0)
        return off(QStringLiteral("設定なし"));
    if (st.bytBnsnMode == 1)
        return on(QStringLiteral("2分割"), QStringLiteral("01～%1を%2個 %3～43を%4個で%5％の確率")
                                               .arg(st.bytBnsn2AEnd)
                                               .arg(s.bnsn2ACnt)
                                               .arg(s.bnsn2BStart)
                                               .arg(s.bnsn2BCnt)
                                               .arg(st.bytBnsnPer));
    return on(QStringLiteral("3分割"), QStringLiteral("01～%1を%2個 %3～%4を%5個 %6～43を%7個で%8％の確率")
                                           .arg(st.bytBnsn3AEnd)
                                           .arg(st.bytBnsn3ACnt)
                                           .arg(s.bnsn3BStart)
                                           .arg(s.bnsn3BEnd)
                                           .arg(s.bnsn3BCnt)
                                           .arg(st.bytBnsn3CStart)
                                           .arg(s.bnsn3CCnt)
                                           .arg(st.bytBnsnPer));
}

// A drop-down condition: its item 0 is "off", items 1..last carry a percentage.
CaptionRow comboRow(const QStringList& items, uint8_t mode, int last, uint8_t percent)
{
    // A mode past last counts as off, so the list needs last + 1 entries: 10 for a last of 9.
    if (mode == 0 || mode > last)
        return off(items[0]);
    return on(QStringLiteral("%1％の確率で").arg(percent) + items[mode]);
}

CaptionRow jgiRow(const CountSnapshot& s, const AppState& st)
{
    if (st.bytJgiOn != 1) {
        CaptionRow r = off(QStringLiteral("チェックなし"));
        r.title = QStringLiteral("除外する出目");
        r.left = 3840;
        return r;
    }
    CaptionRow r = on(st.strJgi.rtrimmed());
    r.title = QStringLiteral("除外する出目(%1％の確率)").arg(s.jgiPerShown);
    r.left = leftForPercent(s.jgiPerShown, 3390, 3320, 3350);
    return r;
}

// Index 0 is number 01, so flags at 0 and 11 give the tip "01,12". With the condition on but no
// number flagged, the row stays active with an empty tip.
CaptionRow kmrRow(const AppState& st)
{
    if (st.bytKmrOn != 1)
        return off(QStringLiteral("チェックなし"));
    QStringList nums;
    for (int i = 0; i < 43; ++i)
        if (st.bytKmr[size_t(i)] == 1)
            nums << two(i + 1);
    return on(QStringLiteral("%1％の確率でチェックが有効").arg(st.bytKmrPer), nums.join(QLatin1Char(',')));
}

CaptionRow aveUdRow(const CountSnapshot& s, const AppState& st)
{
    const QStringList& items = aveUdItems();
    CaptionRow r = st.bytAveUdMode >= 1 && st.bytAveUdMode <= 29 ? on(items[st.bytAveUdMode]) : off(items[0]);
    // The position is set only when the title carries a percentage; the short title keeps the
    // default.
    if (st.bytAveUdMode == 0) {
        r.title = QStringLiteral("平均上下");
    } else {
        r.title = QStringLiteral("%1％確率(平均上下)").arg(st.bytAveUdPer);
        r.left = leftForPercent(s.avePer, 470, 380, 420);
    }
    return r;
}

// Each chosen position adds its digit and a parity sign: position 1 odd and position 3 even give
// "1奇3偶". Any kisu value other than 1 reads as even. The caption is empty in both outcomes, so the
// detail is in the tip alone.
CaptionRow demeJoukenRow(const AppState& st)
{
    const uint8_t pos[6] = {st.bytDemeJoukenPos1, st.bytDemeJoukenPos2, st.bytDemeJoukenPos3,
                            st.bytDemeJoukenPos4, st.bytDemeJoukenPos5, st.bytDemeJoukenPos6};
    const uint8_t kisu[6] = {st.bytDemeJoukenKisu1, st.bytDemeJoukenKisu2, st.bytDemeJoukenKisu3,
                             st.bytDemeJoukenKisu4, st.bytDemeJoukenKisu5, st.bytDemeJoukenKisu6};
    QString tip;
    for (int p = 0; p < 6; ++p)
        if (pos[p] == 1)
            tip += QString::number(p + 1) + (kisu[p] == 1 ? QStringLiteral("奇") : QStringLiteral("偶"));
    // An empty text doubles as the sign that no position was chosen, so this test must come before
    // the closing words are added.
    if (tip.isEmpty())
        return off(QString());
    return on(QString(), tip + QStringLiteral(" を少なくとも%1個 %2％で設定").arg(st.bytDemeJoukenCnt).arg(st.bytDemeJoukenPer));
}

} // namespace

ConditionCaptions conditionCaptions(const CountSnapshot& s, const AppState& st)
{
    ConditionCaptions c;
    // The status line ends in " ＞", which the panel leaves off.
    c.datasu = s.dataCaption.left(s.dataCaption.size() - 2);
    c.datasuTip = QStringLiteral("データ数:%1").arg(s.drawsShown);
    c.sum = sumRow(s, st);
    c.weekday = s.weekdaySet;
    c.kigu = kiguRow(st);
    kobetuRow(s, st, c);
    c.knkkGk = knkkGkRow(s, st);
    c.knkkSs = knkkSsRow(s, st);
    c.miniGap = gapRow(s.check1, s.miniGapPer, s.label33);
    c.maxGap = gapRow(s.check2, s.maxGapPer, s.label34);
    c.miniDeme = numberRow(st.bytMiniDemeMode, st.bytMiniDemeHniMin, st.bytMiniDemeHniMax, st.bytMiniDemePer,
                           st.strMiniDemeFks);
    c.maxDeme = numberRow(st.bytMaxDemeMode, st.bytMaxDemeHniMin, st.bytMaxDemeHniMax, st.bytMaxDemePer,
                          st.strMaxDemeFks);
    c.bnsn = bnsnRow(s, st);
    c.densyo = comboRow(densyoItems(), st.bytDensyoMode, 9, st.bytDensyoPer);
    c.rinsetu = comboRow(rinsetuItems(), st.bytRinsetuMode, 11, st.bytRinsetuPer);
    c.jgi = jgiRow(s, st);
    c.kakodeme = st.bytKakodemeOn == 1 ? on(QStringLiteral("%1％の確率で有効").arg(s.kakodemePer))
                                       : off(QStringLiteral("無効"));
    c.fav = st.bytRandKotoba == 1 ? on(st.strWord.rtrimmed()) : off(QStringLiteral("チェックなし"));
    // Values of bytRndMode other than 0 and 1 fold into 2. The caption is chosen from the folded
    // value, which keeps the two in agreement.
    c.ransu = st.bytRndMode == 0 ? 0 : st.bytRndMode == 1 ? 1 : 2;
    c.ransuCaption = c.ransu == 0   ? QStringLiteral("πを使用")
                     : c.ransu == 1 ? QStringLiteral("フィボナッチ数列を使用")
                                    : QStringLiteral("πとフィボナッチをランダム");
    c.kmr = kmrRow(st);
    c.aveUd = aveUdRow(s, st);
    c.demeJouken = demeJoukenRow(st);
    return c;
}

} // namespace hk
