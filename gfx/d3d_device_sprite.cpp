#include "gfx/d3d_device_sprite.h"

#include <bit>
#include <cmath>

#include "platform/numbers/extended.h"
#include "platform/numbers/wrapping.h"
#include "util/int_sqrt.h"
#include "util/trig.h"

namespace {

// The point at distance D and angle A from (PX, PY); screen Y grows downwards.
TFloatPoint Polar(float PX, float PY, int32_t A, float D) {
    // The products of two floats are exact in double.
    const double c = CosDeg(A);
    const double s = SinDeg(A);
    return TFloatPoint{ext::SumToFloat(PX, c * D), ext::SumToFloat(PY, -(s * D))};
}

std::array<TFloatPoint, 4> Upright(float L, float T, float SW, float SH) {
    const float right = ext::SumToFloat(L, SW);
    const float bottom = ext::SumToFloat(T, SH);
    return {TFloatPoint{L, T}, TFloatPoint{right, T}, TFloatPoint{right, bottom},
            TFloatPoint{L, bottom}};
}

// What a sprite turned about its centre takes from its unscaled size alone: the half diagonal
// in whole pixels and the angles of its four corners, in whole degrees.
struct TCentredShape {
    bool Known = false;
    uint32_t FW = 0, FH = 0;  // the size they were worked out for, as bits (-0.0 turns otherwise)
    int64_t HalfDiagonal = 0;
    int32_t Corner[4] = {};
};

// The corner angles cost four extended-precision arc tangents, and a frame draws most of its
// sprites at a few sizes, so the last size's shape is kept (one a thread, as sprites are drawn on
// any thread of the program's).
const TCentredShape& CentredShapeOf(float FW, float FH) {
    thread_local TCentredShape last;
    const auto fw = std::bit_cast<uint32_t>(FW);
    const auto fh = std::bit_cast<uint32_t>(FH);
    if (last.Known && last.FW == fw && last.FH == fh) return last;
    // Halves and the squares of floats are exact in double.
    const auto HW = static_cast<float>(static_cast<double>(FW) / 2);
    const auto HH = static_cast<float>(static_cast<double>(FH) / 2);
    const float sum = ext::SumToFloat(static_cast<double>(HW) * HW, static_cast<double>(HH) * HH);
    const double x = HW;
    const double y = HH;
    last = TCentredShape{true,
                         fw,
                         fh,
                         static_cast<int64_t>(std::nearbyint(FastSqrt(sum))),
                         {ext::WholeDegrees(y, -x), ext::WholeDegrees(y, x),
                          ext::WholeDegrees(-y, x), ext::WholeDegrees(-y, -x)}};
    return last;
}

}  // namespace

std::array<TFloatPoint, 4> SpriteCorners(float Left, float Top, float FW, float FH,
                                         uint8_t Centered, int32_t Angle, int32_t Scale) {
    const float SW = ext::ScaledHundredthToFloat(Scale, FW);
    const float SH = ext::ScaledHundredthToFloat(Scale, FH);

    if (Centered != 1) {
        if (Angle == 0) return Upright(Left, Top, SW, SH);
        // Turned about the top-left corner. The far corner lies at the whole-pixel distance R.
        const float sum =
            ext::SumToFloat(static_cast<double>(SW) * SW, static_cast<double>(SH) * SH);
        const float R = std::nearbyint(FastSqrt(sum));
        const int32_t A = ext::WholeDegrees(-static_cast<double>(SH), SW);
        return {TFloatPoint{Left, Top}, Polar(Left, Top, Angle, SW),
                Polar(Left, Top, WrapAdd(Angle, A), R), Polar(Left, Top, WrapAdd(Angle, -90), SH)};
    }

    if (Angle == 0) {
        const float L = ext::SumToFloat(Left, -static_cast<double>(SW) / 2);
        const float T = ext::SumToFloat(Top, -static_cast<double>(SH) / 2);
        return Upright(L, T, SW, SH);
    }
    // Turned about the centre. The half diagonal is rounded to whole pixels before scaling.
    const TCentredShape& shape = CentredShapeOf(FW, FH);
    const float R = ext::HundredthToFloat(shape.HalfDiagonal * int64_t{Scale});
    std::array<TFloatPoint, 4> P;
    for (int i = 0; i < 4; ++i) P[i] = Polar(Left, Top, WrapAdd(Angle, shape.Corner[i]), R);
    return P;
}
