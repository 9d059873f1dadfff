// The image loader through a recording device: which decoder a name picks, what reaches
// WriteTexture for each kind of picture, the colour key, and the paths that end without a
// texture. Texels are checked against the colours the fixture files were written with.
#include "gfx/texture_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d9/software_adapter.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/image_error.h"
#include "platform/imaging/image_limits.h"
#include "tests/gfx/loader/recording_device.h"
#include "tests/platform/imaging/bmp_writer.h"
#include "tests/platform/imaging/jpeg_writer.h"
#include "tests/platform/imaging/png_writer.h"
#include "tests/platform/imaging/temp_files.h"

namespace {

using TRows = std::vector<std::vector<uint32_t>>;

// The colour key used by most keyed cases, with a top byte of 0 so that a test can add the alpha
// it expects.
constexpr uint32_t Magenta = 0xFF00FF;

// A 3 x 2 picture: magenta, and colours that differ from it in one channel each.
const TRows Colours = {{0x102030, Magenta, 0xFE00FF}, {0xFF01FF, 0xFF00FE, 0x000000}};

// Works on a copy and sets the top byte to 0xFF: 0x102030 becomes 0xFF102030. This is the expected
// result for pictures that carry no alpha of their own.
TRows Opaque(const TRows& rows) {
    TRows out = rows;
    for (auto& row : out) {
        for (auto& v : row) v |= 0xFF000000u;
    }
    return out;
}

// Takes the width from the first row, so rows must not be empty and its rows must be equally long.
// A top-down file is marked by a negative height, and PackRows gets the same flag so that the
// stored order agrees with the header.
TBmpFile Bmp24(const TRows& rows = Colours, bool topDown = false) {
    TBmpFile f;
    f.Width = static_cast<int32_t>(rows[0].size());
    f.Height = static_cast<int32_t>(rows.size()) * (topDown ? -1 : 1);
    f.BitCount = 24;
    f.Pixels = PackRows(rows, 24, topDown);
    return f;
}

TBmpFile Bmp32(const TRows& pixels) {
    // Only the sizes are kept from the 24-bit file. The depth and the pixels are replaced
    // together, since the row layout depends on the depth; at 32 bits the top byte of each value
    // is stored too.
    TBmpFile f = Bmp24(pixels);
    f.BitCount = 32;
    f.Pixels = PackRows(pixels, 32, false);
    return f;
}

// The colours as an 8-bit (or 1- or 4-bit) picture with a colour table of those colours.
TBmpFile Indexed(int bits, const TRows& rows = Colours) {
    TBmpFile f;
    f.Width = static_cast<int32_t>(rows[0].size());
    f.Height = static_cast<int32_t>(rows.size());
    f.BitCount = static_cast<uint16_t>(bits);
    // Each pixel gets a table entry of its own, even where colours repeat, and its value becomes
    // that entry's index. Colours thus gives indices 0 to 5. The number of pixels must not exceed
    // what the depth can index: two for 1 bit, 16 for 4 bits.
    TRows indices = rows;
    for (auto& row : indices) {
        for (auto& v : row) {
            f.Table.push_back({uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
            v = static_cast<uint32_t>(f.Table.size() - 1);
        }
    }
    f.ColorsUsed = static_cast<uint32_t>(f.Table.size());
    f.Pixels = PackRows(indices, bits, false);
    return f;
}

// The left half is magenta and the right half is 40, 90, 200. The edge at x = 8 falls between two
// blocks, so neither colour bleeds into the other. With one component the first value serves as
// the gray sample, 255 on the left and 40 on the right.
TJpegFile FlatJpeg(int components) {
    // 8 x 8 blocks, kept as RGB at quality 100: they decode to exactly these colours.
    TJpegFile f;
    f.Width = 16;
    f.Height = 8;
    f.Components = components;
    f.KeepRgb = components == 3;
    f.Pixel = [](int x, int) {
        return x < 8 ? std::array<uint8_t, 4>{255, 0, 255, 0}
                     : std::array<uint8_t, 4>{40, 90, 200, 0};
    };
    return f;
}

// The colours as an RGBA PNG, with alpha from the top byte of each value.
TPngFile PngOf(const TRows& rows) {
    TPngFile f;
    f.Width = static_cast<uint32_t>(rows[0].size());
    f.Height = static_cast<uint32_t>(rows.size());
    f.ColorType = 6;
    // The rows are captured by value because the function is called later, when the file is
    // written, and the caller's rows may be a temporary that is gone by then.
    f.Sample = [rows](uint32_t x, uint32_t y, int c) {
        // Shifts for the samples in PNG order: red, green, blue, alpha. For 0x80445566, sample 0
        // is 0x44 and sample 3 is 0x80.
        const int shift[] = {16, 8, 0, 24};
        return static_cast<uint16_t>((rows[y][x] >> shift[c]) & 0xFF);
    };
    return f;
}

// Googletest builds a new fixture for each test, so the device's counters and settings start
// afresh and files of one test don't meet those of another. The Write overloads choose the file
// writer by the type of the description and return the path to load.
class Loader : public testing::Test {
  protected:
    std::string Write(const std::string& name, const TBmpFile& f) {
        return Dir.Write(name, WriteBmp(f));
    }
    std::string Write(const std::string& name, const TJpegFile& f) {
        return Dir.Write(name, WriteJpeg(f));
    }
    std::string Write(const std::string& name, const TPngFile& f) {
        return Dir.Write(name, WritePng(f));
    }

    TTempDir Dir;
    TRecordingDevice Device;
};

TEST_F(Loader, AMissingFileGivesNilWithoutATextureAndAReadOnlyOneLoads) {
    EXPECT_EQ(LoadTexture(Device, Dir.Path("missing.bmp")), nullptr);
    // A failed open must not leave a texture behind that nobody would free.
    EXPECT_EQ(Device.CreateCalls, 0);
    const std::string readOnly = Write("locked.bmp", Bmp24());
    // Without write permission the load succeeds only if the file is opened for reading alone.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    PTextureInfo texture = LoadTexture(Device, readOnly);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Device.Picture(texture), Opaque(Colours));
}

// The table pins down the choice: .jpg means JPEG and .png means PNG in either case of letters,
// while the other names tried, including .jpeg and a name without an extension, go to the BMP
// reader. Content that disagrees with the chosen reader must throw, not load by its real type.
TEST_F(Loader, TheLowerCasedExtensionChoosesTheDecoder) {
    enum TContent { Bmp, Jpeg, Png };
    struct TCase {
        const char* Name;
        TContent Content;
        const char* Fault;  // nullptr: loads
    };
    const TCase cases[] = {
        {"a.jpg", Jpeg, nullptr},
        {"b.JPG", Jpeg, nullptr},
        {"c.Jpg", Jpeg, nullptr},
        {"d.jpeg", Jpeg, "is a JPEG picture, but its name says BMP"},
        {"e", Jpeg, "is a JPEG picture, but its name says BMP"},
        {"f.bmp", Bmp, nullptr},
        {"g.jpeg", Bmp, nullptr},
        {"h.jpg", Bmp, "is a BMP picture, but its name says JPEG"},
        {"i.png", Png, nullptr},
        {"j.PNG", Png, nullptr},
        {"k.bmp", Png, "is a PNG picture, but its name says BMP"},
        {"l.jpg", Png, "is a PNG picture, but its name says JPEG"},
        {"m.png", Bmp, "is a BMP picture, but its name says PNG"},
        {"n.png", Jpeg, "is a JPEG picture, but its name says PNG"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = c.Content == Jpeg  ? Write(c.Name, FlatJpeg(3))
                                 : c.Content == Png ? Write(c.Name, PngOf(Colours))
                                                    : Write(c.Name, Bmp24());
        // The cases share one device and earlier ones have created textures, so the check below
        // compares with the count just before this load.
        const int created = Device.CreateCalls;
        if (c.Fault == nullptr) {
            EXPECT_NE(LoadTexture(Device, path), nullptr);
        } else {
            try {
                LoadTexture(Device, path);
                // Reached only when the load returns normally. It records a failure without
                // throwing, so the handler below is not involved.
                ADD_FAILURE() << "no error";
            } catch (const EImageError& e) {
                EXPECT_EQ(std::string(e.what()), path + ": " + c.Fault);
            }
            EXPECT_EQ(Device.CreateCalls, created);  // decoding comes first
        }
    }
}

// The readers refuse, from the header, every picture the software device would refuse as a
// texture; their limit is the device's.
static_assert(kMaxTextureSide == soft3d::kMaxSurfaceSide);

// One picture is a pixel too wide and the other a pixel too tall, so each side is tested against
// the limit on its own, in two different readers.
TEST_F(Loader, APictureLargerThanTheLargestTextureIsRefusedBeforeATextureIsAsked) {
    // No pixels are given: the refusal has to come from the sizes in the header, before pixel data
    // is read.
    TBmpFile bmpHeader;
    bmpHeader.Width = kMaxTextureSide + 1;
    bmpHeader.Height = 1;
    TJpegFile jpeg = FlatJpeg(3);
    std::vector<uint8_t> jpegHeader = WriteJpeg(jpeg);
    // Only the size fields of a valid 16 x 8 file are changed, to 1 x 8193, so the encoded data no
    // longer matches them. The expected message shows that the size is judged before the data is
    // decoded.
    PatchJpegSize(jpegHeader, 1, kMaxTextureSide + 1);
    const struct {
        std::string Path;
        const char* Fault;
    } cases[] = {
        {Dir.Write("wide.bmp", WriteBmp(bmpHeader)),
         "picture of 8193 x 1 pixels is larger than the largest texture the device takes, 8192 x "
         "8192 pixels"},
        {Dir.Write("tall.jpg", jpegHeader),
         "picture of 1 x 8193 pixels is larger than the largest texture the device takes, 8192 x "
         "8192 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        try {
            LoadTexture(Device, c.Path);
            ADD_FAILURE() << "no error";
        } catch (const EImageError& e) {
            EXPECT_EQ(std::string(e.what()), c.Path + ": " + c.Fault);
        }
        // Zero holds across both cases because no load in this test gets as far as creating a
        // texture.
        EXPECT_EQ(Device.CreateCalls, 0);
    }
}

TEST_F(Loader, APngReachesTheDeviceWithItsStraightAlpha) {
    // The values would expose a loader that multiplies colour by alpha: 0x80445566 would turn into
    // about 0x80222B33, and 0x00112233 would lose its colour entirely.
    const TRows rows = {{0x00112233, 0x80445566, 0xFF778899}, {0x01FF00FF, 0x7F000000, 0xFEFFFFFF}};
    PTextureInfo tex = LoadTexture(Device, Write("sprite.png", PngOf(rows)));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(Device.Writes.back().BitDepth, 32);
    EXPECT_FALSE(Device.Writes.back().WithPalette);
    EXPECT_EQ(Device.Picture(tex), rows);
}

TEST_F(Loader, PalettePicturesGiveTheirTableColoursOpaque) {
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        // A 1-bit picture has two colours: use the first two.
        const TRows rows = bits == 1 ? TRows{{0x102030, Magenta}} : Colours;
        // The same file name is written anew for each depth, so a load has to read the file as it
        // is now.
        PTextureInfo tex = LoadTexture(Device, Write("p.bmp", Indexed(bits, rows)));
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(Device.Writes.back().BitDepth, 8);  // 1 and 4 bits are expanded
        EXPECT_TRUE(Device.Writes.back().WithPalette);
        // Comparing colours and not indices also proves the expansion: at 4 bits two pixels share
        // a byte, and a wrong split would pick other table entries.
        EXPECT_EQ(Device.Picture(tex), Opaque(rows));
    }
}

// The device's own 16-bit layouts reach it as they are and it widens them by shift: the
// channel's bits on top, the low bits 0. The colour-key path converts them itself and must give
// the very same colours. Every other layout is widened when read, full to 255.
TEST_F(Loader, SixteenBitLayoutsGiveTheSameColoursWithAndWithoutTheKey) {
    // Depth is what the plain load hands to the device: 15 or 16 for the layouts it widens itself,
    // 32 for those already converted by the reader. Texels holds the result after widening, which
    // both ways of loading must reach.
    struct TCase {
        const char* Name;
        uint32_t Compression;
        std::array<uint32_t, 4> Masks;
        int32_t Depth;  // without the key
        std::vector<uint32_t> Pixels;
        std::vector<TArgb> Texels;
    };
    // Two ways of widening show in the values. In 5-5-5, a channel of 31 is shifted to 0xF8 and a
    // channel of 1 to 0x08. In 6-5-5 the channels are scaled, so 63 gives 0xFF and a red of 1
    // gives 255 / 63, rounded to 4. In 4-4-4, the pixel 0xF000 has bits only outside the masks and
    // must come out black.
    const TCase cases[] = {
        {"no masks", 0, {}, 15, {0x7FFF, 0xFFFF, 0x4210}, {0xFFF8F8F8, 0xFFF8F8F8, 0xFF808080}},
        {"5-5-5",
         3,
         {0x7C00, 0x03E0, 0x001F, 0},
         15,
         {0x7C00, 0x03FF, 0x0421},
         {0xFFF80000, 0xFF00F8F8, 0xFF080808}},
        {"5-6-5",
         3,
         {0xF800, 0x07E0, 0x001F, 0},
         16,
         {0xFFFF, 0x07E0, 0x0821},
         {0xFFF8FCF8, 0xFF00FC00, 0xFF080408}},
        {"5-6-5, blue on top",
         3,
         {0x001F, 0x07E0, 0xF800, 0},
         32,
         {0x001F, 0xF800, 0x0821},
         {0xFFFF0000, 0xFF0000FF, 0xFF080408}},
        {"6-5-5",
         3,
         {0xFC00, 0x03E0, 0x001F, 0},
         32,
         {0xFFFF, 0x0400, 0x0021},
         {0xFFFFFFFF, 0xFF040000, 0xFF000808}},
        {"4-4-4",
         3,
         {0x0F00, 0x00F0, 0x000F, 0},
         32,
         {0x0FFF, 0x0123, 0xF000},
         {0xFFFFFFFF, 0xFF112233, 0xFF000000}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBmpFile f;
        f.Width = 3;
        f.Height = 1;
        f.BitCount = 16;
        f.Compression = c.Compression;
        f.Masks = c.Masks;
        // Three pixels of two bytes take 6 bytes, so the stored row also has padding that must not
        // be read as a fourth pixel.
        f.Pixels = PackRows({c.Pixels}, 16, false);
        const std::string path = Write("s.bmp", f);

        PTextureInfo plain = LoadTexture(Device, path);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(Device.Writes.back().BitDepth, c.Depth);
        EXPECT_FALSE(Device.Writes.back().WithPalette);
        EXPECT_EQ(Device.Picture(plain), TRows{c.Texels});

        // A key no pixel has: every pixel opaque in the colour it has without the key.
        PTextureInfo unkeyed = LoadTextureEx(Device, path, true, 0x00ABCDEF);
        ASSERT_NE(unkeyed, nullptr);
        // With the key in use the picture arrives at 32 bits even where the plain load passed 15
        // or 16, since those layouts have no room for the cleared alpha.
        EXPECT_EQ(Device.Writes.back().BitDepth, 32);
        EXPECT_EQ(Device.Picture(unkeyed), TRows{c.Texels});

        // The widened colour of the first pixel as the key: the pixels of that colour turn
        // transparent (with no masks, the first two: bit 15 means nothing).
        PTextureInfo keyed = LoadTextureEx(Device, path, true, c.Texels[0]);
        ASSERT_NE(keyed, nullptr);
        std::vector<TArgb> expected = c.Texels;
        for (TArgb& t : expected) {
            // Only the alpha goes; the colour bits stay, so the expected value for 0xFFF8F8F8 is
            // 0x00F8F8F8.
            if (t == c.Texels[0]) t &= 0x00FFFFFFu;
        }
        EXPECT_EQ(Device.Picture(keyed), TRows{expected});
    }
}

// Masks the device does not take as they are: each channel, however narrow or wide, is rounded
// to 8 bits, so white is white and black is black, and a middle value lands on the nearest 8-bit
// value (bit repetition would be off by one for 5, 6 and 7 bits, and taking the top 8 bits of a
// 10-bit channel would turn 1020 into 255). Without the key and with it alike.
TEST_F(Loader, NarrowAndWideMasksGiveFullWhiteAndTheNearestValues) {
    struct TCase {
        const char* Name;
        uint16_t BitCount;
        std::array<uint32_t, 4> Masks;
        std::array<uint32_t, 3> Pixels;  // white, black, a middle value
        std::array<TArgb, 3> Texels;
    };
    // The middle values follow from value * 255 / maximum, rounded. In 2-3-1, red 1 of 3 is 85
    // (0x55) and green 3 of 7 is 109.3, so 0x6D. In 7-7-7, 64 of 127 is 128.5 and a little more,
    // so 129 (0x81). In 10-10-10, 3 of 1023 is 0.75 and becomes 1. Several black pixels have bits
    // set outside the masks, which must be ignored.
    const TCase cases[] = {
        {"2-3-1 in 16 bits",
         16,
         {0x0030, 0x000E, 0x0001, 0},
         {0x003F, 0x0000, (1u << 4) | (3u << 1)},
         {0xFFFFFFFF, 0xFF000000, 0xFF556D00}},
        {"1-1-1 in 32 bits",
         32,
         {0x4, 0x2, 0x1, 0},
         {0x7, 0xFFFFFFF8, 0x5},
         {0xFFFFFFFF, 0xFF000000, 0xFFFF00FF}},
        {"4-4-4 in 16 bits",
         16,
         {0x0F00, 0x00F0, 0x000F, 0},
         {0x0FFF, 0xF000, 0x0123},
         {0xFFFFFFFF, 0xFF000000, 0xFF112233}},
        {"5-6-5 with blue on top: 16 of 31, 32 of 63",
         16,
         {0x001F, 0x07E0, 0xF800, 0},
         {0xFFFF, 0x0000, (1u << 11) | (32u << 5) | 16u},
         {0xFFFFFFFF, 0xFF000000, 0xFF848208}},
        {"7-7-7 in 32 bits: 64, 1 and 126 of 127",
         32,
         {0x1FC000, 0x3F80, 0x7F, 0},
         {0x1FFFFF, 0xFFE00000, (64u << 14) | (1u << 7) | 126u},
         {0xFFFFFFFF, 0xFF000000, 0xFF8102FD}},
        {"10-10-10 in 32 bits: 512, 3 and 1020 of 1023",
         32,
         {0x3FF00000, 0x000FFC00, 0x000003FF, 0},
         {0x3FFFFFFF, 0xC0000000, (512u << 20) | (3u << 10) | 1020u},
         {0xFFFFFFFF, 0xFF000000, 0xFF8001FE}},
        {"4-4-4-4 with alpha 7 of 15",
         16,
         {0x0F00, 0x00F0, 0x000F, 0xF000},
         {0xFFFF, 0xF000, 0x7123},
         {0xFFFFFFFF, 0xFF000000, 0x77112233}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBmpFile f;
        // A header of 56 bytes has room for a fourth mask, which the case with alpha needs; in the
        // other cases that mask is 0 and the pixels must come out opaque.
        f.HeaderSize = 56;
        f.Width = 3;
        f.Height = 1;
        f.BitCount = c.BitCount;
        f.Compression = 3;
        f.Masks = c.Masks;
        f.Pixels = PackRows({{c.Pixels[0], c.Pixels[1], c.Pixels[2]}}, c.BitCount, false);
        const std::string path = Write("m.bmp", f);

        PTextureInfo plain = LoadTexture(Device, path);
        ASSERT_NE(plain, nullptr);
        // None of these layouts is one the device widens itself, so the reader has converted them
        // all to 32 bits.
        EXPECT_EQ(Device.Writes.back().BitDepth, 32);
        EXPECT_EQ(Device.Picture(plain), TRows({{c.Texels[0], c.Texels[1], c.Texels[2]}}));

        // White as the key: the white pixel turns transparent, the others keep their colour,
        // opaque.
        PTextureInfo keyed = LoadTextureEx(Device, path, true, 0xFFFFFF);
        ASSERT_NE(keyed, nullptr);
        // The key replaces the file's own alpha: the 4-4-4-4 pixel that was 0x77112233 without the
        // key is expected as 0xFF112233 here.
        EXPECT_EQ(Device.Picture(keyed),
                  TRows({{0x00FFFFFF, c.Texels[1] | 0xFF000000u, c.Texels[2] | 0xFF000000u}}));
    }
}

// Both formats arrive at 24 bits, which leaves no place for alpha, so the opaque top byte is added
// when the texture is written.
TEST_F(Loader, TrueColourPicturesAreOpaque) {
    PTextureInfo bmp = LoadTexture(Device, Write("t.bmp", Bmp24()));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(Device.Writes.back().BitDepth, 24);
    EXPECT_EQ(Device.Picture(bmp), Opaque(Colours));

    PTextureInfo jpeg = LoadTexture(Device, Write("t.jpg", FlatJpeg(3)));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(Device.Writes.back().BitDepth, 24);
    // 16 pixels of 3 bytes make 48, already a multiple of 4, so there is no padding. The positive
    // sign says that the next row follows in memory.
    EXPECT_EQ(Device.Writes.back().Pitch, 48);  // top-down rows
    EXPECT_EQ(Device.Texel(jpeg, 0, 0), 0xFFFF00FFu);
    // The last pixel lies in the right half: 40, 90, 200 is 0x28, 0x5A, 0xC8. Together with the
    // first pixel it shows that red and blue are not swapped and that the last row is reached.
    EXPECT_EQ(Device.Texel(jpeg, 15, 7), 0xFF285AC8u);
}

// One component arrives as 8-bit indices with a palette, like a BMP with a colour table. The
// palette has to map each sample to equal red, green and blue: 40 becomes 0x282828.
TEST_F(Loader, AGrayJpegGoesThroughItsGrayTable) {
    PTextureInfo tex = LoadTexture(Device, Write("g.jpg", FlatJpeg(1)));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(Device.Writes.back().BitDepth, 8);
    EXPECT_TRUE(Device.Writes.back().WithPalette);
    EXPECT_EQ(Device.Texel(tex, 3, 3), 0xFFFFFFFFu);   // sample 255
    EXPECT_EQ(Device.Texel(tex, 12, 5), 0xFF282828u);  // sample 40
}

TEST_F(Loader, ThirtyTwoBitPicturesPassTheirFourthByteAsAlpha) {
    // All fourth bytes are 0. The picture must stay fully transparent; a loader that took such a
    // picture for one without alpha and made it opaque would fail here.
    const TRows transparent = {{0x00112233, 0x00445566}};
    PTextureInfo tex = LoadTexture(Device, Write("a.bmp", Bmp32(transparent)));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(Device.Writes.back().BitDepth, 32);
    EXPECT_EQ(Device.Picture(tex), transparent);

    const TRows mixed = {{0x80112233, 0xFF445566}};
    tex = LoadTexture(Device, Write("b.bmp", Bmp32(mixed)));
    EXPECT_EQ(Device.Picture(tex), mixed);
}

TEST_F(Loader, TheColourKeyClearsAlphaOfExactlyItsColour) {
    // Magenta pixels become transparent, all others opaque, whatever the key's top byte; the
    // picture reaches the device at 32 bits without a palette.
    TRows keyed = Opaque(Colours);
    keyed[0][1] = Magenta;
    // A row of the JPEG: eight key pixels with alpha 0, then eight opaque ones. The picture is
    // eight such rows.
    std::vector<uint32_t> jpegRow(8, Magenta);
    jpegRow.resize(16, 0xFF285AC8);
    struct TCase {
        const char* Name;
        std::string Path;
        TRows Expected;
    };
    // The sources hold different alpha: none, zero bytes, or mixed values in the PNG. The result
    // must not depend on it: the PNG's 0x80102030 becomes opaque, and so does its last pixel,
    // which was fully transparent black.
    const TCase cases[] = {
        {"24 bits", Write("k24.bmp", Bmp24()), keyed},
        {"8 bits", Write("k8.bmp", Indexed(8)), keyed},
        {"32 bits with fourth bytes 0", Write("k32.bmp", Bmp32(Colours)), keyed},
        {"JPEG", Write("k.jpg", FlatJpeg(3)), TRows(8, jpegRow)},
        {"PNG with its own alpha",
         Write("k.png",
               PngOf({{0x80102030, 0x00FF00FF, 0x7FFE00FF}, {0xFFFF01FF, 0x10FF00FE, 0x00000000}})),
         keyed},
    };
    for (const TCase& c : cases) {
        // The same file is loaded with a top byte of 0x00, 0xFF and 0x12 in the key, and the
        // pictures must be equal.
        for (TArgb key : {0x00FF00FFu, 0xFFFF00FFu, 0x12FF00FFu}) {
            SCOPED_TRACE(std::string(c.Name) + " key " + std::to_string(key));
            PTextureInfo tex = LoadTextureEx(Device, c.Path, true, key);
            ASSERT_NE(tex, nullptr);
            EXPECT_EQ(Device.Writes.back().BitDepth, 32);
            EXPECT_FALSE(Device.Writes.back().WithPalette);
            EXPECT_EQ(Device.Picture(tex), c.Expected);
        }
    }
}

// With a single row there is no second one to measure the distance from, so the pitch has to come
// from the width and depth, with its sign from the storage order.
TEST_F(Loader, AOneRowPictureLoadsWithItsStorageRowDistance) {
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const TRows row = {{0x102030, 0x405060, 0x708090}};
        PTextureInfo tex = LoadTexture(Device, Write("r.bmp", Bmp24(row, topDown)));
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(Device.Writes.back().Height, 1);
        // Three pixels of 3 bytes are 9 bytes, padded to 12 as BMP rows end on a multiple of 4.
        // Bottom-up storage makes the distance negative.
        EXPECT_EQ(Device.Writes.back().Pitch, topDown ? 12 : -12);
        EXPECT_EQ(Device.Picture(tex), Opaque(row));
    }
}

// The device is asked once, and its nil answer is passed on as the result; a write after that
// would have no texture to go to.
TEST_F(Loader, ANilTextureEndsTheLoadWithoutWriting) {
    Device.RefuseTextures = true;
    EXPECT_EQ(LoadTexture(Device, Write("n.bmp", Bmp24())), nullptr);
    EXPECT_EQ(Device.CreateCalls, 1);
    EXPECT_TRUE(Device.Writes.empty());
}

// A 3 x 2 picture goes into a 4 x 4 texture. The loader must pass the picture's own size to
// WriteTexture; passing the texture's size would read past the end of the source rows.
TEST_F(Loader, ALargerTextureReceivesOnlyThePicture) {
    Device.PowerOfTwo = true;
    PTextureInfo tex = LoadTexture(Device, Write("l.bmp", Bmp24()));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->TexWidth, 4);
    EXPECT_EQ(tex->TexHeight, 4);
    EXPECT_EQ(Device.Writes.back().Width, 3);
    EXPECT_EQ(Device.Writes.back().Height, 2);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const TArgb t = Device.Texel(tex, x, y);
            if (x < 3 && y < 2) {
                EXPECT_EQ(t, Colours[y][x] | 0xFF000000u);
            } else {
                // Column 3 and rows 2 and 3 lie outside the picture and must still hold the
                // initial marker.
                EXPECT_EQ(t, TRecordingDevice::Untouched) << x << "," << y;
            }
        }
    }
}

// Reads the bitmap directly, with no device involved. The depth reported is that of the bitmap as
// held in memory, so 1 and 4 bits are still 1 and 4 here, although LoadTexture hands such pictures
// to the device at 8.
TEST_F(Loader, GetBitDepthReportsTheHeldDepth) {
    TBmpFile masked444;
    masked444.HeaderSize = 56;
    masked444.Width = 1;
    masked444.Height = 1;
    masked444.BitCount = 16;
    masked444.Compression = 3;
    masked444.Masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    masked444.Pixels = PackRows({{0xFFFF}}, 16, false);
    // The 16-bit variants are copies that differ in one field each, so a different depth can only
    // come from it: without compression 3 the depth is 15, with the 5-6-5 masks 16, and with
    // 4-4-4-4 it is 32.
    TBmpFile plain16 = masked444;
    plain16.Compression = 0;
    TBmpFile masked565 = masked444;
    masked565.Masks = {0xF800, 0x07E0, 0x001F, 0};
    struct TCase {
        const char* Name;
        TBmpFile File;
        int32_t Depth;
    };
    const TCase cases[] = {
        {"1 bit", Indexed(1, {{0, 1}}), 1}, {"4 bits", Indexed(4), 4},
        {"8 bits", Indexed(8), 8},          {"16 bits without masks", plain16, 15},
        {"16 bits 5-6-5", masked565, 16},   {"16 bits 4-4-4-4, unpacked when read", masked444, 32},
        {"24 bits", Bmp24(), 24},           {"32 bits", Bmp32(Colours), 32},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new bitmap for each case, so nothing held from the previous file can affect the depth.
        TBitmap bitmap;
        bitmap.LoadFromFile(Write("d.bmp", c.File));
        EXPECT_EQ(GetBitDepth(bitmap), c.Depth);
    }
}

}  // namespace
