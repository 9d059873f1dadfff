// Sprites drawn by ours (TD3DDevice::DrawSprite into the 640 x 480 R5G6B5 back buffer) beside
// the peers, in one run, on the same seeded sprite lists and the same quads: SDL2's software
// renderer, pixman, llvmpipe through OSMesa, and Skia (a Node script of its own, see
// support/skia_peer.h, whose frames and timings are read from SPRITE_SKIA_DIR when it is set).
// Prints a table of time per frame, covered pixels and ratios at the end.
//
//   sprites_bench [benchmark flags]        the timings, the 5 ms searches (W5, by CPU and by
//                                          wall time) and the table
//   sprites_bench --check                  covered pixels and each peer's difference to ours
//   sprites_bench --isa                    the instruction sets this process may use
//   sprites_bench --export=DIR             the sprite lists for the Skia script
//   sprites_bench --bands [flags]          ours on 1, 2, 3, 4 and 8 band threads: time per frame
//                                          and each thread's share of the pixels
//   sprites_bench --frames=N --list=W1 --renderer=ours|sdl|pixman|gl [--sprites=N]
//                                          N frames inside SpriteBenchFrames, for callgrind
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d9/software_hooks.h"
#include "support/bench_device.h"
#include "support/image_compare.h"
#include "support/skia_peer.h"
#include "support/sprite_lists.h"
#include "support/sprite_renderer.h"

