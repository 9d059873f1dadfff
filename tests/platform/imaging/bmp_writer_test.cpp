// The library's 32-bit BMP encoder: what it writes reads back through our reader pixel for pixel,
// alpha included, and pictures it cannot write are refused.
#include "platform/imaging/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/imaging/bitmap.h"

namespace {

uint32_t Le32(const std::vector<uint8_t>& Bytes, size_t At) {
    uint32_t v = 0;
    std::memcpy(&v, Bytes.data() + At, 4);
    return v;
}

TEST(EncodeBmp32, ReadsBackPixelForPixelWithAlphaAndTheTopRowFirst) {
    // Three columns, two rows; every pixel differs in each channel, alpha from clear to opaque.
    const std::vector<uint32_t> pixels = {0x00102030, 0x40405060, 0x80708090,
                                          0xC0A0B0C0, 0xFFD0E0F0, 0x01020304};
    const std::vector<uint8_t> bytes = EncodeBmp32(3, 2, pixels);
    ASSERT_EQ(bytes.size(), 122u + pixels.size() * 4);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Le32(bytes, 2), bytes.size());
    EXPECT_EQ(Le32(bytes, 10), 122u);  // pixels right after the file and 108-byte info headers
    EXPECT_EQ(Le32(bytes, 14), 108u);
    EXPECT_EQ(Le32(bytes, 30), 3u);  // bit fields: the masks below say where alpha is
    EXPECT_EQ(Le32(bytes, 54), 0x00FF0000u);
    EXPECT_EQ(Le32(bytes, 58), 0x0000FF00u);
    EXPECT_EQ(Le32(bytes, 62), 0x000000FFu);
    EXPECT_EQ(Le32(bytes, 66), 0xFF000000u);

    TBitmap bitmap;
    bitmap.LoadFromMemory(bytes, "encoded.bmp");
    ASSERT_EQ(bitmap.PixelFormat(), pf32bit);
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 2);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            uint32_t read = 0;
            std::memcpy(&read, bitmap.ScanLine(y) + 4 * x, 4);
            EXPECT_EQ(read, pixels[static_cast<size_t>(y) * 3 + x]) << x << ", " << y;
        }
    }
}

TEST(EncodeBmp32, RefusesSidesThatDoNotMatchThePixels) {
    struct TCase {
        int32_t Width, Height;
        size_t Count;
    };
    for (const TCase& c :
         {TCase{2, 2, 3}, TCase{2, 2, 5}, TCase{-1, 1, 0}, TCase{1, -2, 0}, TCase{-2, -2, 4}}) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << ", " << c.Count);
        const std::vector<uint32_t> pixels(c.Count, 0xFF000000u);
        EXPECT_THROW(EncodeBmp32(c.Width, c.Height, pixels), std::invalid_argument);
    }
}

}  // namespace
