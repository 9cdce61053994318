#pragma once
// The feasibility check of the count screen's next command: whether the
// conditions together can be met at all. The quick check is silent and may
// decide without drawing when hardly any condition is set; the full check runs
// when the quick one did not show the conditions feasible and tells the user
// which conditions to look at.
//
// Both collect distinct random candidates (candidates.h) and test them in the
// order stored (candidatetests.h) until one passes every test. Window-free: what
// they show and read on the wait window and the count screen goes through
// CheckScreen; the main window's scratch list and sum list come as plain lists.

#include "core/app.h"
#include "feasibility/candidates.h"
#include "feasibility/candidatetests.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace hk::feasibility {

// The wait window and the count screen as the check sees them.
class CheckScreen {
public:
    virtual ~CheckScreen() = default;
    // The wait window's progress line; nothing when the window is closed.
    virtual void showProgress(const QString& text) = 0;
    // Unloads the wait window (nothing when it is not loaded).
    virtual void closeWait() = 0;
    // The count screen's candidate list: emptied, and filled in one batch.
    virtual void clearCandidates() = 0;
    virtual void addCandidates(const QStringList& texts) = 0;
    // The interval-sum choice "範囲指定" selected with its range at 5 and 42.
    virtual bool intervalRangeIsWhole() const = 0;
    // Rows of the count screen's past-draw lists, and its weekday caption.
    virtual int pastDrawRows() const = 0;
    virtual QString weekdayCaption() const = 0;
};

// The main window's hidden lists the check touches.
struct CheckLists {
    QStringList* List2 = nullptr;            // sorted scratch: left empty
    const QStringList* lst1Sosu = nullptr;   // the several sums of sum mode 8
};

enum class CheckKind { Quick, Full };

// The quick check's limits and the full check's limits.
struct CheckLimits {
    int storeSize;        // candidates to collect
    int maxDuplicates;    // consecutive duplicates that end the collection
    long maxAttempts;     // attempts for one candidate
    int collectStep;      // progress every this many stored candidates
};
CheckLimits limitsFor(CheckKind kind, int intCheckCnt);

// Whether the quick check may call the conditions feasible without drawing.
bool quickShortcutApplies(const AppState& st, bool intervalRangeIsWhole);

// Texts the check shows.
QString tooRareQuestion();     // more candidates stored: go on with them?
QString tooRareMessage();      // too few stored: untick the check
QString reportMessage(const QString& report);
QString fullCheckErrorMessage();
// The data-count hint appended to the report ("" with 300 rows or more).
QString dataCountHint(int rows, const QString& weekdayCaption);

class FeasibilityCheck {
public:
    FeasibilityCheck(App& app, CheckScreen& screen, CheckLists lists, CheckHooks hooks = {});

    // The two checks; their outcome is bytKanou (1 shown feasible or skipped).
    void prcKanouCheck(uint8_t& bytKanou);
    void prc2KanouCheck(uint8_t& bytKanou);

    // What the last run left, for the caller's tests.
    const PassFlags& passFlags() const { return flags_; }
    int storedCount() const { return stored_; }
    int testedCount() const { return tested_; }
    QString lastReport() const { return report_; }

private:
    void run(CheckKind kind, uint8_t& bytKanou);
    void body(CheckKind kind, uint8_t& bytKanou);
    void clearScratch();

    App& app_;
    CheckScreen& screen_;
    CheckLists lists_;
    CheckHooks hooks_;
    CandidateStore store_;
    PassFlags flags_{};
    int stored_ = 0;
    int tested_ = 0;
    QString report_;
};

} // namespace hk::feasibility
