/*
 * Builds n rows as parallel lists sharing one row index, then hands them to the table column by
 * column. Sum, spread and odd/even counts come from the row's own draw; the other columns follow
 * from the index and n alone. The same n and history file therefore give the same table.
 */
#pragma once
// A stand-in past-draw table that looks like the real one, of any length: the real
// draws repeated, the other columns cycling through their real value sets.
#include "core/screens.h"
#include "support/standins.h"

#include <QFile>
#include <QStringList>

namespace benchkit {

inline void fillRows(hk::test::StandInTable& t, int n)
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    QStringList real;
    // Dropping a line's outer commas leaves 17 characters: six two-digit numbers and five commas.
    if (f.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            real << line.mid(1, 17);
    // A file that is missing or empty would otherwise make the modulo by real.size() divide by
    // zero.
    if (real.isEmpty())
        real << QStringLiteral("01,02,03,04,05,06");
    const QStringList eto = QStringLiteral("子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥").split(QLatin1Char(' '));
    const QStringList roku = QStringLiteral("先勝 友引 先負 仏滅 大安 赤口").split(QLatin1Char(' '));
    QStringList kaisu, hiduke, youbi, deme, sosu, gk, kigu, e, r, moon, ud, shinki;
    for (int i = 0; i < n; ++i) {
        const QString d = real[i % real.size()];
        const QStringList nums = d.split(QLatin1Char(','));
        int s = 0, odd = 0;
        for (const QString& x : nums) {
            s += x.toInt();
            odd += x.toInt() % 2;
        }
        kaisu << QString::number(n - i);
        // The year drops by one every 104 rows, from 25 to 01, and row 2600 starts at 25 again.
        // Days stop at 28, so they exist in every month.
        hiduke << QStringLiteral("%1/%2/%3")
                      .arg(25 - i / 104 % 25, 2, 10, QLatin1Char('0'))
                      .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                      .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        youbi << (i % 2 ? QStringLiteral("月") : QStringLiteral("木"));
        deme << d;
        sosu << QString::number(s);
        // Needs the draw in ascending order; the fallback draw gives 6 - 1 = 5.
        gk << QString::number(nums.last().toInt() - nums.first().toInt());
        kigu << QStringLiteral("奇数%1偶数%2").arg(odd).arg(6 - odd);
        e << eto[i % 12];
        r << roku[i % 6];
        moon << QString::number(i % 30);
        // The two counts add up to 6: row 8 gives U1D5.
        ud << QStringLiteral("U%1D%2").arg(i % 7).arg(6 - i % 7);
        shinki << (i % 5 ? QStringLiteral("常") : QStringLiteral("N"));
    }
    t.setColumn(hk::PastCol::Kaisu, kaisu);
    t.setColumn(hk::PastCol::Hiduke, hiduke);
    t.setColumn(hk::PastCol::Youbi, youbi);
    t.setColumn(hk::PastCol::Deme, deme);
    t.setColumn(hk::PastCol::Sosu, sosu);
    t.setColumn(hk::PastCol::KnkkGk, gk);
    t.setColumn(hk::PastCol::Kigu, kigu);
    t.setColumn(hk::PastCol::Eto, e);
    t.setColumn(hk::PastCol::Rokuyo, r);
    t.setColumn(hk::PastCol::Getsurei, moon);
    t.setColumn(hk::PastCol::AveUd, ud);
    t.setColumn(hk::PastCol::Shinki, shinki);
    t.setCaption(QStringLiteral("Label109"), QStringLiteral("月木データ"));
}

} // namespace benchkit
