#include "mathlib/NonLinearSystem.h"

#include <cmath>
#include <cstdio>

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include "mathlib/EigenFunctor.h"
#include "mathlib/Expression.h"
#include "mathlib/MathError.h"

namespace mathlib {
namespace {

struct SystemResiduals : EigenFunctor {
    const std::vector<Expression>* equations;
    int size;

    int inputs() const { return size; }
    int values() const { return size; }
    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& f) const {
        for (int i = 0; i < size; ++i) f[i] = (*equations)[i](x.data());
        return 0;
    }
};

// Relative step of the central differences squared (h = eps^(1/3)), which
// balances their rounding against their truncation.
constexpr double kCentralStep = 3.7e-11;

double LargestResidual(const SystemResiduals& residuals, const Eigen::VectorXd& x) {
    Eigen::VectorXd f(residuals.values());
    residuals(x, f);
    return f.allFinite() ? f.cwiseAbs().maxCoeff() : HUGE_VAL;
}

bool Solved(const SystemResiduals& residuals, const Eigen::VectorXd& x) {
    return x.allFinite() && LargestResidual(residuals, x) <= kSystemResidualLimit;
}

}  // namespace

SystemSolution SolveSystem(const std::vector<std::string>& unknowns, const std::vector<std::string>& equations,
                           const std::vector<double>& start) {
    if (unknowns.empty()) throw MathError("the system has no unknowns");
    if (equations.size() != unknowns.size()) throw MathError("the system needs as many equations as unknowns");
    if (start.size() != unknowns.size()) throw MathError("every unknown needs a start value");

    std::vector<Expression> compiled;
    compiled.reserve(equations.size());
    for (const std::string& equation : equations) compiled.emplace_back(equation, unknowns);
    const SystemResiduals residuals{{}, &compiled, static_cast<int>(unknowns.size())};
    const Eigen::VectorXd x0 = Eigen::Map<const Eigen::VectorXd>(start.data(), residuals.size);

    Eigen::VectorXd x = x0;
    SystemResiduals hybridFunctor = residuals;
    Eigen::HybridNonLinearSolver<SystemResiduals> hybrid(hybridFunctor);
    hybrid.hybrd1(x, 1e-15);

    if (!Solved(residuals, x)) {
        Eigen::VectorXd y = x0;
        Eigen::NumericalDiff<SystemResiduals, Eigen::Central> withJacobian(residuals, kCentralStep);
        Eigen::LevenbergMarquardt<Eigen::NumericalDiff<SystemResiduals, Eigen::Central>> lm(withJacobian);
        lm.parameters.ftol = 1e-15;
        lm.parameters.xtol = 1e-15;
        lm.parameters.maxfev = 2000 * (residuals.size + 1);
        lm.minimize(y);
        if (!Solved(residuals, y)) {
            const double left = std::min(LargestResidual(residuals, x), LargestResidual(residuals, y));
            char text[64];
            std::snprintf(text, sizeof text, "%.3g", left);
            throw MathError(
                std::string("the system's solver stalled: no solution found from the start values (|f| = ") + text +
                ")");
        }
        x = y;
    }

    SystemSolution solution;
    solution.values.assign(x.data(), x.data() + x.size());
    Eigen::VectorXd f(residuals.size);
    residuals(x, f);
    solution.residuals.assign(f.data(), f.data() + f.size());
    return solution;
}

}  // namespace mathlib
