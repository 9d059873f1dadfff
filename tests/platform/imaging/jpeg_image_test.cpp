// The JPEG decoder through TJPEGImage and TBitmap: colour and gray, baseline, progressive and
// arithmetic-coded pictures checked against the colours they were encoded from, and the limits on
// damaged, unsupported and hostile files.
#include "platform/imaging/jpeg_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/image_error.h"
#include "platform/imaging/jpeg_decoder.h"
#include "platform/imaging/jpeg_work.h"
#include "tests/platform/imaging/jpeg_writer.h"

namespace {

// Flat 8 x 8 blocks of six colours: at quality 100 without chroma subsampling they decode to the
// very colours they were encoded from.
constexpr std::array<uint8_t, 4> BlockColours[] = {{200, 30, 40, 0}, {10, 220, 90, 0},
                                                   {60, 70, 250, 0}, {255, 255, 255, 0},
                                                   {0, 0, 0, 0},     {128, 64, 32, 0}};
// Each row of blocks starts two colours further on, so vertical neighbours differ too: pixel (8,
// 8) gets index 1 + 2 = 3, white.
std::array<uint8_t, 4> BlockColour(int x, int y) {
    return BlockColours[(x / 8 + 2 * (y / 8)) % 6];
}
// Flat blocks in six grays from 17 to 17 + 40 * 5 = 217, which fits a byte. Only the first of the
// four values counts for a one-component picture.
std::array<uint8_t, 4> BlockGray(int x, int y) {
    return {static_cast<uint8_t>(17 + 40 * ((x / 8 + y / 8) % 6)), 0, 0, 0};
}
// A hash of the position rather than a random generator: each run encodes the same picture. The
// products wrap in unsigned arithmetic, and the top three bytes of the last one become the
// channels.
std::array<uint8_t, 4> Noise(int x, int y) {
    const uint32_t h =
        (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
    const uint32_t v = h * 2654435761u;
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 8), 0};
}

// Three blocks by two, stored as RGB without conversion to YCbCr, so that tests can compare
// decoded pixels for equality.
TJpegFile ColourFile() {
    TJpegFile f;
    f.Width = 24;
    f.Height = 16;
    f.KeepRgb = true;
    f.Pixel = BlockColour;
    return f;
}

// The one-component counterpart of ColourFile, with the same size and its own block pattern.
TJpegFile GrayFile() {
    TJpegFile f;
    f.Width = 24;
    f.Height = 16;
    f.Components = 1;
    f.Pixel = BlockGray;
    return f;
}

// Takes the whole path a caller would: load into TJPEGImage, then assign to the bitmap. An
// exception from either step leaves this function and fails the calling test.
void Decode(TBitmap& bitmap, const std::vector<uint8_t>& data) {
    TJPEGImage jpeg;
    jpeg.LoadFromMemory(data, "photo.jpg");
    bitmap.Assign(jpeg);
}

// Reads the depth from the bitmap's DIB section instead of trusting PixelFormat. The structure
// starts out zeroed, so a handle that is no DIB section gives 0, which matches none of the
// expected depths.
int BitCountOf(TBitmap& bitmap) {
    DIBSECTION ds{};
    GetObject(bitmap.Handle(), sizeof ds, &ds);
    return ds.dsBmih.biBitCount;
}

// Returns the message of the EImageError that loading throws. Another exception type is not caught
// and fails the test, and a load that succeeds gives a text that matches no expected fault. There
// is no Assign here, so the faults must come out of LoadFromMemory itself.
std::string ErrorOf(const std::vector<uint8_t>& data) {
    try {
        TJPEGImage jpeg;
        jpeg.LoadFromMemory(data, "photo.jpg");
    } catch (const EImageError& e) {
        return e.what();
    }
    return "no error";
}

struct TColourCase {
    const char* Name;
    bool Progressive;
    bool Arithmetic;
};

