// The JPEG decoder's work budget: how long the refusal of a costly file takes (the goal is at
// most 0.1 s) and how much memory it takes (the goal is at most 64 MiB), beside the decoding of
// ordinary textures for scale, and what each kind of scan costs per block, which the budget's
// rates come from (platform/imaging/jpeg_work.h).
//
// The costly file is a 4096 x 4096 gray progressive picture in 100 valid scans: decoded in full
// it would take about a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/child_memory.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/image_error.h"
#include "platform/imaging/jpeg_image.h"
#include "tests/platform/imaging/jpeg_writer.h"

// After the platform's headers, which declare TRUE and FALSE themselves.
// clang-format off
#include <cstdio>  // libjpeg's header needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

namespace {

std::array<uint8_t, 4> Gradient(int x, int y) {
    return {static_cast<uint8_t>((x / 16 + y / 16) & 0xFF), static_cast<uint8_t>(x * 3),
            static_cast<uint8_t>(y * 5), 0};
}

// A 4096 x 4096 gray progressive picture in Scans scans.
std::vector<uint8_t> GrayInScans(int scans) {
    TJpegFile f;
    f.Width = 4096;
    f.Height = 4096;
    f.Components = 1;
    f.Quality = 90;
    f.Pixel = Gradient;
    f.Scans = GrayScanScript(scans);
    return WriteJpeg(f);
}

const std::vector<uint8_t>& CostlyFile() {
    static const std::vector<uint8_t> data = GrayInScans(100);
    return data;
}

// True when the file is refused, as it must be.
bool Refused(const std::vector<uint8_t>& data) {
    try {
        TJPEGImage jpeg;
        jpeg.LoadFromMemory(data, "costly.jpg");
    } catch (const EImageError&) {
        return true;
    }
    return false;
}

// Times the refusal of a costly file; an error when it is decoded instead.
void RefuseEachTime(benchmark::State& state, const std::vector<uint8_t>& data) {
    state.counters["file_KiB"] = double(data.size()) / 1024;
    for (auto _ : state) {
        if (!Refused(data)) {
            state.SkipWithError("the costly file was decoded");
            return;
        }
    }
}

void BM_RefuseCostlyFile(benchmark::State& state) {
    RefuseEachTime(state, CostlyFile());
}
BENCHMARK(BM_RefuseCostlyFile)->Unit(benchmark::kMillisecond);

// The memory the refusal takes beyond that of a child that does nothing, both forked from the
// same parent with the file already made.
void BM_RefuseCostlyFilePeakMemory(benchmark::State& state) {
    CostlyFile();
    long idle = 0, refusing = 0;
    for (auto _ : state) {
        idle = ChildPeakKiB([] { return true; });
        refusing = ChildPeakKiB([] { return Refused(CostlyFile()); });
    }
    if (idle < 0 || refusing < 0) {
        state.SkipWithError("the child did not refuse the costly file");
        return;
    }
    state.counters["peak_delta_MiB"] = double(refusing - idle) / 1024;
}
BENCHMARK(BM_RefuseCostlyFilePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// For scale: ordinary pictures decoded in full, up to the largest texture. Arguments: side,
// progressive (the standard script of a colour picture with subsampled chroma).
void BM_DecodeTexture(benchmark::State& state) {
    TJpegFile f;
    f.Width = static_cast<int>(state.range(0));
    f.Height = f.Width;
    f.Quality = 85;
    f.Progressive = state.range(1) != 0;
    f.Pixel = Gradient;
    const std::vector<uint8_t> data = WriteJpeg(f);
    for (auto _ : state) {
        TJPEGImage jpeg;
        jpeg.LoadFromMemory(data, "texture.jpg");
        TBitmap bitmap;
        bitmap.Assign(jpeg);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}
BENCHMARK(BM_DecodeTexture)
    ->Args({512, 0})
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({4096, 1})
    ->Args({8192, 0})
    ->Args({8192, 1})  // the largest texture, progressive: within the budget
    ->Unit(benchmark::kMillisecond);

// The costliest file of this kind still accepted: the same picture in 27 scans (a DC scan, its
// refinement and 25 AC scans of one coefficient), just within the budget of 5 single-pass
// decodes; and for comparison 6 scans, as a standard script writes.
void BM_DecodeGrayInScans(benchmark::State& state) {
    const std::vector<uint8_t> data = GrayInScans(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TJPEGImage jpeg;
        jpeg.LoadFromMemory(data, "gray.jpg");
        benchmark::DoNotOptimize(jpeg.Width());
    }
}
BENCHMARK(BM_DecodeGrayInScans)->Arg(6)->Arg(27)->Unit(benchmark::kMillisecond);

// ---- What each kind of scan costs, for the weights of the work budget (jpeg_work.h) ----
//
// A flat 2048 x 2048 gray picture (65536 blocks) in scan scripts that differ in one kind of scan:
// the coded data of a flat picture costs next to nothing, so the differences between the times,
// divided by the extra scans and the blocks, are the costs per block that no amount of data
// bounds. Arguments: the script, and 1 for arithmetic coding.

enum TWeighedScript {
    kBaseline,         // one sequential scan
    kDcAndAc,          // DC first, AC first 1-63: the least a progressive picture has
    kDcRefined,        // DC first at Al 9 and 9 DC refinements, then AC first 1-63
    kAcRefined,        // DC first, AC first 1-63 at Al 9 and 9 full-band refinements
    kAcSingle,         // DC first and 63 AC first scans of one coefficient each
    kAcSingleRefined,  // the 316 scans of GrayScanScript: 63 first, 252 refinements, 1 each
};

std::vector<TJpegScan> WeighedScript(TWeighedScript script) {
    std::vector<TJpegScan> scans;
    switch (script) {
        case kBaseline:
            break;
        case kDcAndAc:
            scans = {{0, 0, 0, 0, 0}, {0, 1, 63, 0, 0}};
            break;
        case kDcRefined:
            scans.push_back({0, 0, 0, 0, 9});
            for (int al = 8; al >= 0; --al) scans.push_back({0, 0, 0, al + 1, al});
            scans.push_back({0, 1, 63, 0, 0});
            break;
        case kAcRefined:
            scans = {{0, 0, 0, 0, 0}, {0, 1, 63, 0, 9}};
            for (int al = 8; al >= 0; --al) scans.push_back({0, 1, 63, al + 1, al});
            break;
        case kAcSingle:
            scans.push_back({0, 0, 0, 0, 0});
            for (int k = 1; k <= 63; ++k) scans.push_back({0, k, k, 0, 0});
            break;
        case kAcSingleRefined:
            scans = GrayScanScript(316);
            break;
    }
    return scans;
}

// A gray picture, flat at quality 90 or noise at quality 100 (nearly every coefficient not 0).
std::vector<uint8_t> WeighedGray(int side, const std::vector<TJpegScan>& scans, bool arithmetic,
                                 bool noise) {
    TJpegFile f;
    f.Width = side;
    f.Height = side;
    f.Components = 1;
    f.Quality = noise ? 100 : 90;
    f.Arithmetic = arithmetic;
    f.Scans = scans;
    f.Pixel = [noise](int x, int y) {
        const uint32_t h = (uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u) * 2654435761u;
        return std::array<uint8_t, 4>{noise ? uint8_t(h >> 24) : uint8_t{128}, 0, 0, 0};
    };
    return WriteJpeg(f);
}

// Decodes the picture with libjpeg alone, without the budget, which refuses most of these files.
// A fault of libjpeg's ends the program: these files are valid.
void DecodeEachTime(benchmark::State& state, const std::vector<uint8_t>& data) {
    state.counters["file_KiB"] = double(data.size()) / 1024;
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        std::vector<uint8_t> row(size_t{info.output_width} * info.output_components);
        while (info.output_scanline < info.output_height) {
            JSAMPROW address = row.data();
            jpeg_read_scanlines(&info, &address, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(row.data());
    }
}

// The 14 KB flat 2048 x 2048 gray picture in 316 scans through the loader's decoder: refused by
// the budget (decoded in full, BM_ScanKindCost/5/0, it costs the time of some 70 single passes).
void BM_Refuse316Scans(benchmark::State& state) {
    RefuseEachTime(state, WeighedGray(2048, WeighedScript(kAcSingleRefined), false, false));
}
BENCHMARK(BM_Refuse316Scans)->Unit(benchmark::kMillisecond);

void BM_ScanKindCost(benchmark::State& state) {
    const auto script = static_cast<TWeighedScript>(state.range(0));
    DecodeEachTime(state, WeighedGray(2048, WeighedScript(script), state.range(1) != 0, false));
}
BENCHMARK(BM_ScanKindCost)
    ->ArgsProduct({{kBaseline, kDcAndAc, kDcRefined, kAcRefined, kAcSingle, kAcSingleRefined},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same on noise, where the coded data is large: what a coefficient that is not 0 adds to a
// block of a scan (data included, so an upper bound for the coefficient's own work).
void BM_ScanKindCostOnNoise(benchmark::State& state) {
    const auto script = static_cast<TWeighedScript>(state.range(0));
    DecodeEachTime(state, WeighedGray(1024, WeighedScript(script), state.range(1) != 0, true));
}
BENCHMARK(BM_ScanKindCostOnNoise)
    ->ArgsProduct({{kBaseline, kDcAndAc, kAcRefined}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
