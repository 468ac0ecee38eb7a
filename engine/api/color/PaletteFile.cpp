#include "api/color/PaletteFile.h"

#include <cstdio>
#include <vector>

#include "support/IoFile.h"
#include "base/Win32Files.h"  // OpenReplacementOf for an engine path
#include "base/TextHelpers.h"
#include "database/props/Color.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// An optionally signed decimal integer after blanks, as %d reads it; huge
// values are held at a bound. False (p unchanged) without a digit.
bool ReadInt(const char*& p, const char* end, int64_t& out) {
    const char* q = p;
    while (q < end && IsBlank(*q)) ++q;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
    if (q >= end || *q < '0' || *q > '9') return false;
    int64_t v = 0;
    for (; q < end && *q >= '0' && *q <= '9'; ++q)
        if (v < (int64_t(1) << 40)) v = v * 10 + (*q - '0');
    out = negative ? -v : v;
    p = q;
    return true;
}

void ApplyLine(const char* line, const char* end, int& set) {
    int64_t v[4];
    const char* p = line;
    for (int64_t& x : v)
        if (!ReadInt(p, end, x)) return;
    const int64_t index = v[0];
    if (index < 1 || index > 255 || index == 7) return;
    if (SetPaletteEntry(int(index), MakeRGB(int(uint8_t(v[1])), int(uint8_t(v[2])), int(uint8_t(v[3]))))) ++set;
}

// The file-system path of an engine path; empty when it has none.
std::string NativeName(const char16_t* name) {
    std::vector<char> native(4096);
    if (!name || !PathToNative(name, native.data(), native.size())) return {};
    return native.data();
}

}  // namespace

int PaletteFile::Read(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + (data ? size : 0);
    int set = 0;
    for (size_t lines = 0; p < end && lines < kMaxLines; ++lines) {
        // One line as a reader with a buffer of 310 bytes sees it.
        const char* stop = p;
        while (stop < end && size_t(stop - p) < kMaxLineBytes && *stop != '\n') ++stop;
        const bool broken = stop < end && *stop == '\n';
        if (broken) ApplyLine(p, stop, set);
        p = broken ? stop + 1 : stop;
    }
    return set;
}

std::string PaletteFile::Write() {
    std::string out;
    char line[64];
    for (int i = 0; i < 256; ++i) {
        if (i == 0 || i == 7) {
            std::snprintf(line, sizeof line, "  0   0   0   0 %s\n", i == 0 ? "ByBlock" : "Foreground");
        } else {
            const int32_t c = GetPaletteEntry(i);
            std::snprintf(line, sizeof line, "%3d %3d %3d %3d %d\n", i, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF,
                          i);
        }
        out += line;
    }
    return out;
}

bool PaletteFile::Load(const char16_t* fileName) {
    const std::string path = NativeName(fileName);
    IoFile file;
    if (path.empty() || !file.Open(path.c_str(), "rb")) return false;
    std::vector<uint8_t> bytes(kMaxLines * (kMaxLineBytes + 1));
    const size_t got = file.Read(bytes.data(), bytes.size());
    // A read that failed changes no entry.
    if (!file.Close()) return false;
    Read(bytes.data(), got);
    return true;
}

bool PaletteFile::Save(const char16_t* fileName) {
    if (NativeName(fileName).empty()) return false;
    IoFile file;
    const bool written = OpenReplacementOf(fileName, file) && file.Write(Write());
    return CommitReplacementOf(fileName, file, written);
}
