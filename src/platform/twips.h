#pragma once
// Window geometry is kept in twips, as the forms were laid out: 15 twips to a pixel.

#include <cmath>

namespace hk {

constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, nearest, halves away from zero.
inline int twipsToPx(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline int pxToTwips(int px) { return px * kTwipsPerPixel; }
inline double pxToTwipsF(double px) { return px * kTwipsPerPixel; }

} // namespace hk
