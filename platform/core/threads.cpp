// Thread queues: the shared clock, the GUI thread's identity and the inbox of
// what other threads post to it, and the queues of all other threads, each
// with its posted messages, quit request and window-less timers. One mutex
// guards the registry and every queue; queues are small and short-lived.

#include "core/threads.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/constants.h"
#include "core/message.h"

namespace os {
namespace detail {

namespace {

// Posts are routed by thread id: a worker's go to its registered queue, the GUI thread's to an
// inbox that TakeGuiThreadPosts empties into the caller's own queue. A worker's queue comes into
// being on its first call that goes through Own, and get and peek then share Retrieve to choose
// what comes next. A get that finds nothing waits on the queue's condition variable, which
// releases the registry's mutex so that posters can get in. Timers hold no thread of their own;
// they are compared with the shared clock whenever their queue is read.
struct ThreadTimer {
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due = 0;
  std::uint64_t order = 0;
};

// Held by both the registry and its thread's holder, so a closed queue stays valid for its thread
// after it leaves the registry.
struct ThreadQueue {
  DWORD threadId = 0;
  std::condition_variable wake;
  std::deque<Msg> posted;
  bool quit = false;
  int exitCode = 0;
  std::vector<ThreadTimer> timers;
  UINT_PTR nextTimer = 1;
  std::uint64_t timerOrder = 0;
  bool closed = false;
};

struct Registry {
  std::mutex mutex;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  std::deque<Msg> guiPosts;
  std::function<void()> guiWake;
};

// Built on first use, so it is ready for whichever thread comes first.
Registry& R() {
  static Registry registry;
  return registry;
}

std::atomic<DWORD> guiThread{0};
std::atomic<bool> testClock{true};
std::atomic<std::uint64_t> testClockMs{0};
std::atomic<std::int64_t> realClockEpoch{0};

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

DWORD ThisThread() { return static_cast<DWORD>(::gettid()); }

// The calling thread's queue: registered while the thread lives, so posts
// reach it; unregistered when the thread ends, so later posts fail.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    std::lock_guard lock(R().mutex);
    R().queues.erase(queue->threadId);
  }
};
// Its destructor takes the registry's mutex, so a thread must not end while holding it.
thread_local QueueHolder holder;

// Call with the registry's mutex held.
ThreadQueue& Own() {
  // A closed queue is replaced by a new, registered one, so a thread that reads messages or sets a
  // timer after CloseThreadQueue can be posted to again.
  if (!holder.queue || holder.queue->closed) {
    holder.queue = std::make_shared<ThreadQueue>();
    holder.queue->threadId = ThisThread();
    R().queues[holder.queue->threadId] = holder.queue;
  }
  return *holder.queue;
}

// A range of 0 to 0 means no filter.
bool InRange(UINT mn, UINT mx, UINT m) { return (mn == 0 && mx == 0) || (m >= mn && m <= mx); }

// The time is that of the call, so a posted message carries when it was posted, not when it was
// read. The cast keeps the low 32 bits, which wrap after about 49.7 days.
Msg Stamp(UINT message, WPARAM wp, LPARAM lp) {
  Msg m;
  m.message = message;
  m.wParam = wp;
  m.lParam = lp;
  m.time = static_cast<DWORD>(SharedClockMs());
  return m;
}

enum class Got { Nothing, Message, Quit };

// Posted messages, then the quit request, then a due timer, as on the GUI thread.
Got Retrieve(ThreadQueue& q, Msg* out, UINT mn, UINT mx, bool remove, bool forGet) {
  for (auto it = q.posted.begin(); it != q.posted.end();) {
    // A posted WM_QUIT turns into the queue's flag whatever the filter says, and the scan goes on.
    // With WM_QUIT (5) queued ahead of another message that passes the filter, that message is
    // returned first and the quit with code 5 afterwards.
    if (it->message == WM_QUIT) {
      q.quit = true;
      q.exitCode = static_cast<int>(it->wParam);
      it = q.posted.erase(it);
      continue;
    }
    if (!InRange(mn, mx, it->message)) {
      ++it;
      continue;
    }
    *out = *it;
    if (remove) q.posted.erase(it);
    return Got::Message;
  }
  // The flag is not cleared, so every later get that finds no matching post reports the quit
  // again. A peek passes over it.
  if (q.quit && forGet) return Got::Quit;
  if (!InRange(mn, mx, WM_TIMER)) return Got::Nothing;
  const std::uint64_t now = SharedClockMs();
  ThreadTimer* best = nullptr;
  for (ThreadTimer& t : q.timers)
    if (t.due <= now && (!best || t.due < best->due || (t.due == best->due && t.order < best->order))) best = &t;
  if (!best) return Got::Nothing;
  *out = Stamp(WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
  // The next tick counts from now, not from the missed due time, so ticks do not pile up: with a
  // period of 1000, a timer due at 1500 and read at 4700 fires once and is next due at 5700. A
  // peek without removal leaves the tick due.
  if (remove) best->due = now + best->elapse;
  return Got::Message;
}

std::optional<std::uint64_t> NextDue(const ThreadQueue& q) {
  std::optional<std::uint64_t> next;
  for (const ThreadTimer& t : q.timers)
    if (!next || t.due < *next) next = t.due;
  return next;
}

}  // namespace

std::uint64_t SharedClockMs() {
  if (testClock.load()) return testClockMs.load();
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, SteadyMs() - realClockEpoch.load()));
}

void StartSharedClock(bool test) {
  testClockMs = 0;
  // The start values are set before the mode, so a reader that sees the new mode also sees them.
  realClockEpoch = SteadyMs();
  testClock = test;
}

