// The fault seam's counters.
#include "support/IoFaults.h"

// Counts the events of one armed kind and picks which fail; arming starts the count anew, while
// disarming leaves the count and fired flag readable.
bool IoFaultSeam::armed_ = false;
IoFaultKind IoFaultSeam::kind_ = IoFaultKind::kTransfer;
uint64_t IoFaultSeam::failAt_ = 0;
uint64_t IoFaultSeam::seen_ = 0;
bool IoFaultSeam::fired_ = false;
bool IoFaultSeam::onwards_ = false;

bool IoFaultSeam::Count(IoFaultKind kind) {
    if (kind != kind_) return false;
    ++seen_;
    // With failAt_ 3, event 3 fails and event 4 passes, unless onwards_ makes it fail too.
    if (failAt_ == 0 || seen_ < failAt_ || (seen_ != failAt_ && !onwards_)) return false;
    fired_ = true;
    return true;
}

void ArmIoFault(IoFaultKind kind, uint64_t n) {
    IoFaultSeam::kind_ = kind;
    IoFaultSeam::failAt_ = n;
    IoFaultSeam::seen_ = 0;
    IoFaultSeam::fired_ = false;
    IoFaultSeam::onwards_ = false;
    IoFaultSeam::armed_ = true;
}

void ArmIoFaultsFrom(IoFaultKind kind, uint64_t n) {
    // This clears onwards_, so the flag is set after it.
    ArmIoFault(kind, n);
    IoFaultSeam::onwards_ = true;
}

void DisarmIoFault() { IoFaultSeam::armed_ = false; }

uint64_t IoFaultEventsSeen() { return IoFaultSeam::seen_; }

bool IoFaultFired() { return IoFaultSeam::fired_; }
