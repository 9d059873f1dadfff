#include "gfx/d3d_device_sprite.h"

#include <bit>
#include <cmath>

#include "platform/numbers/wrapping.h"
#include "util/int_sqrt.h"
#include "util/trig.h"

namespace {

// Radians to degrees, in extended precision.
constexpr long double K = 57.29577951308232088L;

// Whole degrees of the angle of (X, Y), rounded halves to even.
int32_t DegreesOf(long double Y, long double X) {
    return static_cast<int32_t>(std::nearbyint(ArcTan2(Y, X) * K));
}

// The point at distance D and angle A from (PX, PY); screen Y grows downwards.
TFloatPoint Polar(float PX, float PY, int32_t A, float D) {
    const long double c = CosDeg(A);
    const long double s = SinDeg(A);
    return TFloatPoint{static_cast<float>(PX + c * D), static_cast<float>(PY - s * D)};
}

std::array<TFloatPoint, 4> Upright(float L, float T, float SW, float SH) {
    const auto right = static_cast<float>(static_cast<long double>(L) + SW);
    const auto bottom = static_cast<float>(static_cast<long double>(T) + SH);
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
    const auto HW = static_cast<float>(static_cast<long double>(FW) / 2);
    const auto HH = static_cast<float>(static_cast<long double>(FH) / 2);
    const auto sum =
        static_cast<float>(static_cast<long double>(HW) * HW + static_cast<long double>(HH) * HH);
    const long double x = HW;
    const long double y = HH;
    last = TCentredShape{true,
                         fw,
                         fh,
                         static_cast<int64_t>(std::nearbyint(FastSqrt(sum))),
                         {DegreesOf(y, -x), DegreesOf(y, x), DegreesOf(-y, x), DegreesOf(-y, -x)}};
    return last;
}

}  // namespace

std::array<TFloatPoint, 4> SpriteCorners(float Left, float Top, float FW, float FH,
                                         uint8_t Centered, int32_t Angle, int32_t Scale) {
    const auto SW = static_cast<float>(static_cast<long double>(Scale) * FW / 100.0L);
    const auto SH = static_cast<float>(static_cast<long double>(Scale) * FH / 100.0L);

    if (Centered != 1) {
        if (Angle == 0) return Upright(Left, Top, SW, SH);
        // Turned about the top-left corner. The far corner lies at the whole-pixel distance R.
        const auto sum = static_cast<float>(static_cast<long double>(SW) * SW +
                                            static_cast<long double>(SH) * SH);
        const float R = std::nearbyint(FastSqrt(sum));
        const int32_t A = DegreesOf(-static_cast<long double>(SH), SW);
        return {TFloatPoint{Left, Top}, Polar(Left, Top, Angle, SW),
                Polar(Left, Top, WrapAdd(Angle, A), R), Polar(Left, Top, WrapAdd(Angle, -90), SH)};
    }

    if (Angle == 0) {
        const auto L = static_cast<float>(Left - static_cast<long double>(SW) / 2);
        const auto T = static_cast<float>(Top - static_cast<long double>(SH) / 2);
        return Upright(L, T, SW, SH);
    }
    // Turned about the centre. The half diagonal is rounded to whole pixels before scaling.
    const TCentredShape& shape = CentredShapeOf(FW, FH);
    const auto R =
        static_cast<float>(static_cast<long double>(shape.HalfDiagonal * int64_t{Scale}) / 100.0L);
    std::array<TFloatPoint, 4> P;
    for (int i = 0; i < 4; ++i) P[i] = Polar(Left, Top, WrapAdd(Angle, shape.Corner[i]), R);
    return P;
}
