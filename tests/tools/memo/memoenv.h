#pragma once
// One run of the memo window for the tests: an application folder of its own, the
// service doubles, the shared state on its defaults and the memo wired by name.

#include "core/app.h"
#include "core/appstate.h"
#include "core/memomarks.h"
#include "core/waits.h"
#include "platform/form.h"
#include "support/fakes.h"
#include "tools/memo/frmmemo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace hk::test {

struct MemoEnv {
    QTemporaryDir dir;
    FakeServices fx;
    App app;

    MemoEnv()
    {
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        wireMemo(app);
    }

    ~MemoEnv()
    {
        // The form registry is shared by the whole test program.
        app.st.bytEnd = 1;
        if (frmMemo* m = memo(); m && m->isLoaded())
            m->unload();
    }

    frmMemo* memo() { return findWindowAs<frmMemo>(app, QStringLiteral("frmMemo")); }
    frmMemo& open()
    {
        bringUpMemo(app);
        return *memo();
    }

    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QString::fromLatin1(name); }
    QByteArray bytes(const char* name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const char* name, const QByteArray& content) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }
    // A folder in the file's place: it exists but cannot be read or replaced.
    void block(const char* name) const
    {
        QFile::remove(path(name));
        QDir().mkpath(path(name));
    }
    void unblock(const char* name) const { QDir(path(name)).removeRecursively(); }
};

} // namespace hk::test
