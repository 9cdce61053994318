#pragma once
// The shared application state: one record of every setting, condition, history
// text and flag that the windows and routines read and write by name. One object
// lives in hk::App for the whole run; nothing copies it.
//
// Each number has the width its saved value was written with, so that its range
// and its overflow are those the settings file and the screens expect: uint8_t
// (0..255), int16_t, int32_t; texts are QString, and a text of fixed length is an
// hk::FixedString<n> (always exactly n characters).
// Numbers start at 0 and texts empty; fixed-length texts start as n blanks. The
// settings loader (settings.h) then gives every saved variable its value.

#include "platform/vbfunc.h"

#include <QString>
#include <array>
#include <cstdint>

namespace hk {

// A text of exactly N UTF-16 characters: assigning a longer text cuts it, a shorter
// one is padded with blanks. Readers compare and show it trimmed (trimmed()).
template <int N>
class FixedString {
public:
    static constexpr int length = N;

    FixedString() : s_(N, QLatin1Char(' ')) {}
    FixedString(const QString& text) { assign(text); }  // NOLINT: implicit on purpose
    FixedString(const char* text) { assign(QString::fromUtf8(text)); }  // NOLINT

    FixedString& operator=(const QString& text) { assign(text); return *this; }
    FixedString& operator=(const char* text) { assign(QString::fromUtf8(text)); return *this; }

    void assign(const QString& text)
    {
        s_ = text.left(N);
        if (s_.size() < N)
            s_.append(QString(N - s_.size(), QLatin1Char(' ')));
    }

    // The whole padded text.
    const QString& str() const { return s_; }
    operator const QString&() const { return s_; }  // NOLINT
    // Leading and trailing blanks removed (Trim).
    QString trimmed() const { return s_.trimmed(); }
    // Trailing blanks removed (RTrim).
    QString rtrimmed() const { return vbRTrim(s_); }

    bool operator==(const FixedString& o) const { return s_ == o.s_; }
    bool operator==(const QString& o) const { return s_ == o; }

private:
    QString s_;
};

struct AppState {

    // ---- Data basis and wizard step 1 (data-count screen)
    uint8_t bytDataMode = 0; // data range of the statistics: 0 all draws, 1 the latest intDatasu draws, 2 the draws from number …
    int16_t intDatasu = 0; // N of the range of the latest N draws, in steps of 50
    int16_t intFromKaisu = 0; // first draw number of the from-draw range
    uint8_t bytYoubi = 0; // weekday set of the data: 0 Monday and Thursday draws, 1 Monday draws, 2 Thursday draws
    uint8_t bytNoSosu = 0; // 1 = the sum is ignored: the sum screen is skipped and no sum condition applies
    uint8_t bytNewSosu = 0; // 1 = sums never seen in the data are added to the sum pools by chance, with the bands below
    uint8_t bytNewLo1 = 0; // low end of the outer band of sums
    uint8_t bytNewHi1 = 0; // high end of the outer band of sums
    uint8_t bytNewRate1 = 0; // a never-seen sum outside the outer band is added with the chance 1 in this number
    uint8_t bytNewLo2 = 0; // low end of the middle band of sums
    uint8_t bytNewHi2 = 0; // high end of the middle band of sums
    uint8_t bytNewRate2 = 0; // chance 1 in this number between the outer and the middle band
    uint8_t bytNewRate3 = 0; // chance 1 in this number inside the middle band
    uint8_t bytHelpIE = 0; // help mode of every help button: 1 open the help page in the web browser, 0 copy its address to the clipboard
    uint8_t bytMareMsg = 0; // 1 = ask before a rare sum is used

    // ---- Randomness settings and state
    uint8_t bytRndMode = 0; // digit source of the timing randomness: 0 digits of π (Pi.dat), 1 Fibonacci digits (fibo.dat), 2 one of the …
    uint8_t bytShuffleType = 0; // shuffle of the number box and the sum pools: 0 pick without replacement, 1 riffle repeated …
    uint8_t bytRandKotoba = 0; // 1 = the favourite word's digit bytWordNum decides how many reshuffles precede a draw
    FixedString<10> strWord; // favourite word
    uint8_t bytWordNum = 0; // digit 1 to 9 derived from the favourite word or from the wait value picked before a prediction: bound of …
    uint8_t bytWaitNum1 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNum2 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNum3 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNum4 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNum5 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNum6 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNum7 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNum8 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNum9 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNum10 = 0; // ten wait values, 5 to 99, 0 = empty slot
    uint8_t bytWaitNumShow = 0; // 1 = offer the wait values before each prediction
    uint8_t bytWaitNumPicked = 0; // 1 = the wait-value window has closed
    int16_t intRndDegree = 0; // degree of randomness, 1 to 1000
    QString strPi; // digits read from Pi.dat
    QString strFibo; // digits read from fibo.dat
    int16_t intRndPos = 0; // digit position of the timing routine, cycling through 1 to 1070
    int16_t intRndWaitPos = 0; // digit position of the timing-wait routine, cycling through 1 to 1070
    uint8_t bytRenda = 0; // 1 = the user's timing clicks adjust the final timing of a prediction
    int16_t intRendaBai = 0; // timing multiplier 1 to 5
    int32_t lngRendaWait = 0; // extra delay rounds of the timing-wait routine
    uint8_t bytRendaBusy = 0; // 1 while a timing click is being handled
    uint8_t bytRendaCnt = 0; // timing-click counter 0 to 31, wrapping to 0
    uint8_t bytRendaImage = 0; // animation step of the timing-click picture