namespace {

const char* const kLists[] = {"W1", "W2", "W2b", "W3", "P"};
const char* const kRenderers[] = {"ours", "sdl", "pixman", "gl"};
constexpr double kBudgetMs = 5.0;
constexpr int32_t kMostSprites = 40000;  // the W5 search stops there
constexpr int32_t kCountedW5Sprites = 1000;

std::string SkiaDir() {
    const char* dir = std::getenv("SPRITE_SKIA_DIR");
    return dir == nullptr ? "" : dir;
}

// What Skia's frame leaves out of a list: it draws no Bright.
std::string SkiaCaveat(const TSpriteList& list) {
    for (const TSpriteDraw& s : list.Sprites)
        if (s.Bright != 255) return "Bright not drawn (canvas has no tint)";
    return {};
}

const TSpriteList& List(const std::string& name, int32_t count) {
    static std::map<std::pair<std::string, int32_t>, TSpriteList> lists;
    auto it = lists.find({name, count});
    if (it == lists.end())
        it = lists.emplace(std::pair{name, count}, MakeSpriteList(name, count)).first;
    return it->second;
}

uint64_t Covered(const TSpriteList& list) {
    static std::map<const TSpriteList*, uint64_t> covered;
    auto it = covered.find(&list);
    if (it == covered.end()) it = covered.emplace(&list, CoveredPixels(list)).first;
    return it->second;
}

std::string RendererLabel(const std::string& r) {
    if (r != "gl") return r;
    const char* threads = std::getenv("LP_NUM_THREADS");
    return threads ? "gl (LP_NUM_THREADS=" + std::string(threads) + ")" : "gl";
}

void BM_Sprites(benchmark::State& state, const std::string& listName, const std::string& r) {
    const TSpriteList& list = List(listName, DefaultSpriteCount(listName));
    const auto renderer = MakeSpriteRenderer(r, list.Texture);
    renderer->Draw(list);
    for (auto _ : state) {
        renderer->Draw(list);
        benchmark::ClobberMemory();
    }
    state.counters["covered_px"] = static_cast<double>(Covered(list));
    const std::string caveat = renderer->Caveat(list);
    if (!caveat.empty()) state.SetLabel(caveat);
}

// Ours drawing list on a given number of band threads: the time per frame, and per thread the
// share of the frame's pixels it drew (thread 0 is the caller's) and the pieces it took.
void BM_Bands(benchmark::State& state, const std::string& listName, int32_t threads) {
    const TSpriteList& list = List(listName, DefaultSpriteCount(listName));
    const auto renderer = MakeSpriteRenderer("ours", list.Texture);
    if (!renderer->SetBandThreads(threads)) {
        state.SkipWithError("no band count");
        return;
    }
    renderer->Draw(list);  // the frame after this one is held and banded
    std::vector<double> pixels(static_cast<size_t>(threads)), pieces(pixels.size());
    int64_t frames = 0;
    for (auto _ : state) {
        renderer->Draw(list);
        benchmark::ClobberMemory();
        const std::vector<TSoftwareBandShare> shares = renderer->BandShares();
        for (size_t i = 0; i < shares.size() && i < pixels.size(); ++i) {
            pixels[i] += static_cast<double>(shares[i].Pixels);
            pieces[i] += shares[i].Pieces;
        }
        ++frames;
    }
    double total = 0;
    for (const double p : pixels) total += p;
    for (size_t i = 0; i < pixels.size() && total > 0; ++i) {
        state.counters["t" + std::to_string(i) + "_share"] = pixels[i] / total;
        state.counters["t" + std::to_string(i) + "_pieces"] =
            pieces[i] / static_cast<double>(frames);
    }
}

int RunBands(int argc, char** argv) {
    for (const char* l : {"W1", "W3"})
        for (const int32_t threads : {1, 2, 3, 4, 8})
            benchmark::RegisterBenchmark(
                (std::string("bands/") + l + "/" + std::to_string(threads)).c_str(), BM_Bands,
                std::string(l), threads)
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct TFrameTimes {
    double WallMs = 0, CpuMs = 0;  // process CPU: the sum over all threads of the process
};

constexpr int kWarmUpFrames = 3;
constexpr int kTimedFrames = 9;

// The median wall and process CPU milliseconds of one frame of the first count sprites, each
// over kTimedFrames frames drawn after kWarmUpFrames untimed ones (caches, thread pools, buffers
// grown to the count). The median, unlike the least, does not reward a frame that happened to
// miss work that other frames do.
TFrameTimes MedianFrame(TSpriteRenderer& renderer, const TSpriteList& all, int32_t count) {
    const TSpriteList list = FirstSprites(all, static_cast<size_t>(count));
    for (int i = 0; i < kWarmUpFrames; ++i) renderer.Draw(list);
    double wall[kTimedFrames], cpu[kTimedFrames];
    for (int i = 0; i < kTimedFrames; ++i) {
        const double startWall = WallMs(), startCpu = ProcessCpuMs();
        renderer.Draw(list);
        cpu[i] = ProcessCpuMs() - startCpu;
        wall[i] = WallMs() - startWall;
    }
    std::nth_element(wall, wall + kTimedFrames / 2, wall + kTimedFrames);
    std::nth_element(cpu, cpu + kTimedFrames / 2, cpu + kTimedFrames);
    return {wall[kTimedFrames / 2], cpu[kTimedFrames / 2]};
}

// The most W5 sprites whose median frame fits kBudgetMs by the chosen clock: doubling from 16
// while it fits, then bisection of the last interval to 2 %. Each step keeps the count that fit
// and the count that did not, so the answer lies between two measured counts whatever the noise.
int32_t MostSpritesWithin(TSpriteRenderer& renderer, const TSpriteList& all, bool byWall) {
    const auto fits = [&](int32_t count) {
        const TFrameTimes t = MedianFrame(renderer, all, count);
        return (byWall ? t.WallMs : t.CpuMs) <= kBudgetMs;
    };
    int32_t fit = 0, over = 16;
    while (over < kMostSprites && fits(over)) {
        fit = over;
        over = std::min(kMostSprites, over * 2);
    }
    if (over == kMostSprites && fits(over)) return over;
    while (over - fit > std::max(2, fit / 50)) {
        const int32_t mid = fit + (over - fit) / 2;
        (fits(mid) ? fit : over) = mid;
    }
    return fit;
}

// The most W5 sprites drawn within 5 ms per frame, by process CPU time (steady on a shared
// machine; for llvmpipe the sum over its threads) and by wall time (what a frame takes, each
// thread of llvmpipe counted once).
void BM_SpritesIn5ms(benchmark::State& state, const std::string& r) {
    const TSpriteList& all = List("W5", kMostSprites);
    const auto renderer = MakeSpriteRenderer(r, all.Texture);
    for (auto _ : state) {
        const int32_t byCpu = MostSpritesWithin(*renderer, all, false);
        const int32_t byWall = MostSpritesWithin(*renderer, all, true);
        const TFrameTimes t = MedianFrame(*renderer, all, std::max(byCpu, 1));
        state.SetIterationTime(t.CpuMs / 1000.0);
        state.counters["sprites"] = byCpu;
        state.counters["sprites_wall"] = byWall;
        state.counters["wall_ms"] = t.WallMs;
        state.counters["covered_px"] =
            static_cast<double>(CoveredPixels(FirstSprites(all, static_cast<size_t>(byCpu))));
    }
}

// Keeps the wall and the process CPU time per frame (the medians when repeated) and the counters
// for the table. CPU time is the steadier on a shared machine; for llvmpipe on several threads it
// is the sum over its threads, and wall time is what a frame takes.
class TTableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (!median && medians_[name]) continue;
            medians_[name] = medians_[name] || median;
            TFigures& f = figures_[name];
            f.Ms = run.GetAdjustedRealTime();
            // The 5 ms searches time themselves: their manual time is CPU time per frame.
            f.CpuMs = name.rfind("W5/", 0) == 0 ? f.Ms : run.GetAdjustedCPUTime();
            for (const auto& [key, c] : run.counters) f.Counters[key] = c.value;
        }
    }
    void PrintTable() const {
        const auto skia = ReadSkiaFigures(SkiaDir());
        std::printf("\n%-5s %-22s %10s %10s %11s %9s %10s %10s\n", "list", "renderer", "wall ms",
                    "CPU ms", "covered px", "px/CPU us", "wall/ours", "CPU/ours");
        for (const char* list : kLists) {
            const auto ours = figures_.find(std::string(list) + "/ours");
            for (const char* r : kRenderers) {
                const auto it = figures_.find(std::string(list) + "/" + r);
                if (it == figures_.end()) continue;
                const TFigures& f = it->second;
                const double px = f.Counter("covered_px");
                std::printf(
                    "%-5s %-22s %10.2f %10.2f %11.0f %9.1f %10s %10s\n", list,
                    RendererLabel(r).c_str(), f.Ms, f.CpuMs, px,
                    f.CpuMs > 0 ? px / (f.CpuMs * 1000) : 0.0,
                    ours == figures_.end() ? "-" : Ratio(f.Ms, ours->second.Ms).c_str(),
                    ours == figures_.end() ? "-" : Ratio(f.CpuMs, ours->second.CpuMs).c_str());
            }
            const auto sk = skia.find(list);
            if (sk == skia.end()) continue;
            const auto at = [&](const char* k) {
                const auto it = sk->second.find(k);
                return it == sk->second.end() ? 0.0 : it->second;
            };
            const double px = ours == figures_.end() ? 0.0 : ours->second.Counter("covered_px");
            const double wall = at("wall_ms"), cpu = at("cpu_ms");
            std::printf("%-5s %-22s %10.2f %10.2f %11.0f %9.1f %10s %10s\n", list, "skia", wall,
                        cpu, px, cpu > 0 ? px / (cpu * 1000) : 0.0,
                        ours == figures_.end() ? "-" : Ratio(wall, ours->second.Ms).c_str(),
                        ours == figures_.end() ? "-" : Ratio(cpu, ours->second.CpuMs).c_str());
        }
        const double ours = Counter("W5/ours", "sprites");
        const double oursWall = Counter("W5/ours", "sprites_wall");
        for (const char* r : kRenderers) {
            const auto it = figures_.find(std::string("W5/") + r);
            if (it == figures_.end()) continue;
            const TFigures& f = it->second;
            std::printf(
                "W5    %-22s 32 x 32 sprites within %.1f ms per frame: %6.0f by CPU (%.2f ms CPU, "
                "%.2f ms wall per frame, %.0f covered px), count/ours %s; %6.0f by wall, "
                "count/ours %s\n",
                RendererLabel(r).c_str(), kBudgetMs, f.Counter("sprites"), f.CpuMs,
                f.Counter("wall_ms"), f.Counter("covered_px"),
                Ratio(f.Counter("sprites"), ours).c_str(), f.Counter("sprites_wall"),
                Ratio(f.Counter("sprites_wall"), oursWall).c_str());
        }
        const auto sk = skia.find("W5");
        if (sk != skia.end()) {
            const auto at = [&](const char* k) {
                const auto it = sk->second.find(k);
                return it == sk->second.end() ? 0.0 : it->second;
            };
            std::printf(
                "W5    %-22s 32 x 32 sprites within %.1f ms per frame: %6.0f by CPU (%.2f ms CPU, "
                "%.2f ms wall per frame), count/ours %s; %6.0f by wall, count/ours %s\n",
                "skia", kBudgetMs, at("sprites"), at("cpu_ms"), at("wall_ms"),
                Ratio(at("sprites"), ours).c_str(), at("sprites_wall"),
                Ratio(at("sprites_wall"), oursWall).c_str());
        }
    }

  private:
    struct TFigures {
        double Ms = 0, CpuMs = 0;
        std::map<std::string, double> Counters;
        double Counter(const std::string& k) const {
            const auto it = Counters.find(k);
            return it == Counters.end() ? 0.0 : it->second;
        }
    };
    double Counter(const std::string& name, const std::string& k) const {
        const auto it = figures_.find(name);
        return it == figures_.end() ? 0.0 : it->second.Counter(k);
    }
    static std::string Ratio(double a, double b) {
        if (b <= 0) return "-";
        char s[32];
        std::snprintf(s, sizeof s, "%.3fx", a / b);
        return s;
    }
    std::map<std::string, TFigures> figures_;
    std::map<std::string, bool> medians_;
};

