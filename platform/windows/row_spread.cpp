/*
 * Spreads converted frame pixels over screen rows, pixel by pixel or, on x86, in planned blocks.
 * Plan turns the column table into block starts, picks and a leftover tail; Spread replays that
 * plan for each frame row and hands the tail to SpreadRow. CopyToScreen and the aligned block
 * loops use streaming stores, which are weakly ordered, so FinishScreenRows has to follow the last
 * row before anything else is told the pixels are ready.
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
        // Byte-wise storing keeps the last pixel from writing a fourth byte past the row.
        for (size_t i = 0; i < count; ++i) StoreScreenPixel(3, dst + 3 * i, row[columns[i]]);
    }
}

void CopyToScreen(uint8_t* dst, const uint8_t* src, size_t n) {
#if defined(MAZE_SCREEN_X86)
    // Streaming stores need a 16-byte aligned destination, so plain copying covers the bytes up to
    // the boundary: an address ending in 5 (mod 16) gives a head of 11, an aligned one gives 0.
    // The source may have any alignment.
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
    _mm_sfence();
#endif
}

// Fails at the first block whose columns don't all lie within lanes entries from its first. With 8
// lanes, columns 10 10 11 11 12 12 13 13 give start 10 and offsets 0 0 1 1 2 2 3 3; a column of 18
// in that block would be refused.
bool TBlockSpread::PlanBlocks(const std::vector<uint32_t>& columns, size_t lanes) {
    const size_t blocks = columns.size() / lanes;
    starts_.resize(blocks);
    picks_.resize(blocks * (lanes == 8 ? 8 : 4));  // 8 indexes, or 16 bytes
    auto* bytes = reinterpret_cast<uint8_t*>(picks_.data());
    for (size_t k = 0; k < blocks; ++k) {
        const uint32_t start = columns[lanes * k];
        starts_[k] = start;
        for (size_t lane = 0; lane < lanes; ++lane) {
            const uint32_t column = columns[lanes * k + lane];
            if (column < start || column - start >= lanes) return false;
            const uint32_t offset = column - start;
            if (lanes == 8) {
                picks_[8 * k + lane] = offset;
            } else {
                // The shuffle picks bytes, not pixels: offset 2 becomes byte indexes 8, 9, 10 and
                // 11.
                for (uint32_t b = 0; b < 4; ++b)
                    bytes[16 * k + 4 * lane + b] = static_cast<uint8_t>(4 * offset + b);
            }
        }
    }
    tail_.assign(columns.begin() + static_cast<ptrdiff_t>(lanes * blocks), columns.end());
    // Set last, so a refused attempt leaves no plan even though starts_ and picks_ are partly
    // filled.
    lanes_ = lanes;
    return true;
}

bool TBlockSpread::Plan(const std::vector<uint32_t>& columns, int32_t bytes) {
    lanes_ = 0;
    starts_.clear();
    picks_.clear();
    tail_.clear();
#if defined(MAZE_SCREEN_X86)
    if (bytes != 4) return false;
    if (__builtin_cpu_supports("avx2") && PlanBlocks(columns, 8)) return true;
    if (__builtin_cpu_supports("ssse3") && PlanBlocks(columns, 4)) return true;
    lanes_ = 0;
#else
    (void)columns;
    (void)bytes;
#endif
    return false;
}

#if defined(MAZE_SCREEN_X86)
namespace {

// The target attribute lets this compile in a build without SSSE3 as its baseline, so it may run
// only after the processor check in Plan.
template <bool Aligned>
__attribute__((target("ssse3"))) void SpreadBlocks4(const uint32_t* row, const uint32_t* starts,
                                                    const uint32_t* picks, size_t blocks,
                                                    uint8_t* const* dsts, size_t rowCount) {
    for (size_t k = 0; k < blocks; ++k) {
        // Loads four pixels even if fewer are picked, hence the readable entries required past the
        // row's end.
        const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + starts[k]));
        const __m128i pick = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picks + 4 * k));
        const __m128i pixels = _mm_shuffle_epi8(from, pick);
        // One shuffle serves all the rows; only the store is repeated.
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

template <bool Aligned>
__attribute__((target("avx2"))) void SpreadBlocks8(const uint32_t* row, const uint32_t* starts,
                                                   const uint32_t* picks, size_t blocks,
                                                   uint8_t* const* dsts, size_t rowCount) {
    for (size_t k = 0; k < blocks; ++k) {
        const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + starts[k]));
        const __m256i pick = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks + 8 * k));
        // Unlike the byte shuffle, this permute moves whole pixels across both 128-bit halves, so
        // any of the eight loaded can reach any lane.
        const __m256i pixels = _mm256_permutevar8x32_epi32(from, pick);
        for (size_t r = 0; r < rowCount; ++r) {
            auto* to = reinterpret_cast<__m256i*>(dsts[r] + 32 * k);
            if constexpr (Aligned) {
                _mm256_stream_si256(to, pixels);
            } else {
                _mm256_storeu_si256(to, pixels);
            }
        }
    }
}

}  // namespace
#endif

// Needs a successful Plan first: without one blockBytes is 0, and the alignment test divides by
// it.
void TBlockSpread::Spread(const uint32_t* row, uint8_t* const* dsts, size_t rowCount) const {
#if defined(MAZE_SCREEN_X86)
    const size_t blocks = starts_.size();
    const size_t blockBytes = 4 * lanes_;
    // One misaligned row sends all of them through unaligned stores. Checking the row starts is
    // enough, as each block advances by exactly blockBytes.
    bool aligned = true;
    for (size_t r = 0; r < rowCount; ++r)
        aligned = aligned && reinterpret_cast<uintptr_t>(dsts[r]) % blockBytes == 0;
    const uint32_t* starts = starts_.data();
    const uint32_t* picks = picks_.data();
    if (lanes_ == 8 && aligned) {
        SpreadBlocks8<true>(row, starts, picks, blocks, dsts, rowCount);
    } else if (lanes_ == 8) {
        SpreadBlocks8<false>(row, starts, picks, blocks, dsts, rowCount);
    } else if (aligned) {
        SpreadBlocks4<true>(row, starts, picks, blocks, dsts, rowCount);
    } else {
        SpreadBlocks4<false>(row, starts, picks, blocks, dsts, rowCount);
    }
    // The tail holds absolute frame columns, so row is passed unshifted while the destination
    // skips the finished blocks: 21 columns in 8 lanes leave 5, written from byte 64.
    for (size_t r = 0; r < rowCount; ++r)
        SpreadRow(row, tail_.data(), tail_.size(), 4, dsts[r] + blockBytes * blocks);
#else
    (void)row;
    (void)dsts;
    (void)rowCount;
#endif
}
