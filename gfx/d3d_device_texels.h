#pragma once
// Conversion of caller pixels (8-bit indexed with an ARGB palette, 15-bit X1R5G5B5, 16-bit R5G6B5,
// 24-bit blue-green-red, 32-bit ARGB) into texels of a locked texture level.
#include <cstdint>

#include "gfx/gfx_types.h"

// Writes Width x Height source pixels into the texels at Dest, whose rows lie DestPitch bytes
// apart. Source row r starts at Pixels + r * Pitch (Pitch is signed). Formats 21 and 22 take
// 32-bit ARGB texels, 23, 24 and 25 16-bit 5-6-5 texels; other formats, depths without a
// conversion and depth 8 with a nil Palette write nothing. The caller keeps Width and Height
// within the locked level.
void WriteTexels(void* Dest, int32_t DestPitch, uint32_t Format, const void* Pixels, int32_t Width,
                 int32_t Height, int32_t BitDepth, int32_t Pitch, const TArgb* Palette);
