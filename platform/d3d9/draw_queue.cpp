#include "platform/d3d9/draw_queue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <cpuid.h>
#endif

namespace soft3d {

namespace {

// A frame is held and drawn in bands after one that shaded this many pixels in the span
// routines; a piece of a banded frame holds at least this much estimated work (in span-pixel
// units). Below that the waking of a thread costs more than it saves.
constexpr uint64_t kLargeFramePixels = 65536;
constexpr int64_t kPieceWork = 4 * 65536;
// Pieces per thread: with more pieces than threads, a thread slowed by a busy core costs the
// frame its share of the pieces it would have drawn, not a whole band; every piece costs a pass
// over the held commands, and every primitive is set up again in each piece it reaches. Two per
// thread: with four, the pieces of 15 threads were 8 rows high and a 32 x 32 sprite was set up in
// five or six of them (the frame's CPU time 10-12 % above that with two, in W1, W3 and W5).
constexpr int32_t kPiecesPerThread = 2;
// Held work (in span-pixel units) sent ahead to the band threads while the caller goes on
// holding. The first part of a frame is large, so that a frame of a few million pixels wakes the
// threads once; after it the next part goes once the threads have drawn the last one and half a
// million pixels are held: while the threads are busy the part grows, so the caller never waits
// for them in the middle of a frame (waiting, it drew a piece of the last part while the other
// threads sat idle until the next was sent), and parts follow as fast as the threads draw them.
// Parts of 2M pixels, sent whenever held, had a frame of 7,600 sprites of 32 x 32 on 15 threads
// take 5.2 ms instead of 4.4 ms.
constexpr int64_t kFirstAheadWork = 64 * kPieceWork;
constexpr int64_t kAheadWork = 16 * kPieceWork;
// Work weights: a shaded pixel, a cleared pixel, the set-up of a primitive's row.
constexpr int64_t kShadedPixel = 8, kClearedPixel = 1, kPrimitiveRow = 64;
// What one frame may hold before it is drawn part by part.
constexpr size_t kMostHeldBytes = size_t{16} << 20;
constexpr size_t kMostHeldCommands = size_t{1} << 16;

std::string_view BandsVariable() {
    const char* name = std::getenv("MAZE_BANDS");
    return name == nullptr ? "" : name;
}

TSoftwareBanding StartBanding() {
    const std::string_view v = BandsVariable();
    if (v == "off") return TSoftwareBanding::Off;
    if (v == "always") return TSoftwareBanding::Always;
    return TSoftwareBanding::Auto;
}

// MAZE_BANDS=<n> (1 to 256): n threads; anything else, one per core.
int32_t StartBandCount() {
    const std::string_view v = BandsVariable();
    int32_t n = 0;
    for (const char c : v) {
        if (c < '0' || c > '9' || n > 256) return TBandThreads::Cores();
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 256 ? n : TBandThreads::Cores();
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

// The held buffers are used again from part to part once the band threads have read them, so
// their lines sit in the other cores' caches, and a store to one waits until they are given up;
// stores leave the core in order, so each new line held up the caller anew (a quarter of its
// time in a frame of small sprites). Asking for the lines a few draws ahead of the stores, for
// writing, lets those waits overlap.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
constexpr size_t kBytesAhead = 1024;

bool CanPrefetchForWrite() {
    static const bool can = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid(0x80000001u, &a, &b, &c, &d) && (c & (1u << 8)) != 0;
    }();
    return can;
}

void PrefetchLinesForWrite(const uint8_t* from, size_t bytes) {
    for (size_t at = 0; at < bytes; at += 64) asm volatile("prefetchw %0" : : "m"(from[at]));
}
#endif

// Asks for the lines of bytes bytes of v's spare room, kBytesAhead past at.
template <class T>
void PrefetchAhead(const std::vector<T>& v, size_t at, size_t bytes) {
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
    const size_t from = at * sizeof(T) + kBytesAhead;
    if (from + bytes > v.capacity() * sizeof(T) || !CanPrefetchForWrite()) return;
    PrefetchLinesForWrite(reinterpret_cast<const uint8_t*>(v.data()) + from, bytes);
#else
    (void)v, (void)at, (void)bytes;
#endif
}

}  // namespace

TDrawQueue::TDrawQueue(TSurface& target, TSoftwareDrawStats& stats)
    : target_(target),
      stats_(stats),
      banding_(StartBanding()),
      bandCount_(0),
      holding_(banding_ == TSoftwareBanding::Always) {
    rowWork_.assign(static_cast<size_t>(target.Height) + 1, 0);
}

TDrawQueue::~TDrawQueue() {
    try {
        Land();
    } catch (...) {  // nobody is left to be told
    }
}

void TDrawQueue::SetBandThreads(const std::shared_ptr<TDeviceBands>& bands) {
    if (bands_.lock() == bands) return;
    Flush();
    bands_ = bands;
}

std::shared_ptr<TDeviceBands> TDrawQueue::TakeBands() {
    std::shared_ptr<TDeviceBands> bands = bands_.lock();
    if (bands && bands->Flying != nullptr && bands->Flying != this) bands->Flying->Land();
    return bands;
}

void TDrawQueue::SetBanding(TSoftwareBanding banding) {
    Flush();
    banding_ = banding;
    holding_ = banding == TSoftwareBanding::Always;
}

void TDrawQueue::SetBandCount(int32_t bands) {
    Flush();
    bandCount_ = bands;
}

int32_t TDrawQueue::Threads() const {
    if (bandCount_ > 0) return bandCount_;
    static const int32_t start = StartBandCount();
    return start;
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
    if (held_.Pipelines.empty() || generation != heldGeneration_) {
        held_.Pipelines.push_back(THeldPipeline{p, ComRef<TSoftwareTexture>::Retain(p.Texture)});
        heldGeneration_ = generation;
        if (p.Texture != nullptr) p.Texture->AddPendingReads(weak_from_this());
    }
    const size_t offset = held_.Vertices.size();
    PrefetchAhead(held_.Vertices, offset, bytes);
    PrefetchAhead(held_.Commands, held_.Commands.size(), sizeof(TCommand));
    held_.Vertices.insert(held_.Vertices.end(), vertices, vertices + bytes);
    TCommand c{};
    c.Type = type;
    c.Count = count;
    c.Pipeline = static_cast<uint32_t>(held_.Pipelines.size() - 1);
    c.Vertices = offset;
    TRowBand rows{};
    AddVertexWork(type, count, vertices, p.Stride, &rows);
    c.Y0 = rows.Begin;
    c.Y1 = rows.End;
    held_.Commands.push_back(c);
    if (held_.Vertices.size() >= kMostHeldBytes || held_.Commands.size() >= kMostHeldCommands)
        Flush();
    else if (Threads() > 1 &&
             (inFlight_ ? heldWork_ >= kAheadWork && flightBands_->Threads.Finished()
                        : heldWork_ >= kFirstAheadWork))
        SendAhead();
}

void TDrawQueue::SendAhead() {
    Land();
    std::shared_ptr<TDeviceBands> bands = TakeBands();
    if (!bands) return;  // no threads: drawn at the frame's end
    const int32_t threads = Threads();
    CutPieces(threads);
    ForgetWork();
    std::swap(flight_, held_);
    held_.Clear();
    flightEnds_.swap(pieceEnds_);
    const auto pieces = static_cast<int32_t>(flightEnds_.size());
    const int32_t used = std::min(threads, pieces);
    workerStats_.assign(static_cast<size_t>(used), TWorkerStats{});
    PrepareShares(used);
    flightJob_ = [this](int32_t piece, int32_t worker) {
        DrawPiece(flightEnds_, piece, worker, [this](TRowBand band, TSoftwareDrawStats& stats) {
            DrawBand(flight_, band, stats);
        });
    };
    bands->Threads.Start(used, pieces, flightJob_);
    bands->Flying = this;
    flightBands_ = std::move(bands);
    inFlight_ = true;
}

void TDrawQueue::Land() {
    if (!inFlight_) return;
    inFlight_ = false;
    // Kept until the threads have let go of the part: once the device has gone, this queue may
    // hold the threads' last owner.
    const std::shared_ptr<TDeviceBands> bands = std::move(flightBands_);
    bands->Flying = nullptr;
    try {
        bands->Threads.Wait();
    } catch (...) {
        flight_.Clear();
        throw;
    }
    for (const TWorkerStats& s : workerStats_) stats_ += s.Stats;
    flight_.Clear();
}

void TDrawQueue::PrepareShares(int32_t used) {
    if (sharesFresh_) shares_.clear();
    sharesFresh_ = false;
    if (shares_.size() < static_cast<size_t>(used)) shares_.resize(static_cast<size_t>(used));
}

void TDrawQueue::DrawLarge(const TPipeline& p, D3DPRIMITIVETYPE type, uint32_t count,
                           const uint8_t* vertices) {
    Flush();
    TRowBand rows{};
    AddVertexWork(type, count, vertices, p.Stride, &rows);
    InBands([&](TRowBand band, TSoftwareDrawStats& stats) {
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
    held_.Commands.push_back(c);
    AddWork(x0, y0, x1, y1, kClearedPixel, 0);
    if (held_.Commands.size() >= kMostHeldCommands) Flush();
}

void TDrawQueue::EndFrame() {
    Flush();
    const uint64_t work = stats_.GeneralPixels + stats_.ScaledRowPixels;
    const bool large = work - workAtFrameStart_ >= kLargeFramePixels;
    workAtFrameStart_ = work;
    holding_ = banding_ == TSoftwareBanding::Always ||
               (banding_ == TSoftwareBanding::Auto && large && Threads() > 1);
    sharesFresh_ = true;
}

void TDrawQueue::Discard() {
    try {
        Land();
    } catch (...) {  // dropped with the rest
    }
    held_.Clear();
    ForgetWork();
}

void TDrawQueue::Flush() {
    if (!kCanHold || (!inFlight_ && held_.Commands.empty())) return;
    try {
        Land();
        if (!held_.Commands.empty())
            InBands(
                [this](TRowBand band, TSoftwareDrawStats& stats) { DrawBand(held_, band, stats); });
    } catch (...) {
        Discard();
        throw;
    }
    Discard();
}

template <class DrawBandFn>
void TDrawQueue::InBands(DrawBandFn&& drawBand) {
    const int32_t threads = Threads();
    CutPieces(threads);
    ForgetWork();
    const auto pieces = static_cast<int32_t>(pieceEnds_.size());
    std::shared_ptr<TDeviceBands> bands;
    if (pieces > 1) bands = TakeBands();
    if (!bands) {  // one piece, or no threads since the device has gone
        drawBand(TRowBand{0, target_.Height}, stats_);
        return;
    }
    const int32_t used = std::min(threads, pieces);
    workerStats_.assign(static_cast<size_t>(used), TWorkerStats{});
    PrepareShares(used);
    bands->Threads.Run(used, pieces, [&](int32_t piece, int32_t worker) {
        DrawPiece(pieceEnds_, piece, worker, drawBand);
    });
    for (const TWorkerStats& s : workerStats_) stats_ += s.Stats;
}

template <class DrawBandFn>
void TDrawQueue::DrawPiece(const std::vector<int32_t>& ends, int32_t piece, int32_t worker,
                           DrawBandFn&& drawBand) {
    const int32_t begin = piece == 0 ? 0 : ends[static_cast<size_t>(piece) - 1];
    TSoftwareDrawStats& stats = workerStats_[static_cast<size_t>(worker)].Stats;
    const uint64_t before = stats.DrawnPixels() + stats.ClearedPixels;
    drawBand(TRowBand{begin, ends[static_cast<size_t>(piece)]}, stats);
    TSoftwareBandShare& share = shares_[static_cast<size_t>(worker)];
    share.Pixels += stats.DrawnPixels() + stats.ClearedPixels - before;
    ++share.Pieces;
}

void TDrawQueue::DrawBand(const THeld& held, TRowBand band, TSoftwareDrawStats& stats) const {
    for (const TCommand& c : held.Commands) {
        if (c.Y1 <= band.Begin || c.Y0 >= band.End) continue;
        if (c.IsClear) {
            ClearBand(c, band, stats);
            continue;
        }
        const TPipeline& p = held.Pipelines[c.Pipeline].Pipeline;
        DrawTriangles(p, target_, band, fastPaths_, stats, c.Type, c.Count,
                      held.Vertices.data() + c.Vertices);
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
                               uint32_t stride, TRowBand* rows) {
    // The rows reached lie within floor(least y) and ceil(most y); a y that is not a number
    // leaves them open.
    double top = target_.Height, bottom = 0;
    bool unknown = false;
    // The bounds of a fan's vertices, or of each triangle of a list.
    const size_t total = VertexCount(type, count);
    const size_t group = VertexGroup(type, total);
    for (size_t first = 0; first < total; first += group) {
        float xy[2];
        std::memcpy(xy, vertices + first * stride, sizeof xy);
        double x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
        unknown = unknown || std::isnan(xy[1]);
        for (size_t i = first + 1; i < first + group; ++i) {
            std::memcpy(xy, vertices + i * stride, sizeof xy);
            unknown = unknown || std::isnan(xy[1]);
            x0 = std::min<double>(x0, xy[0]);
            x1 = std::max<double>(x1, xy[0]);
            y0 = std::min<double>(y0, xy[1]);
            y1 = std::max<double>(y1, xy[1]);
        }
        AddWork(x0, y0, x1, y1, kShadedPixel, kPrimitiveRow);
        top = std::min(top, y0);
        bottom = std::max(bottom, y1);
    }
    const int32_t height = target_.Height;
    if (unknown) {
        *rows = TRowBand{0, height};
        return;
    }
    rows->Begin = top > 0 ? static_cast<int32_t>(std::floor(top)) : 0;  // top <= height
    rows->End =
        bottom < height ? std::min(static_cast<int32_t>(std::ceil(bottom)) + 1, height) : height;
}

void TDrawQueue::CutPieces(int32_t threads) {
    pieceEnds_.clear();
    const int64_t least = banding_ == TSoftwareBanding::Always ? 1 : kPieceWork;
    int64_t pieces =
        threads <= 1 ? 1 : std::min<int64_t>(threads * kPiecesPerThread, heldWork_ / least);
    pieces = std::clamp<int64_t>(pieces, 1, target_.Height);
    int64_t perRow = 0, above = 0, piece = 1;
    for (int32_t y = 0; y < target_.Height && piece < pieces; ++y) {
        perRow += rowWork_[static_cast<size_t>(y)];
        above += perRow;
        // Piece k ends at the first row where k shares of the work lie above.
        if (above * pieces >= heldWork_ * piece) {
            pieceEnds_.push_back(y + 1);
            while (piece < pieces && above * pieces >= heldWork_ * piece) ++piece;
        }
    }
    if (pieceEnds_.empty() || pieceEnds_.back() != target_.Height)
        pieceEnds_.push_back(target_.Height);
}

void TDrawQueue::ForgetWork() {
    std::fill(rowWork_.begin(), rowWork_.end(), 0);
    heldWork_ = 0;
}

}  // namespace soft3d
