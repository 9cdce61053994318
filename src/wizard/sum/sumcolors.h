#pragma once
// The sum screen's colours (24-bit, red in the low byte).

#include "platform/colors.h"

namespace hk {

constexpr Color kFormBack = 0x606060;
constexpr Color kPanelGrey = 0x808080;
constexpr Color kFrameCaption = 0xFFFF80;
constexpr Color kFrame2Caption = 0x80FFFF;
constexpr Color kHeaderFore = 0x80FFFF;
constexpr Color kStatusFore = 0x80FF80;
constexpr Color kSettingFore = 0x80FFFF;  // light yellow on the frames' grey
constexpr Color kStatCaptionFore = 0x80FFFF;
constexpr Color kCountGreen = 0x00FF00;
constexpr Color kCountRed = 0x0000FF;
constexpr Color kCountMarked = 0x80C0FF;
constexpr Color kInputGreen = 0xC0FFC0;

constexpr Color kNextBack = 0xFFFFFF;
constexpr Color kLatestBack = 0xC0FFFF;
constexpr Color kPreviousBack = 0xC0FFC0;
constexpr Color kHoverBack = 0xFFC0FF;
constexpr Color kMarkedBack = 0xFF8080;

} // namespace hk
