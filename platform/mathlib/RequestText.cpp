#include "mathlib/RequestText.h"

#include <charconv>

#include "mathlib/MathError.h"

namespace mathlib {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Parses a number at the start of `text`; returns the characters taken, 0 when
// there is none.
std::size_t ParseNumber(std::string_view text, double* value) {
    const char* begin = text.data();
    if (!text.empty() && text[0] == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), *value);
    if (error != std::errc()) return 0;
    return static_cast<std::size_t>(end - text.data());
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string NumberText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

double ReadNumber(std::string_view text, std::string_view what) {
    text = Trim(text);
    double value = 0.0;
    if (text.empty() || ParseNumber(text, &value) != text.size())
        throw MathError(std::string(what) + " \"" + std::string(text) + "\" is not a number");
    return value;
}

std::vector<NamedValue> ReadNamedValues(std::string_view text, double missing) {
    std::vector<NamedValue> values;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view item = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (item.empty()) continue;
        const std::size_t equals = item.find('=');
        NamedValue named{std::string(Trim(item.substr(0, equals))), missing};
        if (named.name.empty()) throw MathError("\"" + std::string(item) + "\" names nothing");
        if (equals != std::string_view::npos)
            named.value = ReadNumber(item.substr(equals + 1), "the value of " + named.name);
        values.push_back(std::move(named));
    }
    return values;
}

bool ReadPoint(std::string_view text, double* x, double* y) {
    text = Trim(text);
    const std::size_t first = ParseNumber(text, x);
    if (first == 0) return false;
    text.remove_prefix(first);
    std::size_t separators = 0;
    while (!text.empty() && (IsBlank(text.front()) || text.front() == ',' || text.front() == ';')) {
        text.remove_prefix(1);
        ++separators;
    }
    if (separators == 0) return false;
    const std::size_t second = ParseNumber(text, y);
    return second != 0 && Trim(text.substr(second)).empty();
}

}  // namespace mathlib
