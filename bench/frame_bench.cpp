// The maze frame, recorded from one real tick of the frame routine, drawn three ways in one run:
// replayed through the library's TD3DDevice on the software Direct3D 9, by SDL2's software
// renderer on the same draw list, and as the plain stores of the same spans. Prints the ratios at
// the end.
//
//   frame_bench [benchmark flags]          the timings and the ratios
//   frame_bench --check                    the two images compared, and pixels per frame
//   frame_bench --frames=N --draw=d3d|sdl|floor [--player=X]
//                                          N frames inside MazeBenchFrames, for callgrind
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "support/d3d_frame.h"
#include "support/frame_scene.h"
#include "support/image_compare.h"
#include "support/sdl_frame.h"
#include "support/store_floor.h"

namespace {

// Every scene is recorded at this one y, so Scene() can key its cache on x alone; a second y would
// need a wider key.
constexpr int32_t kPlayerY = 240;

// Records the scene for an x on first request and returns the stored one afterwards, so the
// backends compared at a position work from the same recording. A std::map does not move its
// elements when it grows, so references handed out earlier stay valid as other positions are
// added.
const TFrameScene& Scene(int64_t playerX) {
    static std::map<int64_t, TFrameScene> scenes;
    auto it = scenes.find(playerX);
    if (it == scenes.end())
        it = scenes.emplace(playerX, RecordFrameScene(static_cast<int32_t>(playerX), kPlayerY))
                 .first;
    return it->second;
}

void BM_D3DFrame(benchmark::State& state) {
    TD3DFrame frame(Scene(state.range(0)));
    // One draw before the loop keeps first-frame work out of the timings. The counters are read
    // only after it, so its pixels do not enter the per-frame averages either.
    frame.Draw();
    const TSoftwareDrawStats before = frame.Device().Stats();
    for (auto _ : state) {
        frame.Draw();
        // Makes the compiler assume that all memory is observed here, so the pixel stores of a
        // frame cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
    const TSoftwareDrawStats after = frame.Device().Stats();
    // The library picks the iteration count, so the running totals are divided by it: a growth of
    // 3,000,000 pixels over 1000 iterations reports 3000 per frame.
    const double frames = static_cast<double>(state.iterations());
    state.counters["drawn_px"] =
        static_cast<double>(after.DrawnPixels() - before.DrawnPixels()) / frames;
    state.counters["general_px"] =
        static_cast<double>(after.GeneralPixels - before.GeneralPixels) / frames;
}

// The same frame after SetBlendMode(1) (alpha test) or SetBlendMode(2) (alpha blending).
void BM_D3DFrameBlendMode(benchmark::State& state) {
    // The argument is the blend mode here, not a player position; the scene stays at x 320.
    TD3DFrame frame(Scene(320), static_cast<uint8_t>(state.range(0)));
    frame.Draw();
    for (auto _ : state) {
        frame.Draw();
        benchmark::ClobberMemory();
    }
}

void BM_SdlFrame(benchmark::State& state) {
    TSdlFrame frame(Scene(state.range(0)));
    frame.Draw();
    for (auto _ : state) {
        frame.Draw();
        benchmark::ClobberMemory();
    }
}

void BM_StoreFloor(benchmark::State& state) {
    TStoreFloor floor(Scene(state.range(0)));
    floor.Draw();
    for (auto _ : state) {
        floor.Draw();
        benchmark::ClobberMemory();
    }
    // Not divided by the iterations: Check() reads the same two figures from a floor it has not
    // drawn.
    state.counters["spans"] = static_cast<double>(floor.SpanCount());
    state.counters["span_px"] = static_cast<double>(floor.SpanPixels());
}

// The argument becomes part of the run's name, as in "BM_D3DFrame/320", which PrintRatios()
// rebuilds to look up the time. Names, arguments and the microsecond unit must therefore change
// together with it, since the times are kept in the benchmark's own unit and printed as us.
BENCHMARK(BM_D3DFrame)->Arg(320)->Arg(178)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_D3DFrameBlendMode)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlFrame)->Arg(320)->Arg(178)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFloor)->Arg(320)->Arg(178)->Unit(benchmark::kMicrosecond);

// Keeps the CPU time per frame of every benchmark (the median when repeated) for the ratios. CPU
// time rather than wall time: the machine is shared, and waiting for a core is no one's cost.
class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // The run name carries no aggregate suffix, so a median is filed under the same key as
            // the single runs it sums up.
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") {
                    times_[name] = r.GetAdjustedCPUTime();
                    medians_[name] = true;
                }
            } else if (!medians_[name]) {
                // Without repetitions this is the only source of a time. Once a median is stored,
                // the flag stops single runs from replacing it; for a new name the lookup creates
                // the flag as false.
                times_[name] = r.GetAdjustedCPUTime();
            }
        }
    }
    void PrintRatios() const {
        for (const char* player : {"320", "178"}) {
            const auto get = [&](const char* bench) {
                const auto it = times_.find(std::string(bench) + "/" + player);
                // A benchmark left out by a filter has no entry and counts as 0.
                return it == times_.end() ? 0.0 : it->second;
            };
            const double ours = get("BM_D3DFrame"), sdl = get("BM_SdlFrame"),
                         floor = get("BM_StoreFloor");
            // Our time is the divisor of the first ratio, so a position without it is skipped.
            // With ours 50, SDL2 600 and the floor 20, the line shows 12.0 and 2.50; a missing
            // floor shows 0.00.
            if (ours <= 0) continue;
            std::printf(
                "player x %s, CPU time per frame: ours %.1f us, SDL2 %.1f us, store floor "
                "%.1f us; SDL2 / ours = %.1f (target >= 10), ours / floor = %.2f "
                "(target <= 3)\n",
                player, ours, sdl, floor, sdl / ours, floor > 0 ? ours / floor : 0.0);
        }
    }

  private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

