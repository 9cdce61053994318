#include "platform/realservices.h"
#include "platform/textfile.h"

#include <QStringDecoder>

#include <curl/curl.h>

#include <mutex>

namespace hk {

namespace {

// Pages the program reads are a few hundred kilobytes at most; anything far
// larger is not a page of ours and is cut off rather than filling the memory.
constexpr size_t kMaxBody = 32u * 1024u * 1024u;

struct Transfer {
    QByteArray body;
    QByteArray date;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (static_cast<size_t>(t->body.size()) + n > kMaxBody) {
        t->tooLarge = true;
        return 0; // aborts the transfer
    }
    t->body.append(data, static_cast<qsizetype>(n));
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const QByteArray line(data, static_cast<qsizetype>(n));
    if (line.startsWith("HTTP/")) {
        // A new response begins (after a redirect or a 100 Continue): only the
        // last response's headers count.
        t->date.clear();
    } else if (line.size() > 5 && line.left(5).compare("date:", Qt::CaseInsensitive) == 0) {
        t->date = line.mid(5).trimmed();
    }
    return n;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

namespace {

// The charset a Content-Type header names, in lower case without quotes; "" when none.
QByteArray charsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.size() > 8 && p.left(8).compare("charset=", Qt::CaseInsensitive) == 0) {
            QByteArray cs = p.mid(8).trimmed();
            if (cs.size() >= 2 && cs.startsWith('"') && cs.endsWith('"'))
                cs = cs.mid(1, cs.size() - 2);
            return cs.trimmed().toLower();
        }
    }
    return QByteArray();
}

bool isShiftJisName(const QByteArray& cs)
{
    static const char* const names[] = {"shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji",
                                        "csshiftjis", "windows-31j", "cp932", "windows-932", "ms932"};
    for (const char* n : names)
        if (cs == n)
            return true;
    return false;
}

} // namespace

QString decodeHttpBody(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray cs = charsetOf(contentType);
    // A page that says it is Shift-JIS is read so even when its bytes would also
    // pass as UTF-8; the callers' own reading of the page depends on it.
    if (!body.isEmpty() && isShiftJisName(cs))
        return fromCp932(body);
    return decodeHttpBody(body);
}

QString decodeHttpBody(const QByteArray& body)
{
    if (body.isEmpty())
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return fromCp932(body);
}

CurlHttp::CurlHttp()
{
    globalInit();
}

HttpResult CurlHttp::get(const QString& url, int timeoutMs)
{
    return get(url, timeoutMs, {});
}

HttpResult CurlHttp::get(const QString& url, int timeoutMs, const std::function<bool()>& keepWaiting)
{
    HttpResult result;
    globalInit();
    if (keepWaiting && !keepWaiting()) {
        result.abandoned = true;
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl)
        return result;
    CURLM* multi = curl_multi_init();
    if (!multi) {
        curl_easy_cleanup(curl);
        return result;
    }

    Transfer t;
    const QByteArray u = url.trimmed().toUtf8();
    const long timeout = timeoutMs > 0 ? timeoutMs : 1;
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // One time-out for the whole request: resolving, connecting, sending and
    // receiving together never take longer than the caller allowed.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    // Time-outs must not use signals: the program has a window thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Only web pages: a URL from a user's file must not read local files or
    // talk other protocols, also not through a redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // The loopback address is never sent through a proxy from the environment.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);

    // The transfer runs in short slices on the calling (window) thread: between
    // two slices the caller pumps its messages, so the windows stay painted and
    // a cancel is seen within a slice.
    curl_multi_add_handle(multi, curl);
    CURLcode rc = CURLE_FAILED_INIT;
    bool abandoned = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        int queued = 0;
        bool done = false;
        while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
            if (m->msg == CURLMSG_DONE && m->easy_handle == curl) {
                rc = m->data.result;
                done = true;
            }
        }
        if (done || running == 0)
            break;
        if (keepWaiting && !keepWaiting()) {
            abandoned = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, keepWaiting ? 20 : 1000, nullptr);
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* ctype = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &ctype);
    const QByteArray contentType(ctype ? ctype : "");
    curl_multi_remove_handle(multi, curl);
    curl_easy_cleanup(curl);
    curl_multi_cleanup(multi);

    if (abandoned) {
        result.abandoned = true;
        return result;
    }
    if (rc != CURLE_OK || status == 0) {
        // An interrupted transfer counts as nothing fetched.
        return HttpResult{};
    }
    result.ok = true;
    result.status = static_cast<int>(status);
    result.body = t.body;
    result.text = decodeHttpBody(t.body, contentType);
    result.dateHeader = QString::fromLatin1(t.date);
    return result;
}

} // namespace hk
