#include "engine/render/PictureWorkers.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void PictureJob::Finish() {
  if (Claim()) {
    RunClaimed();
    return;
  }
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return state_ == State::Done; });
}

bool PictureJob::Claim() {
  std::lock_guard lock(mutex_);
  if (state_ != State::Waiting) return false;
  state_ = State::Running;
  return true;
}

void PictureJob::RunClaimed() {
  work_();
  {
    std::lock_guard lock(mutex_);
    state_ = State::Done;
    work_ = nullptr;  // what it captured goes with it
  }
  done_.notify_all();
}

namespace {

int UsableProcessors() {
#if defined(__linux__)
  // The processors this program may run on (taskset, a container's share), not all the machine has.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Queue(std::shared_ptr<PictureJob> job) {
    if (PictureWorkers::Count() == 0) return;  // the main thread runs it in Finish
    {
      std::lock_guard lock(mutex_);
      if (threads_.empty()) {
#if defined(__GLIBC__)
        // The workers decode from the main heap: what one lets go of is used again
        // by the next picture, where a heap of each thread's own would keep it (a big
        // house coming back held a fifth more memory).
        mallopt(M_ARENA_MAX, 1);
#endif
        for (int i = 0; i < PictureWorkers::Count(); ++i) threads_.emplace_back([this] { Work(); });
      }
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  void Work() {
    for (;;) {
      std::shared_ptr<PictureJob> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      // The main thread may have run it already.
      if (job->Claim()) job->RunClaimed();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PictureJob>> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

int PictureWorkers::Count() {
#ifdef __EMSCRIPTEN__
  return 0;  // the browser build has no threads
#else
  static const int count = std::clamp(UsableProcessors() - 1, 0, kMostWorkers);
  return count;
#endif
}

std::shared_ptr<PictureJob> PictureWorkers::Run(std::function<void()> work) {
  auto job = std::make_shared<PictureJob>(std::move(work));
  ThePool().Queue(job);
  return job;
}

}  // namespace engine
