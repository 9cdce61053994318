#pragma once
// What a user sees wrong in a window's layout, measured with the fonts the controls
// really have: a caption or value wider (or, for labels, taller) than the room its
// control gives it, a right-aligned value run into the text after it, a control
// lying over a sibling, a control cut by the edge of its window or container, a
// disabled control that is drawn like an enabled one.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace hk::test {

// Two controls of one window the layout places over each other on purpose
// ("Name" or "Name(index)"), and why.
struct AllowedOverlap {
    const char* window;
    const char* a;
    const char* b;
    const char* reason;
};

// The name a fault message gives a control: its object name, with its Index when
// it belongs to a control array.
QString controlName(const QWidget* w);

// Every fault of the window as it stands now (only what is visible is measured).
QStringList layoutFaults(QWidget* window, const std::vector<AllowedOverlap>& allowed);

// The colours a control's text is read in: the text colour, the colour it is
// drawn on, their contrast ratio (1 to 21, by relative luminance), and whether a
// colour has no hue (a grey, black or white), so that only its lightness tells it
// apart.
QColor textColour(const QWidget* w);
QColor groundOf(const QWidget* w);
double luminance(const QColor& c);
double textContrast(const QWidget* w);
bool withoutHue(const QColor& c);

// The faults of the caption-fit kind only, for one control.
QStringList fitFaults(QWidget* control);

}  // namespace hk::test
