#include "platform/windows/frame_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The frame index nearest to the centre of screen index i of a span of span pixels showing size
// frame pixels: floor((i + 0.5) * size / span).
int32_t NearestIndex(int64_t i, int64_t size, int64_t span) {
    return static_cast<int32_t>(((2 * i + 1) * size) / (2 * span));
}

// One screen row from the converted frame row: dst[i] = row[columns[i]], Bytes bytes a pixel.
template <int Bytes>
void SpreadRow(const uint32_t* row, const uint32_t* columns, size_t count, uint8_t* dst) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = row[columns[i]];
        if constexpr (Bytes == 4) {
            pix::Store32(dst + 4 * i, v);
        } else if constexpr (Bytes == 2) {
            pix::Store16(dst + 2 * i, v);
        } else {
            StoreScreenPixel(Bytes, dst + Bytes * i, v);
        }
    }
}

}  // namespace

void TFrameScaler::BuildColours(pix::TPixelFormat from, const TScreenFormat& to) {
    if (haveColours_ && from == coloursFrom_ && to == coloursTo_) return;
    if (pix::BytesPerPixel(from) == 2) {
        colours_.resize(65536);
        for (uint32_t p = 0; p < 65536; ++p)
            colours_[p] = PackScreenPixel(to, pix::UnpackPixel(from, p));
    } else {
        // Channels pack independently: black with one channel set, and the alpha bits once.
        colours_.resize(3 * 256);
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
    row_.resize(static_cast<size_t>(l.FrameWidth));
}

void TFrameScaler::ConvertRow(const pix::TPixelView& frame, int32_t y) {
    const uint8_t* src = frame.Row(y);
    const uint32_t* colours = colours_.data();
    uint32_t* out = row_.data();
    const size_t width = static_cast<size_t>(frame.Width);
    if (pix::BytesPerPixel(frame.Format) == 2) {
        for (size_t x = 0; x < width; ++x) out[x] = colours[pix::Load16(src + 2 * x)];
    } else {
        for (size_t x = 0; x < width; ++x) {
            const uint32_t p = pix::Load32(src + 4 * x);
            out[x] = colours[(p >> 16) & 0xFF] | colours[256 + ((p >> 8) & 0xFF)] |
                     colours[512 + (p & 0xFF)];
        }
    }
}

bool TFrameScaler::Draw(const pix::TPixelView& frame, const TScreenImage& screen, RECT target) {
    if (!frame.Valid() || screen.Pixels == nullptr || screen.Width <= 0 || screen.Height <= 0 ||
        !IsScreenFormat(screen.Format) ||
        int64_t{screen.Pitch} < int64_t{screen.Width} * screen.Format.BytesPerPixel) {
        return false;
    }
    if (target.right <= target.left || target.bottom <= target.top) return false;
    const TLayout layout{frame.Width,   frame.Height,  frame.Format, screen.Width,
                         screen.Height, screen.Format, target};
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
    const uint8_t* previous = nullptr;
    int32_t previousRow = -1;
    for (int32_t y = y0_; y < y1_; ++y) {
        uint8_t* dst = screen.Pixels + static_cast<ptrdiff_t>(y) * screen.Pitch +
                       static_cast<ptrdiff_t>(x0_) * bytes;
        const int32_t frameRow = rows_[static_cast<size_t>(y - y0_)];
        if (frameRow == previousRow) {
            std::memcpy(dst, previous, rowBytes);
        } else {
            ConvertRow(frame, frameRow);
            switch (bytes) {
                case 4:
                    SpreadRow<4>(row_.data(), columns_.data(), count, dst);
                    break;
                case 3:
                    SpreadRow<3>(row_.data(), columns_.data(), count, dst);
                    break;
                default:
                    SpreadRow<2>(row_.data(), columns_.data(), count, dst);
                    break;
            }
            previousRow = frameRow;
        }
        previous = dst;
    }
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
        if (black == 0) {
            std::memset(p, 0, static_cast<size_t>(to - from) * static_cast<size_t>(bytes));
            return;
        }
        for (int32_t x = from; x < to; ++x, p += bytes) StoreScreenPixel(bytes, p, black);
    };
    for (int32_t y = 0; y < screen.Height; ++y) {
        if (y < y0 || y >= y1 || x0 == x1) {
            fill(y, 0, screen.Width);
        } else {
            fill(y, 0, x0);
            fill(y, x1, screen.Width);
        }
    }
}
