#pragma once
// The PNG pictures the decoder is tried on, on Linux and in the page alike: every colour type at
// every depth it allows, plain and interlaced, with and without transparency, from samples that
// reach every value of a depth; and a small picture for the damaged-file tests to take apart.
#include <cstdint>
#include <vector>

#include "tests/platform/imaging/png_writer.h"

// Samples that reach every value of a depth, differ between channels, and (at 16 bits) fall on
// both sides of every rounding boundary.
uint16_t MixedSample(uint32_t x, uint32_t y, int channel, int depth);

struct TPngKind {
    const char* Name;  // also the start of its files' names: gray-key-4-adam7.png
    uint8_t ColorType;
    std::vector<int> Depths;
    bool Transparency;  // tRNS: alpha for palette entries, or a key colour
};

// Every colour type, plain and with transparency where the type has it.
const std::vector<TPngKind>& PngKinds();

// A 13 x 11 picture of Kind at Depth bits. Palette pictures use every index of a palette of
// distinct colours (200 entries at 8 bits, fewer than the depth could index), with alpha for all
// but the last entry when Kind has transparency; gray and RGB ones with transparency key the
// colour of pixel (2, 1), which every third pixel then repeats.
TPngFile KindPicture(const TPngKind& Kind, int Depth, bool Interlaced);

// A 64 x 64 picture of ColorType at 8 bits (the samples kept below 251, so they index a palette
// of 251 colours too).
TPngFile SmallPicture(uint8_t ColorType = 6);
