// Termination requests by signal (SIGTERM, SIGINT) handed to the GUI thread,
// so a program can close its windows in order instead of dying mid-message.
#pragma once

#include <functional>

namespace os {

// From this call on SIGTERM and SIGINT no longer end the process: each one
// wakes a message loop waiting in GetMessage, which runs `handler` with the
// signal's number (on the GUI thread, between two messages) before it looks
// for its next message. A null handler gives both signals their default
// action back.
void SetTerminationHandler(std::function<void(int)> handler);

namespace detail {
// The read end of the pipe the signal handler writes to, or -1 before any
// handler was set; a back-end that blocks in a native wait watches it.
int SignalWakeDescriptor();
// Runs the handler once for each signal caught since the last call.
void DeliverCaughtSignals();
}  // namespace detail

}  // namespace os
