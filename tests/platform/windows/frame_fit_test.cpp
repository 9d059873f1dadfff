// Where a presented frame lands: stretched in a window, letterboxed in full screen.
#include "platform/windows/frame_fit.h"

#include <gtest/gtest.h>

namespace {

struct TFitCase {
    int32_t FrameWidth, FrameHeight, AreaWidth, AreaHeight;
    bool KeepProportions;
    RECT Expected;
};

TEST(FitFrame, StretchesOrLetterboxes) {
    const TFitCase cases[] = {
        // A window's client area: the frame covers it whole, proportions or not.
        {640, 480, 303, 161, false, {0, 0, 303, 161}},
        {640, 480, 1920, 1080, false, {0, 0, 1920, 1080}},
        // Full screen: same proportions fill the screen.
        {640, 480, 640, 480, true, {0, 0, 640, 480}},
        {640, 480, 1600, 1200, true, {0, 0, 1600, 1200}},
        // A wider screen: bars left and right.
        {640, 480, 1920, 1080, true, {240, 0, 1680, 1080}},
        {640, 480, 960, 600, true, {80, 0, 880, 600}},
        // A taller screen: bars above and below.
        {640, 480, 1280, 1024, true, {0, 32, 1280, 992}},
        {640, 480, 640, 800, true, {0, 160, 640, 640}},
        // Nothing to show, or nowhere to show it.
        {640, 480, 0, 480, true, {0, 0, 0, 0}},
        {0, 480, 640, 480, false, {0, 0, 0, 0}},
        {640, -1, 640, 480, true, {0, 0, 0, 0}},
    };
    for (const TFitCase& c : cases) {
        const RECT r =
            FitFrame(c.FrameWidth, c.FrameHeight, c.AreaWidth, c.AreaHeight, c.KeepProportions);
        EXPECT_EQ(r, c.Expected) << c.FrameWidth << "x" << c.FrameHeight << " in " << c.AreaWidth
                                 << "x" << c.AreaHeight
                                 << (c.KeepProportions ? " kept" : " stretched") << ": got "
                                 << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

}  // namespace
