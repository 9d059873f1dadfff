// The BMP reader through TBitmap: the accepted variants, pixels checked against the colours the
// files were written with, and the refusal of damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/image_error.h"
#include "tests/platform/imaging/bmp_writer.h"
#include "tests/platform/imaging/temp_files.h"

namespace {

using TRows = std::vector<std::vector<uint32_t>>;

constexpr int W = 5;  // odd, so rows of every depth carry padding
constexpr int H = 3;

// The colour table the indexed fixtures use: entry i is (i * 16 + 1, 255 - i * 8, i * 3), and
// its value as an opaque texel.
std::array<uint8_t, 3> Entry(int i) {
    // Red repeats after 16 entries and green after 32, but i * 3 modulo 256 differs for all 256
    // indices, so no two entries of a full table are equal and a wrong index shows as a wrong
    // colour.
    return {static_cast<uint8_t>(i * 16 + 1), static_cast<uint8_t>(255 - i * 8),
            static_cast<uint8_t>(i * 3)};
}
// Entry 2 is (33, 239, 6), which gives 0xFF21EF06.
uint32_t EntryArgb(int i) {
    const auto e = Entry(i);
    return 0xFF000000u | (uint32_t{e[0]} << 16) | (uint32_t{e[1]} << 8) | e[2];
}
std::vector<std::array<uint8_t, 3>> Table(int n) {
    std::vector<std::array<uint8_t, 3>> t;
    for (int i = 0; i < n; ++i) t.push_back(Entry(i));
    return t;
}

// Copying avoids an unaligned or wrongly typed read. The bytes blue, green, red, alpha become
// 0xAARRGGBB on a little-endian machine.
uint32_t Read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The picture as 0xAARRGGBB values, top row first, after conversion to 32 bits.
TRows Argb(TBitmap& bitmap) {
    // The conversion changes the caller's bitmap in place. Checks of the stored depth, the raw
    // rows or the palette therefore have to come before a call to Argb.
    bitmap.SetPixelFormat(pf32bit);
    TRows rows(bitmap.Height(), std::vector<uint32_t>(bitmap.Width()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) rows[y][x] = Read32(bitmap.ScanLine(y) + 4 * x);
    }
    return rows;
}

// The name given here is the prefix of the error messages that the damaged-file tests compare.
void Load(TBitmap& bitmap, const std::vector<uint8_t>& file) {
    bitmap.LoadFromMemory(file, "test.bmp");
}

// EXPECT is used because ASSERT returns without a value and so cannot stand in a function
// returning int. If the query fails, the zeroed structure gives a depth of 0.
int BitCountOf(TBitmap& bitmap) {
    DIBSECTION ds{};
    EXPECT_EQ(GetObject(bitmap.Handle(), sizeof ds, &ds), static_cast<int>(sizeof ds));
    return ds.dsBmih.biBitCount;
}

// ---- Uncompressed pictures of every depth under every header ----

struct TVariant {
    uint32_t HeaderSize;
    int BitCount;
    bool TopDown;
};

// GoogleTest finds this overload through the argument's type and uses it to describe the parameter
// in its output, where it would otherwise dump the raw bytes.
void PrintTo(const TVariant& v, std::ostream* out) {
    *out << v.HeaderSize << "-byte header, " << v.BitCount << " bits, "
         << (v.TopDown ? "top-down" : "bottom-up");
}

// Test names may hold only letters, digits and underscores and must be unique in the suite. The
// three fields together identify a variant, as in header40_24bit_bottomup.
std::string VariantName(const testing::TestParamInfo<TVariant>& info) {
    return "header" + std::to_string(info.param.HeaderSize) + "_" +
           std::to_string(info.param.BitCount) + "bit_" +
           (info.param.TopDown ? "topdown" : "bottomup");
}

// 5-bit channel values and what they become at 8 bits: the five bits on top, the low bits 0.
constexpr uint32_t Five[] = {0, 31, 16, 8, 24};
constexpr uint32_t FiveTo8[] = {0, 0xF8, 0x80, 0x40, 0xC0};

// Both grids have H rows of W values with the top row first, whatever order the file uses.
// TableSize stays 0 for depths above 8, which gives the file no colour table.
struct TFixture {
    TRows Stored;    // what the file holds per pixel
    TRows Expected;  // ARGB after conversion
    int TableSize = 0;
};

TFixture MakeFixture(int bitCount) {
    TFixture f;
    f.Stored.assign(H, std::vector<uint32_t>(W));
    f.Expected = f.Stored;
    if (bitCount <= 8) f.TableSize = 1 << bitCount;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // k runs from 0 to 22 and changes by 3 along a row and by 5 down a column, so a
            // shifted or swapped row gives other values. At 4 bits the last pixel has k = 22 and
            // index 6.
            const int k = x * 3 + y * 5;
            uint32_t& s = f.Stored[y][x];
            uint32_t& e = f.Expected[y][x];
            switch (bitCount) {
                case 1:
                case 4:
                case 8:
                    s = k % f.TableSize;
                    e = EntryArgb(static_cast<int>(s));
                    break;
                case 16: {  // X1R5G5B5, bit 15 set on some pixels: it means nothing
                    // The three channels take different levels, so exchanged channels are noticed.
                    // For k = 1 the levels are 31, 16 and 8: the stored word is 0xFE08 with bit 15
                    // set, and the expected colour is 0xFFF88040.
                    const int r = k % 5, g = (k + 1) % 5, b = (k + 2) % 5;
                    s = (Five[r] << 10) | (Five[g] << 5) | Five[b] | (k % 2 ? 0x8000u : 0);
                    e = 0xFF000000u | (FiveTo8[r] << 16) | (FiveTo8[g] << 8) | FiveTo8[b];
                    break;
                }
                case 24:
                    // Multiplication binds tighter than the exclusive or. Even for k = 22 the
                    // product is 0x172E45, so nothing carries beyond 24 bits and the stored value
                    // can serve as the expected colour once alpha is added.
                    s = 0x010203u * static_cast<uint32_t>(k + 1) ^ 0x8040C0u;
                    e = 0xFF000000u | s;
                    break;
                case 32:  // the fourth byte is kept as it is
                    // The shift drops what exceeds eight bits, so k = 22 gives 0x76 from 0x176.
                    // For k = 0 the fourth byte is 0 and must stay 0: a reader that forces 32-bit
                    // pixels opaque fails here.
                    s = (static_cast<uint32_t>(k * 17) << 24) | (0x102030u * (k + 1) & 0xFFFFFF);
                    e = s;
                    break;
            }
        }
    }
    return f;
}

