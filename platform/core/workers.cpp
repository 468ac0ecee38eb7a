// The process's worker threads and the groups of tasks they run.

#include "core/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace os {

namespace detail {

// One group's tasks: taken one at a time by index, by workers and waiters.
struct WorkJob {
  std::function<void(std::size_t)> fn;
  std::size_t count = 0;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::exception_ptr error;  // under mutex

  bool Exhausted() const { return next.load(std::memory_order_relaxed) >= count; }
  bool Done() const { return done.load() == count; }
  // Takes and runs one task; false when none was left to take.
  bool RunOne() {
    const std::size_t k = next.fetch_add(1, std::memory_order_relaxed);
    if (k >= count) return false;
    std::exception_ptr e;
    try {
      fn(k);
    } catch (...) {
      e = std::current_exception();
    }
    if (e) {
      std::lock_guard<std::mutex> lock(mutex);
      if (!error) error = e;
    }
    if (done.fetch_add(1) + 1 == count) {
      std::lock_guard<std::mutex> lock(mutex);
      finished.notify_all();
    }
    return true;
  }
};

}  // namespace detail

namespace {

using detail::WorkJob;

class Pool {
 public:
  Pool() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned wanted = std::min(cores, 16u) - 1;
    for (unsigned i = 0; i < wanted; ++i) {
      try {
        threads_.emplace_back([this] { Loop(); });
      } catch (const std::system_error&) {
        break;  // fewer workers; waiters run what is left
      }
    }
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Runs one task of the first group with tasks left; false when none has.
  bool HelpOnce() {
    std::shared_ptr<WorkJob> job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (!queue_.empty() && queue_.front()->Exhausted()) queue_.pop_front();
      if (queue_.empty()) return false;
      job = queue_.front();
    }
    job->RunOne();
    return true;
  }

  unsigned Threads() const { return static_cast<unsigned>(threads_.size()) + 1; }
  void Push(const std::shared_ptr<WorkJob>& job) {
    if (threads_.empty()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(job);
    }
    if (job->count > 1) wake_.notify_all();
    else wake_.notify_one();
  }

 private:
  void Loop() {
    for (;;) {
      std::shared_ptr<WorkJob> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
          while (!queue_.empty() && queue_.front()->Exhausted()) queue_.pop_front();
          if (stop_) return;
          if (!queue_.empty()) break;
          wake_.wait(lock);
        }
        job = queue_.front();
      }
      while (job->RunOne()) {
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<WorkJob>> queue_;  // under mutex_
  bool stop_ = false;                           // under mutex_
  std::vector<std::thread> threads_;
};

// Set once the pool is joined; constant-initialised and never destroyed, so
// it can be read during and after the statics' destruction.
std::atomic<bool> g_joined{false};

// Owns the pool: made at the first use, joined at exit (or when the library
// is unloaded) before the statics made earlier are destroyed. A forked child
// has none of the workers (and the pool's lock may have been held by one):
// there the pool is left alone, never used nor joined.
struct PoolOwner {
  pid_t process = getpid();
  Pool* pool = new Pool;
  ~PoolOwner() {
    g_joined.store(true);
    if (getpid() == process) delete pool;
  }
  PoolOwner() = default;
  PoolOwner(const PoolOwner&) = delete;
  PoolOwner& operator=(const PoolOwner&) = delete;
};

Pool* ThePool() {
  if (g_joined.load()) return nullptr;
  static PoolOwner owner;
  return getpid() == owner.process ? owner.pool : nullptr;
}

// Runs the job's tasks not yet taken, then other groups' tasks while its
// last ones run on workers (such as the inner groups those started), then
// sleeps until they are done. The job itself may live on in a worker or the
// queue a while longer, so its function and exception are let go here, on
// the waiting thread: their code may belong to a library the caller unloads
// as soon as the wait returns. The first exception is handed back.
std::exception_ptr WaitFor(WorkJob& job) {
  while (job.RunOne()) {
  }
  Pool* pool = ThePool();
  while (!job.Done() && pool && pool->HelpOnce()) {
  }
  std::unique_lock<std::mutex> lock(job.mutex);
  job.finished.wait(lock, [&job] { return job.Done(); });
  // Every task has returned and no thread calls fn again.
  job.fn = nullptr;
  return std::exchange(job.error, nullptr);
}

}  // namespace

WorkGroup::~WorkGroup() {
  if (!job_) return;
  WaitFor(*job_);  // an exception is dropped
  job_.reset();
}

void WorkGroup::Start(std::size_t count, std::function<void(std::size_t)> fn) {
  Wait();
  if (count == 0) return;
  auto job = std::make_shared<WorkJob>();
  job->fn = std::move(fn);
  job->count = count;
  job_ = job;
  if (Pool* pool = ThePool()) pool->Push(job);
}

void WorkGroup::Wait() {
  if (!job_) return;
  std::shared_ptr<WorkJob> job = std::move(job_);
  job_.reset();
  if (std::exception_ptr error = WaitFor(*job)) std::rethrow_exception(error);
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn) {
  if (count == 0) return;
  if (count == 1) {
    fn(0);
    return;
  }
  WorkGroup group;
  group.Start(count, [&fn](std::size_t k) { fn(k); });
  group.Wait();
}

unsigned WorkThreads() {
  const Pool* pool = ThePool();
  return pool ? pool->Threads() : 1;
}

}  // namespace os
