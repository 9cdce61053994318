/*
 * Reads replay values out of past-draw rows, normalises restored settings and decides what the
 * closing stream window hands over. The hand-over works on a HandOverIn snapshot and returns a
 * plan for the caller to carry out; no control or stored state is touched here. sumPrompt comes
 * first, its box is shown, and the answer goes to sumPlan. Both derive the prompt from the
 * snapshot again, so it must stay unchanged between the two calls.
 */
#include "tools/stream/streamlogic.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace hk::stream {

bool parseDraw(const QString& row, std::array<int, 6>& out)
{
    // Six two-digit numbers and five separators make 17 characters; a longer row passes, and the
    // separators themselves are not checked.
    if (row.size() < 17)
        return false;
    for (int k = 0; k < 6; ++k) {
        bool ok = false;
        const int n = row.mid(3 * k, 2).toInt(&ok);
        // On false, out may already hold the numbers before the bad one, so callers must not use
        // it.
        if (!ok || n < 1 || n > 43)
            return false;
        out[size_t(k)] = n;
    }
    return true;
}

QString itemValue(int item, const QString& row)
{
    if (item == kItemSplit) {
        // An odd count of odd numbers makes an odd sum, so these rows give "1" and the even list
        // "2", which valueIsOdd tells apart. The whole text has to match.
        static const QStringList odd{QStringLiteral("奇数1偶数5"), QStringLiteral("奇数3偶数3"),
                                     QStringLiteral("奇数5偶数1")};
        static const QStringList even{QStringLiteral("奇数0偶数6"), QStringLiteral("奇数2偶数4"),
                                      QStringLiteral("奇数4偶数2"), QStringLiteral("奇数6偶数0")};
        if (odd.contains(row))
            return QStringLiteral("1");
        if (even.contains(row))
            return QStringLiteral("2");
        return QString();
    }
    std::array<int, 6> x{};
    if (item < 0 || item > 7 || !parseDraw(row, x))
        return QString();
    // Keeps the leading zero: item 0 of "07,13,14,33,39,43" is "07", while item 6 gives "149".
    if (item <= 5)
        return row.mid(3 * item, 2); // two digits as stored
    if (item == 6)
        return QString::number(x[0] + x[1] + x[2] + x[3] + x[4] + x[5]);
    // The largest less the smallest: sixth less first for a draw in ascending
    // order, and the count screen's interval sum for a line written by hand in
    // another order too.
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    // For the same row, 43 - 7 = "36".
    return QString::number(*hi - *lo);
}

bool valueIsOdd(const QString& value)
{
    // Text that is no number reads as 0 and so counts as even.
    return value.trimmed().toInt() % 2 != 0;
}

QPointF markerPoint(int k)
{
    const double a = k * 2.0 * M_PI / 43.0;
    const auto round2 = [](double v) { return std::round(v * 100.0) / 100.0; };
    // y grows downwards, so subtracting the cosine puts k = 0 at the top, (4200, 2032.5), and a
    // growing k runs clockwise.
    return {round2(kVectorCentreX + 1807.5 * std::sin(a)), round2(kVectorCentreY - 1807.5 * std::cos(a))};
}

// A value out of range takes the default, not the nearest limit: 10000 becomes 100, not 9999.
int normKankaku(int v) { return v >= 1 && v <= 9999 ? v : 100; }
int normItem(int v) { return v >= 0 && v <= 9 ? v : 0; }
int normKaisu(int v) { return v >= 20 && v <= 300 ? v : 50; }
int normPer(int v) { return v >= 1 && v <= 100 ? v : 50; }
int normBack(int v) { return v >= 0 && v <= 1 ? v : 0; }

// ---- hand-over ------------------------------------------------------------------

bool isQuestion(Prompt p)
{
    return p == Prompt::AskNoSosuOnSum || p == Prompt::AskNoSosuOnCount || p == Prompt::AskUntickNoSosu;
}

QString promptText(Prompt p)
{
    switch (p) {
    case Prompt::None:
        return QString();
    case Prompt::NoteParityOnly:
        return QStringLiteral("「総数決定画面」の設定を「奇数か偶数かのみを決める」にしました。"
                              "他の条件にしたい場合は「総数決定画面」で設定して下さい。");
    case Prompt::NoteLowerProbability:
        return QStringLiteral("総数に拘らない場合は「総数に拘らない」にチェックを入れるか"
                              "総数の確率設定を低く設定して下さい。");
    case Prompt::AskNoSosuOnSum:
        return QStringLiteral("「総数決定画面」で「総数に拘らない」にチェックが入っていませんが"
                              "無効(チェックを入れる)にしますか？");
    case Prompt::AskNoSosuOnCount:
        return QStringLiteral("「個数決定画面」で「総数に拘らない」にチェックが入っていませんが"
                              "無効(チェックを入れる)にしますか？");
    case Prompt::AskUntickNoSosu:
        return QStringLiteral("「総数決定画面」で「総数に拘らない」のチェックを外しますか？");
    }
    return QString();
}

