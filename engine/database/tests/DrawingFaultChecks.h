// The native file's fault loops, for drawings of any entity classes: every
// save by name and every load (by name, of the user data only, from memory)
// with each sampled transfer or buffer failing.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/testing/ByteMutations.h"
#include "database/drawing/DrDrawing.h"
#include "database/tests/DrawingFileSupport.h"

inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Saves d over the file at path (which holds another drawing) with each
// transfer failing: a failed save answers false, keeps d modified and
// unnamed, and leaves the old file whole and no temporary file; a save that
// meets no fault writes the file that loads back to d. Returns the count of
// failed saves.
inline int ExpectFailedSavesKeepTheOldFile(DrDrawing& d, const std::string& path) {
    const std::u16string name(path.begin(), path.end());
    DrDrawing old;
    old.Reset();
    old.SetDescription(u"the old file");
    EXPECT_TRUE(old.SaveFile(name.c_str(), nullptr, 0, nullptr, nullptr));
    const std::vector<uint8_t> oldFile = FileBytes(path);
    EXPECT_FALSE(oldFile.empty());
    const std::vector<uint8_t> image = SaveToMemory(d);
    const uint8_t preview[64] = {1, 2, 3};
    int failed = 0;
    FeedFaults(
        IoFaultKind::kTransfer,
        [&] {
            d.SetModified(true);
            d.SetFileName(u"");
            return d.SaveFile(name.c_str(), preview, sizeof preview, nullptr, nullptr);
        },
        [&](uint64_t n, bool ok, bool fired) {
            SCOPED_TRACE("save, transfer " + std::to_string(n));
            EXPECT_EQ(ok, !fired);
            EXPECT_TRUE(TemporaryFilesBeside(path).empty());
            if (fired) {
                ++failed;
                EXPECT_TRUE(FileBytes(path) == oldFile);
                EXPECT_TRUE(d.IsModified());
                EXPECT_EQ(std::u16string(d.GetFileName()), u"");
                return;
            }
            DrDrawing back;
            back.Reset();
            EXPECT_TRUE(back.LoadFile(name.c_str(), nullptr, nullptr, false));
            EXPECT_TRUE(SaveToMemory(back) == image);
            EXPECT_TRUE(old.SaveFile(name.c_str(), nullptr, 0, nullptr, nullptr));
        });
    return failed;
}

// Saves d at path and loads it into an open drawing (loaded from the image
// first), each way with each transfer and each buffer failing: a failed load
// answers false and changes nothing; one that meets no fault holds d.
inline void ExpectFailedLoadsChangeNothing(DrDrawing& d, const std::string& path, const std::vector<uint8_t>& first) {
    const std::u16string name(path.begin(), path.end());
    ASSERT_TRUE(d.SaveFile(name.c_str(), nullptr, 0, nullptr, nullptr));
    const std::vector<uint8_t> image = SaveToMemory(d);
    DrDrawing target;
    ASSERT_TRUE(target.LoadMem(first.data(), first.size()));
    std::vector<uint8_t> before = SaveToMemory(target);

    struct Load {
        const char* what;
        bool userDataOnly;
        bool fromMemory;
    };
    for (const Load& load : {Load{"file", false, false}, Load{"user data", true, false}, Load{"memory", false, true}}) {
        for (IoFaultKind kind : {IoFaultKind::kTransfer, IoFaultKind::kBuffer}) {
            FeedFaults(
                kind,
                [&] {
                    if (load.fromMemory) return target.LoadMem(image.data(), image.size());
                    char16_t text[DrDrawing::kErrorTextCapacity];
                    return target.LoadFile(name.c_str(), text, nullptr, load.userDataOnly);
                },
                [&](uint64_t n, bool ok, bool fired) {
                    SCOPED_TRACE(std::string(load.what) + (kind == IoFaultKind::kBuffer ? ", buffer " : ", transfer ") +
                                 std::to_string(n));
                    EXPECT_EQ(ok, !fired);
                    if (fired) {
                        EXPECT_TRUE(SaveToMemory(target) == before);
                        return;
                    }
                    if (!load.userDataOnly) {
                        EXPECT_TRUE(SaveToMemory(target) == image);
                    }
                    // Back to a drawing the next load changes (the reader
                    // numbers the layers, so the bytes are taken again).
                    ASSERT_TRUE(target.LoadMem(first.data(), first.size()));
                    before = SaveToMemory(target);
                });
        }
    }
}
