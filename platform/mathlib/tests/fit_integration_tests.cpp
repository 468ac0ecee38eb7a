// Curve fitting and integration, directly and through the text-line answers.
#include <gtest/gtest.h>
#include <lapacke.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "mathlib/CurveFit.h"
#include "mathlib/Integration.h"
#include "mathlib/MathError.h"
#include "mathlib/NumericalAnalysis.h"
#include "support/CNumbers.h"

namespace {

using mathlib::kAnswerCurvePoints;
using mathlib::kAnswerCurveX;
using mathlib::kAnswerCurveY;
using mathlib::kAnswerDataX;
using mathlib::kAnswerDataY;

const double kPi = 3.14159265358979323846;

std::vector<std::string> EmptyRequest() { return std::vector<std::string>(2300, "Empty"); }

double Number(const std::string& text) { return CStrToD(text.c_str()); }

TEST(CurveFitAnswer, DemonstrationRecoversItsModelAtTheToolsPositions) {
    const std::vector<std::string> answer = mathlib::NumericalAnalysis().FitCurve(EmptyRequest());
    ASSERT_EQ(answer.size(), static_cast<std::size_t>(mathlib::kAnswerLines));
    EXPECT_EQ(answer[0], "a*exp(b*x)+c");
    double a = 0, b = 0, c = 0;
    ASSERT_EQ(CScan(answer[1].c_str(), "a=%lf; b=%lf; c=%lf", &a, &b, &c), 3) << answer[1];
    EXPECT_NEAR(a, 2.5, 1e-9);
    EXPECT_NEAR(b, -0.7, 1e-9);
    EXPECT_NEAR(c, 0.3, 1e-9);
    for (int i = 0; i < 21; ++i) EXPECT_DOUBLE_EQ(Number(answer[kAnswerDataX + i]), 0.25 * i);
    EXPECT_EQ(answer[kAnswerDataX + 21], "");
    for (int j = 0; j < kAnswerCurvePoints; ++j) EXPECT_NEAR(Number(answer[kAnswerCurveX + j]), 5.0 * j / 1000, 1e-15);
    // The model's values worked out by hand (2.5 e^(-0.7 x) + 0.3) at x = 0,
    // 1, 2.5 and 5: the data points there, and the fitted curve through them.
    const struct {
        int point;
        double y;
    } known[] = {{0, 2.8}, {4, 1.5414632594785238}, {10, 0.7344348586261129}, {20, 0.37549345855579624}};
    for (const auto& k : known) {
        EXPECT_NEAR(Number(answer[kAnswerDataY + k.point]), k.y, 1e-12) << k.point;
        EXPECT_NEAR(Number(answer[kAnswerCurveY + 50 * k.point]), k.y, 1e-9) << k.point;
    }
    // Between them the curve falls all the way, and meets every data point.
    for (int j = 1; j < kAnswerCurvePoints; ++j)
        EXPECT_LT(Number(answer[kAnswerCurveY + j]), Number(answer[kAnswerCurveY + j - 1])) << j;
    for (int i = 0; i < 21; ++i)
        EXPECT_NEAR(Number(answer[kAnswerCurveY + 50 * i]), Number(answer[kAnswerDataY + i]), 1e-9) << i;
}

// Least squares of a model linear in its parameters by LAPACK's QR solve.
std::vector<double> LeastSquares(const std::vector<std::function<double(double)>>& basis, const std::vector<double>& xs,
                                 std::vector<double> ys) {
    const int m = static_cast<int>(xs.size());
    const int n = static_cast<int>(basis.size());
    std::vector<double> a(m * n);
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < n; ++k) a[k * m + i] = basis[k](xs[i]);
    EXPECT_EQ(LAPACKE_dgels(LAPACK_COL_MAJOR, 'N', m, n, 1, a.data(), m, ys.data(), m), 0);
    ys.resize(n);
    return ys;
}