class BmpVariant : public testing::TestWithParam<TVariant> {};

// The order matters: depth, row addresses, raw bytes and palette are checked on the picture as
// loaded, and only then does Argb convert it to 32 bits.
TEST_P(BmpVariant, KeepsTheFileDepthAndGivesTheWrittenColours) {
    const TVariant v = GetParam();
    const TFixture fx = MakeFixture(v.BitCount);
    TBmpFile file;
    file.HeaderSize = v.HeaderSize;
    file.Width = W;
    // The sign of the height in the file only tells the row order; the bitmap reports the positive
    // height in both cases.
    file.Height = v.TopDown ? -H : H;
    file.BitCount = static_cast<uint16_t>(v.BitCount);
    file.Table = Table(fx.TableSize);
    file.Pixels = PackRows(fx.Stored, v.BitCount, v.TopDown);

    TBitmap bitmap;
    Load(bitmap, WriteBmp(file));
    EXPECT_EQ(bitmap.Width(), W);
    EXPECT_EQ(bitmap.Height(), H);
    EXPECT_EQ(BitCountOf(bitmap), v.BitCount);

    // Rows as the file stores them, row 0 on top, one signed stride apart.
    const size_t stride = (W * v.BitCount + 31) / 32 * 4;
    // At 24 bits a row has 15 bytes of pixels and a stride of 16. Row 1 lies 16 bytes after row 0
    // in a top-down picture and 16 bytes before it in a bottom-up one.
    const auto pitch = reinterpret_cast<intptr_t>(bitmap.ScanLine(1)) -
                       reinterpret_cast<intptr_t>(bitmap.ScanLine(0));
    // The stride is cast before it is negated, because negating the unsigned value would wrap
    // around.
    EXPECT_EQ(pitch, v.TopDown ? intptr_t(stride) : -intptr_t(stride));
    // The reference is packed top-down for both row orders, so row y always starts at y * stride.
    const std::vector<uint8_t> topDown = PackRows(fx.Stored, v.BitCount, true);
    for (int y = 0; y < H; ++y) {
        // Only the bytes that hold pixels are compared, for example 3 of the 4 at 4 bits; the
        // padding bytes may hold anything.
        EXPECT_EQ(
            std::memcmp(bitmap.ScanLine(y), topDown.data() + y * stride, (W * v.BitCount + 7) / 8),
            0)
            << "row " << y;
    }
    if (v.BitCount <= 8) {
        std::array<PALETTEENTRY, 256> entries{};
        // Asking for 256 entries yields only as many as the table has. Entry 1 is the one examined
        // because it exists even in a two-colour table.
        ASSERT_EQ(GetPaletteEntries(bitmap.Palette(), 0, 256, entries.data()), UINT(fx.TableSize));
        EXPECT_EQ(entries[1].peRed, Entry(1)[0]);
        EXPECT_EQ(entries[1].peGreen, Entry(1)[1]);
        EXPECT_EQ(entries[1].peBlue, Entry(1)[2]);
    }
    EXPECT_EQ(Argb(bitmap), fx.Expected);
}

