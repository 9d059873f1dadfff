#include "platform/d3d9/scaled_rows.h"

#include <algorithm>
#include <vector>

#include "platform/d3d9/sampler.h"
#include "platform/d3d9/span_dispatch.h"

namespace soft3d {

namespace {

// The two taps of one texel coordinate (32.32) and the weight of the second: LINEAR rounds it to
// 1/256 texel first, POINT takes the texel containing it (both taps alike, weight 0).
struct TCoordTaps {
    int32_t I0, I1;
    uint32_t W;
};

inline __attribute__((always_inline)) TCoordTaps CoordTaps(int64_t v, bool linear, int32_t size,
                                                           uint32_t mode) {
    if (!linear) {
        const int32_t i = AddressTexel(ContainingTexel(v), size, mode);
        return TCoordTaps{i, i, 0};
    }
    const int64_t fine = RoundTo256ths(v);
    const int64_t i = fine >> kTexelFractionBits;
    return TCoordTaps{AddressTexel(i, size, mode), AddressTexel(i + 1, size, mode),
                      static_cast<uint32_t>(fine & 0xFF)};
}

// Buffers kept from rectangle to rectangle.
struct TRowBuffers {
    std::vector<int32_t> Col0, Col1, GroupLow;
    std::vector<uint32_t> ColW, Scratch;
};

}  // namespace

bool DrawScaledRows(const TPrimitiveShading& sh, TSurface& target, const TPixelRect& r,
                    TSoftwareDrawStats& stats) {
    if (!sh.Sampled || sh.S.Dy != 0 || sh.T.Dx != 0 || r.Empty()) return false;
    TSpanJob job;
    int index = 0;
    if (!MakeSpanJob(sh, target.Layout, &job, &index)) return false;
    const TSimdLevel level = SimdLevel();
    const TRowFn shadeRow = RoutinesFor(level).Row[index];
    if (shadeRow == nullptr) return false;

    const TTexelView& tex = sh.Texels;
    // No BORDER here (MakeSpanJob leaves it to the general span): every tap is a texel.
    const TSamplerSetup& sampler = sh.Pipeline->Sampler;
    const int32_t width = r.X1 - r.X0;
    thread_local TRowBuffers buffers;
    TRowBuffers& b = buffers;
    constexpr size_t kPadding = kMostLanes;  // a whole group of lanes past the last pixel
    const size_t padded = static_cast<size_t>(width) + kPadding;
    if (b.Col0.size() < padded) {
        b.Col0.resize(padded);
        b.Col1.resize(padded);
        b.ColW.resize(padded);
    }
    int32_t columnMin = tex.Width, columnMax = -1;
    int64_t s = sh.S.At(r.X0, 0);
    for (int32_t x = 0; x < width; ++x, s = TPlane::Step(s, sh.S.Dx)) {
        const TCoordTaps c = CoordTaps(s, sh.Bilinear, tex.Width, sampler.AddressU);
        b.Col0[x] = c.I0;
        b.Col1[x] = c.I1;
        b.ColW[x] = c.W * 0x10001u;
        columnMin = std::min({columnMin, c.I0, c.I1});
        columnMax = std::max({columnMax, c.I0, c.I1});
    }
    std::fill_n(b.Col0.begin() + width, kPadding, 0);
    std::fill_n(b.Col1.begin() + width, kPadding, 0);
    std::fill_n(b.ColW.begin() + width, kPadding, 0u);
    // Groups of lanes whose columns lie close together pick their texels from registers.
    constexpr int32_t kGroup = 8, kWindow = 16;
    b.GroupLow.resize(static_cast<size_t>((width + kGroup - 1) / kGroup));
    for (int32_t g = 0; g * kGroup < width; ++g) {
        const int32_t end = std::min(width, (g + 1) * kGroup);
        int32_t lo = b.Col0[g * kGroup], hi = lo;
        for (int32_t x = g * kGroup; x < end; ++x) {
            lo = std::min({lo, b.Col0[x], b.Col1[x]});
            hi = std::max({hi, b.Col0[x], b.Col1[x]});
        }
        b.GroupLow[g] = hi - lo < kWindow ? lo : -1;
    }
    // Strongly minified rows would filter more texels vertically than the pixels need.
    if (sh.Bilinear && columnMax - columnMin + 1 > 2 * width) return false;
    b.Scratch.resize(2 * static_cast<size_t>(tex.Width) + kWindow);

    TRowTaps taps;
    taps.ColumnMin = columnMin;
    taps.ColumnMax = columnMax;
    taps.Col0 = b.Col0.data();
    taps.Col1 = b.Col1.data();
    taps.ColW = b.ColW.data();
    taps.GroupLow = b.GroupLow.data();
    taps.Scratch = b.Scratch.data();
    const size_t texPitch = static_cast<size_t>(tex.Width);
    for (int32_t y = r.Y0; y < r.Y1; ++y) {
        const TCoordTaps v = CoordTaps(sh.T.At(0, y), sh.Bilinear, tex.Height, sampler.AddressV);
        taps.Row0 = tex.Texels + static_cast<size_t>(v.I0) * texPitch;
        taps.Row1 = tex.Texels + static_cast<size_t>(v.I1) * texPitch;
        taps.WeightV = v.W;
        shadeRow(job, taps, target.At(r.X0, y), width);
    }
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(r.Y1 - r.Y0);
    stats.ScaledRowPixels += pixels;
    CountRowPixels(level, pixels);
    return true;
}

}  // namespace soft3d
