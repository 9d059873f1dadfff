#pragma once
// Threads beside the caller's, kept from frame to frame, that draw the pieces of a banded frame:
// every thread, the caller's among them, takes the next piece as soon as it has finished one, so
// a thread slowed by a busy core draws fewer pieces rather than holding up the frame. A build
// without threads (the web build) runs every piece on the caller's thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SOFT3D_THREADS 0
#else
#define SOFT3D_THREADS 1
#endif

namespace soft3d {

class TBandThreads {
  public:
    TBandThreads() = default;
    ~TBandThreads();
    TBandThreads(const TBandThreads&) = delete;
    TBandThreads& operator=(const TBandThreads&) = delete;

    // The processors of this machine (at least 1); 1 in a build without threads.
    static int32_t Cores();

    // A piece's work: piece in [0, pieces), worker in [0, threads) the thread running it (0 the
    // caller's), so that each thread can add up its own counts.
    using TPieceFn = std::function<void(int32_t piece, int32_t worker)>;

    // Runs job for every piece on up to threads threads, each taking the next piece when it has
    // finished one, and returns when all pieces have ended. The first exception thrown is thrown
    // here after every thread has stopped; the pieces not yet started then are left out. Where
    // no more thread can be started, fewer threads share the pieces.
    void Run(int32_t threads, int32_t pieces, const TPieceFn& job) {
        Start(threads, pieces, job);
        Wait();
    }
    // Run in two halves: Start sets the pieces going on the threads beside the caller's and
    // returns at once (job must live until Wait); Wait has the caller take the pieces left and
    // returns when all have ended, throwing as Run does. Each Start is followed by one Wait.
    void Start(int32_t threads, int32_t pieces, const TPieceFn& job);
    void Wait();
    // After Start: whether every piece has been drawn, so that Wait would return at once.
    bool Finished();

  private:
#if SOFT3D_THREADS
    // Where one worker sleeps between rounds. The threads of a round are woken as a tree: the
    // caller wakes workers 1 and 2, worker k wakes 2k + 1 and 2k + 2, so the caller pays for two
    // wakings rather than one per thread (each a call into the kernel that costs tens of
    // microseconds on a virtual machine), and the others are woken on the threads already awake.
    struct TSlot {
        std::mutex Mutex;
        std::condition_variable Wake;
        uint64_t Round = 0;  // the last round this worker was woken for
        bool Stop = false;
    };
    void Loop(int32_t worker, TSlot& slot);
    // Wakes the workers below node (0 the caller) in the tree, among 1..wanted_.
    void WakeChildren(int32_t node, uint64_t round);
    // Takes pieces until none is left.
    void TakePieces(int32_t worker);

    std::vector<std::thread> workers_;
    std::vector<std::unique_ptr<TSlot>> slots_;  // slots_[k - 1] is worker k's
    std::mutex mutex_;
    std::condition_variable done_;
    uint64_t round_ = 0;   // counts the calls of Run
    int32_t wanted_ = 0;   // workers 1..wanted_ take part in this round
    int32_t running_ = 0;  // workers of this round not finished yet
    const TPieceFn* job_ = nullptr;
    int32_t pieces_ = 0;
    std::atomic<int32_t> next_{0};  // the next piece to take
    std::exception_ptr failure_;    // the first one of this round
#else
    const TPieceFn* job_ = nullptr;
    int32_t pieces_ = 0;
#endif
};

}  // namespace soft3d