    // ---- Main window and output options
    uint8_t bytTemae = 0; // 1 = the main window stays on top of other windows
    uint8_t bytSound = 0; // 1 = sounds are played
    uint8_t bytBgBlack = 0; // background of the main window's analysis area: 0 white, 1 black
    uint8_t bytYosoKaisu = 0; // predictions per press of the predict command
    uint8_t bytCsvOut = 0; // 1 = several predictions per press, the batch also written to a result CSV file
    int16_t intLogMax = 0; // size of the kept prediction log: 0 (no log), 25, 50, 75, 100, 200, 300, 500, 800 or 1000
    QString strCsvBuf; // CSV lines of the current batch of predictions
    uint8_t bytMemoSave = 0; // 1 = the memo window saves its files when it closes
    uint8_t bytMemoTemae = 0; // 1 = the memo window stays on top
    uint8_t bytMemoNoClose = 0; // 1 = a memo save failed and the user chose not to close: the memo window refuses its next close once

    // ---- Sum settings and the target sum
    uint8_t bytSosuMode = 0; // sum mode 0 to 8: 0 parity only, 1 range then parity, 2 range, 3 hundreds and ones digit, 4 ones digit, 5 …
    uint8_t bytKigu0 = 0; // parity of mode 0: 0 odd, 1 even
    uint8_t bytKigu1 = 0; // parity of mode 1: 0 odd, 1 even
    uint8_t bytKigu6 = 0; // parity of mode 6: 0 odd, 1 even
    int16_t intHanniMin1 = 0; // low end of the sum range of mode 1 (21 to 242)
    int16_t intHanniMax1 = 0; // high end of the sum range of mode 1 (22 to 243)
    int16_t intHanniMin2 = 0; // low end of the sum range of mode 2 (21 to 242)
    int16_t intHanniMax2 = 0; // high end of the sum range of mode 2 (22 to 243)
    uint8_t bytHyaku3 = 0; // hundreds digit of mode 3 (0 to 2)
    uint8_t bytIchi3 = 0; // ones digit of mode 3 (0 to 9)
    uint8_t bytIchi4 = 0; // ones digit of mode 4 (0 to 9)
    uint8_t bytHyaku5 = 0; // hundreds digit of mode 5
    uint8_t bytJyu5 = 0; // tens digit of mode 5
    uint8_t bytHyaku6 = 0; // hundreds digit of mode 6
    uint8_t bytJyu6 = 0; // tens digit of mode 6
    uint8_t bytHyaku7 = 0; // hundreds digit of the exact sum of mode 7
    uint8_t bytJyu7 = 0; // tens digit of the exact sum of mode 7
    uint8_t bytIchi7 = 0; // ones digit of the exact sum of mode 7
    int16_t intSosu = 0; // target sum of the run (21 to 243)
    uint8_t bytSosuKakuritu = 0; // 1 = the sum setting is applied only with the probability bytSosuPer
    uint8_t bytSosuPer = 0; // probability in percent (1 to 100) with which the sum setting is applied
    uint8_t bytSosuKotei = 0; // 1 = the run has one exact target sum
    int16_t intSosuHozon = 0; // copy of intSosu taken when the count screen commits
    uint8_t bytSosuKakurituHozon = 0; // copy of bytSosuKakuritu, taken when the count screen loads and when it commits, and set by the stream screen
    int32_t lngTryMax = 0; // sampling attempts of the sum draw before its fallback
    uint8_t bytFukusuCount = 0; // number of sums in the several-sums list of mode 8, at most 40
    QString strSosuFksTip; // the several sums with their probability, as the tool tip of the main window's sum items

