#pragma once
// The count screen and the wait window as the feasibility check sees them: the
// progress line of the wait window, the candidate list List8, and the few
// controls the check reads.

#include "feasibility/feasibility.h"

#include <QStringList>

namespace hk {

struct App;
class frmKosu;
class ListBox;

class KosuCheckScreen : public feasibility::CheckScreen {
public:
    KosuCheckScreen(App& app, frmKosu& kosu) : app_(app), kosu_(kosu) {}

    void showProgress(const QString& text) override;
    void closeWait() override;
    void clearCandidates() override;
    void addCandidates(const QStringList& texts) override;
    bool intervalRangeIsWhole() const override;
    int pastDrawRows() const override;
    QString weekdayCaption() const override;

private:
    App& app_;
    frmKosu& kosu_;
};

// Adds many items to a list box in one batch: in their sorted order when the
// list sorts, so each lands at the end instead of being shifted into place, and
// without repainting until the last one.
void addItemsInBatch(ListBox& list, const QStringList& texts);

} // namespace hk
