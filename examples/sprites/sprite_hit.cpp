#include "sprite_hit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kDegree = 3.14159265358979f / 180.0f;

// The picture's corners around its anchor before turning: centred, or from the top-left corner.
struct TSquare {
    float Low, High;  // along both axes
};
TSquare SquareOf(const TSprite& sprite, int32_t size) {
    const float side = static_cast<float>(size) * static_cast<float>(sprite.Scale) / 100.0f;
    return sprite.Centered == 1 ? TSquare{-side / 2, side / 2} : TSquare{0, side};
}

}  // namespace

// A positive angle turns counter-clockwise on the screen, whose y grows downwards: the offset
// (x, y) from the anchor goes to (x cos a + y sin a, y cos a - x sin a). The point is turned back.
bool SpriteCovers(const TSprite& Sprite, float X, float Y, int32_t Size) {
    const TSquare square = SquareOf(Sprite, Size);
    const float a = static_cast<float>(Sprite.Angle) * kDegree;
    const float dx = X - Sprite.X, dy = Y - Sprite.Y;
    const float x = dx * std::cos(a) - dy * std::sin(a);
    const float y = dx * std::sin(a) + dy * std::cos(a);
    return x >= square.Low && x < square.High && y >= square.Low && y < square.High;
}

std::optional<size_t> SpriteAt(std::span<const TSprite> Sprites, float X, float Y, int32_t Size) {
    for (size_t i = Sprites.size(); i-- > 0;) {
        if (SpriteCovers(Sprites[i], X, Y, Size)) return i;
    }
    return std::nullopt;
}

TPixelBox SpriteBox(const TSprite& Sprite, int32_t Size) {
    const TSquare square = SquareOf(Sprite, Size);
    const float a = static_cast<float>(Sprite.Angle) * kDegree;
    const float c = std::cos(a), s = std::sin(a);
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const float x : {square.Low, square.High}) {
        for (const float y : {square.Low, square.High}) {
            const float px = Sprite.X + x * c + y * s;
            const float py = Sprite.Y + y * c - x * s;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
    }
    const auto l = static_cast<int32_t>(std::floor(left));
    const auto t = static_cast<int32_t>(std::floor(top));
    return TPixelBox{l, t, static_cast<int32_t>(std::ceil(right)) - l,
                     static_cast<int32_t>(std::ceil(bottom)) - t};
}
