#include "sprite_sheet.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "gfx/texture_loader.h"
#include "platform/imaging/bmp_writer.h"
#include "platform/imaging/image_error.h"  // EImageError, raised by the loader

namespace {

// Body colours of the frames: orange, green, blue, pink.
constexpr std::array<TArgb, SheetFrames> Hues = {0xF09030, 0x60D060, 0x5090F0, 0xF070B0};

// Is the point (X, Y) of a frame, in pixels from its top-left corner, inside the creature? A
// round body below two long ears.
bool InsideShape(float X, float Y) {
    const auto inEllipse = [X, Y](float cx, float cy, float rx, float ry) {
        const float dx = (X - cx) / rx;
        const float dy = (Y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
    return inEllipse(16, 20, 11.5f, 10.5f) || inEllipse(10.5f, 8, 3.5f, 7.5f) ||
           inEllipse(21.5f, 8, 3.5f, 7.5f);
}

// The eyes and the nose: dark spots on the body.
bool InsideFace(float X, float Y) {
    const auto near = [X, Y](float cx, float cy, float r) {
        return (X - cx) * (X - cx) + (Y - cy) * (Y - cy) <= r * r;
    };
    return near(12, 18, 1.8f) || near(20, 18, 1.8f) || near(16, 23, 1.2f);
}

// Hue lit from the top left: lighter there, darker to the bottom right.
TArgb Shade(TArgb Hue, int32_t X, int32_t Y) {
    const float light = std::clamp(1.25f - 0.018f * static_cast<float>(X + Y), 0.55f, 1.2f);
    TArgb out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float channel = static_cast<float>((Hue >> shift) & 0xFF) * light;
        out |= static_cast<TArgb>(std::clamp(channel, 0.0f, 255.0f)) << shift;
    }
    return out;
}

}  // namespace

std::vector<TArgb> DrawSpriteSheet() {
    std::vector<TArgb> pixels(static_cast<size_t>(SheetWidth) * SpriteSize, SheetBackground);
    constexpr int Samples = 4;  // per axis: the alpha of an edge pixel is the share it covers
    for (int32_t frame = 0; frame < SheetFrames; ++frame) {
        for (int32_t y = 0; y < SpriteSize; ++y) {
            for (int32_t x = 0; x < SpriteSize; ++x) {
                int covered = 0;
                int face = 0;
                for (int sy = 0; sy < Samples; ++sy) {
                    for (int sx = 0; sx < Samples; ++sx) {
                        const float px = static_cast<float>(x) + (sx + 0.5f) / Samples;
                        const float py = static_cast<float>(y) + (sy + 0.5f) / Samples;
                        covered += InsideShape(px, py);
                        face += InsideFace(px, py);
                    }
                }
                if (covered == 0) continue;
                const TArgb alpha = static_cast<TArgb>(covered * 255 / (Samples * Samples));
                const TArgb colour =
                    face * 2 > Samples * Samples ? 0x202020 : Shade(Hues[frame], x, y);
                pixels[static_cast<size_t>(y) * SheetWidth + frame * SpriteSize + x] =
                    alpha << 24 | colour;
            }
        }
    }
    return pixels;
}

PTextureInfo LoadSpriteSheet(TGfxDevice& Device, std::string& Error) {
    std::error_code code;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(code);
    if (code) {
        Error = "no temporary folder for the sprite picture: " + code.message();
        return nullptr;
    }
    const std::filesystem::path file =
        folder / ("maze2d-sprites-" + std::to_string(getpid()) + ".bmp");
    const std::vector<uint8_t> bytes = EncodeBmp32(SheetWidth, SpriteSize, DrawSpriteSheet());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            Error = file.string() + ": the sprite picture could not be written";
            std::filesystem::remove(file, code);
            return nullptr;
        }
    }
    PTextureInfo sheet = nullptr;
    try {
        sheet = LoadTexture(Device, file.string());
        if (sheet == nullptr) Error = file.string() + ": the device made no texture of the picture";
    } catch (const std::exception& e) {  // EImageError names the file itself
        Error = e.what();
    }
    std::filesystem::remove(file, code);
    return sheet;
}
