// TBitmap beyond reading: row addresses, conversions, sharing with the JPEG image, and the
// GetObject and GetPaletteEntries queries.
#include "platform/imaging/bitmap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <stdexcept>

#include "platform/imaging/image_error.h"
#include "platform/imaging/jpeg_image.h"
#include "tests/platform/imaging/bmp_writer.h"
#include "tests/platform/imaging/jpeg_writer.h"
#include "tests/platform/imaging/temp_files.h"

namespace {

// A 24-bit row of three pixels takes 9 bytes and is padded to 12. The colours are 0xRRGGBB values
// but the file stores blue first, so red is the third byte of a pixel.
std::vector<uint8_t> OneRow(bool topDown) {
    TBmpFile f;
    f.Width = 3;
    f.Height = topDown ? -1 : 1;
    f.BitCount = 24;
    f.Pixels = PackRows({{0x112233, 0x445566, 0x778899}}, 24, topDown);
    return WriteBmp(f);
}

// The index equal to the height is accepted and gives the address where a further row would start,
// so callers can derive the pitch even from a single row. That address is only subtracted here and
// must not be read. A picture without rows refuses index 0 as well.
TEST(BitmapScanLine, RowOneOfAOneRowPictureIsOnePitchAway) {
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        TBitmap bitmap;
        bitmap.LoadFromMemory(OneRow(topDown), "row.bmp");
        const auto row0 = reinterpret_cast<intptr_t>(bitmap.ScanLine(0));
        const auto row1 = reinterpret_cast<intptr_t>(bitmap.ScanLine(1));
        EXPECT_EQ(row1 - row0, topDown ? 12 : -12);
        EXPECT_EQ(bitmap.ScanLine(0)[2], 0x11);  // red of the first pixel
        EXPECT_THROW(bitmap.ScanLine(2), std::out_of_range);
        EXPECT_THROW(bitmap.ScanLine(-1), std::out_of_range);
    }
    TBitmap empty;
    EXPECT_THROW(empty.ScanLine(0), std::out_of_range);
}

