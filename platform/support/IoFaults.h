// The fault seam for the tests of writers and readers: the N-th transfer of
// a file or byte stream (an open, a read, a write or the close of a
// written file) or the N-th buffer a reader grows fails, as a full disk, a
// short file or an exhausted heap would. Off unless a test arms it; while off
// each transfer costs one flag test. Armed from one thread only.
#pragma once

#include <cstdint>
#include <new>

enum class IoFaultKind : int {
    kTransfer = 0,  // file and stream opens, reads, writes and closes
    kBuffer = 1,    // buffers a reader sizes by counts it read (IoFaultBufferAllocation)
};

// The seam's state, reached only through the functions below.
class IoFaultSeam {
    friend void ArmIoFault(IoFaultKind kind, uint64_t n);
    friend void ArmIoFaultsFrom(IoFaultKind kind, uint64_t n);
    friend void DisarmIoFault();
    friend uint64_t IoFaultEventsSeen();
    friend bool IoFaultFired();
    friend bool IoFaultHit(IoFaultKind kind);

    static bool Count(IoFaultKind kind);

    static bool armed_;
    static IoFaultKind kind_;
    static uint64_t failAt_;
    static uint64_t seen_;
    static bool fired_;
    static bool onwards_;
};

// Counts the events of kind from now on; the n-th (from 1) fails. n == 0
// only counts. ArmIoFaultsFrom: the n-th and every later one fail, as a
// device that stops working.
void ArmIoFault(IoFaultKind kind, uint64_t n);
void ArmIoFaultsFrom(IoFaultKind kind, uint64_t n);
void DisarmIoFault();
// Events of the armed kind since it was armed, and whether the fault fired.
uint64_t IoFaultEventsSeen();
bool IoFaultFired();

// True when this event is the one armed to fail: the caller fails it.
inline bool IoFaultHit(IoFaultKind kind) { return IoFaultSeam::armed_ && IoFaultSeam::Count(kind); }

// Where a reader allocates a buffer sized by what it read: throws
// std::bad_alloc, as the allocation would, when this one is armed to fail.
inline void IoFaultBufferAllocation() {
    if (IoFaultHit(IoFaultKind::kBuffer)) throw std::bad_alloc();
}
