#pragma once
// One vertex of a DrawPrimitiveUP call read from the caller's buffer as the pipeline lays it out:
// the same reading for triangles and for lines.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/d3d9/pipeline.h"
#include "platform/d3d9/rasterizer.h"
#include "platform/d3d9/texture.h"

namespace soft3d {

// What the position of a vertex lets the rasterizer do, as bits: x, y beyond kExactRange (or NaN),
// and z NaN. A vertex with none set lies within kExactRange.
inline constexpr uint32_t kFarX = 1, kFarY = 2, kNanZ = 4;

struct TVertex {
    double X, Y;     // position in pixels
    double Rhw;      // reciprocal of the homogeneous w
    uint32_t Color;  // diffuse ARGB
    double S, T;     // texel coordinates: u x width - 0.5, v x height - 0.5
    uint32_t Range;  // kFarX | kFarY | kNanZ

    bool Exact() const { return Range == 0; }
    // A primitive with a vertex whose z is NaN is clipped away whole, as by a real runtime.
    bool NanZ() const { return (Range & kNanZ) != 0; }
};

// The Range bits of a position x, y, z, w, compared on the magnitudes' bits at once: for floats
// that are not NaN the order of |v| is the order of its bits, and a NaN's bits exceed infinity's.
// One vector compare where the CPU has SSE2, in place of the range tests of x and y it folds.
inline uint32_t PositionRange(const uint8_t* xyzw) {
    constexpr int32_t kExactBits = 0x4A000000;  // 2097152.0f
    constexpr int32_t kInfinityBits = 0x7F800000;
    static_assert(kExactRange == 2097152.0);
#if defined(__SSE2__)
    const __m128i bits = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(xyzw)),
                                       _mm_set1_epi32(0x7FFFFFFF));
    const __m128i beyond =
        _mm_cmpgt_epi32(bits, _mm_setr_epi32(kExactBits, kExactBits, kInfinityBits, 0x7FFFFFFF));
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(beyond)));
#else
    int32_t bits[3];
    std::memcpy(bits, xyzw, sizeof bits);
    return ((bits[0] & 0x7FFFFFFF) > kExactBits ? kFarX : 0) |
           ((bits[1] & 0x7FFFFFFF) > kExactBits ? kFarY : 0) |
           ((bits[2] & 0x7FFFFFFF) > kInfinityBits ? kNanZ : 0);
#endif
}

// Vertex index of data. Without a diffuse colour the vertex is opaque white; the texel
// coordinates are read only when sampled (texels the texture's level 0), else they are -0.5.
inline TVertex FetchVertex(const TPipeline& p, bool sampled, const TTexelView& texels,
                           const uint8_t* data, size_t index) {
    const uint8_t* v = data + index * p.Stride;
    float xyzw[4];
    std::memcpy(xyzw, v, sizeof xyzw);
    TVertex out{xyzw[0], xyzw[1], xyzw[3], 0xFFFFFFFFu, -0.5, -0.5, PositionRange(v)};
    if (p.DiffuseOffset >= 0) std::memcpy(&out.Color, v + p.DiffuseOffset, 4);
    if (sampled && p.TexOffset >= 0) {
        float uv[2];
        std::memcpy(uv, v + p.TexOffset, sizeof uv);
        out.S = static_cast<double>(uv[0]) * texels.Width - 0.5;
        out.T = static_cast<double>(uv[1]) * texels.Height - 0.5;
    }
    return out;
}

}  // namespace soft3d
