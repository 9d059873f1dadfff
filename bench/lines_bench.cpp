// Lines drawn by ours (TGameDevice::DrawLine into the 640 x 480 R5G6B5 back buffer): 1,000 seeded
// lines of 10 to 200 pixels in every direction, colours running along each, in additive light.
// Prints the time per frame and the pixels lit.
//
//   lines_bench [benchmark flags]
//   lines_bench --frames=N      N frames inside LinesBenchFrames, for callgrind
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "support/bench_device.h"

namespace {

struct TLine {
    float X0, Y0, X1, Y1;
    TArgb Color0, Color1;
};

std::vector<TLine> MakeLines() {
    std::mt19937 random(20240612u);
    std::uniform_real_distribution<float> x(0, kScreenW), y(0, kScreenH), angle(0, 6.2831853f);
    std::uniform_real_distribution<float> length(10, 200);
    std::vector<TLine> lines;
    for (int i = 0; i < 1000; ++i) {
        const float x0 = x(random), y0 = y(random), a = angle(random), l = length(random);
        lines.push_back({x0, y0, x0 + l * std::cos(a), y0 + l * std::sin(a),
                         static_cast<TArgb>(random()) | 0x80000000u,
                         static_cast<TArgb>(random()) | 0x80000000u});
    }
    return lines;
}

class TLinesFrame {
  public:
    TLinesFrame() : lines_(MakeLines()) { device_.Gfx().SetBlend(TBlendKind::Additive); }
    void Draw() {
        TGameDevice& d = device_.Gfx();
        d.Clear(0xFF000000u);
        d.BeginScene();
        for (const TLine& l : lines_) d.DrawLine(l.X0, l.Y0, l.X1, l.Y1, l.Color0, l.Color1);
        d.EndScene();
        device_.BackBuffer();  // the frame is done when it can be read
    }
    uint64_t LitPixels() const { return device_.Stats().GeneralPixels; }

  private:
    TBenchDevice device_;
    std::vector<TLine> lines_;
};

void BM_Lines(benchmark::State& state) {
    TLinesFrame frame;
    frame.Draw();
    const uint64_t before = frame.LitPixels();
    for (auto _ : state) frame.Draw();
    state.counters["lit_px"] =
        static_cast<double>(frame.LitPixels() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Lines)->Unit(benchmark::kMillisecond);

}  // namespace

// The frames that callgrind counts: collection is switched on inside this function only.
extern "C" __attribute__((noinline)) void LinesBenchFrames(TLinesFrame* frame, int frames) {
    for (int i = 0; i < frames; ++i) frame->Draw();
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            const int frames = std::atoi(argv[i] + 9);
            TLinesFrame frame;
            frame.Draw();
            const uint64_t before = frame.LitPixels();
            LinesBenchFrames(&frame, frames);
            std::printf("%d frames of 1000 lines, %llu lit pixels per frame\n", frames,
                        static_cast<unsigned long long>((frame.LitPixels() - before) /
                                                        static_cast<uint64_t>(frames)));
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
