// The text-file and page readers meet bytes the program did not write: any byte
// sequence must decode without a crash, one UTF-16 unit per byte at most, split
// into lines without line ends, and the number readings of such text must stay
// defined. (Reading through a file adds only QFile, and costs a hundredfold.)
// fuzz-sources: src/platform/textfile.cpp src/platform/vbfunc.cpp src/platform/http.cpp
// fuzz-links: Qt6::Core CURL::libcurl Iconv::Iconv
#include "platform/realservices.h"
#include "platform/textfile.h"
#include "platform/vbfunc.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString text = hk::fromCp932(bytes);
    if (text.size() > bytes.size())
        abort();
    // Re-encoding what was decoded never grows beyond two bytes per unit.
    if (hk::toCp932(text).size() > text.size() * 2)
        abort();
    (void)hk::decodeHttpBody(bytes);

    const QStringList lines = hk::splitTextLines(text);
    qsizetype chars = 0;
    for (const QString& line : lines) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            abort();
        chars += line.size();
    }
    if (chars > text.size())
        abort();

    for (const QString& line : lines.mid(0, 4)) {
        (void)hk::vbVal(line);
        (void)hk::vbCLng(line);
        (void)hk::vbCByte(line);
        (void)hk::vbTextEqual(line, text.left(16));
    }
    return 0;
}
