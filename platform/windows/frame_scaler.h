#pragma once
// Draws a frame into a rectangle of a screen in the screen's own pixels, in one pass: each
// destination pixel takes the frame pixel nearest to its centre, converted to the screen's layout
// on the way. Needs no display: the screen is any block of memory.
//
// Per layout (frame size and format, screen size and format, rectangle) it builds, once, the
// frame column and row of each screen column and row and the screen pixel of each frame pixel
// value. Per frame it converts each frame row it needs once, spreads it over a screen row through
// the column table, and copies that row to every screen row that shows the frame row.
#include <cstdint>
#include <vector>

#include "platform/pixels/pixel_view.h"
#include "platform/windows/row_spread.h"
#include "platform/windows/screen_format.h"
#include "platform/windows/win_types.h"

class TFrameScaler {
  public:
    // With simd false the scaler never takes its SIMD way (same pixels, slower).
    explicit TFrameScaler(bool simd = true) : simd_(simd) {}

    // Draws frame over target, a rectangle in screen pixels, clipped to the screen; nothing outside
    // target is written. Returns true when the layout differs from the previous call's (or there
    // was none), so that the caller knows what around target may need drawing again. The frame
    // must be a valid view and the screen's format one that IsScreenFormat accepts; otherwise
    // nothing is drawn and the result is false.
    bool Draw(const pix::TPixelView& frame, const TScreenImage& screen, RECT target);

  private:
    struct TLayout {
        int32_t FrameWidth = 0, FrameHeight = 0;
        pix::TPixelFormat FrameFormat = pix::TPixelFormat::X8R8G8B8;
        int32_t ScreenWidth = 0, ScreenHeight = 0;
        TScreenFormat ScreenFormat;
        RECT Target{};
        bool operator==(const TLayout&) const = default;
    };

    void BuildColours(pix::TPixelFormat frameFormat, const TScreenFormat& screenFormat);
    void BuildIndexes(const TLayout& layout);
    void ConvertRow(const pix::TPixelView& frame, int32_t y);

    bool simd_;
    bool laidOut_ = false;
    TLayout layout_;
    bool haveColours_ = false;
    pix::TPixelFormat coloursFrom_ = pix::TPixelFormat::X8R8G8B8;
    TScreenFormat coloursTo_;
    // Screens of 8-bit red, green and blue in bits 23-0 take them by arithmetic; the others by
    // tables.
    bool rgb888_ = false;
    // 16-bit frames: the screen pixel of every frame pixel value. 32-bit frames: three tables of
    // 256, red, green and blue, whose entries are or-ed together (alpha bits in the red one).
    std::vector<uint32_t> colours_;
    // Drawn part of target: screen columns [x0_, x1_) and rows [y0_, y1_).
    int32_t x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    std::vector<uint32_t> columns_;  // per drawn screen column: its frame column
    bool oneToOne_ = false;          // columns_ counts up by one
    bool sameLayout_ = false;        // frame pixels need no conversion
    std::vector<int32_t> rows_;      // per drawn screen row: its frame row
    std::vector<uint32_t> row_;      // one frame row as screen pixels
    std::vector<uint8_t> line_;      // one screen row, before it is copied to each row showing it
    TBlockSpread blocks_;            // the SIMD way, where it was planned
    std::vector<uint8_t*> dsts_;     // the screen rows showing one frame row
};

// Fills the screen outside target (the bars around a letterboxed frame) with black.
void ClearAround(const TScreenImage& screen, RECT target);
