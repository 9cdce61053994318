// The count screen's past-draw panel: the eleven lists kept in step, the header
// rows and their hover and selection colours, the statistics panel's marks, the
// number box, and the table interfaces the fillers and the exploration screens use.

#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "core/commandguard.h"
#include "core/msg.h"
#include "core/waits.h"
#include "history/fillers.h"
#include "history/statpanel.h"
#include "mainwindow/frmmain.h"
#include "platform/colors.h"
#include "wizard/count/kosupanel_jikai.h"
#include "wizard/count/kosupanel_openers.h"
#include "wizard/count/kosupanel_pool.h"
#include "wizard/count/kosupanel_table.h"


namespace hk {

namespace {

constexpr Color kHover = 0xFFC0FF;
constexpr Color kHeaderSelected = 0xFF8080;
constexpr Color kLatestRest = 0xC0FFFF;
constexpr Color kPreviousRest = 0xC0FFC0;
constexpr Color kMark = 0xC0E0FF;

struct ColumnDesign {
    const char* title;    // title caption
    int width;            // twips
    Color color;          // text colour of the list and its header labels
};

} // namespace

// ---- the lists and labels by name -------------------------------------------

ListBox* frmKosu::panelList(const QString& name) const
{
    // The map is filled on the first lookup and kept from then on. List8 is in it although
    // tableLists() leaves it out, so it can be read and filled by name without following the
    // table's row selection. A name not in the map gives null, which the accessors below turn into
    // a neutral answer.
    if (panelLists_.isEmpty()) {
        for (ListBox* l : {List1, List2, List3, List4, List5, List6, List7, List9, List10, List11, List12, List8})
            panelLists_.insert(l->objectName(), l);
    }
    return panelLists_.value(name, nullptr);
}

Label* frmKosu::panelLabel(const QString& name) const
{
    // A failed search is remembered too: the null goes into the map and comes back on later calls
    // without another findChild. A label must therefore exist before its name is first asked for.
    auto it = panelLabels_.constFind(name);
    if (it != panelLabels_.constEnd())
        return it.value();
    Label* l = findChild<Label*>(name);
    panelLabels_.insert(name, l);
    return l;
}

QList<ListBox*> frmKosu::tableLists() const
{
    // These lists share one row selection: tableList_Click copies the clicked index through them
    // and prcKosuListSelClear drops it from them. A list added here joins both.
    return {List1, List2, List3, List4, List5, List6, List7, List10, List11, List9, List12};
}

QList<Label*> frmKosu::nextDrawLabels() const { return {Label67, Label68, Label69, Label38, Label65}; }
QList<Label*> frmKosu::latestLabels() const
{
    return {Label43, Label44, Label47, Label48, Label49, Label60, Label63, Label4, Label8};
}
QList<Label*> frmKosu::previousLabels() const
{
    return {Label51, Label52, Label55, Label56, Label57, Label61, Label64, Label5, Label9};
}

LoopCtl frmKosu::panelLoop() const { return appLoop(app_); }

// ---- IFillTarget / IPastDrawTable --------------------------------------------

bool frmKosu::loaded() const { return isLoaded(); }
bool frmKosu::visible() const { return isVisible(); }
// List4 stands for the whole table here: a loaded and opened form with no row in List4 still
// counts as unfilled.
bool frmKosu::standsFilled() const { return isLoaded() && opened_ && List4->listCount() > 0; }
// A name that finds no list reads as an empty list, so a loop bounded by this count does nothing.
int frmKosu::listCount(const QString& list) const
{
    ListBox* l = panelList(list);
    return l ? l->listCount() : 0;
}
QString frmKosu::listItem(const QString& list, int index) const
{
    ListBox* l = panelList(list);
    return l ? l->list(index) : QString();
}
void frmKosu::setListItem(const QString& list, int index, const QString& text)
{
    if (ListBox* l = panelList(list))
        l->setList(index, text);
}
void frmKosu::setListItems(const QString& list, int index, const QStringList& texts)
{
    if (ListBox* l = panelList(list))
        l->setListFrom(index, texts);
}
QString frmKosu::caption(const QString& label) const
{
    Label* l = panelLabel(label);
    return l ? l->caption() : QString();
}
void frmKosu::setCaption(const QString& label, const QString& text)
{
    if (Label* l = panelLabel(label))
        l->setCaption(text);
}
QString frmKosu::formName() const { return objectName(); }
const PastDrawListNames& frmKosu::listNames() const { return kosuListNames(); }
// An unknown list gives -1, the same value that prcKosuListSelClear sets to mean that no row is
// selected.
int frmKosu::listIndex(const QString& list) const
{
    ListBox* l = panelList(list);
    return l ? l->listIndex() : -1;
}
void frmKosu::setListIndex(const QString& list, int index)
{
    if (ListBox* l = panelList(list))
        l->setListIndex(index);
}
int frmKosu::topIndex(const QString& list) const
{
    ListBox* l = panelList(list);
    return l ? l->topIndex() : 0;
}
void frmKosu::setTopIndex(const QString& list, int index)
{
    if (ListBox* l = panelList(list))
        l->setTopIndex(index);
}
void frmKosu::removeListItem(const QString& list, int index)
{
    if (ListBox* l = panelList(list))
        l->removeItem(index);
}
void frmKosu::clearList(const QString& list)
{
    if (ListBox* l = panelList(list))
        l->clear();
}

// ---- IStatPanel ---------------------------------------------------------------

Label* frmKosu::statLabel(Part p, int i) const { return (p == Part::Header ? lblH : lblB)[i]; }

// These overloads address the statistics labels by part and number: Header picks lblH, any other
// part lblB. The null test covers a missing label, not a bad number; i indexes the labels
// directly, so the caller must keep it in range.
QString frmKosu::caption(Part p, int i) const
{
    Label* l = statLabel(p, i);
    return l ? l->caption() : QString();
}
void frmKosu::setCaption(Part p, int i, const QString& text)
{
    if (Label* l = statLabel(p, i))
        l->setCaption(text);
}
void frmKosu::setBackColor(Part p, int i, uint32_t color)
{
    if (Label* l = statLabel(p, i))
        l->setBackColor(color);
}
void frmKosu::setForeColor(Part p, int i, uint32_t color)
{
    if (Label* l = statLabel(p, i))
        l->setForeColor(color);
}
int frmKosu::left(Part p, int i) const
{
    Label* l = statLabel(p, i);
    return l ? l->left() : 0;
}
int frmKosu::width(Part p, int i) const
{
    Label* l = statLabel(p, i);
    return l ? l->width() : 0;
}
void frmKosu::setLeft(Part p, int i, int twips)
{
    if (Label* l = statLabel(p, i))
        l->setLeft(twips);
}
void frmKosu::setWidth(Part p, int i, int twips)
{
    if (Label* l = statLabel(p, i))
        l->setWidth(twips);
}
// zOrder(0) puts the label in front of its siblings, and zOrder(1) in sendToBack puts it behind
// them.
void frmKosu::bringToFront(Part p, int i)
{
    if (Label* l = statLabel(p, i))
        l->zOrder(0);
}
void frmKosu::sendToBack(Part p, int i)
{
    if (Label* l = statLabel(p, i))
        l->zOrder(1);
}
void frmKosu::setFrameCaption(const QString& text) { Frame5->setCaption(text); }
void frmKosu::setAverageCaption(const QString& text) { lblAve->setCaption(text); }

// ---- selection and hover ------------------------------------------------------

void frmKosu::restNextDrawLabels()
{
    // Undoes selectNextDrawLabel whatever the label's present colour, unlike
    // prcKosuLabelColorReset, which spares a selected label.
    for (Label* l : nextDrawLabels()) {
        l->setBackColor(kWhite);
        l->setForeColor(kSysWindowText);
    }
}

// Drops both kinds of selection, the table row and the next-draw header. A caller that wants a
// header selected must call this first and colour the label afterwards.
void frmKosu::prcKosuListSelClear()
{
    for (ListBox* l : tableLists())
        l->setListIndex(-1);
    restNextDrawLabels();
}

void frmKosu::prcKosuLabelColorReset()
{
    for (Label* l : nextDrawLabels()) {
        // This runs on mouse moves, so a selected label has to survive it. Its background colour
        // is the sole record that it is selected.
        if (l->backColor() != kHeaderSelected)
            l->setBackColor(kWhite);
    }
    for (Label* l : latestLabels())
        l->setBackColor(kLatestRest);
    for (Label* l : previousLabels())
        l->setBackColor(kPreviousRest);
}

void frmKosu::tableList_Click(ListBox* list)
{
    AppState& st = app_.st;
    // Runs before the busy test, so a click that is turned away still clears that selection.
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    // With bytJknFromList at 1, a click in a list other than List1 or List6 uses up the flag and
    // ends here, leaving the other lists on their old rows. The next click follows the normal
    // path.
    if (list != List1 && list != List6 && st.bytJknFromList == 1) {
        st.bytJknFromList = 0;
        cmd.finish();
        return;
    }
    // The clicked row is copied to the rest of the table: with row 12 clicked in List4, List1,
    // List2 and the others go to index 12 as well, so one draw is highlighted across all columns.
    const int r = list->listIndex();
    for (ListBox* other : tableLists()) {
        if (other != list)
            other->setListIndex(r);
    }
    restNextDrawLabels();
}

ListBox* frmKosu::pairedList(Label* nextLabel) const
{
    // This is the one place where the pairing of header and list is written down; pairedLabel
    // searches it backwards. Labels outside nextDrawLabels() give null.
    if (nextLabel == Label38) return List4;
    if (nextLabel == Label65) return List5;
    if (nextLabel == Label67) return List7;
    if (nextLabel == Label68) return List10;
    if (nextLabel == Label69) return List11;
    return nullptr;
}

Label* frmKosu::pairedLabel(ListBox* list) const
{
    for (Label* l : nextDrawLabels())
        if (pairedList(l) == list)
            return l;
    return nullptr;
}

void frmKosu::tableList_MouseDown(ListBox* list)
{
    restNextDrawLabels();
    // Pressing the mouse while a paired list stands on row 0 counts as the first step, so a single
    // Up key then reaches 2 and moves the selection to the header.
    if (pairedLabel(list) && list->listIndex() == 0)
        bytKosuUeCnt = 1;
}

void frmKosu::pairedList_KeyUp(ListBox* list, int keyCode)
{
    // Key 38 is the Up arrow. Moving from row 1 to row 0 makes the count 1 when the key is
    // released, and a further Up on row 0 makes it 2, which moves the selection from the list to
    // the header above it. Another key, or another row, starts the count again from 0.
    if (keyCode == 38 && list->listIndex() == 0) {
        // The cap stops the count at 255, so repeated presses cannot carry it round to 0.
        if (bytKosuUeCnt < 255)
            ++bytKosuUeCnt;
        if (bytKosuUeCnt >= 2) {
            // The clearing must come first: it also rests the next-draw labels and would wipe out
            // the header's selection colours if it came after.
            prcKosuListSelClear();
            selectNextDrawLabel(pairedLabel(list));
        }
        return;
    }
    bytKosuUeCnt = 0;
}

void frmKosu::selectNextDrawLabel(Label* label)
{
    // pairedLabel gives null for a list without a header partner, and this test lets its result be
    // passed straight in.
    if (!label)
        return;
    label->setBackColor(kHeaderSelected);
    label->setForeColor(kWhite);
}

void frmKosu::nextDrawLabel_MouseDown(Label* label)
{
    ListBox* list = pairedList(label);
    if (!list)
        return;
    list->setListIndex(0);
    list->setListIndex(-1);
    // Focus goes to the list so that the keyboard carries on from there; a hidden list is passed
    // over.
    if (list->isVisible())
        list->setFocus();
    prcKosuListSelClear();
    selectNextDrawLabel(label);
}

void frmKosu::headerLabel_MouseMove(Label* label)
{
    // Resetting first keeps the hover colour on one label at a time, because the label left behind
    // goes back to its resting colour here.
    prcKosuLabelColorReset();
    if (nextDrawLabels().contains(label)) {
        // After the reset a next-draw label is either white or selected, so this test leaves a
        // selected one as it is.
        if (label->backColor() == kWhite)
            label->setBackColor(kHover);
        return;
    }
    label->setBackColor(kHover);
}

// ---- header rows --------------------------------------------------------------

void frmKosu::prcJikaiSet()
{
    AppState& st = app_.st;
    // The next draw's captions are worked out from those of the latest row, so Label43, Label44,
    // Label45 and Label49 must be filled before this is called.
    const auto next = jikaiLabels(Label43->caption(), Label44->caption(), Label45->caption(), Label49->caption(),
                                  panelLoop());
    // A latest row that gives no next draw is a fault of the opening: it is reported
    // and the program ends, as for any other failure while the screen opens.
    if (!next) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("「個数決定画面」を起動中にエラーしました、終了します。"), MsgIcon::Exclamation);
        // Set before the main window is unloaded, so code that runs during the unloading already
        // sees that the program is ending on an error.
        st.bytEndErr = 1;
        if (app_.unloadMain)
            app_.unloadMain();
        st.bytEnd = 1;
        return;
    }
    Label38->setCaption(next->number);
    Label65->setCaption(next->date);
    Label66->setCaption(next->weekday);
    Label67->setCaption(next->sign);
    // The target is held at 2 for these two calls and then put back to 0, so that it does not
    // carry over to later calls of the same functions, such as those in Option5_Click.
    st.bytRokuyoTarget = 2;
    prcRokuyoSet(app_, app_.screens);
    prcKyurekiSet(app_, app_.screens);
    st.bytRokuyoTarget = 0;
}

