#pragma once
// What the windows that show the past draws offer the code that fills and reads
// them: the sum screen (frmSosu) and the count screen (frmKosu) each show the draws
// as eleven parallel lists (row i of every list is the same draw) with header
// labels above them. The history fillers write through IFillTarget / IStatPanel;
// the details, search, menu and chart screens read (and the menu moves) the table
// through IPastDrawTable, so each of them is written once for both screens.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace hk {

struct App;
class Form;

// A wizard screen's lists and labels, by name ("List7", "Label24").
class IFillTarget {
public:
    virtual ~IFillTarget() = default;
    virtual bool loaded() const = 0;   // the screen's form is loaded
    virtual bool visible() const = 0;
    // The screen's own opening runs: its table is the one being filled, even while
    // another screen that shows past draws is loaded.
    virtual bool openingRuns() const { return false; }
    virtual int listCount(const QString& list) const = 0;
    virtual QString listItem(const QString& list, int index) const = 0; // "" when missing
    // Replaces item `index`, or appends it when the list holds exactly `index` items.
    virtual void setListItem(const QString& list, int index, const QString& text) = 0;
    // setListItem() of each text in turn from `index` on; a screen may write them
    // in one step.
    virtual void setListItems(const QString& list, int index, const QStringList& texts);
    virtual QString caption(const QString& label) const = 0;
    virtual void setCaption(const QString& label, const QString& text) = 0;
};

// The count screen's statistics panel: label pairs lblH(i) / lblB(i), i = 0..42,
// its frame Frame5 and the mean label lblAve. Geometry in twips, colours with red in
// the low byte.
class IStatPanel {
public:
    enum class Part { Header, Value };
    virtual ~IStatPanel() = default;
    virtual QString caption(Part p, int i) const = 0;
    virtual void setCaption(Part p, int i, const QString& text) = 0;
    virtual void setBackColor(Part p, int i, uint32_t color) = 0;
    virtual void setForeColor(Part p, int i, uint32_t color) = 0;
    virtual int left(Part p, int i) const = 0;
    virtual int width(Part p, int i) const = 0;
    virtual void setLeft(Part p, int i, int twips) = 0;
    virtual void setWidth(Part p, int i, int twips) = 0;
    virtual void bringToFront(Part p, int i) = 0;
    virtual void sendToBack(Part p, int i) = 0;
    virtual void setFrameCaption(const QString& text) = 0;   // Frame5
    virtual void setAverageCaption(const QString& text) = 0; // lblAve
};

// The columns of the past-draw table by screen: the list names. An empty name is a
// column the screen does not have (the sum screen has no interval-sum column, the
// count screen no sum column).
struct PastDrawListNames {
    QString kaisu, hiduke, youbi, deme, sosu, knkkGk, kigu, eto, rokuyo, getsurei, aveUd, shinki;
    QString newestMark, previousMark; // labels of the new-sum marks of rows 0 and 1
};

enum class PastCol : int {
    Kaisu, Hiduke, Youbi, Deme, Sosu, KnkkGk, Kigu, Eto, Rokuyo, Getsurei, AveUd, Shinki
};

// The list name of a column ("" when the screen lacks it).
const QString& pastColList(const PastDrawListNames& n, PastCol c);

// One screen's past-draw table as its readers see it. The lists keep the controls'
// own rules: setting the selected row from code raises the list's Click, as a
// user's selection does.
class IPastDrawTable : public IFillTarget {
public:
    virtual QString formName() const = 0;                  // "frmSosu" / "frmKosu"
    virtual const PastDrawListNames& listNames() const = 0;
    virtual int listIndex(const QString& list) const = 0;  // selected row, -1 for none
    virtual void setListIndex(const QString& list, int index) = 0;
    virtual int topIndex(const QString& list) const = 0;
    virtual void setTopIndex(const QString& list, int index) = 0;
    virtual void removeListItem(const QString& list, int index) = 0;
    virtual void clearList(const QString& list) = 0;

    // Moves the whole table to `row` (-1: no row selected in any list) and repaints
    // the next-draw labels plain, as a user's click on one list does. Code that holds
    // bytBusy cannot rely on a list's Click to move the other lists, so this does it
    // whatever bytBusy is.
    // The default sets each list's row in turn (each raising the screen's own
    // selection handling); a screen may do it in one pass.
    virtual void selectTableRow(int row);
    // Back and text colour of one of the screen's labels (a next-draw label the
    // popup search marks). Colours with red in the low byte; system colours as
    // 0x80000000 + index.
    // The default paints the screen's Label control of that name.
    virtual void setLabelColors(const QString& label, uint32_t back, uint32_t fore);

    // Conveniences over the lists above.
    QString listOf(PastCol c) const { return pastColList(listNames(), c); }
    bool hasColumn(PastCol c) const { return !listOf(c).isEmpty(); }
    int rowCount() const { return listCount(listNames().kaisu); }
    QString cell(PastCol c, int row) const
    {
        const QString l = listOf(c);
        return l.isEmpty() ? QString() : listItem(l, row);
    }
};

// What the fillers reach: the sum screen, the count screen and its statistics
// panel. Each screen puts itself here when it is built; a null pointer counts as a
// screen that is not part of this build (and so is never loaded).
struct HistoryScreens {
    IFillTarget* sosu = nullptr;
    IFillTarget* kosu = nullptr;
    IStatPanel* kosuPanel = nullptr;
};

// The table of the sum screen (sum = true) or the count screen, when that screen
// is built and offers its table; null otherwise.
IPastDrawTable* pastDrawTable(App& app, bool sum);

// Another screen's list or label by name: its own control of that name where it has
// one, else the list or label of the past-draw table it offers. A screen that has
// neither (or no screen) gives no rows and an empty caption.
QStringList screenListItems(Form* screen, const QString& list);
int screenListCount(Form* screen, const QString& list);
QString screenCaption(Form* screen, const QString& label);

} // namespace hk
