#pragma once
// The sprites of the show and their motion: each falls, bounces off the floor and the walls of a
// Width x Height field, turns, pulses in size and has its own alpha, brightness, colour and
// anchoring (top-left corner or centre).
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

struct TSprite {
    float X = 0, Y = 0;    // the anchor, in pixels
    float VX = 0, VY = 0;  // pixels per tick
    int32_t Angle = 0;     // whole degrees, 0 to 359
    int32_t Spin = 0;      // degrees per tick; 0 keeps the sprite upright
    int32_t Scale = 100;   // percent
    int32_t Pulse = 0;     // percent per tick the scale moves by; 0 keeps it
    int32_t Alpha = 255;
    int32_t Bright = 255;
    int32_t Frame = 0;     // picture of the sheet
    uint8_t Centered = 0;  // 1: the anchor is the centre, 0: the top-left corner
};

inline constexpr float Gravity = 0.25f;  // pixels per tick, per tick
inline constexpr int32_t MinScale = 50;  // a pulsing sprite's size swings between these
inline constexpr int32_t MaxScale = 150;

class TSpriteField {
  public:
    // Seed makes the same show every run.
    TSpriteField(int32_t Width, int32_t Height, uint32_t Seed);

    // Adds sprites (they appear in the upper half, thrown sideways) or drops the newest ones.
    void Resize(size_t Count);
    // Adds a sprite at (X, Y), clamped into the field, thrown upwards with a random sideways speed
    // and look.
    void Throw(float X, float Y);
    // One tick of motion.
    void Step();

    const std::vector<TSprite>& Sprites() const { return sprites_; }
    size_t Count() const { return sprites_.size(); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

  private:
    TSprite Spawn();

    int32_t width_;
    int32_t height_;
    std::mt19937 random_;
    std::vector<TSprite> sprites_;
};
