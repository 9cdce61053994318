#include "search/searchtext.h"

#include "platform/vbfunc.h"

namespace hk {

QString searchFold(QStringView text)
{
    // Plain ASCII only changes by letter case; anything else takes the full fold
    // (width, kana, normalisation).
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return vbTextFold(text.toString());
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out.at(i).unicode();
        if (u >= u'A' && u <= u'Z')
            out[i] = QChar(char16_t(u + 0x20));
    }
    return out;
}

QStringView rightTrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return QStringView(text).left(n);
}

namespace {

// UTF-16 units ordered as the code points they belong to: surrogates (code points
// above U+FFFF) after every other unit.
char32_t orderKey(char16_t u)
{
    if (u >= 0xD800 && u <= 0xDFFF)
        return char32_t(u) + 0x2000;
    if (u >= 0xE000)
        return char32_t(u) - 0x800;
    return u;
}

} // namespace

int compareByCode(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x != y)
            return orderKey(x) < orderKey(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace hk
