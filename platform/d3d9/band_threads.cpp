#include "platform/d3d9/band_threads.h"

#include <algorithm>
#include <system_error>

namespace soft3d {

#if SOFT3D_THREADS

TBandThreads::~TBandThreads() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

int32_t TBandThreads::Cores() {
    static const int32_t cores =
        static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    return cores;
}

void TBandThreads::TakePieces(int32_t worker) {
    for (;;) {
        const int32_t piece = next_.fetch_add(1, std::memory_order_relaxed);
        if (piece >= pieces_) return;
        try {
            (*job_)(piece, worker);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            next_.store(pieces_, std::memory_order_relaxed);  // start no more pieces
            return;
        }
    }
}

void TBandThreads::Loop(int32_t worker) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || round_ != seen; });
        if (stop_) return;
        seen = round_;
        if (worker > wanted_) continue;  // not needed this round
        lock.unlock();
        TakePieces(worker);
        lock.lock();
        if (--running_ == 0) done_.notify_one();
    }
}

void TBandThreads::Start(int32_t threads, int32_t pieces, const TPieceFn& job) {
    if (pieces <= 0) {
        job_ = nullptr;  // between rounds: no worker reads it
        return;
    }
    const int32_t helpers = std::min(threads, pieces) - 1;
    while (static_cast<int32_t>(workers_.size()) < helpers) {
        const auto worker = static_cast<int32_t>(workers_.size()) + 1;
        try {
            workers_.emplace_back([this, worker] { Loop(worker); });
        } catch (const std::system_error&) {
            break;  // out of threads: the ones there are share the pieces
        }
    }
    const int32_t wanted = std::min(helpers, static_cast<int32_t>(workers_.size()));
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        pieces_ = pieces;
        next_.store(0, std::memory_order_relaxed);
        failure_ = nullptr;
        wanted_ = wanted;
        running_ = wanted;
        ++round_;
    }
    if (wanted > 0) wake_.notify_all();
}

void TBandThreads::Wait() {
    if (job_ == nullptr) return;
    TakePieces(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    job_ = nullptr;
    if (failure_) std::rethrow_exception(failure_);
}

#else

TBandThreads::~TBandThreads() = default;

int32_t TBandThreads::Cores() {
    return 1;
}

void TBandThreads::Start(int32_t, int32_t pieces, const TPieceFn& job) {
    job_ = &job;
    pieces_ = pieces;
}

void TBandThreads::Wait() {
    const TPieceFn* job = job_;
    job_ = nullptr;
    for (int32_t piece = 0; piece < pieces_ && job != nullptr; ++piece) (*job)(piece, 0);
}

#endif

}  // namespace soft3d
