/*
 * Works out the text and numbers behind the main window's engine controls, without touching a
 * window. jokenText builds the analysis lines from a filled JokenInput, and favCaption and
 * favWordNum write and read the same button captions. prcRenda is the one function here that
 * changes shared state: it advances counters in AppState at each click. The rest is pure
 * calculation on its arguments.
 */
#include "engine/analysis.h"

#include "core/appstate.h"
#include "engine/checks.h"
#include "platform/vbfunc.h"

namespace hk::engine {

long kakoTokeiTotal(const JokenInput& in)
{
    long t = 0;
    for (long v : in.kakoTokei)
        t += v;
    return t;
}

QString jokenText(const JokenInput& in)
{
    const auto& d = in.d;
    // Skips the leading comma and takes six groups of two digits and a comma, 18 characters: the
    // newest draw.
    const QString prev = in.strSelData.mid(1, 18);
    int sum = 0, digitSum = 0, odd = 0;
    QString carried;
    for (int i = 0; i < 6; ++i) {
        sum += d[i];
        const QString t = twoDigits(d[i]);
        // Digits are added one by one, so 07 and 23 give 0+7+2+3 = 12. A character that is no
        // digit has the value -1 and adds nothing.
        for (QChar c : t)
            digitSum += c.digitValue() > 0 ? c.digitValue() : 0;
        odd += d[i] % 2;
        if (prev.contains(t))
            carried += t + QLatin1Char(' ');
    }
    while (carried.endsWith(QLatin1Char(' ')))
        carried.chop(1);
    if (carried.isEmpty())
        carried = QStringLiteral("なし");
    int adjacent = 0, gmin = 1000, gmax = -1000;
    for (int i = 0; i < 5; ++i) {
        // Gaps between neighbours need ascending numbers. For 3, 8, 9, 20, 31, 40 they are 5, 1,
        // 11, 11 and 9: largest 11, smallest 1, one adjacent pair.
        const int g = d[i + 1] - d[i];
        adjacent += g == 1;
        gmin = std::min(gmin, g);
        gmax = std::max(gmax, g);
    }
    QStringList nums;
    for (int v : d)
        nums << twoDigits(v);

    QStringList lines;
    lines << QStringLiteral("出目：") + nums.join(QLatin1Char(','))
          << QStringLiteral("データ数：") + QString::number(in.lngKosuDatasu)
          << QStringLiteral("絞り込みデータ数：") + QString::number(in.lngKosuDatasu)
          << QStringLiteral("奇数偶数割合：") + QStringLiteral("奇数%1偶数%2").arg(odd).arg(6 - odd)
          << QStringLiteral("曜日データ：") + in.youbiCaption
          << QStringLiteral("前回出目：") + in.strZenkaiYoubi + QLatin1Char(' ') + in.strZenkaiDeme
          << QStringLiteral("前々回出目：") + in.strZenzenkaiYoubi + QLatin1Char(' ') + in.strZenzenkaiDeme
          << QStringLiteral("最大,最小間隔：") + QString::number(gmax) + QLatin1Char(',') + QString::number(gmin)
          << QStringLiteral("伝承出目：") + carried
          << QStringLiteral("3分割合計：%1 %2 %3").arg(d[0] + d[1]).arg(d[2] + d[3]).arg(d[4] + d[5])
          << QStringLiteral("2分割合計：%1 %2").arg(d[0] + d[1] + d[2]).arg(d[3] + d[4] + d[5])
          << QStringLiteral("平均上下：") + in.strDemeAveUd
          << QStringLiteral("総数：") + QString::number(sum)
          << QStringLiteral("総数2：") + QString::number(digitSum)
          << QStringLiteral("間隔合計：") + QString::number(d[5] - d[0])
          << QStringLiteral("隣接：") + QString::number(adjacent);
    // Eleven empty lines follow the 16 above; with six count lines and two closing ones that makes
    // 35.
    for (int i = 0; i < 11; ++i)
        lines << QString();
    for (int i = 0; i < 6; ++i)
        lines << nums[i] + QStringLiteral("過去統計：") + QString::number(in.kakoTokei[i]) + QStringLiteral("回");
    lines << QStringLiteral("過去統計合計：") + QString::number(kakoTokeiTotal(in))
          << QStringLiteral("平均値：") + QString::number(in.kakoTokeiAve);
    return lines.join(QStringLiteral("\r\n"));
}

// Markers stand 240 apart, 22 to a row: 22 lies at 5040, and 23 starts the second row at 0.
int markerLeft(int n) { return n <= 22 ? 240 * (n - 1) : 240 * (n - 23); }
int markerTop(int n) { return n <= 22 ? 0 : 120; }

std::optional<int> favWordNum(const QString& caption)
{
    if (caption.isEmpty())
        return std::nullopt;
    // From 12(&R) this leaves 12(, and vbVal stops at the bracket, giving 12. The result is then
    // 1+2 = 3.
    const int v = int(vbVal(caption.left(caption.size() - 3)));
    if (v < 10)
        return v;
    const QString t = QString::number(v);
    return t.front().digitValue() + t.back().digitValue();
}

QString favCaption(int index, int value)
{
    static const char keys[] = "QRSTUVWXYZ";
    // The index test also guards the read from keys.
    if (value == 0 || index < 0 || index > 9)
        return QString();
    return QString::number(value) + QStringLiteral("(&") + QLatin1Char(keys[index]) + QLatin1Char(')');
}

int prcRenda(AppState& st)
{
    if (st.bytRendaBusy == 1)
        return 0;
    st.bytRendaBusy = 1;
    // The counter runs from 0 to 31 and starts over. With a factor of 10, a step from 4 to 5 gives
    // a wait of 60.
    st.bytRendaCnt = st.bytRendaCnt >= 31 ? 0 : uint8_t(st.bytRendaCnt + 1);
    st.lngRendaWait = int16_t(st.intRendaBai * (st.bytRendaCnt + 1));
    st.bytRendaImage = uint8_t(st.bytRendaImage + 1);
    int picture;
    // The pictures go round in 11 steps: a stored 0 becomes 1 and shows picture 2, a stored 10
    // shows picture 1 and resets to 0.
    if (st.bytRendaImage >= 11) {
        picture = 1;
        st.bytRendaImage = 0;
    } else {
        picture = st.bytRendaImage + 1;
    }
    st.bytRendaBusy = 0;
    return picture;
}

QStringList logSizeEntries()
{
    return {QStringLiteral("ログを残さない"), QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"),
            QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("500"),
            QStringLiteral("800"), QStringLiteral("1000")};
}

std::optional<int> logSizeFromText(const QString& text)
{
    if (text == QStringLiteral("ログを残さない"))
        return 0;
    // The match is exact, so these numbers must agree with logSizeEntries.
    for (int n : {25, 50, 75, 100, 200, 300, 500, 800, 1000})
        if (text == QString::number(n))
            return n;
    return std::nullopt;
}

// An empty text passes, as it holds no wrong character.
bool digitsOnly(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace hk::engine