TEST(CurveFit, LinearModelsEqualLapackLeastSquares) {
    struct Case {
        const char* model;
        std::vector<std::string> names;
        std::vector<std::function<double(double)>> basis;
        std::vector<double> truth;
    };
    const std::vector<Case> cases = {
        {"p+q*x+r*x^2",
         {"p", "q", "r"},
         {[](double) { return 1.0; }, [](double x) { return x; }, [](double x) { return x * x; }},
         {1.5, -2.0, 0.25}},
        {"a*sin(x)+b*cos(x)+c*x",
         {"a", "b", "c"},
         {[](double x) { return std::sin(x); }, [](double x) { return std::cos(x); }, [](double x) { return x; }},
         {3.0, -1.0, 0.5}},
        {"k*x", {"k"}, {[](double x) { return x; }}, {7.0}},
    };
    std::mt19937 random(493);
    std::uniform_real_distribution<double> noise(-0.05, 0.05);
    for (const Case& c : cases) {
        std::vector<double> xs;
        std::vector<double> ys;
        for (int i = 0; i < 40; ++i) {
            const double x = -2.0 + 0.1 * i;
            double y = noise(random);
            for (std::size_t k = 0; k < c.basis.size(); ++k) y += c.truth[k] * c.basis[k](x);
            xs.push_back(x);
            ys.push_back(y);
        }
        const std::vector<double> expected = LeastSquares(c.basis, xs, ys);
        const mathlib::CurveFitResult fit =
            mathlib::FitCurve(c.model, c.names, std::vector<double>(c.names.size(), 0.0), xs, ys);
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(fit.parameters[k], expected[k], 1e-9 * std::abs(expected[k])) << c.model << " parameter " << k;
    }
}

TEST(CurveFitAnswer, ReadsModelStartAndPoints) {
    std::vector<std::string> request = {"m*x+n", "m=0; n=0"};
    for (int i = 0; i < 5; ++i) request.push_back(std::to_string(i) + ", " + std::to_string(3 * i + 1));
    request.push_back("Empty");
    const std::vector<std::string> answer = mathlib::NumericalAnalysis().FitCurve(request);
    double m = 0, n = 0;
    ASSERT_EQ(CScan(answer[1].c_str(), "m=%lf; n=%lf", &m, &n), 2) << answer[1];
    EXPECT_NEAR(m, 3.0, 1e-12);
    EXPECT_NEAR(n, 1.0, 1e-12);
    EXPECT_EQ(answer[kAnswerDataX + 4], "4");
    EXPECT_EQ(answer[kAnswerCurveX + 1000], "4");
}

TEST(CurveFitAnswer, BadRequestsAreErrors) {
    const std::vector<std::vector<std::string>> requests = {
        {"a*x"},                         // no parameter line
        {"a*x+", "a=1", "0 0", "1 1"},   // the model does not compile
        {"a*x", "a=one", "0 0"},         // start value not a number
        {"a*x+b", "a=1; b=2", "0 0"},    // fewer points than parameters
        {"a*x", "a=1", "0 0", "1 two"},  // a line that is not a point
        {"a*x", "", "0 0"},              // no parameters
    };
    for (const auto& request : requests)
        EXPECT_THROW(mathlib::NumericalAnalysis().FitCurve(request), mathlib::MathError) << request[0];
    EXPECT_TRUE(mathlib::NumericalAnalysis().FitCurve({}).empty());
}

TEST(IntegrationAnswer, DemonstrationIsTheRunningIntegral) {
    const std::vector<std::string> answer = mathlib::NumericalAnalysis().Integrate(EmptyRequest());
    EXPECT_EQ(answer[0], "sin(x)+x^2");
    for (int j = 0; j < kAnswerCurvePoints; ++j) {
        const double x = Number(answer[kAnswerCurveX + j]);
        EXPECT_NEAR(x, kPi * j / 1000, 1e-15);
        EXPECT_NEAR(Number(answer[kAnswerCurveY + j]), 1 - std::cos(x) + x * x * x / 3, 1e-12) << j;
    }
    EXPECT_DOUBLE_EQ(Number(answer[kAnswerCurveX + 1000]), kPi);
}

