// The history reader meets files the program did not write: any bytes must either be
// rejected or give a history text whose every line is a valid draw, which the sums
// and the past-draw filler then take without a fault. Arbitrary text given straight
// to the sums and the filler must not crash them either.
// fuzz-links: hk_history hk_core hk_platform
#include "history/historyfile.h"
#include "history/hotnumbers.h"
#include "history/pastdrawtable.h"
#include "platform/textfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = hk::fromCp932(bytes);

    QString history;
    const bool ok = hk::parseHistoryText(text, history);
    QString sosuData, sosuList;
    if (ok) {
        if (history.isEmpty() || history.size() % 21 != 0)
            abort();
        const qsizetype lines = history.size() / 21;
        for (qsizetype i = 0; i < lines; ++i) {
            if (!hk::isHistoryLine(history.mid(i * 21, 19)) || history.mid(i * 21 + 19, 2) != QStringLiteral("\r\n"))
                abort();
        }
        if (hk::prcSosuCalc(history, sosuData, sosuList) != hk::SumCalcResult::Ok)
            abort();
        if (sosuData.count(QStringLiteral("\r\n")) != lines)
            abort();
        hk::DemeListInput in;
        in.strSelData = history;
        in.strSosuList = sosuList;
        in.intDemeDataCnt = static_cast<int16_t>(lines);
        in.now = QDateTime(QDate(2025, 9, 27), QTime(10, 0));
        in.countScreen = false;
        const hk::DemeListOutput out = hk::prcDemeListSet(in);
        // Up to draw 2037 on 2025-09-25 every row has a draw date; a longer history
        // would date rows before the first draw, which the filler refuses.
        if (lines <= 2037
            && (out.outcome != hk::FillOutcome::Done || out.intListCount != lines || out.rows.hiduke.size() != lines))
            abort();
    } else if (!history.isEmpty()) {
        abort();
    }

    // Raw text through the derived routines: any outcome, no crash.
    (void)hk::prcSosuCalc(text, sosuData, sosuList);
    hk::HotFlags flags{};
    (void)hk::prcUpNumSet(text, flags);
    hk::DemeListInput raw;
    raw.strSelData = text.left(4000);
    raw.strSosuList = sosuList;
    raw.intDemeDataCnt = 600;
    raw.now = QDateTime(QDate(2025, 9, 27), QTime(10, 0));
    raw.countScreen = true;
    (void)hk::prcDemeListSet(raw);
    return 0;
}
