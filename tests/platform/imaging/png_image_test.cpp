// The PNG decoder through TPNGImage and TBitmap: every colour type at every bit depth, plain and
// interlaced, with and without transparency, checked pixel by pixel against colours worked out
// here from the samples each file was encoded from; chunks beside the picture that must not
// matter.
#include "platform/imaging/png_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/image_error.h"
#include "tests/platform/imaging/png_pictures.h"
#include "tests/platform/imaging/png_writer.h"

namespace {

// A sample of Depth bits on the 0-255 scale: replicated below 8 bits, rounded from 16.
uint32_t To8(uint32_t v, int depth) {
    if (depth == 16) return (v * 255 + 32767) / 65535;
    return v * 255 / ((1u << depth) - 1);
}

// The ARGB value pixel (x, y) of File must decode to, worked out from its samples.
uint32_t Expected(const TPngFile& f, uint32_t x, uint32_t y) {
    const int d = f.BitDepth;
    auto s = [&](int c) { return f.Sample(x, y, c); };
    uint32_t r = 0, g = 0, b = 0, a = 255;
    switch (f.ColorType) {
        case 0:
            r = g = b = To8(s(0), d);
            if (f.KeyColour && s(0) == (*f.KeyColour)[0]) a = 0;
            break;
        case 2:
            r = To8(s(0), d);
            g = To8(s(1), d);
            b = To8(s(2), d);
            if (f.KeyColour && s(0) == (*f.KeyColour)[0] && s(1) == (*f.KeyColour)[1] &&
                s(2) == (*f.KeyColour)[2])
                a = 0;
            break;
        case 3: {
            const auto& e = f.Palette[s(0)];
            r = e[0];
            g = e[1];
            b = e[2];
            if (s(0) < f.PaletteAlpha.size()) a = f.PaletteAlpha[s(0)];
            break;
        }
        case 4:
            r = g = b = To8(s(0), d);
            a = To8(s(1), d);
            break;
        default:
            r = To8(s(0), d);
            g = To8(s(1), d);
            b = To8(s(2), d);
            a = To8(s(3), d);
    }
    return a << 24 | r << 16 | g << 8 | b;
}

uint32_t PixelOf(TBitmap& bitmap, int32_t x, int32_t y) {
    uint32_t p;
    std::memcpy(&p, bitmap.ScanLine(y) + 4 * x, 4);
    return p;
}

TEST(PngImage, EveryColourTypeDepthAndInterlacingGivesTheEncodedColours) {
    for (const TPngKind& k : PngKinds()) {
        for (int depth : k.Depths) {
            for (bool interlaced : {false, true}) {
                SCOPED_TRACE(std::string(k.Name) + ", " + std::to_string(depth) + " bits" +
                             (interlaced ? ", interlaced" : ""));
                const TPngFile f = KindPicture(k, depth, interlaced);
                const std::vector<uint8_t> data = WritePng(f);
                TPNGImage png;
                png.LoadFromMemory(data, "sheet.png");
                TBitmap bitmap;
                bitmap.Assign(png);
                ASSERT_EQ(bitmap.Width(), 13);
                ASSERT_EQ(bitmap.Height(), 11);
                ASSERT_EQ(bitmap.PixelFormat(), pf32bit);
                int wrong = 0;
                for (uint32_t y = 0; y < f.Height; ++y) {
                    for (uint32_t x = 0; x < f.Width; ++x) {
                        const uint32_t want = Expected(f, x, y);
                        const uint32_t got =
                            PixelOf(bitmap, static_cast<int32_t>(x), static_cast<int32_t>(y));
                        if (got != want && ++wrong <= 3) {
                            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                          << got << ", not " << want;
                        }
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

TEST(PngImage, SixteenBitSamplesAreRoundedNotCut) {
    // On the 8-bit scale 386 is 1.502 (2, where cutting gives 1), 385 is 1.498 (1) and 255 is
    // 0.992 (1, where cutting gives 0).
    TPngFile f;
    f.Width = 3;
    f.Height = 1;
    f.ColorType = 0;
    f.BitDepth = 16;
    f.Sample = [](uint32_t x, uint32_t, int) {
        const uint16_t v[] = {386, 385, 255};
        return v[x];
    };
    TPNGImage png;
    png.LoadFromMemory(WritePng(f), "deep.png");
    TBitmap bitmap;
    bitmap.Assign(png);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), 0xFF020202u);
    EXPECT_EQ(PixelOf(bitmap, 1, 0), 0xFF010101u);
    EXPECT_EQ(PixelOf(bitmap, 2, 0), 0xFF010101u);
}

TEST(PngImage, ChunksBesideThePictureChangeNothing) {
    // Text (plain and compressed), time, gamma, a colour profile, a private ancillary chunk and a
    // damaged ancillary chunk, before and after the pixel data: the pixels are the samples as
    // they stand, with no gamma or profile applied.
    TPngFile f;
    f.Sample = [](uint32_t x, uint32_t y, int c) { return MixedSample(x, y, c, 8); };
    const std::vector<uint8_t> plain = WritePng(f);
    std::vector<TPngChunk> chunks = SplitPng(plain);
    const std::string text("Comment\0hello", 13);
    std::vector<uint8_t> ztxt = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const std::vector<uint8_t> words(5000, 'w');
    const std::vector<uint8_t> packed = Deflate(words);
    ztxt.insert(ztxt.end(), packed.begin(), packed.end());
    std::vector<uint8_t> iccp = {'p', 'r', 'o', 'f', 0, 0};
    const std::vector<uint8_t> profile(600, 7);
    const std::vector<uint8_t> packedProfile = Deflate(profile);
    iccp.insert(iccp.end(), packedProfile.begin(), packedProfile.end());
    std::vector<TPngChunk> extra = {
        {"gAMA", {0, 0, 0x27, 0x10}, {}},  // gamma 0.1: far from the samples
        {"iCCP", iccp, {}},
        {"tEXt", std::vector<uint8_t>(text.begin(), text.end()), {}},
        {"zTXt", ztxt, {}},
        {"prIv", {1, 2, 3}, {}},
        {"tEXt", {'K', 0, 'x'}, 0x12345678u},  // wrong checksum
    };
    chunks.insert(chunks.begin() + 1, extra.begin(), extra.end());
    const TPngChunk time{"tIME", {0x07, 0xEA, 12, 16, 20, 30, 0}, {}};
    chunks.insert(chunks.end() - 1, time);
    chunks.insert(chunks.end() - 1, {"zTXt", ztxt, {}});

    TPNGImage png;
    png.LoadFromMemory(JoinPng(chunks), "notes.png");
    TBitmap bitmap;
    bitmap.Assign(png);
    for (uint32_t y = 0; y < f.Height; ++y) {
        for (uint32_t x = 0; x < f.Width; ++x) {
            ASSERT_EQ(PixelOf(bitmap, static_cast<int32_t>(x), static_cast<int32_t>(y)),
                      Expected(f, x, y));
        }
    }
}

TEST(PngImage, ManySmallDataChunksMakeOnePicture) {
    TPngFile f;
    f.Width = 40;
    f.Height = 30;
    f.Sample = [](uint32_t x, uint32_t y, int c) { return MixedSample(x, y, c, 8); };
    std::vector<TPngChunk> chunks = SplitPng(WritePng(f));
    std::vector<uint8_t> stream;
    std::vector<TPngChunk> out;
    for (const TPngChunk& c : chunks) {
        if (c.Type == "IDAT") stream.insert(stream.end(), c.Data.begin(), c.Data.end());
    }
    for (const TPngChunk& c : chunks) {
        if (c.Type == "IDAT") continue;
        if (c.Type == "IEND") {
            for (uint8_t b : stream) out.push_back({"IDAT", {b}, {}});
        }
        out.push_back(c);
    }
    TPNGImage png;
    png.LoadFromMemory(JoinPng(out), "split.png");
    TBitmap bitmap;
    bitmap.Assign(png);
    EXPECT_EQ(PixelOf(bitmap, 39, 29), Expected(f, 39, 29));
    EXPECT_EQ(PixelOf(bitmap, 17, 3), Expected(f, 17, 3));
}

}  // namespace
