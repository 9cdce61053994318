#pragma once
// One run of the sum distribution screen for the tests: the service doubles, the
// shared state on its defaults, the main window's hidden lists, and stand-ins for
// the windows the screen reaches by name: the sum screen "frmSosu" (a window with
// controls under the names the screen reads and writes), the count screen, the
// details screen and the search menu.

#include "core/app.h"
#include "core/appstate.h"
#include "core/http.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "core/windows.h"
#include "mainwindow/frmmain.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "support/fakes.h"
#include "tools/sumdist/frmsdata.h"

#include <QLocale>

#include <functional>
#include <memory>

namespace hk::test {

// The sum screen as the distribution screen sees it.
class SumScreenStandIn : public Form {
public:
    explicit SumScreenStandIn(App& app) : Form(QStringLiteral("frmSosu")), app_(app)
    {
        List1 = newControl<ListBox>(this, "List1");
        List5 = newControl<ListBox>(this, "List5");
        for (const char* n : {"Label108", "Label109", "Label115", "Label116", "Label117", "Label118",
                              "Label119", "Label120", "Label121", "Label131", "Label134", "Label12",
                              "Label24", "Label123", "Label124", "Label125", "Label126", "Label127",
                              "Label128", "Label129", "Label132", "Label135", "Label15", "Label27",
                              "Label136", "Label137", "Label138", "Label139", "Label140", "Label141"})
            newControl<hk::Label>(this, n);
        Check3 = newControl<CheckBox>(this, "Check3");
        // The sum mode buttons share one name and differ by index.
        for (int i = 0; i <= 8; ++i) {
            auto* o = newControl<OptionButton>(this, "Option1");
            o->setIndex(i);
            o->Click = [this, i] { app_.st.bytSosuMode = uint8_t(i); };
            Option1.add(i, o);
        }
        UpDown11 = newControl<UpDown>(this, "UpDown11");
        UpDown12 = newControl<UpDown>(this, "UpDown12");
        UpDown13 = newControl<UpDown>(this, "UpDown13");
        for (UpDown* u : {UpDown11, UpDown12, UpDown13})
            u->setRange(0, 9);
    }

    hk::Label* label(const char* name) const { return findChild<hk::Label*>(QString::fromLatin1(name)); }

    // Fills the table: one row per sum, newest first.
    void setSums(const QStringList& sums)
    {
        List1->clear();
        List5->clear();
        for (const QString& s : sums) {
            List1->addItem(s);
            List5->addItem(QStringLiteral("大安"));
        }
        app_.st.intListCount = int16_t(sums.size());
    }

    // The sum screen's "総数の分布(&R)".
    void openDistribution()
    {
        AppState& st = app_.st;
        st.bytMouseDown = 0;
        if (st.bytBusy == 1)
            return;
        st.bytBusy = 1;
        if (st.bytSdataOpen == 0) {
            st.bytSdataEnd = 0;
            if (!fncFormLoaded(app_, QStringLiteral("frmSdata"))) {
                showWindow(app_, QStringLiteral("frmSdata"));
                prcWaitSdata(app_);
                if (st.bytEnd == 1 || st.bytErr == 1) {
                    st.bytBusy = 0;
                    st.bytErr = 0;
                    if (Form* f = findWindow(app_, QStringLiteral("frmSdata")))
                        f->unload();
                }
            }
        }
        st.bytBusy = 0;
    }

    ListBox* List1;
    ListBox* List5;
    CheckBox* Check3;
    ControlArray<OptionButton> Option1;
    UpDown* UpDown11;
    UpDown* UpDown12;
    UpDown* UpDown13;

private:
    App& app_;
};

// A window whose load can be made to fail, as the count screen's does.
class LoadingStandIn : public Form {
public:
    LoadingStandIn(App& app, const QString& name) : Form(name), app_(app) {}
    std::function<void()> onLoad;
    int loads = 0;

protected:
    void Form_Load() override
    {
        ++loads;
        if (onLoad)
            onLoad();
    }

private:
    App& app_;
};

struct SdataEnv {
    FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<SumScreenStandIn> sosu;
    std::unique_ptr<LoadingStandIn> kosu;
    std::unique_ptr<LoadingStandIn> jkn;

    SdataEnv()
    {
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        AppState& st = app.st;
        st.strPi = QString(2048, QLatin1Char('1'));
        st.strFibo = QString(1071, QLatin1Char('1'));
        st.intRndDegree = 1;
        st.lngRendaWait = 0;
        st.bytWordNum = 3;
        st.bytSound = 1;
        st.lngTimeOut = 1000;
        main = std::make_unique<frmMain>(app);
        app.fMain = main.get();
        sosu = std::make_unique<SumScreenStandIn>(app);
        kosu = std::make_unique<LoadingStandIn>(app, QStringLiteral("frmKosu"));
        jkn = std::make_unique<LoadingStandIn>(app, QStringLiteral("frmJkn"));
        app.windows.addExisting(QStringLiteral("frmSosu"), sosu.get());
        sosu->load();
        sosu->label("Label108")->setCaption(QStringLiteral("総データ ＞"));
        sosu->label("Label109")->setCaption(QStringLiteral("月木データ"));
        wireSumDist(app);
        // The web servers' clocks agree with the PC's.
        fx.http.handler = [this](const QString&, int) {
            const QDateTime gmt = fx.clock.now().addSecs(-9 * 3600);
            return FakeHttp::page(QString(), 200,
                                  QLocale::c().toString(gmt, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")));
        };
    }

    ~SdataEnv()
    {
        // The form registry is shared by the whole test program: leave nothing loaded.
        for (const char* n : {"frmSdata", "frmKosu", "frmJkn", "frmMenu"})
            if (Form* f = FormRegistry::find(QString::fromLatin1(n)))
                f->unload();
        unloadWait(app);
        sosu->unload();
        app.windows.remove(QStringLiteral("frmSdata"));
        delete app.fWait;
        app.fWait = nullptr;
    }

    void wireCountScreen() { app.windows.addExisting(QStringLiteral("frmKosu"), kosu.get()); }
    void wireDetails() { app.windows.addExisting(QStringLiteral("frmJkn"), jkn.get()); }

    frmSdata& sd() { return *findWindowAs<frmSdata>(app, QStringLiteral("frmSdata")); }
    void open() { sosu->openDistribution(); }
    QStringList texts() const { return fx.msg.texts(); }
};

} // namespace hk::test