    // ---- The condition record: values, stored copies, probabilities, kept captions
    uint8_t bytKiguMode = 0; // odd/even split condition: code 0 to 30 of the count screen's choice, 0 = none
    uint8_t bytKiguModeHozon = 0; // stored copy of bytKiguMode
    uint8_t bytKiguPer = 0; // probability of the odd/even split condition
    FixedString<21> strKiguCaption; // kept caption of the odd/even split condition
    uint8_t bytKnkkGkMode = 0; // interval-sum condition: 0 none, 1 fixed value, 2 range, 3 odd, 4 even, 5 odd within a range, 6 even within …
    uint8_t bytKnkkGkKotei = 0; // fixed interval sum of mode 1 (5 to 42)
    uint8_t bytKnkkGkMin = 0; // low end of the range of mode 2 (5 to 41)
    uint8_t bytKnkkGkMax = 0; // high end of the range of mode 2 (6 to 42)
    uint8_t bytKnkkGkKisuMin = 0; // low end of the odd range of mode 5 (5 to 39)
    uint8_t bytKnkkGkKisuMax = 0; // high end of the odd range of mode 5 (7 to 41)
    uint8_t bytKnkkGkGusuMin = 0; // low end of the even range of mode 6 (6 to 40)
    uint8_t bytKnkkGkGusuMax = 0; // high end of the even range of mode 6 (8 to 42)
    uint8_t bytKnkkGkIchi = 0; // units digit of mode 7 (0 to 9)
    uint8_t bytKnkkGkJyu = 0; // tens digit of mode 8 (0 to 4)
    FixedString<56> strKnkkGkFks; // the several fixed interval sums of mode 9 as typed: two-digit numbers 05 to 42 separated by commas
    uint8_t bytKnkkGkFksCnt = 0; // number of values in strKnkkGkFks
    uint8_t bytKnkkGkModeHozon = 0; // stored copy of bytKnkkGkMode
    uint8_t bytKnkkGkModeKosu = 0; // copy of bytKnkkGkMode taken by the count screen's commit
    uint8_t bytKnkkGkPer = 0; // probability of the interval-sum condition
    QString strKnkkGkCaption; // kept caption of the interval-sum condition
    uint8_t bytKnkkMiniOn = 0; // 1 = the smallest-interval condition is on
    uint8_t bytKnkkMini = 0; // value of the smallest-interval condition, the gap between neighbouring numbers (1 to 8)
    uint8_t bytKnkkMiniPer = 0; // probability of the smallest-interval condition
    FixedString<13> strKnkkMiniCaption; // kept caption of the smallest-interval condition
    uint8_t bytKnkkMaxOn = 0; // 1 = the largest-interval condition is on
    uint8_t bytKnkkMax = 0; // value of the largest-interval condition, the gap between neighbouring numbers (10 to 38
    uint8_t bytKnkkMaxPer = 0; // probability of the largest-interval condition
    FixedString<13> strKnkkMaxCaption; // kept caption of the largest-interval condition
    uint8_t bytKnkkSsOn1 = 0; // 1 = interval k (the gap between sorted numbers k and k + 1) is bounded
    uint8_t bytKnkkSsOn2 = 0; // 1 = interval k (the gap between sorted numbers k and k + 1) is bounded
    uint8_t bytKnkkSsOn3 = 0; // 1 = interval k (the gap between sorted numbers k and k + 1) is bounded
    uint8_t bytKnkkSsOn4 = 0; // 1 = interval k (the gap between sorted numbers k and k + 1) is bounded
    uint8_t bytKnkkSsOn5 = 0; // 1 = interval k (the gap between sorted numbers k and k + 1) is bounded
    uint8_t bytKnkkSsMini1 = 0; // lower bound of interval k (1 to 38)
    uint8_t bytKnkkSsMini2 = 0; // lower bound of interval k (1 to 38)
    uint8_t bytKnkkSsMini3 = 0; // lower bound of interval k (1 to 38)
    uint8_t bytKnkkSsMini4 = 0; // lower bound of interval k (1 to 38)
    uint8_t bytKnkkSsMini5 = 0; // lower bound of interval k (1 to 38)
    uint8_t bytKnkkSsMax1 = 0; // upper bound of interval k (1 to 38)
    uint8_t bytKnkkSsMax2 = 0; // upper bound of interval k (1 to 38)
    uint8_t bytKnkkSsMax3 = 0; // upper bound of interval k (1 to 38)
    uint8_t bytKnkkSsMax4 = 0; // upper bound of interval k (1 to 38)
    uint8_t bytKnkkSsMax5 = 0; // upper bound of interval k (1 to 38)
    uint8_t bytKnkkSsPer = 0; // probability of the interval-details condition
    uint8_t bytDensyoMode = 0; // carry-over condition: 0 none, 1 no number carried over, 2 to 5 exactly 1 to 4 numbers, 6 to 9 at least 1 …
    FixedString<17> strDensyoDeme; // the six numbers of the reference draw of the carry-over condition (the latest draw of the chosen weekday …
    uint8_t bytDensyoModeHozon = 0; // stored copy of bytDensyoMode
    uint8_t bytDensyoPer = 0; // probability of the carry-over condition
    FixedString<16> strDensyoCaption; // kept caption of the carry-over condition
    uint8_t bytRinsetuMode = 0; // adjacency condition: 0 none, 1 no adjacent pair, 2 to 6 exactly 1 to 5 pairs, 7 to 11 at least 1 to 5 pairs
    uint8_t bytRinsetuModeHozon = 0; // stored copy of bytRinsetuMode
    uint8_t bytRinsetuPer = 0; // probability of the adjacency condition
    FixedString<16> strRinsetuCaption; // kept caption of the adjacency condition
    uint8_t bytAveUdMode = 0; // average up/down condition: code of the count screen's choice, 0 = none
    uint8_t bytAveUdModeHozon = 0; // stored copy of bytAveUdMode
    uint8_t bytAveUdPer = 0; // probability of the average up/down condition
    FixedString<9> strAveUdCaption; // kept caption of the average up/down condition
    uint8_t bytJgiOn = 0; // 1 = the excluded-numbers condition is on
    FixedString<56> strJgi; // the excluded numbers as typed: two-digit numbers 01 to 43 separated by commas, at most 19
    std::array<FixedString<2>, 19> strJgiNum{}; // the excluded numbers split from strJgi, one per element
    uint8_t bytJgiCnt = 0; // number of excluded numbers in strJgiNum (0 to 19
    uint8_t bytJgiPer = 0; // probability of the excluded-numbers condition
    QString strJgiCaption; // kept caption of the excluded-numbers condition
    uint8_t bytKobetuOn = 0; // 1 = the fixed-numbers condition is on
    uint8_t bytKobetuCnt = 0; // how many numbers are fixed: 0 to 3 stand for 1 to 4 numbers
    std::array<uint8_t, 10> bytKobetu{}; // the fixed numbers: element 0 when one number is fixed, elements 1 and 2 for two, 3 to 5 for three, 6 to 9 …
    uint8_t bytKobetuPer = 0; // probability of the fixed-numbers condition
    FixedString<18> strKobetuCaption; // kept caption of the fixed-numbers condition
    uint8_t bytKmrOn = 0; // 1 = the numbers must come from the chosen set
    std::array<uint8_t, 43> bytKmr{}; // element i = 1 when number i + 1 belongs to the chosen set
    uint8_t bytKmrPer = 0; // probability of the chosen-set condition
    FixedString<15> strKmrCaption; // kept caption of the chosen-set condition
    QString strKmrTip; // the numbers of the chosen set as two-digit numbers separated by commas
    uint8_t bytMiniDemeMode = 0; // smallest-number condition: 0 none, 1 range, 2 list
    uint8_t bytMiniDemeHniMin = 0; // low end of the smallest-number range (1 to 38)
    uint8_t bytMiniDemeHniMax = 0; // high end of the smallest-number range (1 to 38)
    QString strMiniDemeFks; // the allowed smallest numbers as a comma list (values 1 to 38, at most 38 of them)
    uint8_t bytMiniDemePer = 0; // probability of the smallest-number condition
    QString strMiniDemeCaption; // kept caption of the smallest-number condition
    uint8_t bytMaxDemeMode = 0; // largest-number condition: 0 none, 1 range, 2 list
    uint8_t bytMaxDemeHniMin = 0; // low end of the largest-number range (6 to 43)
    uint8_t bytMaxDemeHniMax = 0; // high end of the largest-number range (6 to 43)
    QString strMaxDemeFks; // the allowed largest numbers as a comma list (values 6 to 43, at most 38 of them)
    uint8_t bytMaxDemePer = 0; // probability of the largest-number condition
    QString strMaxDemeCaption; // kept caption of the largest-number condition
    uint8_t bytBnsnMode = 0; // dispersion condition: 0 none, 1 two blocks, 2 three blocks
    uint8_t bytBnsn2AEnd = 0; // two blocks: last number of block A (6 to 37)
    uint8_t bytBnsn2ACnt = 0; // two blocks: how many of the six numbers lie in block A (0 to 6)
    uint8_t bytBnsn3AEnd = 0; // three blocks: last number of block A (10 to 16)
    uint8_t bytBnsn3CStart = 0; // three blocks: first number of block C (30 to 37
    uint8_t bytBnsn3ACnt = 0; // three blocks: how many numbers lie in block A (0 to 6)
    uint8_t bytBnsn3BCnt = 0; // three blocks: how many numbers lie in block B (0 to 6)
    uint8_t bytBnsnPer = 0; // probability of the dispersion condition
    QString strBnsnCaption; // kept caption of the dispersion condition
    QString strBnsnTip; // kept tool tip of the dispersion condition
    uint8_t bytKakodemeOn = 0; // 1 = a prediction identical to a past draw is skipped
    uint8_t bytKakodemePer = 0; // probability of that condition
    FixedString<10> strKakodemeCaption; // kept caption of that condition
    FixedString<10> strRandKotobaCaption; // kept caption of the favourite-word switch

