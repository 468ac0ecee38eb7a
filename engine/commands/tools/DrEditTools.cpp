#include "commands/tools/DrEditTools.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "base/TextHelpers.h"
#include "geometry/CGePointSet.h"

namespace {

bool IsNumberChar(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// The number of a run: the decimal conversion up to the first character
// that cannot continue it (a lone "-" gives 0).
double RunValue(const char* begin, const char* end) {
    double v = 0.0;
    if (std::from_chars(begin, end, v).ec != std::errc{}) return 0.0;
    return v;
}

// Reads the pieces a source hands out, one at a time, into points.
class PointsReader {
public:
    explicit PointsReader(CGePointSet& list) : m_list(list) {}

    // One piece of a line (at most kPointsLinePiece characters); false once
    // a run too long has ended the reading.
    bool Piece(const char* text, size_t n) {
        double values[3] = {};
        int count = 0;
        size_t i = 0;
        while (i < n) {
            if (!IsNumberChar(text[i])) {
                ++i;
                continue;
            }
            const size_t start = i;
            while (i < n && IsNumberChar(text[i])) ++i;
            if (i - start >= kPointsRunLimit) return false;
            const double v = RunValue(text + start, text + i);
            if (count < 3) values[count] = v;
            ++count;
        }
        if (count >= 2) {
            m_list.AddPointXYZ(values[0], values[1], values[2]);
            ++m_added;
        }
        return true;
    }
    int Finish() {
        if (m_added > 0) m_list.UpdateExtents();
        return m_added;
    }

private:
    CGePointSet& m_list;
    int m_added = 0;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int ReadPointsFile(const char16_t* path, CGePointSet& list) {
    char native[4096];
    if (!path || !PathToNative(path, native, sizeof native) || !native[0]) return 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(native, "rb"));
    if (!file) return 0;
    PointsReader reader(list);
    char piece[kPointsLinePiece + 1];
    while (std::fgets(piece, int(sizeof piece), file.get())) {
        size_t n = 0;
        while (n < kPointsLinePiece && piece[n]) ++n;
        if (!reader.Piece(piece, n)) break;
    }
    return reader.Finish();
}
