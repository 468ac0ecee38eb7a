// The worker threads: every task of a group runs once, groups nest inside
// tasks, a task's exception reaches the waiter and leaves the group usable,
// a group lets go of its function and exception on the waiting thread,
// several threads may start groups at once, and a forked child runs its
// groups itself.

#include "core/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace os {
namespace {

TEST(WorkersTest, EveryTaskRunsOnceWhileTheCallerGoesOn) {
  EXPECT_GE(WorkThreads(), 1u);
  EXPECT_LE(WorkThreads(), 16u);
  constexpr std::size_t kTasks = 20000;
  std::vector<std::atomic<int>> runs(kTasks);
  WorkGroup group;
  EXPECT_FALSE(group.Busy());
  group.Start(kTasks, [&](std::size_t k) { runs[k].fetch_add(1); });
  EXPECT_TRUE(group.Busy());
  group.Wait();
  EXPECT_FALSE(group.Busy());
  for (std::size_t k = 0; k < kTasks; ++k) ASSERT_EQ(runs[k].load(), 1) << k;
  // A second start waits for the first group; count 0 starts nothing.
  std::atomic<int> total{0};
  group.Start(100, [&](std::size_t) { total.fetch_add(1); });
  group.Start(50, [&](std::size_t) { total.fetch_add(1000); });
  group.Wait();
  EXPECT_EQ(total.load(), 100 + 50 * 1000);
  group.Start(0, [&](std::size_t) { total.store(-1); });
  EXPECT_FALSE(group.Busy());
  group.Wait();
  EXPECT_EQ(total.load(), 100 + 50 * 1000);
}

TEST(WorkersTest, GroupsNestInsideTasks) {
  // More outer tasks than workers, each waiting for an inner group: every
  // worker may be waiting at once and the groups still finish.
  std::atomic<long> sum{0};
  ParallelFor(64, [&](std::size_t outer) {
    ParallelFor(64, [&](std::size_t inner) {
      WorkGroup innermost;
      innermost.Start(4, [&](std::size_t k) { sum.fetch_add(long(outer * 10000 + inner * 10 + k)); });
    });
  });
  long expected = 0;
  for (long o = 0; o < 64; ++o)
    for (long i = 0; i < 64; ++i)
      for (long k = 0; k < 4; ++k) expected += o * 10000 + i * 10 + k;
  EXPECT_EQ(sum.load(), expected);
}

TEST(WorkersTest, ATasksExceptionReachesTheWaiter) {
  std::atomic<int> ran{0};
  WorkGroup group;
  group.Start(1000, [&](std::size_t k) {
    ran.fetch_add(1);
    if (k == 500) throw std::runtime_error("task 500");
  });
  EXPECT_THROW(group.Wait(), std::runtime_error);
  EXPECT_EQ(ran.load(), 1000);  // the other tasks still ran
  EXPECT_FALSE(group.Busy());
  EXPECT_THROW(ParallelFor(8,
                           [](std::size_t k) {
                             if (k == 7) throw std::logic_error("last");
                           }),
               std::logic_error);
  // Usable again; a destructor drops an exception instead of throwing.
  group.Start(10, [&](std::size_t) { ran.fetch_add(1); });
  group.Wait();
  EXPECT_EQ(ran.load(), 1010);
  {
    WorkGroup dropped;
    dropped.Start(3, [](std::size_t) { throw std::runtime_error("dropped"); });
  }
}

TEST(WorkersTest, AGroupsFunctionAndExceptionGoOnTheWaitingThread) {
  // What a group's function holds (and the exception a task threw) is
  // destroyed before the wait returns, on the waiting thread: the code of
  // both may belong to a library unloaded right after, while the queue or a
  // worker still holds the group. Here every worker is held in a group of
  // blocked tasks ahead of it in the queue, so the group stays queued.
  struct Probe {
    std::thread::id* gone;
    ~Probe() { *gone = std::this_thread::get_id(); }
  };
  std::atomic<bool> release{false};
  WorkGroup blocked;
  blocked.Start(2 * WorkThreads(), [&release](std::size_t) {
    while (!release.load()) std::this_thread::yield();
  });
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws);
    std::thread::id gone;
    std::weak_ptr<Probe> seen;
    auto probe = std::make_shared<Probe>(Probe{&gone});
    seen = probe;
    WorkGroup group;
    group.Start(64, [probe, throws](std::size_t k) {
      if (throws && k == 63) throw std::runtime_error("last");
    });
    probe.reset();
    if (throws) EXPECT_THROW(group.Wait(), std::runtime_error);
    else group.Wait();
    EXPECT_TRUE(seen.expired());
    EXPECT_EQ(gone, std::this_thread::get_id());
    // A group dropped unwaited lets go of them in its destructor.
    {
      WorkGroup dropped;
      auto again = std::make_shared<Probe>(Probe{&gone});
      seen = again;
      gone = {};
      dropped.Start(8, [again](std::size_t) { throw std::runtime_error("dropped"); });
      again.reset();
    }
    EXPECT_TRUE(seen.expired());
    EXPECT_EQ(gone, std::this_thread::get_id());
  }
  release.store(true);
  blocked.Wait();
}

TEST(WorkersTest, SeveralThreadsStartGroupsAtOnce) {
  std::vector<std::thread> hosts;
  std::atomic<long> sum{0};
  for (int h = 0; h < 6; ++h) {
    hosts.emplace_back([&sum] {
      for (int round = 0; round < 50; ++round) ParallelFor(37, [&](std::size_t k) { sum.fetch_add(long(k)); });
    });
  }
  for (std::thread& t : hosts) t.join();
  EXPECT_EQ(sum.load(), 6L * 50 * (36 * 37 / 2));
}

TEST(WorkersTest, AForkedChildRunsItsGroupsItself) {
  ParallelFor(16, [](std::size_t) {});  // the workers are running
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::atomic<int> sum{0};
    ParallelFor(100, [&](std::size_t k) { sum.fetch_add(int(k)); });
    // _exit: the test program's other libraries (Qt) cannot end in a child.
    _exit(sum.load() == 4950 && WorkThreads() == 1 ? 0 : 1);
  }
  int status = -1;
  for (int i = 0; i < 600 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(50000);
  if (!WIFEXITED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child hung or crashed";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace os
