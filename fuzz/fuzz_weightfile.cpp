// The weight-file reader meets Kkrt.dat and ".hkz" files from anywhere: any bytes
// must read to a complete set, a stop or a refusal, never a crash; what it takes is
// always a weight the screen can show, and a complete set written again reads back
// to the same weights.
// fuzz-sources: src/tools/weights/weightrules.cpp src/platform/textfile.cpp
// fuzz-links: Qt6::Core Iconv::Iconv
#include "platform/textfile.h"
#include "tools/weights/weightrules.h"

#include <cstdint>
#include <cstdlib>

using namespace hk::weights;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const WeightFileRead r = decodeWeightFile(hk::decodeText(bytes).text);
    if (r.taken.size() > kNumbers)
        abort();
    Counts w{};
    for (qsizetype i = 0; i < r.taken.size(); ++i) {
        if (r.taken[i] < 0 || r.taken[i] > kWeightMax)
            abort();
        w[i] = r.taken[i];
    }
    if (r.outcome != WeightFileRead::Complete)
        return 0;
    if (r.taken.size() != kNumbers || !weightFileRefusal(w).isEmpty())
        abort();
    QStringList captions;
    for (int v : w)
        captions << QString::number(v);
    const QByteArray written = hk::toCp932(encodeWeightFile(captions));
    const WeightFileRead back = decodeWeightFile(hk::decodeText(written).text);
    if (back.outcome != WeightFileRead::Complete || back.taken != r.taken)
        abort();
    return 0;
}
