/*
 * Carries lines of text between callers' Windows-1252 C strings and UTF-8 strings, and lays out
 * the arrays handed back. RunLines checks the input, converts it, calls the answer function and
 * packs the result with NewLineArray. A hidden slot before the first pointer holds the count, so
 * the release and count functions need only the array pointer. Arrays must go back through
 * QvMathReleaseLines, because the pointer given out is not the start of its allocation.
 */
#include "BridgeLines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Numbridge.h"
#include "mathlib/MathError.h"
#include "sys/codepage.h"

namespace numbridge {
namespace {

// The first call only measures. A length of -1 includes the terminator, so "abc" measures 4 units
// and is cut back to 3. A failed measure gives an empty string.
std::u16string Wide(unsigned codePage, const char* bytes) {
    const int units = os::MultiByteToWideChar(codePage, 0, bytes, -1, nullptr, 0);
    if (units <= 0) return {};
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    os::MultiByteToWideChar(codePage, 0, bytes, -1, wide.data(), units);
    wide.resize(static_cast<std::size_t>(units) - 1);  // the terminator
    return wide;
}

std::string Narrow(unsigned codePage, const std::u16string& wide) {
    const int bytes = os::WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    os::WideCharToMultiByte(codePage, 0, wide.c_str(), -1, narrow.data(), bytes, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(bytes) - 1);
    return narrow;
}

// The slot before the first line holds the count.
const char** ArrayStart(const char* const* lines) { return const_cast<const char**>(lines) - 1; }

}  // namespace

std::string Utf8FromAnsi(const char* line) {
    return line ? Narrow(os::CP_UTF8, Wide(os::CP_WINDOWS_1252, line)) : std::string();
}

std::string AnsiFromUtf8(const std::string& text) {
    return Narrow(os::CP_WINDOWS_1252, Wide(os::CP_UTF8, text.c_str()));
}

char* NewLine(const std::string& utf8) {
    const std::string ansi = AnsiFromUtf8(utf8);
    char* block = static_cast<char*>(std::malloc(ansi.size() + 1));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, ansi.c_str(), ansi.size() + 1);
    return block;
}

// Three lines take four slots: slot 0 holds 3 and the result points at slot 1. No null ends the
// array. A line whose present flag is false stays null; present needs an entry for each line.
const char** NewLineArray(const std::vector<std::string>& lines, const std::vector<bool>* present) {
    const std::size_t n = lines.size();
    auto* slots = static_cast<const char**>(std::calloc(n + 1, sizeof(const char*)));
    if (!slots) throw std::bad_alloc();
    slots[0] = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(n));
    const char** array = slots + 1;
    try {
        for (std::size_t j = 0; j < n; ++j)
            if (!present || (*present)[j]) array[j] = NewLine(lines[j]);
    } catch (...) {
        // The count is already stored and calloc left the unfilled slots null, so a half-filled
        // array can be released.
        QvMathReleaseLines(array);
        throw;
    }
    return array;
}

const char** RunLines(char** data, int datasize, const LineAnswer& answer) {
    if (datasize < 0) throw NumbridgeError("the line count " + std::to_string(datasize) + " is negative");
    if (datasize > 0 && !data)
        throw NumbridgeError("no lines were given for the line count " + std::to_string(datasize));
    std::vector<std::string> request;
    request.reserve(static_cast<std::size_t>(datasize));
    for (int i = 0; i < datasize; ++i) request.push_back(Utf8FromAnsi(data[i]));
    std::vector<std::string> lines;
    // Only MathError is translated; other exceptions pass through unchanged.
    try {
        lines = answer(request);
    } catch (const mathlib::MathError& e) {
        throw NumbridgeError(e.what());
    }
    const char** array = NewLineArray(lines);
    // With 5 answers for 3 inputs, data gets the first 3; with 2 answers, data[2] keeps the
    // caller's pointer. The entries share the array's strings, so they dangle once it is released.
    const std::size_t slots = std::min(lines.size(), static_cast<std::size_t>(datasize));
    for (std::size_t j = 0; j < slots; ++j) data[j] = const_cast<char*>(array[j]);
    return array;
}

}  // namespace numbridge

extern "C" {

void QvMathReleaseLines(const char** lines) {
    if (!lines) return;
    const char** slots = numbridge::ArrayStart(lines);
    const auto n = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(slots[0]));
    for (std::size_t j = 0; j < n; ++j) std::free(const_cast<char*>(lines[j]));
    std::free(slots);
}

int QvMathLineCount(const char* const* lines) {
    if (!lines) return 0;
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(numbridge::ArrayStart(lines)[0]));
}
}
