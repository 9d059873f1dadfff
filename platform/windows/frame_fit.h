#pragma once
// Where a presented frame lands in the area that shows it.
#include <cstdint>

#include "platform/windows/win_types.h"

// The rectangle, in area pixels, that a frameWidth x frameHeight frame covers in an areaWidth x
// areaHeight area: the whole area when stretched; when keepProportions, the largest rectangle of
// the frame's proportions that fits, centred, with bars on two sides (letterboxed). Empty when
// either size is not positive.
RECT FitFrame(int32_t frameWidth, int32_t frameHeight, int32_t areaWidth, int32_t areaHeight,
              bool keepProportions);