// The frames that callgrind counts: collection is switched on inside this function only.
extern "C" __attribute__((noinline)) void MazeBenchFrames(void (*draw)(void*), void* context,
                                                          int frames) {
    for (int i = 0; i < frames; ++i) draw(context);
}

// Gives each frame type the plain function pointer that MazeBenchFrames takes. The cast is
// unchecked, so p must point to the very T of the instantiation.
template <class T>
void DrawOne(void* p) {
    static_cast<T*>(p)->Draw();
}

// Recording the scene, building the frame and the first draw all happen before MazeBenchFrames, so
// callgrind does not count them. Returns the exit status: 2 for an unknown or omitted --draw.
int CountFrames(int frames, const std::string& what, int64_t player) {
    const TFrameScene& scene = Scene(player);
    if (what == "d3d") {
        TD3DFrame f(scene);
        f.Draw();
        MazeBenchFrames(&DrawOne<TD3DFrame>, &f, frames);
    } else if (what == "sdl") {
        TSdlFrame f(scene);
        f.Draw();
        MazeBenchFrames(&DrawOne<TSdlFrame>, &f, frames);
    } else if (what == "floor") {
        TStoreFloor f(scene);
        f.Draw();
        MazeBenchFrames(&DrawOne<TStoreFloor>, &f, frames);
    } else {
        std::fprintf(stderr, "--draw must be d3d, sdl or floor\n");
        return 2;
    }
    return 0;
}

int Check() {
    int status = 0;
    for (int64_t player : {320, 178}) {
        const TFrameScene& scene = Scene(player);
        TD3DFrame ours(scene);
        // Read before the only draw, unlike in the benchmark, so the differences describe exactly
        // one frame, its clear included.
        const TSoftwareDrawStats before = ours.Device().Stats();
        ours.Draw();
        const TSoftwareDrawStats after = ours.Device().Stats();
        TSdlFrame sdl(scene);
        sdl.Draw();
        TStoreFloor floor(scene);
        const TSoftwareBackBuffer bb = ours.Device().BackBuffer();
        const SDL_Surface* s = sdl.Target();
        // Each image is passed with its own pitch, as their rows may be padded differently.
        const TFrameComparison c =
            CompareFrames565(bb.Pixels, bb.Pitch, static_cast<const uint8_t*>(s->pixels), s->pitch,
                             kScreenW, kScreenH);
        std::printf(
            "player (%lld, %d): %d sprites, %d polygons; ours drew %llu pixels "
            "(%llu filled, %llu copied, %llu general) after a %llu-pixel clear; "
            "the store floor has %zu spans of %llu pixels\n",
            static_cast<long long>(player), kPlayerY, scene.Sprites, scene.Polygons,
            static_cast<unsigned long long>(after.DrawnPixels() - before.DrawnPixels()),
            static_cast<unsigned long long>(after.FilledPixels - before.FilledPixels),
            static_cast<unsigned long long>(after.CopiedPixels - before.CopiedPixels),
            static_cast<unsigned long long>(after.GeneralPixels - before.GeneralPixels),
            static_cast<unsigned long long>(after.ClearedPixels - before.ClearedPixels),
            floor.SpanCount(), static_cast<unsigned long long>(floor.SpanPixels()));
        std::printf("  ours vs SDL2: %lld pixels differ, %lld of them away from edges\n",
                    static_cast<long long>(c.Different),
                    static_cast<long long>(c.DifferentAwayFromEdges));
        // Differences at edges are only printed. One away from them fails the check, but the loop
        // goes on so that both positions are reported.
        if (c.DifferentAwayFromEdges != 0) status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    std::string what;
    int64_t player = 320;
    for (int i = 1; i < argc; ++i) {
        // Acts as soon as it is met, so arguments after it are not looked at.
        if (std::strcmp(argv[i], "--check") == 0) return Check();
        // The 9 is the length of "--frames=". Text that is not a number gives 0, which leads on to
        // the benchmarks.
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atoi(argv[i] + 9);
        if (std::strncmp(argv[i], "--draw=", 7) == 0) what = argv[i] + 7;
        if (std::strncmp(argv[i], "--player=", 9) == 0) player = std::atoll(argv[i] + 9);
    }
    if (frames > 0) return CountFrames(frames, what, player);

    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows. Anything left ends the run with 1, including
    // --draw or --player given without a positive --frames.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, which fills the reporter's times through ReportRuns().
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
