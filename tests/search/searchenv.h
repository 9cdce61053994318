#pragma once
// One run of the search window for the tests: the service doubles, the main window's
// hidden lists, and stand-ins for the sum and count screens whose tables the real
// fillers filled from the real history; the count screen's stand-in carries the
// trail labels, the statistic choice and a statistics panel the narrowing reaches.

#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/settings.h"
#include "core/waits.h"
#include "mainwindow/frmmain.h"
#include "platform/controls.h"
#include "search/frmsearch.h"
#include "support/fakes.h"
#include "support/realtables.h"
#include "support/standins.h"

#include <QTemporaryDir>

#include <array>
#include <memory>

namespace hk::test {

class FakeStatPanel : public IStatPanel {
public:
    std::array<std::array<uint32_t, 43>, 2> back{};
    std::array<std::array<QString, 43>, 2> captions;
    QString frame, average;
    int paints = 0;
    QString caption(Part p, int i) const override { return captions[size_t(p)][size_t(i)]; }
    void setCaption(Part p, int i, const QString& text) override { captions[size_t(p)][size_t(i)] = text; }
    void setBackColor(Part p, int i, uint32_t color) override
    {
        back[size_t(p)][size_t(i)] = color;
        ++paints;
    }
    void setForeColor(Part, int, uint32_t) override {}
    int left(Part, int) const override { return 0; }
    int width(Part, int) const override { return 300; }
    void setLeft(Part, int, int) override {}
    void setWidth(Part, int, int) override {}
    void bringToFront(Part, int) override {}
    void sendToBack(Part, int) override {}
    void setFrameCaption(const QString& text) override { frame = text; }
    void setAverageCaption(const QString& text) override { average = text; }
};

struct SearchEnv {
    QTemporaryDir dir;
    FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    StandInTable sosu{QStringLiteral("frmSosu"), sosuListNames()};
    StandInTable kosu{QStringLiteral("frmKosu"), kosuListNames()};
    FakeStatPanel panel;
    int mainUnloads = 0;
    // The count screen's trail labels and statistic choice (on the stand-in).
    Label *Label31 = nullptr, *Label73 = nullptr, *Label42 = nullptr, *Label30 = nullptr, *Label16 = nullptr;
    std::array<OptionButton*, 3> Option5{};

    explicit SearchEnv(int rows = 300)
    {
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        app.appDir = dir.path();
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        main = std::make_unique<frmMain>(app);
        app.fMain = main.get();
        app.unloadMain = [this] {
            ++mainUnloads;
            app.st.bytEnd = 1;
        };
        sosu.wireInto(app, true);
        kosu.wireInto(app, false);
        app.screens.kosuPanel = &panel;
        fillRealTable(app, sosu, true, rows);
        sosu.hide();
        sosu.unload();
        fillRealTable(app, kosu, false, rows);
        app.st.bytSosuGamen = 0;
        Label31 = newControl<Label>(&kosu, "Label31");
        Label73 = newControl<Label>(&kosu, "Label73");
        Label42 = newControl<Label>(&kosu, "Label42");
        Label30 = newControl<Label>(&kosu, "Label30");
        Label16 = newControl<Label>(&kosu, "Label16");
        for (Label* l : {Label31, Label73, Label42, Label30, Label16})
            l->setAutoSize(true);
        Label31->setLeft(120);
        Label31->setCaption(QStringLiteral("月木データ"));
        Label42->setCaption(QStringLiteral("選択した絞り込み条件"));
        for (int i = 0; i < 3; ++i) {
            Option5[size_t(i)] = newControl<OptionButton>(&kosu, "Option5");
            Option5[size_t(i)]->setIndex(i);
        }
        Option5[0]->setValue(true);
        wireSearch(app);
    }

    ~SearchEnv()
    {
        app.st.bytEnd = 1;
        if (Form* f = FormRegistry::find(QStringLiteral("frmSearch")))
            f->unload();
        sosu.unload();
        kosu.unload();
        app.windows.remove(QStringLiteral("frmSearch"));
        app.fMain = nullptr;
        main.reset();
        delete app.fWait;
    }

    frmSearch& s() { return *findWindowAs<frmSearch>(app, QStringLiteral("frmSearch")); }

    // As the count screen's "検索(&V)" opens it: the count screen on show.
    frmSearch& openFromCount()
    {
        if (sosu.isLoaded())
            sosu.hide();
        kosu.show();
        return openSearch();
    }
    // As the sum screen's "検索(&Q)" opens it: the sum screen loaded and on show.
    frmSearch& openFromSum()
    {
        if (!sosu.isLoaded())
            sosu.load();
        sosu.show();
        return openSearch();
    }
    frmSearch& openSearch()
    {
        app.st.bytBusy = 1;
        showWindow(app, QStringLiteral("frmSearch"));
        prcWaitSearch(app);
        app.st.bytBusy = 0;
        return s();
    }

    QStringList kosuColumn(PastCol c) const
    {
        QStringList l;
        for (int i = 0; i < kosu.rowCount(); ++i)
            l << kosu.cell(c, i);
        return l;
    }
};

} // namespace hk::test