// Five headers with six depths and two row orders make 60 variants, and the 12-byte core header
// adds four. That header knows only 1, 4, 8 and 24 bits, and its height is unsigned, so it cannot
// express a top-down picture.
std::vector<TVariant> AllVariants() {
    std::vector<TVariant> all;
    for (uint32_t header : {12u, 40u, 52u, 56u, 108u, 124u}) {
        for (int bits : {1, 4, 8, 16, 24, 32}) {
            if (header == 12 && (bits == 16 || bits == 32)) continue;
            for (bool topDown : {false, true}) {
                if (header == 12 && topDown) continue;
                all.push_back({header, bits, topDown});
            }
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpVariant, testing::ValuesIn(AllVariants()), VariantName);

// ---- Colour masks ----

struct TMaskCase {
    const char* Name;
    uint32_t HeaderSize;
    int BitCount;
    // The order is red, green, blue, alpha. An alpha mask of 0 means that the pixels carry no
    // alpha and come out opaque.
    std::array<uint32_t, 4> Masks;
    uint32_t Pixel;         // every pixel of the picture
    // Differs from BitCount where the layout is unpacked on reading: 4-4-4-4 pixels have 16 bits
    // in the file but are held with 32.
    int HeldBitCount;       // what GetObject reports
    TPixelFormat Format;    // what PixelFormat reports
    uint32_t ExpectedArgb;  // after conversion to 32 bits
};

// Two ways of widening show in the expected colours. Kept 16-bit words are shifted up with zeros
// below, so red 31 becomes 0xF8, green 32 of six bits 0x80 and blue 8 0x40. Unpacked layouts are
// scaled to the full range, so a 10-bit 0x3FF becomes 255, 0x200 becomes 128 and 4 becomes 1.
const TMaskCase MaskCases[] = {
    // Kept as stored: 5-6-5 and 5-5-5 words, 32-bit pixels with blue, green, red first.
    {"565 after a 40-byte header",
     40,
     16,
     {0xF800, 0x07E0, 0x001F, 0},
     (31u << 11) | (32u << 5) | 8,
     16,
     pf16bit,
     0xFFF88040},
    {"565 in a 52-byte header",
     52,
     16,
     {0xF800, 0x07E0, 0x001F, 0},
     (31u << 11) | (32u << 5) | 8,
     16,
     pf16bit,
     0xFFF88040},
    {"555 in a 56-byte header",
     56,
     16,
     {0x7C00, 0x03E0, 0x001F, 0},
     (16u << 10) | (31u << 5),
     16,
     pf15bit,
     0xFF80F800},
    {"888 with alpha in a 124-byte header",
     124,
     32,
     {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
     0x40112233,
     32,
     pf32bit,
     0x40112233},
    // Other layouts are unpacked to 32 bits when read.
    {"4-4-4-4 in a 56-byte header",
     56,
     16,
     {0x0F00, 0x00F0, 0x000F, 0xF000},
     0x8F0F,
     32,
     pf32bit,
     0x88FF00FF},  // each channel rounded: 15 of 15 gives 255, alpha 8 of 15 gives 136
    {"red, green, blue, alpha bytes in a 108-byte header",
     108,
     32,
     {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
     0x11223344,
     32,
     pf32bit,
     0x44112233},
    {"10-10-10 after a 40-byte header",
     40,
     32,
     {0x3FF00000, 0x000FFC00, 0x000003FF, 0},
     (0x3FFu << 20) | (0x200u << 10) | 0x004,
     32,
     pf32bit,
     0xFFFF8001},
};

TEST(BmpMasks, EachLayoutGivesItsColours) {
    for (const TMaskCase& c : MaskCases) {
        SCOPED_TRACE(c.Name);
        TBmpFile file;
        file.HeaderSize = c.HeaderSize;
        file.Width = 3;
        file.Height = 2;
        file.BitCount = static_cast<uint16_t>(c.BitCount);
        // Compression 3 is BI_BITFIELDS, which makes the masks count.
        file.Compression = 3;
        file.Masks = c.Masks;
        file.Pixels = PackRows(TRows(2, std::vector<uint32_t>(3, c.Pixel)), c.BitCount, false);
        TBitmap bitmap;
        Load(bitmap, WriteBmp(file));
        // The held depth and format have to be read before Argb, after which any picture is 32
        // bits deep.
        EXPECT_EQ(BitCountOf(bitmap), c.HeldBitCount);
        EXPECT_EQ(bitmap.PixelFormat(), c.Format);
        EXPECT_EQ(Argb(bitmap), TRows(2, std::vector<uint32_t>(3, c.ExpectedArgb)));
    }
}

// Both 5-5-5 and 5-6-5 pictures report 16 bits, so a caller can tell them apart only by the masks:
// red is 0x7C00 in the first and 0xF800 in the second. Without masks in the file the layout is
// 5-5-5.
TEST(BmpMasks, SixteenBitsWithoutMasksReportTheRedMaskOf555) {
    TBmpFile file;
    file.Width = 2;
    file.Height = 1;
    file.BitCount = 16;
    file.Pixels = PackRows({{0x7FFF, 0}}, 16, false);
    TBitmap bitmap;
    Load(bitmap, WriteBmp(file));
    DIBSECTION ds{};
    GetObject(bitmap.Handle(), sizeof ds, &ds);
    EXPECT_EQ(ds.dsBmih.biBitCount, 16);
    EXPECT_EQ(ds.dsBitfields[0], 0x7C00u);
    EXPECT_EQ(bitmap.PixelFormat(), pf15bit);
}

// ---- Short colour tables ----

TEST(BmpColorTable, ShortTablesHoldTheirEntriesOnly) {
    struct TCase {
        const char* Name;
        uint32_t HeaderSize;
        uint32_t ColorsUsed;
        int Entries;  // written
    };
    // The table size comes from the declared count, or from the room before the pixel data where
    // the header has no count, as with the 12-byte one. A count of 300 is held to the 256 entries
    // an 8-bit index can reach.
    const TCase cases[] = {
        {"declared by the header", 40, 3, 3},
        {"ended by the pixel offset under the core header", 12, 0, 3},
        {"more declared than an 8-bit picture can use", 40, 300, 256},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBmpFile file;
        file.HeaderSize = c.HeaderSize;
        file.Width = 3;
        file.Height = 1;
        file.BitCount = 8;
        file.ColorsUsed = c.ColorsUsed;
        file.Table = Table(c.Entries);
        // The first pixel uses index 2, the last entry of the three-colour tables, so a table read
        // one entry short fails.
        file.Pixels = PackRows({{2, 0, 1}}, 8, false);
        TBitmap bitmap;
        Load(bitmap, WriteBmp(file));
        // With a null buffer the call copies nothing and returns the number of entries.
        EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), 0, 256, nullptr), UINT(c.Entries));
        EXPECT_EQ(Argb(bitmap), TRows({{EntryArgb(2), EntryArgb(0), EntryArgb(1)}}));
    }
}

// ---- Run-length compressed pictures ----

// A 6 x 4 picture of the given RLE codes (RLE8 for 8 bits, RLE4 for 4) over Table(colours).
TBmpFile Rle6x4(int bits, int colours, const std::vector<uint8_t>& codes) {
    // The codes go into Pixels as they are, without PackRows, because compressed data has no fixed
    // row size or row padding.
    TBmpFile file;
    file.Width = 6;
    file.Height = 4;
    file.BitCount = static_cast<uint16_t>(bits);
    file.Compression = bits == 8 ? 1 : 2;
    // A count of 0 stands for the full table of the depth. So 11 colours at 8 bits are declared as
    // 11, while 16 colours at 4 bits are declared as 0.
    file.ColorsUsed = colours < (1 << bits) ? static_cast<uint32_t>(colours) : 0;
    file.Table = Table(colours);
    file.Pixels = codes;
    return file;
}

// The colours of Table's entries at the given indices.
TRows EntryColours(TRows indices) {
    // The parameter is a copy, so the caller's index grid stays usable for other checks.
    for (auto& row : indices) {
        for (auto& v : row) v = EntryArgb(static_cast<int>(v));
    }
    return indices;
}

// Codes fill the picture from the bottom row upwards. An end of line returns to column 0 one row
// higher, while a move keeps counting from the current column: after two pixels of colour 5 it
// goes from column 2 to column 4. Pixels that are skipped, or left over at the end of a row, get
// index 0.
TEST(BmpRle, AllCodesOfRle8) {
    const std::vector<uint8_t> codes = {
        0x03, 0x01,                          // bottom row: three of colour 1
        0x00, 0x03, 0x02, 0x03, 0x04, 0x00,  // three literal pixels, padded
        0x00, 0x00,                          // end of line
        0x02, 0x05,                          // two of colour 5
        0x00, 0x02, 0x02, 0x01,              // move 2 right, 1 up
        0x02, 0x06,                          // two of colour 6
        0x00, 0x00,                          // end of line
        0x00, 0x04, 0x07, 0x08, 0x09, 0x0A,  // top row: four literal pixels
        0x00, 0x01,                          // end of picture
    };
    TBitmap bitmap;
    Load(bitmap, WriteBmp(Rle6x4(8, 11, codes)));
    const TRows indices = {
        {7, 8, 9, 10, 0, 0}, {0, 0, 0, 0, 6, 6}, {5, 5, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 4}};
    EXPECT_EQ(BitCountOf(bitmap), 8);
    // The decoded indices are compared first, because Argb replaces them with colours.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(bitmap.ScanLine(y)[x], indices[y][x]) << x << "," << y;
    }
    EXPECT_EQ(Argb(bitmap), EntryColours(indices));
}

