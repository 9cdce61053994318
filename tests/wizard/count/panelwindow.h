#pragma once
// The count screen on the real history for the panel's window tests: the shared
// state of the fixture history, a main window for the number box, the count screen
// opened through the panel's steps of the opening, and stand-ins for the details
// screen and the search menu that record what they were handed.

#include "core/app.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "history/fillers.h"
#include "mainwindow/frmmain.h"
#include "panelenv.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "wizard/count/frmkosu.h"
#include "wizard/count/kosupanel_table.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace hk::test {

// The details screen: a grid whose rows say how many draws it found.
class StandInDetails : public Form {
public:
    StandInDetails() : Form(QStringLiteral("frmJkn"))
    {
        grid = newControl<FlexGrid>(this, "MSFlexGrid2");
    }
    FlexGrid* grid;
    int draws = 5;     // data rows the grid shows when it loads
    int opened = 0;

protected:
    void Form_Load() override
    {
        ++opened;
        grid->setRows(draws + 2);
    }
};

// The popup-menu window with its search menu; a chooser records what each popup
// offered and chooses nothing.
class StandInMenu : public Form {
public:
    StandInMenu() : Form(QStringLiteral("frmMenu"))
    {
        mnuSearch = new PopupMenu(this);
        mnuSearch->setObjectName(QStringLiteral("mnuSearch"));
        mnuSearch->addItem(QStringLiteral("mnuUp"), QStringLiteral("上を検索(&U)"));
        mnuSearch->addItem(QStringLiteral("mnuDown"), QStringLiteral("下を検索(&D)"));
        mnuSearch->addSeparator(QStringLiteral("Sep1"));
        mnuSearch->addItem(QStringLiteral("mnuJkn"), QStringLiteral("「詳細」フォーム(&Z)"));
    }
    PopupMenu* mnuSearch;
};

class PanelWindowTest : public ::testing::Test {
protected:
    FakeServices fakes;
    App app;
    QTemporaryDir dir;
    std::unique_ptr<frmMain> main;
    frmKosu* k = nullptr;
    int endCalls = 0;
    QList<QStringList> popups;

    void SetUp() override
    {
        app.svc = fakes.services();
        loadRealHistory(app, fakes);
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        QDir().mkpath(dir.path() + QStringLiteral("/DataFolder"));
        app.st.intSelCnt = 30;
        main = std::make_unique<frmMain>(app);
        app.fMain = main.get();
        app.unloadMain = [this] {
            ++endCalls;
            app.st.bytEnd = 1;
        };
        wireCountScreen(app);
        k = app.windows.as<frmKosu>(QStringLiteral("frmKosu"));
        PopupMenu::setChooser([this](const PopupMenu& m) {
            popups.append(m.visibleItems());
            return QString();
        });
    }

    void TearDown() override
    {
        PopupMenu::setChooser(nullptr);
        app.st.bytEnd = 1;
        for (const QString& n : FormRegistry::loadedNames()) {
            if (Form* f = FormRegistry::find(n))
                f->unload();
        }
        delete app.fWait;
        app.fWait = nullptr;
    }

    // Opens the count screen as the wizard does (its opening fills the panel).
    void open()
    {
        k->load();
        ASSERT_EQ(app.st.bytKosuGamen, 1);
        fakes.msg.clear();
    }

    std::unique_ptr<StandInDetails> jkn;
    std::unique_ptr<StandInMenu> mnu;
    StandInDetails& details()
    {
        if (!jkn) {
            jkn = std::make_unique<StandInDetails>();
            app.windows.addExisting(QStringLiteral("frmJkn"), jkn.get());
        }
        return *jkn;
    }
    StandInMenu& menu()
    {
        if (!mnu) {
            mnu = std::make_unique<StandInMenu>();
            app.windows.addExisting(QStringLiteral("frmMenu"), mnu.get());
        }
        return *mnu;
    }

    KosuTable table() const { return readKosuTable(*k); }
    int rows() const { return k->List4->listCount(); }
    QStringList box() const { return main->List1; }
    Color back(Label* l) const { return l->backColor(); }
};

} // namespace hk::test
