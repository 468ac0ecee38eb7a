// Formulas to LaTeX in text lines (UTF-8): answer line j is the LaTeX of
// request line j between "$" signs, as the text banners typeset it.
#pragma once

#include <string>
#include <vector>

namespace mathlib {

class FormulaConverter {
public:
    std::vector<std::string> ToLatex(const std::vector<std::string>& request) const;
};

}  // namespace mathlib
