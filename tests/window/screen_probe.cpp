// Finds a colour on a screenshot: prints how many pixels have it (each channel within the
// tolerance) and their bounding box, "count left top right bottom" (inclusive), or "0".
// Usage: screen_probe <shot.ppm> <RRGGBB> <tolerance>
#include <cstdio>
#include <cstdlib>

#include "tests/window/ppm_image.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screen_probe <shot.ppm> <RRGGBB> <tolerance>\n");
        return 2;
    }
    TPpmImage shot;
    if (!ReadPpm("screen_probe", argv[1], shot)) return 2;
    const int width = shot.Width, height = shot.Height;
    const unsigned long colour = std::strtoul(argv[2], nullptr, 16);
    const int want[3] = {static_cast<int>(colour >> 16 & 0xFF),
                         static_cast<int>(colour >> 8 & 0xFF), static_cast<int>(colour & 0xFF)};
    const int tolerance = std::atoi(argv[3]);
    long count = 0;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = shot.At(x, y);
            bool match = true;
            for (int c = 0; c < 3; ++c) match = match && std::abs(p[c] - want[c]) <= tolerance;
            if (!match) continue;
            ++count;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    if (count == 0) {
        std::printf("0\n");
    } else {
        std::printf("%ld %d %d %d %d\n", count, left, top, right, bottom);
    }
    return 0;
}
