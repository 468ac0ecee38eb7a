// The process's worker threads, for pure work split over the cores (pixels
// of separate bands, packed copies of coordinates, reads of engine objects
// while the thread that owns them waits): never windows or DCs, and nothing
// that changes an engine object, which stay on the GUI thread.
//
// The threads are started at the first use, as many as the cores less one
// (at most fifteen), and joined when the process ends or the platform library
// is unloaded. A thread that waits for a group runs the group's tasks no
// worker has taken yet itself, so a group always finishes: where no worker
// could be started, after the workers were joined, or in a forked child,
// every task runs on the waiting thread. Groups may be started and waited
// for inside a task (the waiting worker runs the inner group's tasks).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace os {

namespace detail {
struct WorkJob;
}

// A set of tasks fn(0) ... fn(count - 1) run on the workers while the caller
// goes on; Wait returns once all have run.
class WorkGroup {
 public:
  WorkGroup() = default;
  // Waits for the tasks still running; an exception of one is dropped.
  ~WorkGroup();
  WorkGroup(const WorkGroup&) = delete;
  WorkGroup& operator=(const WorkGroup&) = delete;

  // Waits for the tasks started before, then starts these. fn, and what it
  // refers to, must stay valid until Wait returns. Nothing for count 0.
  void Start(std::size_t count, std::function<void(std::size_t)> fn);
  // Runs the tasks no worker has taken on the calling thread, then waits for
  // the others. The first exception a task threw is thrown again here.
  void Wait();
  // True while tasks started are not yet waited for.
  bool Busy() const { return job_ != nullptr; }

 private:
  std::shared_ptr<detail::WorkJob> job_;
};

// fn(k) for every k < count on the workers and the calling thread; returns
// when all have run (throwing the first exception a task threw).
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn);

// How many threads take tasks: the workers and the thread that waits.
unsigned WorkThreads();

}  // namespace os