// The frames that callgrind counts: collection is switched on inside this function only.
extern "C" __attribute__((noinline)) void SpriteBenchFrames(TSpriteRenderer* renderer,
                                                            const TSpriteList* list, int frames) {
    for (int i = 0; i < frames; ++i) renderer->Draw(*list);
}

const TSpriteList& ListFor(const std::string& name, int32_t sprites) {
    return name == "W5" ? List(name, sprites) : List(name, DefaultSpriteCount(name));
}

int CountFrames(int frames, const std::string& listName, const std::string& r, int32_t sprites) {
    const TSpriteList& list = ListFor(listName, sprites);
    const auto renderer = MakeSpriteRenderer(r, list.Texture);
    renderer->Draw(list);  // start-up, shader compilation and caches outside the count
    SpriteBenchFrames(renderer.get(), &list, frames);
    std::printf("%s %s: %d frames of %zu sprites, %llu covered pixels per frame\n",
                listName.c_str(), r.c_str(), frames, list.Sprites.size(),
                static_cast<unsigned long long>(Covered(list)));
    return 0;
}

int Check() {
    int status = 0;
    std::vector<std::string> lists(std::begin(kLists), std::end(kLists));
    lists.push_back("W5");
    for (const std::string& name : lists) {
        const TSpriteList& list = ListFor(name, kCountedW5Sprites);
        const auto ours = MakeSpriteRenderer("ours", list.Texture);
        TSpriteList none = FirstSprites(list, 0);
        ours->Draw(none);
        std::vector<uint8_t> empty(static_cast<size_t>(kScreenW) * kScreenH * 2);
        for (int32_t y = 0; y < kScreenH; ++y)
            std::memcpy(empty.data() + static_cast<size_t>(y) * kScreenW * 2,
                        ours->Image().Pixels + static_cast<size_t>(y) * ours->Image().Pitch,
                        kScreenW * 2);
        const uint64_t before = ours->DrawnPixels();
        ours->Draw(list);
        const TImage565 a = ours->Image();
        const double emptyDiff =
            MeanDifference565(a.Pixels, a.Pitch, empty.data(), kScreenW * 2, kScreenW, kScreenH);
        std::printf(
            "%s: %zu sprites, %llu covered pixels (ours drew %llu); ours vs the cleared "
            "frame: mean difference %.2f\n",
            name.c_str(), list.Sprites.size(), static_cast<unsigned long long>(Covered(list)),
            static_cast<unsigned long long>(ours->DrawnPixels() - before), emptyDiff);
        // A peer that cannot draw Bright is held to ours drawn at full brightness.
        TSpriteList fullBright = list;
        for (TSpriteDraw& s : fullBright.Sprites) s.Bright = 255;
        const auto oursFullBright = MakeSpriteRenderer("ours", list.Texture);
        oursFullBright->Draw(fullBright);
        for (const char* r : kRenderers) {
            if (std::string(r) == "ours") continue;
            const auto peer = MakeSpriteRenderer(r, list.Texture);
            peer->Draw(list);
            const std::string caveat = peer->Caveat(list);
            const TImage565 b = peer->Image();
            const TImage565 c = caveat.empty() ? a : oursFullBright->Image();
            const double d =
                MeanDifference565(c.Pixels, c.Pitch, b.Pixels, b.Pitch, kScreenW, kScreenH);
            // An empty or misplaced draw differs about as much as the cleared frame does.
            const bool agrees = d < emptyDiff / 4;
            std::printf("  %-7s mean difference to ours%s %.2f%s%s%s\n", r,
                        caveat.empty() ? "" : " at full brightness", d,
                        agrees ? "" : "  (DISAGREES)", caveat.empty() ? "" : "; ", caveat.c_str());
            if (!agrees) status = 1;
        }
        if (SkiaDir().empty()) continue;
        const auto skia = ReadSkiaFrame565(SkiaDir(), name);
        if (!skia) {
            std::printf("  skia    no frame in %s\n", SkiaDir().c_str());
            status = 1;
            continue;
        }
        const std::string caveat = SkiaCaveat(list);
        const TImage565 c = caveat.empty() ? a : oursFullBright->Image();
        const double d =
            MeanDifference565(c.Pixels, c.Pitch, skia->data(), kScreenW * 2, kScreenW, kScreenH);
        const bool agrees = d < emptyDiff / 4;
        std::printf("  %-7s mean difference to ours%s %.2f%s%s%s\n", "skia",
                    caveat.empty() ? "" : " at full brightness", d, agrees ? "" : "  (DISAGREES)",
                    caveat.empty() ? "" : "; ", caveat.c_str());
        if (!agrees) status = 1;
    }
    std::printf("GL: %s\n", GlRendererDescription().c_str());
    return status;
}

