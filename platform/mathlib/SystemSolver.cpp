#include "mathlib/SystemSolver.h"

#include "mathlib/MathError.h"
#include "mathlib/NonLinearSystem.h"
#include "mathlib/RequestText.h"

namespace mathlib {
namespace {

constexpr double kDefaultStart = 1.0;

}  // namespace

std::vector<std::string> SystemSolver::Solve(const std::vector<std::string>& request) const {
    if (request.empty()) return {};
    if (request.size() % 2 != 0) throw MathError("a system needs one equation per unknown");
    const std::size_t n = request.size() / 2;
    std::vector<std::string> unknowns;
    std::vector<double> start;
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<NamedValue> named = ReadNamedValues(request[i], kDefaultStart);
        if (named.size() != 1) throw MathError("line " + std::to_string(i) + " must name one unknown");
        unknowns.push_back(named[0].name);
        start.push_back(named[0].value);
    }
    std::vector<std::string> equations;
    for (std::size_t i = n; i < request.size(); ++i) equations.emplace_back(Trim(request[i]));

    const SystemSolution solution = SolveSystem(unknowns, equations, start);
    std::vector<std::string> answer;
    for (std::size_t i = 0; i < n; ++i) answer.push_back(unknowns[i] + " = " + NumberText(solution.values[i]));
    for (std::size_t i = 0; i < n; ++i) answer.push_back(equations[i] + " = " + NumberText(solution.residuals[i]));
    return answer;
}

}  // namespace mathlib
