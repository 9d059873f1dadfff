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

// One channel of a blend (op a D3DBLENDOP code): each factor product rounded on its own,
// round(s * fs / 255) and round(d * fd / 255), then added (ADD), subtracted (SUBTRACT: source
// minus destination, REVSUBTRACT the other way) and held to 0-255; MIN and MAX take the smaller
// or larger of s and d and ignore the factors.
constexpr uint32_t BlendChannel(uint32_t op, uint32_t s, uint32_t fs, uint32_t d, uint32_t fd) {
    switch (op) {
        case 2:  // D3DBLENDOP_SUBTRACT
            return Mul255(s, fs) - std::min(Mul255(s, fs), Mul255(d, fd));
        case 3:  // D3DBLENDOP_REVSUBTRACT
            return Mul255(d, fd) - std::min(Mul255(s, fs), Mul255(d, fd));
        case 4:  // D3DBLENDOP_MIN
            return std::min(s, d);
        case 5:  // D3DBLENDOP_MAX
            return std::max(s, d);
        default:  // D3DBLENDOP_ADD
            return std::min<uint32_t>(255, Mul255(s, fs) + Mul255(d, fd));
    }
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