TEST(JpegColour, DecodesToRowsOfBlueGreenRed) {
    const TColourCase cases[] = {
        {"baseline", false, false}, {"progressive", true, false}, {"arithmetic", false, true}};
    // The three codings differ only in how coefficients are stored, so all must give the same
    // pixels.
    for (const TColourCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TJpegFile file = ColourFile();
        file.Progressive = c.Progressive;
        file.Arithmetic = c.Arithmetic;
        TBitmap bitmap;
        Decode(bitmap, WriteJpeg(file));
        ASSERT_EQ(bitmap.Width(), 24);
        ASSERT_EQ(bitmap.Height(), 16);
        EXPECT_EQ(BitCountOf(bitmap), 24);
        EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
        const auto pitch = reinterpret_cast<intptr_t>(bitmap.ScanLine(1)) -
                           reinterpret_cast<intptr_t>(bitmap.ScanLine(0));
        // 24 pixels of 3 bytes make 72, already a multiple of 4, so the rows have no padding. A
        // bottom-up bitmap would give -72.
        EXPECT_EQ(pitch, 72);  // top-down
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 24; ++x) {
                const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
                const auto want = BlockColour(x, y);
                ASSERT_EQ(p[0], want[2]) << x << "," << y;  // blue
                ASSERT_EQ(p[1], want[1]) << x << "," << y;
                ASSERT_EQ(p[2], want[0]) << x << "," << y;  // red
            }
        }
    }
}

TEST(JpegColour, YCbCrWithSubsamplingComesCloseToTheColours) {
    TJpegFile file = ColourFile();
    file.KeepRgb = false;  // YCbCr, chroma at half resolution
    file.Width = 32;
    // Squares of 16 pixels shrink to 8 samples at half resolution, so each chroma block stays flat
    // and only the upsampling at the edges disturbs the colours.
    file.Pixel = [](int x, int y) { return BlockColours[(x / 16 + 2 * (y / 16)) % 6]; };
    TBitmap bitmap;
    Decode(bitmap, WriteJpeg(file));
    // Upsampling blends the chroma of neighbouring blocks near their edges; look inside.
    for (int y = 2; y < 14; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Keeps columns 2 to 13 of each square, as the outer loop does for the rows.
            if (x % 16 < 2 || x % 16 > 13) continue;
            const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
            const auto want = file.Pixel(x, y);
            // The conversion to YCbCr and back rounds, hence a tolerance where ColourFile's RGB
            // data is compared exactly.
            EXPECT_NEAR(p[0], want[2], 3);
            EXPECT_NEAR(p[1], want[1], 3);
            EXPECT_NEAR(p[2], want[0], 3);
        }
    }
}

TEST(JpegGray, DecodesToEightBitsWithAGrayTable) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        TJpegFile file = GrayFile();
        file.Progressive = progressive;
        TBitmap bitmap;
        Decode(bitmap, WriteJpeg(file));
        EXPECT_EQ(BitCountOf(bitmap), 8);
        std::array<PALETTEENTRY, 256> table{};
        // The call returns the number of entries copied, so 256 proves a full table. On failure
        // the assertion stops the test before the zeroed entries are compared.
        ASSERT_EQ(GetPaletteEntries(bitmap.Palette(), 0, 256, table.data()), 256u);
        for (int i : {0, 1, 128, 255}) {
            EXPECT_EQ(table[i].peRed, i);
            EXPECT_EQ(table[i].peGreen, i);
            EXPECT_EQ(table[i].peBlue, i);
        }
        for (int y = 0; y < 16; ++y) {
            // The table maps each index to the same gray, so the stored index can be compared with
            // the gray value directly.
            for (int x = 0; x < 24; ++x) ASSERT_EQ(bitmap.ScanLine(y)[x], BlockGray(x, y)[0]);
        }
    }
}

