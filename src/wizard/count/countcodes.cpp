/*
 * Supplies the wording of the condition choices as lists in which an item's index is its stored
 * code, with tool tips and a text-to-code lookup beside them. The lists are function-local
 * statics, built on first use and shared by const reference. Their order matters: moving or
 * inserting an item changes the meaning of codes that countrules.cpp compares as bare numbers.
 */
#include "wizard/count/countcodes.h"

namespace hk {

// Codes 2..5 ask for exactly 1..4 numbers and 6..9 for at least 1..4, so code 7 means two or more.
const QStringList& densyoItems()
{
    static const QStringList items = {
        QStringLiteral("伝承するかどうか決めない"), QStringLiteral("1つも伝承しない"),
        QStringLiteral("1つ伝承する"), QStringLiteral("2つ伝承する"), QStringLiteral("3つ伝承する"),
        QStringLiteral("4つ伝承する"), QStringLiteral("1つ以上伝承する"),
        QStringLiteral("2つ以上伝承する"), QStringLiteral("3つ以上伝承する"),
        QStringLiteral("4つ以上伝承する")};
    return items;
}

// Codes 2..6 are exact counts 1..5 and 7..11 are minimums 1..5. validateCount compares the texts
// of codes 0 and 1 literally with combo2, so a rewording here must be made there too.
const QStringList& rinsetuItems()
{
    static const QStringList items = {
        QStringLiteral("隣接するかどうか決めない"), QStringLiteral("1つも隣接しない"),
        QStringLiteral("1つ隣接する"), QStringLiteral("2つ隣接する"), QStringLiteral("3つ隣接する"),
        QStringLiteral("4つ隣接する"), QStringLiteral("5つ隣接する"),
        QStringLiteral("1つ以上隣接する"), QStringLiteral("2つ以上隣接する"),
        QStringLiteral("3つ以上隣接する"), QStringLiteral("4つ以上隣接する"),
        QStringLiteral("5つ以上隣接する")};
    return items;
}

// For codes 1..7 the U count is 7 minus the code; for 8..12 the minimum is 13 minus the code, so 9
// is U4 or more; for 13..17 the maximum is the code minus 12.
const QStringList& aveUdItems()
{
    static const QStringList items = {
        QStringLiteral("平均上下で決めない"), QStringLiteral("U6D0"), QStringLiteral("U5D1"),
        QStringLiteral("U4D2"), QStringLiteral("U3D3"), QStringLiteral("U2D4"), QStringLiteral("U1D5"),
        QStringLiteral("U0D6"), QStringLiteral("U5以上"), QStringLiteral("U4以上"),
        QStringLiteral("U3以上"), QStringLiteral("U2以上"), QStringLiteral("U1以上"),
        QStringLiteral("U1以下"), QStringLiteral("U2以下"), QStringLiteral("U3以下"),
        QStringLiteral("U4以下"), QStringLiteral("U5以下"), QStringLiteral("Uが奇数"),
        QStringLiteral("Uが偶数"), QStringLiteral("U1～U5"), QStringLiteral("U1～U4"),
        QStringLiteral("U1～U3"), QStringLiteral("U1～U2"), QStringLiteral("U2～U5"),
        QStringLiteral("U2～U4"), QStringLiteral("U2～U3"), QStringLiteral("U3～U5"),
        QStringLiteral("U3～U4"), QStringLiteral("U4～U5")};
    return items;
}

// Codes 2..6 stand for code minus 1 odd numbers; 1 is all odd and 7 all even. Codes 12..16 exclude
// the ratio of the code ten lower, so 14 rules out code 4.
const QStringList& kiguCaptions()
{
    static const QStringList items = {
        QStringLiteral("奇と偶を決めない(&F)"), QStringLiteral("奇数6偶数0"),
        QStringLiteral("奇数1、偶数5"), QStringLiteral("奇数2、偶数4"), QStringLiteral("奇数3、偶数3"),
        QStringLiteral("奇数4、偶数2"), QStringLiteral("奇数5、偶数1"), QStringLiteral("奇数0偶数6"),
        QStringLiteral("奇数6偶数6以外"), QStringLiteral("奇2、奇3、奇4"),
        QStringLiteral("奇2偶4又は奇3偶3"), QStringLiteral("奇3偶3又は奇4偶2"),
        QStringLiteral("奇数1、偶数5以外"), QStringLiteral("奇数2、偶数4以外"),
        QStringLiteral("奇数3、偶数3以外"), QStringLiteral("奇数4、偶数2以外"),
        QStringLiteral("奇数5、偶数1以外"), QStringLiteral("奇1偶5又は奇2偶4"),
        QStringLiteral("奇1偶5又は奇3偶3"), QStringLiteral("奇1偶5又は奇4偶2"),
        QStringLiteral("奇1偶5又は奇5偶1"), QStringLiteral("奇2偶4又は奇4偶2"),
        QStringLiteral("奇2偶4又は奇5偶1"), QStringLiteral("奇3偶3又は奇5偶1"),
        QStringLiteral("奇4偶2又は奇5偶1"), QStringLiteral("奇1、奇2、奇3"),
        QStringLiteral("奇3、奇4、奇5"), QStringLiteral("奇2、奇3、奇4以外"),
        QStringLiteral("奇数6又は偶数6"), QStringLiteral("奇1、奇2、奇3、奇4"),
        QStringLiteral("奇2、奇3、奇4、奇5")};
    return items;
}

QString kiguToolTip(int code)
{
    switch (code) {
    case 0: return QStringLiteral("奇数偶数の割合を決めない");
    case 8: return QStringLiteral("すべて奇数、すべて偶数以外で決定する");
    case 9: return QStringLiteral("奇数2偶数4、奇数3偶数3、奇数4偶数2のいずれかになる様に決定する");
    case 10: return QStringLiteral("奇数2偶数4又は奇数3偶数3で決定する");
    case 11: return QStringLiteral("奇数3偶数3又は奇数4偶数2で決定する");
    case 17: return QStringLiteral("奇数1偶数5又は奇数2偶数4で決定する");
    case 18: return QStringLiteral("奇数1偶数5又は奇数3偶数3で決定する");
    case 19: return QStringLiteral("奇数1偶数5又は奇数4偶数2で決定する");
    case 20: return QStringLiteral("奇数1偶数5又は奇数5偶数1で決定する");
    case 21: return QStringLiteral("奇数2偶数4又は奇数4偶数2で決定する");
    case 22: return QStringLiteral("奇数2偶数4又は奇数5偶数1で決定する");
    case 23: return QStringLiteral("奇数3偶数3又は奇数5偶数1で決定する");
    case 24: return QStringLiteral("奇数4偶数2又は奇数5偶数1で決定する");
    case 25: return QStringLiteral("奇数1偶数5、奇数2偶数4、奇数3偶数3のいずれかになる様に決定する");
    case 26: return QStringLiteral("奇数3偶数3、奇数4偶数2、奇数5偶数1のいずれかになる様に決定する");
    case 27: return QStringLiteral("奇数2偶数4、奇数3偶数3、奇数4偶数2以外になる様に決定する");
    case 28: return QStringLiteral("すべて奇数又はすべて偶数になる様に決定する");
    case 29: return QStringLiteral("奇数1偶数5、奇数2偶数4、奇数3偶数3、奇数4偶数2のいずれかになる様に決定する");
    case 30: return QStringLiteral("奇数2偶数4、奇数3偶数3、奇数4偶数2、奇数5偶数1のいずれかになる様に決定する");
    // Codes 1..7 and 12..16 end here too, as does a code outside the list; the null string
    // returned counts as empty.
    default: return QString();
    }
}

// validateCount tests codes 2, 5 and 6 for their ranges and intervalSumChecks acts on 9, so these
// positions must not shift.
const QStringList& knkkGkCaptions()
{
    static const QStringList items = {
        QStringLiteral("間隔合計を決めない(&F)"), QStringLiteral("固定"), QStringLiteral("範囲指定"),
        QStringLiteral("奇数"), QStringLiteral("偶数"), QStringLiteral("奇数で範囲指定"),
        QStringLiteral("偶数で範囲指定"), QStringLiteral("一の位の数値"),
        QStringLiteral("十の位の数値"), QStringLiteral("固定複数")};
    return items;
}

QString noFixedCaption()
{
    return QStringLiteral("数値は決めておかない(&F)");
}

int codeOfItem(const QStringList& items, const QString& text)
{
    return int(items.indexOf(text));
}

} // namespace hk
