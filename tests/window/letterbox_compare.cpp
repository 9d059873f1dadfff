// Checks a screenshot against a picture letterboxed on it: the picture scaled to the largest
// rectangle of its proportions that fits the screen, centred, each screen pixel taking the
// picture pixel nearest to its centre; black everywhere else. Prints the first differences.
// Usage: letterbox_compare <picture.ppm> <screen.ppm> <tolerance per channel>
// Exit status 0 when every pixel agrees, 1 when some do not, 2 when a file cannot be read.
#include <cstdio>
#include <cstdlib>

#include "tests/window/ppm_image.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: letterbox_compare <picture.ppm> <screen.ppm> <tolerance>\n");
        return 2;
    }
    TPpmImage picture, screen;
    if (!ReadPpm("letterbox_compare", argv[1], picture) ||
        !ReadPpm("letterbox_compare", argv[2], screen))
        return 2;
    const int tolerance = std::atoi(argv[3]);

    // The largest rectangle of the picture's proportions, centred.
    long long w = screen.Width, h = screen.Height;
    if (w * picture.Height > h * picture.Width) {
        w = h * picture.Width / picture.Height;
    } else {
        h = w * picture.Height / picture.Width;
    }
    const long long left = (screen.Width - w) / 2, top = (screen.Height - h) / 2;
    std::printf("picture %dx%d on screen %dx%d at (%lld, %lld) size %lldx%lld\n", picture.Width,
                picture.Height, screen.Width, screen.Height, left, top, w, h);

    long long wrong = 0;
    for (int y = 0; y < screen.Height; ++y) {
        for (int x = 0; x < screen.Width; ++x) {
            static const unsigned char kBlack[3] = {0, 0, 0};
            const unsigned char* want = kBlack;
            int tol = 0;
            if (x >= left && x < left + w && y >= top && y < top + h) {
                // floor((i + 0.5) * size / span), in integers.
                const long long px = ((2 * (x - left) + 1) * picture.Width) / (2 * w);
                const long long py = ((2 * (y - top) + 1) * picture.Height) / (2 * h);
                want = picture.At(static_cast<int>(px), static_cast<int>(py));
                tol = tolerance;
            }
            const unsigned char* got = screen.At(x, y);
            bool same = true;
            for (int c = 0; c < 3; ++c) same = same && std::abs(got[c] - want[c]) <= tol;
            if (!same && ++wrong <= 5) {
                std::printf("(%d, %d): %02x%02x%02x, expected %02x%02x%02x\n", x, y, got[0], got[1],
                            got[2], want[0], want[1], want[2]);
            }
        }
    }
    std::printf("%lld of %lld pixels differ\n", wrong,
                static_cast<long long>(screen.Width) * screen.Height);
    return wrong == 0 ? 0 : 1;
}
