/*
 * Scales a frame onto a screen image by nearest pixel, one frame row at a time. Draw compares the
 * sizes, formats and target with those of its last layout and rebuilds the colour tables and index
 * lists only when they differ. ConvertRow then turns a frame row into screen pixels of 32 bits
 * each in row_, and these are spread across the screen columns and written to each screen row that
 * shows that frame row. ClearAround is separate and blackens what lies outside the target.
 */
#include "platform/windows/frame_scaler.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/windows/row_spread.h"

namespace {

// The frame index nearest to the centre of screen index i of a span of span pixels showing size
// frame pixels: floor((i + 0.5) * size / span).
int32_t NearestIndex(int64_t i, int64_t size, int64_t span) {
    // Truncation equals floor here because the clipping in BuildIndexes keeps i at 0 or more. It
    // also keeps i below span, so the result stays below size. This is the formula AreaToFrame
    // uses, so a point maps to the pixel drawn there.
    return static_cast<int32_t>(((2 * i + 1) * size) / (2 * span));
}

// A frame row into a screen of 8-bit red, green and blue in bits 23-0, the usual layout of 24-
// and 32-bit displays: each pixel widened.
template <pix::TPixelFormat Format>
void WidenRow(const uint8_t* src, size_t width, uint32_t alpha, uint32_t* out) {
    for (size_t x = 0; x < width; ++x) {
        const uint32_t raw =
            pix::BytesPerPixel(Format) == 2 ? pix::Load16(src + 2 * x) : pix::Load32(src + 4 * x);
        // The top byte from UnpackPixel is dropped and replaced by the screen's own alpha bits, so
        // a frame's alpha never reaches the screen.
        out[x] = (pix::UnpackPixel(Format, raw) & 0x00FFFFFFu) | alpha;
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define MAZE_SCALER_X86 1
// The same eight pixels at a time (AVX2, chosen when the program runs): a 5-bit channel v
// widens to (v << 3) | (v >> 2), a 6-bit one to (v << 2) | (v >> 4), as UnpackPixel does.
__attribute__((target("avx2"))) inline __m256i Widen5Avx2(__m256i v) {
    return _mm256_or_si256(_mm256_slli_epi32(v, 3), _mm256_srli_epi32(v, 2));
}

template <pix::TPixelFormat Format>
__attribute__((target("avx2"))) void WidenRowAvx2(const uint8_t* src, size_t width, uint32_t alpha,
                                                  uint32_t* out) {
    const __m256i alphas = _mm256_set1_epi32(static_cast<int32_t>(alpha));
    const __m256i low24 = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i five = _mm256_set1_epi32(0x1F);
    const __m256i six = _mm256_set1_epi32(0x3F);
    size_t x = 0;
    // Takes only whole groups of eight, so no load or store passes the row's end; a width of 642
    // leaves 2 pixels for the call after the loop.
    for (; x + 8 <= width; x += 8) {
        __m256i p;
        if constexpr (Format == pix::TPixelFormat::X8R8G8B8) {
            p = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * x)),
                                 low24);
        } else {
            // Eight 16-bit pixels are zero-extended to 32-bit lanes. Only the two 16-bit layouts
            // may come this way: ConvertRow sends A8R8G8B8 rows through the X8R8G8B8 form, which
            // masks off the top byte.
            const __m256i v = _mm256_cvtepu16_epi32(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * x)));
            const bool r5g6b5 = Format == pix::TPixelFormat::R5G6B5;
            const __m256i r =
                Widen5Avx2(_mm256_and_si256(_mm256_srli_epi32(v, r5g6b5 ? 11 : 10), five));
            const __m256i b = Widen5Avx2(_mm256_and_si256(v, five));
            __m256i g;
            if (r5g6b5) {
                g = _mm256_and_si256(_mm256_srli_epi32(v, 5), six);
                g = _mm256_or_si256(_mm256_slli_epi32(g, 2), _mm256_srli_epi32(g, 4));
            } else {
                g = Widen5Avx2(_mm256_and_si256(_mm256_srli_epi32(v, 5), five));
            }
            p = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_slli_epi32(g, 8)),
                                b);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(p, alphas));
    }
    WidenRow<Format>(src + x * pix::BytesPerPixel(Format), width - x, alpha, out + x);
}
#endif

