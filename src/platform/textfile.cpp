#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace hk {

namespace {

// One iconv conversion descriptor per call: the converters are cheap to open
// and this keeps the functions safe to call from any thread.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

constexpr char16_t kReplacement = 0xFFFD;

} // namespace

namespace {

QString decodeCp932(const QByteArray& bytes, bool* lost)
{
    QString out;
    if (bytes.isEmpty())
        return out;
    Iconv cv("UTF-16LE", "CP932");
    if (!cv.valid()) {
        // Without a converter only plain ASCII can be read faithfully.
        out.reserve(bytes.size());
        for (char c : bytes) {
            const bool ascii = static_cast<unsigned char>(c) < 0x80;
            if (!ascii && lost)
                *lost = true;
            out.append(ascii ? QChar(c) : QChar(kReplacement));
        }
        return out;
    }

    // Every input byte yields at most one UTF-16 unit (CP932 has no characters
    // outside the basic plane), so the output never needs more than this.
    out.resize(bytes.size());
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = static_cast<size_t>(out.size()) * 2;

    while (inLeft > 0) {
        size_t r = iconv(cv.get(), &in, &inLeft, &dst, &dstLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // An undecodable byte (or a lead byte cut off at the end): mark it and
            // go on with the very next byte, which may start a valid character.
            if (dstLeft < 2)
                break;
            if (lost)
                *lost = true;
            const char16_t rep = kReplacement;
            memcpy(dst, &rep, 2);
            dst += 2;
            dstLeft -= 2;
            ++in;
            --inLeft;
            iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
        } else {
            break; // E2BIG cannot happen with the bound above
        }
    }
    const qsizetype units = (dst - reinterpret_cast<char*>(out.data())) / 2;
    out.truncate(units);
    return out;
}

// UTF-8 as it is (a byte-order mark already cut off); `lost` when a sequence is invalid.
QString decodeUtf8(QByteArrayView bytes, bool* lost)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString out = dec.decode(bytes);
    if (dec.hasError() && lost)
        *lost = true;
    return out;
}

bool isValidUtf8WithMultibyte(const QByteArray& bytes)
{
    bool multibyte = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            multibyte = true;
            break;
        }
    if (!multibyte)
        return false;
    bool lost = false;
    decodeUtf8(bytes, &lost);
    return !lost;
}

} // namespace

QString fromCp932(const QByteArray& bytes)
{
    return decodeCp932(bytes, nullptr);
}

DecodedText decodeText(const QByteArray& bytes)
{
    DecodedText d;
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(kBom)) {
        d.text = decodeUtf8(QByteArrayView(bytes).sliced(3), &d.lost);
        d.exact = false;
        d.utf8 = true;
        return d;
    }
    if (isValidUtf8WithMultibyte(bytes)) {
        d.text = decodeUtf8(bytes, nullptr);
        d.exact = false;
        d.utf8 = true;
        return d;
    }
    d.text = decodeCp932(bytes, &d.lost);
    d.exact = !d.lost && toCp932(d.text) == bytes;
    return d;
}

QByteArray toCp932(const QString& text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    Iconv cv("CP932", "UTF-16LE");
    if (!cv.valid()) {
        for (QChar c : text)
            out.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
        return out;
    }

    out.resize(text.size() * 2); // at most two bytes per UTF-16 unit
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());

    while (inLeft > 0) {
        size_t r = iconv(cv.get(), &in, &inLeft, &dst, &dstLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if ((errno == EILSEQ || errno == EINVAL) && dstLeft > 0) {
            // A character CP932 lacks becomes one '?'; a surrogate pair is one character.
            *dst++ = '?';
            --dstLeft;
            char16_t unit;
            memcpy(&unit, in, 2);
            size_t skip = 2;
            if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) {
                char16_t next;
                memcpy(&next, in + 2, 2);
                if (next >= 0xDC00 && next <= 0xDFFF)
                    skip = 4;
            }
            in += skip;
            inLeft -= skip;
            iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
        } else {
            break;
        }
    }
    out.truncate(dst - out.data());
    return out;
}

QString cp932Unwritable(const QString& text)
{
    QString out;
    QSet<char32_t> seen;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype len = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            len = 2;
        const QString one = text.mid(i, len);
        i += len;
        if (len == 1 && one.at(0).unicode() < 0x80)
            continue;
        const char32_t cp = len == 2 ? QChar::surrogateToUcs4(one.at(0), one.at(1)) : one.at(0).unicode();
        if (seen.contains(cp))
            continue;
        seen.insert(cp);
        if (toCp932(one) == QByteArrayLiteral("?"))
            out += one;
    }
    return out;
}

bool readFileBytes(const QString& path, QByteArray* bytes)
{
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    if (bytes)
        *bytes = std::move(all);
    return true;
}

bool readTextFile(const QString& path, DecodedText* decoded)
{
    QByteArray bytes;
    if (!readFileBytes(path, &bytes))
        return false;
    if (decoded)
        *decoded = decodeText(bytes);
    return true;
}

bool readTextFile(const QString& path, QString* text)
{
    DecodedText d;
    if (!readTextFile(path, &d))
        return false;
    if (text)
        *text = std::move(d.text);
    return true;
}

QStringList splitTextLines(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            result.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        result.append(text.mid(start));
    return result;
}

bool readTextLines(const QString& path, QStringList* lines)
{
    QString text;
    if (!readTextFile(path, &text))
        return false;
    if (lines)
        *lines = splitTextLines(text);
    return true;
}

bool writeTextFile(const QString& path, const QString& text)
{
    return writeFileBytes(path, toCp932(text));
}

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo(path).isDir())
        return false;
    QSaveFile f(path);
    // Unbuffered, so a full disk shows in the write itself: a buffered write
    // fails only when commit() flushes, and commit() then renames the cut-off
    // temporary file into place all the same.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            f.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!f.flush() || f.error() != QFileDevice::NoError) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

int removeStaleSaveTemps(const QString& folder, const std::function<bool(const QString& target)>& matches)
{
    static const QRegularExpression kTemp(QStringLiteral("^(.+)\\.([A-Za-z]{6})$"));
    // The six letters are drawn at random in both cases; a suffix that reads as a
    // word ("backup", "BACKUP", "Backup") is more likely a copy the user made, and
    // is left alone at the cost of a stray temporary file now and then.
    static const QRegularExpression kWordLike(QStringLiteral("^([a-z]{6}|[A-Z]{6}|[A-Z][a-z]{5})$"));
    const QDir dir(folder);
    int removed = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : entries) {
        if (fi.isSymLink() || !fi.isFile())
            continue;
        const QRegularExpressionMatch m = kTemp.match(fi.fileName());
        if (!m.hasMatch() || kWordLike.match(m.captured(2)).hasMatch() || !matches(m.captured(1)))
            continue;
        if (QFile::remove(fi.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace hk
