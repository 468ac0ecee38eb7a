// Internal to the platform layer: what the message functions need for
// threads other than the GUI thread. The GUI thread is the one that started
// the layer; every other thread that asks for messages or a window-less timer
// gets a queue of its own, which PostThreadMessage reaches from any thread.
// The clock is shared, so thread timers run on the back-end's clock (the test
// clock headless, real milliseconds under Qt).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "core/types.h"

namespace os::detail {

// The back-end clock, readable from any thread.
std::uint64_t SharedClockMs();
// A back-end starts: the test clock at 0 (headless) or real time from now.
void StartSharedClock(bool testClock);
// Moves the test clock on and wakes every thread waiting for a timer.
void AdvanceSharedTestClock(std::uint64_t ms);

// The calling thread becomes the GUI thread (a back-end starts on it).
void SetGuiThread();
// True on the GUI thread, and on any thread while no back-end has started.
bool OnGuiThread();
// The back-end's way of waking the GUI thread's wait from another thread;
// null when it cannot wait (headless).
void SetGuiWake(std::function<void()> wake);
// Moves the messages other threads posted to the GUI thread into `posted`.
void TakeGuiThreadPosts(std::deque<Msg>& posted);
// Forgets what other threads posted to the GUI thread (the layer shuts down).
void ClearGuiThreadPosts();

// The message functions on a thread other than the GUI thread: its own
// queue, made on first use. Messages of windows never arrive there.
BOOL ThreadGetMessage(Msg* msg, UINT msgFilterMin, UINT msgFilterMax);
BOOL ThreadPeekMessage(Msg* msg, UINT msgFilterMin, UINT msgFilterMax, UINT removeFlags);
void ThreadPostQuitMessage(int exitCode);
bool ThreadIsQuitPending();
UINT_PTR ThreadSetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL ThreadKillTimer(UINT_PTR id);
bool ThreadTimerIsLive(UINT_PTR id, TIMERPROC proc);

}  // namespace os::detail
