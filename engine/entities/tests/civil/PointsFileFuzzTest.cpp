// Mutated points files load or fail cleanly (the sanitizers watch).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entities/EntityClasses.h"

// Feeds points-file bytes to the fuzz entry point declared here, first an intact seed, then empty
// input, then 300 damaged copies of the seed. The damage comes from a generator with a fixed start
// state. No result is checked, so the test fails only if a call crashes or a sanitizer stops it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(PointsFileFuzz, MutatedFilesLoadOrFail) {
    RegisterEntityClasses();
    const std::string seedText =
        "1.5 2.5 3.5\n-10,20,30\n4 5 6 7 8\n..-- 1e5 2 3\n" + std::string(300, '9') + " 1 2\n0 0 0\n100 100 1\n";
    const std::vector<uint8_t> seed(seedText.begin(), seedText.end());
    uint64_t state = 1411;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    };
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> m = seed;
        for (int k = 0, edits = 1 + int(next() % 6); k < edits; ++k) {
            const size_t at = next() % m.size();
            switch (next() % 3) {
                case 0: m[at] = uint8_t(next()); break;
                case 1: m.insert(m.begin() + long(at), size_t(next() % 400), uint8_t("0-.\n\r 9e"[next() % 8])); break;
                default: m.resize(at); break;
            }
            // Truncating at position 0 empties the buffer, and the next edit would then take a
            // remainder by zero.
            if (m.empty()) m.push_back('1');
        }
        LLVMFuzzerTestOneInput(m.data(), m.size());
    }
    SUCCEED();
}

}  // namespace
