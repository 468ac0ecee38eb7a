// Numerical integration by tanh-sinh quadrature, which also takes the
// integrable singularities at the ends of an interval (1/sqrt(x), ln x at 0).
#pragma once

#include <functional>
#include <vector>

namespace mathlib {

// The integral of f over [a, b]. Throws MathError when f has no finite value
// inside the interval or the quadrature does not converge.
double Integrate(const std::function<double(double)>& f, double a, double b);

// Entry j: the integral of f from xs[0] to xs[j] (entry 0 is 0), summed
// interval by interval.
std::vector<double> RunningIntegral(const std::function<double(double)>& f, const std::vector<double>& xs);

}  // namespace mathlib