// A run byte holds two indices that alternate, high half first, so 0x05 0x12 gives 1 2 1 2 1.
// Literal pixels share bytes too and are padded to an even number of bytes: three pixels fill two
// bytes and need no padding, while five fill three and take one more.
TEST(BmpRle, AllCodesOfRle4) {
    const std::vector<uint8_t> codes = {
        0x05, 0x12,                          // bottom row: 1 2 1 2 1
        0x01, 0x30,                          // 3
        0x00, 0x00,                          // end of line
        0x00, 0x03, 0x45, 0x60,              // literal 4 5 6
        0x00, 0x02, 0x01, 0x01,              // move 1 right, 1 up
        0x02, 0x77,                          // 7 7
        0x00, 0x00,                          // end of line
        0x00, 0x05, 0x89, 0xAB, 0xC0, 0x00,  // top row: literal 8 9 10 11 12, padded
        0x00, 0x01,                          // end of picture
    };
    TBitmap bitmap;
    Load(bitmap, WriteBmp(Rle6x4(4, 16, codes)));
    const TRows indices = {
        {8, 9, 10, 11, 12, 0}, {0, 0, 0, 0, 7, 7}, {4, 5, 6, 0, 0, 0}, {1, 2, 1, 2, 1, 3}};
    EXPECT_EQ(BitCountOf(bitmap), 4);
    EXPECT_EQ(Argb(bitmap), EntryColours(indices));
}

