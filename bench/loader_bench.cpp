// The JPEG decoder's work budget: how long the refusal of a costly file takes (the goal is at
// most 0.1 s) and how much memory it takes (the goal is at most 64 MiB), beside the decoding of
// ordinary textures for scale.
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

void BM_RefuseCostlyFile(benchmark::State& state) {
    const std::vector<uint8_t>& data = CostlyFile();
    state.counters["file_KiB"] = double(data.size()) / 1024;
    for (auto _ : state) {
        if (!Refused(data)) {
            state.SkipWithError("the costly file was decoded");
            return;
        }
    }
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

// For scale: ordinary pictures decoded in full. Arguments: side, progressive.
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
    ->Unit(benchmark::kMillisecond);

// The costliest files still accepted: the same picture in 80 scans, 81 decodes of its 262144
// blocks, just within the budget; and for comparison 6 scans, as a standard script writes.
void BM_DecodeGrayInScans(benchmark::State& state) {
    const std::vector<uint8_t> data = GrayInScans(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TJPEGImage jpeg;
        jpeg.LoadFromMemory(data, "gray.jpg");
        benchmark::DoNotOptimize(jpeg.Width());
    }
}
BENCHMARK(BM_DecodeGrayInScans)->Arg(6)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
