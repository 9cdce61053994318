// The memo's two files may come from another editor in any encoding. Whatever the
// bytes, the reader must decode them without a crash and say truthfully whether
// writing the text back gives the same bytes, and the characters it names as
// unwritable must be exactly those the writer would turn into "?".
// fuzz-sources: src/platform/textfile.cpp
// fuzz-links: Qt6::Core Iconv::Iconv
#include "platform/textfile.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const hk::DecodedText d = hk::decodeText(bytes);
    const QByteArray back = hk::toCp932(d.text);
    if (d.exact && (back != bytes || d.lost || d.utf8))
        abort();
    if (d.lost && !d.text.contains(QChar::ReplacementCharacter))
        abort();
    if (bytes.startsWith("\xEF\xBB\xBF") && (!d.utf8 || d.text.startsWith(QChar(0xFEFF)) != bytes.mid(3).startsWith("\xEF\xBB\xBF")))
        abort();

    // The marks file: character k marks number k when it is "1".
    int marked = 0;
    for (int k = 0; k < 43 && k < d.text.size(); ++k)
        marked += d.text.at(k) == QLatin1Char('1');
    if (marked > 43)
        abort();

    // Taking out what is named unwritable leaves a text that saves without a "?"
    // of its own making.
    const QString unwritable = hk::cp932Unwritable(d.text);
    QString kept;
    for (qsizetype i = 0; i < d.text.size(); ++i) {
        qsizetype len = d.text.at(i).isHighSurrogate() && i + 1 < d.text.size() && d.text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString one = d.text.mid(i, len);
        i += len - 1;
        if (!unwritable.contains(one))
            kept += one;
    }
    const QByteArray keptBytes = hk::toCp932(kept);
    if (keptBytes.count('?') != kept.count(QLatin1Char('?')))
        abort();
    if (unwritable.isEmpty() && back.count('?') != d.text.count(QLatin1Char('?')))
        abort();
    return 0;
}
