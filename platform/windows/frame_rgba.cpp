/*
 * Reads pixels through the view, which steps rows by Pitch, so row padding never reaches the
 * tightly packed output.
 */
#include "platform/windows/frame_rgba.h"

#include <cstddef>

void FrameToRgba(const pix::TPixelView& frame, std::vector<uint8_t>& rgba) {
    // The sides are cast before multiplying so that the product is formed in size_t, not int32_t.
    rgba.resize(static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height) * 4);
    uint8_t* out = rgba.data();
    for (int32_t y = 0; y < frame.Height; ++y) {
        for (int32_t x = 0; x < frame.Width; ++x) {
            const uint32_t argb = frame.Argb(x, y);
            out[0] = static_cast<uint8_t>(argb >> 16);
            out[1] = static_cast<uint8_t>(argb >> 8);
            out[2] = static_cast<uint8_t>(argb);
            out[3] = 0xFF;
            out += 4;
        }
    }
}
