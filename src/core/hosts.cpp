/*
 * Builds each address from a host and a fixed path. The override is read from the environment
 * again on every call, and while it is set the maker and all four mirrors resolve to that one
 * server.
 */
#include "core/hosts.h"

#include <QtGlobal>

namespace hk::hosts {

namespace {

// Our own deployment's hosts. They sit under the reserved example.jp domain until a
// real server is set up; HOSHIKAZU_SERVER points a run at a working one.
const char* const kMaker = "http://www.hoshikazu.example.jp";
const char* const kMirrors[4] = {
    "http://loto6-m1.hoshikazu.example.jp",
    "http://loto6-m2.hoshikazu.example.jp",
    "http://loto6-m3.hoshikazu.example.jp",
    "http://loto6-m4.hoshikazu.example.jp",
};

} // namespace

QString serverOverride()
{
    QString s = qEnvironmentVariable("HOSHIKAZU_SERVER").trimmed();
    // The paths appended later bring their own leading slash. A value of slashes alone ends up
    // empty and so counts as no override.
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

QString makerHost()
{
    const QString o = serverOverride();
    return o.isEmpty() ? QString::fromLatin1(kMaker) : o;
}

QString mirrorHost(int k)
{
    const QString o = serverOverride();
    if (!o.isEmpty())
        return o;
    // An index outside 1 to 4 falls back to mirror 1, which keeps k - 1 inside the table.
    if (k < 1 || k > 4)
        k = 1;
    return QString::fromLatin1(kMirrors[k - 1]);
}

QStringList historyPageUrls()
{
    // Under an override the four mirror entries are identical, so only two different addresses
    // remain.
    return {
        mirrorHost(1) + QStringLiteral("/sogo.html"),
        makerHost() + QStringLiteral("/loto6/sogo.html"),
        mirrorHost(2) + QStringLiteral("/sogo.html"),
        mirrorHost(3) + QStringLiteral("/sogo.html"),
        mirrorHost(4) + QStringLiteral("/sogo.html"),
    };
}

QString noticePageUrl() { return makerHost() + QStringLiteral("/Hoshikazu/start-up0002.html"); }
QString helpPageUrl() { return makerHost() + QStringLiteral("/Hoshikazu/shiyouhou.html"); }
QString timeSourceUrl1() { return makerHost() + QStringLiteral("/Hoshikazu/time/"); }
QString timeSourceUrl2() { return mirrorHost(2) + QStringLiteral("/"); }

} // namespace hk::hosts
