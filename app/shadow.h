#pragma once
// The hard shadow that an axis-aligned rectangle casts from a point light.
#include <cstdint>
#include <span>

#include "gfx/gfx_types.h"

// A pushed corner lies this many times as far from the light as the corner itself, which puts the
// far side of the shadow beyond the screen edges.
inline constexpr float ShadowExtrusion = 1500.0f;

// Writes the shadow quad, drawable as a triangle fan: Quad[0] and Quad[3] are the rectangle's
// outline corners as seen from the light, Quad[1] and Quad[2] those corners pushed away from it.
// With the light inside or on the rectangle, Quad[0] and Quad[3] keep what they held and only the
// pushed copies are recomputed. Nothing is written when Quad holds fewer than four points.
void CalcShadow(int32_t LightX, int32_t LightY, float Left, float Top, float Right, float Bottom,
                std::span<TFloatPoint> Quad);
