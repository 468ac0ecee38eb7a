// Deterministic byte mutations for the readers' fuzz tests: the seed itself,
// then copies with a few bits flipped or bytes stored, then cut copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
