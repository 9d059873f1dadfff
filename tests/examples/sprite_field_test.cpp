/*
 * Steps a field of moving sprites and checks what drawing them relies on: places inside the field,
 * values within their ranges, and an order that lasts. Resize sets the number of sprites, Step
 * moves them on by one tick and Throw adds one at the end. Y grows downwards, so the floor of a
 * field 480 high is at 479.
 */
#include "sprite_field.h"

#include <gtest/gtest.h>

namespace {

// Both ends count as within. All three arguments must have one type, hence the 0.0f and 639.0f for
// the float fields.
template <class T>
bool Within(T Value, T Low, T High) {
    return Value >= Low && Value <= High;
}

TEST(SpriteField, SpritesStayInTheFieldAndInRangeForLong) {
    TSpriteField field(640, 480, 7);
    field.Resize(300);
    // Each flag is gathered over all sprites and ticks, so one sighting in the whole run is
    // enough.
    bool turned = false, pulsed = false, upright = false, centred = false, cornered = false;
    for (int tick = 0; tick < 3000; ++tick) {
        field.Step();
        for (const TSprite& s : field.Sprites()) {
            ASSERT_TRUE(Within(s.X, 0.0f, 639.0f) && Within(s.Y, 0.0f, 479.0f))
                << "at (" << s.X << ", " << s.Y << ") after " << tick << " ticks";
            ASSERT_TRUE(Within(s.Angle, 0, 359) && Within(s.Scale, MinScale, MaxScale))
                << "angle " << s.Angle << ", scale " << s.Scale;
            ASSERT_TRUE(Within(s.Alpha, 0, 255) && Within(s.Bright, 0, 255) &&
                        Within(s.Frame, 0, 3))
                << "alpha " << s.Alpha << ", bright " << s.Bright << ", frame " << s.Frame;
            turned |= s.Spin != 0;
            pulsed |= s.Pulse != 0;
            upright |= s.Angle == 0 && s.Spin == 0 && s.Scale == 100;
            centred |= s.Centered == 1;
            cornered |= s.Centered == 0;
        }
    }
    // Every way of drawing a sprite is on the screen.
    EXPECT_TRUE(turned && pulsed && upright && centred && cornered);
}

TEST(SpriteField, SpritesFallAndBounce) {
    TSpriteField field(640, 480, 3);
    field.Resize(1);
    // Lowest on the screen means the largest Y. The other value starts below the floor, so the
    // first touch at 479 already replaces it.
    float lowest = 0, highestAfterFloor = 480;
    bool floored = false;
    for (int tick = 0; tick < 400; ++tick) {
        field.Step();
        const float y = field.Sprites()[0].Y;
        lowest = std::max(lowest, y);
        if (y >= 479.0f) floored = true;
        if (floored) highestAfterFloor = std::min(highestAfterFloor, y);
    }
    // The match is exact: a falling sprite is stopped on 479 itself, neither short of it nor past
    // it.
    EXPECT_EQ(lowest, 479.0f);
    EXPECT_LT(highestAfterFloor, 400.0f) << "never bounced back up";
}

TEST(SpriteField, ResizeKeepsTheOldestSprites) {
    TSpriteField field(640, 480, 11);
    field.Resize(10);
    // A copy, since the field's own sprites change with the Resize calls that follow.
    const std::vector<TSprite> first(field.Sprites().begin(), field.Sprites().begin() + 4);
    field.Resize(4);
    ASSERT_EQ(field.Count(), 4u);
    field.Resize(12);
    ASSERT_EQ(field.Count(), 12u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(field.Sprites()[i].X, first[i].X) << i;
        EXPECT_EQ(field.Sprites()[i].Angle, first[i].Angle) << i;
    }
}

// A thrown sprite starts where it was thrown, inside the field however far off the point was,
// and goes up first.
TEST(SpriteField, ThrownSpritesStartAtThePointAndRise) {
    struct TCase {
        float X, Y, WantX, WantY;
    };
    // Each coordinate is brought to the nearest one inside the field: (700, -5) becomes (639, 0).
    const TCase cases[] = {{320, 240, 320, 240},
                           {0, 479, 0, 479},
                           {-40, 240, 0, 240},
                           {700, -5, 639, 0},
                           {639, 600, 639, 479}};
    for (const TCase& c : cases) {
        TSpriteField field(640, 480, 5);
        // With two sprites there already, the count of 3 and the look at the last one show that
        // Throw adds at the end.
        field.Resize(2);
        field.Throw(c.X, c.Y);
        ASSERT_EQ(field.Count(), 3u);
        const TSprite& s = field.Sprites().back();
        EXPECT_EQ(s.X, c.WantX) << c.X << "," << c.Y;
        EXPECT_EQ(s.Y, c.WantY) << c.X << "," << c.Y;
        // Rising is a negative speed, wanted even for a sprite that starts on the top edge.
        EXPECT_LT(s.VY, 0.0f) << "thrown at " << c.X << "," << c.Y << " does not rise";
    }
}

}  // namespace