template <pix::TPixelFormat Format>
void WidenRowFastest(const uint8_t* src, size_t width, uint32_t alpha, uint32_t* out, bool simd) {
#if defined(MAZE_SCALER_X86)
    // The processor is asked once per format and the answer kept. The AVX2 form must not run
    // without this check, since its instructions would fault on a processor that lacks them.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (simd && avx2) {
        WidenRowAvx2<Format>(src, width, alpha, out);
        return;
    }
#endif
    (void)simd;
    WidenRow<Format>(src, width, alpha, out);
}

}  // namespace

void TFrameScaler::BuildColours(pix::TPixelFormat from, const TScreenFormat& to) {
    // This check is apart from the one in Draw, so moving or resizing the target with both formats
    // unchanged does not refill the tables, up to 65536 entries.
    if (haveColours_ && from == coloursFrom_ && to == coloursTo_) return;
    rgb888_ = to.RedMask == 0x00FF0000u && to.GreenMask == 0x0000FF00u &&
              to.BlueMask == 0x000000FFu && (to.AlphaMask & 0x00FFFFFFu) == 0;
    if (pix::BytesPerPixel(from) == 2) {
        // One entry for each 16-bit value, so ConvertRow can index with a raw pixel without a
        // range check.
        colours_.resize(65536);
        for (uint32_t p = 0; p < 65536; ++p)
            colours_[p] = PackScreenPixel(to, pix::UnpackPixel(from, p));
    } else {
        // Channels pack independently: black with one channel set, and the alpha bits once.
        colours_.resize(3 * 256);
        // Three tables of 256 lie end to end: red at 0, green at 256, blue at 512. ConvertRow
        // joins one entry of each with OR, and the alpha bits come from the red one alone.
        for (uint32_t v = 0; v < 256; ++v) {
            colours_[v] = PackScreenPixel(to, v << 16);
            colours_[256 + v] = PackScreenPixel(to, v << 8) & ~to.AlphaMask;
            colours_[512 + v] = PackScreenPixel(to, v) & ~to.AlphaMask;
        }
    }
    haveColours_ = true;
    coloursFrom_ = from;
    coloursTo_ = to;
}

void TFrameScaler::BuildIndexes(const TLayout& l) {
    const RECT& t = l.Target;
    // The target may hang over the screen's edges, so it is clipped here, while the spans below
    // keep its full size to hold the scale. With a target from -100 to 700, a 640-wide screen and
    // a 400-wide frame, screen column 0 has i = 100 and shows frame column 201 * 400 / 1600 = 50.
    // Using x0_ and y0_ as lower bounds for the far edges makes a target wholly off the screen
    // give empty lists, not negative sizes.
    x0_ = std::clamp<int32_t>(t.left, 0, l.ScreenWidth);
    x1_ = std::clamp<int32_t>(t.right, x0_, l.ScreenWidth);
    y0_ = std::clamp<int32_t>(t.top, 0, l.ScreenHeight);
    y1_ = std::clamp<int32_t>(t.bottom, y0_, l.ScreenHeight);
    const int64_t spanX = int64_t{t.right} - t.left;
    const int64_t spanY = int64_t{t.bottom} - t.top;
    columns_.resize(static_cast<size_t>(x1_ - x0_));
    for (int32_t x = x0_; x < x1_; ++x)
        columns_[static_cast<size_t>(x - x0_)] =
            static_cast<uint32_t>(NearestIndex(x - int64_t{t.left}, l.FrameWidth, spanX));
    rows_.resize(static_cast<size_t>(y1_ - y0_));
    for (int32_t y = y0_; y < y1_; ++y)
        rows_[static_cast<size_t>(y - y0_)] =
            NearestIndex(y - int64_t{t.top}, l.FrameHeight, spanY);
    // Entries past the end, which the block spread may read and not use.
    row_.resize(static_cast<size_t>(l.FrameWidth) + TBlockSpread::kReadPast);
    line_.resize(columns_.size() * static_cast<size_t>(l.ScreenFormat.BytesPerPixel));
    // Resetting blocks_ drops any plan from an earlier layout, so Planned() in Draw sends the rows
    // through SpreadRow instead.
    if (!simd_ || !blocks_.Plan(columns_, l.ScreenFormat.BytesPerPixel)) blocks_ = TBlockSpread();
    // Consecutive frame columns, each shown once: the frame at its own width (maybe clipped).
    oneToOne_ = spanX == l.FrameWidth && !columns_.empty();
    // A frame whose pixels are already the screen's: R5G6B5 on a 5-6-5 screen. (Other frame
    // layouts carry set bits the screen leaves clear.)
    sameLayout_ = l.FrameFormat == pix::TPixelFormat::R5G6B5 &&
                  l.ScreenFormat == TScreenFormat{2, 0xF800, 0x07E0, 0x001F, 0};
}

