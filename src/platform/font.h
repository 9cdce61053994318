#pragma once
// The one face every window of the program is drawn in. The layouts are measured
// against it, so the program and the tests that check those layouts set it the same
// way.

#include <QString>

namespace hk {

// The family and size the windows use unless a control names its own size.
QString programFontFamily();
constexpr double kProgramFontPoints = 9;

// Makes the program's face the application's default font. Where the font
// configuration does not list the face (a minimal platform plugin), its file from
// the system's font folder is loaded first. False when the face is not there at all
// (the windows then fall back to the platform's default face).
bool useProgramFont();

} // namespace hk
