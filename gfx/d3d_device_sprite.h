#pragma once
// Corner positions of a sprite quad: scaled in percent, turned in whole degrees with the table
// trigonometry, anchored at its top-left corner or its centre.
#include <array>
#include <cstdint>

#include "gfx/gfx_types.h"

// Left and Top are the anchor with the half-pixel offset already applied; FW and FH the unscaled
// size of the source rectangle. Centered 1 anchors the centre, any other value the top-left
// corner. The result holds, in order, the corners showing the image's top-left, top-right,
// bottom-right and bottom-left pixels.
std::array<TFloatPoint, 4> SpriteCorners(float Left, float Top, float FW, float FH,
                                         uint8_t Centered, int32_t Angle, int32_t Scale);