// Converts the full frame width even when the target is clipped, because columns_ holds indexes
// into the whole row. The tables must already be built for this frame's format.
void TFrameScaler::ConvertRow(const pix::TPixelView& frame, int32_t y) {
    const uint8_t* src = frame.Row(y);
    const uint32_t* colours = colours_.data();
    uint32_t* out = row_.data();
    const size_t width = static_cast<size_t>(frame.Width);
    if (rgb888_) {
        const uint32_t alpha = coloursTo_.AlphaMask;
        switch (frame.Format) {
            case pix::TPixelFormat::R5G6B5:
                WidenRowFastest<pix::TPixelFormat::R5G6B5>(src, width, alpha, out, simd_);
                break;
            case pix::TPixelFormat::X1R5G5B5:
                WidenRowFastest<pix::TPixelFormat::X1R5G5B5>(src, width, alpha, out, simd_);
                break;
            default:
                WidenRowFastest<pix::TPixelFormat::X8R8G8B8>(src, width, alpha, out, simd_);
                break;
        }
    } else if (pix::BytesPerPixel(frame.Format) == 2) {
        for (size_t x = 0; x < width; ++x) out[x] = colours[pix::Load16(src + 2 * x)];
    } else {
        for (size_t x = 0; x < width; ++x) {
            const uint32_t p = pix::Load32(src + 4 * x);
            out[x] = colours[(p >> 16) & 0xFF] | colours[256 + ((p >> 8) & 0xFF)] |
                     colours[512 + (p & 0xFF)];
        }
    }
}

