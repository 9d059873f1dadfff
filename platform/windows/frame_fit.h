#pragma once
// Where a presented frame lands in the area that shows it.
#include <cstdint>

#include "platform/windows/win_types.h"

// How a frame is fitted into the area that shows it.
enum class TFrameFit : uint8_t {
    Stretch,      // over the whole area, proportions or not
    Letterbox,    // the largest rectangle of the frame's proportions that fits, centred, with bars
    WholePixels,  // each frame pixel as a square of whole area pixels, as large as fits, centred;
                  // letterboxed where the area is smaller than the frame
};

// The rectangle, in area pixels, that a frameWidth x frameHeight frame covers in an areaWidth x
// areaHeight area when fitted as Fit says. Empty when either size is not positive.
RECT FitFrame(int32_t frameWidth, int32_t frameHeight, int32_t areaWidth, int32_t areaHeight,
              TFrameFit Fit);

// The frame pixel that shows at area pixel Point when a frameWidth x frameHeight frame covers the
// area rectangle Fit: the pixel nearest the centre of the area pixel, as the presenter scales. A
// point beside the frame (on a letterbox bar) maps outside it, below 0 or at or past the frame's
// width or height, never clamped, so that a program can tell it apart. An empty Fit or frame
// gives Point as it is.
POINT AreaToFrame(RECT Fit, int32_t frameWidth, int32_t frameHeight, POINT Point);

// The area pixel under the centre of the window unit at Point, for an area Units large in the
// window's units (those its mouse positions come in) and Pixels large in pixels: the same point
// on a screen of one pixel a unit, twice it on a screen of two pixels a unit (a high-density
// screen). Points outside the area map outside it. Empty sizes give Point as it is.
POINT UnitsToPixels(POINT Point, SIZE Units, SIZE Pixels);
