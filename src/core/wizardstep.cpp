#include "core/wizardstep.h"

#include "core/app.h"
#include "core/commandguard.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "core/windows.h"
#include "platform/form.h"

#include <initializer_list>

namespace hk {

namespace {

const QString kData = QStringLiteral("frmData");
const QString kSum = QStringLiteral("frmSosu");
const QString kCount = QStringLiteral("frmKosu");
const QString kMain = QStringLiteral("frmMain");

Form* loadedForm(const QString& name)
{
    Form* f = FormRegistry::find(name);
    return f && f->isLoaded() ? f : nullptr;
}

bool standsFilled(const Form* f)
{
    if (!f || !f->isLoaded())
        return false;
    const auto* s = dynamic_cast<const IWizardScreen*>(f);
    return !s || s->standsFilled();
}

uint8_t stepOf(const Form* f)
{
    const QString n = f->objectName();
    return n == kData ? 1 : n == kSum ? 2 : n == kCount ? 3 : 5;
}

void landOn(App& app, Form* target)
{
    AppState& st = app.st;
    const QString name = target->objectName();
    // What stays loaded behind the screen landed on: the sum screen behind the
    // count screen, the count screen behind the main window.
    const bool keepSum = name == kCount || name == kMain;
    const bool keepCount = name == kMain;
    if (name != kData)
        closeWizardScreen(app, kData);
    if (name != kSum) {
        if (Form* s = loadedForm(kSum); s && (!keepSum || !standsFilled(s)))
            closeWizardScreen(app, kSum);
        else if (s)
            s->hideForm();
    }
    if (name != kCount) {
        if (Form* c = loadedForm(kCount); c && (!keepCount || !standsFilled(c)))
            closeWizardScreen(app, kCount);
        else if (c)
            c->hideForm();
    }
    if (name != kMain)
        if (Form* m = loadedForm(kMain))
            m->hideForm();
    target->setEnabled(true);
    target->showForm();
    // How far the wizard got: a step that failed did not get past the screen the
    // user is back on. The main window keeps its count (before the first condition
    // setting it is not 5).
    if (name != kMain)
        st.bytWizStep = stepOf(target);
    if (name == kSum)
        st.bytSosuGamen = 1;
    else if (name == kCount) {
        st.bytSosuGamen = 0;
        st.bytKosuGamen = 1;
    }
}

bool ending(const App& app)
{
    const AppState& st = app.st;
    return st.bytEnd == 1 || st.bytEndErr == 1 || !loadedForm(kMain);
}

} // namespace

WizardStep::WizardStep(App& app, Form* from)
    : app_(app), from_(from), outermost_(app.wizardStepDepth++ == 0)
{
}

WizardStep::~WizardStep()
{
    if (outermost_) {
        // The landing pumps (a fresh opening of the data-count screen waits for it):
        // a click there would start a step of its own, whose screen the landing
        // then overrides. The step keeps every command out until it has landed;
        // the openings run in it see the depth and leave the flag alone.
        AppState& st = app_.st;
        const uint8_t busyBefore = st.bytBusy;
        st.bytBusy = 1;
        settleWizard(app_, from_.data());
        st.bytBusy = busyBefore;
    }
    --app_.wizardStepDepth;
}

void clearBusyOutsideStep(App& app)
{
    if (app.wizardStepDepth == 0)
        CommandGuard::clearBusy(app.st);
}

void settleWizard(App& app, Form* from)
{
    AppState& st = app.st;
    if (ending(app))
        return;
    Form* main = loadedForm(kMain);
    // A screen whose opening stopped stays loaded but empty; a later step would only
    // show it again as it is.
    for (const QString& n : {kData, kSum, kCount})
        if (Form* f = loadedForm(n); f && !f->isVisible() && !standsFilled(f))
            closeWizardScreen(app, n);
    std::vector<Form*> shown;
    for (const QString& n : {kData, kSum, kCount, kMain})
        if (Form* f = loadedForm(n); f && f->isVisible())
            shown.push_back(f);
    const auto mainMayStand = [&] { return from == main || st.bytWizStep == 5 || st.bytWizStep == 0; };
    if (shown.size() == 1 && standsFilled(shown.front()) && (shown.front() != main || mainMayStand())) {
        // The step ended where it should.
        shown.front()->setEnabled(true);
        unloadWait(app);
        st.bytErr = 0;
        return;
    }

    // The step did not end on one usable screen: whatever it left is given up.
    unloadWait(app);
    st.bytErr = 0;
    Form* target = nullptr;
    if (standsFilled(from) && (from != main || mainMayStand()))
        target = from;
    for (const QString& n : {kSum, kCount, kData})
        if (!target)
            if (Form* f = loadedForm(n); standsFilled(f))
                target = f;
    if (target) {
        landOn(app, target);
        return;
    }
    closeWizardScreen(app, kSum);
    closeWizardScreen(app, kCount);
    closeWizardScreen(app, kData);
    if (main)
        main->hideForm();
    st.bytWizStep = 1;
    if (showWindow(app, kData))
        prcWaitData(app);
    if (ending(app))
        return;
    if (Form* d = loadedForm(kData); d && standsFilled(d) && d->isVisible())
        return;
    // The data-count screen could not open either: the main window is the last
    // place a user can act from.
    closeWizardScreen(app, kData);
    if (Form* m = loadedForm(kMain)) {
        st.bytErr = 0;
        m->setEnabled(true);
        m->showForm();
    }
}

void closeWizardScreen(App& app, const QString& name)
{
    Form* f = loadedForm(name);
    if (!f)
        return;
    AppState& st = app.st;
    if (name == kData)
        st.bytDataUnload = 1;
    else if (name == kSum)
        st.bytSosuUnload = 1;
    else if (name == kCount)
        st.bytKosuUnload = 1;
    f->unload();
}

} // namespace hk
