// Draws the maze's tile sheet and writes it as a 32-bit BMP file with alpha, and optionally the
// same picture as a PNG file for viewers that do not show a BMP's alpha.
// Usage: make_tiles <output.bmp> [<copy.png>]
#include <cstdio>

#include "assets/bmp_file.h"
#include "assets/png_file.h"
#include "assets/tile_sheet.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_tiles <output.bmp> [<copy.png>]\n");
        return 2;
    }
    const TRgbaImage sheet = DrawTileSheet();
    if (!WriteFile(argv[1], EncodeBmp32(sheet))) {
        std::fprintf(stderr, "make_tiles: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) {
        const std::vector<uint8_t> png = EncodePng(sheet);
        if (png.empty() || !WriteFile(argv[2], png)) {
            std::fprintf(stderr, "make_tiles: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