// 300 scans pass here although the next test has 100 refused at 4096 x 4096: this picture has
// 1/4096 of those pixels, so the scan count alone must not decide.
TEST(JpegWork, ASmallPictureLoadsWhateverItsScanCount) {
    for (int count : {10, 64, 65, 100, 300}) {
        SCOPED_TRACE(count);
        TJpegFile file = GrayFile();
        file.Width = 64;
        file.Height = 64;
        file.Scans = GrayScanScript(count);
        // Makes sure the script really has the count under test; otherwise the case would prove
        // something about another number of scans.
        ASSERT_EQ(file.Scans.size(), size_t(count));
        TBitmap bitmap;
        Decode(bitmap, WriteJpeg(file));
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) ASSERT_EQ(bitmap.ScanLine(y)[x], BlockGray(x, y)[0]);
        }
    }
}

// A large gray picture: with the scans a standard encoder writes it loads; in 100 scans its
// work is over the budget and it is refused before its data is decoded.
TEST(JpegWork, ALargePictureInManyScansIsRefusedByTheBudget) {
    TJpegFile file = GrayFile();
    file.Width = 4096;
    file.Height = 4096;
    // Eight bands across and two down, each flat, with values up to 7 * 30 + 1 = 211. The bottom
    // right pixel, checked below, has that highest value.
    file.Pixel = [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x / 512 * 30 + y / 2048), 0, 0, 0};
    };
    file.Progressive = true;
    {
        // The scope ends the life of the decoded bitmap, 16 MiB at one byte per pixel, before the
        // second file is built.
        TBitmap bitmap;
        Decode(bitmap, WriteJpeg(file));
        EXPECT_EQ(bitmap.ScanLine(4095)[4095], 7 * 30 + 1);
    }
    // Same pixels, other scans: whatever changes in the outcome comes from the script alone.
    file.Scans = GrayScanScript(100);
    EXPECT_EQ(ErrorOf(WriteJpeg(file)),
              "photo.jpg: is too costly to decode: its 100 scans would take as long as 20 "
              "single-pass decodes of its 4096 x 4096 pixels, where 5 are allowed");
}

// The budget weighs each scan by its kind. The files are 64 x 64 pictures whose frame header
// declares a larger size: the budget is reckoned from the headers before any data is decoded, so
// a file within it goes on to run out of data.
TEST(JpegWork, TheBudgetWeighsEachKindOfScan) {
    // The fault shows how far a file got: "too costly" means the budget stopped it, while a fault
    // in the coded data means it passed the budget and reached decoding.
    struct TCase {
        const char* Name;
        int Components;
        bool Arithmetic;
        int ScanCount;  // 0: the standard progressive script
        uint16_t Side;
        const char* Fault;
    };
    // The pairs show what the weight depends on. At 4096 x 4096, 20 gray scans pass and 40 are
    // reckoned as 7 passes, over the 5 allowed. The same 316 scans count as 74 passes in Huffman
    // coding but as 28 in arithmetic coding, each measured against a single-pass decode.
    const TCase cases[] = {
        {"colour, standard script, at the texture limit", 3, false, 0, 8192,
         "has damaged JPEG data: a scan ends before all its blocks are coded"},
        {"gray, standard script, at the texture limit", 1, false, 0, 8192,
         "has damaged JPEG data: a scan ends before all its blocks are coded"},
        {"gray, arithmetic, standard script, at the texture limit", 1, true, 0, 8192,
         "has damaged JPEG data: a bad arithmetic code"},
        {"gray in 316 scans", 1, false, 316, 2048,
         "is too costly to decode: its 316 scans would take as long as 74 single-pass decodes of "
         "its 2048 x 2048 pixels, where 5 are allowed"},
        {"gray in 316 arithmetic-coded scans", 1, true, 316, 2048,
         "is too costly to decode: its 316 scans would take as long as 28 single-pass decodes of "
         "its 2048 x 2048 pixels, where 5 are allowed"},
        {"gray in 20 scans", 1, false, 20, 4096,
         "has damaged JPEG data: a scan ends before all its blocks are coded"},
        {"gray in 40 scans", 1, false, 40, 4096,
         "is too costly to decode: its 40 scans would take as long as 7 single-pass decodes of "
         "its 4096 x 4096 pixels, where 5 are allowed"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TJpegFile file;
        file.Width = 64;
        file.Height = 64;
        file.Components = c.Components;
        file.Arithmetic = c.Arithmetic;
        file.Quality = 90;
        file.Pixel = Noise;
        // A count of 0 leaves the script to the encoder; otherwise the explicit script from
        // GrayScanScript decides the scans.
        file.Progressive = c.ScanCount == 0;
        if (c.ScanCount > 0) file.Scans = GrayScanScript(c.ScanCount);
        std::vector<uint8_t> data = WriteJpeg(file);
        // Must come after encoding, as it changes only the declared size. A gray file still holds
        // 64 blocks per full scan, while a side of 8192 calls for 1024 x 1024.
        PatchJpegSize(data, c.Side, c.Side);
        EXPECT_EQ(ErrorOf(data), std::string("photo.jpg: ") + c.Fault);
    }
}

// Offset of the first byte of compressed data: after the start-of-scan header.
size_t ScanData(const std::vector<uint8_t>& data) {
    // Starts after the two-byte start marker and stops while the length bytes are still readable.
    // The length counts itself but not the marker: a one-component header has length 8, so its
    // data starts at i + 2 + 8. This is a plain byte search, so it relies on no earlier segment
    // containing 0xFF 0xDA.
    for (size_t i = 2; i + 3 < data.size(); ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xDA) return i + 2 + (data[i + 2] << 8 | data[i + 3]);
    }
    // Not a possible offset for scan data, so callers can test for 0 as "not found".
    return 0;
}

