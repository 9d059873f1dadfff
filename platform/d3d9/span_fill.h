#pragma once
// The innermost loops: a row of one pre-packed pixel value, and a row copied from pre-packed
// pixels. Both move 16 bytes per step.
#include <cstdint>
#include <cstring>

namespace soft3d {

// Stores count copies of the 16-bit value at p.
inline void FillRow16(uint8_t* p, int32_t count, uint32_t value) {
    const uint64_t v2 = value & 0xFFFFu;
    const uint64_t v8 = v2 * 0x0001000100010001ull;
    uint64_t block[2] = {v8, v8};
    while (count >= 8) {
        std::memcpy(p, block, 16);
        p += 16;
        count -= 8;
    }
    if (count >= 4) {
        std::memcpy(p, block, 8);
        p += 8;
        count -= 4;
    }
    while (count-- > 0) {
        std::memcpy(p, block, 2);
        p += 2;
    }
}

// Stores count copies of the 32-bit value at p.
inline void FillRow32(uint8_t* p, int32_t count, uint32_t value) {
    const uint64_t v2 = uint64_t{value} * 0x0000000100000001ull;
    uint64_t block[2] = {v2, v2};
    while (count >= 4) {
        std::memcpy(p, block, 16);
        p += 16;
        count -= 4;
    }
    while (count-- > 0) {
        std::memcpy(p, block, 4);
        p += 4;
    }
}

inline void FillRow(uint8_t* p, int32_t count, uint32_t value, int32_t bytesPerPixel) {
    if (bytesPerPixel == 2)
        FillRow16(p, count, value);
    else
        FillRow32(p, count, value);
}

}  // namespace soft3d
