#include "mathlib/Integration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>

#include "mathlib/MathError.h"

namespace mathlib {
namespace {

using Quadrature = boost::math::quadrature::tanh_sinh<double>;

// Asked accuracy of each interval, relative to the integral of |f|. The
// doubly exponential convergence leaves the actual error far below it.
constexpr double kTolerance = 1e-14;
// An estimated error above this, relative to the integral of |f| (at least
// 1), makes a result less sure: it is given with its error estimate.
constexpr double kSureError = 1e-10;
// Above this fraction of the integral of |f| the integral does not converge.
constexpr double kLargestError = 1e-3;

struct Estimate {
    double value = 0.0;
    double error = 0.0;
    double l1 = 0.0;  // the integral of |f|
};

// Tanh-sinh over [lo, hi] (lo < hi). The two-argument form places the
// abscissas near the ends from their distance to the end; a point that still
// rounds onto an end moves just inside, so an integrand singular there is
// never evaluated at it.
Estimate TanhSinh(Quadrature& quadrature, const std::function<double(double)>& f, double lo, double hi) {
    const auto inside = [&f, lo, hi](double x, double) {
        if (x <= lo) x = std::nextafter(lo, hi);
        if (x >= hi) x = std::nextafter(hi, lo);
        return f(x);
    };
    Estimate e;
    e.value = quadrature.integrate(inside, lo, hi, kTolerance, &e.error, &e.l1);
    if (!std::isfinite(e.value)) throw MathError("the integral has no finite value");
    return e;
}

// An end other than 0 where f has no finite value: abscissas near it round
// onto it (their distance to it is below its ulp), so the rule cannot reach
// it the way it reaches 0.
bool SingularEnd(const std::function<double(double)>& f, double end) {
    return std::isfinite(end) && end != 0.0 && !std::isfinite(f(end));
}

// The limit of partial sums by Wynn's epsilon algorithm: of the even columns,
// the one whose last two entries agree best, that difference its error.
Estimate Extrapolate(const std::vector<double>& sums) {
    Estimate best{sums.back(), sums.size() > 1 ? std::fabs(sums.back() - sums[sums.size() - 2]) : HUGE_VAL, 0.0};
    std::vector<double> before(sums.size() + 1, 0.0);  // column k - 1
    std::vector<double> column = sums;                 // column k
    for (int k = 1; column.size() > 1; ++k) {
        std::vector<double> next(column.size() - 1);
        for (std::size_t i = 0; i < next.size(); ++i) {
            const double step = column[i + 1] - column[i];
            if (step == 0.0) {
                // The column has settled exactly.
                if (k % 2 == 1) return {column[i + 1], 0.0, 0.0};
                return best;
            }
            next[i] = before[i + 1] + 1.0 / step;
        }
        before = std::move(column);
        column = std::move(next);
        if (k % 2 == 0 && column.size() > 1) {
            const double last = column.back();
            const double change = std::fabs(last - column[column.size() - 2]);
            if (std::isfinite(last) && change < best.error) best = {last, change, 0.0};
        }
    }
    return best;
}

// One Gauss-Kronrod rule over [lo, hi] (lo < hi): its nodes keep away from
// the ends, for the pieces next to a singular end.
Estimate GaussKronrod(const std::function<double(double)>& f, double lo, double hi) {
    Estimate e;
    e.value = boost::math::quadrature::gauss_kronrod<double, 31>::integrate(f, lo, hi, 0, 0.0, &e.error, &e.l1);
    if (!std::isfinite(e.value)) throw MathError("the integral has no finite value");
    return e;
}

// The integral from `from` to the singular end `end`: pieces that shrink the
// distance to the end geometrically, summed and extrapolated to it. Each
// piece lies farther from the end than it is long, a regular integral for
// one Gauss-Kronrod rule; an integrable power or logarithm at the end makes
// the sums converge geometrically, which the extrapolation takes to the
// limit. The pieces stop 2^36 ulps of the end away, where the rounding of
// their abscissas still costs little (counted in the error), in steps of a
// half or, over a short distance, in at least ten steps to a 1024th of it
// (not nearer than 2 ulps).
Estimate TowardEnd(const std::function<double(double)>& f, double from, double end) {
    constexpr int kLeastPieces = 10;
    const double side = from < end ? 1.0 : -1.0;
    const double ulp = std::nextafter(std::fabs(end), HUGE_VAL) - std::fabs(end);
    double distance = std::fabs(end - from);
    double nearest = std::ldexp(ulp, 36);
    if (!(nearest < distance)) nearest = std::max(std::ldexp(distance, -kLeastPieces), 2 * ulp);
    const double ratio = std::max(0.5, std::pow(nearest / distance, 1.0 / kLeastPieces));
    std::vector<double> sums;
    Estimate total;
    double pieceErrors = 0.0;
    double outer = from;
    while (distance > nearest * (1 + 1e-9)) {
        distance *= ratio;
        const double inner = end - side * distance;
        const Estimate piece = GaussKronrod(f, std::min(outer, inner), std::max(outer, inner));
        total.value += side * piece.value;
        total.l1 += piece.l1;
        pieceErrors += piece.error + piece.l1 * ulp / distance;
        sums.push_back(total.value);
        outer = inner;
    }
    if (sums.empty()) throw MathError("the integral does not converge");
    const Estimate limit = Extrapolate(sums);
    total.error = limit.error + pieceErrors + 4 * std::numeric_limits<double>::epsilon() * std::fabs(limit.value);
    total.l1 += std::fabs(limit.value - total.value);
    total.value = limit.value;
    return total;
}

// [a, b] with a < b.
Estimate Ordered(Quadrature& quadrature, const std::function<double(double)>& f, double a, double b) {
    const bool left = SingularEnd(f, a);
    const bool right = SingularEnd(f, b);
    if (!left && !right) return TanhSinh(quadrature, f, a, b);
    const double middle = a + (b - a) / 2;
    const Estimate l = left ? TowardEnd(f, middle, a) : TanhSinh(quadrature, f, a, middle);
    const Estimate r = right ? TowardEnd(f, middle, b) : TanhSinh(quadrature, f, middle, b);
    // TowardEnd integrates from the middle to the end: the left part's sign
    // turns.
    return {(left ? -l.value : l.value) + r.value, l.error + r.error, l.l1 + r.l1};
}

Estimate IntegratePiece(Quadrature& quadrature, const std::function<double(double)>& f, double a, double b) {
    if (a == b) return {};
    try {
        Estimate e = a < b ? Ordered(quadrature, f, a, b) : Ordered(quadrature, f, b, a);
        if (b < a) e.value = -e.value;
        if (!std::isfinite(e.value)) throw MathError("the integral has no finite value");
        if (!(e.error <= kLargestError * std::max({e.l1, std::fabs(e.value), 1e-300})))
            throw MathError("the integral does not converge");
        return e;
    } catch (const MathError&) {
        throw;
    } catch (const std::exception& e) {
        throw MathError(std::string("the integral cannot be evaluated: ") + e.what());
    }
}

// The error estimate to report: none (0) while the result is sure.
double Reported(double error, double l1) { return error > kSureError * std::max(l1, 1.0) ? error : 0.0; }

}  // namespace

double Integrate(const std::function<double(double)>& f, double a, double b, double* error) {
    Quadrature quadrature;
    const Estimate e = IntegratePiece(quadrature, f, a, b);
    if (error) *error = Reported(e.error, e.l1);
    return e.value;
}

std::vector<double> RunningIntegral(const std::function<double(double)>& f, const std::vector<double>& xs,
                                    double* error) {
    std::vector<double> sums(xs.size(), 0.0);
    Quadrature quadrature;
    double errors = 0.0;
    double l1 = 0.0;
    for (std::size_t j = 1; j < xs.size(); ++j) {
        const Estimate e = IntegratePiece(quadrature, f, xs[j - 1], xs[j]);
        sums[j] = sums[j - 1] + e.value;
        errors += e.error;
        l1 += e.l1;
    }
    if (error) *error = Reported(errors, l1);
    return sums;
}

}  // namespace mathlib