namespace {

const QString& noteSumOn()
{
    static const QString s = QStringLiteral("「ストリーム」の「総数の条件を設定」を有効にしました。");
    return s;
}
const QString& noteSumOff()
{
    static const QString s = QStringLiteral("「ストリーム」の「総数の条件を設定」を無効にしました。");
    return s;
}

// A: the sum counts and the stream's sum is on; B: it counts, stream off; C: it does not count,
// stream on; D: neither.
enum class Case { A, B, C, D };
Case sumCase(const HandOverIn& in)
{
    const bool counts = in.bytNoSosu == 0;
    const bool on = in.bytStreamSosuOn == 1;
    if (counts)
        return on ? Case::A : Case::B;
    return on ? Case::C : Case::D;
}

bool parityModes(const HandOverIn& in) { return in.bytSosuMode == 0 || in.bytSosuMode == 1; }

// The unshown prompt of the case, whatever bytEnd says.
Prompt rawPrompt(const HandOverIn& in)
{
    switch (sumCase(in)) {
    case Case::A:
        return in.sumLoaded && !parityModes(in) ? Prompt::NoteParityOnly : Prompt::None;
    case Case::B:
        if (!parityModes(in))
            return Prompt::None;
        if (!sumOpener(in))
            return Prompt::AskNoSosuOnCount;
        // The note replaces the question: with the probability on at 80 % the note comes, at 100 %
        // the question.
        return in.bytSosuKakuritu == 1 && in.bytSosuPer != 100 ? Prompt::NoteLowerProbability
                                                                 : Prompt::AskNoSosuOnSum;
    case Case::C:
        return sumOpener(in) && in.bytNoSosu == 1 ? Prompt::AskUntickNoSosu : Prompt::None;
    case Case::D:
        return Prompt::None;
    }
    return Prompt::None;
}

} // namespace

Prompt sumPrompt(const HandOverIn& in)
{
    return in.ending ? Prompt::None : rawPrompt(in);
}

SumPlan sumPlan(const HandOverIn& in, bool yes)
{
    SumPlan plan;
    plan.prompt = sumPrompt(in);
    // Kept beside plan.prompt because that is None while ending; raw still tells which branch
    // applies, so case B then runs as if answered No.
    const Prompt raw = rawPrompt(in);
    // An unasked question counts as not answered Yes.
    const bool answeredYes = yes && isQuestion(plan.prompt);
    switch (sumCase(in)) {
    case Case::A:
        if (in.sumLoaded) {
            plan.act = SumAct::SumScreenParity;
            // A mode from 2 up falls back to 0, and switchToMode0 reports that change.
            plan.sumScreenMode = in.bytSosuMode == 1 ? 1 : 0;
            plan.switchToMode0 = !parityModes(in);
            plan.probabilityWasOn = in.bytSosuKakuritu == 1;
        } else {
            plan.act = SumAct::StateParity;
            plan.countLabel = true;
        }
        break;
    case Case::B:
        if (raw == Prompt::None || raw == Prompt::NoteLowerProbability)
            break; // modes 2..8, or only the note
        if (answeredYes) {
            plan.act = raw == Prompt::AskNoSosuOnSum ? SumAct::TickNoSosu : SumAct::StateNoSosu;
        } else {
            plan.act = SumAct::StreamSumOn;
            plan.noteAfter = noteSumOn();
        }
        break;
    case Case::C:
        if (in.ending) {
            plan.act = SumAct::StreamSumOff;
        } else if (raw == Prompt::AskUntickNoSosu) {
            if (answeredYes) {
                plan.act = SumAct::UntickNoSosu;
            } else {
                plan.act = SumAct::StreamSumOff;
                plan.noteAfter = noteSumOff();
            }
        } else if (!sumOpener(in)) {
            plan.act = SumAct::StateParity;
            plan.countLabel = true;
        }
        break;
    case Case::D:
        break;
    }
    // Ending shows no box, so a note set by the branches above is dropped here.
    if (in.ending)
        plan.noteAfter.clear();
    return plan;
}

QString sumLabelText(int q, int p)
{
    return (q == 0 ? QStringLiteral("総数：奇数を") : QStringLiteral("総数：偶数を")) + QString::number(p)
           + QStringLiteral("％");
}

KnkkPlan knkkPlan(const HandOverIn& in)
{
    KnkkPlan plan;
    const bool countOpener = !sumOpener(in);
    if (in.bytStreamKnkkGkOn == 1) {
        // The same number, 3 or 4, serves as the mode and as the Option4 index on the count
        // screen.
        plan.mode = in.R == 0 ? 3 : 4;
        if (countOpener && in.countLoaded)
            plan.countOption = plan.mode;
    } else {
        plan.mode = 0;
        if (countOpener && in.countLoaded)
            plan.countOption = 0;
    }
    // Holds whether or not the interval sum is on.
    plan.perViaCountSpinner = in.bytSosuGamen == 0 && in.countLoaded;
    return plan;
}

} // namespace hk::stream