// ---- the number box -----------------------------------------------------------

void frmKosu::prcDemePool()
{
    if (!app_.fMain)
        return;
    // m.List1 and m.List2 belong to the main form, while the List1 read below is this form's own
    // list.
    frmMain& m = *app_.fMain;
    m.List1.clear();
    const PoolResult r = demePool(List1->items(), panelLoop());
    // Without a count the main form's List2 keeps its contents, whereas its List1 is replaced by
    // the result in either case.
    if (r.counted)
        m.List2.clear();
    m.List1 = r.box;
}

// ---- statistics panel ---------------------------------------------------------

uint8_t frmKosu::shownStatistic() const
{
    if (Option5[0]->value())
        return 0;
    // Anything but the first two buttons gives 2, including the case where no button is set.
    if (Option5[1]->value())
        return 1;
    return 2;
}

void frmKosu::paintPair(int i, Color c)
{
    // Header and value are painted together so that the background of either one can tell whether
    // the pair is marked.
    lblH[i]->setBackColor(c);
    lblB[i]->setBackColor(c);
}

bool frmKosu::statRefused()
{
    // The selection and the hover colours are cleared even when the command is then refused.
    prcKosuSelClear();
    prcKosuLabelColorReset();
    return CommandGuard::busy(app_.st);
}

