// Temporary stand-in for the past-draw panel's routines until the panel's own files
// land: the table interfaces over the real lists and labels, the number box, and
// routines that do nothing.

#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "history/fillers.h"
#include "mainwindow/frmmain.h"

namespace hk {

namespace {

template <class T>
T* childNamed(const QObject* form, const QString& name)
{
    return form->findChild<T*>(name);
}

} // namespace

void frmKosu::prcGraphSet() {}
void frmKosu::prcJikaiSet() {}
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
void frmKosu::designPanel() {}
void frmKosu::wirePanel() {}

// Each number 01..43 as often as it occurs in the shown draws, less the smallest
// count, plus one.
void frmKosu::prcDemePool()
{
    if (!app_.fMain)
        return;
    QStringList& box = app_.fMain->List1;
    box.clear();
    int counts[43] = {};
    for (int r = 0; r < List1->listCount(); ++r) {
        const QString row = List1->list(r).left(17);
        for (int n = 1; n <= 43; ++n)
            if (row.contains(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))))
                ++counts[n - 1];
    }
    int m = counts[0];
    for (int c : counts)
        m = std::min(m, c);
    for (int n = 1; n <= 43; ++n)
        for (int k = 0; k < counts[n - 1] - m + 1; ++k)
            box.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
}

bool frmKosu::loaded() const { return isLoaded(); }
bool frmKosu::visible() const { return isVisible(); }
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
void frmKosu::setFrameCaption(const QString& text) { Frame5->setCaption(text); }
void frmKosu::setAverageCaption(const QString& text) { lblAve->setCaption(text); }

} // namespace hk
