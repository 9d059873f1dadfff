#pragma once
// Writing BMP files: the little-endian fields, the file header, and whole 32-bit pictures with
// alpha.
#include <cstdint>
#include <span>
#include <vector>

// Appends Value as 2 or 4 little-endian bytes.
void PutLe16(std::vector<uint8_t>& Out, uint32_t Value);
void PutLe32(std::vector<uint8_t>& Out, uint32_t Value);

// Appends the 14-byte file header: "BM", the file size, two reserved zero words, and the offset of
// the pixel data from the start of the file.
void PutBmpFileHeader(std::vector<uint8_t>& Out, uint32_t FileSize, uint32_t PixelOffset);

// The bytes of a 32-bit bottom-up BMP file of a Width x Height picture of ARGB pixels (alpha in
// the top byte), given top row first: a 108-byte info header in sRGB whose colour masks put blue,
// green, red and alpha in the four bytes of a pixel, in that order, and 72 dots per inch. Throws
// std::invalid_argument when a side is negative, Pixels does not hold Width x Height pixels, or the
// file would pass 4 GiB.
std::vector<uint8_t> EncodeBmp32(int32_t Width, int32_t Height, std::span<const uint32_t> Pixels);
