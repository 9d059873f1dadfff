/*
 * Turns rows of caller pixels into the texels of a locked texture level. WriteTexels turns away
 * null pointers and empty sizes, then picks the 32-bit or 16-bit writer by texture format. The
 * writer picks a conversion by source depth and hands it to CopyRows, which walks both buffers by
 * their own pitches. Nothing is reported back: a combination without a conversion leaves the
 * destination as it was.
 */
#include "gfx/d3d_device_texels.h"

#include <cstddef>
#include <cstring>

namespace {

template <class T>
T Load(const uint8_t* p) {
    // Copied through memcpy because p may lie at an odd address, for example in rows of odd pitch,
    // where reading through a wider pointer would be undefined.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void Store(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Copies the rectangle pixel by pixel: SrcSize source bytes become one texel of type Texel.
template <class Texel, int SrcSize, class Convert>
void CopyRows(uint8_t* dest, int32_t destPitch, const uint8_t* src, int32_t pitch, int32_t width,
              int32_t height, Convert convert) {
    for (int32_t r = 0; r < height; ++r) {
        // Each row starts from the base pointer, so padding between rows is skipped and a negative
        // pitch walks upwards through the source. The product is taken in ptrdiff_t, not in 32
        // bits.
        const uint8_t* s = src + static_cast<ptrdiff_t>(r) * pitch;
        uint8_t* d = dest + static_cast<ptrdiff_t>(r) * destPitch;
        for (int32_t x = 0; x < width; ++x) {
            Store<Texel>(d, convert(s));
            s += SrcSize;
            d += sizeof(Texel);
        }
    }
}

// ARGB to 5-6-5: the top five bits of red and blue, the top six of green; alpha dropped.
uint16_t Pack565(uint32_t v) {
    // 0xFFFF8040 gives 0xF800 for red, 0x0400 for green and 0x0008 for blue, together 0xFC08.
    return static_cast<uint16_t>(((v >> 8) & 0xF800u) | ((v >> 5) & 0x07E0u) |
                                 ((v >> 3) & 0x001Fu));
}

void Write32(uint8_t* dest, int32_t destPitch, const uint8_t* src, int32_t pitch, int32_t w,
             int32_t h, int32_t depth, const TArgb* palette) {
    switch (depth) {
        case 8:
            // An index has no colour without a palette. The index is a whole byte, so the palette
            // must reach as far as the largest value in the pixels, up to 256 entries.
            if (palette == nullptr) return;
            CopyRows<uint32_t, 1>(dest, destPitch, src, pitch, w, h,
                                  [palette](const uint8_t* s) { return palette[*s]; });
            return;
        case 15:
            CopyRows<uint32_t, 2>(dest, destPitch, src, pitch, w, h, [](const uint8_t* s) {
                const uint32_t p = Load<uint16_t>(s);
                // Each channel moves to the top of its byte and the low three bits stay zero, so
                // white 0x7FFF becomes 0xFFF8F8F8. Bit 15 is ignored and the texel is opaque.
                return 0xFF000000u | (p & 0x7C00u) << 9 | (p & 0x03E0u) << 6 | (p & 0x001Fu) << 3;
            });
            return;
        case 16:
            CopyRows<uint32_t, 2>(dest, destPitch, src, pitch, w, h, [](const uint8_t* s) {
                const uint32_t p = Load<uint16_t>(s);
                // Green keeps six bits here, so 0xFFFF becomes 0xFFF8FCF8.
                return 0xFF000000u | (p & 0xF800u) << 8 | (p & 0x07E0u) << 5 | (p & 0x001Fu) << 3;
            });
            return;
        case 24:
            CopyRows<uint32_t, 3>(dest, destPitch, src, pitch, w, h, [](const uint8_t* s) {
                // Read byte by byte: a four-byte load would run past the end of the last pixel.
                return 0xFF000000u | uint32_t{s[2]} << 16 | uint32_t{s[1]} << 8 | s[0];
            });
            return;
        case 32:
            CopyRows<uint32_t, 4>(dest, destPitch, src, pitch, w, h,
                                  [](const uint8_t* s) { return Load<uint32_t>(s); });
            return;
        default:
            return;
    }
}

void Write16(uint8_t* dest, int32_t destPitch, const uint8_t* src, int32_t pitch, int32_t w,
             int32_t h, int32_t depth, const TArgb* palette) {
    switch (depth) {
        case 8:
            if (palette == nullptr) return;
            CopyRows<uint16_t, 1>(dest, destPitch, src, pitch, w, h,
                                  [palette](const uint8_t* s) { return Pack565(palette[*s]); });
            return;
        case 15:
            CopyRows<uint16_t, 2>(dest, destPitch, src, pitch, w, h, [](const uint8_t* s) {
                const uint32_t p = Load<uint16_t>(s);
                // Red and green move up one bit to make room for the sixth green bit, which stays
                // zero; blue keeps its place. 0x7FFF becomes 0xFFDF.
                return static_cast<uint16_t>(((p << 1) & 0xFFC0u) | (p & 0x001Fu));
            });
            return;
        case 32:
            CopyRows<uint16_t, 4>(dest, destPitch, src, pitch, w, h,
                                  [](const uint8_t* s) { return Pack565(Load<uint32_t>(s)); });
            return;
        default:  // 16 and 24 have no conversion into 16-bit texels
            return;
    }
}

}  // namespace

void WriteTexels(void* Dest, int32_t DestPitch, uint32_t Format, const void* Pixels, int32_t Width,
                 int32_t Height, int32_t BitDepth, int32_t Pitch, const TArgb* Palette) {
    if (Dest == nullptr || Pixels == nullptr || Width <= 0 || Height <= 0) return;
    auto* dest = static_cast<uint8_t*>(Dest);
    const auto* src = static_cast<const uint8_t*>(Pixels);
    switch (Format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            Write32(dest, DestPitch, src, Pitch, Width, Height, BitDepth, Palette);
            return;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:  // no texture of these two is ever made; they take the 5-6-5 writer
        case D3DFMT_A1R5G5B5:
            Write16(dest, DestPitch, src, Pitch, Width, Height, BitDepth, Palette);
            return;
        default:
            return;
    }
}
