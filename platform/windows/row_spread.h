#pragma once
// Spreading one frame row, already converted to screen pixels (one per frame column), over the
// screen rows that show it, through the table of the frame column of each screen column.
#include <cstddef>
#include <cstdint>
#include <vector>

// The portable way: screen pixel i of dst is row[columns[i]], bytesPerPixel (2, 3 or 4) bytes.
void SpreadRow(const uint32_t* row, const uint32_t* columns, size_t count, int32_t bytesPerPixel,
               uint8_t* dst);

// Copies a finished screen row to the screen. The screen is large and read by the display, not
// by us: on x86 the stores bypass the cache, so they neither evict the frame and tables nor read
// each screen line before overwriting it. FinishScreenRows orders them before the display is told.
void CopyToScreen(uint8_t* dst, const uint8_t* src, size_t count);
void FinishScreenRows();

// The fast way for 4-byte screens where the frame is scaled up: each block of eight screen pixels
// comes from eight neighbouring frame pixels, picked by one permute (AVX2), or each block of four
// from four by one byte shuffle (SSSE3) where the processor has no AVX2 (chosen when the program
// runs), and is stored straight into every screen row that shows the frame row.
class TBlockSpread {
  public:
    // The frame pixels from a block's first one that the spread may read, used or not: a
    // converted row must be readable for kReadPast entries past its last frame column.
    static constexpr size_t kReadPast = 7;

    // Plans for columns; false, and no plan, when the processor lacks SSSE3, the pixels are not 4
    // bytes, or a block would need frame pixels farther apart than its width (the frame scaled
    // down).
    bool Plan(const std::vector<uint32_t>& columns, int32_t bytesPerPixel);
    bool Planned() const { return lanes_ != 0; }
    // Writes the screen row of row into each of the screen rows dsts.
    void Spread(const uint32_t* row, uint8_t* const* dsts, size_t rowCount) const;

  private:
    bool PlanBlocks(const std::vector<uint32_t>& columns, size_t lanes);

    size_t lanes_ = 0;              // screen pixels per block: 8 (AVX2), 4 (SSSE3), 0 no plan
    std::vector<uint32_t> starts_;  // per block: the frame column of its first pixel
    // Per block, what it picks from the frame pixels from its start: with 8 lanes the offset of
    // each lane's pixel (the permute's indexes), with 4 the 16 byte indexes of the shuffle.
    std::vector<uint32_t> picks_;
    std::vector<uint32_t> tail_;  // frame columns of the last pixels, fewer than a block
};
