// Pictures whose contents and name disagree: the reader the name chose refuses them, saying what
// the file really is.
#include "platform/imaging/picture_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/image_error.h"
#include "platform/imaging/jpeg_image.h"
#include "platform/imaging/png_image.h"
#include "tests/platform/imaging/bmp_writer.h"
#include "tests/platform/imaging/jpeg_writer.h"
#include "tests/platform/imaging/png_writer.h"

namespace {

// BitCount and the depth given to PackRows have to agree, as the rows are packed before the header
// is written.
std::vector<uint8_t> AnyBmp() {
    TBmpFile f;
    f.Width = 2;
    f.Height = 2;
    f.BitCount = 24;
    f.Pixels = PackRows({{0x102030, 0x405060}, {0x708090, 0xA0B0C0}}, 24, false);
    return WriteBmp(f);
}

std::vector<uint8_t> AnyJpeg() {
    TJpegFile f;
    // WriteJpeg calls Pixel for every pixel, so it has to be set even for a picture whose contents
    // do not matter. With the default three components the fourth value is ignored.
    f.Pixel = [](int, int) { return std::array<uint8_t, 4>{10, 20, 30, 0}; };
    return WriteJpeg(f);
}

std::vector<uint8_t> AnyPng() {
    TPngFile f;
    f.Sample = [](uint32_t x, uint32_t, int) { return static_cast<uint16_t>(x); };
    return WritePng(f);
}

// Loads the data into a fresh TImage and turns the outcome into text, so that success and refusal
// can be compared alike. An exception of another type passes through and fails the test.
template <class TImage>
std::string ErrorOf(const std::vector<uint8_t>& data, const std::string& name) {
    try {
        TImage image;
        image.LoadFromMemory(data, name);
    } catch (const EImageError& e) {
        return e.what();
    }
    return "no error";
}

TEST(PictureKind, SignaturesAreRecognised) {
    EXPECT_EQ(RecogniseSignature(AnyBmp()), TPictureKind::Bmp);
    EXPECT_EQ(RecogniseSignature(AnyJpeg()), TPictureKind::Jpeg);
    EXPECT_EQ(RecogniseSignature(AnyPng()), TPictureKind::Png);
    const std::vector<uint8_t> png = AnyPng();
    // Seven of the eight signature bytes: a partial match must not count as PNG.
    const std::vector<uint8_t> cutPng(png.begin(), png.begin() + 7);
    EXPECT_EQ(RecogniseSignature(cutPng), TPictureKind::Unknown);
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(RecogniseSignature(text), TPictureKind::Unknown);
    EXPECT_EQ(RecogniseSignature({}), TPictureKind::Unknown);
}

TEST(PictureKind, TheReaderOfTheNameSaysWhatTheFileReallyIs) {
    struct TCase {
        // The instances of ErrorOf differ in the image class but share this signature, so a plain
        // function pointer lets one table drive all three readers.
        std::string (*Read)(const std::vector<uint8_t>&, const std::string&);
        std::vector<uint8_t> Data;
        const char* Name;
        const char* Error;
    };
    const TCase cases[] = {
        {ErrorOf<TBitmap>, AnyPng(), "hero.bmp", "is a PNG picture, but its name says BMP"},
        {ErrorOf<TBitmap>, AnyJpeg(), "hero.bmp", "is a JPEG picture, but its name says BMP"},
        {ErrorOf<TJPEGImage>, AnyPng(), "hero.jpg", "is a PNG picture, but its name says JPEG"},
        {ErrorOf<TJPEGImage>, AnyBmp(), "hero.jpg", "is a BMP picture, but its name says JPEG"},
        {ErrorOf<TPNGImage>, AnyBmp(), "hero.png", "is a BMP picture, but its name says PNG"},
        {ErrorOf<TPNGImage>, AnyJpeg(), "hero.png", "is a JPEG picture, but its name says PNG"},
    };
    for (const TCase& c : cases) {
        // The full text is compared, file name included, as in "hero.bmp: is a PNG picture, but
        // its name says BMP".
        EXPECT_EQ(c.Read(c.Data, c.Name), std::string(c.Name) + ": " + c.Error);
    }
    // Bytes of no known kind get the chosen reader's own words.
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    // 0x68 and 0x65 are the 'h' and 'e' that open the text.
    EXPECT_EQ(ErrorOf<TPNGImage>(text, "notes.png"),
              "notes.png: is not a PNG file (it starts with 0x68 0x65)");
    // Each reader reads its own kind.
    EXPECT_EQ(ErrorOf<TPNGImage>(AnyPng(), "hero.png"), "no error");
}

}  // namespace
