// The types Eigen's non-linear solvers and numerical differentiation ask of a
// functor of dynamic size. Included by the solvers' sources only.
#pragma once

#include <Eigen/Core>

namespace mathlib {

struct EigenFunctor {
    using Scalar = double;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;
};

}  // namespace mathlib
