// Deterministic byte mutations for the program's reader tests: the seed
// itself, then copies with a few bits flipped or bytes stored, then cut
// copies. And the fault loop of writers and readers: the same operation with
// its N-th file transfer or buffer failing (support/IoFaults.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/IoFile.h"
#include "support/IoFaults.h"

struct MutationRng {
    uint64_t state;
    uint32_t Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
    size_t Below(size_t n) { return n ? Next() % n : 0; }
};

// Feeds the seed, count mutated copies and about 200 prefixes of it.
template <class Feed>
void FeedMutations(const std::vector<uint8_t>& seed, uint64_t salt, int count, Feed feed) {
    MutationRng rng{salt};
    feed(seed);
    for (int i = 0; i < count && !seed.empty(); ++i) {
        std::vector<uint8_t> m = seed;
        for (int k = 1 + int(rng.Below(4)); k > 0; --k) {
            const size_t at = rng.Below(m.size());
            if (rng.Next() & 1) {
                m[at] ^= uint8_t(1u << rng.Below(8));
            } else {
                m[at] = uint8_t(rng.Next() & 1 ? 0xFF : rng.Next());
            }
        }
        feed(m);
    }
    for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 200) {
        feed(std::vector<uint8_t>(seed.begin(), seed.begin() + long(cut)));
    }
}

// Runs op (which answers whether it reported success) once counting the
// events of kind, then with the N-th event failing for N = 1, 2, ... up to
// one past the count, where op completes without a fault. Of an operation
// with more than samples events the first half of the samples are taken in
// order and the rest spread evenly over the others, so the loop stays short.
// check(n, ok, fired) judges each run; the counting run is n == 0. Returns
// the count of events.
template <class Op, class Check>
uint64_t FeedFaults(IoFaultKind kind, Op op, Check check, uint64_t samples = 120) {
    ArmIoFault(kind, 0);
    const bool counted = op();
    const uint64_t events = IoFaultEventsSeen();
    DisarmIoFault();
    check(uint64_t(0), counted, false);
    std::vector<uint64_t> at;
    const uint64_t head = std::min(events, std::max<uint64_t>(samples / 2, 1));
    for (uint64_t n = 1; n <= head; ++n) at.push_back(n);
    if (events > head) {
        const uint64_t rest = std::max<uint64_t>(samples - head, 1);
        const uint64_t step = std::max<uint64_t>((events - head) / rest, 1);
        for (uint64_t n = head + step; n < events; n += step) at.push_back(n);
        at.push_back(events);
    }
    at.push_back(events + 1);
    for (uint64_t n : at) {
        ArmIoFault(kind, n);
        const bool ok = op();
        const bool fired = IoFaultFired();
        DisarmIoFault();
        check(n, ok, fired);
    }
    return events;
}

// The fault loop of a writer that replaces the file at path: before each run
// the file holds old; save answers whether it wrote. A run answers success
// exactly when no fault fired, and leaves what the fault-free run wrote (when
// it succeeded) or old byte for byte, never a temporary file beside it.
// Returns what the fault-free run wrote; events, when given, takes the
// number of transfers or buffers the fault-free run passed.
template <class Save>
std::string FeedWriteFaults(IoFaultKind kind, const std::string& path, const std::string& old, Save save,
                            uint64_t* events = nullptr) {
    const auto read = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string saved;
    const uint64_t passed = FeedFaults(
        kind,
        [&] {
            std::ofstream(path, std::ios::binary) << old;
            return save();
        },
        [&](uint64_t n, bool ok, bool fired) {
            EXPECT_EQ(ok, !fired) << path << " " << n;
            EXPECT_TRUE(TemporaryFilesBeside(path).empty()) << path << " " << n;
            if (n == 0) saved = read();
            EXPECT_EQ(read(), ok ? saved : old) << path << " " << n;
        });
    if (events) *events = passed;
    return saved;
}

// What a save killed halfway leaves beside a file (a native path): a child
// process begins a replacement of it, writes into it and dies without its
// clean-up. The leftover's path; empty when none was left.
inline std::string KilledSaveLeftover(const std::string& nativePath) {
    const std::vector<std::string> before = TemporaryFilesBeside(nativePath);
    const pid_t child = ::fork();
    if (child == 0) {
        FileReplacement replacement;
        const int fd = ::open(replacement.Begin(nativePath).c_str(), O_WRONLY | O_CLOEXEC);
        ::_exit(fd >= 0 && ::write(fd, "half a drawing", 14) == 14 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const std::string& path : TemporaryFilesBeside(nativePath))
        if (std::find(before.begin(), before.end(), path) == before.end()) return path;
    return {};
}