// Offset of the frame header's marker (baseline, extended, progressive, arithmetic).
size_t FrameHeader(const std::vector<uint8_t>& data) {
    for (size_t i = 2; i + 1 < data.size(); ++i) {
        if (data[i] == 0xFF && (data[i + 1] == 0xC0 || data[i + 1] == 0xC1)) return i;
    }
    // The search starts at 2, so 0 can only mean that neither marker was found.
    return 0;
}

// Most cases are copies of one good file with a single change, so the message can be traced to
// that change. The messages are compared whole, file name included, which makes their wording part
// of what is tested.
TEST(JpegErrors, FaultsAreSaidInPlainWords) {
    const std::vector<uint8_t> good = WriteJpeg(ColourFile());
    const size_t scan = ScanData(good);
    const size_t frame = FrameHeader(good);
    // The patches below index from these two offsets; with 0 they would overwrite unrelated bytes
    // and test something else.
    ASSERT_GT(scan, 0u);
    ASSERT_GT(frame, 0u);
    TJpegFile cmyk = ColourFile();
    cmyk.KeepRgb = false;
    cmyk.Components = 4;
    cmyk.Pixel = [](int, int) { return std::array<uint8_t, 4>{10, 20, 30, 40}; };
    std::vector<uint8_t> garbled = good;
    // 0xFF 0xD0 is a restart marker. Set 20 bytes into the coded data, it ends the scan's data
    // before its blocks are complete.
    garbled.insert(garbled.begin() + static_cast<ptrdiff_t>(scan) + 20, {0xFF, 0xD0});
    std::vector<uint8_t> tooWide = good;
    // One column past the limit of 8192, with a height of 1, so that only the width can be at
    // fault.
    PatchJpegSize(tooWide, 8193, 1);
    std::vector<uint8_t> twelveBit = good;
    twelveBit[frame + 4] = 12;  // sample precision, after the marker and the length
    std::vector<uint8_t> lossless = good;
    // 0xC3 marks a lossless frame. Only the marker changes, so the refusal has to come from the
    // marker and not from the data.
    lossless[frame + 1] = 0xC3;
    std::vector<uint8_t> noWidth = good;
    PatchJpegSize(noWidth, 0, 16);
    std::vector<uint8_t> noHeight = good;
    PatchJpegSize(noHeight, 24, 0);
    // The first component's sampling factors: 4 bits across, 4 down, after the marker, the
    // length, the precision, the size, the component count and the component's identifier.
    const size_t sampling = frame + 11;
    std::vector<uint8_t> samplingFive = good;
    // 5 across and 1 down. The offset is 2 + 2 + 1 + 4 + 1 + 1 = 11 bytes from the frame marker.
    samplingFive[sampling] = 0x51;
    std::vector<uint8_t> samplingTwo = good;
    // A legal factor that does not fit the data. The 24 x 16 picture now takes 2 x 2 units of 4
    // blocks, 16 in all, while the file holds 6 units of 3, 18 in all; the blocks left over are
    // the surplus bytes reported.
    samplingTwo[sampling] = 0x21;
    std::vector<uint8_t> samplingFour = good;
    // 4 x 4 blocks for the first component and one for each of the others make 18 per unit, where
    // JPEG allows 10 in a scan of several components.
    samplingFour[sampling] = 0x44;
    std::vector<uint8_t> samplingThirds = good;
    samplingThirds[sampling] = 0x31;
    // Each component takes three bytes: identifier, factors and quantization table. Both factors
    // are legal alone, but 3 to 2 is no whole ratio.
    samplingThirds[sampling + 3] = 0x21;  // the second component
    // A gray progressive picture whose third scan refines bit 1 of its band where bit 0 is due.
    TJpegFile refined = GrayFile();
    // Each entry gives the component, the first and last coefficient, then Ah and Al. The second
    // scan sends coefficients 1 to 63 without their lowest bit, and the third adds it.
    refined.Scans = {{0, 0, 0, 0, 0}, {0, 1, 63, 0, 1}, {0, 1, 63, 1, 0}};
    std::vector<uint8_t> outOfOrder = WriteJpeg(refined);
    size_t thirdScan = 0;
    for (size_t i = 0, seen = 0; i + 1 < outOfOrder.size() && seen < 3; ++i) {
        // The counter goes up only when both marker bytes match, because && stops early. Inside
        // coded data a 0xFF byte is followed by a stuffed zero, so the data cannot pass for a scan
        // marker.
        if (outOfOrder[i] == 0xFF && outOfOrder[i + 1] == 0xDA && ++seen == 3) thirdScan = i;
    }
    ASSERT_GT(thirdScan, 0u);
    // Offset 9 is 2 + 2 + 1 + 2 + 1 + 1: the component takes two bytes, and the two ends of the
    // band come before the bits.
    outOfOrder[thirdScan + 9] = 0x21;  // Ah 2, Al 1: after the marker, length, count, component
    std::vector<uint8_t> noTable = good;
    // The scan header ends with three bytes for the band and bits, so the fourth from the end
    // holds the last component's tables, DC in the high half and AC in the low.
    noTable[scan - 4] = 0x33;  // last component of the scan: tables 3, never defined
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Data;
        const char* Fault;
    };
    // The cuts before the data, within it and just before the end marker must all give the same
    // message: a file without its end marker counts as truncated even if its scans are complete.
    const TCase cases[] = {
        {"empty", {}, "is empty: it holds no JPEG picture"},
        {"a BMP file", {'B', 'M', 0, 0, 0, 0}, "is a BMP picture, but its name says JPEG"},
        {"text",
         {'h', 'i', ' ', 't', 'h', 'e', 'r', 'e'},
         "is not a JPEG file (it starts with 0x68 0x69)"},
        {"header only",
         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(scan)),
         "is truncated: the file ends before the JPEG picture does"},
        {"data cut short", std::vector<uint8_t>(good.begin(), good.end() - 40),
         "is truncated: the file ends before the JPEG picture does"},
        {"end marker missing", std::vector<uint8_t>(good.begin(), good.end() - 2),
         "is truncated: the file ends before the JPEG picture does"},
        {"a marker inside the data", garbled,
         "has damaged JPEG data: a scan ends before all its blocks are coded"},
        {"width 0", noWidth,
         "declares a width of 0 pixels: a JPEG picture must be at least 1 pixel wide"},
        {"height 0", noHeight,
         "declares a height of 0 pixels, which means the height comes after the picture data "
         "(in a DNL marker); such pictures are not supported"},
        {"a sampling factor of 5", samplingFive,
         "has a bad sampling factor in its frame header: each must be 1 to 4"},
        {"sampling factors of 4 x 4 beside 1 x 1 in one scan", samplingFour,
         "has sampling factors too large for a scan that codes several components together"},
        {"sampling factors of 3 and 2 across", samplingThirds,
         "has sampling factors whose ratios are not whole numbers, which is not supported"},
        {"a refinement out of order", outOfOrder,
         "has damaged JPEG data: its scans send coefficient 1 of component 1 out of order (a "
         "refinement before the first scan, or one sent twice)"},
        {"a sampling factor the data was not coded with", samplingTwo,
         "has damaged JPEG data: a scan holds 2 bytes more than the picture's size and sampling "
         "factors account for (before marker 0xD9)"},
        {"an undefined Huffman table", noTable,
         "has damaged JPEG data: Huffman table 0x03 was not defined"},
        {"12-bit samples", twelveBit,
         "is a 12-bit JPEG picture; only 8-bit JPEG pictures are supported"},
        {"lossless", lossless,
         "is a lossless JPEG picture, which is not supported: Unsupported JPEG process: SOF type "
         "0xc3"},
        {"CMYK", WriteJpeg(cmyk), "is a CMYK JPEG picture, which is not supported"},
        {"a side beyond the limit", tooWide,
         "picture of 8193 x 1 pixels is larger than the largest texture the device takes, 8192 x "
         "8192 "
         "pixels"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ErrorOf(c.Data), std::string("photo.jpg: ") + c.Fault);
    }
}

