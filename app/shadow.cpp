#include "app/shadow.h"

namespace {

// (corner - light) * 1500 + light in double precision, rounded to single once.
float Extrude(float corner, double light) {
    return static_cast<float>(
        (static_cast<double>(corner) - light) * static_cast<double>(ShadowExtrusion) + light);
}

}  // namespace

void CalcShadow(int32_t LightX, int32_t LightY, float Left, float Top, float Right, float Bottom,
                std::span<TFloatPoint> Quad) {
    if (Quad.size() < 4) return;
    const double lx = LightX;
    const double ly = LightY;

    const int horizontal = lx > Right ? 0 : lx >= Left ? 1 : 2;
    const int vertical = ly > Bottom ? 0 : ly >= Top ? 3 : 6;

    // The two outline corners per region; region 4 (light inside) keeps the old ones.
    struct Corners {
        TFloatPoint first, second;
    };
    const Corners table[9] = {
        {{Left, Bottom}, {Right, Top}},     // 0: right and below
        {{Left, Bottom}, {Right, Bottom}},  // 1: below
        {{Left, Top}, {Right, Bottom}},     // 2: left and below
        {{Right, Top}, {Right, Bottom}},    // 3: right
        {Quad[0], Quad[3]},                 // 4: inside or on the outline
        {{Left, Top}, {Left, Bottom}},      // 5: left
        {{Left, Top}, {Right, Bottom}},     // 6: right and above
        {{Left, Top}, {Right, Top}},        // 7: above
        {{Left, Bottom}, {Right, Top}},     // 8: left and above
    };
    const Corners& c = table[horizontal + vertical];
    Quad[0] = c.first;
    Quad[3] = c.second;
    Quad[1] = {Extrude(Quad[0].X, lx), Extrude(Quad[0].Y, ly)};
    Quad[2] = {Extrude(Quad[3].X, lx), Extrude(Quad[3].Y, ly)};
}
