#include "platform/d3d9/draw_queue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace soft3d {

namespace {

// A frame is held and drawn in bands after one that shaded this many pixels in the span
// routines; the two threads are started only for at least this much estimated work (in
// span-pixel units). Below that the waking of the second thread costs more than it saves.
constexpr uint64_t kLargeFramePixels = 65536;
constexpr int64_t kBandWork = 8 * 65536;
// Work weights: a shaded pixel, a cleared pixel, the set-up of a primitive's row.
constexpr int64_t kShadedPixel = 8, kClearedPixel = 1, kPrimitiveRow = 64;
// What one frame may hold before it is drawn part by part.
constexpr size_t kMostHeldBytes = size_t{16} << 20;
constexpr size_t kMostHeldCommands = size_t{1} << 16;

TSoftwareBanding StartBanding() {
    const char* name = std::getenv("MAZE_BANDS");
    const std::string_view v = name == nullptr ? "" : name;
    if (v == "off") return TSoftwareBanding::Off;
    if (v == "always") return TSoftwareBanding::Always;
    return TSoftwareBanding::Auto;
}

size_t VertexCount(D3DPRIMITIVETYPE type, uint32_t count) {
    switch (type) {
        case D3DPT_TRIANGLEFAN:
            return size_t{count} + 2;
        case D3DPT_LINESTRIP:
            return size_t{count} + 1;
        case D3DPT_LINELIST:
            return size_t{count} * 2;
        default:
            return size_t{count} * 3;
    }
}

// The vertices whose bounds make one primitive's estimated work: a fan or a strip whole, else
// each line or triangle of a list.
size_t VertexGroup(D3DPRIMITIVETYPE type, size_t total) {
    return type == D3DPT_TRIANGLEFAN || type == D3DPT_LINESTRIP ? total
           : type == D3DPT_LINELIST                             ? 2
                                                                : 3;
}

}  // namespace

TDrawQueue::TDrawQueue(TSurface& target, TSoftwareDrawStats& stats)
    : target_(target),
      stats_(stats),
      banding_(StartBanding()),
      holding_(banding_ == TSoftwareBanding::Always) {
    rowWork_.assign(static_cast<size_t>(target.Height) + 1, 0);
}

void TDrawQueue::SetBanding(TSoftwareBanding banding) {
    Flush();
    banding_ = banding;
    holding_ = banding == TSoftwareBanding::Always;
}

void TDrawQueue::SetFastPaths(bool enabled) {
    Flush();
    fastPaths_ = enabled;
}

void TDrawQueue::Hold(const TPipeline& p, uint64_t generation, D3DPRIMITIVETYPE type,
                      uint32_t count, const uint8_t* vertices) {
    if (count == 0) return;  // no vertex is read
    const size_t bytes = VertexCount(type, count) * p.Stride;
    if (bytes > kMostHeldBytes / 4) {
        DrawLarge(p, type, count, vertices);
        return;
    }
    if (pipelines_.empty() || generation != heldGeneration_) {
        pipelines_.push_back(THeldPipeline{p, ComRef<TSoftwareTexture>::Retain(p.Texture)});
        heldGeneration_ = generation;
        if (p.Texture != nullptr) p.Texture->AddPendingReads(weak_from_this());
    }
    const size_t offset = vertices_.size();
    vertices_.insert(vertices_.end(), vertices, vertices + bytes);
    TCommand c{};
    c.Type = type;
    c.Count = count;
    c.Pipeline = static_cast<uint32_t>(pipelines_.size() - 1);
    c.Vertices = offset;
    commands_.push_back(c);
    AddVertexWork(type, count, vertices, p.Stride);
    if (vertices_.size() >= kMostHeldBytes || commands_.size() >= kMostHeldCommands) Flush();
}

void TDrawQueue::DrawLarge(const TPipeline& p, D3DPRIMITIVETYPE type, uint32_t count,
                           const uint8_t* vertices) {
    Flush();
    AddVertexWork(type, count, vertices, p.Stride);
    const int32_t split = SplitRow();
    ForgetWork();
    InBands(split, [&](TRowBand band, TSoftwareDrawStats& stats) {
        DrawTriangles(p, target_, band, fastPaths_, stats, type, count, vertices);
    });
}

void TDrawQueue::Clear(int32_t x0, int32_t y0, int32_t x1, int32_t y1, D3DCOLOR color) {
    TCommand c{};
    c.IsClear = true;
    c.X0 = x0;
    c.Y0 = y0;
    c.X1 = x1;
    c.Y1 = y1;
    c.Color = color;
    if (!kCanHold || !holding_) {
        ClearBand(c, TRowBand{0, target_.Height}, stats_);
        return;
    }
    commands_.push_back(c);
    AddWork(x0, y0, x1, y1, kClearedPixel, 0);
    if (commands_.size() >= kMostHeldCommands) Flush();
}

