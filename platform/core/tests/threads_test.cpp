// Thread queues: posts from several threads reach a worker's own queue in
// each sender's order; a queue's quit request, filters, timers on the shared
// clock; posts to a thread without a queue, or to one that closed it, fail;
// posts from a worker reach the GUI thread, waking its wait under Qt.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "core/headless.h"
#include "core/os.h"

namespace os {
namespace {

// Each worker made here takes its id from a promise that is fulfilled only once its queue exists,
// so the test thread can post as soon as it holds that id. Workers write their results into the
// test's locals, which are read after join or passed back through further promises. The cases
// cover posting between workers, closing a queue, timers on a clock moved by hand, and posts to
// the GUI thread, headless and under Qt.
constexpr UINT kWork = WM_USER + 7;

// A worker with a queue: runs `body` once its queue exists.
template <typename Body>
std::thread StartWorker(std::promise<DWORD>& id, Body body) {
  // The promise and whatever the body captures by reference belong to the test, so a test must
  // join the worker before it returns.
  return std::thread([&id, body] {
    Msg m;
    // A peek that removes nothing is enough to create the queue. Without it a post made right
    // after the id is published could fail.
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    id.set_value(GetCurrentThreadId());
    body();
  });
}

TEST(ThreadQueueTest, PostsFromSeveralThreadsArriveInEachSendersOrder) {
  headless::Session session;
  constexpr int kSenders = 4, kEach = 300;
  std::promise<DWORD> idPromise;
  std::vector<std::vector<LPARAM>> seen(kSenders);
  int exitCode = -1;
  std::thread worker = StartWorker(idPromise, [&] {
    Msg m;
    // The loop ends on 0 for the quit request and also on -1 for an error, hence the check of
    // WM_QUIT below.
    while (GetMessage(&m, nullptr, 0, 0) > 0)
      if (m.message == kWork && m.hwnd == nullptr) seen[m.wParam].push_back(m.lParam);
    exitCode = static_cast<int>(m.wParam);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 0) << "the quit request stays";
  });
  const DWORD id = idPromise.get_future().get();
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s)
    senders.emplace_back([id, s] {
      for (int i = 0; i < kEach; ++i) EXPECT_TRUE(PostThreadMessage(id, kWork, WPARAM(s), i));
    });
  // The senders are joined before the quit is posted. A worker that quit earlier would miss later
  // posts and the counts would fall short of 300.
  for (auto& t : senders) t.join();
  EXPECT_TRUE(PostThreadMessage(id, WM_QUIT, 5, 0));
  worker.join();
  EXPECT_EQ(exitCode, 5);
  // Only the order within one sender is fixed; the four senders may interleave freely, so each has
  // its own list.
  for (int s = 0; s < kSenders; ++s) {
    ASSERT_EQ(seen[s].size(), std::size_t(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[s][i], i);
  }
  EXPECT_FALSE(PostThreadMessage(id, kWork, 0, 0)) << "the thread has ended";
}

TEST(ThreadQueueTest, PostsFailWithoutAQueueAndAClosedQueueHandsBackItsMessages) {
  headless::Session session;
  std::promise<DWORD> idPromise;
  std::promise<void> posted;
  std::vector<Msg> left;
  bool postAfterClose = true;
  DWORD noQueue = 0;
  std::thread bare([&noQueue] { noQueue = GetCurrentThreadId(); });
  bare.join();
  EXPECT_FALSE(PostThreadMessage(noQueue, kWork, 0, 0));
  std::thread worker = StartWorker(idPromise, [&] {
    // Waits until all three posts are queued, so that the filtered peek has message 1 to pass over
    // on its way to 2.
    posted.get_future().wait();
    Msg m;
    // A filter skips what it does not ask for; the rest stays queued.
    EXPECT_TRUE(PeekMessage(&m, nullptr, kWork + 1, kWork + 1, PM_REMOVE));
    EXPECT_EQ(m.lParam, 2);
    EXPECT_FALSE(PeekMessage(&m, reinterpret_cast<HWND>(0x1234), 0, 0, PM_REMOVE)) << "no windows here";
    EXPECT_EQ(GetMessage(&m, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
    left = CloseThreadQueue();
    // Posting does not create a queue, so even the thread's own post fails after the close.
    postAfterClose = PostThreadMessage(GetCurrentThreadId(), kWork, 0, 0);
  });
  const DWORD id = idPromise.get_future().get();
  EXPECT_TRUE(PostThreadMessage(id, kWork, 0, 1));
  EXPECT_TRUE(PostThreadMessage(id, kWork + 1, 0, 2));
  EXPECT_TRUE(PostThreadMessage(id, kWork, 0, 3));
  posted.set_value();
  worker.join();
  // Message 2 was taken by the filtered peek, which leaves 1 and 3 in their posted order.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].lParam, 1);
  EXPECT_EQ(left[1].lParam, 3);
  EXPECT_FALSE(postAfterClose);
  EXPECT_FALSE(PostThreadMessage(id, kWork, 0, 0));
}

TEST(ThreadQueueTest, WindowlessTimersOfAThreadRunOnTheTestClock) {
  headless::Session session;
  headless::AdvanceClock(500);
  std::promise<DWORD> idPromise;
  std::promise<UINT_PTR> timerPromise;
  std::promise<bool> dueEarly;
  std::promise<std::uint64_t> firedAt;
  int ticks = 0;
  std::thread worker = StartWorker(idPromise, [&] {
    EXPECT_EQ(GetTickCount64(), 500u) << "the worker reads the test clock";
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x1234), 1, 100, nullptr), 0u) << "no window timers here";
    // Set at 500 with a period of 1000, the timer is due at 1500.
    const UINT_PTR timer = SetTimer(nullptr, 0, 1000, nullptr);
    timerPromise.set_value(timer);
    Msg m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
      // WM_NULL serves as a probe: the worker looks for a timer message at a moment the test
      // chooses, without removing one.
      if (m.message == WM_NULL) {
        Msg peeked;
        dueEarly.set_value(PeekMessage(&peeked, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
      } else if (m.message == WM_TIMER) {
        EXPECT_EQ(m.wParam, timer);
        EXPECT_TRUE(KillTimer(nullptr, timer));
        EXPECT_FALSE(KillTimer(nullptr, timer));
        // The promise can be set only once; a second tick would raise the count, not throw.
        if (++ticks == 1) firedAt.set_value(GetTickCount64());
      }
    }
  });
  const DWORD id = idPromise.get_future().get();
  // Waiting for the timer's id also ensures the timer was set at 500, before the clock moves to
  // 1499.
  EXPECT_NE(timerPromise.get_future().get(), 0u);
  headless::AdvanceClock(999);
  PostThreadMessage(id, WM_NULL, 0, 0);
  EXPECT_FALSE(dueEarly.get_future().get()) << "not due a millisecond early";
  headless::AdvanceClock(1);  // wakes the waiting worker
  // Waits for the tick before moving the clock again, or the worker might read 6500 instead of
  // 1500.
  EXPECT_EQ(firedAt.get_future().get(), 1500u);
  headless::AdvanceClock(5000);
  PostThreadMessage(id, WM_QUIT, 0, 0);
  worker.join();
  EXPECT_EQ(ticks, 1) << "killed after its first tick";
}

TEST(ThreadQueueTest, PostsToTheGuiThreadComeAfterItsOwnInOrder) {
  headless::Session session;
  const DWORD gui = GetCurrentThreadId();
  EXPECT_TRUE(PostThreadMessage(gui, kWork, 0, 1));
  std::thread other([gui] { EXPECT_TRUE(PostThreadMessage(gui, kWork, 0, 2)); });
  // Both posts are in place before the peek loop, which stops at the first empty answer.
  other.join();
  std::vector<LPARAM> got;
  Msg m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    EXPECT_EQ(m.hwnd, nullptr);
    got.push_back(m.lParam);
  }
  EXPECT_EQ(got, (std::vector<LPARAM>{1, 2}));
}

TEST(ThreadQueueTest, APostFromAnotherThreadWakesTheQtGuiThread) {
  ASSERT_TRUE(Initialize(BackendKind::Qt));
  const DWORD gui = GetCurrentThreadId();
  std::thread other([gui] {
    // The pause gives the GUI thread time to be waiting inside GetMessage, so that the post has to
    // wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PostThreadMessage(gui, kWork, 0, 9);
  });
  Msg m;
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  other.join();
  EXPECT_EQ(m.message, kWork);
  EXPECT_EQ(m.lParam, 9);
  Shutdown();
}

}  // namespace
}  // namespace os
