#pragma once
// The count screen's validation as plain code over a snapshot of the screen: the
// checks "次へ(&M)" makes before it commits, in their order, each with its message.
// The window reads its controls into a CountSnapshot, asks validateCount for the
// first refusal, and writes back what the checks settled (the sorted lists, the
// counts).

#include "core/appstate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace hk {

struct CountSnapshot {
    // choose from a set
    uint8_t kmrOn = 0;
    std::array<uint8_t, 43> check9{};   // the number boxes as ticked on the screen
    std::array<uint8_t, 43> kmr{};      // bytKmr
    // smallest and largest number
    uint8_t miniMode = 0, maxMode = 0;
    uint8_t miniHniMin = 1, miniHniMax = 1, maxHniMin = 43, maxHniMax = 43;
    QStringList miniList, maxList;      // lstMiniFks, lstMaxFks
    // fixed numbers
    uint8_t kobetuOn = 0, kobetuCnt = 0;
    std::array<uint8_t, 10> kobetu{};
    // the target sum
    int sosu = 0;
    uint8_t noSosu = 1, sosuKakuritu = 0, sosuPer = 100, sosuKotei = 0;
    uint8_t kiguMode = 0;
    // smallest and largest gap as the screen shows them
    bool check1 = false, check2 = false;
    int label33 = 1, label34 = 38;
    // gap details
    std::array<uint8_t, 5> ssOn{}, ssMin{}, ssMax{};
    // interval sum: the mode of the first chosen Option4 item (9 when none)
    int knkkGkMode = 0;
    int gkMin = 5, gkMax = 6, kisuMin = 5, kisuMax = 7, gusuMin = 6, gusuMax = 8;
    QString text2;
    // excluded numbers
    bool check4 = false;
    QString text1;
    uint8_t jgiPer = 50;
    // Option1(1) "予め数値を決定する(&G)" chosen
    bool fixedChosen = false;
    // adjacency
    QString combo2;
    uint8_t rinsetuPer = 50;
    // What the commit stores from the past-draw panel: the draws shown ("データ数："
    // and the count) and the weekday set ("月木データ", "月データ", "木データ").
    int datasu = 0;
    QString weekdaySet;
    // The fixed-number choice: Option1(0) "none", else the Option2 item chosen
    // (0..3 for one to four numbers; -1 when none is).
    bool noFixed = false;
    int fixedGroup = -1;
    // What the commit shows on the main window, read from the screen as it stands.
    QString dataCaption;                  // Label50, the data mode ("総データ ＞", …)
    int drawsShown = 0;                   // the rows of the past-draw list
    QString sumCaption;                   // Label16 ("総数：130" or the probability text)
    std::array<QString, 10> fixedShown{}; // lblI, the fixed numbers as shown
    int gkKotei = 38;                     // Label15, the one fixed interval sum
    int knkkGkPer = 50;                   // lblKnkkG
    int miniGapPer = 50, maxGapPer = 50;  // lblSdss, lbl1Sdss
    // The dispersion blocks: two blocks (A's count, where B starts, B's count) and
    // three (where B starts and ends, B's count, C's count).
    int bnsn2ACnt = 3, bnsn2BStart = 22, bnsn2BCnt = 3;
    int bnsn3BStart = 15, bnsn3BEnd = 29, bnsn3BCnt = 2, bnsn3CCnt = 2;
    int jgiPerShown = 50, kakodemePer = 50, avePer = 50; // lbl1Jgi, lbl1Kkdeme, lbl1Ave
    // The latest and the previous draw of the header: weekday and numbers.
    QString zenkaiYoubi, zenzenkaiYoubi, zenkaiDeme, zenzenkaiDeme;
};

// The weekday set a panel caption names: 0 Monday and Thursday, 1 Monday,
// 2 Thursday; -1 for any other text.
int weekdaySetOf(const QString& caption);

struct CountVerdict {
    QString message;            // the first refusal; empty when everything passes
    bool refused() const { return !message.isEmpty(); }
    // What the checks settled on the way (valid up to the refusal).
    QString chooseFrom;         // ",01,05,…" of the ticked numbers
    int redBalls = -1;          // fixed numbers to show red; 0: all white; -1: untouched
    bool miniCopied = false, maxCopied = false;
    QString text2Sorted;        // Text2 in ascending order (when its list was sorted)
    QStringList text2Values;    // its values in ascending order, as the sorting routine gets them
    int fksCnt = -1;            // bytKnkkGkFksCnt to store; -1: unchanged
    bool jgiUntick = false;     // Check4 ticked over an empty box: untick it silently
    QString text1Sorted;        // Text1 in ascending order
    QStringList text1Values;    // its values in ascending order (when its list was sorted)
    int jgiCnt = 0;
    bool jgiStored = false;     // the excluded numbers passed and are on
    // A refusal after the excluded numbers were stored that takes their count back
    // to 0 (against the target sum, against the choose-from set).
    bool jgiCntReset = false;
    // How far the checks got: 0 the number checks, 1 the gap details, 2 the
    // interval sum, 3 the excluded numbers and what follows them.
    int reached = 0;
};

// An exact target sum the fixed and excluded numbers can be measured against: the
// sum is used, fixed to one value, within the sums six numbers can make, and
// applied to every draw.
bool sumChecksApply(const CountSnapshot& s);
bool sumChecksApply(const AppState& st);

// Whether the target fixes the parity of the six numbers' sum (the odd/even ratios
// of the other parity are then impossible).
bool parityRuleApplies(const AppState& st);
// The Option3 items the parity of `sum` rules out.
const std::array<int, 6>& parityDisabledItems(int sum);

CountVerdict validateCount(const CountSnapshot& s);

// The refusal of the excluded numbers against the target sum; "" when it passes.
QString excludedAgainstSum(const QStringList& excluded, int sum);

// The refusal of a typed list that holds a value twice.
QString fksDuplicateMessage();
QString jgiDuplicateMessage();

// Values of a typed list ("08,15,20") in ascending order and the duplicate test.
struct SortedList {
    QStringList values;
    bool duplicate = false;
};
SortedList sortTypedList(const QString& text);

} // namespace hk