// ---- Damaged and hostile files ----

TBmpFile Valid8Bit() {
    // The file is 78 bytes long: 14 of file header, 40 of info header, 16 of colour table and two
    // rows of 4 bytes without padding. The offsets and byte counts in the cases built on it follow
    // from this layout.
    TBmpFile f;
    f.Width = 4;
    f.Height = 2;
    f.BitCount = 8;
    f.ColorsUsed = 4;
    f.Table = Table(4);
    f.Pixels = PackRows({{0, 1, 2, 3}, {3, 2, 1, 0}}, 8, false);
    return f;
}

// The full table of 1024 bytes after 54 bytes of headers puts the first code at byte 1078, the
// base for the positions in the RLE messages. It also makes any colour index valid, so the codes
// alone decide the outcome. The bottom row, where decoding starts, is row 3.
TBmpFile Rle8(std::vector<uint8_t> codes) {
    TBmpFile f;
    f.Width = 6;
    f.Height = 4;
    f.BitCount = 8;
    f.Compression = 1;
    f.Table = Table(256);
    f.Pixels = std::move(codes);
    return f;
}

// Sixteen bytes are exactly enough for 2 x 2 pixels at 32 bits and more than enough at 16, so
// missing pixel data cannot hide a mask fault.
TBmpFile Masked(std::array<uint32_t, 4> masks, int bits = 16) {
    TBmpFile f;
    f.HeaderSize = 56;
    f.Width = 2;
    f.Height = 2;
    f.BitCount = static_cast<uint16_t>(bits);
    f.Compression = 3;
    f.Masks = masks;
    f.Pixels.assign(16, 0);
    return f;
}

// Works on a copy of a valid file, so a case differs from it only in what the change sets.
template <class F>
TBmpFile With(TBmpFile f, F change) {
    change(f);
    return f;
}

std::vector<uint8_t> Bytes(const TBmpFile& f) {
    return WriteBmp(f);
}

