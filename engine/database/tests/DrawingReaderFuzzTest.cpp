// Deterministic mutations of saved drawings through the reader's fuzz entry
// point: bit flips, byte stores, truncations and splices must load or fail,
// never crash or trip a sanitizer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/tests/DrawingFileSupport.h"
#include "support/testing/ByteMutations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Feed(const std::vector<uint8_t>& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

TEST(DrawingReaderFuzz, MutatedDrawingsLoadOrFail) {
    DrawingFileClasses classes;
    DrDrawing rich;
    FillTestDrawing(rich);
    DrDrawing plain;
    plain.Reset();
    const std::vector<uint8_t> seeds[] = {SaveToMemory(rich), SaveToMemory(plain)};
    MutationRng rng{20090213};
    int inputs = 0;
    for (const auto& seed : seeds) {
        Feed(seed);
        for (int i = 0; i < 1200; ++i, ++inputs) {
            std::vector<uint8_t> m = seed;
            const int edits = 1 + int(rng.Below(4));
            for (int k = 0; k < edits; ++k) {
                const size_t at = rng.Below(m.size());
                if (rng.Next() & 1)
                    m[at] ^= uint8_t(1u << rng.Below(8));
                else
                    m[at] = uint8_t(rng.Next() & 1 ? 0xFF : rng.Next());
            }
            Feed(m);
        }
        for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 400, ++inputs)
            Feed(std::vector<uint8_t>(seed.begin(), seed.begin() + cut));
    }
    for (int i = 0; i < 600; ++i, ++inputs) {
        const auto& a = seeds[rng.Below(2)];
        const auto& b = seeds[rng.Below(2)];
        std::vector<uint8_t> m(a.begin(), a.begin() + rng.Below(a.size()));
        m.insert(m.end(), b.begin() + rng.Below(b.size()), b.end());
        Feed(m);
    }
    EXPECT_GT(inputs, 3000);
}

}  // namespace