void frmKosu::Option5_Click(int index)
{
    (void)index;
    AppState& st = app_.st;
    if (statRefused())
        return;
    CommandGuard cmd(app_.st, this);
    doEvents(app_);
    // bytTokeiMode still names the statistic being left, so this wipes the marks of the old one.
    // It is not updated until after the switch.
    switch (st.bytTokeiMode) {
    case 0:
        for (int i = 0; i < 43; ++i)
            paintPair(i, kWhite);
        break;
    case 1:
        for (int i = 0; i < 38; ++i)
            paintPair(i, kWhite);
        doEvents(app_);
        // Pairs 38 to 42 rest in grey in mode 1, and statLabel_Click does not let them be marked
        // there.
        for (int i = 38; i < 43; ++i)
            paintPair(i, kStatGrey);
        break;
    case 2:
        for (int i = 0; i < 7; ++i)
            paintPair(i, kWhite);
        break;
    default:
        break;
    }
    // The new mode is read from the buttons themselves, which is why the index argument is not
    // needed. It has to be set before the fillers below run.
    st.bytTokeiMode = shownStatistic();
    auto stop = [&] { return st.bytEnd == 1 || st.bytErr == 1; };
    // An empty first row in any of the three lists causes all three fillers to run again. Each
    // later step is skipped once an earlier one has raised bytEnd or bytErr.
    if (List1->list(0).isEmpty() || List2->list(0).isEmpty() || List3->list(0).isEmpty()) {
        prcDemeListSet(app_, app_.screens);
        if (!stop())
            prcRokuyoSet(app_, app_.screens);
        if (!stop())
            prcKyurekiSet(app_, app_.screens);
    }
    if (!stop() && !prcKosuTkSet(app_, app_.screens))
        st.bytErr = 1;
    // This return is the successful end. Everything below it is the error path, reached when a
    // stop flag is set or prcBunpuSet reports failure.
    if (!stop() && prcBunpuSet(app_, app_.screens))
        return;
    unloadWait(app_);
    cmd.finish();
    msgBox(app_, QStringLiteral("何らかのエラーです、終了します。"), MsgIcon::Exclamation);
    st.bytEndErr = 1;
    if (app_.unloadMain)
        app_.unloadMain();
}

