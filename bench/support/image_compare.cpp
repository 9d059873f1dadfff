/*
 * Wraps both frames in 5-6-5 views of equal size, each with its own pitch, and walks them pixel by
 * pixel. Counting differences compares the raw 16-bit values; the mean works on the widened
 * channels instead.
 */
#include "image_compare.h"

#include <cstdlib>

#include "platform/pixels/pixel_view.h"

namespace {

pix::TPixelView View565(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height) {
    return pix::TPixelView{pixels, width, height, pitch, pix::TPixelFormat::R5G6B5};
}

// Neighbours outside the frame are skipped, so lying on the border does not by itself make a pixel
// an edge. The pixel is also compared with itself, which never differs.
bool OnEdge(const pix::TPixelView& v, int32_t x, int32_t y) {
    const uint32_t p = v.Raw(x, y);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= v.Width || ny >= v.Height) continue;
            if (v.Raw(nx, ny) != p) return true;
        }
    return false;
}

// The absolute difference of the 8-bit channel at shift of two 0xFFRRGGBB pixels.
int32_t ChannelDifference(uint32_t p, uint32_t q, int shift) {
    return std::abs(static_cast<int32_t>(p >> shift & 0xFF) -
                    static_cast<int32_t>(q >> shift & 0xFF));
}

}  // namespace

TFrameComparison CompareFrames565(const uint8_t* a, int32_t pitchA, const uint8_t* b,
                                  int32_t pitchB, int32_t width, int32_t height) {
    const pix::TPixelView va = View565(a, pitchA, width, height);
    const pix::TPixelView vb = View565(b, pitchB, width, height);
    TFrameComparison c;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if (va.Raw(x, y) == vb.Raw(x, y)) continue;
            ++c.Different;
            // The neighbour scan runs only for pixels that differ, and an edge in either frame is
            // enough to excuse the pixel.
            if (!OnEdge(va, x, y) && !OnEdge(vb, x, y)) ++c.DifferentAwayFromEdges;
        }
    return c;
}

double MeanDifference565(const uint8_t* a, int32_t pitchA, const uint8_t* b, int32_t pitchB,
                         int32_t width, int32_t height) {
    const pix::TPixelView va = View565(a, pitchA, width, height);
    const pix::TPixelView vb = View565(b, pitchB, width, height);
    int64_t sum = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = va.Argb(x, y), q = vb.Argb(x, y);
            sum += ChannelDifference(p, q, 16) + ChannelDifference(p, q, 8) +
                   ChannelDifference(p, q, 0);
        }
    // Divides by the three channels, then by the pixels: a 2 x 1 frame with one black pixel
    // against white sums to 765 and gives 765 / 3 / 2 = 127.5. The area must not be zero.
    return static_cast<double>(sum) / 3.0 / (static_cast<double>(width) * height);
}
