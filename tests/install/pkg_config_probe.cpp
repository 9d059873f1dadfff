// Built by the install test with nothing but the flags of the installed maze2d.pc: it reaches
// into every layer once, so a missing header, library or link order shows as a build failure.
// Usage: pkg_config_probe <file that is not a picture>
#include <cstdio>

#include "gfx/d3d_device.h"
#include "gfx/font.h"
#include "gfx/text.h"
#include "gfx/texture_loader.h"
#include "platform/fonts/font_error.h"
#include "platform/forms/application.h"
#include "platform/imaging/image_error.h"
#include "util/int_sqrt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pkg_config_probe <file>\n");
        return 2;
    }
    std::printf("isqrt %d\n", ISqrt(144));
    // A device that was never started draws nothing and says so.
    TD3DDevice device(nullptr);
    const bool drew = device.DrawSprite(0, 0, nullptr, 0, 0, 0, 0, 255, 255, 0, 100);
    std::printf("drew %s\n", drew ? "yes" : "no");
    try {
        LoadTexture(device, argv[1]);
        std::printf("loaded\n");
    } catch (const EImageError& e) {
        std::printf("error: %s\n", e.what());
    }
    // Text: the built-in font measures without a drawing system; a font file goes through
    // FreeType, which refuses what is not a font.
    const auto builtin = CreateBuiltinFont(device);
    std::printf("text %d\n", MeasureText(*builtin, "Maze2D").Width);
    try {
        LoadFont(device, argv[1], 16);
        std::printf("font loaded\n");
    } catch (const EFontError& e) {
        std::printf("font error: %s\n", e.what());
    }
    std::printf("main form %s\n", Application->MainForm() == nullptr ? "none" : "set");
    return 0;
}
