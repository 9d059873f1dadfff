/*
 * Describes the pictures the PNG tests encode as functions from position and channel to a sample,
 * so a test can later ask the same function what a decoded pixel should be. The samples are
 * computed from their arguments alone, so each run sees the same pictures.
 */
#include "tests/platform/imaging/png_pictures.h"

uint16_t MixedSample(uint32_t x, uint32_t y, int channel, int depth) {
    const uint32_t h =
        (x * 73856093u) ^ (y * 19349663u) ^ (static_cast<uint32_t>(channel) * 83492791u);
    // The product wraps at 32 bits, and the shift drops its low bits, the least mixed ones. The
    // mask then fits the depth: 4 bits give 0 to 15.
    const uint32_t v = (h * 2654435761u) >> 8;
    return static_cast<uint16_t>(v & ((1u << depth) - 1));
}

const std::vector<TPngKind>& PngKinds() {
    static const std::vector<TPngKind> kinds = {
        {"gray", 0, {1, 2, 4, 8, 16}, false}, {"gray-key", 0, {1, 2, 4, 8, 16}, true},
        {"rgb", 2, {8, 16}, false},           {"rgb-key", 2, {8, 16}, true},
        {"palette", 3, {1, 2, 4, 8}, false},  {"palette-alpha", 3, {1, 2, 4, 8}, true},
        {"gray-alpha", 4, {8, 16}, false},    {"rgba", 6, {8, 16}, false},
    };
    return kinds;
}

TPngFile KindPicture(const TPngKind& Kind, int Depth, bool Interlaced) {
    TPngFile f;
    f.ColorType = Kind.ColorType;
    f.BitDepth = static_cast<uint8_t>(Depth);
    f.Interlaced = Interlaced;
    if (Kind.ColorType == 3) {
        // At 8 bits the table stops at 200 colours, so the sampler takes its values modulo the
        // count to keep indices 200 to 255 out.
        const int entries = Depth == 8 ? 200 : 1 << Depth;
        for (int i = 0; i < entries; ++i) {
            f.Palette.push_back({static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i),
                                 static_cast<uint8_t>(i * 11 + 3)});
        }
        f.Sample = [entries, Depth](uint32_t x, uint32_t y, int c) {
            return static_cast<uint16_t>(MixedSample(x, y, c, Depth) %
                                         static_cast<uint32_t>(entries));
        };
        if (Kind.Transparency) {
            // Fewer alpha values than entries: the rest stay opaque.
            for (int i = 0; i + 1 < entries; ++i)
                f.PaletteAlpha.push_back(static_cast<uint8_t>(i * 97));
        }
    } else {
        f.Sample = [Depth](uint32_t x, uint32_t y, int c) { return MixedSample(x, y, c, Depth); };
        if (Kind.Transparency) {
            // The key is the colour of pixel (2, 1), so at least one pixel matches it; the sampler
            // below spreads it to every pixel where x + y divides by 3.
            f.KeyColour = {f.Sample(2, 1, 0), f.Sample(2, 1, 1), f.Sample(2, 1, 2)};
            if (Kind.ColorType == 0) (*f.KeyColour)[1] = (*f.KeyColour)[2] = 0;
            // A copy, because the new sampler replaces the one it calls.
            const TPngFile plain = f;
            f.Sample = [plain](uint32_t x, uint32_t y, int c) {
                return (x + y) % 3 == 0 ? plain.Sample(2, 1, c) : plain.Sample(x, y, c);
            };
        }
    }
    return f;
}

// For colour type 3 the palette stays empty: the caller has to add one and a sampler that stays
// within it.
TPngFile SmallPicture(uint8_t ColorType) {
    TPngFile f;
    f.Width = 64;
    f.Height = 64;
    f.ColorType = ColorType;
    f.Sample = [](uint32_t x, uint32_t y, int c) {
        return static_cast<uint16_t>((x * 7 + y * 13 + static_cast<uint32_t>(c) * 5) % 251);
    };
    return f;
}
