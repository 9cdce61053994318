#pragma once
// An App on the test doubles, in a fresh temporary application folder.

#include "core/app.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "platform/textfile.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace hk::test {

struct CoreEnv {
    QTemporaryDir dir;
    FakeServices fakes;
    App app;
    int mainUnloads = 0;
    int infoHides = 0;

    CoreEnv()
    {
        app.svc = fakes.services();
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        app.unloadMain = [this] { ++mainUnloads; };
        app.hideInfo = [this] { ++infoHides; };
    }

    // Sends requests over the network (to the loopback server) instead of the fake.
    void useRealHttp()
    {
        fakes.useRealHttp();
        app.svc = fakes.services();
    }

    ~CoreEnv()
    {
        // The form registry is shared by the whole test program: leave nothing loaded.
        if (app.fWait) {
            unloadWait(app);
            delete app.fWait;
        }
    }

    QString path(const QString& name) const { return app.st.strAppPath + name; }

    bool writeBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return f.write(bytes) == bytes.size();
    }

    QByteArray readBytes(const QString& name) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return f.readAll();
    }

    bool exists(const QString& name) const { return QFile::exists(path(name)); }
};

} // namespace hk::test
