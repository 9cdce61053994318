// The count screen's side of the details hand-over (double-clicks on header labels,
// list rows and statistics labels, and "詳細(&W)") and of the right-click search
// menu. Both screens open by name; when they are not part of the build the openers
// do nothing.

#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "core/commandguard.h"
#include "core/msg.h"
#include "core/waits.h"
#include "core/windows.h"
#include "wizard/count/kosupanel_openers.h"

namespace hk {

// ---- details screen -----------------------------------------------------------

bool frmKosu::askExact(ValueRule rule)
{
    // The answer is kept in the shared state, one flag for each rule that has a question; a false
    // return means the caller must not open anything.
    AppState& st = app_.st;
    const QString q = openerQuestion(rule);
    // Trimmed and Exact have no question, so they go straight on and leave the stored answers
    // alone.
    if (q.isEmpty())
        return true;
    // Once the program is ending no box is put up, and the opening is dropped as if cancelled.
    if (st.bytEnd == 1)
        return false;
    const MsgAnswer a = msgBox(app_, q, MsgIcon::Question, MsgButtons::YesNoCancel);
    if (a == MsgAnswer::Cancel)
        return false;
    // Cancel has already left, so anything but Yes is a No. The last branch can only be Getsurei,
    // the third rule with a question.
    const uint8_t v = a == MsgAnswer::Yes ? 1 : 0;
    if (rule == ValueRule::Kaisu)
        st.bytKaisuKanzen = v;
    else if (rule == ValueRule::Hiduke)
        st.bytHinichiKanzen = v;
    else
        st.bytGetureiKanzen = v;
    return true;
}

// Reads back what askExact stored, so it has to be called after it. Rules without a question give
// false, which their value helpers ignore.
bool frmKosu::exactAnswer(ValueRule rule) const
{
    const AppState& st = app_.st;
    switch (rule) {
    case ValueRule::Kaisu: return st.bytKaisuKanzen == 1;
    case ValueRule::Hiduke: return st.bytHinichiKanzen == 1;
    case ValueRule::Getsurei: return st.bytGetureiKanzen == 1;
    default: return false;
    }
}

// Callers set strJknValue and clear bytJknClose first; the code and kind join them in the state
// before the screen is shown. A closeBelow of 0 skips the row test.
void frmKosu::openDetails(uint8_t code, uint8_t kind, int closeBelow)
{
    AppState& st = app_.st;
    st.bytJknColumn = code;
    st.bytJknMatch = kind;
    if (!showWindow(app_, QStringLiteral("frmJkn")))
        return;
    prcWaitJkn(app_);
    Form* jkn = findWindow(app_, QStringLiteral("frmJkn"));
    if (closeBelow > 0 && jkn) {
        // With closeBelow 4, a grid of 3 rows asks for the close and one of 4 rows stays open.
        auto* grid = jkn->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid2"));
        if (grid && grid->rows() < closeBelow)
            st.bytJknClose = 1;
    }
    // Tested apart from the row count, so a close flag raised while the screen was opening is
    // honoured too, even with closeBelow 0.
    if (st.bytJknClose == 1) {
        if (jkn && jkn->isLoaded())
            jkn->unload();
        // Cleared so that this close does not carry over to the next opening.
        st.bytJknClose = 0;
        showAgain();
        st.bytKosuGamen = 1;
    }
}

void frmKosu::headerLabel_DblClick(const QString& label)
{
    AppState& st = app_.st;
    // The selections go even when the label turns out to have no opener or bytMouseDown holds the
    // command back.
    prcKosuSelClear();
    prcKosuListSelClear();
    const HeaderOpener* o = findHeaderOpener(label);
    if (!o || st.bytMouseDown == 1)
        return;
    CommandGuard opening(st, nullptr, CommandGuard::Press);
    ListBox* list = panelList(o->list);
    // The row count is tested first, so the user is not asked about a list with fewer than two
    // rows.
    if (list->listCount() < 2 || !askExact(o->rule)) {
        opening.finish();
        return;
    }
    const bool exact = exactAnswer(o->rule);
    st.bytJknClose = 0;
    st.strJknValue = labelDetailsValue(o->rule, panelLabel(label)->caption(), exact);
    bool found = false;
    // Stops at the first match. The row count is read again each round because doEvents can let
    // other code change the list.
    for (int r = 0; r < list->listCount() && !found; ++r) {
        doEvents(app_);
        found = labelValueInRow(o->rule, st.strJknValue, list->list(r), exact);
    }
    if (!found) {
        unloadWait(app_);
        // The guard is finished before the box, so it is not held while the box waits for the
        // user.
        opening.finish();
        msgBox(app_, QStringLiteral("リストに一致するデータがありません。"), MsgIcon::Information);
        return;
    }
    openDetails(o->code, o->kind, 0);
}

// Puts the list's row back after the selections were cleared; the Click this raises
// is absorbed through bytJknFromList. With no row there is nothing to put back and
// no Click to absorb the flag, so it is left clear.
void frmKosu::restoreOpenerRow(ListBox* list)
{
    // The index is taken before the clearing call, which is there to drop it.
    const int r = list->listIndex();
    prcKosuListSelClear();
    if (r >= 0) {
        app_.st.bytJknFromList = 1;
        list->setListIndex(r);
    }
}

void frmKosu::tableList_DblClick(ListBox* list)
{
    AppState& st = app_.st;
    const ListOpener* o = findListOpener(list->objectName());
    if (!o || st.bytMouseDown == 1)
        return;
    CommandGuard opening(st, nullptr, CommandGuard::Press);
    // Same order as for the header labels: row count, then question, and a cancel finishes the
    // guard.
    if (list->listCount() < 2 || !askExact(o->rule)) {
        opening.finish();
        return;
    }
    st.bytJknClose = 0;
    // The text is taken before restoreOpenerRow touches the selection. It comes from the list
    // itself, so no search for a matching row is needed.
    st.strJknValue = listDetailsValue(o->rule, list->text(), exactAnswer(o->rule));
    restoreOpenerRow(list);
    openDetails(o->code, o->kind, o->closeBelow);
}

void frmKosu::Command22_Click()
{
    AppState& st = app_.st;
    if (st.bytMouseDown == 1)
        return;
    CommandGuard opening(st, nullptr, CommandGuard::Press);
    if (List12->listCount() < 2) {
        opening.finish();
        return;
    }
    st.bytJknClose = 0;
    // The button stands for no single row: a fixed word is handed over in place of a value, and no
    // exact-match question is asked.
    st.strJknValue = QStringLiteral("詳細");
    restoreOpenerRow(List12);
    openDetails(22, 0, 3);
}

void frmKosu::statLabel_DblClick(int index)
{
    AppState& st = app_.st;
    // Indexes that stand for no value of the shown statistic (the grey pairs and,
    // for the odd/even splits, the blank labels behind the class rows) do nothing.
    const auto o = statOpener(shownStatistic(), index);
    if (!o)
        return;
    // statOpener has already checked the index, so lblB can be read here; a blank caption counts
    // as 0.
    if (statCount(lblB[index]->caption()) == 0) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("データがありません。"), MsgIcon::Information);
        return;
    }
    st.strJknValue = o->value;
    st.bytJknClose = 0;
    openDetails(o->code, o->kind, 0);
}

