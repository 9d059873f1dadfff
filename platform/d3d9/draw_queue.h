#pragma once
// The draws and clears of one device, carried out on its back buffer at once, or held until the
// frame is read (Present, a look at the pixels or the counts, a texture lock) and then drawn in
// bands of rows on as many threads as there are cores. The frame is cut into a few more pieces
// than threads, each holding an equal share of the frame's estimated work, and each thread takes
// the next piece when it has finished one. A piece runs every held command that reaches its rows,
// in order and clipped to them, so the pixels are those of drawing at once. The queues of one
// device (its back buffer's and its render targets') draw on the device's one set of band threads.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/band_threads.h"
#include "platform/d3d9/cache_line.h"
#include "platform/d3d9/com_ref.h"
#include "platform/d3d9/draw_primitives.h"
#include "platform/d3d9/pipeline.h"
#include "platform/d3d9/rasterizer.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

class TDrawQueue;

// The band threads of one device, shared by the queues of its back buffer and its render targets.
// One round runs on them at a time: the queue whose part sent ahead may still be running is named
// here, and any other queue lands that part (waits for it, taking its pieces left) before it
// starts a round of its own. What one queue draws is read by another only through a texture's
// texels, taken after the reading queue's held draws are done, or after the drawing queue is
// flushed (StretchRect, a read back), so landing the part early keeps every result. On cache
// lines of its own, away from its neighbours on the heap: placed as they fell, the counters every
// thread takes pieces from cost a banded frame of small sprites 5 % more CPU time.
struct alignas(kCacheLineBytes) TDeviceBands {
    TBandThreads Threads;
    alignas(kCacheLineBytes) TDrawQueue* Flying = nullptr;
};

