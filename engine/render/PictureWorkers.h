// A few threads that decode pictures beside the main thread, so that a frame
// meeting many new pictures waits for the slowest of them rather than for their sum.
//
//   auto out = std::make_shared<Result>();
//   auto job = PictureWorkers::Run([out, file] { out->image = Decode(file); });
//   ...                      // the main thread goes on with other work
//   job->Finish();           // `out` is ready (run here if no worker took it yet)
//
// A job's work touches only what it captured, never the scene, the log or SDL. The
// main thread never waits for a job no worker has started: it runs that one itself,
// so with no worker at all (one core, the browser) everything runs as before.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class PictureJob {
 public:
  explicit PictureJob(std::function<void()> work) : work_(std::move(work)) {}
  /// Returns once the work is done: runs it on this thread if no worker has taken
  /// it, else waits for the worker that has.
  void Finish();
  /// Takes the work for this thread; false when another took it first.
  bool Claim();
  /// Runs claimed work and tells whoever waits.
  void RunClaimed();

 private:
  enum class State { Waiting, Running, Done };
  std::function<void()> work_;
  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Waiting;
};

class PictureWorkers {
 public:
  /// Queues `work` for the workers (started on first use); Finish the job to have it done.
  static std::shared_ptr<PictureJob> Run(std::function<void()> work);
  /// How many workers there are: one less than the processors this program may
  /// use, at most kMostWorkers; none on one processor.
  static int Count();
  static constexpr int kMostWorkers = 2;
};

}  // namespace engine
