// Where a presented frame lands: stretched, letterboxed, or in whole pixels.
#include "platform/windows/frame_fit.h"

#include <gtest/gtest.h>

namespace {

struct TFitCase {
    int32_t FrameWidth, FrameHeight, AreaWidth, AreaHeight;
    TFrameFit Fit;
    RECT Expected;
};

constexpr TFrameFit kStretch = TFrameFit::Stretch;
constexpr TFrameFit kBox = TFrameFit::Letterbox;
constexpr TFrameFit kWhole = TFrameFit::WholePixels;

TEST(FitFrame, StretchesLetterboxesOrScalesInWholePixels) {
    const TFitCase cases[] = {
        // Stretched: the frame covers the area whole, proportions or not.
        {640, 480, 303, 161, kStretch, {0, 0, 303, 161}},
        {640, 480, 1920, 1080, kStretch, {0, 0, 1920, 1080}},
        // In whole pixels: the largest whole multiple that fits, centred; 1.9x is shown at 1x.
        {640, 480, 640, 480, kWhole, {0, 0, 640, 480}},
        {640, 480, 1400, 1000, kWhole, {60, 20, 1340, 980}},
        {640, 480, 1279, 1000, kWhole, {319, 260, 959, 740}},
        {640, 480, 1920, 1080, kWhole, {320, 60, 1600, 1020}},
        {320, 200, 3840, 2160, kWhole, {320, 80, 3520, 2080}},
        // Smaller than the frame: letterboxed, as a full screen would be.
        {640, 480, 320, 400, kWhole, {0, 80, 320, 320}},
        // Full screen: same proportions fill the screen.
        {640, 480, 640, 480, kBox, {0, 0, 640, 480}},
        {640, 480, 1600, 1200, kBox, {0, 0, 1600, 1200}},
        // A wider screen: bars left and right.
        {640, 480, 1920, 1080, kBox, {240, 0, 1680, 1080}},
        {640, 480, 960, 600, kBox, {80, 0, 880, 600}},
        // A taller screen: bars above and below.
        {640, 480, 1280, 1024, kBox, {0, 32, 1280, 992}},
        {640, 480, 640, 800, kBox, {0, 160, 640, 640}},
        // Nothing to show, or nowhere to show it.
        {640, 480, 0, 480, kBox, {0, 0, 0, 0}},
        {0, 480, 640, 480, kStretch, {0, 0, 0, 0}},
        {640, -1, 640, 480, kBox, {0, 0, 0, 0}},
    };
    for (const TFitCase& c : cases) {
        const RECT r = FitFrame(c.FrameWidth, c.FrameHeight, c.AreaWidth, c.AreaHeight, c.Fit);
        EXPECT_EQ(r, c.Expected) << c.FrameWidth << "x" << c.FrameHeight << " in " << c.AreaWidth
                                 << "x" << c.AreaHeight << " fit " << static_cast<int>(c.Fit)
                                 << ": got " << r.left << "," << r.top << "," << r.right << ","
                                 << r.bottom;
    }
}

struct TPointCase {
    RECT Fit;
    int32_t FrameWidth, FrameHeight;
    POINT Area, Expected;
};

// Area pixels back to frame pixels, as the presenter scales: the frame pixel nearest the centre of
// the area pixel; points on the bars fall outside the frame.
TEST(AreaToFrame, MapsThroughScalingAndLetterbox) {
    const TPointCase cases[] = {
        // One to one.
        {{0, 0, 640, 480}, 640, 480, {0, 0}, {0, 0}},
        {{0, 0, 640, 480}, 640, 480, {639, 479}, {639, 479}},
        // Twice the size: two area pixels a frame pixel.
        {{0, 0, 1280, 960}, 640, 480, {1, 1}, {0, 0}},
        {{0, 0, 1280, 960}, 640, 480, {2, 3}, {1, 1}},
        {{0, 0, 1280, 960}, 640, 480, {1279, 959}, {639, 479}},
        // 1920x1080, bars of 240 left and right at 2.25 times.
        {{240, 0, 1680, 1080}, 640, 480, {240, 0}, {0, 0}},
        {{240, 0, 1680, 1080}, 640, 480, {1679, 1079}, {639, 479}},
        {{240, 0, 1680, 1080}, 640, 480, {960, 540}, {320, 240}},
        // On the bars: outside the frame on that side, not clamped.
        {{240, 0, 1680, 1080}, 640, 480, {239, 540}, {-1, 240}},
        {{240, 0, 1680, 1080}, 640, 480, {0, 540}, {-107, 240}},
        {{240, 0, 1680, 1080}, 640, 480, {1680, 0}, {640, 0}},
        {{0, 32, 1280, 992}, 640, 480, {5, 10}, {2, -11}},
        {{0, 32, 1280, 992}, 640, 480, {5, 992}, {2, 480}},
        // Shrunk: 303x161 showing 640x480.
        {{0, 0, 303, 161}, 640, 480, {302, 160}, {638, 478}},
        // Nothing shown: the point as it is.
        {{0, 0, 0, 0}, 640, 480, {17, 9}, {17, 9}},
        {{0, 0, 640, 480}, 0, 0, {17, 9}, {17, 9}},
    };
    for (const TPointCase& c : cases) {
        const POINT p = AreaToFrame(c.Fit, c.FrameWidth, c.FrameHeight, c.Area);
        EXPECT_EQ(p, c.Expected) << "area " << c.Area.x << "," << c.Area.y << " in fit "
                                 << c.Fit.left << "," << c.Fit.top << "," << c.Fit.right << ","
                                 << c.Fit.bottom << ": got " << p.x << "," << p.y;
    }
}

struct TUnitCase {
    SIZE Units, Pixels;
    POINT Point, Expected;
};

// Window units (mouse positions) to screen pixels: the pixel under the unit's centre.
TEST(UnitsToPixels, MapsTheCentreOfAUnit) {
    const TUnitCase cases[] = {
        // One pixel a unit: the point as it is.
        {{640, 480}, {640, 480}, {0, 0}, {0, 0}},
        {{640, 480}, {640, 480}, {639, 479}, {639, 479}},
        // Two pixels a unit (a screen at scale 2): the second pixel of the unit's two.
        {{1000, 750}, {2000, 1500}, {0, 0}, {1, 1}},
        {{1000, 750}, {2000, 1500}, {999, 749}, {1999, 1499}},
        {{1000, 750}, {2000, 1500}, {500, 20}, {1001, 41}},
        // A fractional scale, 1.5 pixels a unit: floor((p + 0.5) * 1.5).
        {{800, 600}, {1200, 900}, {1, 0}, {2, 0}},
        {{800, 600}, {1200, 900}, {2, 3}, {3, 5}},
        // Outside the area (a pointer dragged past the window) stays outside it.
        {{1000, 750}, {2000, 1500}, {-1, -3}, {-1, -5}},
        {{1000, 750}, {2000, 1500}, {1000, 750}, {2001, 1501}},
        // No size known: the point as it is.
        {{0, 0}, {2000, 1500}, {17, 9}, {17, 9}},
        {{1000, 750}, {0, 1500}, {17, 9}, {17, 9}},
    };
    for (const TUnitCase& c : cases) {
        const POINT p = UnitsToPixels(c.Point, c.Units, c.Pixels);
        EXPECT_EQ(p, c.Expected) << "unit " << c.Point.x << "," << c.Point.y << " of " << c.Units.cx
                                 << "x" << c.Units.cy << " on " << c.Pixels.cx << "x" << c.Pixels.cy
                                 << ": got " << p.x << "," << p.y;
    }
}

}  // namespace
