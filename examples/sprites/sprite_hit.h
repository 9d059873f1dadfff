#pragma once
// Which sprite lies under a point, and the screen rectangle a sprite covers: for the outline the
// show draws around the sprite the mouse points at.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "sprite_field.h"

// Whether the point (X, Y) lies on the Size x Size picture of the sprite as it is drawn: scaled,
// and turned about its anchor (its centre, or its top-left corner).
bool SpriteCovers(const TSprite& Sprite, float X, float Y, int32_t Size);

// The topmost sprite (the last drawn) that covers (X, Y); nothing when none does.
std::optional<size_t> SpriteAt(std::span<const TSprite> Sprites, float X, float Y, int32_t Size);

// The smallest rectangle of whole pixels that holds the sprite's turned picture.
struct TPixelBox {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};
TPixelBox SpriteBox(const TSprite& Sprite, int32_t Size);
