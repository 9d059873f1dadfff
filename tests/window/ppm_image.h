#pragma once
// Screenshots for the window tests' checking tools: 8-bit binary PPM files (ImageMagick's
// `import ... file.ppm`), read whole.
#include <cstddef>
#include <string>
#include <vector>

struct TPpmImage {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgb;  // rows top first, 3 bytes a pixel
    // The red, green and blue bytes of (x, y).
    const unsigned char* At(int x, int y) const {
        return &Rgb[(static_cast<size_t>(y) * Width + x) * 3];
    }
    // (x, y) as 0xRRGGBB.
    unsigned Colour(int x, int y) const {
        const unsigned char* p = At(x, y);
        return unsigned{p[0]} << 16 | unsigned{p[1]} << 8 | p[2];
    }
};

// Reads path into image; false, after a line on standard error starting with tool, when it is not
// an 8-bit binary PPM or is cut short.
bool ReadPpm(const char* tool, const char* path, TPpmImage& image);
