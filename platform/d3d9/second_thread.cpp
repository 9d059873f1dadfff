/*
 * Runs two jobs side by side, one on a worker thread that is started on first use and then sleeps
 * between jobs. RunBeside hands over a pointer in job_, and Loop clears it when the job has ended;
 * mutex_ guards that handshake. There is one job slot, so calls must not overlap.
 */
#include "platform/d3d9/second_thread.h"

#include <system_error>

namespace soft3d {

#if SOFT3D_THREADS

TSecondThread::~TSecondThread() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool TSecondThread::Available() {
    // An unknown processor count is reported as 0 and so gives false.
    static const bool available = std::thread::hardware_concurrency() > 1;
    return available;
}

bool TSecondThread::Start() {
    if (thread_.joinable()) return true;
    try {
        thread_ = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
        return false;  // out of threads: the caller's thread does both jobs
    }
    return true;
}

void TSecondThread::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || job_ != nullptr; });
        if (job_ == nullptr) return;  // stopped with no job owed
        const std::function<void()>* job = job_;
        // Unlocked while the job runs, so RunBeside can take the mutex and wait.
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*job)();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        // Clearing job_ is what releases RunBeside, so failure_ is stored first.
        job_ = nullptr;
        done_.notify_one();
    }
}

void TSecondThread::RunBeside(const std::function<void()>& theirs,
                              const std::function<void()>& ours) {
    if (!Start()) {
        ours();
        theirs();
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        job_ = &theirs;
        failure_ = nullptr;
    }
    wake_.notify_one();
    std::exception_ptr mine;
    try {
        ours();
    } catch (...) {
        mine = std::current_exception();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits even if ours threw, because the worker still uses the caller's theirs. If both threw,
    // the exception from ours wins.
    done_.wait(lock, [this] { return job_ == nullptr; });
    if (mine) std::rethrow_exception(mine);
    if (failure_) std::rethrow_exception(failure_);
}

#else

TSecondThread::~TSecondThread() = default;

bool TSecondThread::Available() {
    return false;
}

void TSecondThread::RunBeside(const std::function<void()>& theirs,
                              const std::function<void()>& ours) {
    ours();
    theirs();
}

#endif

}  // namespace soft3d
