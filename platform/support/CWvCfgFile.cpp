// The settings reader.
#include "support/CWvCfgFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <vector>

#include "support/IoFile.h"
#include "support/TextForms.h"

namespace {

constexpr size_t kNumberCapacity = 30;

// Windows-1252's characters for the bytes 0x80-0x9F; its five undefined
// bytes give the control characters of the same value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The line's bytes as Windows-1252 text, up to its first zero byte.
std::u16string FromWindows1252(const std::string& bytes) {
    std::u16string text;
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b == 0) break;
        text.push_back(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

char16_t LowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool EqualIgnoringCase(const std::u16string& a, const char16_t* b) {
    size_t i = 0;
    for (; i < a.size(); ++i)
        if (!b[i] || LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return b[i] == 0;
}

// Leading blanks, an optional sign and the digits that follow; 0 for none.
int ParseLeadingInt(const char16_t* text) {
    while (*text == u' ' || *text == u'\t') ++text;
    bool negative = false;
    if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
    // Clamped to the int range rather than overflowing on long digit runs.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) value = std::min(value * 10 + (*text - u'0'), kLimit);
    if (negative) value = -value;
    return int(std::min<long long>(value, INT_MAX));
}

}  // namespace

bool CWvCfgFile::Load(const char16_t* path) {
    m_entries.clear();
    m_tookEveryLine = true;
    std::vector<char> native(4096);
    const char16_t* name = path ? path : m_fileName.c_str();
    if (!PathToNative(name, native.data(), native.size()) || !native[0]) return false;
    IoFile file(native.data(), "rb");
    if (!file) {
        m_tookEveryLine = LastFileError() == ENOENT;
        return false;
    }

    std::string line;
    bool tooLong = false;
    int c = 0;
    for (; int(m_entries.size()) < kMaxEntries && (c = file.GetChar()) != EOF;) {
        if (c != '\n') {
            if (line.size() <= kMaxLineLength)
                line.push_back(char(c));
            else
                tooLong = true;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxLineLength) tooLong = true;
        if (!tooLong && !AddLine(line)) m_tookEveryLine = false;
        if (tooLong) m_tookEveryLine = false;
        line.clear();
        tooLong = false;
    }
    // Lines past the last entry taken, or one without its line feed.
    if (!line.empty() || tooLong || (c != EOF && file.GetChar() != EOF) || file.Error()) m_tookEveryLine = false;
    return !file.Error();
}

bool CWvCfgFile::AddLine(const std::string& line) {
    const std::u16string wide = FromWindows1252(line);
    const size_t equals = wide.find(u'=');
    if (equals != std::u16string::npos) m_entries.push_back({wide.substr(0, equals), wide.substr(equals + 1)});
    return equals != std::u16string::npos || line.empty();
}

const CWvCfgFile::Entry* CWvCfgFile::Find(const char16_t* key) const {
    if (!key) return nullptr;
    for (const Entry& entry : m_entries)
        if (EqualIgnoringCase(entry.key, key)) return &entry;
    return nullptr;
}

bool CWvCfgFile::GetValue(const char16_t* key, char16_t* buffer, size_t capacity) const {
    if (!buffer || capacity == 0) return false;
    buffer[0] = 0;
    const Entry* entry = capacity > 3 ? Find(key) : nullptr;
    if (!entry) return false;
    const size_t n = std::min(entry->value.size(), capacity - 1);
    entry->value.copy(buffer, n);
    buffer[n] = 0;
    return true;
}

int CWvCfgFile::GetInt(const char16_t* key, int defaultValue, int minimum, int maximum) const {
    char16_t text[kNumberCapacity];
    if (!GetValue(key, text, kNumberCapacity)) return defaultValue;
    const int value = ParseLeadingInt(text);
    if (minimum < maximum && (value < minimum || value > maximum)) return defaultValue;
    return value;
}

double CWvCfgFile::GetDouble(const char16_t* key, double defaultValue, double minimum, double maximum) const {
    char16_t text[kNumberCapacity];
    if (!GetValue(key, text, kNumberCapacity)) return defaultValue;
    const double value = ParseLeadingDouble(text);
    if (!std::isfinite(value)) return defaultValue;
    if (minimum < maximum && (value < minimum || value > maximum)) return defaultValue;
    return value;
}

bool CWvCfgFile::GetBool(const char16_t* key, bool defaultValue) const {
    char16_t text[kNumberCapacity];
    if (!GetValue(key, text, kNumberCapacity)) return defaultValue;
    return ParseLeadingInt(text) != 0;
}