    // ---- Count-screen working settings
    uint8_t bytKosuTab = 0; // tab page of the count screen, restored when it loads
    uint8_t bytNoCheck = 0; // 1 = the rough feasibility check is switched off
    int16_t intCheckCnt = 0; // number of candidates the rough feasibility check draws
    uint8_t bytListAdd = 0; // 1 = when the rough check finds no candidate, its candidates are added to the count screen's list
    uint8_t bytTokeiMode = 0; // statistic shown in the count screen's label pairs: 0 number counts and average, 1 interval sums, 2 …
    int16_t intSelCnt = 0; // threshold for marking the count screen's statistics labels
    uint8_t bytSkipCheck = 0; // 1 = the wait dialog's skip command was pressed: the running feasibility check stops
    uint8_t bytSdataKettei = 0; // 1 from the sum-distribution screen's decision until the count screen has loaded

    // ---- Odd/even by position and the stream player
    uint8_t bytDemeJoukenOn = 0; // 1 = the odd/even-by-position condition is on
    uint8_t bytDemeJoukenOnHozon = 0; // stored copy of bytDemeJoukenOn
    uint8_t bytDemeJoukenPer = 0; // probability of the odd/even-by-position condition
    uint8_t bytDemeJoukenPos1 = 0; // 1 = sorted position k is constrained (position 1 is the smallest number, 6 the largest)
    uint8_t bytDemeJoukenPos2 = 0; // 1 = sorted position k is constrained (position 1 is the smallest number, 6 the largest)
    uint8_t bytDemeJoukenPos3 = 0; // 1 = sorted position k is constrained (position 1 is the smallest number, 6 the largest)
    uint8_t bytDemeJoukenPos4 = 0; // 1 = sorted position k is constrained (position 1 is the smallest number, 6 the largest)
    uint8_t bytDemeJoukenPos5 = 0; // 1 = sorted position k is constrained (position 1 is the smallest number, 6 the largest)
    uint8_t bytDemeJoukenPos6 = 0; // 1 = sorted position k is constrained (position 1 is the smallest number, 6 the largest)
    uint8_t bytDemeJoukenKisu1 = 0; // required parity of sorted position k: 1 odd, 0 even
    uint8_t bytDemeJoukenKisu2 = 0; // required parity of sorted position k: 1 odd, 0 even
    uint8_t bytDemeJoukenKisu3 = 0; // required parity of sorted position k: 1 odd, 0 even
    uint8_t bytDemeJoukenKisu4 = 0; // required parity of sorted position k: 1 odd, 0 even
    uint8_t bytDemeJoukenKisu5 = 0; // required parity of sorted position k: 1 odd, 0 even
    uint8_t bytDemeJoukenKisu6 = 0; // required parity of sorted position k: 1 odd, 0 even
    uint8_t bytDemeJoukenCnt = 0; // at least this many of the enabled positions must have their parity (1 to the number of enabled positions)
    QString strDemeJoukenTip; // text of the condition (the enabled positions with their parity, the count and the percent), tool tip of …
    uint8_t bytDemeJoukenAri = 0; // 1 when the conditions were committed with the position condition usable
    int16_t intStreamKankaku = 0; // play interval: each step waits this value times 15 short sleeps
    int16_t intStreamKaisu = 0; // number of draws played, counted from the top of the list
    uint8_t bytStreamItem = 0; // item played: index 0 to 9 of the stream screen's choice
    uint8_t bytStreamBig = 0; // 1 = play on the big screen
    uint8_t bytStreamBack = 0; // background of the big screen: 0 white, 1 black
    uint8_t bytStreamStep = 0; // 1 = step frame by frame instead of timed play
    uint8_t bytStreamStop = 0; // 1 = stop the player
    uint8_t bytStreamEnd = 0; // 1 = the stream screen is closing
    uint8_t bytStreamOpen = 0; // 1 while the stream screen is loaded
    uint8_t bytStreamSosuOn = 0; // 1 = the stream screen hands its sum parity to the sum settings when it closes
    uint8_t bytStreamKnkkGkOn = 0; // 1 = the stream screen hands its interval-sum parity and percent to the interval-sum condition when it closes
    uint8_t bytStreamUnloading = 0; // 1 while the stream screen closes and pushes its conditions into the sum screen

