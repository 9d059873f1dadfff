#pragma once
// Vertex attributes (texel coordinates, colour channels) interpolated across a triangle as affine
// functions of the pixel centre, held in fixed point with 32 fractional bits. The value at a pixel
// depends only on the plane and the pixel, never on where a span starts, so every path that draws
// a pixel sees the same value.
#include <cmath>
#include <cstdint>

namespace soft3d {

inline constexpr int kPlaneFractionBits = 32;
// One unit in plane units, as a double: the scale from values to planes.
inline constexpr double kPlaneScale = static_cast<double>(int64_t{1} << kPlaneFractionBits);
// One half in plane units: the offset that makes a floor round to nearest.
inline constexpr int64_t kPlaneHalf = int64_t{1} << (kPlaneFractionBits - 1);
// LINEAR weighs texels in 1/2^kWeightBits steps; a plane value has kBelowWeightBits below them.
inline constexpr int kWeightBits = 8;
inline constexpr int kBelowWeightBits = kPlaneFractionBits - kWeightBits;
// Half of one weight step: the offset that rounds a plane value to the nearest step.
inline constexpr int64_t kHalfWeightStep = int64_t{1} << (kBelowWeightBits - 1);

// Default-constructed, a plane is left unset (it is made by MakePlane, or zeroed with {}, before
// it is read): a primitive's planes are made for every draw, and only the ones it reads.
struct TPlane {
    int64_t C;   // value at pixel (0, 0)
    int64_t Dx;  // change per pixel to the right
    int64_t Dy;  // change per pixel down

    // Computed modulo 2^64: values far outside the texture or colour range wrap instead of
    // overflowing; only values that matter stay exact.
    int64_t At(int32_t x, int32_t y) const {
        return static_cast<int64_t>(static_cast<uint64_t>(C) +
                                    static_cast<uint64_t>(Dx) * static_cast<uint64_t>(int64_t{x}) +
                                    static_cast<uint64_t>(Dy) * static_cast<uint64_t>(int64_t{y}));
    }
    static int64_t Step(int64_t v, int64_t d) {
        return static_cast<int64_t>(static_cast<uint64_t>(v) + static_cast<uint64_t>(d));
    }
    friend bool operator==(const TPlane&, const TPlane&) = default;
};

// v x 2^kPlaneFractionBits rounded, saturated to +-2^62 (NaN gives 0).
inline int64_t ToPlaneFixed(double v) {
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    const double scaled = v * kPlaneScale;
    if (std::fabs(scaled) < kLimit) [[likely]]  // one test on the path of every plane
        return static_cast<int64_t>(std::llrint(scaled));
    if (!(scaled == scaled)) return 0;
    return scaled > 0 ? int64_t{1} << 62 : -(int64_t{1} << 62);
}

// v x 2^kPlaneFractionBits rounded up, saturated as ToPlaneFixed: a plane made of such values lies
// at or above the exact one at every pixel right of and below pixel (0, 0), the pixels of a target.
inline int64_t ToPlaneFixedUp(double v) {
    const int64_t nearest = ToPlaneFixed(v);
    const double scaled = v * kPlaneScale;
    return static_cast<double>(nearest) < scaled && nearest < (int64_t{1} << 62) ? nearest + 1
                                                                                 : nearest;
}

// The positions of a triangle's three vertices in pixels, from which its planes are made.
struct TPlaneFrame {
    double X0, Y0;
    double D1x, D1y, D2x, D2y;  // vertex 1 and vertex 2 relative to vertex 0
    double InvDet;
};

inline TPlaneFrame MakePlaneFrame(double x0, double y0, double x1, double y1, double x2,
                                  double y2) {
    TPlaneFrame f{x0, y0, x1 - x0, y1 - y0, x2 - x0, y2 - y0, 0.0};
    f.InvDet = 1.0 / (f.D1x * f.D2y - f.D2x * f.D1y);
    return f;
}

// An attribute as an affine function of the pixel centre, in double precision.
struct TAffine {
    double C, Dx, Dy;  // value at pixel (0, 0), change per pixel right and down

    double At(int32_t x, int32_t y) const { return C + Dx * x + Dy * y; }
};

// The affine function through the values a0, a1, a2 at the frame's three vertices.
inline TAffine MakeAffine(const TPlaneFrame& f, double a0, double a1, double a2) {
    const double e1 = a1 - a0;
    const double e2 = a2 - a0;
    const double dx = (e1 * f.D2y - e2 * f.D1y) * f.InvDet;
    const double dy = (e2 * f.D1x - e1 * f.D2x) * f.InvDet;
    return TAffine{a0 - dx * f.X0 - dy * f.Y0, dx, dy};
}

// The plane through the values a0, a1, a2 at the frame's three vertices.
inline TPlane MakePlane(const TPlaneFrame& f, double a0, double a1, double a2) {
    const TAffine a = MakeAffine(f, a0, a1, a2);
    return TPlane{ToPlaneFixed(a.C), ToPlaneFixed(a.Dx), ToPlaneFixed(a.Dy)};
}

// The plane through a0, a1, a2 rounded up (ToPlaneFixedUp): where the exact value lies on a
// boundary (a half between channel values, the edge between two texels) the plane reaches it
// whatever the slope, never falling a fraction short as a rounded inexact slope (1/3) would.
inline TPlane MakePlaneUp(const TPlaneFrame& f, double a0, double a1, double a2) {
    const TAffine a = MakeAffine(f, a0, a1, a2);
    return TPlane{ToPlaneFixedUp(a.C), ToPlaneFixedUp(a.Dx), ToPlaneFixedUp(a.Dy)};
}

// A plane value rounded to 1/256 (texel coordinates for the sampler).
inline int64_t RoundTo256ths(int64_t v) {
    return static_cast<int64_t>(static_cast<uint64_t>(v) + uint64_t{kHalfWeightStep}) >>
           kBelowWeightBits;
}

// A plane value rounded to a whole 8-bit colour channel.
inline uint32_t RoundToChannel(int64_t v) {
    const int64_t r =
        static_cast<int64_t>(static_cast<uint64_t>(v) + uint64_t{kPlaneHalf}) >> kPlaneFractionBits;
    return static_cast<uint32_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

}  // namespace soft3d
