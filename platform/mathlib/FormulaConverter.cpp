/*
 * Converts the lines in order, and a MathError from one of them, even an empty one, ends the whole
 * request.
 */
#include "mathlib/FormulaConverter.h"

#include "mathlib/FormulaLatex.h"

namespace mathlib {

std::vector<std::string> FormulaConverter::ToLatex(const std::vector<std::string>& request) const {
    std::vector<std::string> answer;
    answer.reserve(request.size());
    for (const std::string& line : request) answer.push_back("$" + FormulaToLatex(line) + "$");
    return answer;
}

}  // namespace mathlib
