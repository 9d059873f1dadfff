#pragma once
// The headers of a BMP file: the 14-byte file header and one info header, either the OS/2 core
// header (12 bytes) or a Windows header of 40, 52, 56, 108 or 124 bytes, with the colour masks
// that follow a 40-byte header of a BI_BITFIELDS picture.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/imaging/dib_picture.h"

struct TBmpLayout {
    uint32_t HeaderSize = 0;  // size of the info header
    int32_t Width = 0;
    int32_t Height = 0;  // positive; TopDown tells the row order
    bool TopDown = false;
    int32_t BitCount = 0;
    uint32_t Compression = 0;  // BI_RGB, BI_RLE8, BI_RLE4 or BI_BITFIELDS
    TColorMasks Masks;         // 16 and 32 bits: the file's masks or the default layout
    uint64_t TableOffset = 0;
    uint32_t TableEntries = 0;    // entries to read; 0 for pictures of more than 8 bits
    uint32_t TableEntrySize = 4;  // 3 for the core header
    uint64_t PixelOffset = 0;
};

// The most bytes ParseBmpHeaders looks at: file header, largest info header, colour masks.
inline constexpr size_t BmpHeadBytes = 14 + 124 + 12;

// Reads the headers from Head, the first bytes of a file of FileSize bytes (all of them when the
// file is shorter than BmpHeadBytes). Every size, offset and mask is checked against the file:
// throws EImageError naming Name when one does not fit.
TBmpLayout ParseBmpHeaders(std::span<const uint8_t> Head, uint64_t FileSize,
                           const std::string& Name);
