// One whole tick of the program: RenderFrame, with the tile sheet loaded, drawing the 651 calls
// through TD3DDevice on the software Direct3D 9 and presenting to a window without a display.
// The timer ticks every 10 ms, so a tick has to take well under that.
//
// With a display (DISPLAY set, e.g. under Xvfb) a second figure: the program's own loop, form,
// timer and SDL presenter run for a few seconds, full screen on whatever screen the display has
// (named in the label), and the ticks per second they keep.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/form1.h"
#include "app/frame.h"
#include "gfx/d3d_device.h"
#include "platform/forms/application.h"
#include "platform/windows/window.h"

namespace {

// The folder holding tiles.bmp, where the program runs. Named by the build: the compiler cache
// may give this file a name relative to the build folder.
std::filesystem::path AssetsFolder() {
    return MAZE_ASSETS_DIR;
}

void BM_Tick(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(AssetsFolder());
    TWindow window(RECT{436, 308, 755, 508});
    TD3DDevice device(&window);
    device.Init(640, 480, 16, true);
    ResetScene();
    Device = &device;
    RenderFrame();  // the first tick loads the sheet and builds the map
    if (TilesTex == nullptr) state.SkipWithError("tiles.bmp did not load");
    for (auto _ : state) {
        RenderFrame();
    }
    ResetScene();
    Device = nullptr;
    device.Shutdown();
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

// The program as a user runs it, for TickSeconds, counting the ticks.
void BM_TicksPerSecondOnDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display (DISPLAY is not set)");
        return;
    }
    constexpr double TickSeconds = 5.0;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(AssetsFolder());
    for (auto _ : state) {
        ResetScene();
        Application->Initialize();
        Application->CreateForm(Form1);
        int64_t ticks = 0;
        std::chrono::steady_clock::time_point first;
        double seconds = 0;
        Form1->Timer1->OnTimer = [&](TObject* Sender) {
            if (ticks == 0) {
                first = std::chrono::steady_clock::now();
                SDL_DisplayMode mode{};
                if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
                    state.SetLabel("screen " + std::to_string(mode.w) + "x" +
                                   std::to_string(mode.h) + "x" +
                                   std::to_string(SDL_BITSPERPIXEL(mode.format)));
                }
            }
            Form1->Timer1Timer(Sender);
            ++ticks;
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
            if (seconds >= TickSeconds) Form1->Close();
        };
        Application->Run();
        state.SetIterationTime(seconds);
        state.counters["ticks_per_second"] = static_cast<double>(ticks - 1) / seconds;
        delete Device;
        Device = nullptr;
        ResetScene();
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_TicksPerSecondOnDisplay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
