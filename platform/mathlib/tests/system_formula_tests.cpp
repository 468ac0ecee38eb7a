// Non-linear systems, formulas to LaTeX and compiled expressions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mathlib/Expression.h"
#include "mathlib/FormulaConverter.h"
#include "mathlib/FormulaLatex.h"
#include "mathlib/MathError.h"
#include "mathlib/NonLinearSystem.h"
#include "mathlib/SystemSolver.h"
#include "plot/tex_layout.h"
#include "support/CNumbers.h"

namespace {

const std::vector<std::string> kToolSystem = {"x", "y", "z", "x^2+y^2+z^2-1", "x^2+y^2-z", "-x+2*y^2+z^2"};

// The tool's system: z = (sqrt 5 - 1) / 2, x = (-1 + sqrt(1 + 8 phi)) / 4, y = sqrt(z - x^2).
struct ToolRoot {
    double phi = (1 + std::sqrt(5.0)) / 2;
    double z = (std::sqrt(5.0) - 1) / 2;
    double x = (-1 + std::sqrt(1 + 8 * phi)) / 4;
    double y = std::sqrt(z - x * x);
};

double ValueAfter(const std::string& line, const std::string& prefix) {
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    return CStrToD(line.c_str() + prefix.size());
}

TEST(SystemAnswer, ToolSystemIsSolvedToTheClosedForm) {
    const std::vector<std::string> answer = mathlib::SystemSolver().Solve(kToolSystem);
    ASSERT_EQ(answer.size(), 6u);
    const ToolRoot root;
    EXPECT_NEAR(ValueAfter(answer[0], "x = "), root.x, 1e-12);
    EXPECT_NEAR(ValueAfter(answer[1], "y = "), root.y, 1e-12);
    EXPECT_NEAR(ValueAfter(answer[2], "z = "), root.z, 1e-12);
    EXPECT_NEAR(root.x, 0.683551, 1e-6);
    EXPECT_NEAR(root.y, 0.388320, 1e-6);
    EXPECT_NEAR(root.z, 0.618034, 1e-6);
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(ValueAfter(answer[3 + i], kToolSystem[3 + i] + " = ")), 1e-12) << answer[3 + i];
}

TEST(NonLinearSystem, StartsThatReachAndAStartThatStalls) {
    const std::vector<std::string> unknowns(kToolSystem.begin(), kToolSystem.begin() + 3);
    const std::vector<std::string> equations(kToolSystem.begin() + 3, kToolSystem.end());
    for (double s : {0.0, 1.0}) {
        const mathlib::SystemSolution solution = mathlib::SolveSystem(unknowns, equations, {s, s, s});
        for (double r : solution.residuals) EXPECT_LE(std::abs(r), 1e-12) << "start " << s;
    }
    try {
        mathlib::SolveSystem(unknowns, equations, {-1, -1, -1});
        ADD_FAILURE() << "a stalled start was answered as solved";
    } catch (const mathlib::MathError& e) {
        EXPECT_NE(std::string(e.what()).find("stalled"), std::string::npos) << e.what();
    }
    // The same through the text lines: start values on the unknowns' lines.
    std::vector<std::string> request = kToolSystem;
    request[0] = "x=-1";
    request[1] = "y = -1";
    request[2] = "z=-1";
    EXPECT_THROW(mathlib::SystemSolver().Solve(request), mathlib::MathError);
}

TEST(NonLinearSystem, ResidualsAreJudgedAgainstTheirEquationsTerms) {
    // Roots to 60 digits (mpmath): sqrt(2e12) = 1414213.5623730950488..., sqrt 2.
    const struct {
        std::vector<std::string> unknowns, equations;
        std::vector<double> start;
        std::vector<double> root;  // empty: no real solution
    } cases[] = {
        {{"x"}, {"1e-12*(x^2+1)"}, {1}, {}},
        {{"x", "y"}, {"1e-11*(x^2+y^2+1)", "x-y"}, {1, 1}, {}},
        {{"x"}, {"x^2-2e12"}, {1e6}, {1414213.5623730951}},
        {{"x"}, {"1e-12*(x^2-2)"}, {1}, {1.4142135623730951}},
        {{"x"}, {"1e12*(x^2-2)"}, {1}, {1.4142135623730951}},
        {{"x", "y"}, {"x^2-2e12", "x-y"}, {1e6, 3}, {1414213.5623730951, 1414213.5623730951}},
    };
    for (const auto& c : cases) {
        const std::string name = c.equations[0];
        if (c.root.empty()) {
            try {
                const mathlib::SystemSolution wrong = mathlib::SolveSystem(c.unknowns, c.equations, c.start);
                ADD_FAILURE() << name << ": answered x = " << wrong.values[0];
            } catch (const mathlib::MathError& e) {
                EXPECT_NE(std::string(e.what()).find("stalled"), std::string::npos) << e.what();
            }
            continue;
        }
        const mathlib::SystemSolution solution = mathlib::SolveSystem(c.unknowns, c.equations, c.start);
        for (std::size_t i = 0; i < c.root.size(); ++i)
            EXPECT_NEAR(solution.values[i], c.root[i], 4e-16 * c.root[i]) << name << " unknown " << i;
    }
    // Where the terms vanish at the root themselves, the hybrid method's
    // approach is still a solution.
    const mathlib::SystemSolution square = mathlib::SolveSystem({"x"}, {"x^2"}, {1});
    EXPECT_LE(std::abs(square.values[0]), 1e-6);
}

