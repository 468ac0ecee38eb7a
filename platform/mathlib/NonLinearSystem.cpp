#include "mathlib/NonLinearSystem.h"

#include <cmath>
#include <cstdio>

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include "mathlib/EigenFunctor.h"
#include "mathlib/Expression.h"
#include "mathlib/MathError.h"
#include "support/CNumbers.h"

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
// The relative step of the term sizes' differences (eps^(1/3)).
constexpr double kSizeStep = 6.1e-6;

Eigen::VectorXd Values(const SystemResiduals& residuals, const Eigen::VectorXd& x) {
    Eigen::VectorXd f(residuals.values());
    residuals(x, f);
    return f;
}

double LargestResidual(const SystemResiduals& residuals, const Eigen::VectorXd& x) {
    const Eigen::VectorXd f = Values(residuals, x);
    return f.allFinite() ? f.cwiseAbs().maxCoeff() : HUGE_VAL;
}

// The size of each equation's terms at x: its part without the unknowns (its
// value where all of them are 0, when finite) and each unknown's share
// |x_j df/dx_j| (central differences). A residual is rounding only when it
// is far below what its equation adds up: x^2 - 2e12 at its root leaves
// 2.4e-4, one unit in the last place of 2e12, while 1e-12 (x^2 + 1), which
// has no real root, is 1e-12 wherever it is smallest.
Eigen::VectorXd TermSizes(const SystemResiduals& residuals, const Eigen::VectorXd& x) {
    const int n = residuals.size;
    Eigen::VectorXd size = Values(residuals, Eigen::VectorXd::Zero(n)).cwiseAbs();
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(size[i])) size[i] = 0.0;
    }
    for (int j = 0; j < n; ++j) {
        if (x[j] == 0.0) continue;
        Eigen::VectorXd up = x;
        Eigen::VectorXd down = x;
        up[j] += kSizeStep * std::fabs(x[j]);
        down[j] -= kSizeStep * std::fabs(x[j]);
        const Eigen::VectorXd share = (Values(residuals, up) - Values(residuals, down)) * (x[j] / (up[j] - down[j]));
        for (int i = 0; i < n; ++i) {
            if (std::isfinite(share[i])) size[i] += std::fabs(share[i]);
        }
    }
    return size;
}

// A solution: every residual at most kSystemRelativeLimit of its equation's
// terms.
bool SolvedRelative(const SystemResiduals& residuals, const Eigen::VectorXd& x) {
    if (!x.allFinite()) return false;
    const Eigen::VectorXd f = Values(residuals, x);
    if (!f.allFinite()) return false;
    const Eigen::VectorXd size = TermSizes(residuals, x);
    for (int i = 0; i < residuals.size; ++i) {
        if (!(std::fabs(f[i]) <= kSystemRelativeLimit * size[i])) return false;
    }
    return true;
}

// The hybrid method's point: a solution as above, or, where the terms
// themselves vanish at the root (x^2 = 0), one the method reached without
// stalling with every residual within kSystemResidualLimit and far below
// where it started.
bool HybridSolved(const SystemResiduals& residuals, const Eigen::VectorXd& x, const Eigen::VectorXd& x0,
                  Eigen::HybridNonLinearSolverSpace::Status status) {
    if (SolvedRelative(residuals, x)) return true;
    const bool progressing = status == Eigen::HybridNonLinearSolverSpace::RelativeErrorTooSmall ||
                             status == Eigen::HybridNonLinearSolverSpace::TooManyFunctionEvaluation;
    const double left = LargestResidual(residuals, x);
    return progressing && x.allFinite() && left <= kSystemResidualLimit &&
           left <= 1e-8 * LargestResidual(residuals, x0);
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
    const Eigen::HybridNonLinearSolverSpace::Status status = hybrid.hybrd1(x, 1e-15);

    if (!HybridSolved(residuals, x, x0, status)) {
        Eigen::VectorXd y = x0;
        Eigen::NumericalDiff<SystemResiduals, Eigen::Central> withJacobian(residuals, kCentralStep);
        Eigen::LevenbergMarquardt<Eigen::NumericalDiff<SystemResiduals, Eigen::Central>> lm(withJacobian);
        lm.parameters.ftol = 1e-15;
        lm.parameters.xtol = 1e-15;
        lm.parameters.maxfev = 2000 * (residuals.size + 1);
        lm.minimize(y);
        if (!SolvedRelative(residuals, y)) {
            const double left = std::min(LargestResidual(residuals, x), LargestResidual(residuals, y));
            char text[64];
            CFormat(text, sizeof text, "%.3g", left);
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
