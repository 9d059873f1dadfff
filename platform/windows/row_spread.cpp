/*
 * Maps one converted frame row onto screen rows through a table of frame columns, by a plain
 * per-pixel loop or by a planned SSSE3 shuffle. TBlockSpread::Plan must return true before Spread
 * is called, since a refused plan can leave half-filled tables behind. Spread writes whole blocks
 * of four pixels and hands the remainder to SpreadRow. On x86, CopyToScreen and the aligned path
 * of Spread use streaming stores, so FinishScreenRows has to follow the last row.
 */
#include "platform/windows/row_spread.h"

#include <algorithm>
#include <cstring>

#include "platform/pixels/pixel_pack.h"
#include "platform/windows/screen_format.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MAZE_SCREEN_X86 1
#endif

void SpreadRow(const uint32_t* row, const uint32_t* columns, size_t count, int32_t bytes,
               uint8_t* dst) {
    if (bytes == 4) {
        for (size_t i = 0; i < count; ++i) pix::Store32(dst + 4 * i, row[columns[i]]);
    } else if (bytes == 2) {
        for (size_t i = 0; i < count; ++i) pix::Store16(dst + 2 * i, row[columns[i]]);
    } else {
        for (size_t i = 0; i < count; ++i) StoreScreenPixel(3, dst + 3 * i, row[columns[i]]);
    }
}

void CopyToScreen(uint8_t* dst, const uint8_t* src, size_t n) {
#if defined(MAZE_SCREEN_X86)
    // Bytes up to the next 16-byte boundary, as _mm_stream_si128 needs an aligned address. A dst
    // ending in hex 5 gives 11; an aligned one gives 16, which the outer % 16 turns into 0.
    const size_t head = std::min(n, (16 - reinterpret_cast<uintptr_t>(dst) % 16) % 16);
    std::memcpy(dst, src, head);
    size_t i = head;
    for (; i + 16 <= n; i += 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    }
    std::memcpy(dst + i, src + i, n - i);
#else
    std::memcpy(dst, src, n);
#endif
}

void FinishScreenRows() {
#if defined(MAZE_SCREEN_X86)
    // Streaming stores are weakly ordered; the fence makes them visible before any store that
    // follows.
    _mm_sfence();
#endif
}

bool TBlockSpread::Plan(const std::vector<uint32_t>& columns, int32_t bytes) {
    planned_ = false;
    starts_.clear();
    masks_.clear();
    tail_.clear();
#if defined(MAZE_SCREEN_X86)
    if (bytes != 4 || !__builtin_cpu_supports("ssse3")) return false;
    const size_t blocks = columns.size() / 4;
    starts_.resize(blocks);
    masks_.resize(blocks * 16);
    for (size_t k = 0; k < blocks; ++k) {
        // Columns 5, 5, 6, 6 give start 5 and offsets 0, 0, 1, 1, so the mask picks bytes 0-3,
        // 0-3, 4-7, 4-7.
        const uint32_t start = columns[4 * k];
        starts_[k] = start;
        for (size_t lane = 0; lane < 4; ++lane) {
            const uint32_t offset = columns[4 * k + lane] - start;
            // One 16-byte load holds four pixels, so offsets stop at 3. Columns may repeat or even
            // step back inside a block, but not to before its first one.
            if (columns[4 * k + lane] < start || offset > 3) return false;
            for (uint32_t b = 0; b < 4; ++b)
                masks_[16 * k + 4 * lane + b] = static_cast<uint8_t>(4 * offset + b);
        }
    }
    tail_.assign(columns.begin() + static_cast<ptrdiff_t>(4 * blocks), columns.end());
    planned_ = true;
#else
    (void)columns;
    (void)bytes;
#endif
    return planned_;
}

#if defined(MAZE_SCREEN_X86)
namespace {

template <bool Aligned>
__attribute__((target("ssse3"))) void SpreadBlocks(const uint32_t* row, const uint32_t* starts,
                                                   const uint8_t* masks, size_t blocks,
                                                   uint8_t* const* dsts, size_t rowCount) {
    for (size_t k = 0; k < blocks; ++k) {
        // Reads four entries from the start even when the mask picks fewer, hence the readable
        // entries needed past the last frame column.
        const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + starts[k]));
        const __m128i pick = _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks + 16 * k));
        const __m128i pixels = _mm_shuffle_epi8(from, pick);
        for (size_t r = 0; r < rowCount; ++r) {
            auto* to = reinterpret_cast<__m128i*>(dsts[r] + 16 * k);
            if constexpr (Aligned) {
                _mm_stream_si128(to, pixels);
            } else {
                _mm_storeu_si128(to, pixels);
            }
        }
    }
}

}  // namespace
#endif

void TBlockSpread::Spread(const uint32_t* row, uint8_t* const* dsts, size_t rowCount) const {
#if defined(MAZE_SCREEN_X86)
    const size_t blocks = starts_.size();
    bool aligned = true;
    for (size_t r = 0; r < rowCount; ++r)
        aligned = aligned && reinterpret_cast<uintptr_t>(dsts[r]) % 16 == 0;
    // A streaming store to an unaligned address faults, so a single unaligned row sends all of
    // them through ordinary stores.
    if (aligned) {
        SpreadBlocks<true>(row, starts_.data(), masks_.data(), blocks, dsts, rowCount);
    } else {
        SpreadBlocks<false>(row, starts_.data(), masks_.data(), blocks, dsts, rowCount);
    }
    for (size_t r = 0; r < rowCount; ++r)
        SpreadRow(row, tail_.data(), tail_.size(), 4, dsts[r] + 16 * blocks);
#else
    (void)row;
    (void)dsts;
    (void)rowCount;
#endif
}
