/*
 * Generates the sprite workloads and measures how many pixels they cover. A workload's name
 * selects a row of ranges, from which a texture and pseudo-random sprites are made. Each sprite
 * carries both its drawing arguments and its finished corners, so renderers that take arguments
 * and renderers that take quads draw the same shape. The coverage count works from those corners
 * alone.
 */
#include "sprite_lists.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "bench_device.h"
#include "gfx/d3d_device_sprite.h"

namespace {

// Repeats a channel's top bits in its new low bits, so that 0 stays 0 and the maximum becomes 255:
// a 5-bit 26 gives 208 | 6 = 214. Inputs must fit their 5 or 6 bits.
uint32_t Widened565(uint32_t r5, uint32_t g6, uint32_t b5) {
    const uint32_t r = r5 << 3 | r5 >> 2, g = g6 << 2 | g6 >> 4, b = b5 << 3 | b5 >> 2;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Smooth ramps in red and green and 8 x 8 blocks in blue, every channel a widened 5- or 6-bit
// value, so that filtering renderers agree away from the blocks' edges.
TSpriteTexture MakeTexture(int32_t size) {
    TSpriteTexture t{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size)};
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // As x < size, the ramp adds at most 26 and red stays within 4 to 30; green likewise
            // stays within 8 to 62, so neither leaves its bit range.
            const auto r5 = static_cast<uint32_t>(4 + x * 27 / size);
            const auto g6 = static_cast<uint32_t>(8 + y * 55 / size);
            const uint32_t b5 = ((x / 8) + (y / 8)) % 2 == 0 ? 6 : 26;
            t.Texels[static_cast<size_t>(y) * size + x] = Widened565(r5, g6, b5);
        }
    return t;
}

// What a workload's sprites are drawn from. Both ends of a range are inclusive; brightness and
// alpha have only a lower end because their upper end is 255 throughout.
struct TRanges {
    int32_t Size;
    bool Blended, Rotated, Additive;
    int32_t ScaleLo, ScaleHi, BrightLo, AlphaLo;
};

}  // namespace

TSpriteList MakeSpriteList(const std::string& name, int32_t count) {
    TRanges r{};
    if (name == "W1")
        r = {64, false, true, false, 100, 100, 255, 255};
    else if (name == "W2")
        r = {64, false, false, false, 150, 150, 255, 255};
    else if (name == "W2b")
        r = {64, false, false, false, 50, 50, 255, 255};
    else if (name == "W3")
        r = {64, true, true, false, 75, 200, 128, 128};
    else if (name == "W5")
        r = {32, true, true, false, 100, 100, 255, 128};
    else if (name == "P")
        r = {16, false, false, true, 100, 100, 255, 128};
    else
        throw std::invalid_argument("no sprite workload named " + name +
                                    " (W1, W2, W2b, W3, W5 or P)");
    TSpriteList list;
    list.Name = name;
    list.Blended = r.Blended;
    list.Additive = r.Additive;
    list.Texture = MakeTexture(r.Size);
    // The seed depends on the name alone, so a name gives the same sprites at each call and a
    // shorter list is the beginning of a longer one. Changing the order of the picks below changes
    // the workloads.
    std::mt19937 random(20240611u + static_cast<uint32_t>(name.size() * 31 + name.back()));
    const auto pick = [&](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    const auto size = static_cast<float>(r.Size);
    for (int32_t i = 0; i < count; ++i) {
        TSpriteDraw s;
        s.X = pick(0, kScreenW - 1);
        s.Y = pick(0, kScreenH - 1);
        s.Angle = r.Rotated ? pick(0, 359) : 0;
        s.Scale = pick(r.ScaleLo, r.ScaleHi);
        s.Bright = pick(r.BrightLo, 255);
        s.Alpha = pick(r.AlphaLo, 255);
        // The device anchors its quads half a pixel up and left of the pixel named.
        s.Corners = SpriteCorners(static_cast<float>(s.X - 0.5L), static_cast<float>(s.Y - 0.5L),
                                  size, size, 1, s.Angle, s.Scale);
        list.Sprites.push_back(s);
    }
    return list;
}

// Unknown names get 500 here too; MakeSpriteList is what rejects them.
int32_t DefaultSpriteCount(const std::string& name) {
    return name == "P" ? 2000 : 500;
}

TSpriteList FirstSprites(const TSpriteList& list, size_t count) {
    TSpriteList first = list;
    // The minimum keeps resize from padding the list with default sprites when count exceeds its
    // length.
    first.Sprites.resize(std::min(count, list.Sprites.size()));
    return first;
}

// Sums each sprite's on-screen pixels separately, so a pixel under three sprites counts three
// times. Taking one span per row relies on the quads being convex.
uint64_t CoveredPixels(const TSpriteList& list) {
    uint64_t covered = 0;
    for (const TSpriteDraw& s : list.Sprites) {
        // Row by row, the whole x whose centres lie between where the row crosses the edges.
        float top = s.Corners[0].Y, bottom = top;
        for (const TFloatPoint& p : s.Corners) {
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        // Pixel centres lie on whole coordinates and the bottom is exclusive: a quad from 10.5 to
        // 20.5 covers rows 11 to 20.
        const int32_t y0 = std::max(0, static_cast<int32_t>(std::ceil(top)));
        const int32_t y1 = std::min(kScreenH, static_cast<int32_t>(std::ceil(bottom)));
        for (int32_t y = y0; y < y1; ++y) {
            double lo = 1e30, hi = -1e30;
            for (int i = 0; i < 4; ++i) {
                const TFloatPoint& a = s.Corners[i];
                const TFloatPoint& b = s.Corners[(i + 1) % 4];
                // Skips edges the row does not meet, and level ones, which would divide by zero
                // below.
                if ((y < a.Y && y < b.Y) || (y > a.Y && y > b.Y) || a.Y == b.Y) continue;
                const double x = a.X + (y - static_cast<double>(a.Y)) * (b.X - a.X) / (b.Y - a.Y);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            // No edge met this row, so lo and hi still hold their starting values.
            if (lo > hi) continue;
            // Clamped before the cast, so far-off corners stay on the screen: a span from -3.2 to
            // 12.5 becomes 0 to 13, which is 13 pixels.
            const auto x0 = static_cast<int64_t>(std::clamp(std::ceil(lo), 0.0, double{kScreenW}));
            const auto x1 = static_cast<int64_t>(std::clamp(std::ceil(hi), 0.0, double{kScreenW}));
            if (x1 > x0) covered += static_cast<uint64_t>(x1 - x0);
        }
    }
    return covered;
}
