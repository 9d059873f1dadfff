/*
 * Parses the text header of a P6 picture, then reads the pixel bytes in one block sized from it.
 */
#include "tests/window/ppm_image.h"

#include <cstdio>
#include <fstream>

bool ReadPpm(const char* tool, const char* path, TPpmImage& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> image.Width >> image.Height >> maxval;
    // Skips the single whitespace byte after 255; skipping more could swallow pixel bytes that
    // look like spaces.
    in.get();
    if (!in || magic != "P6" || maxval != 255 || image.Width <= 0 || image.Height <= 0) {
        std::fprintf(stderr, "%s: %s is not an 8-bit binary PPM\n", tool, path);
        return false;
    }
    image.Rgb.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    in.read(reinterpret_cast<char*>(image.Rgb.data()),
            static_cast<std::streamsize>(image.Rgb.size()));
    if (!in) std::fprintf(stderr, "%s: %s is cut short\n", tool, path);
    return static_cast<bool>(in);
}
