#include "mathlib/NumericalAnalysis.h"

#include <algorithm>
#include <cmath>

#include "mathlib/CurveFit.h"
#include "mathlib/Expression.h"
#include "mathlib/Integration.h"
#include "mathlib/MathError.h"
#include "mathlib/RequestText.h"

namespace mathlib {
namespace {

// The demonstrations.
constexpr const char* kDemoModel = "a*exp(b*x)+c";
constexpr const char* kDemoStart = "a=1; b=-0.1; c=0";
constexpr const char* kDemoIntegrand = "sin(x)+x^2";

// x0 + (x1 - x0) j / (count - 1): exact at both ends.
std::vector<double> Spaced(double x0, double x1, int count) {
    std::vector<double> xs(count);
    for (int j = 0; j < count; ++j) xs[j] = j + 1 == count ? x1 : x0 + (x1 - x0) * j / (count - 1);
    return xs;
}

void PutCurve(std::vector<std::string>& answer, const std::vector<double>& xs, const std::vector<double>& ys) {
    for (std::size_t j = 0; j < xs.size(); ++j) {
        answer[kAnswerCurveX + j] = NumberText(xs[j]);
        answer[kAnswerCurveY + j] = NumberText(ys[j]);
    }
}

double ReadLimit(const std::string& text, const char* what) {
    const Expression limit(text, {});
    const double value = limit.Value();
    if (!std::isfinite(value)) throw MathError(std::string(what) + " \"" + text + "\" has no finite value");
    return value;
}

}  // namespace

bool IsEmptyRequest(const std::vector<std::string>& request) {
    return !request.empty() &&
           std::all_of(request.begin(), request.end(), [](const std::string& line) { return Trim(line) == "Empty"; });
}

// Request: line 0 the integrand in x, lines 1 and 2 the limits (numbers or
// expressions), line 3 optionally the point count (2 to 1001, 1001 when absent).
std::vector<std::string> NumericalAnalysis::Integrate(const std::vector<std::string>& request) const {
    if (request.empty()) return {};
    std::string integrand = kDemoIntegrand;
    double a = 0.0;
    double b = 3.14159265358979323846;
    int points = kAnswerCurvePoints;
    if (!IsEmptyRequest(request)) {
        if (request.size() < 3) throw MathError("an integration needs the integrand and both limits");
        integrand = std::string(Trim(request[0]));
        a = ReadLimit(request[1], "the lower limit");
        b = ReadLimit(request[2], "the upper limit");
        if (request.size() > 3 && !Trim(request[3]).empty() && Trim(request[3]) != "Empty") {
            const double count = ReadNumber(request[3], "the point count");
            if (!(count >= 2 && count <= kAnswerCurvePoints) || count != static_cast<int>(count))
                throw MathError("the point count is a whole number from 2 to " + std::to_string(kAnswerCurvePoints));
            points = static_cast<int>(count);
        }
    }
    Expression f(integrand, {"x"});
    const auto evaluate = [&f](double x) {
        f.Set(0, x);
        return f.Value();
    };
    const std::vector<double> xs = Spaced(a, b, points);
    double error = 0.0;
    const std::vector<double> sums = RunningIntegral(evaluate, xs, &error);

    std::vector<std::string> answer(kAnswerLines);
    answer[0] = integrand;
    answer[1] = "integral = " + NumberText(sums.back());
    // A less sure result comes with its estimated error.
    if (error > 0.0) answer[2] = "error estimate = " + NumberText(error);
    PutCurve(answer, xs, sums);
    return answer;
}

// Request: line 0 the model in x and the parameters, line 1 the parameters with
// their start values ("a=1; b=-0.1; c=0"), then one point "x y" per line;
// blank and "Empty" lines are passed over.
std::vector<std::string> NumericalAnalysis::FitCurve(const std::vector<std::string>& request) const {
    if (request.empty()) return {};
    std::string model = kDemoModel;
    std::vector<NamedValue> parameters = ReadNamedValues(kDemoStart, 0.0);
    std::vector<double> xs;
    std::vector<double> ys;
    if (IsEmptyRequest(request)) {
        xs = Spaced(0.0, 5.0, 21);
        for (double x : xs) ys.push_back(2.5 * std::exp(-0.7 * x) + 0.3);
    } else {
        if (request.size() < 2) throw MathError("a fit needs the model and its parameters");
        model = std::string(Trim(request[0]));
        parameters = ReadNamedValues(request[1], 0.0);
        for (std::size_t i = 2; i < request.size(); ++i) {
            const std::string_view line = Trim(request[i]);
            if (line.empty() || line == "Empty") continue;
            double x = 0.0;
            double y = 0.0;
            if (!ReadPoint(line, &x, &y))
                throw MathError("line " + std::to_string(i) + " \"" + std::string(line) + "\" is not a point x y");
            xs.push_back(x);
            ys.push_back(y);
        }
    }
    std::vector<std::string> names;
    std::vector<double> start;
    for (const NamedValue& p : parameters) {
        names.push_back(p.name);
        start.push_back(p.value);
    }
    const CurveFitResult fit = mathlib::FitCurve(model, names, start, xs, ys);

    std::vector<std::string> answer(kAnswerLines);
    answer[0] = model;
    for (std::size_t k = 0; k < names.size(); ++k)
        answer[1] += (k ? "; " : "") + names[k] + "=" + NumberText(fit.parameters[k]);
    answer[2] = "residual = " + NumberText(fit.residualNorm);
    for (std::size_t i = 0; i < xs.size() && i < kAnswerDataPoints; ++i) {
        answer[kAnswerDataX + i] = NumberText(xs[i]);
        answer[kAnswerDataY + i] = NumberText(ys[i]);
    }
    Expression curve(model, [&] {
        std::vector<std::string> variables{"x"};
        variables.insert(variables.end(), names.begin(), names.end());
        return variables;
    }());
    for (std::size_t k = 0; k < names.size(); ++k) curve.Set(1 + k, fit.parameters[k]);
    const auto [lowest, highest] = std::minmax_element(xs.begin(), xs.end());
    const std::vector<double> curveXs = Spaced(*lowest, *highest, kAnswerCurvePoints);
    std::vector<double> curveYs;
    for (double x : curveXs) {
        curve.Set(0, x);
        curveYs.push_back(curve.Value());
    }
    PutCurve(answer, curveXs, curveYs);
    return answer;
}

}  // namespace mathlib
