// Draws the maze's tile sheet and writes it as a 32-bit BMP file with alpha.
// Usage: make_tiles <output.bmp>
#include <cstdio>

#include "assets/bmp_file.h"
#include "assets/tile_sheet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tiles <output.bmp>\n");
        return 2;
    }
    if (!WriteFile(argv[1], EncodeBmp32(DrawTileSheet()))) {
        std::fprintf(stderr, "make_tiles: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
