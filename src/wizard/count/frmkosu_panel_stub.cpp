// Temporary stand-in for the past-draw panel's routines until the panel's own files
// land: the table interfaces over the real lists and labels, the number box, and
// routines that do nothing.

#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "history/fillers.h"
#include "mainwindow/frmmain.h"

namespace hk {

namespace {

// Searches the whole tree of children by type and object name and gives null when nothing fits,
// which the accessors by name below rely on.
template <class T>
T* childNamed(const QObject* form, const QString& name)
{
    return form->findChild<T*>(name);
}

} // namespace

void frmKosu::prcGraphSet() {}
void frmKosu::prcJikaiSet() {}
// Refills the main window's number box from the shown draws, unless bytPoolSkip holds it back.
void frmKosu::prcKosuGetuMokuData()
{
    if (bytPoolSkip == 0)
        prcDemePool();
}
void frmKosu::prcKosuGetuData() {}
void frmKosu::prcKosuMokuData() {}
void frmKosu::prcKosuListSelClear() {}
void frmKosu::prcKosuLabelColorReset() {}
void frmKosu::prcKosuCsvOut() {}
void frmKosu::designPanel()
{
    // One table column: its list, its title and the three cells above it. The rows below are
    // filled by position, so the member order has to match them.
    struct Col { ListBox* list; Label* title; Label* next; Label* latest; Label* prev; Color fore; int width; const char* caption; };
    const Col cols[] = {
        {List4, lbl100[8], Label38, Label43, Label51, 0xFF0000, 735, " 回数"},
        {List5, lbl100[9], Label65, Label44, Label52, 0xFF00FF, 1095, " 日付"},
        {List6, lbl100[10], Label66, Label45, Label53, 0x808000, 555, " 曜日"},
        {List1, lbl100[11], Label92[12], Label46, Label54, 0x008080, 1575, " 過去の出目データ"},
        {List2, lbl100[1], Label92[13], Label47, Label55, 0x0000FF, 1335, " 奇数偶数割合"},
        {List3, lbl100[2], Label92[14], Label48, Label56, 0x404040, 555, " 間隔G"},
        {List7, lbl100[3], Label67, Label49, Label57, 0x0040C0, 555, " 干支"},
        {List10, lbl100[6], Label68, Label60, Label61, 0xC00000, 735, " 六曜"},
        {List11, lbl101[8], Label69, Label63, Label64, 0x800080, 555, " 月齢"},
        {List9, lbl101[9], Label92[15], Label4, Label5, 0x008000, 795, " 平均上下"},
        {List12, lbl101[10], Label92[16], Label8, Label9, kSysWindowText, 555, " 新規"},
    };
    // Each column starts where the one before ends: List4 at 7300, List5 at 8035. The widths add
    // up to 9045, so the table ends at 16345, and only 105 are left before Frame5 at 16450.
    int left = 7300;
    for (const Col& c : cols) {
        c.title->setCaption(QString::fromUtf8(c.caption));
        c.title->setBackColor(0x404040);
        c.title->setForeColor(0x80FFFF);
        // The four header cells are 195 high and 240 apart, which leaves the list to start at
        // 1080.
        c.title->move(left, 120, c.width, 195);
        c.next->move(left, 360, c.width, 195);
        c.next->setBackColor(0xFFFFFF);
        c.latest->move(left, 600, c.width, 195);
        c.latest->setBackColor(0xC0FFFF);
        c.prev->move(left, 840, c.width, 195);
        c.prev->setBackColor(0xC0FFC0);
        for (Label* l : {c.next, c.latest, c.prev})
            l->setForeColor(c.fore);
        c.list->setForeColor(c.fore);
        c.list->move(left, 1080, c.width, 7620);
        left += c.width;
    }
    // These five cells belong to the columns of List1, List2, List3, List9 and List12, which show
    // a fixed word here in place of a next-draw value.
    for (int i = 12; i <= 16; ++i)
        Label92[i]->setCaption(QStringLiteral(" 次回"));
    Frame5->setCaption(QStringLiteral("出目の解析"));
    Frame5->move(16450, 60, 2400, 7560);
    const char* stats[3] = {"出目の回数と平均", "間隔合計", "奇数偶数割合"};
    for (int i = 0; i < 3; ++i) {
        Option5[i]->setCaption(QString::fromUtf8(stats[i]));
        Option5[i]->setBackColor(0xC0FFFF);
        Option5[i]->move(90, 7560 - 1900 + 300 * i, 2200, 270);
    }
    // The first 30 pairs fill the left column and the other 13 the right one: i = 30 is row 0 on
    // the right, i = 42 is row 12. The left column ends at 5380, just above Command8 at 5400.
    for (int i = 0; i < 43; ++i) {
        const int col = i < 30 ? 0 : 1;
        const int row = i < 30 ? i : i - 30;
        lblH[i]->move(col == 0 ? 150 : 1110, 285 + 170 * row, 375, 165);
        lblB[i]->move(col == 0 ? 510 : 1470, 285 + 170 * row, 375, 165);
        lblH[i]->setFontSize(7);
        lblB[i]->setFontSize(7);
    }
    Label11->setCaption(QStringLiteral("平均"));
    Label11->setBackColor(0xC0FFC0);
    Label11->setForeColor(0xFF0000);
    // Uses the pairs' 170 grid: row 14 is y = 2665, one free row below the last pair on the right.
    // The frame and the two buttons further down follow the same grid.
    Label11->move(1110, 285 + 170 * 14, 375, 195);
    lblAve->move(1470, 285 + 170 * 14, 600, 195);
    lblAve->setBackColor(0xFFFFFF);
    lblAve->setForeColor(0x0000FF);
    Frame13->setCaption(QStringLiteral("条件以上"));
    Frame13->move(1050, 285 + 170 * 16, 1300, 1100);
    // The label ends at 570, where UpDown21 starts, so a wider label needs the arrows moved as
    // well.
    Label58->move(90, 270, 480, 255);
    Label58->setBackColor(0x000000);
    Label58->setForeColor(0xFFFFFF);
    UpDown21->move(570, 255, 240, 285);
    UpDown21->setRange(1, 1000);
    Command10->setCaption(QStringLiteral("選択(&L)"));
    Command10->move(90, 600, 1100, 360);
    Command9->setCaption(QStringLiteral("すべて選択"));
    Command9->move(1110, 285 + 170 * 23, 1200, 330);
    Command2->setCaption(QStringLiteral("選択解除"));
    Command2->move(1110, 285 + 170 * 25, 1200, 330);
    Command8->setCaption(QStringLiteral("選択条件で絞り込み"));
    Command8->move(90, 5400, 2200, 330);
    struct Btn { CommandButton* b; const char* caption; };
    const Btn btns[] = {{Command5, "木データ(&O)"}, {Command6, "月データ(&P)"}, {Command7, "月木データ(&Q)"},
                        {Command14, "CSV出力(&T)"}, {Command22, "詳細"}};
    // Two buttons to a row, even indexes on the left; the fifth stands alone at 7680 + 760 = 8440.
    // The top lies just under Frame5, which ends at 7620.
    int top = 7680;
    for (int i = 0; i < 5; ++i) {
        btns[i].b->setCaption(QString::fromUtf8(btns[i].caption));
        btns[i].b->move(i % 2 == 0 ? 16450 : 17670, top + 380 * (i / 2), 1180, 360);
    }
}
void frmKosu::wirePanel() {}

// Each number 01..43 as often as it occurs in the shown draws, less the smallest
// count, plus one.
void frmKosu::prcDemePool()
{
    if (!app_.fMain)
        return;
    // This List1 is the main window's string list, not the list box of the same name read below.
    QStringList& box = app_.fMain->List1;
    box.clear();
    int counts[43] = {};
    for (int r = 0; r < List1->listCount(); ++r) {
        // Only the first 17 characters are searched, so digits further along the row do not count.
        // The two-digit form keeps 1 from being found in 11, and a number counts once per row at
        // most.
        const QString row = List1->list(r).left(17);
        for (int n = 1; n <= 43; ++n)
            if (row.contains(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))))
                ++counts[n - 1];
    }
    // The smallest count may be 0, when some number occurs in no row.
    int m = counts[0];
    for (int c : counts)
        m = std::min(m, c);
    // With a smallest count of 9, a number seen 12 times goes in 4 times and one seen 9 times goes
    // in once. With no rows every number goes in once, so the box is never left empty.
    for (int n = 1; n <= 43; ++n)
        for (int k = 0; k < counts[n - 1] - m + 1; ++k)
            box.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
}

