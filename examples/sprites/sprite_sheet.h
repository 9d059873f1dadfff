#pragma once
// The show's one picture, drawn in code at start-up: a sheet of SheetFrames creatures of
// SpriteSize x SpriteSize pixels side by side, each a different colour, with soft edges in the
// alpha channel and alpha 0 around them.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx_device.h"
#include "gfx/gfx_types.h"

inline constexpr int32_t SpriteSize = 32;
inline constexpr int32_t SheetFrames = 4;
inline constexpr int32_t SheetWidth = SpriteSize * SheetFrames;
// The colour, under alpha 0, of the pixels around each creature: what opaque drawing shows there.
inline constexpr TArgb SheetBackground = 0x00283850;

// The sheet's pixels, row by row from the top, as ARGB.
std::vector<TArgb> DrawSpriteSheet();

// Writes the sheet as a BMP to a file of its own in the temporary folder, loads it through the
// library's loader into a texture of Device and removes the file again. Nil, with Error saying
// what failed and on which file, when any of that fails.
PTextureInfo LoadSpriteSheet(TGfxDevice& Device, std::string& Error);