    // ---- Tool screens (sum distribution, weights, chart, details, search)
    uint8_t bytSdataJouken = 0; // kind 0 to 13 of the sum-distribution screen's red-marking rule
    uint8_t bytSdataColor = 0; // index of the mark colour of its cells
    uint8_t bytSdataChusenColor = 0; // index of the colour whose marked sums its sum draw uses
    uint8_t bytSdataAveColor = 0; // index of the colour whose marked cells its average and count commands use
    uint8_t bytSdataKaisuIjou = 0; // X of the rule: count at least X
    uint8_t bytSdataKaisuIka = 0; // X of the rule: count at most X
    uint8_t bytSdataShimo1 = 0; // X of the rule: last digit of the sum is X
    uint8_t bytSdataJyu = 0; // X of the rule: tens digit of the sum is X
    uint8_t bytSdataWa = 0; // X of the rule: digit sum of the sum is X
    uint8_t bytSdataKetasu = 0; // X of the rule: the sum has X digits
    uint8_t bytSdataHanniMin = 0; // low end of the rule: sum within a range (21 to 243
    uint8_t bytSdataHanniMax = 0; // high end of that range (21 to 243)
    QString strSdataSosuIgai; // comma list of up to 7 sums for the rule: sums other than these
    QString strSdataShimo1Igai; // comma list of last digits for the rule: last digit other than these
    QString strSdataFukumu; // one to three digits for the rule: the sum contains these digits
    int16_t intSdataIkkatsu = 0; // count that the change-all command gives every green cell
    uint8_t bytSdataAddMode = 0; // how never-seen sums are added: 0 plainly, 1 with the past count plus X
    uint8_t bytSdataAddX = 0; // X of that (1 to 9)
    uint8_t bytSdataPmColor = 0; // index of the colour whose counts get plus or minus X
    int16_t intSdataPmX = 0; // X of plus or minus X (-9 to 9)
    uint8_t bytSdataOpen = 0; // 1 while the sum-distribution screen is loaded
    uint8_t bytSdataEnd = 0; // 1 = the sum-distribution screen is closing
    uint8_t bytTkLoop = 0; // repetitions of the statistics screen's probability raise (1 to 3
    uint8_t bytTkPlus = 0; // value added to the marked counts (1 to 100)
    uint8_t bytTkMinus = 0; // value subtracted from the marked counts (1 to 100)
    uint8_t bytTkSet = 0; // value the marked counts are set to (1 to 100)
    int16_t intTkIjou = 0; // threshold of the statistics screen's selection of labels with a value of at least N (1 to 500)
    uint8_t bytTkUp = 0; // 1 = a probability raise of the statistics screen is in force (its extra numbers wait in the main window's …
    int16_t intEstIjou = 0; // threshold of the probability screen's selection of numbers with a weight of at least N (1 to 3000)
    uint8_t bytEstJoui = 0; // N of the probability screen's selection of the top N numbers (1 to 43)
    uint8_t bytEstKyouchou = 0; // repetitions of the probability screen's emphasis of frequent numbers (3 to 21)
    uint8_t bytEstRetry = 0; // 1 = the probability screen's initialisation failed after computing its default weights
    uint8_t bytKakurituSettei = 0; // 1 after number weights were applied on the probability screen or raised on the statistics screen
    uint8_t bytDmhRuler = 0; // 1 = the number chart's ruler lines follow the mouse
    uint8_t bytDmhTate = 0; // 1 = a click on the chart marks the whole column
    uint8_t bytDmhYoko = 0; // 1 = a click on the chart marks the whole row
    uint8_t bytDmhCellColor = 0; // index of the chart's cell-mark colour
    uint8_t bytDmhMaruColor = 0; // index of the colour of the chart's number marks
    uint8_t bytDmhJouken = 0; // index of the kind shown in the chart's condition column
    uint8_t bytDmhJoukenShow = 0; // 1 = the chart shows its condition column
    std::array<uint8_t, 43> bytDmhMark{}; // element i = 1 when number i + 1 is marked in the chart's top row
    uint8_t bytJknSearchAll = 0; // grid search scope of the details screen: 1 all cells, 0 the clicked column
    uint8_t bytJknPaintColor = 0; // index 0 to 9 of the details screen's paint colour
    uint8_t bytGetureiMin = 0; // low end of a lunar-day range
    uint8_t bytGetureiMax = 0; // high end of that range
    uint8_t bytKensakuJouken = 0; // search condition 0 to 18 of the search screen
    uint8_t bytKensakuKoumokuSosu = 0; // column 0 to 11 searched when the sum screen's lists are the source
    uint8_t bytKensakuKoumokuKosu = 0; // column 0 to 11 searched when the count screen's lists are the source
    int32_t lngKensakuHit = 0; // number of rows found by the last search

