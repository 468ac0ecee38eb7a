// The self-pipe behind SetTerminationHandler: the signal handler only writes
// the signal's number into a non-blocking pipe (async-signal-safe); the
// message loop reads it back and calls the program's handler.

#include "core/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace os {

namespace {

std::atomic<int> g_pipeRead{-1};
std::atomic<int> g_pipeWrite{-1};

std::function<void(int)>& Handler() {
  static std::function<void(int)> handler;
  return handler;
}

extern "C" void CatchTermination(int sig) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(sig);
  const int fd = g_pipeWrite.load(std::memory_order_relaxed);
  if (fd >= 0) (void)!::write(fd, &byte, 1);
  errno = saved;
}

// The pipe lives for the rest of the process once made.
bool EnsurePipe() {
  if (g_pipeRead.load() >= 0) return true;
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  g_pipeWrite.store(fds[1]);
  g_pipeRead.store(fds[0]);
  return true;
}

void SetAction(void (*action)(int)) {
  struct sigaction sa {};
  sa.sa_handler = action;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

void SetTerminationHandler(std::function<void(int)> handler) {
  if (!handler) {
    SetAction(SIG_DFL);
    Handler() = nullptr;
    return;
  }
  if (!EnsurePipe()) return;
  Handler() = std::move(handler);
  SetAction(&CatchTermination);
}

namespace detail {

int SignalWakeDescriptor() { return g_pipeRead.load(); }

void DeliverCaughtSignals() {
  const int fd = g_pipeRead.load();
  if (fd < 0) return;
  unsigned char byte = 0;
  while (::read(fd, &byte, 1) == 1) {
    // A copy: the handler may set another one.
    if (std::function<void(int)> handler = Handler()) handler(byte);
  }
}

}  // namespace detail

}  // namespace os
