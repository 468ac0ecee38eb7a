// An expression text compiled once over named variables and evaluated often
// (curve models, integrands, equations, the math tools' functions of x). The
// expression engine stays inside Expression.cpp, the one place that compiles
// it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mathlib {

class Expression {
public:
    // Compiles `text` over the variables, in that order; throws MathError with
    // the parser's message when the text does not compile.
    Expression(std::string_view text, const std::vector<std::string>& variables);
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    std::size_t VariableCount() const;
    void Set(std::size_t variable, double value);
    // The value at the variables' current values.
    double Value() const;
    // Sets the variables from `values` (VariableCount() of them), then evaluates.
    double operator()(const double* values) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mathlib
