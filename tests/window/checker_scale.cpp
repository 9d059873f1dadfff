// Finds a checkerboard frame of single pixels (red at the frame's (0, 0), blue beside it, as the
// mouse probe draws in a window) on a screenshot and checks that it is shown crisp, each frame
// pixel a square of k x k screen pixels in the colour of that pixel, nothing blended. Prints
// "<left> <top> <k>" of the frame on the screenshot, or what is wrong.
// Usage: checker_scale <screen.ppm> <frame width> <frame height>
// Exit status 0 when the frame is shown so, 1 when not, 2 when the file cannot be read.
#include <cstdio>
#include <cstdlib>

#include "tests/window/ppm_image.h"

namespace {

constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kBlue = 0x0000FF;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: checker_scale <screen.ppm> <frame width> <frame height>\n");
        return 2;
    }
    TPpmImage screen;
    if (!ReadPpm("checker_scale", argv[1], screen)) return 2;
    const int frameWidth = std::atoi(argv[2]);
    const int frameHeight = std::atoi(argv[3]);
    // The box of every pure red or blue pixel on the screen.
    int left = screen.Width, top = screen.Height, right = -1, bottom = -1;
    for (int y = 0; y < screen.Height; ++y) {
        for (int x = 0; x < screen.Width; ++x) {
            const unsigned c = screen.Colour(x, y);
            if (c != kRed && c != kBlue) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    if (right < 0) {
        std::printf("no checkerboard on the screen\n");
        return 1;
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const int k = width / frameWidth;
    if (k < 1 || width != k * frameWidth || height != k * frameHeight) {
        std::printf(
            "the checkerboard covers %dx%d screen pixels from (%d, %d), no whole multiple "
            "of %dx%d\n",
            width, height, left, top, frameWidth, frameHeight);
        return 1;
    }
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const int fx = (x - left) / k;
            const int fy = (y - top) / k;
            const unsigned want = (fx + fy) % 2 == 0 ? kRed : kBlue;
            if (screen.Colour(x, y) != want) {
                std::printf(
                    "screen pixel (%d, %d) of frame pixel (%d, %d) at %dx is %06x, not "
                    "%06x\n",
                    x, y, fx, fy, k, screen.Colour(x, y), want);
                return 1;
            }
        }
    }
    std::printf("%d %d %d\n", left, top, k);
    return 0;
}