void frmKosu::statLabel_Click(Part part, int index)
{
    AppState& st = app_.st;
    if (statRefused())
        return;
    CommandGuard cmd(app_.st, this);
    const uint8_t mode = st.bytTokeiMode;
    // Mode 0 lets any pair be toggled, mode 1 pairs 0 to 37 and mode 2 pairs 0 to 6. Clicks
    // elsewhere change nothing.
    if (mode == 0 || (mode == 1 && index < 38)) {
        paintPair(index, lblH[index]->backColor() == kWhite ? kMark : kWhite);
    } else if (mode == 2 && index <= 6) {
        // The two tests differ for a pair that is neither white nor marked: a click on its value
        // marks it, a click on its header turns it white.
        if (part == Part::Value)
            paintPair(index, lblB[index]->backColor() == kMark ? kWhite : kMark);
        else
            paintPair(index, lblH[index]->backColor() == kWhite ? kMark : kWhite);
    }
}

void frmKosu::Command10_Click()
{
    if (statRefused())
        return;
    CommandGuard cmd(app_.st, this);
    // Read before events are let through, so a change of the number during doEvents does not
    // affect this run. Text that is not a number gives 0.
    const int threshold = Label58->caption().trimmed().toInt();
    doEvents(app_);
    const int pairs = statPairsInUse(app_.st.bytTokeiMode);
    for (int i = 0; i < pairs; ++i) {
        paintPair(i, kWhite);
        // The limit itself counts: with 5 in Label58, counts of 5 and 8 are marked and 4 stays
        // white. Painting white first removes marks left from an earlier limit.
        if (statCount(lblB[i]->caption()) >= threshold)
            paintPair(i, kMark);
    }
}