// The headers still announce the full size after the cut. The size given must not exceed the
// length, since resize would then append zeros.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// The file with another pixel data offset in its file header.
std::vector<uint8_t> WithOffset(std::vector<uint8_t> bytes, uint32_t offset) {
    // The offset is a little-endian number at bytes 10 to 13 of the file: 5000 is written as 0x88,
    // 0x13, 0, 0.
    for (int i = 0; i < 4; ++i) bytes[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
    return bytes;
}

struct THostile {
    const char* Name;
    // The file is built when the loop reaches the case, not when the array is initialised, so a
    // problem while building it is reported under the case's name.
    std::function<std::vector<uint8_t>()> Make;
    const char* Fault;  // the message, after "test.bmp: "
};

// Sizes in the messages are magnitudes, and the height INT32_MIN appears as 2147483648, which a
// signed 32-bit value cannot hold. Pixel positions are (column, row) counted from the top left,
// although rows are stored bottom-up: changing Pixels[1] of the valid file affects pixel (1, 1).
const THostile HostileCases[] = {
    {"empty file", [] { return std::vector<uint8_t>{}; },
     "is 0 bytes long, too short for a BMP file"},
    {"a JPEG file",
     [] {
         // These 20 bytes are fewer than the headers of a BMP need, yet the message names the
         // picture type, so the signature has to be examined before the header lengths.
         return std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F',
                                     0,    1,    1,    0,    0, 1,  0,   1,   0,   0};
     },
     "is a JPEG picture, but its name says BMP"},
    {"neither BMP nor any other picture", [] { return std::vector<uint8_t>(40, 'x'); },
     "is not a BMP file (it starts with 0x78 0x78)"},
    {"unknown header size",
     [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.HeaderSize = 64; })); },
     "has an info header of 64 bytes; known sizes are 12, 40, 52, 56, 108 and 124"},
    {"header cut short", [] { return Cut(Bytes(Valid8Bit()), 30); },
     "info header ends after 16 of 40 bytes"},
    {"width 0", [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.Width = 0; })); },
     "width 0 is not positive"},
    {"negative width", [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.Width = -4; })); },
     "width -4 is not positive"},
    {"height 0", [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.Height = 0; })); },
     "height 0 is not positive"},
    {"most negative height",
     [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.Height = INT32_MIN; })); },
     "picture of 4 x 2147483648 pixels is larger than the largest texture the device takes, 8192 x "
     "8192 pixels"},
    {"width whose row size overflows 32 bits",
     [] {
         // A row would take 8589934588 bytes at 32 bits per pixel, so the width has to be refused
         // before a row size computed in 32 bits is relied on.
         return Bytes(With(Valid8Bit(), [](auto& f) {
             f.Width = 0x7FFFFFFF;
             f.BitCount = 32;
             f.Table.clear();
         }));
     },
     "picture of 2147483647 x 2 pixels is larger than the largest texture the device takes, 8192 x "
     "8192 pixels"},
    {"one side beyond the limit",
     [] {
         // The picture has only 8193 pixels in all: the limit applies to a side and not to the
         // area.
         return Bytes(With(Valid8Bit(), [](auto& f) {
             f.Width = 8193;
             f.Height = 1;
         }));
     },
     "picture of 8193 x 1 pixels is larger than the largest texture the device takes, 8192 x 8192 "
     "pixels"},
    {"bit count 7", [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.BitCount = 7; })); },
     "bit count 7 is not 1, 4, 8, 16, 24 or 32"},
    {"16 bits under the core header",
     [] {
         return Bytes(With(Valid8Bit(), [](auto& f) {
             f.HeaderSize = 12;
             f.BitCount = 16;
         }));
     },
     "bit count 16 is not 1, 4, 8 or 24, the depths of an OS/2 core header"},
    {"embedded JPEG", [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.Compression = 4; })); },
     "holds a JPEG picture inside the BMP (compression 4), which is not supported"},
    {"embedded JPEG, bit count 0",
     [] {
         // A bit count of 0 goes with embedded pictures. The compression must be looked at before
         // the bit count, or the message would complain about the 0 and hide the real reason.
         return Bytes(With(Valid8Bit(), [](auto& f) {
             f.Compression = 4;
             f.BitCount = 0;
         }));
     },
     "holds a JPEG picture inside the BMP (compression 4), which is not supported"},
    {"embedded PNG, bit count 0",
     [] {
         return Bytes(With(Valid8Bit(), [](auto& f) {
             f.Compression = 5;
             f.BitCount = 0;
             f.Table.clear();
         }));
     },
     "holds a PNG picture inside the BMP (compression 5), which is not supported"},
    {"unknown compression",
     [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.Compression = 9; })); },
     "compression 9 is not supported"},
    {"RLE8 at 4 bits",
     [] {
         return Bytes(With(Valid8Bit(), [](auto& f) {
             f.Compression = 1;
             f.BitCount = 4;
         }));
     },
     "BI_RLE8 compression needs 8 bits per pixel, not 4"},
    {"bit fields at 24 bits",
     [] {
         return Bytes(With(Valid8Bit(), [](auto& f) {
             f.Compression = 3;
             f.BitCount = 24;
         }));
     },
     "BI_BITFIELDS compression needs 16 or 32 bits per pixel, not 24"},
    {"RLE stored top-down",
     [] {
         // The code stream is a lone end-of-picture code, which is complete in itself, so the
         // negative height is the only fault.
         return Bytes(With(Rle8({0, 1}), [](auto& f) { f.Height = -4; }));
     },
     "BI_RLE8 pictures cannot be stored top-down (negative height)"},
    {"pixel offset past the end", [] { return WithOffset(Bytes(Valid8Bit()), 5000); },
     "pixel data offset 5000 lies past the end of the file (78 bytes)"},
    {"pixel offset inside the header", [] { return WithOffset(Bytes(Valid8Bit()), 20); },
     "pixel data offset 20 lies inside the headers, which end at byte 54"},
    {"no room for a colour table",
     [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.Table.clear(); })); },
     "has no colour table, which a picture of 8 bits per pixel needs"},
    {"pixel data cut short", [] { return Cut(Bytes(Valid8Bit()), 54 + 16 + 5); },
     "pixel data ends after 5 of 8 bytes"},
    {"colour masks cut short",
     [] {
         // With a 40-byte header the three masks follow it at byte 54, so cutting at byte 60
         // leaves 6 of their 12 bytes.
         return Cut(
             Bytes(With(Masked({0xF800, 0x7E0, 0x1F, 0}), [](auto& f) { f.HeaderSize = 40; })), 60);
     },
     "colour masks end after 6 of 12 bytes"},
    {"empty green mask",
     [] {
         return Bytes(Masked({0xF800, 0, 0x1F, 0}));
     },
     "the green colour mask is empty"},
    {"mask of two runs",
     [] {
         // 0x05E0 sets bits 5 to 8 and bit 10, leaving a gap at bit 9.
         return Bytes(Masked({0xF800, 0x05E0, 0x1F, 0}));
     },
     "the green colour mask 0x000005E0 is not one run of bits"},
    {"overlapping masks",
     [] {
         // Red takes bits 10 to 15 and green bits 5 to 10, so they share bit 10.
         return Bytes(Masked({0xFC00, 0x07E0, 0x1F, 0}));
     },
     "the red colour mask 0x0000FC00 overlaps the green colour mask 0x000007E0"},
    {"alpha overlapping green",
     [] {
         // Alpha covers bits 8 to 23 and so meets both green and red; the message names the pair
         // with red. At 32 bits all the masks fit the pixel, which leaves the overlap as the
         // fault.
         return Bytes(Masked({0xFF0000, 0xFF00, 0xFF, 0xFFFF00}, 32));
     },
     "the red colour mask 0x00FF0000 overlaps the alpha colour mask 0x00FFFF00"},
    {"mask wider than the pixel",
     [] {
         return Bytes(Masked({0x1F0000, 0x07E0, 0x1F, 0}));
     },
     "the red colour mask 0x001F0000 does not fit in a 16-bit pixel"},
    {"colour index beyond a short table",
     [] { return Bytes(With(Valid8Bit(), [](auto& f) { f.Pixels[1] = 9; })); },
     "pixel (1, 1) uses colour 9 of a 4-colour table"},
    {"RLE run past the end of a row",
     [] {
         // Four pixels are drawn, and the run at byte 1080 would bring the row to seven.
         return Bytes(Rle8({0x04, 1, 0x03, 2, 0, 1}));
     },
     "RLE run of 3 pixels at byte 1080 goes past the end of row 3 (6 pixels wide)"},
    {"RLE literal run past the end of a row",
     [] {
         // The position reported is that of the code itself, not of the first pixel that does not
         // fit.
         return Bytes(Rle8({0x00, 7, 1, 2, 3, 4, 5, 6, 7, 0, 0, 1}));
     },
     "RLE run of 7 pixels at byte 1078 goes past the end of row 3 (6 pixels wide)"},
    {"RLE move above the top",
     [] {
         // From row 3 a move of 3 up would reach the top row; 4 leaves the picture.
         return Bytes(Rle8({0x00, 2, 0, 4, 0, 1}));
     },
     "RLE move by (0, 4) at byte 1078 leaves the picture"},
    {"RLE move past the right edge",
     [] {
         // The move starts at column 2, so 5 more columns lead to 7 in a row of 6.
         return Bytes(Rle8({0x02, 1, 0x00, 2, 5, 0, 0, 1}));
     },
     "RLE move by (5, 0) at byte 1080 leaves the picture"},
    {"RLE run above the top row",
     [] {
         // The fourth end of line steps above the top row and is accepted, since a file may end
         // its top row that way too. Only the run that follows, 8 bytes after the start, is
         // refused.
         return Bytes(Rle8({0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1}));
     },
     "RLE run at byte 1086 lies above the top row of the picture"},
    {"RLE line end above the top row",
     [] {
         // A fifth end of line is refused, although it draws nothing.
         return Bytes(Rle8({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
     },
     "end-of-line code at byte 1086 lies above the top row of the picture"},
    {"RLE data without an end",
     [] {
         return Bytes(Rle8({0x02, 1, 0x02, 2}));
     },
     "RLE data ends after 4 bytes without the end-of-picture code"},
    {"RLE literal data cut short",
     [] {
         // The literal run announces five pixels but only two bytes follow. It gets the same
         // message as data that stops between codes.
         return Bytes(Rle8({0x00, 5, 1, 2}));
     },
     "RLE data ends after 4 bytes without the end-of-picture code"},
    {"RLE colour beyond a short table",
     [] {
         // The table and the declared count are reduced together, so the header stays consistent
         // and the index is the only fault.
         return Bytes(With(Rle8({0x02, 9, 0, 1}), [](auto& f) {
             f.Table = Table(4);
             f.ColorsUsed = 4;
         }));
     },
     "pixel (0, 3) uses colour 9 of a 4-colour table"},
};

TEST(BmpHostile, EachDamageIsRefusedWithItsFault) {
    for (const THostile& c : HostileCases) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        try {
            Load(bitmap, c.Make());
            ADD_FAILURE() << "no error";
        } catch (const EImageError& e) {
            // The whole text is compared, so a file refused for another reason than the intended
            // one fails the case.
            EXPECT_EQ(std::string(e.what()), std::string("test.bmp: ") + c.Fault);
        }
        // A failed load must not leave a partly read picture behind.
        EXPECT_TRUE(bitmap.Empty());
    }
}

// ---- The largest texture ----

// Files that are all header: a picture larger than the device's largest texture is refused from
// the header alone, whatever its coding; one at the limit gets as far as its missing pixel data.
TEST(BmpLimits, APictureBeyondTheLargestTextureIsRefusedFromItsHeader) {
    struct TCase {
        const char* Name;
        int32_t Width;
        int32_t Height;  // as written: negative for top-down
        uint16_t BitCount;
        uint32_t Compression;
        const char* Fault;
    };
    // Two cases sit exactly at 8192 x 8192 and must pass the size check, which shows that the
    // limit itself is allowed. They then fail on the pixel data: 8192 rows of 24576 bytes make the
    // 201326592 bytes named for 24 bits.
    const TCase cases[] = {
        {"24 bits, one column too wide", 8193, 8192, 24, 0,
         "picture of 8193 x 8192 pixels is larger than the largest texture the device takes, "
         "8192 x 8192 pixels"},
        {"32 bits top-down, one row too tall", 1, -8193, 32, 0,
         "picture of 1 x 8193 pixels is larger than the largest texture the device takes, "
         "8192 x 8192 pixels"},
        {"RLE8, one row too tall", 8192, 8193, 8, 1,
         "picture of 8192 x 8193 pixels is larger than the largest texture the device takes, "
         "8192 x 8192 pixels"},
        {"RLE4, twice the side", 16384, 16384, 4, 2,
         "picture of 16384 x 16384 pixels is larger than the largest texture the device takes, "
         "8192 x 8192 pixels"},
        {"24 bits at the limit", 8192, 8192, 24, 0, "pixel data ends after 0 of 201326592 bytes"},
        {"RLE8 at the limit", 8192, 8192, 8, 1,
         "RLE data ends after 0 bytes without the end-of-picture code"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBmpFile file;
        file.Width = c.Width;
        file.Height = c.Height;
        file.BitCount = c.BitCount;
        file.Compression = c.Compression;
        // Indexed pictures get a full table, because a missing one would be a fault of its own and
        // could be reported in place of the size or the missing data.
        if (c.BitCount <= 8) file.Table = Table(1 << c.BitCount);
        TBitmap bitmap;
        try {
            Load(bitmap, Bytes(file));
            ADD_FAILURE() << "no error";
        } catch (const EImageError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("test.bmp: ") + c.Fault);
        }
    }
}

TEST(BmpHostile, AFileErrorNamesTheFile) {
    TTempDir dir;
    const std::vector<uint8_t> whole = Bytes(Valid8Bit());
    // Three of the 78 bytes are cut from the end, which leaves 5 of the 8 bytes of pixels.
    const std::string path = dir.Write("tiles.bmp", Cut(whole, whole.size() - 3));
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile(path);
        ADD_FAILURE() << "no error";
    } catch (const EImageError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": pixel data ends after 5 of 8 bytes");
        // The exception also carries the path separately, so a caller need not take it out of the
        // message.
        EXPECT_EQ(e.FileName(), path);
    }
    // The same bitmap is used again after the failed load. A file that cannot be opened raises the
    // same exception type, with the system's error text at the end.
    try {
        bitmap.LoadFromFile(dir.Path("missing.bmp"));
        ADD_FAILURE() << "no error";
    } catch (const EImageError& e) {
        EXPECT_EQ(std::string(e.what()),
                  dir.Path("missing.bmp") + ": cannot be opened: No such file or directory");
    }
}

}  // namespace
