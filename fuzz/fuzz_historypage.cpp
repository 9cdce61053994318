// The draw-history page comes from a server the program does not control: any
// bytes go through the same steps as a fetched page (decode, fold the breaks,
// count, cut, leading zeros, check). What is accepted must be a history the
// history reader takes, line for line, and nothing may crash on the way.
// fuzz-sources: src/wizard/data/historypage.cpp
// fuzz-links: hk_history hk_core hk_platform
#include "history/historyfile.h"
#include "platform/realservices.h"
#include "platform/textfile.h"
#include "wizard/data/historypage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses how the page says it is encoded.
    const QByteArray contentType = size > 0 && (data[0] & 1) ? "text/html; charset=Shift_JIS" : "text/html";
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString page = hk::decodeHttpBody(body, contentType);

    (void)hk::historypage::hasFixedDrawLine(page);
    page = hk::historypage::foldBreaks(page);
    int seen = 0;
    const int breaks = hk::historypage::countBreaks(page, [&seen] { return ++seen < 1000000; });
    if (breaks < 0 || breaks != seen)
        abort();
    QString list;
    if (hk::historypage::cutList(page, &list) != hk::historypage::Cut::Ok)
        return 0;
    list = hk::historypage::addLeadingZeros(list);
    QString history;
    if (!hk::historypage::toHistoryText(hk::historypage::listToText(list), &history))
        return 0;
    // Whatever the page checks let through, the history reader must take as it is.
    QString reread;
    if (!hk::parseHistoryText(history, reread) || reread != history)
        abort();
    return 0;
}
