#pragma once
// The pixels of a screen as its display lays them out: 2, 3 or 4 bytes a pixel, read as a
// little-endian number, a mask per channel. This is what a window's own surface holds, and what
// the presenter writes so that nothing converts the frame again after it.
#include <cstdint>
#include <cstring>

struct TScreenFormat {
    int32_t BytesPerPixel = 4;
    uint32_t RedMask = 0x00FF0000u;
    uint32_t GreenMask = 0x0000FF00u;
    uint32_t BlueMask = 0x000000FFu;
    uint32_t AlphaMask = 0;  // set to opaque in every pixel written; 0 when there is none

    bool operator==(const TScreenFormat&) const = default;
};

// A screen's pixels: row y starts at Pixels + y * Pitch.
struct TScreenImage {
    uint8_t* Pixels = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Pitch = 0;
    TScreenFormat Format;
};

// True for a format this presenter can write: 2 to 4 bytes a pixel, a non-empty run of
// consecutive bits for red, green and blue, masks inside the pixel and not overlapping.
bool IsScreenFormat(const TScreenFormat& format);

// 0xAARRGGBB (alpha ignored) as a pixel of format: each 8-bit channel scaled to the width of its
// mask, rounded to nearest (round(v * max / 255)); the alpha bits all set.
uint32_t PackScreenPixel(const TScreenFormat& format, uint32_t argb);

// Stores the low bytesPerPixel bytes of pixel at p, the low byte first.
inline void StoreScreenPixel(int32_t bytesPerPixel, uint8_t* p, uint32_t pixel) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 8),
                              static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 24)};
    std::memcpy(p, bytes, static_cast<size_t>(bytesPerPixel));
}
