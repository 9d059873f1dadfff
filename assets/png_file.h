#pragma once
// The PNG file of an RGBA picture, for looking at the tile sheet in any viewer.
#include <cstdint>
#include <vector>

#include "assets/bmp_file.h"

// The bytes of an 8-bit RGBA PNG file of the picture, encoded by libspng; empty when it fails.
std::vector<uint8_t> EncodePng(const TRgbaImage& Image);
