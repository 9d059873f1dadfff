#pragma once
// Writes BMP files for the tests, field by field as the tests ask, valid or not.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct TBmpFile {
    uint32_t HeaderSize = 40;  // 12 writes the OS/2 core header
    int32_t Width = 0;
    int32_t Height = 0;  // as written: negative for top-down rows
    uint16_t BitCount = 24;
    uint32_t Compression = 0;
    uint32_t ColorsUsed = 0;
    // Red, green, blue, alpha masks. Written after a 40-byte header when Compression is 3, and
    // into the mask fields of the larger headers.
    std::array<uint32_t, 4> Masks{};
    std::vector<std::array<uint8_t, 3>> Table;  // red, green, blue
    std::vector<uint8_t> Pixels;                // the pixel data as stored
    std::optional<uint32_t> PixelOffset;        // default: right after the colour table
};

std::vector<uint8_t> WriteBmp(const TBmpFile& File);

// The stored form of a picture given top row first, one value per pixel (a colour index, or the
// whole pixel for 16, 24 and 32 bits, little-endian): rows padded to 4 bytes, the bottom row
// first unless TopDown.
std::vector<uint8_t> PackRows(const std::vector<std::vector<uint32_t>>& Rows, int BitCount,
                              bool TopDown);
