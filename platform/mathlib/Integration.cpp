#include "mathlib/Integration.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <boost/math/quadrature/tanh_sinh.hpp>

#include "mathlib/MathError.h"

namespace mathlib {
namespace {

// Asked accuracy of each interval, relative to the integral of |f|. The
// doubly exponential convergence leaves the actual error far below it.
constexpr double kTolerance = 1e-14;

double IntegratePiece(boost::math::quadrature::tanh_sinh<double>& quadrature, const std::function<double(double)>& f,
                      double a, double b) {
    if (a == b) return 0.0;
    try {
        double error = 0.0;
        double l1 = 0.0;
        // The two-argument form places the abscissas near the ends from their
        // distance to the end; a point that still rounds onto an end moves just
        // inside, so an integrand singular there is never evaluated at it.
        const double lo = std::min(a, b);
        const double hi = std::max(a, b);
        const auto inside = [&f, lo, hi](double x, double) {
            if (x <= lo) x = std::nextafter(lo, hi);
            if (x >= hi) x = std::nextafter(hi, lo);
            return f(x);
        };
        const double value = (a < b ? 1 : -1) * quadrature.integrate(inside, lo, hi, kTolerance, &error, &l1);
        if (!std::isfinite(value)) throw MathError("the integral has no finite value");
        if (error > 1e-10 * std::max(l1, 1.0)) throw MathError("the integral does not converge");
        return value;
    } catch (const MathError&) {
        throw;
    } catch (const std::exception& e) {
        throw MathError(std::string("the integral cannot be evaluated: ") + e.what());
    }
}

}  // namespace

double Integrate(const std::function<double(double)>& f, double a, double b) {
    boost::math::quadrature::tanh_sinh<double> quadrature;
    return IntegratePiece(quadrature, f, a, b);
}

std::vector<double> RunningIntegral(const std::function<double(double)>& f, const std::vector<double>& xs) {
    std::vector<double> sums(xs.size(), 0.0);
    boost::math::quadrature::tanh_sinh<double> quadrature;
    for (std::size_t j = 1; j < xs.size(); ++j) sums[j] = sums[j - 1] + IntegratePiece(quadrature, f, xs[j - 1], xs[j]);
    return sums;
}

}  // namespace mathlib