class TDrawQueue final : public TPendingTextureReads,
                         public std::enable_shared_from_this<TDrawQueue> {
  public:
    // target and stats belong to the device and outlive the queue's use of them (Discard).
    TDrawQueue(TSurface& target, TSoftwareDrawStats& stats);
    // Lands a part still in flight (nothing is dropped from the threads' hands).
    ~TDrawQueue();
    TDrawQueue(const TDrawQueue&) = delete;
    TDrawQueue& operator=(const TDrawQueue&) = delete;

    // The threads held frames are drawn on: the device's, kept by the device; the queue only
    // borrows them for a round, so that a render target outliving its device draws on the
    // caller's thread alone (one band) once the device and its threads are gone. Carries out
    // what is held first when they change.
    void SetBandThreads(const std::shared_ptr<TDeviceBands>& bands);

    // Both carry out what is held first.
    void SetBanding(TSoftwareBanding banding);
    // The threads a held frame is drawn on, the caller's among them; 0: one per core, or what
    // the environment variable MAZE_BANDS sets.
    void SetBandCount(int32_t bands);
    // The pixels each thread drew in the last frame drawn in bands, and the pieces it took.
    const std::vector<TSoftwareBandShare>& LastShares() const { return shares_; }
    void SetFastPaths(bool enabled);

    // count triangles of a fan or a list laid out as p says (DrawTriangles), drawn at once unless
    // the frame is held. generation names p: it changes whenever the pipeline does, so an
    // unchanged one is not copied again.
    void Draw(const TPipeline& p, uint64_t generation, D3DPRIMITIVETYPE type, uint32_t count,
              const uint8_t* vertices) {
        if (kCanHold && holding_)
            Hold(p, generation, type, count, vertices);
        else
            DrawTriangles(p, target_, TRowBand{0, target_.Height}, fastPaths_, stats_, type, count,
                          vertices);
    }
    // Fills columns [x0, x1) of rows [y0, y1), a non-empty rectangle inside the target.
    void Clear(int32_t x0, int32_t y0, int32_t x1, int32_t y1, D3DCOLOR color);

    // The end of a frame: carries out what is held, then decides from the work of this frame
    // whether the next one is held and drawn in bands.
    void EndFrame();
    // Carries out what is held.
    void FinishTextureReads() override { Flush(); }
    // Drops what is held, never to be drawn (the device is going).
    void Discard();

  private:
    struct TCommand {
        bool IsClear;
        D3DPRIMITIVETYPE Type;
        uint32_t Count;          // triangles
        uint32_t Pipeline;       // index in pipelines_
        size_t Vertices;         // offset in vertices_
        int32_t X0, Y0, X1, Y1;  // a clear's rectangle; a draw's rows [Y0, Y1) may be drawn
        D3DCOLOR Color;
    };
    struct THeldPipeline {
        TPipeline Pipeline;
        ComRef<TSoftwareTexture> Texture;  // keeps the texture alive until the draws are done
    };
    // Held commands with the pipelines and vertices they name.
    struct THeld {
        std::vector<TCommand> Commands;
        std::vector<THeldPipeline> Pipelines;
        std::vector<uint8_t> Vertices;
        void Clear() {
            Commands.clear();
            Pipelines.clear();
            Vertices.clear();
        }
    };

    void Hold(const TPipeline& p, uint64_t generation, D3DPRIMITIVETYPE type, uint32_t count,
              const uint8_t* vertices);
    void Flush();
    // Starts what is held on the band threads beside the caller's, which goes on holding the
    // next draws meanwhile: a frame of many small draws is drawn while the program still makes
    // it. The part sent before is drawn to its end first, so the parts keep their order.
    void SendAhead();
    // Waits for the part sent ahead (the caller taking its pieces left) and adds its counts. Also
    // called by another queue of the device about to start a round.
    void Land();
    // The device's threads for a round of this queue, the part another queue sent ahead landed;
    // nil when the device is gone.
    std::shared_ptr<TDeviceBands> TakeBands();
    // Shares of the band threads for used threads, started over after a frame's end.
    void PrepareShares(int32_t used);
    // Runs drawBand(band, stats) for the rows of piece (from ends), with worker's counts, and
    // adds what it drew to worker's share.
    template <class DrawBandFn>
    void DrawPiece(const std::vector<int32_t>& ends, int32_t piece, int32_t worker,
                   DrawBandFn&& drawBand);
    // Runs drawBand(band, stats) for the whole target, or for the pieces that the held work
    // divides into on the band threads, adding up the counts.
    template <class DrawBandFn>
    void InBands(DrawBandFn&& drawBand);
    void DrawBand(const THeld& held, TRowBand band, TSoftwareDrawStats& stats) const;
    void ClearBand(const TCommand& clear, TRowBand band, TSoftwareDrawStats& stats) const;
    // A draw too large to hold: drawn at once, in bands when it is large enough.
    void DrawLarge(const TPipeline& p, D3DPRIMITIVETYPE type, uint32_t count,
                   const uint8_t* vertices);
    void ForgetWork();
    // Adds the estimated work of a primitive spanning x0..x1, y0..y1 (pixels, any values).
    // perPixel weighs a pixel, perRow the set-up of a row.
    void AddWork(double x0, double y0, double x1, double y1, int64_t perPixel, int64_t perRow);
    // Adds the work of the triangles; the rows they may reach go to *rows.
    void AddVertexWork(D3DPRIMITIVETYPE type, uint32_t count, const uint8_t* vertices,
                       uint32_t stride, TRowBand* rows);
    int32_t Threads() const;
    // Fills pieceEnds_ with the last row (exclusive) of each piece, the held work shared out
    // evenly; a single piece when the work is too small to share.
    void CutPieces(int32_t threads);

    TSurface& target_;
    TSoftwareDrawStats& stats_;
    bool fastPaths_ = true;
    TSoftwareBanding banding_;
    int32_t bandCount_;  // threads; 0 for one per core
    // Without threads (the web build) nothing is held: every call is drawn at once, and the
    // holding and banding code is left out of the program.
    static constexpr bool kCanHold = SOFT3D_THREADS != 0;
    bool holding_;  // draws wait for the end of the frame
    uint64_t workAtFrameStart_ = 0;

    THeld held_;
    uint64_t heldGeneration_ = 0;
    // The part sent ahead, while inFlight_: drawn by the band threads, its pieces' rows in
    // flightEnds_.
    THeld flight_;
    std::vector<int32_t> flightEnds_;
    TBandThreads::TPieceFn flightJob_;
    bool inFlight_ = false;
    std::shared_ptr<TDeviceBands> flightBands_;  // while inFlight_: the threads drawing it
    bool sharesFresh_ = true;
    std::vector<int64_t> rowWork_;  // estimated work starting (+) and ending (-) at each row
    int64_t heldWork_ = 0;
    std::vector<int32_t> pieceEnds_;
    // Each thread's counts on cache lines of their own: the span loops add to them after every
    // span, and two threads adding to one line (the counts are 56 bytes) stall each other.
    struct alignas(kCacheLineBytes) TWorkerStats {
        TSoftwareDrawStats Stats;
    };
    std::vector<TWorkerStats> workerStats_;
    std::vector<TSoftwareBandShare> shares_;
    std::weak_ptr<TDeviceBands> bands_;
};

}  // namespace soft3d
