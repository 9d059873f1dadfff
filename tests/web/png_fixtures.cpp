// The PNG files the browser test decodes in the page and on Linux: every colour type at every bit
// depth, plain and interlaced, with and without transparency, 16-bit samples on both sides of
// the rounding boundaries, pictures for the colour key (named key-*.png), and damaged and
// hostile files (named bad-*.png).
//
// Usage: png_fixtures <output folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/imaging/png_pictures.h"
#include "tests/platform/imaging/png_writer.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteTable(const fs::path& out) {
    for (const TPngKind& k : PngKinds()) {
        for (int depth : k.Depths) {
            for (bool interlaced : {false, true}) {
                const std::string name = std::string(k.Name) + "-" + std::to_string(depth) +
                                         (interlaced ? "-adam7" : "") + ".png";
                Write(out / name, WritePng(KindPicture(k, depth, interlaced)));
            }
        }
    }
    // On the 8-bit scale 386 is 1.502 (2, where cutting gives 1), 385 is 1.498 (1), 255 is 0.992
    // (1, where cutting gives 0), 65407 is 254.502 (255).
    TPngFile deep;
    deep.Width = 4;
    deep.Height = 1;
    deep.ColorType = 0;
    deep.BitDepth = 16;
    deep.Sample = [](uint32_t x, uint32_t, int) {
        const uint16_t v[] = {386, 385, 255, 65407};
        return v[x];
    };
    Write(out / "rounding-16.png", WritePng(deep));
    // The colour key after decoding: an RGB picture whose every third pixel is the key colour
    // (10, 20, 30), and a palette picture holding it in an entry with alpha.
    TPngFile keyed;
    keyed.ColorType = 2;
    keyed.Sample = [](uint32_t x, uint32_t y, int c) {
        const uint16_t key[] = {10, 20, 30};
        return (x + y) % 3 == 0 ? key[c] : MixedSample(x, y, c, 8);
    };
    Write(out / "key-rgb.png", WritePng(keyed));
    TPngFile keyedPalette;
    keyedPalette.ColorType = 3;
    keyedPalette.Palette = {{10, 20, 30}, {200, 100, 50}, {10, 20, 31}};
    keyedPalette.PaletteAlpha = {128, 64};
    keyedPalette.Sample = [](uint32_t x, uint32_t y, int) {
        return static_cast<uint16_t>((x * 7 + y) % 3);
    };
    Write(out / "key-palette.png", WritePng(keyedPalette));
}

size_t IndexOf(const std::vector<TPngChunk>& chunks, const std::string& type) {
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].Type == type) return i;
    }
    return chunks.size();
}

std::vector<uint8_t> Edited(const std::function<void(std::vector<TPngChunk>&)>& edit) {
    std::vector<TPngChunk> chunks = SplitPng(WritePng(SmallPicture()));
    edit(chunks);
    return JoinPng(chunks);
}

// The small picture with its pixel data replaced by Rows rows of filter 0 and samples 0x40, and
// Extra more bytes after them, compressed.
std::vector<uint8_t> WithRows(size_t rows, size_t extra = 0) {
    std::vector<uint8_t> raw(rows * (1 + 64 * 4) + extra, 0x40);
    for (size_t r = 0; r < rows; ++r) raw[r * (1 + 64 * 4)] = 0;
    return Edited([&](auto& c) {
        std::erase_if(c, [](const TPngChunk& k) { return k.Type == "IDAT"; });
        c.insert(c.end() - 1, TPngChunk{"IDAT", Deflate(raw), {}});
    });
}

void WriteHostile(const fs::path& out) {
    std::vector<uint8_t> huge =
        JoinPng({{"IHDR", HeaderData(60000, 60000, 8, 6), {}}, {"IDAT", {}, {}}, {"IEND", {}, {}}});
    huge.resize(100, 0);
    Write(out / "bad-wide.png", huge);
    Write(out / "bad-tall.png",
          JoinPng({{"IHDR", HeaderData(16, 9000, 8, 6), {}}, {"IEND", {}, {}}}));
    std::vector<uint8_t> dense =
        JoinPng({{"IHDR", HeaderData(8000, 8000, 8, 6), {}}, {"IDAT", {}, {}}, {"IEND", {}, {}}});
    dense.resize(100, 0);
    Write(out / "bad-dense.png", dense);
    Write(out / "bad-short-data.png", WithRows(40));
    std::vector<TPngChunk> empty = {{"IHDR", HeaderData(64, 64, 8, 6), {}}};
    empty.insert(empty.end(), 20000, TPngChunk{"IDAT", {}, {}});
    empty.push_back({"IEND", {}, {}});
    Write(out / "bad-empty-data.png", JoinPng(empty));
    Write(out / "bad-crc-header.png", Edited([](auto& c) { c[0].Crc = 0x1234u; }));
    Write(out / "bad-crc-data.png", Edited([](auto& c) { c[IndexOf(c, "IDAT")].Crc = 0x1234u; }));
    Write(out / "bad-no-end.png", Edited([](auto& c) { c.pop_back(); }));
    std::vector<uint8_t> cut = JoinPng(SplitPng(WritePng(SmallPicture())));
    cut.resize(cut.size() / 2);
    Write(out / "bad-cut.png", cut);
    Write(out / "bad-critical.png", Edited([](auto& c) {
              c.insert(c.begin() + 1, TPngChunk{"QUUX", {1, 2, 3, 4}, {}});
          }));
    Write(out / "bad-inflate.png", Edited([](auto& c) {
              std::vector<uint8_t>& data = c[IndexOf(c, "IDAT")].Data;
              for (size_t i = 2; i < data.size(); i += 3) data[i] ^= 0x5A;
          }));
    // A palette index past the palette: pixel (5, 9) uses colour 7 of 4.
    TPngFile palette = SmallPicture(3);
    palette.Palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    palette.Sample = [](uint32_t x, uint32_t y, int) {
        return static_cast<uint16_t>(x == 5 && y == 9 ? 7 : (x + y) % 4);
    };
    Write(out / "bad-index.png", WritePng(palette));
    // Compressed data past the last row, a little or 16 MiB of it (plain and interlaced): the
    // desktop never inflates it and loads the picture, the page refuses the file.
    Write(out / "lenient-extra-data.png", WithRows(64, 5000));
    // The bombs are zeros: rows of filter 0 and transparent black in either row layout.
    std::vector<TPngChunk> bomb = SplitPng(WithRows(64));
    bomb[IndexOf(bomb, "IDAT")].Data = Deflate(std::vector<uint8_t>((size_t{16} << 20) + 64 * 257));
    Write(out / "lenient-bomb.png", JoinPng(bomb));
    bomb[0].Data = HeaderData(64, 64, 8, 6, true);
    Write(out / "lenient-bomb-adam7.png", JoinPng(bomb));
    // A damaged ancillary chunk is dropped.
    Write(out / "lenient-damaged-text.png", Edited([](auto& c) {
              c.insert(c.begin() + 1, TPngChunk{"tEXt", {'a', 0, 'b'}, 0x1234u});
          }));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_fixtures <output folder>\n");
        return 2;
    }
    try {
        const fs::path out = argv[1];
        fs::create_directories(out);
        WriteTable(out);
        WriteHostile(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "png_fixtures: %s\n", e.what());
        return 1;
    }
    return 0;
}
