// What the bridge's classes share: the lines between Windows-1252 and UTF-8,
// the answer arrays (their length kept in a slot before the first line) and
// the one text-line operation.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace numbridge {

std::string Utf8FromAnsi(const char* line);
std::string AnsiFromUtf8(const std::string& text);

// A new array of the lines as Windows-1252 blocks; throws std::bad_alloc
// having released what it allocated. A null entry of `present` (when given)
// makes a null line.
const char** NewLineArray(const std::vector<std::string>& lines, const std::vector<bool>* present = nullptr);
// A new Windows-1252 block of one text (released with free).
char* NewLine(const std::string& utf8);

using LineAnswer = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

// Converts the request, has `answer` answer it, returns the answer array and
// points data[0 .. min(n, datasize) - 1] at its lines. Math failures become
// NumbridgeError.
const char** RunLines(char** data, int datasize, const LineAnswer& answer);

}  // namespace numbridge
