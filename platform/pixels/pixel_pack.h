#pragma once
// The pixel layouts of back buffers (the first three) and render targets (all four), and how a
// pixel of each is packed from and unpacked to 0xAARRGGBB. 8-bit channels are narrowed to 5- and
// 6-bit fields by rounding to nearest (round(v * max / 255)) and widened back by repeating their
// top bits. Pixels are read and written with memcpy, so no address needs any alignment.
#include <array>
#include <cstdint>
#include <cstring>

namespace pix {

enum class TPixelFormat : uint8_t {
    R5G6B5,    // 16 bits: red 15-11, green 10-5, blue 4-0
    X1R5G5B5,  // 16 bits: bit 15 unused, red 14-10, green 9-5, blue 4-0
    X8R8G8B8,  // 32 bits: bits 31-24 unused, then red, green, blue
    A8R8G8B8,  // 32 bits: alpha, red, green, blue
};
inline constexpr int kPixelFormats = 4;

constexpr bool IsPixelFormat(TPixelFormat f) {
    return f == TPixelFormat::R5G6B5 || f == TPixelFormat::X1R5G5B5 ||
           f == TPixelFormat::X8R8G8B8 || f == TPixelFormat::A8R8G8B8;
}
constexpr int32_t BytesPerPixel(TPixelFormat f) {
    return f == TPixelFormat::R5G6B5 || f == TPixelFormat::X1R5G5B5 ? 2 : 4;
}
constexpr bool HasAlpha(TPixelFormat f) {
    return f == TPixelFormat::A8R8G8B8;
}

// round(v * max / 255) for an 8-bit v; 255 is odd, so there are no ties.
constexpr uint32_t NarrowChannel(uint32_t v, uint32_t max) {
    return (v * max + 127) / 255;
}
constexpr uint32_t Widen5(uint32_t v) {
    return (v << 3) | (v >> 2);
}
constexpr uint32_t Widen6(uint32_t v) {
    return (v << 2) | (v >> 4);
}

template <uint32_t Max, int Shift>
constexpr std::array<uint16_t, 256> MakeNarrowTable() {
    std::array<uint16_t, 256> table{};
    for (uint32_t v = 0; v < 256; ++v)
        table[v] = static_cast<uint16_t>(NarrowChannel(v, Max) << Shift);
    return table;
}

inline constexpr std::array<uint16_t, 256> kRed565 = MakeNarrowTable<31, 11>();
inline constexpr std::array<uint16_t, 256> kGreen565 = MakeNarrowTable<63, 5>();
inline constexpr std::array<uint16_t, 256> kRed555 = MakeNarrowTable<31, 10>();
inline constexpr std::array<uint16_t, 256> kGreen555 = MakeNarrowTable<31, 5>();
inline constexpr std::array<uint16_t, 256> kBlue5 = MakeNarrowTable<31, 0>();

// The unused top bits of X1R5G5B5 and X8R8G8B8 pixels are written as ones.
constexpr uint16_t PackR5G6B5(uint32_t argb) {
    return static_cast<uint16_t>(kRed565[(argb >> 16) & 0xFF] | kGreen565[(argb >> 8) & 0xFF] |
                                 kBlue5[argb & 0xFF]);
}
constexpr uint16_t PackX1R5G5B5(uint32_t argb) {
    return static_cast<uint16_t>(0x8000u | kRed555[(argb >> 16) & 0xFF] |
                                 kGreen555[(argb >> 8) & 0xFF] | kBlue5[argb & 0xFF]);
}
constexpr uint32_t PackX8R8G8B8(uint32_t argb) {
    return argb | 0xFF000000u;
}

constexpr uint32_t UnpackR5G6B5(uint32_t p) {
    return 0xFF000000u | Widen5((p >> 11) & 0x1F) << 16 | Widen6((p >> 5) & 0x3F) << 8 |
           Widen5(p & 0x1F);
}
constexpr uint32_t UnpackX1R5G5B5(uint32_t p) {
    return 0xFF000000u | Widen5((p >> 10) & 0x1F) << 16 | Widen5((p >> 5) & 0x1F) << 8 |
           Widen5(p & 0x1F);
}
constexpr uint32_t UnpackX8R8G8B8(uint32_t p) {
    return p | 0xFF000000u;
}

// argb as a pixel of format f, in the low 16 or 32 bits.
constexpr uint32_t PackPixel(TPixelFormat f, uint32_t argb) {
    switch (f) {
        case TPixelFormat::R5G6B5:
            return PackR5G6B5(argb);
        case TPixelFormat::X1R5G5B5:
            return PackX1R5G5B5(argb);
        case TPixelFormat::A8R8G8B8:
            return argb;
        default:
            return PackX8R8G8B8(argb);
    }
}
// A pixel of format f as 0xAARRGGBB; the formats without alpha read as opaque.
constexpr uint32_t UnpackPixel(TPixelFormat f, uint32_t pixel) {
    switch (f) {
        case TPixelFormat::R5G6B5:
            return UnpackR5G6B5(pixel);
        case TPixelFormat::X1R5G5B5:
            return UnpackX1R5G5B5(pixel);
        case TPixelFormat::A8R8G8B8:
            return pixel;
        default:
            return UnpackX8R8G8B8(pixel);
    }
}

inline uint32_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store16(uint8_t* p, uint32_t v) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}
inline void Store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

}  // namespace pix
