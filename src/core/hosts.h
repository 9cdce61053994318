#pragma once
// Every address the program contacts, built in one place. The environment variable
// HOSHIKAZU_SERVER (for example "http://127.0.0.1:8080") replaces every host at once,
// so a local run or a test sends all requests to one server.

#include <QString>
#include <QStringList>

namespace hk::hosts {

// The maker's web server and the four draw-history mirrors, without a trailing "/".
QString makerHost();
QString mirrorHost(int k);  // k = 1..4

// The five draw-history page addresses, in the order the update tries them:
// mirror 1, the maker's host under "/loto6/", mirrors 2 to 4.
QStringList historyPageUrls();

// The start-up notice page: maker + "/Hoshikazu/start-up0002.html".
QString noticePageUrl();
// The help page: maker + "/Hoshikazu/shiyouhou.html".
QString helpPageUrl();
// First time source: a fixed page on the maker's server.
QString timeSourceUrl1();
// Second time source: the root of mirror 2.
QString timeSourceUrl2();

// The override in force ("" when none): HOSHIKAZU_SERVER without trailing slashes.
QString serverOverride();

} // namespace hk::hosts
