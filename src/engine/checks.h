#pragma once
// The condition checks of the draw as pure functions on plain data.
//
// The draw loop (predictor.h) and the feasibility check both test candidates
// against the same conditions; they share this code so the two never disagree.
// Every text lookup the conditions describe ("is 07 in the excluded list") is
// answered once per run into a table indexed by number, so testing a candidate
// costs a few array reads and no string work.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace hk::engine {

// Six numbers, ascending after the draw's sort.
using Combo = std::array<int, 6>;

// The fourteen checks in the order the draw runs them.
enum CheckId {
    ChkKigu = 1,      // odd/even ratio
    ChkKnkkGk,        // interval sum
    ChkKnkkSs,        // detailed intervals
    ChkDensyo,        // carry-over
    ChkKnkkMinMax,    // minimum/maximum interval
    ChkJgi,           // excluded numbers
    ChkRinsetu,       // adjacency
    ChkAveUd,         // average up/down
    ChkKmr,           // choose-from list
    ChkBnsn,          // dispersion
    ChkMiniDeme,      // smallest number
    ChkMaxDeme,       // largest number
    ChkDemeJouken,    // odd/even by position
    ChkKakodeme,      // identical past draw
};
constexpr int kCheckCount = 14;

// Failures a check may collect before the user is asked whether to go on.
int checkLimit(int check);
// The question a check asks once its limit is passed.
QString checkQuestion(int check, int bytNoSosu, int bytNoCheck);
// The draw's own question after 500000 single-number attempts.
QString drawQuestion();

// ---- condition settings -------------------------------------------------
// A copy of the condition values a run reads, by their shared-state names.
struct CheckSettings {
    int bytKiguMode = 0, bytKiguPer = 100;

    int bytKnkkGkMode = 0, bytKnkkGkKotei = 0, bytKnkkGkMin = 0, bytKnkkGkMax = 0,
        bytKnkkGkKisuMin = 0, bytKnkkGkKisuMax = 0, bytKnkkGkGusuMin = 0, bytKnkkGkGusuMax = 0,
        bytKnkkGkIchi = 0, bytKnkkGkJyu = 0, bytKnkkGkPer = 100;
    QString strKnkkGkFks;

    std::array<int, 5> bytKnkkSsOn{}, bytKnkkSsMini{}, bytKnkkSsMax{};
    int bytKnkkSsPer = 100;

    int bytDensyoMode = 0, bytDensyoPer = 100;
    QString strDensyoDeme;

    int bytKnkkMiniOn = 0, bytKnkkMaxOn = 0, bytKnkkMini = 0, bytKnkkMax = 0,
        bytKnkkMiniPer = 100, bytKnkkMaxPer = 100;

    int bytJgiOn = 0, bytJgiPer = 100;
    QString strJgi;

    int bytRinsetuMode = 0, bytRinsetuPer = 100;
    int bytAveUdMode = 0, bytAveUdPer = 100;

    int bytKmrOn = 0, bytKmrPer = 100;
    std::array<int, 43> bytKmr{};

    int bytBnsnMode = 0, bytBnsn2AEnd = 0, bytBnsn2ACnt = 0, bytBnsn3AEnd = 0,
        bytBnsn3CStart = 0, bytBnsn3ACnt = 0, bytBnsn3BCnt = 0, bytBnsnPer = 100;

    int bytMiniDemeMode = 0, bytMiniDemeHniMin = 0, bytMiniDemeHniMax = 0, bytMiniDemePer = 100;
    QString strMiniDemeFks;
    int bytMaxDemeMode = 0, bytMaxDemeHniMin = 0, bytMaxDemeHniMax = 0, bytMaxDemePer = 100;
    QString strMaxDemeFks;

    int bytDemeJoukenOn = 0, bytDemeJoukenCnt = 0, bytDemeJoukenPer = 100;
    std::array<int, 6> bytDemeJoukenPos{}, bytDemeJoukenKisu{};

    int bytKakodemeOn = 0, bytKakodemePer = 100;

    QString strDemeData;  // the whole history, for the identical-past-draw check
    QString strSelData;   // the chosen data set, for the hot-number flags
};

// ---- the sum settings ---------------------------------------------------
struct SumSettings {
    int bytNoSosu = 0;
    int bytSosuKakuritu = 0, bytSosuPer = 100;
    int bytSosuMode = 0;
    int bytKigu0 = 0, bytKigu1 = 0, bytKigu6 = 0;
    int intHanniMin1 = 0, intHanniMax1 = 0, intHanniMin2 = 0, intHanniMax2 = 0;
    int bytHyaku3 = 0, bytIchi3 = 0, bytIchi4 = 0, bytHyaku5 = 0, bytJyu5 = 0,
        bytHyaku6 = 0, bytJyu6 = 0, bytHyaku7 = 0, bytJyu7 = 0, bytIchi7 = 0;
    QList<int> severalSums;  // mode 8: the numeric values of the several-sums list
};

// Does the sum s fit the sum mode? The digits are compared by value
// (hundreds = s / 100, tens = s / 10 % 10, ones = s % 10), as the sum
// screen defines each mode.
bool sumModePasses(const SumSettings& s, int sum);

// ---- single tests ---------------------------------------------------------
bool kiguAllows(int mode, int oddCount);
bool knkkGkPasses(const CheckSettings& c, int intervalSum);
bool densyoAllows(int mode, int carried);
bool rinsetuAllows(int mode, int adjacent);
bool aveUdAllows(int mode, int hot);
QString aveUdText(int hot);  // "U3D3"

// Hot-number flags over a history text: element n-1 is 1 when number n occurs
// at least as often as the mean count per number, rounded half up.
std::array<uint8_t, 43> hotFlags(const QString& text);
// How often each number 1..43 occurs in a history text (index n-1).
std::array<int, 43> numberCounts(const QString& text);

// Whether a text holds n as two-digit text ("07"); for n > 99 the plain text.
QString twoDigits(int n);

// ---- the compiled conditions of one run ----------------------------------
class CompiledChecks {
public:
    CompiledChecks() = default;
    explicit CompiledChecks(const CheckSettings& c);

    const CheckSettings& settings() const { return c_; }

    // Derived from the settings when the checks are compiled for a prediction.
    uint8_t bytKnkkSsAny = 0;  // 1 when any gap of the detailed intervals is on
    QString strKmrList;        // the allowed numbers as "01,05,43", no trailing comma

    // Whether the check is switched on (rolls and counting happen only then).
    bool isOn(int check) const;
    // The percentage against which the check's roll is made (check 5 has two).
    int percentage(int check) const;

    // The condition test itself, on an ascending candidate.
    bool test(int check, const Combo& d) const;

    // Check 5's test, given which of its two rolls hit.
    bool testMinMax(const Combo& d) const;

    // Hot numbers among the six (check 8 and the average up/down text).
    int hotCount(const Combo& d) const;

    // Every check with its roll taken as a hit: the candidate test used by
    // benchmarks and by the feasibility check.
    bool passesAll(const Combo& d) const;

private:
    static bool inTable(const std::array<bool, 256>& t, int n) { return n >= 0 && n < 256 && t[n]; }
    bool pastDrawContains(const Combo& d) const;

    CheckSettings c_;
    std::array<bool, 256> densyo_{}, jgi_{}, kmrInList_{}, miniFks_{}, maxFks_{};
    std::array<bool, 64> knkkGkFks_{};
    std::array<uint8_t, 43> hot_{};
    QList<quint64> pastKeys_;  // sorted keys of the history's lines
};

} // namespace hk::engine
