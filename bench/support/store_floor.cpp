/*
 * Reduces a scene to clipped horizontal runs of one 16-bit value each, then replays them as plain
 * stores. The constructor does all the geometry, clipping and colour conversion; Draw only fills
 * the background and writes the runs in scene order, so later operations overwrite earlier ones.
 * Overlapping pixels are stored, and counted, once per run.
 */
#include "store_floor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Plain stores of value to count pixels, 64 bytes per step in 16-byte stores (the compiler does
// not vectorize std::fill of 16-bit values at -O2).
void Store(uint16_t* p, int32_t count, uint16_t value) {
    // The multiplication repeats the value in all four 16-bit lanes: 0x1234 becomes
    // 0x1234123412341234.
    const uint64_t v4 = value * 0x0001000100010001ull;
    const uint64_t block[2] = {v4, v4};
    uint8_t* b = reinterpret_cast<uint8_t*>(p);
    for (; count >= 32; count -= 32, b += 64) {
        std::memcpy(b, block, 16);
        std::memcpy(b + 16, block, 16);
        std::memcpy(b + 32, block, 16);
        std::memcpy(b + 48, block, 16);
    }
    for (; count >= 8; count -= 8, b += 16) std::memcpy(b, block, 16);
    for (; count > 0; --count, b += 2) std::memcpy(b, block, 2);
}

uint16_t Pack565(uint32_t argb) {
    // Rounds each channel to nearest and drops alpha; green 0x20 gives (32 * 63 + 127) / 255 = 8.
    return static_cast<uint16_t>((((argb >> 16) & 0xFF) * 31 + 127) / 255 << 11 |
                                 (((argb >> 8) & 0xFF) * 63 + 127) / 255 << 5 |
                                 ((argb & 0xFF) * 31 + 127) / 255);
}

}  // namespace

TStoreFloor::TStoreFloor(const TFrameScene& scene)
    : pixels_(static_cast<size_t>(kScreenW) * kScreenH), background_(Pack565(scene.Background)) {
    // Runs are half-open, x1 excluded. Clipping here lets Draw store without bounds checks: -5 to
    // 10 becomes 0 to 10, 10 pixels.
    const auto add = [&](int32_t y, int32_t x0, int32_t x1, uint16_t value) {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, kScreenW);
        if (y < 0 || y >= kScreenH || x0 >= x1) return;
        spans_.push_back({y, x0, x1, value});
        spanPixels_ += static_cast<uint64_t>(x1 - x0);
    };
    for (const TFrameOp& op : scene.Ops) {
        if (op.IsSprite) {
            for (int32_t y = op.Y; y < op.Y + op.H; ++y)
                add(y, op.X, op.X + op.W, static_cast<uint16_t>(op.SrcX + op.SrcY));
            continue;
        }
        // The centres of row y inside the convex quad: where the row's line crosses its edges.
        for (int32_t y = 0; y < kScreenH; ++y) {
            double lo = 1e300, hi = -1e300;
            const size_t n = op.Points.size();
            for (size_t i = 0; i < n; ++i) {
                const TFloatPoint& a = op.Points[i];
                const TFloatPoint& b = op.Points[(i + 1) % n];
                const double ay = a.Y, by = b.Y;
                // Edges that merely touch the row still count; a level edge is handled apart, as
                // interpolating it would divide by zero.
                if ((y < ay && y < by) || (y > ay && y > by)) continue;
                if (ay == by) {
                    lo = std::min({lo, static_cast<double>(a.X), static_cast<double>(b.X)});
                    hi = std::max({hi, static_cast<double>(a.X), static_cast<double>(b.X)});
                    continue;
                }
                const double x = a.X + (y - ay) * (b.X - a.X) / (by - ay);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            if (lo > hi) continue;
            // Rounding both ends up keeps centres from lo up to but not including hi: 2.3 to 5.0
            // gives pixels 3 and 4. Clamping first keeps the integer casts in range.
            add(y, static_cast<int32_t>(std::clamp(std::ceil(lo), -1.0, 1e6)),
                static_cast<int32_t>(std::clamp(std::ceil(hi), -1.0, 1e6)), Pack565(op.Color));
        }
    }
}

void TStoreFloor::Draw() {
    uint16_t* base = pixels_.data();
    Store(base, kScreenW * kScreenH, background_);
    for (const TSpan& s : spans_)
        Store(base + static_cast<size_t>(s.Y) * kScreenW + s.X0, s.X1 - s.X0, s.Value);
}
