// The frames the browser test expects, drawn on Linux by the same library: TD3DDevice on the
// software Direct3D 9, presented to a window without a display, written as raw RGBA files (640 x
// 480 x 4 bytes, top row first), and the error line the desktop writes for a broken tile sheet.
//
// Usage: frame_dump <tiles.bmp> <broken tiles.bmp> <output folder>
// Writes start.rgba (the first frame), left.rgba (Left held until the player stops at x 178, then
// let go), key2.rgba and key3.rgba (blend modes 1 and 2 chosen there, as keys 2 and 3 do), and
// broken.txt (the report's lines for a few ticks with the broken sheet, then its end).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame.h"
#include "gfx/d3d_device.h"
#include "platform/forms/application.h"
#include "platform/windows/frame_rgba.h"
#include "platform/windows/key_state.h"
#include "platform/windows/virtual_keys.h"
#include "platform/windows/window.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t WallStopX = 178;  // the first wall left of the start stops the player here
constexpr int BrokenTicks = 5;

// A scene in a folder of its own that holds the sheet as ./tiles.bmp, drawn through a device on
// a window without a display, as the program's main form sets it up.
class TDumpScene {
  public:
    TDumpScene(const fs::path& sheet, const fs::path& folder) : previous_(fs::current_path()) {
        fs::create_directories(folder);
        fs::copy_file(sheet, folder / "tiles.bmp", fs::copy_options::overwrite_existing);
        fs::current_path(folder);
        ReleaseAllAsyncKeys();
        ResetScene();
        if (!device_.Init(640, 480, 16, true)) throw std::runtime_error("the device did not start");
        Device = &device_;
    }
    ~TDumpScene() {
        ResetScene();
        Device = nullptr;
        device_.Shutdown();
        ReleaseAllAsyncKeys();
        fs::current_path(previous_);
    }

    // One tick as the timer runs it: an error that escapes goes to the application's report.
    void Tick() {
        try {
            RenderFrame();
        } catch (...) {
            Application->HandleException(nullptr);
        }
    }
    void Write(const fs::path& file) const {
        std::vector<uint8_t> rgba;
        FrameToRgba(window_.LastFrame().View(), rgba);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(rgba.data()),
                  static_cast<std::streamsize>(rgba.size()));
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }

  private:
    fs::path previous_;
    TWindow window_{RECT{436, 308, 755, 508}};
    TD3DDevice device_{&window_};
};

void DumpFrames(const fs::path& sheet, const fs::path& out) {
    TDumpScene scene(sheet, out / "work");
    scene.Tick();
    scene.Tick();
    scene.Write(out / "start.rgba");

    SetAsyncKeyHeld(VK_LEFT, true);
    int32_t before = 0;
    do {
        before = PlayerX;
        scene.Tick();
    } while (PlayerX != before);
    SetAsyncKeyHeld(VK_LEFT, false);
    if (PlayerX != WallStopX) {
        throw std::runtime_error("holding Left stopped the player at x " + std::to_string(PlayerX) +
                                 ", not at the wall's " + std::to_string(WallStopX));
    }
    scene.Tick();
    scene.Write(out / "left.rgba");

    Device->SetBlendMode(1);
    scene.Tick();
    scene.Write(out / "key2.rgba");
    Device->SetBlendMode(2);
    scene.Tick();
    scene.Write(out / "key3.rgba");
}

void DumpBrokenReport(const fs::path& sheet, const fs::path& out) {
    std::ostringstream lines;
    Application->SetErrorOutput(lines);
    {
        TDumpScene scene(sheet, out / "work-broken");
        for (int i = 0; i < BrokenTicks; ++i) scene.Tick();
    }
    Application->ErrorReport().Flush();
    std::ofstream(out / "broken.txt") << lines.str();
    Application->SetErrorOutput(std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: frame_dump <tiles.bmp> <broken tiles.bmp> <output folder>\n");
        return 2;
    }
    try {
        const fs::path out = fs::absolute(argv[3]);
        fs::create_directories(out);
        DumpFrames(fs::absolute(argv[1]), out);
        DumpBrokenReport(fs::absolute(argv[2]), out);
        fs::remove_all(out / "work");
        fs::remove_all(out / "work-broken");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frame_dump: %s\n", e.what());
        return 1;
    }
    return 0;
}
