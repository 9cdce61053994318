// The settings reader meets whatever a damaged or hand-edited AppData.dat holds. Any
// first line must either load or be refused, never crash; and a line that loads must
// write back to a line that loads to the same values.
// fuzz-links: hk_core hk_platform
#include "core/settings.h"
#include "platform/textfile.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // As the loader decodes the file: a byte-order mark or UTF-8 content included.
    const QStringList lines = hk::splitTextLines(hk::decodeText(bytes).text);
    const QString first = lines.isEmpty() ? QString() : lines.first();

    hk::AppState s;
    hk::prcAppDataDefault(s);
    if (!hk::parseAppDataLine(s, first))
        return 0;

    // As the file holds it: through the code page once.
    const QString written = hk::fromCp932(hk::toCp932(hk::buildAppDataLine(s)));
    hk::AppState again;
    if (!hk::parseAppDataLine(again, written))
        abort();
    if (hk::buildAppDataLine(again) != written)
        abort();
    return 0;
}