TEST(Integration, ClosedFormsOverTheUnitInterval) {
    const struct {
        const char* name;
        std::function<double(double)> f;
        double exact;
    } cases[] = {
        {"x^7", [](double x) { return std::pow(x, 7); }, 0.125},
        {"e^x", [](double x) { return std::exp(x); }, std::exp(1.0) - 1},
        {"1/(1+x^2)", [](double x) { return 1 / (1 + x * x); }, kPi / 4},
        {"sqrt x", [](double x) { return std::sqrt(x); }, 2.0 / 3},
        {"1/sqrt x", [](double x) { return 1 / std::sqrt(x); }, 2.0},
        {"ln x", [](double x) { return std::log(x); }, -1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(mathlib::Integrate(c.f, 0, 1), c.exact, 1e-12 * std::abs(c.exact)) << c.name;
}

TEST(IntegrationAnswer, SingularEndsOtherThanZero) {
    // The exact values (mpmath to 60 digits agrees): 2, pi, 2; at 2 points
    // the interval is one piece, at 1001 the singular end is a thousandth
    // of it.
    const struct {
        const char* integrand;
        const char* a;
        const char* b;
        double exact;
    } cases[] = {
        {"1/sqrt(1-x)", "0", "1", 2.0},
        {"1/sqrt(1-x^2)", "-1", "1", kPi},
        {"1/sqrt(x-1)", "1", "2", 2.0},
        {"log(1-x)", "0", "1", -1.0},
    };
    for (const auto& c : cases) {
        for (const char* points : {"2", "1001"}) {
            const std::vector<std::string> answer =
                mathlib::NumericalAnalysis().Integrate({c.integrand, c.a, c.b, points});
            ASSERT_EQ(answer[1].rfind("integral = ", 0), 0u) << answer[1];
            EXPECT_NEAR(Number(answer[1].substr(11)), c.exact, 1e-12 * std::abs(c.exact))
                << c.integrand << " " << points;
            EXPECT_EQ(answer[2], "") << c.integrand << " " << points;
        }
    }
    // Abscissas a millionth of the interval apart in their last place: the
    // result is less sure and comes with its error estimate.
    const std::vector<std::string> far = mathlib::NumericalAnalysis().Integrate({"1/sqrt(1e6-x)", "1e6-1", "1e6", "2"});
    ASSERT_EQ(far[2].rfind("error estimate = ", 0), 0u) << far[2];
    const double error = Number(far[2].substr(17));
    EXPECT_GT(error, 1e-10);
    EXPECT_LT(error, 1e-5);
    EXPECT_NEAR(Number(far[1].substr(11)), 2.0, error);
    // A pole at the end does not converge.
    EXPECT_THROW(mathlib::NumericalAnalysis().Integrate({"1/(1-x)", "0", "1"}), mathlib::MathError);
}

TEST(IntegrationAnswer, ExpressionRequestAndErrors) {
    const std::vector<std::string> answer = mathlib::NumericalAnalysis().Integrate({"1/sqrt(x)", "0", "4", "5"});
    EXPECT_EQ(answer[1], "integral = 4");
    EXPECT_EQ(answer[kAnswerCurveX + 4], "4");
    EXPECT_NEAR(Number(answer[kAnswerCurveY + 1]), 2.0, 1e-12);
    EXPECT_EQ(answer[kAnswerCurveX + 5], "");

    EXPECT_THROW(mathlib::NumericalAnalysis().Integrate({"x", "0"}), mathlib::MathError);
    EXPECT_THROW(mathlib::NumericalAnalysis().Integrate({"x*", "0", "1"}), mathlib::MathError);
    EXPECT_THROW(mathlib::NumericalAnalysis().Integrate({"x", "0", "1", "1"}), mathlib::MathError);
    EXPECT_THROW(mathlib::NumericalAnalysis().Integrate({"x", "0", "1", "5000"}), mathlib::MathError);
    EXPECT_THROW(mathlib::NumericalAnalysis().Integrate({"1/x", "-1", "1"}), mathlib::MathError);
    EXPECT_TRUE(mathlib::NumericalAnalysis().Integrate({}).empty());
}

}  // namespace