// Files that end after their first scan header: a picture larger than the device's largest
// texture is refused from the header alone; one at the limit gets as far as its missing data.
TEST(JpegLimits, APictureBeyondTheLargestTextureIsRefusedFromItsHeader) {
    struct TCase {
        const char* Name;
        bool Progressive;
        uint16_t Width;
        uint16_t Height;
        const char* Fault;
    };
    // Each side is exceeded by one on its own, so a check of only one side would be noticed. The
    // third case shows that 8192 itself is allowed: it passes the size check and fails later, on
    // the missing data.
    const TCase cases[] = {
        {"baseline, one column too wide", false, 8193, 8192,
         "picture of 8193 x 8192 pixels is larger than the largest texture the device takes, "
         "8192 x 8192 pixels"},
        {"progressive, one row too tall", true, 8192, 8193,
         "picture of 8192 x 8193 pixels is larger than the largest texture the device takes, "
         "8192 x 8192 pixels"},
        {"baseline at the limit", false, 8192, 8192,
         "is truncated: the file ends before the JPEG picture does"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TJpegFile file = GrayFile();
        file.Progressive = c.Progressive;
        std::vector<uint8_t> data = WriteJpeg(file);
        // Cuts the file right where the coded data would start. The size field lies in the frame
        // header before that point, so it can still be patched afterwards.
        data.resize(ScanData(data));
        PatchJpegSize(data, c.Width, c.Height);
        EXPECT_EQ(ErrorOf(data), std::string("photo.jpg: ") + c.Fault);
    }
}

// A file that declares a huge picture but holds little data ends early, long before the memory
// of the whole picture is taken.
TEST(JpegLimits, AHugePictureWithLittleDataIsRefused) {
    TJpegFile noisy;
    noisy.Width = 64;
    noisy.Height = 64;
    noisy.KeepRgb = true;
    noisy.Pixel = Noise;
    std::vector<uint8_t> baseline = WriteJpeg(noisy);
    // 2000 x 2000 pixels need 250 x 250 = 62500 blocks per component, and the file holds 64.
    PatchJpegSize(baseline, 2000, 2000);
    EXPECT_EQ(ErrorOf(baseline),
              "photo.jpg: has damaged JPEG data: a scan ends before all its blocks are coded");
}

// Arithmetic coding spends next to nothing on flat blocks: such files hold thousands of pixels
// per byte and are read all the same.
TEST(JpegWork, FlatArithmeticCodedPicturesLoad) {
    struct TCase {
        int Side;
        int Components;
    };
    for (const TCase c : {TCase{2048, 1}, TCase{1024, 3}}) {
        SCOPED_TRACE(c.Components);
        TJpegFile file;
        file.Width = c.Side;
        file.Height = c.Side;
        file.Components = c.Components;
        file.KeepRgb = c.Components == 3;
        file.Arithmetic = true;
        file.Pixel = [](int, int) { return std::array<uint8_t, 4>{90, 160, 30, 0}; };
        const std::vector<uint8_t> data = WriteJpeg(file);
        // Guards the premise: the 2048 x 2048 file must fit in 4092 bytes and the 1024 x 1024 one
        // in 1023, or the case would no longer cover extreme compression.
        ASSERT_GT(uint64_t(c.Side) * c.Side / data.size(), 1024u);
        TBitmap bitmap;
        Decode(bitmap, data);
        ASSERT_EQ(bitmap.Width(), c.Side);
        // Nine points, corners included, stand for the whole picture, which has a single colour.
        for (int y : {0, c.Side / 2, c.Side - 1}) {
            for (int x : {0, c.Side / 3, c.Side - 1}) {
                // Gray rows hold one byte per pixel and colour rows three, blue first, so the
                // expected values appear in reverse order.
                const uint8_t* p = bitmap.ScanLine(y) + (c.Components == 1 ? x : 3 * x);
                if (c.Components == 1) {
                    EXPECT_EQ(p[0], 90);
                } else {
                    EXPECT_EQ(p[0], 30);  // blue
                    EXPECT_EQ(p[1], 160);
                    EXPECT_EQ(p[2], 90);
                }
            }
        }
    }
}

TEST(JpegLimits, AProgressivePictureNeedingTooMuchMemoryIsRefused) {
    // Progressive decoding keeps every coefficient: 8192 x 8192 pixels of three full-resolution
    // components take 384 MiB.
    TJpegFile noisy;
    noisy.Width = 256;
    noisy.Height = 256;
    // Keeps all three components at full resolution. At two bytes per coefficient that is 8192 x
    // 8192 x 3 x 2 bytes; a gray picture of this size takes 128 MiB and stays within the limit, as
    // the budget test shows.
    noisy.KeepRgb = true;
    noisy.Progressive = true;
    noisy.Pixel = Noise;
    std::vector<uint8_t> data = WriteJpeg(noisy);
    PatchJpegSize(data, 8192, 8192);
    EXPECT_EQ(
        ErrorOf(data),
        "photo.jpg: decoding needs more than the 256 MiB of memory allowed for a JPEG picture");
}

TEST(JpegFiles, LoadFromFileNamesTheFileInItsErrors) {
    TJPEGImage jpeg;
    try {
        jpeg.LoadFromFile("/nonexistent/photo.jpg");
        // Reached only if nothing was thrown; without it a load that wrongly succeeds would skip
        // the message check unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EImageError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "/nonexistent/photo.jpg: cannot be opened: No such file or directory");
    }
    // The failed load must leave the image empty, not half filled.
    EXPECT_TRUE(jpeg.Empty());
}

}  // namespace