int PrintIsa() {
    __builtin_cpu_init();
    std::printf("this process may use:");
    const std::pair<const char*, bool> sets[] = {{"sse2", __builtin_cpu_supports("sse2")},
                                                 {"sse4.1", __builtin_cpu_supports("sse4.1")},
                                                 {"avx", __builtin_cpu_supports("avx")},
                                                 {"avx2", __builtin_cpu_supports("avx2")},
                                                 {"fma", __builtin_cpu_supports("fma")},
                                                 {"avx512f", __builtin_cpu_supports("avx512f")},
                                                 {"avx512bw", __builtin_cpu_supports("avx512bw")}};
    for (const auto& [name, has] : sets) std::printf(" %s%s", has ? "" : "no-", name);
    static const char* const kSimdNames[] = {"scalar", "sse2", "avx2", "avx512"};
    std::printf(
        "\nours: span routines in %s (chosen at run time; MAZE_SIMD=scalar|sse2|avx2|avx512 "
        "forces one)\n",
        kSimdNames[static_cast<int>(GetSoftwareSimd())]);
    const auto gl = MakeSpriteRenderer("gl", List("W5", 1).Texture);
    std::printf("gl: %s\n", GlRendererDescription().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    int32_t sprites = kCountedW5Sprites;
    std::string list = "W1", renderer = "ours";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) return Check();
        if (std::strcmp(argv[i], "--isa") == 0) return PrintIsa();
        if (std::strcmp(argv[i], "--bands") == 0) {
            std::swap(argv[i], argv[argc - 1]);
            return RunBands(argc - 1, argv);
        }
        if (std::strncmp(argv[i], "--export=", 9) == 0) {
            for (const char* l : kLists)
                WriteSpriteListFile(argv[i] + 9, List(l, DefaultSpriteCount(l)));
            WriteSpriteListFile(argv[i] + 9, List("W5", kMostSprites));
            return 0;
        }
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atoi(argv[i] + 9);
        if (std::strncmp(argv[i], "--list=", 7) == 0) list = argv[i] + 7;
        if (std::strncmp(argv[i], "--renderer=", 11) == 0) renderer = argv[i] + 11;
        if (std::strncmp(argv[i], "--sprites=", 10) == 0) sprites = std::atoi(argv[i] + 10);
    }
    if (frames > 0) return CountFrames(frames, list, renderer, sprites);

    for (const char* l : kLists)
        for (const char* r : kRenderers)
            benchmark::RegisterBenchmark((std::string(l) + "/" + r).c_str(), BM_Sprites,
                                         std::string(l), std::string(r))
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMillisecond);
    for (const char* r : kRenderers)
        benchmark::RegisterBenchmark((std::string("W5/") + r).c_str(), BM_SpritesIn5ms,
                                     std::string(r))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