    // ---- Results of the latest prediction
    uint8_t bytDeme1 = 0; // the six numbers of the current prediction in ascending order
    uint8_t bytDeme2 = 0; // the six numbers of the current prediction in ascending order
    uint8_t bytDeme3 = 0; // the six numbers of the current prediction in ascending order
    uint8_t bytDeme4 = 0; // the six numbers of the current prediction in ascending order
    uint8_t bytDeme5 = 0; // the six numbers of the current prediction in ascending order
    uint8_t bytDeme6 = 0; // the six numbers of the current prediction in ascending order
    FixedString<4> strDemeAveUd; // average up/down code of the current prediction, "U6D0" to "U0D6"
    int32_t lngKakoTokei1 = 0; // how often the k-th smallest number of the current prediction occurs in the chosen data
    int32_t lngKakoTokei2 = 0; // how often the k-th smallest number of the current prediction occurs in the chosen data
    int32_t lngKakoTokei3 = 0; // how often the k-th smallest number of the current prediction occurs in the chosen data
    int32_t lngKakoTokei4 = 0; // how often the k-th smallest number of the current prediction occurs in the chosen data
    int32_t lngKakoTokei5 = 0; // how often the k-th smallest number of the current prediction occurs in the chosen data
    int32_t lngKakoTokei6 = 0; // how often the k-th smallest number of the current prediction occurs in the chosen data
    int32_t lngKakoTokeiAve = 0; // average number of occurrences per number 01 to 43 in the chosen data
    uint8_t bytDemeDataDone = 0; // 1 = the analysis text of the current prediction has been computed
    uint8_t bytKakoTokeiDone = 0; // 1 = the past statistics of the current prediction have been computed
    int32_t lngKosuDatasu = 0; // number of draws in the count screen's data at the commit
    FixedString<1> strZenkaiYoubi; // weekday of the latest draw of the count screen's data at the commit
    FixedString<1> strZenzenkaiYoubi; // weekday of the draw before it
    FixedString<18> strZenkaiDeme; // the numbers of the latest draw of the count screen's data at the commit, as that screen shows them
    FixedString<18> strZenzenkaiDeme; // the numbers of the draw before it