void frmKosu::Command9_Click()
{
    if (statRefused())
        return;
    CommandGuard cmd(app_.st, this);
    doEvents(app_);
    const int pairs = statPairsInUse(app_.st.bytTokeiMode);
    for (int i = 0; i < pairs; ++i)
        paintPair(i, kMark);
}

void frmKosu::Command2_Click()
{
    if (statRefused())
        return;
    CommandGuard cmd(app_.st, this);
    doEvents(app_);
    const uint8_t mode = app_.st.bytTokeiMode;
    const int pairs = statPairsInUse(mode);
    for (int i = 0; i < pairs; ++i)
        paintPair(i, kWhite);
    // Mode 1 needs its grey pairs restored, giving the same resting state that Option5_Click
    // paints.
    if (mode == 1) {
        doEvents(app_);
        for (int i = 38; i < 43; ++i)
            paintPair(i, kStatGrey);
    }
}

void frmKosu::UpDown21_Change()
{
    prcKosuSelClear();
    prcKosuLabelColorReset();
    // Command10_Click takes its limit from this caption, not from intSelCnt, so both have to be
    // set here.
    Label58->setCaption(QString::number(UpDown21->value()));
    app_.st.intSelCnt = int16_t(UpDown21->value());
}

void frmKosu::prcGraphSet()
{
    AppState& st = app_.st;
    auto stop = [&] { return st.bytEnd == 1 || st.bytErr == 1; };
    doEvents(app_);
    switch (st.bytTokeiMode) {
    case 0:
        for (int i = 0; i < 43; ++i) {
            lblH[i]->setCaption(statHeader(0, i));
            paintPair(i, kWhite);
            // The move is relative to the present position: a label at 600 goes to 620, and a
            // second run without a fresh layout would take it to 640. The two widths after the
            // loop grow in the same way.
            lblB[i]->setLeft(lblB[i]->left() + 20);
            if (stop())
                break;
        }
        Label11->setWidth(Label11->width() + 20);
        lblAve->setWidth(lblAve->width() + 20);
        break;
    case 1:
        for (int i = 0; i <= 36; ++i) {
            doEvents(app_);
            // The headers run from 05 for pair 0 to 41 for pair 36, padded with a zero to two
            // digits.
            lblH[i]->setCaption(QStringLiteral("%1：").arg(i + 5, 2, 10, QLatin1Char('0')));
            paintPair(i, kWhite);
            if (stop())
                return;
        }
        doEvents(app_);
        // All 43 values are shifted, including those whose headers were not rewritten above.
        for (int i = 0; i < 43; ++i) {
            lblB[i]->setLeft(lblB[i]->left() + 20);
            if (stop())
                return;
        }
        break;
    case 2:
        for (int i = 0; i <= 6; ++i) {
            paintPair(i, kWhite);
            // The value label is raised to the front so that an overlapping sibling does not cover
            // it.
            lblB[i]->zOrder(0);
            if (stop())
                return;
        }
        break;
    default:
        break;
    }
}

} // namespace hk
