#include "support/virtualdisplay.h"

#include "support/fixtureserver.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace hk::test {

bool VirtualDisplay::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

VirtualDisplay::VirtualDisplay(const QString& screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    // A test program that dies must not leave its server behind.
    server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(15000);
    while (!server_.canReadLine() && server_.state() == QProcess::Running && !deadline.hasExpired())
        server_.waitForReadyRead(100);
    if (server_.canReadLine())
        name_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine()).trimmed();
}

VirtualDisplay::~VirtualDisplay()
{
    endProcess(server_);
}

} // namespace hk::test
