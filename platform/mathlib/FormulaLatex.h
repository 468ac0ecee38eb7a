// A formula in the calculator's notation as LaTeX for the text banners:
// a/b becomes \frac{a}{b}, a*b becomes a \cdot b, a^b becomes a^{b},
// log{b}(x) becomes \log_{b}(x), known functions become their commands
// (\sin, \sqrt{...}; others {\rm f}), and the user's parentheses and
// factorials stay: all within the TeX subset the plotting layer typesets.
#pragma once

#include <string>
#include <string_view>

namespace mathlib {

// Throws MathError naming the position where the formula cannot be read.
std::string FormulaToLatex(std::string_view formula);

}  // namespace mathlib
