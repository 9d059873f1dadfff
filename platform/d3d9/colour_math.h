#pragma once
// Per-channel arithmetic on 8-bit colour channels. Products of two channels are kept exact (0 to
// 65025, "255-scaled") until they are rounded once to 8 bits.
#include <algorithm>
#include <cstdint>

namespace soft3d {

// round(x / 255); 255 is odd, so x / 255 is never halfway between two integers.
constexpr uint32_t Div255(uint32_t x) {
    return (x + 127) / 255;
}

// round(a * b / 255): the modulate of two 8-bit channels.
constexpr uint32_t Mul255(uint32_t a, uint32_t b) {
    return Div255(a * b);
}

// One channel of an additive blend: min(255, round(s * fs / 255) + round(d * fd / 255)).
constexpr uint32_t BlendChannel(uint32_t s, uint32_t fs, uint32_t d, uint32_t fd) {
    return std::min<uint32_t>(255, Mul255(s, fs) + Mul255(d, fd));
}

constexpr uint32_t ChannelR(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
constexpr uint32_t ChannelG(uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
constexpr uint32_t ChannelB(uint32_t argb) {
    return argb & 0xFF;
}
constexpr uint32_t MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace soft3d
