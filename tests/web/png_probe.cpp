// What LoadTexture hands the device for each PNG file of a folder, one line a file in name order:
// "<name> <width>x<height> <texels in hex>" (the 32-bit texels as the loader writes them, row by
// row), or "<name> error: <message>". Files named key-*.png are loaded with the colour key
// (10, 20, 30). Built for Linux and for the browser, so that the browser test compares the two
// line by line.
//
// Usage: png_probe <folder>   (in the browser: the folder /pictures)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gfx/texture_loader.h"
#include "tests/support/idle_gfx_device.h"

namespace fs = std::filesystem;

namespace {

constexpr TArgb KeyColour = 0x000A141Eu;

// A device that keeps the texels the loader writes into its textures.
class TTexelRecorder : public TIdleGfxDevice {
  public:
    PTextureInfo CreateTexture(int32_t Width, int32_t Height) override {
        auto* t = new TTextureInfo;
        t->Width = t->TexWidth = Width;
        t->Height = t->TexHeight = Height;
        return t;
    }
    bool FreeTexture(PTextureInfo Tex) override {
        delete Tex;
        return Tex != nullptr;
    }
    bool WriteTexture(PTextureInfo, const void* Pixels, int32_t Width, int32_t Height,
                      int32_t BitDepth, int32_t Pitch, const TArgb*) override {
        if (BitDepth != 32) {
            texels = "written at " + std::to_string(BitDepth) + " bits";
            return true;
        }
        texels.clear();
        const auto* rows = static_cast<const uint8_t*>(Pixels);
        for (int32_t y = 0; y < Height; ++y) {
            const uint8_t* row = rows + static_cast<ptrdiff_t>(y) * Pitch;
            for (int32_t x = 0; x < Width; ++x) {
                uint32_t p;
                std::memcpy(&p, row + 4 * x, 4);
                char hex[10];
                std::snprintf(hex, sizeof hex, "%08x", p);
                texels += hex;
            }
        }
        return true;
    }
    std::string texels;
};

std::string Probe(const std::string& name) {
    TTexelRecorder device;
    try {
        const bool keyed = name.starts_with("key-");
        PTextureInfo t = LoadTextureEx(device, name, keyed, KeyColour);
        if (t == nullptr) return name + " no texture";
        const std::string line = name + " " + std::to_string(t->Width) + "x" +
                                 std::to_string(t->Height) + " " + device.texels;
        device.FreeTexture(t);
        return line;
    } catch (const std::exception& e) {
        return name + " error: " + e.what();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? argv[1] : "/pictures";
    // Named as they are in the folder, so that messages read the same in both builds.
    fs::current_path(folder);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().extension() == ".png") files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) std::printf("%s\n", Probe(file).c_str());
    std::printf("done %zu\n", files.size());
    std::fflush(stdout);
    return 0;
}
