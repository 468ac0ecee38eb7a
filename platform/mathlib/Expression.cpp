// The expression engine (ExprTk) behind Expression. This is its only
// translation unit: the header costs about a minute to compile.
#include "mathlib/Expression.h"

#include <mrpt/3rdparty/exprtk.hpp>

#include "mathlib/MathError.h"

namespace mathlib {

struct Expression::Impl {
    std::vector<double> values;
    exprtk::symbol_table<double> symbols;
    exprtk::expression<double> expression;
};

Expression::Expression(std::string_view text, const std::vector<std::string>& variables)
    : impl_(std::make_unique<Impl>()) {
    // The values never move after this: the symbol table holds their addresses.
    impl_->values.assign(variables.size(), 0.0);
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (!impl_->symbols.add_variable(variables[i], impl_->values[i]))
            throw MathError("\"" + variables[i] + "\" cannot name a variable");
    }
    impl_->expression.register_symbol_table(impl_->symbols);
    exprtk::parser<double> parser;
    if (!parser.compile(std::string(text), impl_->expression)) {
        std::string message = "the expression \"" + std::string(text) + "\" does not compile";
        if (parser.error_count() > 0) message += ": " + parser.get_error(0).diagnostic;
        throw MathError(message);
    }
}

Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

std::size_t Expression::VariableCount() const { return impl_->values.size(); }

void Expression::Set(std::size_t variable, double value) { impl_->values.at(variable) = value; }

double Expression::Value() const { return impl_->expression.value(); }

double Expression::operator()(const double* values) const {
    std::copy(values, values + impl_->values.size(), impl_->values.begin());
    return impl_->expression.value();
}

}  // namespace mathlib
