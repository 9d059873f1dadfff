#pragma once
// A presented frame as a canvas holds it.
#include <cstdint>
#include <vector>

#include "platform/pixels/pixel_view.h"

// Writes frame into rgba as rows of red, green, blue and alpha bytes, top row first, alpha 255;
// 5- and 6-bit channels widened by repeating their top bits. rgba is resized to fit.
void FrameToRgba(const pix::TPixelView& frame, std::vector<uint8_t>& rgba);
