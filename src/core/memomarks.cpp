/*
 * Finds the memo form by its registered name and works on its marks through IMemoMarks. The
 * interface is looked up anew on each call, so no pointer to the window is kept here after it
 * closes.
 */
#include "core/memomarks.h"

#include "core/app.h"
#include "core/waits.h"
#include "platform/form.h"

namespace hk {

namespace {
const QString& memoName()
{
    static const QString n = QStringLiteral("frmMemo");
    return n;
}
} // namespace

bool bringUpMemo(App& app)
{
    if (Form* memo = FormRegistry::find(memoName())) {
        memo->setFormWindowState(FormWindowState::Normal);
        return true;
    }
    if (!showWindow(app, memoName()))
        return false;
    prcWaitMemo(app);
    return true;
}

IMemoMarks* memoMarks(App& app)
{
    if (!fncFormLoaded(app, memoName()))
        return nullptr;
    // The cast gives null when the window found does not implement IMemoMarks, so callers test the
    // pointer.
    return dynamic_cast<IMemoMarks*>(findWindow(app, memoName()));
}

MemoMarkSet readMemoMarks(App& app)
{
    // Starts with every mark false, which is the result when there is no memo to ask.
    MemoMarkSet out{};
    if (IMemoMarks* m = memoMarks(app))
        for (int n = 1; n <= 43; ++n)
            out[n - 1] = m->memoMarked(n);
    return out;
}

bool anyMemoMark(App& app)
{
    for (bool b : readMemoMarks(app))
        if (b)
            return true;
    return false;
}

bool writeMemoMarks(App& app, const MemoMarkSet& marks)
{
    IMemoMarks* m = memoMarks(app);
    if (!m)
        return false;
    for (int n = 1; n <= 43; ++n)
        m->setMemoMarked(n, marks[n - 1]);
    return true;
}

} // namespace hk
