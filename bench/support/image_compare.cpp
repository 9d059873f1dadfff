#include "image_compare.h"

#include <cstring>

namespace {

uint16_t At(const uint8_t* p, int32_t pitch, int32_t x, int32_t y) {
    uint16_t v;
    std::memcpy(&v, p + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 2, 2);
    return v;
}

bool OnEdge(const uint8_t* p, int32_t pitch, int32_t x, int32_t y, int32_t w, int32_t h) {
    const uint16_t v = At(p, pitch, x, y);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            if (At(p, pitch, nx, ny) != v) return true;
        }
    return false;
}

}  // namespace

TFrameComparison CompareFrames565(const uint8_t* a, int32_t pitchA, const uint8_t* b,
                                  int32_t pitchB, int32_t width, int32_t height) {
    TFrameComparison c;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if (At(a, pitchA, x, y) == At(b, pitchB, x, y)) continue;
            ++c.Different;
            if (!OnEdge(a, pitchA, x, y, width, height) && !OnEdge(b, pitchB, x, y, width, height))
                ++c.DifferentAwayFromEdges;
        }
    return c;
}
