/*
 * Keeps a vector of sprites and moves them one tick at a time. Resize and Throw fill it through
 * Spawn, and Step then updates every sprite in place. Spawn and the bounces in Step draw from one
 * generator, so adding a random draw anywhere changes the whole show that follows for a given
 * seed.
 */
#include "sprite_field.h"

#include <algorithm>
#include <cmath>

TSpriteField::TSpriteField(int32_t Width, int32_t Height, uint32_t Seed)
    : width_(Width), height_(Height), random_(Seed) {}

TSprite TSpriteField::Spawn() {
    const auto uniform = [this](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random_);
    };
    TSprite s;
    s.X = static_cast<float>(uniform(0, width_ - 1));
    s.Y = static_cast<float>(uniform(0, height_ / 2));
    // Sideways speed is 1.0 to 8.0 pixels a tick either way, never 0, so no sprite hangs on one
    // vertical line.
    s.VX = static_cast<float>(uniform(10, 80) * (uniform(0, 1) != 0 ? 1 : -1)) / 10.0f;
    s.VY = static_cast<float>(uniform(-40, 40)) / 10.0f;
    s.Frame = uniform(0, 3);
    s.Centered = static_cast<uint8_t>(uniform(0, 1));
    // A third stay upright at their natural size: the plain path of the device.
    if (uniform(0, 2) != 0) {
        s.Angle = uniform(0, 359);
        s.Spin = uniform(-6, 6);
        s.Scale = uniform(MinScale, MaxScale);
        s.Pulse = uniform(0, 2) * (uniform(0, 1) != 0 ? 1 : -1);
    }
    s.Alpha = uniform(96, 255);
    s.Bright = uniform(128, 255);
    return s;
}

void TSpriteField::Resize(size_t Count) {
    if (Count < sprites_.size()) {
        sprites_.resize(Count);
        return;
    }
    sprites_.reserve(Count);
    while (sprites_.size() < Count) sprites_.push_back(Spawn());
}

void TSpriteField::Throw(float X, float Y) {
    TSprite s = Spawn();
    s.X = std::clamp(X, 0.0f, static_cast<float>(width_ - 1));
    s.Y = std::clamp(Y, 0.0f, static_cast<float>(height_ - 1));
    // Spawn gives -4 to 4, so a throw leaves at 4 to 8 pixels a tick upwards: 2.5 becomes -6.5.
    s.VY = -std::abs(s.VY) - 4.0f;
    sprites_.push_back(s);
}

void TSpriteField::Step() {
    const auto right = static_cast<float>(width_ - 1);
    const auto floor = static_cast<float>(height_ - 1);
    for (TSprite& s : sprites_) {
        s.X += s.VX;
        s.Y += s.VY;
        s.VY += Gravity;
        if (s.X < 0 || s.X > right) {
            // Back on the edge with its speed reversed, the sprite moves inwards on the next tick;
            // left outside, it could reverse again and stick to the wall.
            s.X = std::clamp(s.X, 0.0f, right);
            s.VX = -s.VX;
        }
        if (s.Y > floor) {
            // The floor takes some speed and, now and then, gives a high bounce.
            s.Y = floor;
            // Landing at 10 gives -8.5, and the extra kick can take it to -14.5.
            s.VY = -s.VY * 0.85f;
            if (std::uniform_int_distribution<int32_t>(0, 1)(random_) != 0) {
                s.VY -= static_cast<float>(std::uniform_int_distribution<int32_t>(0, 60)(random_)) /
                        10.0f;
            }
        } else if (s.Y < 0) {
            s.Y = 0;
            s.VY = 0;
        }
        // The remainder keeps the sign of its left side, hence the added 360: angle 2 with spin -6
        // gives -4, then 356.
        s.Angle = ((s.Angle + s.Spin) % 360 + 360) % 360;
        if (s.Pulse != 0) {
            s.Scale += s.Pulse;
            if (s.Scale <= MinScale || s.Scale >= MaxScale) {
                // At 149 with a pulse of 2 the scale reaches 151, is cut to 150, and the pulse
                // becomes -2.
                s.Scale = std::clamp(s.Scale, MinScale, MaxScale);
                s.Pulse = -s.Pulse;
            }
        }
    }
}
