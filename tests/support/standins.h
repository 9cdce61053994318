#pragma once
// Stand-in windows for tests: a window of a given name that shows a past-draw
// table (lists and labels kept as plain data), so a screen that reads the sum or
// count screen's table can be tested before, or without, the real screen.

#include "core/app.h"
#include "core/screens.h"
#include "platform/form.h"

#include <QMap>
#include <QStringList>

#include <utility>

namespace hk::test {

class StandInTable : public Form, public IPastDrawTable {
public:
    // `names` are the list names of the screen it stands in for
    // (sosuListNames() / kosuListNames()).
    StandInTable(const QString& formName, const PastDrawListNames& names)
        : Form(formName), names_(names) {}

    // Registers it in app.windows and as the sum (sum = true) or count screen's table.
    void wireInto(App& app, bool sum)
    {
        app.windows.addExisting(formName(), this);
        (sum ? app.screens.sosu : app.screens.kosu) = this;
    }

    // Fills every column from rows of the columns' texts, newest first.
    void setColumn(PastCol c, const QStringList& items)
    {
        const QString l = listOf(c);
        if (!l.isEmpty())
            lists_[l] = items;
    }

    // ---- IPastDrawTable
    bool loaded() const override { return isLoaded(); }
    bool visible() const override { return isVisible(); }
    int listCount(const QString& list) const override { return lists_.value(list).size(); }
    QString listItem(const QString& list, int index) const override
    {
        const QStringList& l = lists_[list];
        return index >= 0 && index < l.size() ? l[index] : QString();
    }
    void setListItem(const QString& list, int index, const QString& text) override
    {
        QStringList& l = lists_[list];
        if (index >= 0 && index < l.size())
            l[index] = text;
        else if (index == l.size())
            l.append(text);
    }
    QString caption(const QString& label) const override { return captions_.value(label); }
    void setCaption(const QString& label, const QString& text) override { captions_[label] = text; }
    QString formName() const override { return objectName(); }
    const PastDrawListNames& listNames() const override { return names_; }
    int listIndex(const QString& list) const override { return index_.value(list, -1); }
    void setListIndex(const QString& list, int index) override { index_[list] = index; }
    int topIndex(const QString& list) const override { return top_.value(list, 0); }
    void setTopIndex(const QString& list, int index) override { top_[list] = index; }
    void removeListItem(const QString& list, int index) override
    {
        QStringList& l = lists_[list];
        if (index >= 0 && index < l.size())
            l.removeAt(index);
    }
    void clearList(const QString& list) override { lists_[list].clear(); }
    // As the screens do: every list to the row, every marked label back to plain.
    void selectTableRow(int row) override
    {
        for (PastCol c : {PastCol::Kaisu, PastCol::Hiduke, PastCol::Youbi, PastCol::Deme, PastCol::Sosu,
                          PastCol::KnkkGk, PastCol::Kigu, PastCol::Eto, PastCol::Rokuyo, PastCol::Getsurei,
                          PastCol::AveUd, PastCol::Shinki})
            if (hasColumn(c))
                index_[listOf(c)] = row;
        for (auto it = colors_.begin(); it != colors_.end(); ++it)
            it.value() = {kPlainBack, kPlainFore};
        ++tableMoves;
    }
    void setLabelColors(const QString& label, uint32_t back, uint32_t fore) override
    {
        colors_[label] = {back, fore};
    }
    // A label's colours; plain for one never painted.
    std::pair<uint32_t, uint32_t> labelColors(const QString& label) const
    {
        return colors_.value(label, {kPlainBack, kPlainFore});
    }
    static constexpr uint32_t kPlainBack = 0xFFFFFF;
    static constexpr uint32_t kPlainFore = 0x80000008;
    int tableMoves = 0;

private:
    PastDrawListNames names_;
    mutable QMap<QString, QStringList> lists_;
    QMap<QString, QString> captions_;
    QMap<QString, int> index_;
    QMap<QString, int> top_;
    QMap<QString, std::pair<uint32_t, uint32_t>> colors_;
};

} // namespace hk::test
