#pragma once
// A virtual X display of a test's own (Xvfb -displayfd): the server picks a display
// number no other server holds and names it only once it takes connections, so
// tests running at once never share a server and never meet one that is not up.
//
//   hk::test::VirtualDisplay x;
//   if (!x.available()) GTEST_SKIP() << "needs Xvfb";
//   ASSERT_TRUE(x.isRunning());
//   env.insert("DISPLAY", x.name());

#include <QProcess>
#include <QString>

namespace hk::test {

class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& screen = QStringLiteral("1280x1024x24"));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Xvfb is on the PATH (scripts/setup installs it).
    static bool available();
    // False when the server did not come up (nothing is recorded: the test decides).
    bool isRunning() const { return !name_.isEmpty(); }
    QString name() const { return name_; } // ":N"

private:
    QProcess server_;
    QString name_;
};

} // namespace hk::test
