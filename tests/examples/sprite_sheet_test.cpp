// The show's picture as the library reads it back: the BMP it writes must keep every pixel,
// alpha included, since alpha test and blending rely on it.
#include "sprite_sheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/bmp_writer.h"

namespace {

// Alpha is the top byte of the pixel, so 0x80FFFFFF gives 0x80.
uint32_t AlphaOf(TArgb p) {
    return p >> 24;
}

TEST(SpriteSheet, FramesAreOpaqueInsideClearOutsideAndSoftAtTheEdge) {
    const std::vector<TArgb> sheet = DrawSpriteSheet();
    ASSERT_EQ(sheet.size(), static_cast<size_t>(SheetWidth * SpriteSize));
    for (int32_t frame = 0; frame < SheetFrames; ++frame) {
        // The frames lie side by side, so a step down is a whole SheetWidth, and a frame begins
        // frame * SpriteSize pixels into each row.
        const auto at = [&](int32_t x, int32_t y) {
            return sheet[static_cast<size_t>(y) * SheetWidth + frame * SpriteSize + x];
        };
        EXPECT_EQ(at(0, 0), SheetBackground) << "frame " << frame;
        EXPECT_EQ(at(31, 31), SheetBackground) << "frame " << frame;
        EXPECT_EQ(AlphaOf(at(16, 26)), 255u) << "frame " << frame;  // the body
        EXPECT_EQ(AlphaOf(at(10, 4)), 255u) << "frame " << frame;   // an ear
        int32_t soft = 0;
        for (int32_t y = 0; y < SpriteSize; ++y) {
            // The remainder is 0 only for alpha 0 and 255, so this counts the partly transparent
            // pixels: 128 counts, 255 does not.
            for (int32_t x = 0; x < SpriteSize; ++x) soft += AlphaOf(at(x, y)) % 255 != 0;
        }
        EXPECT_GT(soft, 20) << "frame " << frame << " has hard edges";
    }
    // Each frame has its own colour.
    EXPECT_NE(sheet[26 * SheetWidth + 16], sheet[26 * SheetWidth + SpriteSize + 16]);
}

TEST(SpriteSheet, BmpKeepsEveryPixelThroughTheLibrarysReader) {
    const std::vector<TArgb> sheet = DrawSpriteSheet();
    // The process id in the name keeps test processes running at the same time off each other's
    // file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("sheet-test-" + std::to_string(getpid()) + ".bmp");
    const std::vector<uint8_t> bytes = EncodeBmp32(SheetWidth, SpriteSize, sheet);
    {
        // Binary mode keeps bytes that look like line ends unchanged. The block around the stream
        // closes it, so the file is fully written before it is loaded.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    TBitmap bitmap;
    bitmap.LoadFromFile(file.string());
    // Removed before the checks, because a failing ASSERT leaves the test at once and the file
    // would stay behind.
    std::filesystem::remove(file);
    ASSERT_EQ(bitmap.Width(), SheetWidth);
    ASSERT_EQ(bitmap.Height(), SpriteSize);
    for (int32_t y = 0; y < SpriteSize; ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        for (int32_t x = 0; x < SheetWidth; ++x) {
            TArgb p;
            // Copying the four bytes avoids reading a byte buffer through a pointer to another
            // type, whatever the row's alignment.
            std::memcpy(&p, row + 4 * x, 4);
            ASSERT_EQ(p, sheet[static_cast<size_t>(y) * SheetWidth + x]) << x << ", " << y;
        }
    }
}

}  // namespace
