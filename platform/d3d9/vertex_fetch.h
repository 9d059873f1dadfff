#pragma once
// One vertex of a DrawPrimitiveUP call read from the caller's buffer as the pipeline lays it out:
// the same reading for triangles and for lines.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/d3d9/pipeline.h"
#include "platform/d3d9/texture.h"

namespace soft3d {

struct TVertex {
    double X, Y;     // position in pixels
    double Rhw;      // reciprocal of the homogeneous w
    uint32_t Color;  // diffuse ARGB
    double S, T;     // texel coordinates: u x width - 0.5, v x height - 0.5
};

// Vertex index of data. Without a diffuse colour the vertex is opaque white; the texel
// coordinates are read only when sampled (texels the texture's level 0), else they are -0.5.
inline TVertex FetchVertex(const TPipeline& p, bool sampled, const TTexelView& texels,
                           const uint8_t* data, size_t index) {
    const uint8_t* v = data + index * p.Stride;
    float xyzw[4];
    std::memcpy(xyzw, v, sizeof xyzw);
    TVertex out{xyzw[0], xyzw[1], xyzw[3], 0xFFFFFFFFu, -0.5, -0.5};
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