bool frmKosu::loaded() const { return isLoaded(); }
bool frmKosu::visible() const { return isVisible(); }
// An unknown list name reads as an empty list, so loops over the count simply do not run.
int frmKosu::listCount(const QString& list) const
{
    auto* l = childNamed<ListBox>(this, list);
    return l ? l->listCount() : 0;
}
QString frmKosu::listItem(const QString& list, int index) const
{
    auto* l = childNamed<ListBox>(this, list);
    return l ? l->list(index) : QString();
}
// The setters by name quietly do nothing when the form has no such control.
void frmKosu::setListItem(const QString& list, int index, const QString& text)
{
    if (auto* l = childNamed<ListBox>(this, list))
        l->setList(index, text);
}
QString frmKosu::caption(const QString& label) const
{
    auto* l = childNamed<Label>(this, label);
    return l ? l->caption() : QString();
}
void frmKosu::setCaption(const QString& label, const QString& text)
{
    if (auto* l = childNamed<Label>(this, label))
        l->setCaption(text);
}
QString frmKosu::formName() const { return objectName(); }
const PastDrawListNames& frmKosu::listNames() const { return kosuListNames(); }
// An unknown list answers -1, the same as a list with no row selected.
int frmKosu::listIndex(const QString& list) const
{
    auto* l = childNamed<ListBox>(this, list);
    return l ? l->listIndex() : -1;
}
void frmKosu::setListIndex(const QString& list, int index)
{
    if (auto* l = childNamed<ListBox>(this, list))
        l->setListIndex(index);
}
int frmKosu::topIndex(const QString& list) const
{
    auto* l = childNamed<ListBox>(this, list);
    return l ? l->topIndex() : 0;
}
void frmKosu::setTopIndex(const QString& list, int index)
{
    if (auto* l = childNamed<ListBox>(this, list))
        l->setTopIndex(index);
}
void frmKosu::removeListItem(const QString& list, int index)
{
    if (auto* l = childNamed<ListBox>(this, list))
        l->removeItem(index);
}
void frmKosu::clearList(const QString& list)
{
    if (auto* l = childNamed<ListBox>(this, list))
        l->clear();
}