void AdvanceSharedTestClock(std::uint64_t ms) {
  // The time moves before the mutex is taken. A worker holds that mutex from its check of the
  // timers until it waits, so it either sees the new time or is already waiting and gets the
  // notification.
  testClockMs += ms;
  std::lock_guard lock(R().mutex);
  for (auto& [id, q] : R().queues) q->wake.notify_all();
}

void SetGuiThread() { guiThread = ThisThread(); }

bool OnGuiThread() {
  const DWORD gui = guiThread.load();
  // Until SetGuiThread has run, the id is 0 and any thread counts as the GUI thread.
  return gui == 0 || gui == ThisThread();
}

void SetGuiWake(std::function<void()> wake) {
  std::lock_guard lock(R().mutex);
  R().guiWake = std::move(wake);
}

void TakeGuiThreadPosts(std::deque<Msg>& posted) {
  std::lock_guard lock(R().mutex);
  auto& inbox = R().guiPosts;
  // Appended behind what the caller already has, so the GUI thread's own posts come first.
  posted.insert(posted.end(), inbox.begin(), inbox.end());
  inbox.clear();
}

void ClearGuiThreadPosts() {
  std::lock_guard lock(R().mutex);
  R().guiPosts.clear();
}

BOOL ThreadGetMessage(Msg* msg, UINT mn, UINT mx) {
  if (!msg) return -1;
  std::unique_lock lock(R().mutex);
  // The reference stays valid across the waits, since only this thread replaces its holder's
  // queue.
  ThreadQueue& q = Own();
  for (;;) {
    const Got got = Retrieve(q, msg, mn, mx, true, true);
    if (got == Got::Quit) {
      *msg = Stamp(WM_QUIT, static_cast<WPARAM>(q.exitCode), 0);
      return 0;
    }
    if (got == Got::Message) return 1;
    // The test clock moves only when a test moves it, which wakes us; real
    // time runs out by itself.
    const std::optional<std::uint64_t> due = NextDue(q);
    if (due && !testClock.load()) {
      const std::uint64_t now = SharedClockMs();
      // The due time may have passed since Retrieve looked; the test keeps the unsigned
      // subtraction from wrapping into a huge wait.
      q.wake.wait_for(lock, std::chrono::milliseconds(*due > now ? *due - now : 0));
    } else {
      q.wake.wait(lock);
    }
  }
}

BOOL ThreadPeekMessage(Msg* msg, UINT mn, UINT mx, UINT removeFlags) {
  if (!msg) return false;
  std::lock_guard lock(R().mutex);
  return Retrieve(Own(), msg, mn, mx, (removeFlags & PM_REMOVE) != 0, false) == Got::Message;
}

void ThreadPostQuitMessage(int exitCode) {
  std::lock_guard lock(R().mutex);
  ThreadQueue& q = Own();
  q.quit = true;
  q.exitCode = exitCode;
}

bool ThreadIsQuitPending() {
  std::lock_guard lock(R().mutex);
  return Own().quit;
}

UINT_PTR ThreadSetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  std::lock_guard lock(R().mutex);
  ThreadQueue& q = Own();
  const UINT elapse = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  const std::uint64_t due = SharedClockMs() + elapse;
  auto it = std::find_if(q.timers.begin(), q.timers.end(), [id](const ThreadTimer& t) { return t.id == id; });
  // An id not in use is not adopted: asking for 7 on a new queue creates timer 1 and returns 1. A
  // known id keeps its place in the order but starts its period afresh.
  if (id == 0 || it == q.timers.end()) {
    q.timers.push_back(ThreadTimer{q.nextTimer++, elapse, proc, due, q.timerOrder++});
    return q.timers.back().id;
  }
  it->elapse = elapse;
  it->proc = proc;
  it->due = due;
  return id;
}

BOOL ThreadKillTimer(UINT_PTR id) {
  std::lock_guard lock(R().mutex);
  return std::erase_if(Own().timers, [id](const ThreadTimer& t) { return t.id == id; }) > 0;
}

bool ThreadTimerIsLive(UINT_PTR id, TIMERPROC proc) {
  std::lock_guard lock(R().mutex);
  const auto& timers = Own().timers;
  // Both must match, so a tick retrieved before its timer was killed or given another procedure no
  // longer counts as live.
  return std::any_of(timers.begin(), timers.end(), [&](const ThreadTimer& t) { return t.id == id && t.proc == proc; });
}

}  // namespace detail

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace detail;
  Registry& r = R();
  std::unique_lock lock(r.mutex);
  const DWORD gui = guiThread.load();
  // Id 0 is excluded because guiThread is 0 while no GUI thread is set.
  if (threadId != 0 && threadId == gui && threadId == ThisThread()) {
    // The GUI thread posting to itself: in order with its other posts.
    lock.unlock();
    return PostMessage(nullptr, msg, wParam, lParam);
  }
  if (threadId != 0 && threadId == gui) {
    r.guiPosts.push_back(Stamp(msg, wParam, lParam));
    // Runs with the registry's mutex held, so the callback must not post to a thread or call
    // anything else here that locks it.
    if (r.guiWake) r.guiWake();
    return true;
  }
  const auto it = r.queues.find(threadId);
  if (it == r.queues.end()) return false;
  it->second->posted.push_back(Stamp(msg, wParam, lParam));
  it->second->wake.notify_all();
  return true;
}

std::vector<Msg> CloseThreadQueue() {
  using namespace detail;
  std::lock_guard lock(R().mutex);
  std::vector<Msg> left;
  // Looks at the holder directly, as Own would create a queue just to close it. A thread without
  // one gets an empty list.
  if (!holder.queue) return left;
  ThreadQueue& q = *holder.queue;
  left.assign(q.posted.begin(), q.posted.end());
  q.posted.clear();
  q.timers.clear();
  q.closed = true;
  R().queues.erase(q.threadId);
  return left;
}

}  // namespace os
