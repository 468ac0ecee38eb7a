#include "mathlib/CurveFit.h"

#include <cmath>

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include "mathlib/EigenFunctor.h"
#include "mathlib/Expression.h"
#include "mathlib/MathError.h"

namespace mathlib {
namespace {

// The residuals model(x_i; p) - y_i as the functor Eigen's solvers expect.
struct FitResiduals : EigenFunctor {
    Expression* model;
    const std::vector<double>* xs;
    const std::vector<double>* ys;
    int parameterCount;

    int inputs() const { return parameterCount; }
    int values() const { return static_cast<int>(xs->size()); }
    int operator()(const Eigen::VectorXd& p, Eigen::VectorXd& residuals) const {
        for (int k = 0; k < parameterCount; ++k) model->Set(1 + k, p[k]);
        for (int i = 0; i < values(); ++i) {
            model->Set(0, (*xs)[i]);
            residuals[i] = model->Value() - (*ys)[i];
        }
        return 0;
    }
};

}  // namespace

CurveFitResult FitCurve(std::string_view model, const std::vector<std::string>& parameterNames,
                        const std::vector<double>& start, const std::vector<double>& xs,
                        const std::vector<double>& ys) {
    if (parameterNames.empty()) throw MathError("the model has no parameters to fit");
    if (start.size() != parameterNames.size()) throw MathError("every parameter needs a start value");
    if (xs.size() != ys.size()) throw MathError("the points need as many y values as x values");
    if (xs.size() < parameterNames.size())
        throw MathError("fitting " + std::to_string(parameterNames.size()) +
                        " parameters needs at least as many points");

    std::vector<std::string> variables{"x"};
    variables.insert(variables.end(), parameterNames.begin(), parameterNames.end());
    Expression expression(model, variables);

    FitResiduals residuals{{}, &expression, &xs, &ys, static_cast<int>(parameterNames.size())};
    // Central differences with the step eps^(1/3) |p| (the argument is its square),
    // which balances their rounding against their truncation.
    Eigen::NumericalDiff<FitResiduals, Eigen::Central> withJacobian(residuals, 3.7e-11);
    Eigen::LevenbergMarquardt<Eigen::NumericalDiff<FitResiduals, Eigen::Central>> solver(withJacobian);
    // No stop on a small decrease of the sum of squares: with residuals left
    // it stops parameters short of the minimum; the step size decides.
    solver.parameters.ftol = 0.0;
    solver.parameters.xtol = 1e-15;
    solver.parameters.maxfev = 1000 * (residuals.inputs() + 1);

    Eigen::VectorXd p = Eigen::Map<const Eigen::VectorXd>(start.data(), residuals.inputs());
    const auto status = solver.minimize(p);
    if (status == Eigen::LevenbergMarquardtSpace::ImproperInputParameters)
        throw MathError("the fit cannot start from these values");

    Eigen::VectorXd r(residuals.values());
    residuals(p, r);
    if (!p.allFinite() || !r.allFinite()) throw MathError("the model gives no finite value at the points");
    return {std::vector<double>(p.data(), p.data() + p.size()), r.norm()};
}

}  // namespace mathlib
