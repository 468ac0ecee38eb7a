// Numerical integration by tanh-sinh quadrature, which also takes the
// integrable singularities at the ends of an interval (1/sqrt(x), ln x at 0;
// at an end other than 0, where abscissas round onto the end, by pieces
// approaching it and extrapolation).
#pragma once

#include <functional>
#include <vector>

namespace mathlib {

// The integral of f over [a, b]. Throws MathError when f has no finite value
// inside the interval or the quadrature does not converge. `error`, when
// given, receives the estimated error where the result is less sure (above
// 1e-10 of the integral of |f|, or of 1), else 0.
double Integrate(const std::function<double(double)>& f, double a, double b, double* error = nullptr);

// Entry j: the integral of f from xs[0] to xs[j] (entry 0 is 0), summed
// interval by interval; `error` as for Integrate, for the whole.
std::vector<double> RunningIntegral(const std::function<double(double)>& f, const std::vector<double>& xs,
                                    double* error = nullptr);

}  // namespace mathlib
