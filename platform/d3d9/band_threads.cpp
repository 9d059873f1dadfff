/*
 * Spreads the numbered pieces of a job over the caller and a set of sleeping workers. Start adds
 * workers as needed, publishes the round under mutex_ and wakes them; the threads then draw piece
 * numbers from the shared counter next_. Wait makes the caller worker 0, sleeps until running_ is
 * 0 and rethrows the round's first exception. In the build without threads, Start only records the
 * job and Wait runs it.
 */
#include "platform/d3d9/band_threads.h"

#include <algorithm>
#include <system_error>

namespace soft3d {

#if SOFT3D_THREADS

TBandThreads::~TBandThreads() {
    for (const std::unique_ptr<TSlot>& slot : slots_) {
        {
            const std::lock_guard<std::mutex> lock(slot->Mutex);
            // Set under the slot's mutex, so a worker between testing its condition and falling
            // asleep cannot miss the wake.
            slot->Stop = true;
        }
        slot->Wake.notify_one();
    }
    for (std::thread& t : workers_) t.join();
}

int32_t TBandThreads::Cores() {
    static const int32_t cores =
        static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    return cores;
}

void TBandThreads::TakePieces(int32_t worker) {
    for (;;) {
        // Relaxed order is enough: the counter only hands out distinct numbers, while the job
        // reaches a worker through its slot's mutex.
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

void TBandThreads::WakeChildren(int32_t node, uint64_t round) {
    // With wanted_ at 4, the caller wakes 1 and 2, worker 1 wakes 3 and 4, and worker 2 stops at
    // 5.
    for (int32_t child = 2 * node + 1; child <= 2 * node + 2 && child <= wanted_; ++child) {
        TSlot& slot = *slots_[static_cast<size_t>(child) - 1];
        {
            const std::lock_guard<std::mutex> lock(slot.Mutex);
            slot.Round = round;
        }
        slot.Wake.notify_one();
    }
}

void TBandThreads::Loop(int32_t worker, TSlot& slot) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(slot.Mutex);
            slot.Wake.wait(lock, [&] { return slot.Stop || slot.Round != seen; });
            if (slot.Stop) return;
            seen = slot.Round;
        }
        // Woken only for a round it takes part in; what the round reads was set before.
        WakeChildren(worker, seen);
        TakePieces(worker);
        const std::lock_guard<std::mutex> lock(mutex_);
        // Counted down last: until then Wait cannot return, so the round's fields stay unchanged
        // while this worker reads them.
        if (--running_ == 0) done_.notify_one();
    }
}

void TBandThreads::Start(int32_t threads, int32_t pieces, const TPieceFn& job) {
    if (pieces <= 0) {
        job_ = nullptr;  // between rounds: no worker reads it
        return;
    }
    // The caller is one of the threads: 8 threads for 3 pieces need 2 helpers.
    const int32_t helpers = std::min(threads, pieces) - 1;
    while (static_cast<int32_t>(workers_.size()) < helpers) {
        const auto worker = static_cast<int32_t>(workers_.size()) + 1;
        slots_.push_back(std::make_unique<TSlot>());
        TSlot* slot = slots_.back().get();  // the vector may grow while the thread starts
        try {
            workers_.emplace_back([this, worker, slot] { Loop(worker, *slot); });
        } catch (const std::system_error&) {
            slots_.pop_back();
            break;  // out of threads: the ones there are share the pieces
        }
    }
    // Workers left from a larger round sleep through this one.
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
    if (wanted > 0) WakeChildren(0, round_);
}

void TBandThreads::Wait() {
    if (job_ == nullptr) return;
    TakePieces(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    job_ = nullptr;
    if (failure_) std::rethrow_exception(failure_);
}

bool TBandThreads::Finished() {
    if (job_ == nullptr) return true;
    // All pieces being handed out does not mean they are drawn; running_ settles that.
    if (next_.load(std::memory_order_relaxed) < pieces_) return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    return running_ == 0;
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

bool TBandThreads::Finished() {
    return job_ == nullptr;
}

void TBandThreads::Wait() {
    const TPieceFn* job = job_;
    // Cleared first, so a piece that throws leaves no round pending.
    job_ = nullptr;
    for (int32_t piece = 0; piece < pieces_ && job != nullptr; ++piece) (*job)(piece, 0);
}

#endif

}  // namespace soft3d
