#include "entities/civil/DrPointsFile.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "base/TextHelpers.h"
#include "support/CNumbers.h"

namespace {

bool IsNumberChar(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// The value of a run as the C runtime's conversion gives it: its longest
// leading number, 0 when it has none.
double RunValue(const char* begin, const char* end) {
    double v = 0.0;
    const auto r = std::from_chars(begin, end, v);
    if (r.ec == std::errc()) return v;
    if (r.ec == std::errc::invalid_argument) return 0.0;
    // Out of range: let strtod give its infinity or zero.
    char token[DrPointsFile::kPieceLength + 1];
    const size_t n = size_t(end - begin) < sizeof token - 1 ? size_t(end - begin) : sizeof token - 1;
    std::memcpy(token, begin, n);
    token[n] = 0;
    return CStrToD(token, nullptr);
}

}  // namespace

bool DrPointsFile::Open(const char16_t* path) {
    Close();
    char native[4096];
    if (!path || !PathToNative(path, native, sizeof native) || !native[0]) return false;
    return m_file.Open(native, "r");
}

void DrPointsFile::Close() { m_file.Close(); }

int DrPointsFile::ParsePiece(const char* piece, size_t length, double out[3]) {
    int count = 0;
    size_t i = 0;
    while (i < length && count < 3) {
        while (i < length && !IsNumberChar(piece[i])) ++i;
        if (i >= length) break;
        const size_t start = i;
        while (i < length && IsNumberChar(piece[i])) ++i;
        out[count++] = RunValue(piece + start, piece + i);
    }
    return count;
}

bool DrPointsFile::NextPoint(double& x, double& y, double& z) {
    while (m_file.GetLine(m_piece, int(sizeof m_piece))) {
        double v[3];
        if (ParsePiece(m_piece, std::strlen(m_piece), v) < 3) continue;
        x = v[0];
        y = v[1];
        z = v[2];
        return true;
    }
    return false;
}
