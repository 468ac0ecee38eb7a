// Two-pass bilinear resampling.
#include <gtest/gtest.h>

#include <vector>

#include "base/C2PassScale.h"

namespace {

// Packs blue into the lowest byte, then green, red and byte three. Byte three defaults to 0, so a
// Pixel without it can be compared directly with the scaler's output.
uint32_t Pixel(uint8_t b, uint8_t g, uint8_t r, uint8_t a = 0) {
    return uint32_t{b} | uint32_t{g} << 8 | uint32_t{r} << 16 | uint32_t{a} << 24;
}

TEST(C2PassScale, SameSizeKeepsChannelsAndClearsByteThree) {
    std::vector<uint32_t> image;
    // The largest i, 11, gives 220, 35 and 77, so no channel wraps. Byte three is set to a nonzero
    // value so that its clearing shows.
    for (int i = 0; i < 12; ++i) image.push_back(Pixel(i * 20, 255 - i * 20, i * 7, 0xAB));
    C2PassScale scaler;
    const auto out = scaler.Scale(image.data(), 4, 3, 4, 3);
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], image[i] & 0x00FFFFFF) << i;
}

TEST(C2PassScale, OnePixelWideRepeats) {
    const uint32_t pixel = Pixel(10, 200, 99, 0xFF);
    C2PassScale scaler;
    const auto out = scaler.Scale(&pixel, 1, 1, 3, 2);
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], Pixel(10, 200, 99)) << i;
}

TEST(C2PassScale, GrowingAndShrinkingWeighNeighbours) {
    // A black and a white pixel grown to four: weights 1, 1/2 | 1/2 at the
    // half step, each term truncated before it is added.
    const uint32_t row[2] = {Pixel(0, 0, 0), Pixel(255, 255, 255)};
    C2PassScale scaler;
    const auto grown = scaler.Scale(row, 2, 1, 4, 1);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[0], Pixel(0, 0, 0));
    // Half of 255 is 127.5, truncated to 127.
    EXPECT_EQ(grown[1], Pixel(127, 127, 127));
    EXPECT_EQ(grown[2], Pixel(255, 255, 255));
    EXPECT_EQ(grown[3], Pixel(255, 255, 255));

    // Four equal pixels shrunk to two stay the same colour, less the
    // truncation of the weighted terms.
    const uint32_t flat[4] = {Pixel(100, 100, 100), Pixel(100, 100, 100), Pixel(100, 100, 100),
                              Pixel(100, 100, 100)};
    const auto shrunk = scaler.Scale(flat, 4, 1, 2, 1);
    ASSERT_NE(shrunk, nullptr);
    for (int i = 0; i < 2; ++i) {
        const uint32_t blue = shrunk[i] & 0xFF;
        // Allows a loss of up to two steps per channel to truncation, but no gain.
        EXPECT_GE(blue, 98u);
        EXPECT_LE(blue, 100u);
    }
}

// Globals, because the progress callbacks below capture nothing.
int g_calls = 0;
int g_lastPercent = -1;

TEST(C2PassScale, ProgressReportsAndStops) {
    std::vector<uint32_t> image(8 * 4, Pixel(1, 2, 3));
    g_calls = 0;
    g_lastPercent = -1;
    C2PassScale watched([](int percent) {
        EXPECT_GE(percent, g_lastPercent);
        g_lastPercent = percent;
        ++g_calls;
        return 1;
    });
    ASSERT_NE(watched.Scale(image.data(), 8, 4, 2, 2), nullptr);
    EXPECT_EQ(g_calls, 4 + 2);  // before each source row, then each target column
    // A report comes before the work it announces. The second of two columns starts halfway
    // through the second half, at 75, so 100 is not reported.
    EXPECT_EQ(g_lastPercent, 75);
    EXPECT_FALSE(watched.IsAborted());

    // Returning 0 stops the scaling: the result is null and IsAborted tells this apart from a
    // refused size.
    C2PassScale stopped([](int) { return 0; });
    EXPECT_EQ(stopped.Scale(image.data(), 8, 4, 2, 2), nullptr);
    EXPECT_TRUE(stopped.IsAborted());

    g_calls = 0;
    // Lets the row pass run through, since its reports stay below 50, and stops at the first
    // report of the column pass.
    C2PassScale stoppedLate([](int percent) { return percent < 50 ? 1 : 0; });
    EXPECT_EQ(stoppedLate.Scale(image.data(), 8, 4, 2, 2), nullptr);  // in the column pass
}

// Each call spoils one argument and keeps the others valid: the source width, the target width,
// then the source pointer.
TEST(C2PassScale, RefusesEmptySizes) {
    const uint32_t pixel = 0;
    C2PassScale scaler;
    EXPECT_EQ(scaler.Scale(&pixel, 0, 1, 2, 2), nullptr);
    EXPECT_EQ(scaler.Scale(&pixel, 1, 1, 0, 2), nullptr);
    EXPECT_EQ(scaler.Scale(nullptr, 1, 1, 2, 2), nullptr);
}

}  // namespace
