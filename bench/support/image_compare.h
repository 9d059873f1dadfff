#pragma once
// Compares two R5G6B5 frames. A pixel counts as on an edge when a neighbour (8-connected) differs
// from it in either frame; renderers may disagree there, on their fill conventions.
#include <cstdint>

struct TFrameComparison {
    int64_t Different = 0;
    int64_t DifferentAwayFromEdges = 0;
};

TFrameComparison CompareFrames565(const uint8_t* a, int32_t pitchA, const uint8_t* b,
                                  int32_t pitchB, int32_t width, int32_t height);

// The mean over all pixels of the mean absolute difference of the three channels, each widened
// to 0-255: 0 for equal frames, some units for renderers filtering a little differently.
double MeanDifference565(const uint8_t* a, int32_t pitchA, const uint8_t* b, int32_t pitchB,
                         int32_t width, int32_t height);