void TDrawQueue::EndFrame() {
    Flush();
    const uint64_t work = stats_.GeneralPixels + stats_.ScaledRowPixels;
    const bool large = work - workAtFrameStart_ >= kLargeFramePixels;
    workAtFrameStart_ = work;
    holding_ = banding_ == TSoftwareBanding::Always ||
               (banding_ == TSoftwareBanding::Auto && large && TSecondThread::Available());
}

void TDrawQueue::Discard() {
    commands_.clear();
    pipelines_.clear();
    vertices_.clear();
    ForgetWork();
}

void TDrawQueue::Flush() {
    if (!kCanHold || commands_.empty()) return;
    const int32_t split = SplitRow();
    try {
        InBands(split, [this](TRowBand band, TSoftwareDrawStats& stats) { DrawBand(band, stats); });
    } catch (...) {
        Discard();
        throw;
    }
    Discard();
}

template <class DrawBandFn>
void TDrawQueue::InBands(int32_t split, DrawBandFn&& drawBand) {
    if (split <= 0 || split >= target_.Height || !TSecondThread::Available()) {
        drawBand(TRowBand{0, target_.Height}, stats_);
        return;
    }
    TSoftwareDrawStats lower;
    second_.RunBeside(
        [&] {
            drawBand(TRowBand{split, target_.Height}, lower);
        },
        [&] {
            drawBand(TRowBand{0, split}, stats_);
        });
    stats_ += lower;
}

void TDrawQueue::DrawBand(TRowBand band, TSoftwareDrawStats& stats) const {
    for (const TCommand& c : commands_) {
        if (c.IsClear) {
            ClearBand(c, band, stats);
            continue;
        }
        const TPipeline& p = pipelines_[c.Pipeline].Pipeline;
        DrawTriangles(p, target_, band, fastPaths_, stats, c.Type, c.Count,
                      vertices_.data() + c.Vertices);
    }
}

void TDrawQueue::ClearBand(const TCommand& clear, TRowBand band, TSoftwareDrawStats& stats) const {
    const int32_t y0 = std::max(clear.Y0, band.Begin), y1 = std::min(clear.Y1, band.End);
    if (y0 >= y1) return;
    target_.Fill(clear.X0, y0, clear.X1, y1, clear.Color);
    stats.ClearedPixels +=
        static_cast<uint64_t>(clear.X1 - clear.X0) * static_cast<uint64_t>(y1 - y0);
}

void TDrawQueue::AddWork(double x0, double y0, double x1, double y1, int64_t perPixel,
                         int64_t perRow) {
    // Within the target; not-a-number ends up at 0 and adds nothing.
    const auto held = [](double v, int32_t hi) {
        return v > 0 ? (v < hi ? v : static_cast<double>(hi)) : 0.0;
    };
    const auto firstRow = static_cast<int64_t>(std::floor(held(y0, target_.Height)));
    const auto endRow = static_cast<int64_t>(std::ceil(held(y1, target_.Height)));
    if (firstRow >= endRow) return;
    const auto columns = static_cast<int64_t>(std::ceil(held(x1, target_.Width)) -
                                              std::floor(held(x0, target_.Width)));
    if (columns <= 0) return;
    const int64_t row = perPixel * columns + perRow;
    rowWork_[static_cast<size_t>(firstRow)] += row;
    rowWork_[static_cast<size_t>(endRow)] -= row;
    heldWork_ += row * (endRow - firstRow);
}

void TDrawQueue::AddVertexWork(D3DPRIMITIVETYPE type, uint32_t count, const uint8_t* vertices,
                               uint32_t stride) {
    // The bounds of a fan's vertices, or of each triangle of a list.
    const size_t total = VertexCount(type, count);
    const size_t group = VertexGroup(type, total);
    for (size_t first = 0; first < total; first += group) {
        float xy[2];
        std::memcpy(xy, vertices + first * stride, sizeof xy);
        double x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
        for (size_t i = first + 1; i < first + group; ++i) {
            std::memcpy(xy, vertices + i * stride, sizeof xy);
            x0 = std::min<double>(x0, xy[0]);
            x1 = std::max<double>(x1, xy[0]);
            y0 = std::min<double>(y0, xy[1]);
            y1 = std::max<double>(y1, xy[1]);
        }
        AddWork(x0, y0, x1, y1, kShadedPixel, kPrimitiveRow);
    }
}

int32_t TDrawQueue::SplitRow() const {
    const int64_t least = banding_ == TSoftwareBanding::Always ? 1 : kBandWork;
    if (heldWork_ < least) return 0;
    int64_t perRow = 0, above = 0;
    for (int32_t y = 0; y < target_.Height; ++y) {
        perRow += rowWork_[static_cast<size_t>(y)];
        above += perRow;
        if (2 * above >= heldWork_) return y + 1;
    }
    return 0;
}

void TDrawQueue::ForgetWork() {
    std::fill(rowWork_.begin(), rowWork_.end(), 0);
    heldWork_ = 0;
}

}  // namespace soft3d
