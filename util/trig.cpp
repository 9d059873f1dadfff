#include "util/trig.h"

#include <cmath>

#include "platform/numbers/wrapping.h"

// clang-format off
const std::array<float, 91> SinTable = {
    0.000000f, 0.017452f, 0.034899f, 0.052336f, 0.069756f, 0.087156f, 0.104528f, 0.121869f, 0.139173f, 0.156434f,
    0.173648f, 0.190809f, 0.207912f, 0.224951f, 0.241922f, 0.258819f, 0.275637f, 0.292372f, 0.309017f, 0.325568f,
    0.342020f, 0.358368f, 0.374607f, 0.390731f, 0.406737f, 0.422618f, 0.438371f, 0.453990f, 0.469471f, 0.484810f,
    0.500000f, 0.515038f, 0.529919f, 0.544639f, 0.559193f, 0.573576f, 0.587785f, 0.601815f, 0.615661f, 0.629320f,
    0.642788f, 0.656059f, 0.669131f, 0.681998f, 0.694658f, 0.707107f, 0.719340f, 0.731354f, 0.743145f, 0.754709f,
    0.766044f, 0.777146f, 0.788011f, 0.798635f, 0.809017f, 0.819152f, 0.829037f, 0.838670f, 0.848048f, 0.857167f,
    0.866025f, 0.874620f, 0.882948f, 0.891006f, 0.898794f, 0.906308f, 0.913545f, 0.920505f, 0.927184f, 0.933580f,
    0.939693f, 0.945518f, 0.951056f, 0.956305f, 0.961262f, 0.965926f, 0.970296f, 0.974370f, 0.978148f, 0.981627f,
    0.984808f, 0.987688f, 0.990268f, 0.992546f, 0.994522f, 0.996195f, 0.997564f, 0.998630f, 0.999391f, 0.999848f,
    1.000000f,
};
// clang-format on

float SinDeg(int32_t Angle) {
    // Folding a negative angle by adding 360 until it is not negative lands on the same residue as
    // this, without a loop whose length grows with the angle.
    int32_t r = Angle % 360;
    if (r < 0) r += 360;
    if (r <= 90) return SinTable[r];
    if (r <= 180) return SinTable[180 - r];
    if (r <= 270) return -SinTable[r - 180];
    return -SinTable[360 - r];
}

float CosDeg(int32_t Angle) {
    // Angle + 90 wraps on 32 bits like the original integer sum.
    return SinDeg(WrapAdd(Angle, 90));
}

long double ArcTan2(long double Y, long double X) {
    return std::atan2(Y, X);
}
