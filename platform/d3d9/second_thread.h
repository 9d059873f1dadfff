#pragma once
// One thread beside the caller's, kept from job to job: a frame drawn in two bands of rows draws
// one of them there. A build without threads (the web build) runs both jobs on the caller's
// thread, one after the other.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SOFT3D_THREADS 0
#else
#define SOFT3D_THREADS 1
#endif

namespace soft3d {

class TSecondThread {
  public:
    TSecondThread() = default;
    ~TSecondThread();
    TSecondThread(const TSecondThread&) = delete;
    TSecondThread& operator=(const TSecondThread&) = delete;

    // True when a second thread can run beside the caller's: threads in this build and more than
    // one processor.
    static bool Available();

    // Runs theirs on the second thread and ours on the caller's, and returns when both have
    // ended. An exception from either is thrown here after both have ended. Where no thread can
    // be started, theirs runs after ours on the caller's thread.
    void RunBeside(const std::function<void()>& theirs, const std::function<void()>& ours);

  private:
#if SOFT3D_THREADS
    void Loop();
    bool Start();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void()>* job_ = nullptr;  // set while the second thread owes a job
    bool stop_ = false;
    std::exception_ptr failure_;
#endif
};

}  // namespace soft3d
