// Damaged and hostile PNG files: each refused with an error that names the file and says what is
// wrong with it. (What the costliest of them cost in time and memory is measured in
// bench/loader_bench.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/imaging/image_error.h"
#include "platform/imaging/png_image.h"
#include "tests/platform/imaging/png_pictures.h"
#include "tests/platform/imaging/png_writer.h"

namespace {

// The undamaged chunks of a 64 x 64 picture, the starting point the helpers below damage in one
// place and join again.
std::vector<TPngChunk> SmallChunks() {
    return SplitPng(WritePng(SmallPicture()));
}

// Gives chunks.size() when no chunk has the type: usable as an insert position (the end), but out
// of range as an index.
size_t IndexOf(const std::vector<TPngChunk>& chunks, const std::string& type) {
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].Type == type) return i;
    }
    return chunks.size();
}

// The file with its pixel data replaced by Raw (filter bytes and samples) compressed.
std::vector<uint8_t> WithPixelData(const std::vector<uint8_t>& raw) {
    std::vector<TPngChunk> chunks = SmallChunks();
    std::vector<TPngChunk> out;
    for (const TPngChunk& c : chunks) {
        // The old pixel data is dropped and the new chunk goes in just before IEND, so the chunk
        // order stays valid and only the pixel data differs.
        if (c.Type == "IDAT") continue;
        if (c.Type == "IEND") out.push_back({"IDAT", Deflate(raw), {}});
        out.push_back(c);
    }
    return JoinPng(out);
}

// The 64 x 64 RGBA picture's rows with filter 0, RowBytes of them, or as many as Rows.
std::vector<uint8_t> RawRows(size_t rows, size_t extra = 0) {
    // A row is one filter byte and 64 * 4 sample bytes, 257 in all. The picture needs 64 * 257 =
    // 16448 bytes, so 40 rows (10280) fall short; extra bytes follow the last row.
    std::vector<uint8_t> raw(rows * (1 + 64 * 4) + extra, 0x40);
    // The fill also covered the filter bytes; 0x40 is no PNG filter type, so each must be set back
    // to 0.
    for (size_t r = 0; r < rows; ++r) raw[r * (1 + 64 * 4)] = 0;
    return raw;
}

std::vector<uint8_t> Edited(const std::function<void(std::vector<TPngChunk>&)>& edit) {
    std::vector<TPngChunk> chunks = SmallChunks();
    edit(chunks);
    return JoinPng(chunks);
}

// A four-colour picture at 8 bits, where an index of 4 or more can be stored but has no colour.
// Pixel (5, 9) alone gets the given index; the others cycle through 0 to 3. With alphas at 0 no
// tRNS chunk is written.
std::vector<uint8_t> Palette(uint16_t index, size_t alphas) {
    TPngFile f = SmallPicture(3);
    f.BitDepth = 8;
    f.Palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    f.Sample = [index](uint32_t x, uint32_t y, int) {
        return static_cast<uint16_t>(x == 5 && y == 9 ? index : (x + y) % 4);
    };
    std::vector<TPngChunk> chunks = SplitPng(WritePng(f));
    if (alphas > 0) {
        // PNG wants tRNS after the palette and before the pixel data.
        chunks.insert(chunks.begin() + static_cast<ptrdiff_t>(IndexOf(chunks, "IDAT")),
                      TPngChunk{"tRNS", std::vector<uint8_t>(alphas, 128), {}});
    }
    return JoinPng(chunks);
}

// Turns the outcome of a load into text, so a file accepted by mistake shows up as a readable
// mismatch with the picture's size. Exceptions of other types are not caught and fail the test.
std::string ErrorOf(const std::vector<uint8_t>& data) {
    try {
        TPNGImage png;
        png.LoadFromMemory(data, "hostile.png");
        if (!png.Empty())
            return "no error, a picture of " + std::to_string(png.Width()) + " x " +
                   std::to_string(png.Height());
    } catch (const EImageError& e) {
        EXPECT_EQ(e.FileName(), "hostile.png");
        return e.what();
    }
    return "no error";
}

