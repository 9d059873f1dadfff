// Which sprite the mouse points at: the picture as drawn, scaled and turned about its anchor, the
// topmost of those under the point, and the pixel box around it.
#include "sprite_hit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TSprite At(float x, float y, uint8_t centred, int32_t angle = 0, int32_t scale = 100) {
    TSprite s;
    s.X = x;
    s.Y = y;
    s.Centered = centred;
    s.Angle = angle;
    s.Scale = scale;
    return s;
}

TEST(SpriteHit, ThePictureAsDrawnCoversThePoint) {
    const struct {
        const char* Name;
        TSprite Sprite;
        float X, Y;
        bool Covered;
    } cases[] = {
        {"centred, at its middle", At(100, 100, 1), 100, 100, true},
        {"centred, inside its right edge", At(100, 100, 1), 115.9f, 100, true},
        {"centred, past its right edge", At(100, 100, 1), 116.5f, 100, false},
        {"corner, its top-left pixel", At(100, 100, 0), 100, 100, true},
        {"corner, left of it", At(100, 100, 0), 99.5f, 110, false},
        {"corner, its bottom-right pixel", At(100, 100, 0), 131.5f, 131.5f, true},
        {"twice the size", At(100, 100, 1, 0, 200), 131, 131, true},
        {"half the size", At(100, 100, 1, 0, 50), 109, 100, false},
        // Turned 45 degrees about the centre: the corners reach 22.6 px along the axes, the
        // middles of the sides lie on the diagonals.
        {"centred 45, along the axis", At(100, 100, 1, 45), 121, 100, true},
        {"centred 45, on the diagonal", At(100, 100, 1, 45), 113, 113, false},
        // Turned 90 degrees counter-clockwise about the top-left corner: it then lies above the
        // anchor, not below it.
        {"corner 90, above the anchor", At(100, 100, 0, 90), 110, 90, true},
        {"corner 90, below the anchor", At(100, 100, 0, 90), 110, 110, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpriteCovers(c.Sprite, c.X, c.Y, 32), c.Covered) << c.Name;
    }
}

TEST(SpriteHit, TheTopmostSpriteUnderThePointIsChosen) {
    const std::vector<TSprite> sprites = {At(100, 100, 1), At(110, 100, 1), At(300, 300, 1)};
    EXPECT_EQ(SpriteAt(sprites, 105, 100, 32), 1u);  // both cover it; the later is drawn on top
    EXPECT_EQ(SpriteAt(sprites, 90, 100, 32), 0u);
    EXPECT_EQ(SpriteAt(sprites, 200, 200, 32), std::nullopt);
}

TEST(SpriteHit, TheBoxHoldsTheTurnedPicture) {
    const TPixelBox upright = SpriteBox(At(100, 100, 1), 32);
    EXPECT_EQ(upright.Left, 84);
    EXPECT_EQ(upright.Top, 84);
    EXPECT_EQ(upright.Width, 32);
    EXPECT_EQ(upright.Height, 32);
    const TPixelBox turned = SpriteBox(At(100, 100, 0, 90), 32);  // above the anchor
    EXPECT_EQ(turned.Left, 100);
    EXPECT_EQ(turned.Top, 68);
    EXPECT_EQ(turned.Width, 32);
    EXPECT_EQ(turned.Height, 32);
    const TPixelBox diamond = SpriteBox(At(100, 100, 1, 45), 32);
    EXPECT_EQ(diamond.Left, 77);   // 100 - 16 x sqrt 2, down
    EXPECT_EQ(diamond.Width, 46);  // to 100 + 16 x sqrt 2, up
}

}  // namespace
