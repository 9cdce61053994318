/*
 * Carries the two popup menus shared by other screens and runs their commands: searching a
 * past-draw column up or down, opening the details screen for a chosen value, and deleting an
 * entry from a list. The menu itself knows only bytMenuSource, which must name the control in
 * question before a command runs; constant tables translate that id into list and label names, a
 * comparison rule and a question. The searches and the details command then work through
 * IPastDrawTable, so the same code serves the sum screen and the count screen. A details request
 * is handed over in bytJknColumn, bytJknMatch and strJknValue.
 */
#include "tools/menu/frmmenu.h"

#include "core/appstate.h"
#include "core/commandguard.h"
#include "core/msg.h"
#include "core/screens.h"
#include "core/waits.h"
#include "core/windows.h"
#include "platform/colors.h"
#include "platform/vbfunc.h"

#include <initializer_list>

namespace hk {

namespace {

// The marked pair colours a next-draw label that an upward search has landed on; kPlainBack takes
// the mark off again.
constexpr Color kMarkedBack = 0xFF8080;
constexpr Color kMarkedFore = 0xFFFFFF;
constexpr Color kPlainBack = 0xFFFFFF;

const QString kNotFound = QStringLiteral("検索文字は見つかりませんでした。");


// A text no longer than n comes back whole: with n = 2, "1234" gives "34" and "7" stays "7".
QString lastChars(const QString& s, int n) { return s.size() <= n ? s : s.right(n); }

// Chooses the question put before a command. Getsurei occurs in the details tables only, so
// askSearch needs just two wordings.
enum class Ask { None, Kaisu, Hiduke, Getsurei };

// ---- search up / down ------------------------------------------------------------

enum class Key { Trim, AsStored, LastN };

// Describes a search that starts from the selected row of a list. The same list name can occur on
// both screens, so it is the id that settles which one is meant.
struct ListSearch {
    int id;
    const char* list;
    // LastN cuts the selected value and each compared row to their last n characters, where n
    // comes from the answer to the question.
    Key key;
    Ask ask;
    const char* nextLabel; // "" when the column has no next-draw value
};

// Ids below 100 belong to the sum screen and the others to the count screen. Id 7, for example,
// searches List7 there by its last one or two characters, asks the Kaisu question first, and may
// end on Label136 above the first row.
constexpr ListSearch kListSearches[] = {
    {1, "List1", Key::Trim, Ask::None, ""},
    {4, "List4", Key::AsStored, Ask::None, ""},
    {5, "List5", Key::AsStored, Ask::None, "Label140"},
    {7, "List7", Key::LastN, Ask::Kaisu, "Label136"},
    {8, "List8", Key::LastN, Ask::Hiduke, "Label137"},
    {9, "List9", Key::Trim, Ask::None, "Label141"},
    {11, "List11", Key::AsStored, Ask::None, "Label139"},
    {17, "List2", Key::AsStored, Ask::None, ""},
    {18, "List3", Key::AsStored, Ask::None, ""},
    {102, "List2", Key::AsStored, Ask::None, ""},
    {103, "List3", Key::Trim, Ask::None, ""},
    {104, "List4", Key::LastN, Ask::Kaisu, "Label38"},
    {105, "List5", Key::LastN, Ask::Hiduke, "Label65"},
    {107, "List7", Key::AsStored, Ask::None, "Label67"},
    {110, "List10", Key::AsStored, Ask::None, "Label68"},
    {111, "List11", Key::Trim, Ask::None, "Label69"},
    {126, "List9", Key::AsStored, Ask::None, ""},
    {127, "List12", Key::AsStored, Ask::None, ""},
};

// Describes a downward search that starts from a next-draw label. It needs no comparison rule of
// its own: a row with a question compares the last characters, one without compares the whole
// trimmed text.
struct LabelSearch {
    int id;
    const char* label;
    const char* list;
    Ask ask;
};

// The label and list pairs repeat those of kListSearches, for instance Label136 with List7 in ids
// 7 and 15, so a change to one table has to be made in the other.
constexpr LabelSearch kLabelSearches[] = {
    {12, "Label139", "List11", Ask::None}, {13, "Label140", "List5", Ask::None},
    {14, "Label141", "List9", Ask::None},  {15, "Label136", "List7", Ask::Kaisu},
    {16, "Label137", "List8", Ask::Hiduke}, {112, "Label67", "List7", Ask::None},
    {113, "Label68", "List10", Ask::None}, {114, "Label69", "List11", Ask::None},
    {124, "Label38", "List4", Ask::Kaisu}, {125, "Label65", "List5", Ask::Hiduke},
};

// A null result is normal for a label's id; mnuDown_Click then tries findLabelSearch.
const ListSearch* findListSearch(int id)
{
    for (const ListSearch& s : kListSearches)
        if (s.id == id)
            return &s;
    return nullptr;
}

const LabelSearch* findLabelSearch(int id)
{
    for (const LabelSearch& s : kLabelSearches)
        if (s.id == id)
            return &s;
    return nullptr;
}

// The search's question: n (2 or 1), or 0 when the command is to end.
int askSearch(App& app, Ask ask)
{
    // Rows without a question do not cut their text, so the 2 only says that the command goes on.
    if (ask == Ask::None)
        return 2;
    if (app.st.bytEnd == 1)
        return 0;
    const bool kaisu = ask == Ask::Kaisu;
    const MsgAnswer a = msgBox(app,
                               kaisu ? QStringLiteral("回数の下2桁を検索しますか？")
                                     : QStringLiteral("日付の日にちの完全一致を検索しますか？"),
                               MsgIcon::Question, MsgButtons::YesNoCancel);
    // Cancelling ends the command and leaves the stored answer as it was.
    if (a != MsgAnswer::Yes && a != MsgAnswer::No)
        return 0;
    (kaisu ? app.st.bytKaisuKanzen : app.st.bytHinichiKanzen) = a == MsgAnswer::Yes ? 1 : 0;
    // Yes compares two characters and No one: for "1234" the key becomes "34" or "4".
    return a == MsgAnswer::Yes ? 2 : 1;
}

void notice(App& app, const QString& text)
{
    unloadWait(app);
    msgBox(app, text, MsgIcon::Information);
}

enum class Dir { Up, Down };

void searchFromList(App& app, const ListSearch& s, bool sum, Dir dir)
{
    IPastDrawTable* t = pastDrawTable(app, sum);
    if (!t)
        return;
    const QString list = QString::fromLatin1(s.list);
    const int rows = t->listCount(list);
    const int sel = t->listIndex(list);
    // Checked before the question, so the user is not asked about a search that has no starting
    // value.
    if (sel < 0) {
        notice(app, QStringLiteral("リストが選択されていません。"));
        return;
    }
    const int n = askSearch(app, s.ask);
    if (n == 0)
        return;
    const QString stored = t->listItem(list, sel);
    QString key;
    switch (s.key) {
    case Key::Trim: key = vbTrim(stored); break;
    case Key::AsStored: key = stored; break;
    // Uses the same cut as rowText below; the two have to agree or no row could match.
    case Key::LastN: key = lastChars(stored, n); break;
    }
    auto rowText = [&](int i) {
        const QString item = t->listItem(list, i);
        return s.key == Key::LastN ? lastChars(item, n) : vbTrim(item);
    };

    int found = -1;
    {
        // The walk pumps messages per row: the guarded commands of every screen
        // (and a second search) must not run into a half-done walk.
        CommandGuard walk(app.st);
        if (dir == Dir::Up) {
            // The index is lowered before the comparison, so the selected row is not tested
            // against itself: from row 3 the walk tests 2, 1 and 0, and from row 0 it tests
            // nothing.
            for (int i = sel; i > 0;) {
                doEvents(app);
                --i;
                if (rowText(i) == key) {
                    found = i;
                    break;
                }
                // The program's end may arrive during doEvents; the upward walk then stops after
                // the current row.
                if (app.st.bytEnd == 1)
                    break;
            }
        } else {
            // Starts one below the selection, so the last row has nothing to test and goes
            // straight to the notice.
            for (int i = sel + 1; i < rows; ++i) {
                doEvents(app);
                if (rowText(i) == key) {
                    found = i;
                    break;
                }
            }
        }
    }
    // The guard's scope has ended by now, so neither the selection nor a message box happens under
    // it.
    if (found >= 0) {
        t->selectTableRow(found);
        return;
    }
    // The next-draw label stands above the first row, so an upward search tries it last. Columns
    // with an empty nextLabel have no such value and end in the notice.
    if (dir == Dir::Up && *s.nextLabel) {
        const QString label = QString::fromLatin1(s.nextLabel);
        const QString caption = vbTrim(t->caption(label));
        if ((s.key == Key::LastN ? lastChars(caption, n) : caption) == key) {
            // The hit is the label and not a row, so -1 takes the place of a row number and the
            // label gets the mark colours.
            t->selectTableRow(-1);
            t->setLabelColors(label, kMarkedBack, kMarkedFore);
            return;
        }
    }
    notice(app, kNotFound);
}

void searchDownFromLabel(App& app, const LabelSearch& s, bool sum)
{
    IPastDrawTable* t = pastDrawTable(app, sum);
    if (!t)
        return;
    const QString list = QString::fromLatin1(s.list);
    const QString label = QString::fromLatin1(s.label);
    const int rows = t->listCount(list);
    const int n = askSearch(app, s.ask);
    if (n == 0)
        return;
    // A question in the table means comparing the last n characters; otherwise the whole trimmed
    // texts are compared.
    const bool lastN = s.ask != Ask::None;
    // Trimmed before it is cut, so that blanks at the end do not use up the n characters.
    const QString caption = vbTrim(t->caption(label));
    const QString key = lastN ? lastChars(caption, n) : caption;
    int found = -1;
    {
        CommandGuard walk(app.st);
        // The label is above the list, so the walk begins at row 0 and includes it.
        for (int i = 0; i < rows; ++i) {
            doEvents(app);
            const QString item = t->listItem(list, i);
            if ((lastN ? lastChars(item, n) : vbTrim(item)) == key) {
                found = i;
                break;
            }
        }
    }
    if (found >= 0) {
        t->selectTableRow(found);
        // Takes off the colours an upward search may have put on the label, as the hit is now a
        // row.
        t->setLabelColors(label, kPlainBack, kSysWindowText);
        return;
    }
    notice(app, kNotFound);
}

// ---- details command -------------------------------------------------------------

enum class ValueShape { Trim, LastNStored, LastNTrim, Unchanged };

// Says where a details value is read and how it is handed over: code goes to bytJknColumn and kind
// to bytJknMatch. With isList set the value is the selected item of control, otherwise the caption
// of a label.
struct DetailsRow {
    int id;
    const char* control;
    bool isList;
    const char* tested; // count screen: the list that must hold two rows or more
    ValueShape shape;
    int code;
    int kind;
    Ask ask;
};

// The tested field stays empty because mnuJkn_Click checks the row count for the count screen
// only. Id 37 names no control: it sets code 2 and kind 1 and keeps the strJknValue already there.
constexpr DetailsRow kSumDetails[] = {
    {1, "List1", true, "", ValueShape::Trim, 5, 1, Ask::None},
    {4, "List4", true, "", ValueShape::Trim, 4, 0, Ask::None},
    {5, "List5", true, "", ValueShape::Trim, 11, 0, Ask::None},
    {7, "List7", true, "", ValueShape::LastNStored, 9, 6, Ask::Kaisu},
    {8, "List8", true, "", ValueShape::LastNStored, 15, 5, Ask::Hiduke},
    {9, "List9", true, "", ValueShape::Trim, 13, 4, Ask::Getsurei},
    {11, "List11", true, "", ValueShape::Trim, 1, 0, Ask::None},
    {17, "List2", true, "", ValueShape::Trim, 17, 0, Ask::None},
    {18, "List3", true, "", ValueShape::Trim, 19, 0, Ask::None},
    {12, "Label139", false, "", ValueShape::Trim, 1, 0, Ask::None},
    {13, "Label140", false, "", ValueShape::Trim, 11, 0, Ask::None},
    {14, "Label141", false, "", ValueShape::Trim, 13, 4, Ask::Getsurei},
    {15, "Label136", false, "", ValueShape::LastNTrim, 9, 6, Ask::Kaisu},
    {16, "Label137", false, "", ValueShape::LastNTrim, 15, 5, Ask::Hiduke},
    {19, "Label115", false, "", ValueShape::LastNTrim, 9, 6, Ask::Kaisu},
    {20, "Label123", false, "", ValueShape::LastNTrim, 9, 6, Ask::Kaisu},
    {21, "Label116", false, "", ValueShape::LastNTrim, 15, 5, Ask::Hiduke},
    {22, "Label124", false, "", ValueShape::LastNTrim, 15, 5, Ask::Hiduke},
    {23, "Label119", false, "", ValueShape::Trim, 5, 1, Ask::None},
    {24, "Label127", false, "", ValueShape::Trim, 5, 1, Ask::None},
    {25, "Label120", false, "", ValueShape::Trim, 4, 0, Ask::None},
    {26, "Label128", false, "", ValueShape::Trim, 4, 0, Ask::None},
    {27, "Label121", false, "", ValueShape::Trim, 1, 0, Ask::None},
    {28, "Label129", false, "", ValueShape::Trim, 1, 0, Ask::None},
    {29, "Label131", false, "", ValueShape::Trim, 11, 0, Ask::None},
    {30, "Label132", false, "", ValueShape::Trim, 11, 0, Ask::None},
    {31, "Label134", false, "", ValueShape::Trim, 13, 4, Ask::Getsurei},
    {32, "Label135", false, "", ValueShape::Trim, 13, 4, Ask::Getsurei},
    {33, "Label12", false, "", ValueShape::Trim, 17, 0, Ask::None},
    {34, "Label15", false, "", ValueShape::Trim, 17, 0, Ask::None},
    {35, "Label24", false, "", ValueShape::Trim, 19, 0, Ask::None},
    {36, "Label27", false, "", ValueShape::Trim, 19, 0, Ask::None},
    {37, "", false, "", ValueShape::Unchanged, 2, 1, Ask::None},
};

// For a label, tested names the list of the same column. Id 128 reads Label43 but requires two
// rows in List4, and it shares code 10 and kind 6 with id 104, which reads that list itself.
constexpr DetailsRow kCountDetails[] = {
    {102, "List2", true, "List2", ValueShape::Trim, 8, 0, Ask::None},
    {103, "List3", true, "List3", ValueShape::Trim, 7, 2, Ask::None},
    {104, "List4", true, "List4", ValueShape::LastNTrim, 10, 6, Ask::Kaisu},
    {105, "List5", true, "List5", ValueShape::LastNTrim, 16, 5, Ask::Hiduke},
    {107, "List7", true, "List7", ValueShape::Trim, 6, 0, Ask::None},
    {110, "List10", true, "List10", ValueShape::Trim, 12, 0, Ask::None},
    {111, "List11", true, "List11", ValueShape::Trim, 14, 4, Ask::Getsurei},
    {126, "List9", true, "List9", ValueShape::Trim, 18, 0, Ask::None},
    {127, "List12", true, "List12", ValueShape::Trim, 20, 0, Ask::None},
    {124, "Label38", false, "List4", ValueShape::LastNTrim, 10, 6, Ask::Kaisu},
    {125, "Label65", false, "List5", ValueShape::LastNTrim, 16, 5, Ask::Hiduke},
    {112, "Label67", false, "List7", ValueShape::Trim, 6, 0, Ask::None},
    {113, "Label68", false, "List10", ValueShape::Trim, 12, 0, Ask::None},
    {114, "Label69", false, "List11", ValueShape::Trim, 14, 4, Ask::Getsurei},
    {128, "Label43", false, "List4", ValueShape::LastNTrim, 10, 6, Ask::Kaisu},
    {129, "Label51", false, "List4", ValueShape::LastNTrim, 10, 6, Ask::Kaisu},
    {130, "Label44", false, "List5", ValueShape::LastNTrim, 16, 5, Ask::Hiduke},
    {131, "Label52", false, "List5", ValueShape::LastNTrim, 16, 5, Ask::Hiduke},
    {132, "Label47", false, "List2", ValueShape::Trim, 8, 0, Ask::None},
    {133, "Label55", false, "List2", ValueShape::Trim, 8, 0, Ask::None},
    {134, "Label48", false, "List3", ValueShape::Trim, 7, 2, Ask::None},
    {135, "Label56", false, "List3", ValueShape::Trim, 7, 2, Ask::None},
    {136, "Label49", false, "List7", ValueShape::Trim, 6, 0, Ask::None},
    {137, "Label57", false, "List7", ValueShape::Trim, 6, 0, Ask::None},
    {138, "Label60", false, "List10", ValueShape::Trim, 12, 0, Ask::None},
    {139, "Label61", false, "List10", ValueShape::Trim, 12, 0, Ask::None},
    {140, "Label63", false, "List11", ValueShape::Trim, 14, 4, Ask::Getsurei},
    {141, "Label64", false, "List11", ValueShape::Trim, 14, 4, Ask::Getsurei},
    {142, "Label4", false, "List9", ValueShape::Trim, 18, 0, Ask::None},
    {143, "Label5", false, "List9", ValueShape::Trim, 18, 0, Ask::None},
    {144, "Label8", false, "List12", ValueShape::Trim, 20, 0, Ask::None},
    {145, "Label9", false, "List12", ValueShape::Trim, 20, 0, Ask::None},
};

// The array size is deduced, so one function serves both tables. The ids within a table are
// unique, and null means that the id has no details row.
template <size_t N> const DetailsRow* findDetails(const DetailsRow (&rows)[N], int id)
{
    for (const DetailsRow& r : rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

// The details question: n (2 or 1), or 0 when the command is to end.
int askDetails(App& app, Ask ask)
{
    if (ask == Ask::None)
        return 2;
    if (app.st.bytEnd == 1)
        return 0;
    QString text;
    // Points at the state byte that belongs to the question, so the answer is stored in one place
    // after the switch.
    uint8_t* flag = nullptr;
    switch (ask) {
    case Ask::Kaisu:
        text = QStringLiteral("回数の下2桁の完全一致で絞り込みますか？");
        flag = &app.st.bytKaisuKanzen;
        break;
    case Ask::Hiduke:
        text = QStringLiteral("日付の日にちの完全一致で絞り込みますか？");
        flag = &app.st.bytHinichiKanzen;
        break;
    // Only Getsurei gets here, as None has already returned.
    default:
        text = QStringLiteral("月齢の完全一致で絞り込みますか？");
        flag = &app.st.bytGetureiKanzen;
        break;
    }
    const MsgAnswer a = msgBox(app, text, MsgIcon::Question, MsgButtons::YesNoCancel);
    if (a != MsgAnswer::Yes && a != MsgAnswer::No)
        return 0;
    *flag = a == MsgAnswer::Yes ? 1 : 0;
    // For Getsurei the number only says to go on, since those rows use the Trim shape; the answer
    // itself travels in bytGetureiKanzen.
    return a == MsgAnswer::Yes ? 2 : 1;
}

} // namespace

// Builds both menus once. The handlers look up the source id when clicked, so one menu can serve
// many controls.
frmMenu::frmMenu(App& app, QWidget* parent) : Form(QStringLiteral("frmMenu"), parent), app_(app)
{
    mnuSearch = new PopupMenu(this);
    mnuSearch->setObjectName(QStringLiteral("mnuSearch"));
    mnuSosuFukusu = new PopupMenu(this);
    mnuSosuFukusu->setObjectName(QStringLiteral("mnuSosuFukusu"));
    mnuSearch->setCaption(QStringLiteral("検索メニュー"));
    mnuSearch->addItem(QStringLiteral("mnuUp"), QStringLiteral("上を検索(&U)")).Click = [this] { mnuUp_Click(); };
    mnuSearch->addItem(QStringLiteral("mnuDown"), QStringLiteral("下を検索(&D)")).Click = [this] { mnuDown_Click(); };
    mnuSearch->addSeparator(QStringLiteral("Sep1"));
    mnuSearch->addItem(QStringLiteral("mnuJkn"), QStringLiteral("「詳細」フォーム(&Z)")).Click = [this] { mnuJkn_Click(); };
    mnuSosuFukusu->setCaption(QStringLiteral("総数複数個設定用"));
    mnuSosuFukusu->addItem(QStringLiteral("mnuSdelete"), QStringLiteral("削除")).Click = [this] { mnuSdelete_Click(); };
}

void frmMenu::designControls()
{
    setCaption(QStringLiteral("Hoshikazu メニュー"));
    QWidget::resize(twipsToPx(3000), twipsToPx(1000));
}

void frmMenu::mnuUp_Click()
{
    const int id = app_.st.bytMenuSource;
    // Ids of labels have no row in this table, so searching up from a label does nothing.
    if (const ListSearch* s = findListSearch(id))
        searchFromList(app_, *s, id < 100, Dir::Up);
}

void frmMenu::mnuDown_Click()
{
    // The two tables share no id, so trying the list first cannot hide a label's search.
    const int id = app_.st.bytMenuSource;
    if (const ListSearch* s = findListSearch(id))
        searchFromList(app_, *s, id < 100, Dir::Down);
    else if (const LabelSearch* l = findLabelSearch(id))
        searchDownFromLabel(app_, *l, id < 100);
}

void frmMenu::mnuJkn_Click()
{
    AppState& st = app_.st;
    // Cleared first, so that a close request left from an earlier opening does not shut this one.
    st.bytJknClose = 0;
    // The screen is taken from bytSosuGamen here, whereas the searches derive it from the id.
    const bool sum = st.bytSosuGamen == 1;
    const DetailsRow* row = sum ? findDetails(kSumDetails, st.bytMenuSource)
                                : findDetails(kCountDetails, st.bytMenuSource);
    if (row) {
        if (row->shape != ValueShape::Unchanged) {
            IPastDrawTable* t = pastDrawTable(app_, sum);
            if (!t)
                return;
            // On the count screen fewer than two rows in the column's list end the command without
            // a message.
            if (!sum && t->listCount(QString::fromLatin1(row->tested)) < 2)
                return;
            const QString control = QString::fromLatin1(row->control);
            // Read before the question is put, so the value is the one that was selected when the
            // command was chosen.
            QString value = row->isList ? t->listItem(control, t->listIndex(control)) : t->caption(control);
            st.bytJknColumn = uint8_t(row->code);
            st.bytJknMatch = uint8_t(row->kind);
            const int n = askDetails(app_, row->ask);
            if (n == 0)
                return;
            switch (row->shape) {
            case ValueShape::Trim: value = vbTrim(value); break;
            case ValueShape::LastNStored: value = lastChars(value, n); break;
            // Trimming comes first so that blanks are not counted: "1234 " with n = 2 gives "34".
            case ValueShape::LastNTrim: value = lastChars(vbTrim(value), n); break;
            case ValueShape::Unchanged: break;
            }
            st.strJknValue = value;
        } else {
            st.bytJknColumn = uint8_t(row->code);
            st.bytJknMatch = uint8_t(row->kind);
        }
    }

    // The request fields have to be filled before this call, and if the window cannot be shown
    // there is no result to check.
    if (!showWindow(app_, QStringLiteral("frmJkn")))
        return;
    // Has to come before the grid is examined below.
    prcWaitJkn(app_);
    Form* jkn = findWindow(app_, QStringLiteral("frmJkn"));
    // Fewer than five rows together with an empty first cell in row 1 counts as nothing found. If
    // the window or its grid is absent, this test is skipped.
    if (FlexGrid* g = jkn ? jkn->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid2")) : nullptr)
        if (g->rows() < 5 && g->textMatrix(1, 0).isEmpty())
            st.bytJknClose = 1;
    // Tested apart from the grid, because the flag may also have been set while the details window
    // was opening.
    if (st.bytJknClose == 1) {
        st.bytJknClose = 0;
        // The window may already be unloaded at this point, so its state is checked before
        // unloading.
        if (jkn && jkn->isLoaded())
            jkn->unload();
        msgBox(app_, QStringLiteral("目的のデータが見つかりません。"), MsgIcon::Information);
    }
}

void frmMenu::mnuSdelete_Click()
{
    // The window and its controls are looked up by name; if the window or the list is absent, the
    // command does nothing.
    Form* sosu = findWindow(app_, QStringLiteral("frmSosu"));
    ListBox* list = sosu ? sosu->findChild<ListBox*>(QStringLiteral("lstSosu")) : nullptr;
    if (!list)
        return;
    const int i = list->listIndex();
    // An index of -1 means no selection, and there is then nothing to remove.
    if (i < 0 || i >= list->listCount())
        return;
    list->removeItem(i);
    // Taken after the removal, so the stored count and the label agree with the list: deleting one
    // of 12 entries stores 11 and shows "11/40".
    app_.st.bytFukusuCount = uint8_t(list->listCount());
    if (Label* count = sosu->findChild<Label*>(QStringLiteral("lblCount")))
        count->setCaption(QStringLiteral("%1/40").arg(list->listCount()));
}

void wireMenu(App& app)
{
    // Adds only the factory under the window's name; app is captured by reference and must outlive
    // it.
    app.windows.add(QStringLiteral("frmMenu"), [&app]() -> Form* { return new frmMenu(app); });
}

} // namespace hk