// Returns true when the layout was rebuilt. False means either that the input was refused and
// nothing was drawn, or that the frame was drawn with the layout of the previous call.
bool TFrameScaler::Draw(const pix::TPixelView& frame, const TScreenImage& screen, RECT target) {
    if (!frame.Valid() || screen.Pixels == nullptr || screen.Width <= 0 || screen.Height <= 0 ||
        !IsScreenFormat(screen.Format) ||
        int64_t{screen.Pitch} < int64_t{screen.Width} * screen.Format.BytesPerPixel) {
        return false;
    }
    if (target.right <= target.left || target.bottom <= target.top) return false;
    const TLayout layout{frame.Width,   frame.Height,  frame.Format, screen.Width,
                         screen.Height, screen.Format, target};
    // The screen's address and pitch are not part of the layout, so drawing to another buffer of
    // the same size and format reuses the tables.
    const bool changed = !laidOut_ || !(layout == layout_);
    if (changed) {
        BuildColours(frame.Format, screen.Format);
        BuildIndexes(layout);
        layout_ = layout;
        laidOut_ = true;
    }

    const int32_t bytes = screen.Format.BytesPerPixel;
    const size_t count = columns_.size();
    const size_t rowBytes = count * static_cast<size_t>(bytes);
    const auto screenRow = [&](int32_t y) {
        return screen.Pixels + static_cast<ptrdiff_t>(y) * screen.Pitch +
               static_cast<ptrdiff_t>(x0_) * bytes;
    };
    for (int32_t y = y0_; y < y1_;) {
        // Screen rows [y, end) show the same frame row.
        const int32_t frameRow = rows_[static_cast<size_t>(y - y0_)];
        // The entries of rows_ never decrease, so equal ones are adjacent and each frame row is
        // converted at most once. A 240-row frame shown 480 high has runs of two.
        int32_t end = y + 1;
        while (end < y1_ && rows_[static_cast<size_t>(end - y0_)] == frameRow) ++end;
        // Where the frame shows at its own width, a frame row already laid out as the screen's
        // (or once converted, when screen pixels are 4 bytes) is the screen row itself.
        const uint8_t* whole = nullptr;
        if (oneToOne_ && sameLayout_) {
            whole = frame.Row(frameRow) +
                    static_cast<ptrdiff_t>(columns_.empty() ? 0 : columns_[0]) * bytes;
        } else {
            ConvertRow(frame, frameRow);
            // row_ holds 4 bytes a pixel, so it can be copied as it is only to a 4-byte screen;
            // narrower pixels must still be packed by the spreading below. columns_[0] skips the
            // frame columns clipped off at the left.
            if (oneToOne_ && bytes == 4)
                whole = reinterpret_cast<const uint8_t*>(row_.data() + columns_[0]);
        }
        if (whole != nullptr) {
            for (int32_t r = y; r < end; ++r) CopyToScreen(screenRow(r), whole, rowBytes);
        } else if (blocks_.Planned()) {
            dsts_.clear();
            for (int32_t r = y; r < end; ++r) dsts_.push_back(screenRow(r));
            blocks_.Spread(row_.data(), dsts_.data(), dsts_.size());
        } else {
            // The line is built once for the run and then copied to each of its rows.
            SpreadRow(row_.data(), columns_.data(), count, bytes, line_.data());
            for (int32_t r = y; r < end; ++r) CopyToScreen(screenRow(r), line_.data(), rowBytes);
        }
        y = end;
    }
    FinishScreenRows();
    return changed;
}

void ClearAround(const TScreenImage& screen, RECT target) {
    if (screen.Pixels == nullptr || !IsScreenFormat(screen.Format)) return;
    const int32_t x0 = std::clamp<int32_t>(target.left, 0, screen.Width);
    const int32_t x1 = std::clamp<int32_t>(target.right, x0, screen.Width);
    const int32_t y0 = std::clamp<int32_t>(target.top, 0, screen.Height);
    const int32_t y1 = std::clamp<int32_t>(target.bottom, y0, screen.Height);
    const uint32_t black = PackScreenPixel(screen.Format, 0);
    const int32_t bytes = screen.Format.BytesPerPixel;
    auto fill = [&](int32_t y, int32_t from, int32_t to) {
        uint8_t* p = screen.Pixels + static_cast<ptrdiff_t>(y) * screen.Pitch +
                     static_cast<ptrdiff_t>(from) * bytes;
        // A byte fill works only if the packed pixel is all zero bits; a format whose black
        // carries alpha bits needs the pixel loop.
        if (black == 0) {
            std::memset(p, 0, static_cast<size_t>(to - from) * static_cast<size_t>(bytes));
            return;
        }
        for (int32_t x = from; x < to; ++x, p += bytes) StoreScreenPixel(bytes, p, black);
    };
    for (int32_t y = 0; y < screen.Height; ++y) {
        // Rows above and below the target are filled whole, the others only beside it: for a
        // target from 240 to 1680 on a 1920-wide screen, columns 0-239 and 1680-1919. An empty
        // target blackens the full screen, and pixels inside the target are not touched.
        if (y < y0 || y >= y1 || x0 == x1) {
            fill(y, 0, screen.Width);
        } else {
            fill(y, 0, x0);
            fill(y, x1, screen.Width);
        }
    }
}
