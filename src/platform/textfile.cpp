#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

QString fromCp932(const QByteArray& bytes)
{
    QString out;
    if (bytes.isEmpty())
        return out;
    Iconv cv("UTF-16LE", "CP932");
    if (!cv.valid()) {
        // Without a converter only plain ASCII can be read faithfully.
        out.reserve(bytes.size());
        for (char c : bytes)
            out.append(static_cast<unsigned char>(c) < 0x80 ? QChar(c) : QChar(kReplacement));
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

bool readTextFile(const QString& path, QString* text)
{
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    if (text)
        *text = fromCp932(bytes);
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
    if (QFileInfo(path).isDir())
        return false;
    QSaveFile f(path);
    // Unbuffered, so a full disk shows in the write itself: a buffered write
    // fails only when commit() flushes, and commit() then renames the cut-off
    // temporary file into place all the same.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = toCp932(text);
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

} // namespace hk
