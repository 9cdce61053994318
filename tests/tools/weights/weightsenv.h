#pragma once
// One run of the number-weight screens for the tests: an application folder of its
// own, the service doubles, the main window object (its hidden lists are the number
// box, the scratch list and the extra numbers), and stand-ins for the screens the
// weight screens read: the count screen's past-draw table, the details screen with
// its grid and caption label, and the memo with its 43 marks.

#include "core/app.h"
#include "core/appstate.h"
#include "core/memomarks.h"
#include "core/waits.h"
#include "history/fillers.h"
#include "mainwindow/frmmain.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "support/fakes.h"
#include "support/standins.h"
#include "tools/weights/frmest.h"
#include "tools/weights/frmtk.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace hk::test {

// The real draws, newest first, as the past-draw lists show them ("07,13,14,33,39,43").
inline QStringList realDraws(int count = -1)
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << line.mid(1, 17);
    return count < 0 ? out : out.mid(0, count);
}

// How many of `draws` hold number n, counted the plain way, field by field.
inline std::array<int, 43> plainCounts(const QStringList& draws)
{
    std::array<int, 43> c{};
    for (const QString& d : draws)
        for (const QString& f : d.split(QLatin1Char(',')))
            ++c[f.toInt() - 1];
    return c;
}

// The details screen as the statistics screen sees it: a grid whose column 3 holds
// each draw's numbers, a grey end row, and a caption label ending in the row count.
class StandInDetails : public Form {
public:
    StandInDetails() : Form(QStringLiteral("frmJkn"))
    {
        grid = newControl<FlexGrid>(this, "MSFlexGrid2");
        label = newControl<Label>(this, "Label1");
    }
    void show(const QStringList& draws)
    {
        showForm();
        grid->setCols(6);
        grid->setRows(draws.size() + 2);
        grid->setTextMatrix(0, 3, QStringLiteral("過去の出目データ"));
        for (int r = 0; r < draws.size(); ++r)
            grid->setTextMatrix(r + 1, 3, draws[r]);
        label->setCaption(QStringLiteral("「詳細」 条件：全データ データ数：%1").arg(draws.size()));
    }
    FlexGrid* grid = nullptr;
    Label* label = nullptr;
};

// The memo as the weight screens reach it: a window named frmMemo with 43 marks.
class StandInMemo : public Form, public IMemoMarks {
public:
    StandInMemo() : Form(QStringLiteral("frmMemo")) {}
    bool memoMarked(int n) const override { return n >= 1 && n <= 43 && marks[n - 1]; }
    void setMemoMarked(int n, bool on) override
    {
        if (n >= 1 && n <= 43)
            marks[n - 1] = on;
    }
    MemoMarkSet marks{};
    int loads = 0;

protected:
    void Form_Load() override { ++loads; }
};

struct WeightsEnv {
    QTemporaryDir dir;
    FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    StandInTable kosu{QStringLiteral("frmKosu"), kosuListNames()};
    StandInDetails details;
    StandInMemo memo;

    WeightsEnv()
    {
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        main = std::make_unique<frmMain>(app);
        kosu.wireInto(app, false);
        app.windows.addExisting(QStringLiteral("frmJkn"), &details);
        app.windows.addExisting(QStringLiteral("frmMemo"), &memo);
        wireWeightScreens(app);
    }

    ~WeightsEnv()
    {
        // The form registry is shared by the whole test program.
        app.st.bytEnd = 1;
        for (const char* n : {"frmEst", "frmTk"})
            if (Form* f = FormRegistry::find(QString::fromLatin1(n)))
                f->unload();
        for (Form* f : std::initializer_list<Form*>{&kosu, &details, &memo})
            f->unload();
    }

    frmEst& est() { return *findWindowAs<frmEst>(app, QStringLiteral("frmEst")); }
    frmTk& tk() { return *findWindowAs<frmTk>(app, QStringLiteral("frmTk")); }

    // The count screen shows `draws`, then its probability command opens frmEst.
    frmEst& openEst(const QStringList& draws)
    {
        kosu.setColumn(PastCol::Deme, draws);
        kosu.load();
        showWindow(app, QStringLiteral("frmEst"));
        prcWaitEst(app);
        return est();
    }
    // The details screen shows `draws`, then its statistics command opens frmTk.
    frmTk& openTk(const QStringList& draws)
    {
        details.show(draws);
        showWindow(app, QStringLiteral("frmTk"));
        prcWaitTk(app);
        return tk();
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray bytes(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& name, const QByteArray& content) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }
    QStringList& box() { return main->List1; }
};

} // namespace hk::test
