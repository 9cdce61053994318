#pragma once
// The analysis panel's text, the favourite-number pick, the timing click step
// and the log-size choice: the rules of the main window's engine controls that
// do not need a window.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace hk {
struct AppState;
}

namespace hk::engine {

struct JokenInput {
    std::array<int, 6> d{};               // the shown numbers, ascending
    QString strSelData;                    // chosen data set (newest draw first)
    long lngKosuDatasu = 0;
    QString youbiCaption;                  // caption of lblYoubi
    QString strZenkaiYoubi, strZenkaiDeme, strZenzenkaiYoubi, strZenzenkaiDeme;
    QString strDemeAveUd;
    std::array<long, 6> kakoTokei{};
    long kakoTokeiAve = 0;
};

// The 35 lines of the analysis text, joined by CR LF (no CR LF after the last).
QString jokenText(const JokenInput& in);
long kakoTokeiTotal(const JokenInput& in);

// Top-left corner (twips, panel coordinates) of the marker of number n.
int markerLeft(int n);
int markerTop(int n);

// The word digit a favourite-number button sets: v below 10 itself, else the
// first plus the last digit. The button's caption is the value and a three-
// character access-key suffix; an empty caption picks nothing.
std::optional<int> favWordNum(const QString& caption);
// The caption of favourite button i (0..9) for a wait value (empty for 0).
QString favCaption(int index, int value);

// One timing click: counter, extra wait and animation step. Returns the
// picture number (1..11) to show, or 0 when the click is ignored (busy).
int prcRenda(AppState& st);

// The kept-log size a text of the log-size box stands for; nullopt when the
// text is none of the offered entries.
std::optional<int> logSizeFromText(const QString& text);
QStringList logSizeEntries();

// Keeps only texts made of the digits 0..9; anything else clears the box.
bool digitsOnly(const QString& text);

} // namespace hk::engine
