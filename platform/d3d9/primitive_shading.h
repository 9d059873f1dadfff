#pragma once
// What a span needs to know about the primitive it belongs to: the pipeline, the texture and the
// planes of the texel coordinates and of the diffuse colour.
//
// A primitive whose vertices differ in RHW is marked Perspective: its texel coordinates and
// colour channels are interpolated perspective-correctly, attribute x RHW and RHW each affine in
// screen space and divided per pixel. Only the perspective span draws such primitives; the planes
// S, T and Channel then hold the affine interpolation, which only the filter choice reads.
#include <cstdint>

#include "platform/d3d9/attribute_plane.h"
#include "platform/d3d9/pipeline.h"
#include "platform/d3d9/texture.h"

namespace soft3d {

struct TPrimitiveShading {
    const TPipeline* Pipeline = nullptr;
    bool Sampled = false;   // a texture is bound and read; otherwise the texel is opaque white
    bool Bilinear = false;  // the filter for this primitive (minifying or magnifying)
    TTexelView Texels;
    TPlane S, T;  // texel coordinates, texel i centred on i; set only when Sampled

    bool ConstantDiffuse = true;
    uint32_t Diffuse = 0xFFFFFFFFu;  // when constant
    TPlane Channel[4];               // A, R, G, B in 8-bit units otherwise; set only then

    bool Perspective = false;
    // With Perspective: RHW, then S, T and the four channels each times RHW. Left unset otherwise.
    struct {
        TAffine Rhw, S, T, Channel[4];
    } Projected;

    bool SamePlanes(const TPrimitiveShading& o) const {
        if (Sampled && (!(S == o.S) || !(T == o.T) || Bilinear != o.Bilinear)) return false;
        if (ConstantDiffuse != o.ConstantDiffuse) return false;
        if (ConstantDiffuse) return Diffuse == o.Diffuse;
        for (int i = 0; i < 4; ++i)
            if (!(Channel[i] == o.Channel[i])) return false;
        return true;
    }
};

}  // namespace soft3d
