#pragma once
// Colours as the forms store them: 24-bit values 0x00BBGGRR (red in the low byte),
// or a system colour 0x80000000 + index that is painted from the current palette.
// Controls keep the value they were given, so it reads back exactly.

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace hk {

using Color = std::uint32_t;

constexpr Color rgb(int r, int g, int b)
{
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}

// The colour constants the forms name.
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;
constexpr Color kYellow = 0x00FFFF;

// System colours (0x80000000 + index).
constexpr Color kSysFlag = 0x80000000u;
constexpr Color kSysScrollBars = 0x80000000u;
constexpr Color kSysDesktop = 0x80000001u;
constexpr Color kSysActiveTitleBar = 0x80000002u;
constexpr Color kSysInactiveTitleBar = 0x80000003u;
constexpr Color kSysMenuBar = 0x80000004u;
constexpr Color kSysWindowBackground = 0x80000005u;
constexpr Color kSysWindowFrame = 0x80000006u;
constexpr Color kSysMenuText = 0x80000007u;
constexpr Color kSysWindowText = 0x80000008u;
constexpr Color kSysTitleBarText = 0x80000009u;
constexpr Color kSysHighlight = 0x8000000Du;
constexpr Color kSysHighlightText = 0x8000000Eu;
constexpr Color kSysButtonFace = 0x8000000Fu;
constexpr Color kSysButtonShadow = 0x80000010u;
constexpr Color kSysGrayText = 0x80000011u;
constexpr Color kSysButtonText = 0x80000012u;
constexpr Color kSysInfoText = 0x80000017u;
constexpr Color kSysInfoBackground = 0x80000018u;

constexpr bool isSystemColor(Color c) { return (c & kSysFlag) != 0; }

// The colour to paint for a stored value; system colours come from the palette
// (the application palette when none is given).
QColor toQColor(Color c);
QColor toQColor(Color c, const QPalette& palette);
// A painted colour back to a 24-bit value (alpha dropped).
Color fromQColor(const QColor& c);

} // namespace hk