TEST(SystemAnswer, MalformedRequestsAreErrors) {
    const std::vector<std::vector<std::string>> requests = {
        {"x", "y", "x+y"},  // odd line count
        {"x", "x^"},        // equation does not compile
        {"x=a", "x-1"},     // start value not a number
        {"", "x-1"},        // no unknown
        {"x; y", "x-1"},    // two unknowns on one line
        {"x", "x^2+1"},     // no real solution
    };
    for (const auto& request : requests) EXPECT_THROW(mathlib::SystemSolver().Solve(request), mathlib::MathError);
    EXPECT_TRUE(mathlib::SystemSolver().Solve({}).empty());
}

TEST(FormulaLatex, ToolFormulaAndNotation) {
    const struct {
        const char* formula;
        const char* latex;
    } cases[] = {
        {"A*x^2/(m-1)!+B*e^sin(y+1)/n!+C*log{n+m}(z^2)*7",
         "\\frac{A \\cdot x^{2}}{(m - 1)!} + \\frac{B \\cdot e^{\\sin(y + 1)}}{n!} + C \\cdot \\log_{n + m}(z^{2}) "
         "\\cdot 7"},
        {"abs((2 * x)  - 1)", "|(2 \\cdot x) - 1|"},
        {"sqrt(x^2+y^2)", "\\sqrt{x^{2} + y^{2}}"},
        {"-x^-2", "-x^{-2}"},
        {"(a+b)/(c-d)", "\\frac{a + b}{c - d}"},
        {"2^3^4", "2^{3^{4}}"},
        {"f(x, 1.5e-3)", "{\\rm f}(x, 1.5e-3)"},
        {"atan(y)/ln(x)", "\\frac{\\arctan(y)}{\\ln(x)}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mathlib::FormulaToLatex(c.formula), c.latex) << c.formula;
        // The banners typeset every command of it.
        const plot::TexBox box = plot::LayoutText("$" + std::string(c.latex) + "$", 10.0, true, plot::Face::Sans);
        EXPECT_EQ(box.unknown, 0) << c.latex;
        EXPECT_GT(box.width, 0.0);
    }

    const std::vector<std::string> answer = mathlib::FormulaConverter().ToLatex({"x/2", "x/2*5"});
    EXPECT_EQ(answer, (std::vector<std::string>{"$\\frac{x}{2}$", "$\\frac{x}{2} \\cdot 5$"}));
}

TEST(FormulaLatex, UnreadableAndHostileFormulasAreErrors) {
    for (const char* formula : {"", "x+", "(x", "x)", "log{2(x)", "3 $ 4", "f(x,)"})
        EXPECT_THROW(mathlib::FormulaToLatex(formula), mathlib::MathError) << formula;
    EXPECT_THROW(mathlib::FormulaToLatex(std::string(5000, '(')), mathlib::MathError);
    EXPECT_THROW(mathlib::FormulaToLatex(std::string(1000, '(') + "x" + std::string(1000, ')')), mathlib::MathError);
    // The longest accepted chain of operators is converted.
    std::string chain = "x";
    while (chain.size() + 2 <= 2000) chain += "*x";
    EXPECT_FALSE(mathlib::FormulaToLatex(chain).empty());
}

TEST(Expression, CompilesOnceAndEvaluatesOften) {
    mathlib::Expression e("a*x^2+b", {"x", "a", "b"});
    EXPECT_EQ(e.VariableCount(), 3u);
    e.Set(1, 2.0);
    e.Set(2, -1.0);
    for (double x : {0.0, 1.5, -3.0}) {
        e.Set(0, x);
        EXPECT_DOUBLE_EQ(e.Value(), 2 * x * x - 1);
    }
    const double values[] = {2.0, 1.0, 0.5};
    EXPECT_DOUBLE_EQ(e(values), 4.5);
    EXPECT_THROW(mathlib::Expression("x+", {"x"}), mathlib::MathError);
    EXPECT_THROW(mathlib::Expression("pi*x", {"x"}), mathlib::MathError);  // no constants are defined
    EXPECT_THROW(mathlib::Expression("x", {"1x"}), mathlib::MathError);
    // Hostile nesting and length are refused, not recursed into.
    EXPECT_THROW(mathlib::Expression(std::string(100000, '(') + "x" + std::string(100000, ')'), {"x"}),
                 mathlib::MathError);
    std::string sum = "x";
    for (int i = 0; i < 20000; ++i) sum += "+x";
    try {
        mathlib::Expression long_sum(sum, {"x"});
        long_sum.Set(0, 1.0);
        EXPECT_EQ(long_sum.Value(), 20001.0);
    } catch (const mathlib::MathError&) {
    }
}

}  // namespace
