#pragma once
// The innermost loops: a row of one pre-packed pixel value, and a row copied from pre-packed
// pixels. Both move 16 bytes per store.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace soft3d {

namespace detail {

// Stores count >= 1 copies of the 8-byte pattern's leading bytes: bytes in 2..16 per pixel run,
// with overlapping stores at the end instead of a loop over the last pixels (the lengths of spans
// vary from row to row, and branches on them would be mispredicted).
inline void FillBytes(uint8_t* p, size_t bytes, const uint64_t block[2]) {
    if (bytes >= 16) {
        const size_t last = bytes - 16;
        size_t i = 0;
        for (; i + 64 <= last; i += 64) {
            std::memcpy(p + i, block, 16);
            std::memcpy(p + i + 16, block, 16);
            std::memcpy(p + i + 32, block, 16);
            std::memcpy(p + i + 48, block, 16);
        }
        for (; i < last; i += 16) std::memcpy(p + i, block, 16);
        std::memcpy(p + last, block, 16);  // may overlap the previous store
    } else if (bytes >= 8) {
        std::memcpy(p, block, 8);
        std::memcpy(p + bytes - 8, block, 8);
    } else if (bytes >= 4) {
        std::memcpy(p, block, 4);
        std::memcpy(p + bytes - 4, block, 4);
    } else {
        std::memcpy(p, block, 2);
    }
}

}  // namespace detail

// Stores count copies of the 16-bit value at p. The pattern repeats every 2 bytes, so stores at
// any even offset write the same bytes.
inline void FillRow16(uint8_t* p, int32_t count, uint32_t value) {
    if (count <= 0) return;
    const uint64_t v8 = (value & 0xFFFFu) * 0x0001000100010001ull;
    const uint64_t block[2] = {v8, v8};
    detail::FillBytes(p, static_cast<size_t>(count) * 2, block);
}

// Stores count copies of the 32-bit value at p.
inline void FillRow32(uint8_t* p, int32_t count, uint32_t value) {
    if (count <= 0) return;
    const uint64_t v8 = uint64_t{value} * 0x0000000100000001ull;
    const uint64_t block[2] = {v8, v8};
    detail::FillBytes(p, static_cast<size_t>(count) * 4, block);
}

// Copies bytes (a whole number of 2- or 4-byte pixels) from in to out, 16 at a time with an
// overlapping last store; short sprite rows make a call to memcpy cost more than the copy.
inline void CopyRow(uint8_t* out, const uint8_t* in, size_t bytes) {
    uint8_t block[16];
    if (bytes >= 16) {
        const size_t last = bytes - 16;
        for (size_t i = 0; i < last; i += 16) {
            std::memcpy(block, in + i, 16);
            std::memcpy(out + i, block, 16);
        }
        std::memcpy(block, in + last, 16);
        std::memcpy(out + last, block, 16);
    } else if (bytes >= 8) {
        uint8_t tail[8];
        std::memcpy(block, in, 8);
        std::memcpy(tail, in + bytes - 8, 8);
        std::memcpy(out, block, 8);
        std::memcpy(out + bytes - 8, tail, 8);
    } else if (bytes >= 4) {
        uint8_t tail[4];
        std::memcpy(block, in, 4);
        std::memcpy(tail, in + bytes - 4, 4);
        std::memcpy(out, block, 4);
        std::memcpy(out + bytes - 4, tail, 4);
    } else if (bytes > 0) {
        std::memcpy(out, in, bytes);
    }
}

inline void FillRow(uint8_t* p, int32_t count, uint32_t value, int32_t bytesPerPixel) {
    if (bytesPerPixel == 2)
        FillRow16(p, count, value);
    else
        FillRow32(p, count, value);
}

}  // namespace soft3d