// ---- search menu --------------------------------------------------------------

PopupMenu* frmKosu::searchMenu()
{
    Form* menu = findWindow(app_, QStringLiteral("frmMenu"));
    if (!menu)
        return nullptr;
    // The menu's window may be known but not loaded, so it is loaded on first need.
    if (!menu->isLoaded())
        loadWindow(app_, QStringLiteral("frmMenu"));
    return menu->findChild<PopupMenu*>(QStringLiteral("mnuSearch"));
}

void frmKosu::popUpSearchMenu(bool up, bool down, bool sep)
{
    PopupMenu* menu = searchMenu();
    if (!menu)
        return;
    // The one menu serves header labels, list rows and statistics, so all three items are set on
    // each call and nothing lingers from the last use.
    menu->setItemVisible(QStringLiteral("mnuUp"), up);
    menu->setItemVisible(QStringLiteral("mnuDown"), down);
    menu->setItemVisible(QStringLiteral("Sep1"), sep);
    menu->popup(this);
}

void frmKosu::headerLabel_MouseUp(const QString& label, int button)
{
    AppState& st = app_.st;
    const HeaderOpener* o = findHeaderOpener(label);
    if (!o)
        return;
    const bool next = o->row == HeaderRow::Next;
    // Done before the button is looked at, so a left click on a latest or previous label clears
    // the list selections too; a next-draw label leaves them.
    if (!next)
        prcKosuListSelClear();
    if (button != 2)
        return;
    const QString caption = panelLabel(label)->caption();
    ListBox* list = panelList(o->list);
    const int n = list->listCount();
    bool found = false;
    // Every row is read, as the search menu's own searches do, and the program's end
    // stops it at once.
    for (int r = 0; r < n; ++r) {
        doEvents(app_);
        found = found || menuValueInRow(o->rule, caption, list->list(r));
        if (st.bytEnd == 1)
            return;
    }
    if (!found) {
        msgBox(app_, QStringLiteral("目的のデータが見つかりません。"), MsgIcon::Information);
        return;
    }
    // The source id must be in place before the menu pops up. Only next-draw labels offer Down,
    // and no header label offers Up.
    st.bytMenuSource = o->menuId;
    popUpSearchMenu(false, next, next);
}

void frmKosu::tableList_MouseUp(ListBox* list, int button)
{
    const ListOpener* o = findListOpener(list->objectName());
    if (button != 2) {
        restNextDrawLabels();
        return;
    }
    if (!o)
        return;
    const int r = list->listIndex();
    // Stored even when no row is selected; only the menu itself is then held back.
    app_.st.bytMenuSource = o->menuId;
    if (r == -1)
        return;
    // Down is hidden on the last row: with 10 rows and r = 9, both sides are 10. Up on row 0
    // depends on the list's upOnFirstRow.
    popUpSearchMenu(o->upOnFirstRow || r != 0, list->listCount() != r + 1, true);
}

void frmKosu::statLabel_MouseUp(int index, int button)
{
    AppState& st = app_.st;
    if (button != 2)
        return;
    const auto o = statOpener(shownStatistic(), index);
    if (!o)
        return;
    if (statCount(lblB[index]->caption()) == 0) {
        msgBox(app_, QStringLiteral("目的のデータが見つかりません。"), MsgIcon::Information);
        return;
    }
    // The menu gets the same value, code and kind that a double-click would pass to openDetails,
    // stored before it pops up.
    st.bytMenuSource = o->menuId;
    st.strJknValue = o->value;
    st.bytJknColumn = o->code;
    st.bytJknMatch = o->kind;
    popUpSearchMenu(false, false, false);
}

} // namespace hk