// The Part picks the header or the value label of a pair. A null label is tolerated, but the index
// is not checked; designPanel lays out 0 to 42.
QString frmKosu::caption(Part p, int i) const
{
    Label* l = (p == Part::Header ? lblH : lblB)[i];
    return l ? l->caption() : QString();
}
void frmKosu::setCaption(Part p, int i, const QString& text)
{
    if (Label* l = (p == Part::Header ? lblH : lblB)[i])
        l->setCaption(text);
}
void frmKosu::setBackColor(Part p, int i, uint32_t color)
{
    if (Label* l = (p == Part::Header ? lblH : lblB)[i])
        l->setBackColor(color);
}
void frmKosu::setForeColor(Part p, int i, uint32_t color)
{
    if (Label* l = (p == Part::Header ? lblH : lblB)[i])
        l->setForeColor(color);
}
// A missing label reads as position 0, as it does for the width.
int frmKosu::left(Part p, int i) const
{
    Label* l = (p == Part::Header ? lblH : lblB)[i];
    return l ? l->left() : 0;
}
int frmKosu::width(Part p, int i) const
{
    Label* l = (p == Part::Header ? lblH : lblB)[i];
    return l ? l->width() : 0;
}
void frmKosu::setLeft(Part p, int i, int twips)
{
    if (Label* l = (p == Part::Header ? lblH : lblB)[i])
        l->setLeft(twips);
}
void frmKosu::setWidth(Part p, int i, int twips)
{
    if (Label* l = (p == Part::Header ? lblH : lblB)[i])
        l->setWidth(twips);
}
// A z-order of 0 is the front and 1 the back, as in Visual Basic.
void frmKosu::bringToFront(Part p, int i)
{
    if (Label* l = (p == Part::Header ? lblH : lblB)[i])
        l->zOrder(0);
}
void frmKosu::sendToBack(Part p, int i)
{
    if (Label* l = (p == Part::Header ? lblH : lblB)[i])
        l->zOrder(1);
}
// Both controls are used directly, with no null test, so they must exist before either setter is
// called.
void frmKosu::setFrameCaption(const QString& text) { Frame5->setCaption(text); }
void frmKosu::setAverageCaption(const QString& text) { lblAve->setCaption(text); }

} // namespace hk