// Width 9 puts the last pixel alone in a fresh byte at both depths: the second byte at 1 bit, the
// fifth at 4 bits. An expansion that handles whole bytes only would lose it.
TEST(BitmapFormat, OneAndFourBitPicturesExpandToEightBits) {
    for (int bits : {1, 4}) {
        SCOPED_TRACE(bits);
        const int colours = 1 << bits;
        TBmpFile f;
        f.Width = 9;
        f.Height = 2;
        f.BitCount = static_cast<uint16_t>(bits);
        for (int i = 0; i < colours; ++i)
            f.Table.push_back({uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
        std::vector<std::vector<uint32_t>> rows(2, std::vector<uint32_t>(9));
        for (int x = 0; x < 9; ++x) {
            rows[0][x] = (x * 5 + 1) % colours;
            rows[1][x] = (x * 3) % colours;
        }
        f.Pixels = PackRows(rows, bits, false);
        TBitmap bitmap;
        bitmap.LoadFromMemory(WriteBmp(f), "small.bmp");
        bitmap.SetPixelFormat(pf8bit);
        EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
        DIBSECTION ds{};
        GetObject(bitmap.Handle(), sizeof ds, &ds);
        EXPECT_EQ(ds.dsBmih.biBitCount, 8);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(bitmap.ScanLine(y)[x], rows[y][x]) << x << "," << y;
        }
        // The expanded picture keeps its 2 or 16 palette entries instead of growing to 256. At 4
        // bits the last entry is 15, whose blue is 45.
        std::array<PALETTEENTRY, 256> table{};
        ASSERT_EQ(GetPaletteEntries(bitmap.Palette(), 0, 256, table.data()), UINT(colours));
        EXPECT_EQ(table[colours - 1].peBlue, 3 * (colours - 1));
    }
}

// A refused conversion throws and leaves the format as it was. On an empty bitmap the call neither
// throws nor creates a picture.
TEST(BitmapFormat, ConversionsNotOfferedAreRefused) {
    TBitmap bitmap;
    bitmap.LoadFromMemory(OneRow(false), "row.bmp");
    EXPECT_THROW(bitmap.SetPixelFormat(pf8bit), EImageError);
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    TBitmap empty;
    empty.SetPixelFormat(pf32bit);
    EXPECT_TRUE(empty.Empty());
}

// Both bitmaps are assigned from one JPEG image, so a write to one of them must show neither in
// the other nor in the decoded picture. The single component gives one byte per pixel, read here
// as byte 0 of the row.
TEST(BitmapAssign, WritingTheBitmapLeavesTheJpegImageAlone) {
    TJpegFile f;
    f.Width = 8;
    f.Height = 8;
    f.Components = 1;
    f.Pixel = [](int, int) { return std::array<uint8_t, 4>{90, 0, 0, 0}; };
    TJPEGImage jpeg;
    jpeg.LoadFromMemory(WriteJpeg(f), "gray.jpg");
    TBitmap first, second;
    first.Assign(jpeg);
    second.Assign(jpeg);
    // The write goes through a raw pointer that the bitmap cannot observe, so the pixels have to
    // be its own by the time ScanLine returns.
    first.ScanLine(0)[0] = 7;
    EXPECT_EQ(first.ScanLine(0)[0], 7);
    EXPECT_EQ(second.ScanLine(0)[0], 90);
    EXPECT_EQ(jpeg.DecodedPicture()->Row(0)[0], 90);
}

TEST(BitmapQueries, GetObjectAndGetPaletteEntriesAnswerWithinTheirBuffers) {
    EXPECT_EQ(GetObject(nullptr, sizeof(DIBSECTION), nullptr), 0);
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Handle(), nullptr);
    bitmap.LoadFromMemory(OneRow(true), "row.bmp");
    BITMAP bm{};
    EXPECT_EQ(GetObject(bitmap.Handle(), sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmWidthBytes, 12);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    // Four bytes cannot hold a BITMAP, so the answer is 0 rather than a partly filled structure.
    EXPECT_EQ(GetObject(bitmap.Handle(), 4, &bm), 0);
    DIBSECTION ds{};
    GetObject(bitmap.Handle(), sizeof ds, &ds);
    EXPECT_EQ(ds.dsBmih.biHeight, -1);  // top-down
    EXPECT_EQ(bitmap.Palette(), nullptr);

    // Loading into the same bitmap replaces the 24-bit picture, which had no palette, with one of
    // three colours.
    TBmpFile f;
    f.Width = 1;
    f.Height = 1;
    f.BitCount = 8;
    f.ColorsUsed = 3;
    f.Table = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    f.Pixels = PackRows({{2}}, 8, false);
    bitmap.LoadFromMemory(WriteBmp(f), "three.bmp");
    PALETTEENTRY entries[4]{};
    // Four entries are asked for from index 1, but only 1 and 2 exist, so two are copied and the
    // rest of the buffer stays zero. A start index equal to the table size gives 0.
    EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), 1, 4, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 4);
    EXPECT_EQ(entries[1].peBlue, 9);
    EXPECT_EQ(entries[2].peRed, 0);  // not written
    EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), 3, 1, entries), 0u);
}

TEST(BitmapFiles, OnlyRegularFilesAreRead) {
    // A FIFO without a writer must be refused at once, not waited on.
    TTempDir dir;
    const std::string fifo = dir.Path("pipe.bmp");
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that opens
    // first and checks the file type later would hang the test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile(fifo);
        ADD_FAILURE() << "no error";
    } catch (const EImageError& e) {
        EXPECT_EQ(std::string(e.what()), fifo + ": is not a regular file");
    }
    TJPEGImage jpeg;
    EXPECT_THROW(jpeg.LoadFromFile(dir.Path("")), EImageError);  // the folder itself
}

}  // namespace
