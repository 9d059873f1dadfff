/*
 * Places a frame inside a display area and maps points back, all in whole numbers. FitFrame picks
 * the covered rectangle; AreaToFrame takes such a rectangle and finds the frame pixel through
 * FrameIndex, while UnitsToPixels first turns window units into area pixels. Both mappings go by
 * the centre of a unit or pixel and round down with FloorDivide, and no state is kept.
 */
#include "platform/windows/frame_fit.h"

#include <algorithm>

RECT FitFrame(int32_t frameWidth, int32_t frameHeight, int32_t areaWidth, int32_t areaHeight,
              TFrameFit Fit) {
    if (frameWidth <= 0 || frameHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return RECT{};
    if (Fit == TFrameFit::Stretch) return RECT{0, 0, areaWidth, areaHeight};
    if (Fit == TFrameFit::WholePixels) {
        // A 640 x 480 frame in 1920 x 1080 gives min(3, 2) = 2, so 1280 x 960 at (320, 60); 0
        // falls through to the letterbox below.
        const int32_t times = std::min(areaWidth / frameWidth, areaHeight / frameHeight);
        if (times >= 1) {
            const int32_t w = frameWidth * times;
            const int32_t h = frameHeight * times;
            const int32_t x = (areaWidth - w) / 2;
            const int32_t y = (areaHeight - h) / 2;
            return RECT{x, y, x + w, y + h};
        }
    }
    // Compare the two proportions in 64 bits: area w / h against frame w / h.
    const int64_t widthLimited = int64_t{areaWidth} * frameHeight;
    const int64_t heightLimited = int64_t{areaHeight} * frameWidth;
    int32_t w = areaWidth;
    int32_t h = areaHeight;
    // With those sizes 921600 exceeds 691200, so the height is filled and the width becomes 691200
    // / 480 = 1440.
    if (widthLimited <= heightLimited) {
        h = static_cast<int32_t>(widthLimited / frameWidth);
    } else {
        w = static_cast<int32_t>(heightLimited / frameHeight);
    }
    const int32_t x = (areaWidth - w) / 2;
    const int32_t y = (areaHeight - h) / 2;
    return RECT{x, y, x + w, y + h};
}

namespace {

// floor(numerator / denominator) for a positive denominator.
int64_t FloorDivide(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    // Division truncates towards zero, so -640 / 2880 gives 0 and is stepped down to -1; otherwise
    // a point just left of the frame would land on its first column.
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

// The frame index of area index i: floor((i - start + 0.5) * size / span).
LONG FrameIndex(LONG i, LONG start, LONG span, int32_t size) {
    return static_cast<LONG>(FloorDivide((2 * (int64_t{i} - start) + 1) * size, 2 * int64_t{span}));
}

}  // namespace

POINT UnitsToPixels(POINT Point, SIZE Units, SIZE Pixels) {
    if (Units.cx <= 0 || Units.cy <= 0 || Pixels.cx <= 0 || Pixels.cy <= 0) return Point;
    // floor((p + 0.5) * pixels / units)
    return POINT{static_cast<LONG>(
                     FloorDivide((2 * int64_t{Point.x} + 1) * Pixels.cx, 2 * int64_t{Units.cx})),
                 static_cast<LONG>(
                     FloorDivide((2 * int64_t{Point.y} + 1) * Pixels.cy, 2 * int64_t{Units.cy}))};
}

POINT AreaToFrame(RECT Fit, int32_t frameWidth, int32_t frameHeight, POINT Point) {
    const LONG spanX = Fit.right - Fit.left;
    const LONG spanY = Fit.bottom - Fit.top;
    if (spanX <= 0 || spanY <= 0 || frameWidth <= 0 || frameHeight <= 0) return Point;
    return POINT{FrameIndex(Point.x, Fit.left, spanX, frameWidth),
                 FrameIndex(Point.y, Fit.top, spanY, frameHeight)};
}