    // ---- History texts and draw data
    QString strDemeData; // the whole draw history as the history text, newest draw first
    QString strSelData; // the chosen data set: the history lines of the chosen range, in the same form
    QString strSelDataWork; // working copy of strSelData, consumed line by line by the table filler and the hot-number flags
    QString strSosuData; // the sums of all draws, one per CRLF line, in history order
    QString strSelSosu; // the sums of the chosen data set, one per CRLF line
    QString strSosuList; // the comma form of all sums: a comma, then each sum followed by a comma
    int16_t intDemeDataCnt = 0; // number of draws in the whole history
    int16_t intListCount = 0; // number of rows of the current past-draw lists
    int16_t intKaisu = 0; // number of draws published by now, from the draw calendar
    std::array<uint8_t, 43> bytUpNum{}; // hot-number flags: element n - 1 = 1 when number n is drawn at least as often as the rounded mean
    uint8_t bytDrawNight = 0; // 1 when the local history is ahead of the published draws (a draw added by hand) or the year-end break holds
    uint8_t bytDataUpdated = 0; // 1 after the history was fetched from the server once in this run
    uint8_t bytDataGetErr = 0; // 1 = loading the weekday data set of the sum or count screen failed or was stopped
    uint8_t bytShiborikomiZumi = 0; // 1 after the search screen narrowed the count screen's lists
    uint8_t bytRokuyoTarget = 0; // target of the rokuyō and lunar-day fill: 0 the dated list of the visible screen, 1 the sum screen's …

