#include "image_compare.h"

#include <cstdlib>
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

int32_t Channel(uint16_t v, int shift, int bits) {
    const int32_t c = v >> shift & ((1 << bits) - 1);
    return bits == 5 ? (c << 3 | c >> 2) : (c << 2 | c >> 4);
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

double MeanDifference565(const uint8_t* a, int32_t pitchA, const uint8_t* b, int32_t pitchB,
                         int32_t width, int32_t height) {
    int64_t sum = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint16_t p = At(a, pitchA, x, y), q = At(b, pitchB, x, y);
            sum += std::abs(Channel(p, 11, 5) - Channel(q, 11, 5)) +
                   std::abs(Channel(p, 5, 6) - Channel(q, 5, 6)) +
                   std::abs(Channel(p, 0, 5) - Channel(q, 0, 5));
        }
    return static_cast<double>(sum) / 3.0 / (static_cast<double>(width) * height);
}
