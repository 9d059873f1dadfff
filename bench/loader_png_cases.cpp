// The PNG reader: a 1024 x 1024 RGBA picture decoded through the reader LoadTexture uses, beside
// libspng decoding the same file on its own (the reader's own work, checks and the change to
// blue-green-red order, should add at most 5 %); and how long the refusal of each costly hostile
// file takes (the goal is at most 0.1 s) and how much memory (the goal is at most 64 MiB).
#include <benchmark/benchmark.h>
#include <spng.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/child_memory.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/image_error.h"
#include "platform/imaging/png_image.h"
#include "tests/platform/imaging/png_writer.h"

namespace {

// A 1024 x 1024 RGBA picture of smooth gradients with some noise, as a sprite sheet or a photo
// with alpha might be, at libspng's default compression.
const std::vector<uint8_t>& TexturePng() {
    static const std::vector<uint8_t> data = [] {
        TPngFile f;
        f.Width = 1024;
        f.Height = 1024;
        f.Sample = [](uint32_t x, uint32_t y, int c) {
            const uint32_t noise = ((x * 73856093u) ^ (y * 19349663u)) * 2654435761u >> 29;
            const uint32_t base[] = {x / 4, y / 4, (x + y) / 8, 255 - (x ^ y) / 8};
            return static_cast<uint16_t>((base[c] + noise) & 0xFF);
        };
        return WritePng(f);
    }();
    return data;
}

void BM_PngDecodeThroughReader(benchmark::State& state) {
    const std::vector<uint8_t>& data = TexturePng();
    state.counters["file_KiB"] = double(data.size()) / 1024;
    for (auto _ : state) {
        // As LoadTexture does it: the image is gone before the bitmap's rows are read, so they are
        // not copied.
        TBitmap bitmap;
        {
            TPNGImage png;
            png.LoadFromMemory(data, "texture.png");
            bitmap.Assign(png);
        }
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}
BENCHMARK(BM_PngDecodeThroughReader)->Unit(benchmark::kMillisecond);

void BM_PngDecodeLibspngAlone(benchmark::State& state) {
    const std::vector<uint8_t>& data = TexturePng();
    for (auto _ : state) {
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, data.data(), data.size());
        size_t size = 0;
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
        std::vector<uint8_t> pixels(size);
        if (spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
            state.SkipWithError("libspng did not decode the texture");
        }
        benchmark::DoNotOptimize(pixels.data());
        spng_ctx_free(ctx);
    }
}
BENCHMARK(BM_PngDecodeLibspngAlone)->Unit(benchmark::kMillisecond);

// A Side x Side RGBA picture of which the file holds Rows rows (filter 0, zero samples), after a
// text chunk of Padding bytes that makes the file large enough to pass for a picture its size.
std::vector<uint8_t> ShortData(uint32_t side, uint32_t rows, size_t padding) {
    const std::vector<uint8_t> raw(size_t{rows} * (1 + size_t{side} * 4), 0);
    std::vector<uint8_t> text = {'p', 0};
    text.resize(padding, 'x');
    return JoinPng({{"IHDR", HeaderData(side, side, 8, 6), {}},
                    {"tEXt", text, {}},
                    {"IDAT", Deflate(raw), {}},
                    {"IEND", {}, {}}});
}

// A 16 x 16 picture with Chunk after its header.
std::vector<uint8_t> SmallWith(const TPngChunk& chunk) {
    TPngFile f;
    f.Width = f.Height = 16;
    f.Sample = [](uint32_t, uint32_t, int) { return uint16_t{1}; };
    std::vector<TPngChunk> chunks = SplitPng(WritePng(f));
    chunks.insert(chunks.begin() + 1, chunk);
    return JoinPng(chunks);
}

struct THostileFile {
    const char* Name;
    std::function<std::vector<uint8_t>()> Make;
};

// The costliest hostile files: each must be refused.
const THostileFile HostileFiles[] = {
    {"declares_60000x60000",
     [] {
         return JoinPng({{"IHDR", HeaderData(60000, 60000, 8, 6), {}}, {"IEND", {}, {}}});
     }},
    {"zTXt_bomb_1GiB", [] { return SmallWith(ZeroBomb("zTXt", size_t{1} << 30)); }},
    {"iCCP_bomb_1GiB", [] { return SmallWith(ZeroBomb("iCCP", size_t{1} << 30)); }},
    {"100000_empty_IDATs",
     [] {
         std::vector<TPngChunk> c = {{"IHDR", HeaderData(1024, 1024, 8, 6), {}}};
         c.insert(c.end(), 100000, TPngChunk{"IDAT", {}, {}});
         c.push_back({"IEND", {}, {}});
         return JoinPng(c);
     }},
    // The largest picture, with pixel data for a quarter of its rows: refused from its size
    // alone, and, padded to the size a picture that large may have, after decoding those rows.
    {"8192x8192_quarter_of_the_data", [] { return ShortData(8192, 2048, 2); }},
    {"8192x8192_quarter_of_the_data_padded", [] { return ShortData(8192, 2048, 300 * 1024); }},
};

const std::vector<uint8_t>& HostileData(size_t index) {
    static std::vector<std::vector<uint8_t>> made(std::size(HostileFiles));
    if (made[index].empty()) made[index] = HostileFiles[index].Make();
    return made[index];
}

bool Refused(const std::vector<uint8_t>& data) {
    try {
        TPNGImage png;
        png.LoadFromMemory(data, "hostile.png");
    } catch (const EImageError&) {
        return true;
    }
    return false;
}

void BM_PngRefuseHostile(benchmark::State& state) {
    const auto index = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t>& data = HostileData(index);
    state.SetLabel(HostileFiles[index].Name);
    for (auto _ : state) {
        if (!Refused(data)) {
            state.SkipWithError("the hostile file was decoded");
            return;
        }
    }
    // The memory of one refusal beyond that of a child that does nothing, both forked from the
    // same parent with the file already made.
    const long idle = ChildPeakKiB([] { return true; });
    const long refusing = ChildPeakKiB([&data] { return Refused(data); });
    state.counters["file_KiB"] = double(data.size()) / 1024;
    state.counters["peak_delta_MiB"] = double(refusing - idle) / 1024;
}
BENCHMARK(BM_PngRefuseHostile)
    ->DenseRange(0, static_cast<int>(std::size(HostileFiles)) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