    // ---- Configuration, start-up and notice
    QString strAppPath; // the application folder with a trailing backslash
    int32_t lngTimeOut = 0; // HTTP time-out in milliseconds, from TimeOut.txt
    QString strUserUrl; // the user's draw-history URL from user1.txt
    uint8_t bytTimeOk = 0; // 1 = a web server's clock confirmed the local clock
    QString strStartPage; // text of the start-up page
    QString strInfo; // the notice cut from the start-up page
    QString strInfoLog; // the notice log: the text of InfoLog.txt plus the new notice
    uint8_t bytInfoOpen = 0; // 1 while the notice window is open
    uint8_t bytInfoKakunin = 0; // 1 = the notice window's confirmation box is ticked
    uint8_t bytMainReady = 0; // 1 once the main window's start-up has completed
    uint8_t bytAppDataErr = 0; // 1 after reading the settings file failed and the defaults were applied
    QString strDataTime; // when the data-count screen was shown, in the form "yyyy/mm/dd hh:nn"
    QString strAddDataTime; // when the manual-update window was opened, in the form "yyyy/mm/dd hh:nn:ss"

    // ---- Control flags and window states
    uint8_t bytEnd = 0; // 1 = the application is ending (also set by the wait dialog's button when that button offers to end the …
    uint8_t bytErr = 0; // outcome of the running operation: 0 ok, 1 error or cancel, 2 server data not available
    uint8_t bytEndErr = 0; // 1 = the application is being ended from code
    uint8_t bytBusy = 0; // 1 while a command handler runs
    uint8_t bytMouseDown = 0; // 1 after a mouse-down handler ran its command
    uint8_t bytWizStep = 0; // how far the wizard got: 1 data-count screen, 2 sum screen, 3 count screen, 5 conditions applied to the …
    uint8_t bytDataUnload = 0; // must be 1 before the data-count screen is closed from code
    uint8_t bytSosuUnload = 0; // the same for the sum screen
    uint8_t bytKosuUnload = 0; // the same for the count screen
    uint8_t bytSosuGamen = 0; // state of the sum screen: 2 while it loads, 1 while it is the current wizard screen and the source of the …
    uint8_t bytKosuGamen = 0; // state of the count screen: 2 while it loads, 1 while it is the current screen, 0 otherwise

    // ---- The details hand-over record and the details screen's own state
    QString strJknValue; // value to match (a list row, label or grid text
    uint8_t bytJknColumn = 0; // condition code 1 to 22 choosing the details screen's key column
    uint8_t bytJknMatch = 0; // kind of the value: 0 none, 1 sum, 2 interval sum, 3 a number, 4 lunar day, 5 date, 6 draw number
    uint8_t bytKaisuKanzen = 0; // draw-number match: 1 the last two digits, 0 the last digit
    uint8_t bytHinichiKanzen = 0; // date match: 1 the exact day of the month
    uint8_t bytGetureiKanzen = 0; // lunar-day match: 1 exact
    uint8_t bytJknClose = 0; // 1 = the details screen found nothing while loading and asks its opener to unload it
    uint8_t bytJknFromList = 0; // 1 after a list row's double-click opened the details screen
    uint8_t bytMenuSource = 0; // identifier of the list or label the popup search menu acts on: 1 to 36 the sum screen's, 37 the …
    uint8_t bytJknDepth = 0; // narrowing depth of the details screen, 1 to 5
    uint8_t bytJknGetureiUsed = 0; // 1 = the details screen's condition trail already holds a lunar-day level
    QString strJknCaption; // caption text of the details screen
    QString strJknShiboriK; // narrowing text of the count screen, taken into the details caption
    QString strJknYoubiS; // data-kind caption of the sum screen, taken into the details caption
    QString strJknYoubiK; // data-kind caption of the count screen, taken into the details caption

    AppState() = default;
    AppState(const AppState&) = default;
    AppState& operator=(const AppState&) = default;
    // A press flag waiting for its release must not be cleared in a state that is gone.
    ~AppState();
};

// Gives the saved variables their defaults (and bytWordNum, lngRendaWait,
// bytStreamItem). Leaves bytSdataHanniMax, bytDrawNight, bytWaitNum1..10, bytKmr,
// strMiniDemeFks, strMaxDemeFks, intRndDegree and intLogMax as they are.
// pump, when given, runs once partway through, as the loader lets messages through.
class IPump;
void prcAppDataDefault(AppState& s, IPump* pump = nullptr);

// Erases the five arrays that every path ending the application clears together:
// bytKobetu, bytUpNum, strJgiNum, bytKmr, bytDmhMark.
void eraseEndArrays(AppState& s);

} // namespace hk
