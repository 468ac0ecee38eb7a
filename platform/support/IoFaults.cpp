// The fault seam's counters.
#include "support/IoFaults.h"

namespace {

IoFaultKind g_kind = IoFaultKind::kTransfer;
uint64_t g_failAt = 0;
uint64_t g_seen = 0;
bool g_fired = false;

}  // namespace

namespace io_faults_detail {

bool g_armed = false;

bool Hit(IoFaultKind kind) {
    if (kind != g_kind) return false;
    ++g_seen;
    if (g_failAt == 0 || g_seen != g_failAt) return false;
    g_fired = true;
    return true;
}

}  // namespace io_faults_detail

void ArmIoFault(IoFaultKind kind, uint64_t n) {
    g_kind = kind;
    g_failAt = n;
    g_seen = 0;
    g_fired = false;
    io_faults_detail::g_armed = true;
}

void DisarmIoFault() { io_faults_detail::g_armed = false; }

uint64_t IoFaultEventsSeen() { return g_seen; }

bool IoFaultFired() { return g_fired; }
