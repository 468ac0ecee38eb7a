// The points text file: separators, the optional z, lines read in pieces,
// the run that ends the file; and mutated inputs through the readers' fuzz
// entry points.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/testing/ByteMutations.h"
#include "commands/tools/DrClipboard.h"
#include "commands/tools/DrEditTools.h"
#include "fuzz/CommandReaderFuzz.h"
#include "geometry/CGePointSet.h"
#include "sys/tests/temp_folder.h"

namespace {

// Runs the points file reader and the clipboard polyline reader on fixed inputs with known
// results, then on mutated copies where just general rules can hold. Text goes through Read, which
// writes it to a temporary file, loads that into a fresh set and copies the points out as plain
// values that can be compared. The mutation test first proves that its unchanged seeds are
// accepted, then checks size and extent bounds and hands the same bytes to the fuzz entry points.
struct Xyz {
    double x, y, z;
    // Compares the doubles exactly, so expected values must be what the reader's parsing yields to
    // the last bit. A point with a NaN coordinate never equals itself.
    bool operator==(const Xyz&) const = default;
};

std::vector<Xyz> Read(const std::string& text, int* added = nullptr, CGeRect* extents = nullptr) {
    const os::testing::TempFolder temp;
    const std::filesystem::path p = temp / "ferro_points_test";
    // Binary mode keeps "\r\n" and mutated bytes as given.
    if (FILE* f = std::fopen(p.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    CGePointSet set;
    const int n = ReadPointsFile(p.u16string().c_str(), set);
    std::filesystem::remove(p);
    if (added) *added = n;
    if (extents) *extents = set.m_extents;
    std::vector<Xyz> out;
    for (auto* q = static_cast<CItemPoint*>(set.GetHead()); q; q = q->Next()) out.push_back({q->x, q->y, q->z});
    return out;
}

}  // namespace

TEST(PointsFile, SeparatorsAndTheOptionalHeight) {
    struct Case {
        const char* text;
        std::vector<Xyz> points;
    };
    const std::string wide = "1 2" + std::string(260, ' ') + "3 4\n";
    // Other characters separate numbers, so "1e5 2" is 1, 5 and 2 rather than 100000 and 2. A line
    // with one number gives no point, a lone minus reads as 0, and a fourth number is dropped. The
    // wide line is read in pieces, so its "3 4" becomes a second point instead of giving the first
    // one a height of 3.
    for (const Case& c : {
             Case{"10,20\n", {{10, 20, 0}}},
             Case{"1;2;3;4\r\n", {{1, 2, 3}}},
             Case{"1e5 2\n", {{1, 5, 2}}},
             Case{"7\n8 9", {{8, 9, 0}}},
             Case{"- 5/+2.5\n", {{0, 5, 2.5}}},
             Case{"-1.5\t.25 1.2.3\n", {{-1.5, 0.25, 1.2}}},
             // A run of 15 characters is a number, one of 16 ends the file.
             Case{"1 2\n123456789.12345 6\n1234567890.12345 7\n3 4\n", {{1, 2, 0}, {123456789.12345, 6, 0}}},
             Case{wide.c_str(), {{1, 2, 0}, {3, 4, 0}}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Read(c.text), c.points);
    }
    // Starts at -1 so that the 0 must come from the reader.
    int added = -1;
    Read("", &added);
    EXPECT_EQ(added, 0);
    CGePointSet set;
    EXPECT_EQ(ReadPointsFile(u"/nonexistent/points.txt", set), 0);
}

TEST(PointsFile, TheCountAndExtentsFollowTheAddedPoints) {
    const os::testing::TempFolder temp;
    const std::filesystem::path p = temp / "ferro_points_extents.txt";
    if (FILE* f = std::fopen(p.c_str(), "wb")) {
        std::fputs("1 2\n-3 8 1\n", f);
        std::fclose(f);
    }
    CGePointSet set;
    set.AddPointXYZ(100, 100, 0);
    // The result counts just the two points added, while the set's own count and extents also
    // cover the point already there: xmin -3 is from the file, ymax 100 from the earlier point.
    EXPECT_EQ(ReadPointsFile(p.u16string().c_str(), set), 2);
    std::filesystem::remove(p);
    EXPECT_EQ(set.m_pointCount, 3u);
    EXPECT_EQ(set.m_extents.xmin, -3.0);
    EXPECT_EQ(set.m_extents.ymax, 100.0);
}

TEST(ReaderFuzz, MutatedPolylineListsAndPointsFilesReadCleanly) {
    std::vector<uint8_t> list(8 + 56, 0);
    // The list is a 64-byte header with the polyline count in its first byte, then per polyline 16
    // bytes ending in the point count 3, and 48 bytes of coordinates: 64 + 2 * (16 + 48) = 192
    // bytes.
    list[0] = 2;
    for (int k = 0; k < 2; ++k) {
        const int64_t header[2] = {k, 3};
        const double xy[6] = {1, 2, 3, 4, 5, 6};
        const auto* h = reinterpret_cast<const uint8_t*>(header);
        const auto* d = reinterpret_cast<const uint8_t*>(xy);
        list.insert(list.end(), h, h + sizeof header);
        list.insert(list.end(), d, d + sizeof xy);
    }
    std::vector<std::vector<CGePoint>> lines;
    ASSERT_TRUE(ReadClipboardPolylines(list.data(), list.size(), lines));
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        ASSERT_EQ(line.size(), 3u);
        EXPECT_EQ(line[2].x, 5);
        EXPECT_EQ(line[2].y, 6);
    }
    // An accepted list holds no more points than its bytes carry (64 bytes
    // of list header, 16 per polyline and per point); a refused one gives
    // nothing.
    FeedMutations(list, 31, 2000, [](const std::vector<uint8_t>& m) {
        // Starts with one point in it, so a refusal has to empty the output and not merely leave
        // it alone.
        std::vector<std::vector<CGePoint>> out{{{1, 1}}};
        if (ReadClipboardPolylines(m.data(), m.size(), out)) {
            size_t bytes = 64 + 16 * out.size();
            for (const auto& line : out) bytes += 16 * line.size();
            EXPECT_LE(bytes, m.size());
        } else {
            EXPECT_TRUE(out.empty());
        }
        FuzzClipboardPolylines(m.data(), m.size());
    });

    // A points file gives at most one point per line piece, every point
    // inside the extents.
    const std::string text = "1 2 3\n4,5\n-6.5;7.25;8\n" + std::string(300, '9') + "\n";
    EXPECT_EQ(Read(text).size(), 3u);  // the run of 300 digits ends the file
    FeedMutations(std::vector<uint8_t>(text.begin(), text.end()), 37, 300, [](const std::vector<uint8_t>& m) {
        const std::string bytes(m.begin(), m.end());
        int added = -1;
        CGeRect e;
        const std::vector<Xyz> points = Read(bytes, &added, &e);
        EXPECT_EQ(size_t(added), points.size());
        const size_t breaks = size_t(std::count(bytes.begin(), bytes.end(), '\n'));
        // The 1 allows for a last line without a break, the division for long lines cut into
        // pieces.
        EXPECT_LE(points.size(), breaks + 1 + bytes.size() / kPointsLinePiece);
        for (const Xyz& p : points) {
            // Every comparison with NaN is false, so such a point would fail the range check
            // whatever the extents are.
            if (std::isnan(p.x) || std::isnan(p.y)) continue;
            EXPECT_TRUE(p.x >= e.xmin && p.x <= e.xmax && p.y >= e.ymin && p.y <= e.ymax) << p.x << " " << p.y;
        }
        FuzzPointsFile(m.data(), m.size());
    });
}
