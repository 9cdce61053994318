#pragma once
// The stream screen's rules as plain data: the value each replay item takes from a
// past-draw row, the places of the 43 number points of the vector graph, the
// normalised settings the window restores, and the hand-over of the sum and
// interval-sum parities when the window closes, as a decision table.

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>

namespace hk::stream {

// ---- replay items -------------------------------------------------------------

constexpr int kItemVector = 9;   // "01～43のベクトルグラフ"
constexpr int kItemSplit = 8;    // "奇数偶数割合"
constexpr int kMinRows = 20;     // fewer past draws than this cannot be replayed

// The six numbers of a six-number row ("07,13,14,33,39,43"); false when the row
// does not hold six numbers 1..43 at their places.
bool parseDraw(const QString& row, std::array<int, 6>& out);

// The value one row gives for items 0..7 (six-number column) or item 8 (odd/even
// column). Item 8 gives "" for a row that is none of the seven splits, which adds
// no entry to the replay; items 0..7 give "" for a row that holds no draw.
QString itemValue(int item, const QString& row);

// Odd when the value, read as an integer, is odd.
bool valueIsOdd(const QString& value);

// ---- vector graph -------------------------------------------------------------

// Top-left corner (twips) of the point of number k + 1, k = 0..42: clockwise on a
// circle of radius 1807.5 about (4200, 3840), number 1 at the top, rounded to two
// decimals.
QPointF markerPoint(int k);
constexpr int kVectorCentreX = 4200;
constexpr int kVectorCentreY = 3840;

// ---- restore ------------------------------------------------------------------

int normKankaku(int v);     // 1..9999, else 100
int normItem(int v);        // 0..9, else 0
int normKaisu(int v);       // 20..300, else 50
int normPer(int v);         // 1..100, else 50
int normBack(int v);        // 0..1, else 0

// ---- hand-over on closing -----------------------------------------------------

// What the closing reads.
struct HandOverIn {
    int bytNoSosu = 0;
    int bytStreamSosuOn = 0;
    int bytSosuMode = 0;
    int bytSosuKakuritu = 0;
    int bytSosuPer = 0;
    int bytStreamKnkkGkOn = 0;
    int bytSosuGamen = 0;     // 1: the sum screen opened the window, else the count screen
    bool sumLoaded = false;   // the sum screen is loaded
    bool countLoaded = false; // the count screen is loaded
    bool ending = false;      // bytEnd = 1: no box is shown, no question asked
    int P = 0;                // the window's sum percent
    int Q = 0;                // the window's sum parity: 0 odd, 1 even
    int R = 0;                // the window's interval-sum parity
    int T = 0;                // the window's interval-sum percent
};

// The box shown before the sum is handed over (a question waits for the answer).
enum class Prompt {
    None,
    NoteParityOnly,        // the sum screen's mode becomes "parity only"
    NoteLowerProbability,  // the sum screen's probability is on below 100 %
    AskNoSosuOnSum,        // tick the sum screen's "総数に拘らない"?
    AskNoSosuOnCount,      // the same, asked for the count screen
    AskUntickNoSosu,       // untick the sum screen's "総数に拘らない"?
};
bool isQuestion(Prompt p);
QString promptText(Prompt p);

enum class SumAct {
    Nothing,
    SumScreenParity,   // A1: the sum screen takes the parity (mode 0 or 1)
    StateParity,       // A2 and C from the count screen: the state takes mode 0 and the parity
    TickNoSosu,        // B, Yes on the sum screen
    StateNoSosu,       // B, Yes for the count screen
    StreamSumOn,       // B, No: the stream's sum parity stays on (with a note)
    UntickNoSosu,      // C, Yes on the sum screen
    StreamSumOff,      // C, No (with a note) or while ending (silent)
};

struct SumPlan {
    SumAct act = SumAct::Nothing;
    Prompt prompt = Prompt::None;  // shown first
    int sumScreenMode = 0;         // SumScreenParity: the mode whose view and parity are set
    bool switchToMode0 = false;    // SumScreenParity from modes 2..8
    bool probabilityWasOn = false; // SumScreenParity: bytSosuKakuritu was already 1
    bool countLabel = false;       // StateParity: write the count screen's Label16
    QString noteAfter;             // shown after the change
};

// The box to show first (None when there is none, or while ending).
Prompt sumPrompt(const HandOverIn& in);
// The sum's hand-over; `yes` is the answer to sumPrompt's question (ignored when
// it asks none).
SumPlan sumPlan(const HandOverIn& in, bool yes);

// "総数：奇数を85％"
QString sumLabelText(int q, int p);

inline bool sumOpener(const HandOverIn& in) { return in.bytSosuGamen == 1; }

struct KnkkPlan {
    int mode = 0;                 // bytKnkkGkMode after the closing: 0, 3 or 4
    int countOption = -1;         // the count screen's Option4 index to select, -1 none
    bool perViaCountSpinner = false; // the percent goes through the count screen's UpDown7
};
KnkkPlan knkkPlan(const HandOverIn& in);

} // namespace hk::stream
