/*
 * Rewrites a picture row by row into a new one of another depth, pairing the same row numbers on
 * both sides. The 32-bit path turns each pixel into one number with alpha on top, found through
 * the colour table, the masks or directly by depth; the 8-bit path only unpacks indices and keeps
 * the table.
 */
#include "platform/imaging/pixel_convert.h"

#include <cstring>

#include "platform/imaging/bitfields.h"

namespace {

// Neither masks nor colour table are carried over; each caller sets the one its depth needs.
TDibPicture EmptyLike(const TDibPicture& source, int32_t bitCount, const std::string& name) {
    TDibPicture p;
    p.Width = source.Width;
    p.Height = source.Height;
    p.TopDown = source.TopDown;
    p.BitCount = bitCount;
    AllocatePixels(p, name);
    return p;
}

// In little-endian memory 0xAARRGGBB lies as blue, green, red, alpha.
void Store32(uint8_t* out, uint32_t argb) {
    std::memcpy(out, &argb, 4);
}

uint32_t Load(const uint8_t* in, int bytes) {
    uint32_t v = 0;
    std::memcpy(&v, in, bytes);  // little-endian, as the files store it
    return v;
}

// An index beyond a short colour table gives opaque black instead of a read past its end. An entry
// of red 1, green 2, blue 3 becomes 0xFF010203.
uint32_t TableColor(const TDibPicture& p, uint8_t index) {
    if (index >= p.ColorTable.size()) return 0xFF000000u;
    const PALETTEENTRY& e = p.ColorTable[index];
    return 0xFF000000u | (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}

}  // namespace

TDibPicture ConvertTo32(const TDibPicture& Source, const std::string& Name) {
    TDibPicture p = EmptyLike(Source, 32, Name);
    p.Masks = Masks888;
    // The alpha mask is left out of this test, so a source that differs only there is still copied
    // byte for byte.
    const bool keep32 = Source.BitCount == 32 && Source.Masks.Red == Masks888.Red &&
                        Source.Masks.Green == Masks888.Green && Source.Masks.Blue == Masks888.Blue;
    const TMaskDecoder masks(Source.Masks, Source.BitCount);
    const int32_t w = Source.Width;
    for (int32_t y = 0; y < Source.Height; ++y) {
        const uint8_t* in = Source.Row(y);
        uint8_t* out = p.Row(y);
        if (keep32) {
            std::memcpy(out, in, static_cast<size_t>(w) * 4);
            continue;
        }
        for (int32_t x = 0; x < w; ++x, out += 4) {
            switch (Source.BitCount) {
                case 1:
                case 4:
                case 8:
                    Store32(out, TableColor(Source, IndexAt(in, x, Source.BitCount)));
                    break;
                case 16:
                    Store32(out, masks.ToArgb(Load(in + 2 * x, 2)));
                    break;
                case 24:
                    // Load leaves the top byte 0 after three bytes, so the OR sets alpha alone:
                    // bytes 0x10 0x20 0x30 give 0xFF302010.
                    Store32(out, 0xFF000000u | Load(in + 3 * x, 3));
                    break;
                default:
                    Store32(out, masks.ToArgb(Load(in + 4 * x, 4)));
                    break;
            }
        }
    }
    return p;
}

TDibPicture ExpandTo8(const TDibPicture& Source, const std::string& Name) {
    TDibPicture p = EmptyLike(Source, 8, Name);
    p.ColorTable = Source.ColorTable;
    for (int32_t y = 0; y < Source.Height; ++y) {
        const uint8_t* in = Source.Row(y);
        uint8_t* out = p.Row(y);
        // A 4-bit byte 0x5A becomes the two bytes 5 and 10, left pixel first.
        for (int32_t x = 0; x < Source.Width; ++x) out[x] = IndexAt(in, x, Source.BitCount);
    }
    return p;
}