// Messages are compared whole, so a file refused for a different reason than the one expected
// fails too.
TEST(PngHostile, EachFileIsRefusedSayingWhatIsWrong) {
    struct TCase {
        const char* Name;
        std::function<std::vector<uint8_t>()> Make;
        const char* Fault;
    };
    const TCase cases[] = {
        {"a 100-byte file declaring 60000 x 60000 pixels",
         [] {
             // Both sides are over the limit; the expected message names the width.
             std::vector<uint8_t> f = JoinPng({{"IHDR", HeaderData(60000, 60000, 8, 6), {}},
                                               {"IDAT", {}, {}},
                                               {"IEND", {}, {}}});
             f.resize(100, 0);
             return f;
         },
         "is wider than 8192 pixels, the widest texture the device takes"},
        {"a file taller than a texture",
         [] {
             // The width is within the limit, so only the height can be at fault. There is no
             // pixel data either, yet the error expected is the one about the header.
             return JoinPng({{"IHDR", HeaderData(16, 9000, 8, 6), {}}, {"IEND", {}, {}}});
         },
         "is taller than 8192 pixels, the tallest texture the device takes"},
        {"a 100-byte file declaring 8000 x 8000 pixels",
         [] {
             // Both sides are under 8192, so the texture limit does not catch this one. The rows
             // would take 8000 * 32001 bytes, about 256 MB, while deflate shrinks data roughly
             // 1000 times at best: 100 bytes cannot hold them.
             std::vector<uint8_t> f = JoinPng(
                 {{"IHDR", HeaderData(8000, 8000, 8, 6), {}}, {"IDAT", {}, {}}, {"IEND", {}, {}}});
             f.resize(100, 0);
             return f;
         },
         "declares 8000 x 8000 pixels, more than its 100 bytes can hold compressed"},
        {"pixel data inflating to less than the header says",
         [] { return WithPixelData(RawRows(40)); },
         "is damaged: its compressed pixel data ends before the picture does"},
        {"a zTXt bomb",
         [] {
             // 16 << 20 is 16 MiB, four times what the decoder keeps. The chunk goes in at
             // position 1 because IHDR has to stay first.
             return Edited([](auto& c) { c.insert(c.begin() + 1, ZeroBomb("zTXt", 16 << 20)); });
         },
         "has more data beside the picture (text, colour profile, ...) than the 4 MiB this "
         "decoder keeps"},
        {"an iCCP bomb",
         [] {
             return Edited([](auto& c) { c.insert(c.begin() + 1, ZeroBomb("iCCP", 16 << 20)); });
         },
         "has more data beside the picture (text, colour profile, ...) than the 4 MiB this "
         "decoder keeps"},
        {"thousands of empty data chunks and no pixels",
         [] {
             std::vector<TPngChunk> c = {{"IHDR", HeaderData(64, 64, 8, 6), {}}};
             // The chunks are well formed and make the file large, but together they carry no
             // compressed byte, so the fault lies in the pixel data and not in the file's length.
             c.insert(c.end(), 20000, TPngChunk{"IDAT", {}, {}});
             c.push_back({"IEND", {}, {}});
             return JoinPng(c);
         },
         "is damaged: its compressed pixel data ends before the picture does"},
        {"a CRC error in the header", [] { return Edited([](auto& c) { c[0].Crc = 0x1234u; }); },
         "has a damaged chunk: its checksum (CRC) does not match its bytes"},
        {"a CRC error in the pixel data",
         [] { return Edited([](auto& c) { c[IndexOf(c, "IDAT")].Crc = 0x1234u; }); },
         "has a damaged chunk: its checksum (CRC) does not match its bytes"},
        {"no end chunk", [] { return Edited([](auto& c) { c.pop_back(); }); },
         "is truncated: the file ends before the PNG picture does"},
        {"a file cut in the middle",
         [] {
             std::vector<uint8_t> f = JoinPng(SmallChunks());
             f.resize(f.size() / 2);
             return f;
         },
         "is truncated: the file ends before the PNG picture does"},
        {"a palette index past the palette", [] { return Palette(7, 0); },
         "pixel (5, 9) uses colour 7 of a 4-colour table"},
        {"an unknown critical chunk",
         [] {
             return Edited([](auto& c) {
                 // The capital first letter marks a chunk as critical in PNG; a decoder may skip
                 // an unknown one only when that letter is small.
                 c.insert(c.begin() + 1, TPngChunk{"QUUX", {1, 2, 3, 4}, {}});
             });
         },
         "has a chunk the picture needs that this decoder does not know (a newer or private kind "
         "of PNG)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ErrorOf(c.Make()), std::string("hostile.png: ") + c.Fault);
    }
}

// The counterpart of the refusals: these two files have faults as well, but must load with the
// right pixels.
TEST(PngHostile, FaultsOutsideThePixelsThatCostNothingLoadTheDeclaredPicture) {
    // Compressed data that goes on past the last row is never inflated: the rows are the file's
    // (filter 0, samples 0x40).
    TPNGImage png;
    png.LoadFromMemory(WithPixelData(RawRows(64, 5000)), "lenient.png");
    ASSERT_EQ(png.Height(), 64);
    const uint8_t* row = png.DecodedPicture()->Row(63);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 8), std::vector<uint8_t>(8, 0x40));
    // The last byte of the last row, the alpha of pixel (63, 63): the picture is complete up to
    // its end.
    EXPECT_EQ(row[63 * 4 + 3], 0x40);
    // A tRNS chunk longer than the palette is dropped as a faulty ancillary chunk: the picture
    // is opaque.
    png.LoadFromMemory(Palette(1, 5), "lenient.png");
    ASSERT_EQ(png.Height(), 64);
    // Pixel (5, 9) holds index 1 here, where the pattern around it would give (5 + 9) % 4 = 2 and
    // a blue of 9.
    const uint8_t* pixel = png.DecodedPicture()->Row(9) + 5 * 4;
    EXPECT_EQ(pixel[0], 6);  // blue of palette entry 1
    // Had the five alpha values been applied, this would be 128.
    EXPECT_EQ(pixel[3], 255);
}

}  // namespace
