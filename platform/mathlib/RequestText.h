// Reading and writing the numbers and lists of the text-line requests and
// answers: '.' as the decimal point whatever the locale, shortest texts that
// read back to the same double.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mathlib {

struct NamedValue {
    std::string name;
    double value = 0.0;
};

std::string NumberText(double value);
// A whole number text (blanks around it allowed); throws MathError naming `what`.
double ReadNumber(std::string_view text, std::string_view what);
// "a=1; b=-0.1; c=0": names with values; a name alone takes `missing`.
std::vector<NamedValue> ReadNamedValues(std::string_view text, double missing);
// Two numbers separated by blanks, a comma, a semicolon or a tab.
bool ReadPoint(std::string_view text, double* x, double* y);
std::string_view Trim(std::string_view text);

}  // namespace mathlib
