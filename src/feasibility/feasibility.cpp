#include "feasibility/feasibility.h"

#include "core/msg.h"
#include "engine/fromstate.h"

namespace hk::feasibility {

namespace {
// The full check's size when the stored count is unusable (below one).
constexpr int kDefaultCheckCnt = 6000;
} // namespace

CheckLimits limitsFor(CheckKind kind, int intCheckCnt)
{
    if (kind == CheckKind::Quick)
        return {1000, 800, 200000, 20};
    return {intCheckCnt >= 1 ? intCheckCnt : kDefaultCheckCnt, 2000, 1000000, 10};
}

bool quickShortcutApplies(const AppState& st, bool intervalRangeIsWhole)
{
    // Fixed numbers can make a single other condition impossible (a fixed 5
    // with a smallest gap of 8 leaves no room for six numbers), and the
    // count screen checks them only against some conditions: with fixed
    // numbers on, the candidates decide.
    if (st.bytKobetuOn == 1)
        return false;
    const bool anyGapDetail = st.bytKnkkSsOn1 == 1 || st.bytKnkkSsOn2 == 1 || st.bytKnkkSsOn3 == 1
        || st.bytKnkkSsOn4 == 1 || st.bytKnkkSsOn5 == 1;
    // So can one condition alone when it applies to every draw: a choose-from set
    // the sum cannot be made of, exclusions, a smallest or largest number, a gap.
    // Below 100 % some draws escape it, so it cannot block the setting by itself.
    const auto always = [](bool on, uint8_t percent) { return on && percent >= 100; };
    if (always(st.bytKmrOn == 1, st.bytKmrPer) || always(st.bytJgiOn == 1, st.bytJgiPer)
        || always(st.bytMiniDemeMode != 0, st.bytMiniDemePer) || always(st.bytMaxDemeMode != 0, st.bytMaxDemePer)
        || always(st.bytKnkkMiniOn == 1, st.bytKnkkMiniPer) || always(st.bytKnkkMaxOn == 1, st.bytKnkkMaxPer)
        || always(anyGapDetail, st.bytKnkkSsPer))
        return false;
    // Conditions that are not set, weighted; the odd/even split, carry-over,
    // adjacency, fixed numbers, past draws and the sum do not count.
    int unset = 0;
    if (st.bytKnkkGkMode == 0 || intervalRangeIsWhole)
        ++unset;
    for (int v : {int(st.bytKnkkMiniOn), int(st.bytKnkkMaxOn), int(st.bytJgiOn), int(st.bytAveUdMode),
                  int(st.bytKmrOn), int(st.bytMiniDemeMode), int(st.bytMaxDemeMode), int(st.bytBnsnMode),
                  int(st.bytDemeJoukenOn)})
        if (v == 0)
            ++unset;
    if (!anyGapDetail)
        unset += 2;
    if (unset < 11)
        return false;
    // Only the dispersion may still be set; it is feasible unless it asks for
    // all six numbers (or none) in one block.
    switch (st.bytBnsnMode) {
    case 0: return true;
    case 1: return st.bytBnsn2ACnt != 0 && st.bytBnsn2ACnt != 6;
    case 2:
        return st.bytBnsn3ACnt != 6 && st.bytBnsn3BCnt != 6
            && !(st.bytBnsn3ACnt == 0 && st.bytBnsn3BCnt == 0);
    default: return false;
    }
}

QString tooRareQuestion()
{
    return QStringLiteral("総数が非常に出にくい値になっていますが、このままチェックしますか？");
}

QString tooRareMessage()
{
    return QStringLiteral("総数が非常に出にくい値になっています。どうしてもこの総数で行いたい場合は「5」タブの「条件が可能か、おおよそ調べる」のチェックを外して下さい。");
}

QString reportMessage(const QString& report)
{
    return QStringLiteral("この設定ではありえない又は非常に結果の出にくい条件になっています。確認する項目(複数の場合順不同) ： ")
        + report;
}

QString fullCheckErrorMessage()
{
    return QStringLiteral("「条件が可能か、おおよそ調べる」際にエラーしました。");
}

QString dataCountHint(int rows, const QString& weekdayCaption)
{
    if (rows >= 300)
        return QString();
    if (weekdayCaption == QStringLiteral("月木データ"))
        return QStringLiteral("「データ数」");
    return QStringLiteral("「データ数、") + weekdayCaption + QStringLiteral("」");
}

FeasibilityCheck::FeasibilityCheck(App& app, CheckScreen& screen, CheckLists lists, CheckHooks hooks)
    : app_(app), screen_(screen), lists_(lists), hooks_(std::move(hooks))
{
}

void FeasibilityCheck::prcKanouCheck(uint8_t& bytKanou) { run(CheckKind::Quick, bytKanou); }

void FeasibilityCheck::prc2KanouCheck(uint8_t& bytKanou) { run(CheckKind::Full, bytKanou); }

void FeasibilityCheck::clearScratch()
{
    if (lists_.List2)
        lists_.List2->clear();
}

void FeasibilityCheck::run(CheckKind kind, uint8_t& bytKanou)
{
    try {
        body(kind, bytKanou);
    } catch (...) {
        // The quick check fails silently and leaves the decision to the full
        // check; the full check reports and stops the next command.
        clearScratch();
        store_.release();
        if (kind == CheckKind::Full) {
            screen_.closeWait();
            if (app_.st.bytEnd != 1)
                msgBox(app_, fullCheckErrorMessage(), MsgIcon::Exclamation);
            app_.st.bytErr = 1;
        }
    }
}

void FeasibilityCheck::body(CheckKind kind, uint8_t& bytKanou)
{
    AppState& st = app_.st;
    stored_ = 0;
    tested_ = 0;
    report_.clear();
    flags_.fill(0);
    CheckContext ctx(app_, hooks_);

    // The conditions as they stand now; they do not change while the count
    // screen is hidden.
    const engine::CheckSettings settings = engine::checkSettingsFrom(st);
    if (kind == CheckKind::Quick && quickShortcutApplies(st, screen_.intervalRangeIsWhole())) {
        bytKanou = 1;
        return;
    }

    const CheckLimits lim = limitsFor(kind, st.intCheckCnt);
    store_ = CandidateStore(lim.storeSize);
    const engine::SumSettings sums =
        engine::sumSettingsFrom(st, lists_.lst1Sosu ? *lists_.lst1Sosu : QStringList());
    CandidateTests tests(ctx, settings);
    CandidateMaker maker(ctx, sums, lim.maxAttempts);
    screen_.clearCandidates();
    st.bytErr = 0;
    bytKanou = 0;
    clearScratch();

    auto leave = [&] {
        clearScratch();
        store_.release();
    };

    // ---- collection
    const QString limitText = QString::number(lim.storeSize);
    int duplicateRun = 0;
    bool attemptLimitHit = false;
    do {
        if (!ctx.step()) {
            leave();
            return;
        }
        const MadeCandidate m = maker.make();
        if (!m.handedOver || ctx.stopped()) {
            leave();
            return;
        }
        if (m.attempts > lim.maxAttempts) {
            if (kind == CheckKind::Quick) {
                leave();
                return;
            }
            attemptLimitHit = true;
            break;
        }
        if (!ctx.step()) {
            leave();
            return;
        }
        const bool isNew = store_.add(m.numbers);
        if (!ctx.step()) {
            leave();
            return;
        }
        if (!isNew) {
            ++duplicateRun;
            continue;
        }
        duplicateRun = 0;
        stored_ = store_.size();
        if (stored_ % lim.collectStep == 0)
            screen_.showProgress(QString::number(stored_) + QLatin1Char('/') + limitText);
    } while (store_.size() < lim.storeSize && duplicateRun <= lim.maxDuplicates && !ctx.interrupted());

    if (attemptLimitHit) {
        screen_.closeWait();
        if (store_.size() > 1) {
            if (st.bytEnd == 1
                || msgBox(app_, tooRareQuestion(), MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes) {
                leave();
                return;
            }
        } else {
            leave();
            if (st.bytEnd != 1)
                msgBox(app_, tooRareMessage(), MsgIcon::Information);
            return;
        }
    }

    if (ctx.stopped()) {
        leave();
        return;
    }
    if (st.bytSkipCheck == 1) {
        bytKanou = 1;
        leave();
        return;
    }

    // ---- testing, in the order stored
    bool passed = false;
    for (int i = 0; i < store_.size(); ++i) {
        if (!ctx.step())
            break;
        tests.run(store_.at(i), flags_);
        tested_ = i + 1;
        if (allPassed(flags_)) {
            passed = true;
            break;
        }
        if (ctx.interrupted())
            break;
        if (tested_ % 20 == 0)
            screen_.showProgress(QString::number(tested_) + QLatin1Char('/') + QString::number(store_.size()));
    }
    clearScratch();

    if (kind == CheckKind::Quick) {
        if (passed || st.bytSkipCheck == 1)
            bytKanou = 1;
        store_.release();
        screen_.closeWait();
        return;
    }
    if (ctx.stopped()) {
        store_.release();
        return;
    }
    if (passed || st.bytSkipCheck == 1) {
        bytKanou = 1;
        store_.release();
        return;
    }

    // ---- the report: what the last candidate failed
    report_ = reportText(flags_, st.bytKobetuOn, st.bytNoSosu)
        + dataCountHint(screen_.pastDrawRows(), screen_.weekdayCaption());
    if (st.bytListAdd == 1) {
        QStringList texts;
        texts.reserve(store_.size());
        for (int i = 0; i < store_.size(); ++i) {
            // A cancel while the list is built: neither the list nor the report.
            if (!ctx.step()) {
                store_.release();
                return;
            }
            texts.append(candidateText(store_.at(i)));
        }
        screen_.addCandidates(texts);
    }
    store_.release();
    screen_.closeWait();
    if (st.bytEnd != 1)
        msgBox(app_, reportMessage(report_), MsgIcon::Information);
}

} // namespace hk::feasibility
