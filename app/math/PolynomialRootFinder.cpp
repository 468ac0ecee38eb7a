// RPOLY step for step. The stages keep their published roles and names:
// FixedShiftStage (FXSHFR), QuadraticIteration (QUADIT), RealIteration
// (REALIT), ComputeScalars (CALCSC), NextKPolynomial (NEXTK),
// EstimateQuadratic (NEWEST), QuadraticDivision (QUADSD), SolveQuadratic
// (QUAD). One call's state lives in a RootFinder on the caller's stack.
#include "math/PolynomialRootFinder.h"
#include "support/CNumbers.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace {

constexpr int kWorkSize = MAXDEGREE + 1;
// Machine constants: base 2, eta the relative error of addition and
// multiplication, the largest and the smallest normal double.
constexpr double kEta = 2.220446049250313e-16;
constexpr double kInfinity = 1.7976931348623157e308;
constexpr double kSmallest = 2.2250738585072014e-308;
constexpr double kLo = kSmallest / kEta;
// The shift's direction turns by 94 degrees between attempts.
const double kRotationCos = std::cos(1.6406094968746698);
const double kRotationSin = std::sin(1.6406094968746698);

enum ScalarType { kDividedByC = 1, kDividedByD = 2, kAlmostFactor = 3 };

// Zeros of a z^2 + b1 z + c: the small one sr + i si, the large one lr + i li.
void SolveQuadratic(double a, double b1, double c, double& sr, double& si, double& lr, double& li) {
    sr = si = lr = li = 0.0;
    if (a == 0.0) {
        if (b1 != 0.0) sr = -c / b1;
        return;
    }
    if (c == 0.0) {
        lr = -b1 / a;
        return;
    }
    // The discriminant, computed so that it cannot overflow.
    const double b = b1 / 2.0;
    double e;
    double d;
    if (std::fabs(b) < std::fabs(c)) {
        e = b * (b / std::fabs(c)) - (c >= 0.0 ? a : -a);
        d = std::sqrt(std::fabs(e)) * std::sqrt(std::fabs(c));
    } else {
        e = 1.0 - (a / b) * (c / b);
        d = std::sqrt(std::fabs(e)) * std::fabs(b);
    }
    if (e >= 0.0) {
        // Real zeros.
        if (b >= 0.0) d = -d;
        lr = (-b + d) / a;
        if (lr != 0.0) sr = (c / lr) / a;
    } else {
        // A complex pair.
        sr = -b / a;
        lr = sr;
        si = std::fabs(d / a);
        li = -si;
    }
}

// Divides the nn coefficients of p by z^2 + u z + v: the quotient goes to q,
// its last two values are the remainder terms a and b.
void QuadraticDivision(int nn, double u, double v, const double* p, double* q, double& a, double& b) {
    b = p[0];
    q[0] = b;
    a = p[1] - u * b;
    q[1] = a;
    for (int i = 2; i < nn; ++i) {
        const double c = p[i] - u * a - v * b;
        q[i] = c;
        b = a;
        a = c;
    }
}

struct RootFinder {
    double p[kWorkSize];    // the current polynomial, scaled and deflated
    double qp[kWorkSize];   // its quotient by the current quadratic
    double k[kWorkSize];    // the K polynomial
    double qk[kWorkSize];   // the quotient of K
    double svk[kWorkSize];  // K saved before an iteration
    int n = 0;              // current degree
    int nn = 0;             // its coefficient count
    // The quadratic factor z^2 + u z + v and the last zeros found.
    double u = 0, v = 0;
    double szr = 0, szi = 0, lzr = 0, lzi = 0;
    // Remainder terms and the scalars of ComputeScalars.
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
    double a1 = 0, a3 = 0, a7 = 0;

    ScalarType ComputeScalars() {
        QuadraticDivision(n, u, v, k, qk, c, d);
        if (std::fabs(c) <= 100.0 * kEta * std::fabs(k[n - 1]) && std::fabs(d) <= 100.0 * kEta * std::fabs(k[n - 2]))
            return kAlmostFactor;
        h = v * b;
        if (std::fabs(d) >= std::fabs(c)) {
            e = a / d;
            f = c / d;
            g = u * b;
            a3 = e * (g + a) + h * (b / d);
            a1 = f * b - a;
            a7 = h + (f + u) * a;
            return kDividedByD;
        }
        e = a / c;
        f = d / c;
        g = e * u;
        a3 = e * a + (g + h / c) * b;
        a1 = b - a * (d / c);
        a7 = g * d + h * f + a;
        return kDividedByC;
    }

    void NextKPolynomial(ScalarType type) {
        if (type == kAlmostFactor) {
            k[0] = 0.0;
            k[1] = 0.0;
            for (int i = 2; i < n; ++i) k[i] = qk[i - 2];
            return;
        }
        const double temp = type == kDividedByC ? b : a;
        if (std::fabs(a1) > 10.0 * kEta * std::fabs(temp)) {
            a7 = a7 / a1;
            a3 = a3 / a1;
            k[0] = qp[0];
            k[1] = qp[1] - a7 * qp[0];
            for (int i = 2; i < n; ++i) k[i] = a3 * qk[i - 2] - a7 * qp[i - 1] + qp[i];
        } else {
            k[0] = 0.0;
            k[1] = -a7 * qp[0];
            for (int i = 2; i < n; ++i) k[i] = a3 * qk[i - 2] - a7 * qp[i - 1];
        }
    }

    // New estimates (uu, vv) of the quadratic from the scalars; zero when the
    // quadratic is almost a factor of K or the estimate's divisor vanishes.
    void EstimateQuadratic(ScalarType type, double& uu, double& vv) const {
        uu = 0.0;
        vv = 0.0;
        if (type == kAlmostFactor) return;
        double a4;
        double a5;
        if (type == kDividedByD) {
            a4 = (a + g) * f + h;
            a5 = (f + u) * c + v * d;
        } else {
            a4 = a + u * b + h * f;
            a5 = c + (u + v * f) * d;
        }
        const double b1 = -k[n - 1] / p[n];
        const double b2 = -(k[n - 2] + b1 * p[n - 1]) / p[n];
        const double c1 = v * b2 * a1;
        const double c2 = b1 * a7;
        const double c3 = b1 * b1 * a3;
        const double c4 = c1 - c2 - c3;
        const double temp = a5 + b1 * a4 - c4;
        if (temp == 0.0) return;
        uu = u - (u * (c3 + c2) + v * (b1 * a1 + b2 * a7)) / temp;
        vv = v * (1.0 + c4 / temp);
    }

    // Variable-shift iteration for a quadratic factor from (uu, vv); the number
    // of zeros found (0 or 2).
    int QuadraticIteration(double uu, double vv) {
        u = uu;
        v = vv;
        int j = 0;
        bool tried = false;
        double omp = 0.0;
        double relstp = 0.0;
        for (;;) {
            SolveQuadratic(1.0, u, v, szr, szi, lzr, lzi);
            // Give up when the zeros are real and not of like modulus.
            if (std::fabs(std::fabs(szr) - std::fabs(lzr)) > 0.01 * std::fabs(lzr)) return 0;
            QuadraticDivision(nn, u, v, p, qp, a, b);
            const double mp = std::fabs(a - szr * b) + std::fabs(szi * b);
            // A rigorous bound on the rounding error of evaluating p.
            const double zm = std::sqrt(std::fabs(v));
            double ee = 2.0 * std::fabs(qp[0]);
            const double t = -szr * b;
            for (int i = 1; i < n; ++i) ee = ee * zm + std::fabs(qp[i]);
            ee = ee * zm + std::fabs(a + t);
            ee = (9.0 * ee + 2.0 * std::fabs(t) - 7.0 * (std::fabs(a + t) + zm * std::fabs(b))) * kEta;
            if (mp <= 20.0 * ee) return 2;
            ++j;
            if (j > 20) return 0;
            if (j >= 2 && relstp <= 0.01 && mp >= omp && !tried) {
                // A cluster of zeros seems to stall the convergence: five fixed-shift
                // steps with a quadratic close to it.
                if (relstp < kEta) relstp = kEta;
                relstp = std::sqrt(relstp);
                u = u - u * relstp;
                v = v + v * relstp;
                QuadraticDivision(nn, u, v, p, qp, a, b);
                for (int i = 0; i < 5; ++i) NextKPolynomial(ComputeScalars());
                tried = true;
                j = 0;
            }
            omp = mp;
            NextKPolynomial(ComputeScalars());
            double ui;
            double vi;
            EstimateQuadratic(ComputeScalars(), ui, vi);
            if (vi == 0.0) return 0;
            relstp = std::fabs((vi - v) / vi);
            u = ui;
            v = vi;
        }
    }

    // Variable-shift iteration for a real zero from s; the number of zeros found
    // (0 or 1). `cluster` is set, with s at its current value, when the
    // iterates stall near a cluster of real zeros.
    int RealIteration(double& sss, bool& cluster) {
        cluster = false;
        double s = sss;
        double omp = 0.0;
        double t = 0.0;
        int j = 0;
        for (;;) {
            double pv = p[0];
            qp[0] = pv;
            for (int i = 1; i < nn; ++i) {
                pv = pv * s + p[i];
                qp[i] = pv;
            }
            const double mp = std::fabs(pv);
            // A rigorous bound on the rounding error of evaluating p.
            const double ms = std::fabs(s);
            double ee = 0.5 * std::fabs(qp[0]);
            for (int i = 1; i < nn; ++i) ee = ee * ms + std::fabs(qp[i]);
            if (mp <= 20.0 * kEta * (2.0 * ee - mp)) {
                szr = s;
                szi = 0.0;
                return 1;
            }
            ++j;
            if (j > 10) return 0;
            if (j >= 2 && std::fabs(t) <= 0.001 * std::fabs(s - t) && mp > omp) {
                cluster = true;
                sss = s;
                return 0;
            }
            omp = mp;
            // The next K polynomial and the new iterate.
            double kv = k[0];
            qk[0] = kv;
            for (int i = 1; i < n; ++i) {
                kv = kv * s + k[i];
                qk[i] = kv;
            }
            if (std::fabs(kv) > std::fabs(k[n - 1]) * 10.0 * kEta) {
                const double scale = -pv / kv;
                k[0] = qp[0];
                for (int i = 1; i < n; ++i) k[i] = scale * qk[i - 1] + qp[i];
            } else {
                k[0] = 0.0;
                for (int i = 1; i < n; ++i) k[i] = qk[i - 1];
            }
            kv = k[0];
            for (int i = 1; i < n; ++i) kv = kv * s + k[i];
            t = std::fabs(kv) > std::fabs(k[n - 1]) * 10.0 * kEta ? -pv / kv : 0.0;
            s = s + t;
        }
    }

    // Up to l2 fixed-shift steps, testing the linear and quadratic sequences for
    // convergence and starting the iterations; the number of zeros found.
    int FixedShiftStage(int l2, double sr) {
        double betav = 0.25;
        double betas = 0.25;
        double oss = sr;
        double ovv = v;
        double otv = 0.0;
        double ots = 0.0;
        QuadraticDivision(nn, u, v, p, qp, a, b);
        ScalarType type = ComputeScalars();
        for (int j = 0; j < l2; ++j) {
            NextKPolynomial(type);
            type = ComputeScalars();
            double ui;
            double vi;
            EstimateQuadratic(type, ui, vi);
            const double vv = vi;
            const double ss = k[n - 1] != 0.0 ? -p[n] / k[n - 1] : 0.0;
            double tv = 1.0;
            double ts = 1.0;
            if (j != 0 && type != kAlmostFactor) {
                if (vv != 0.0) tv = std::fabs((vv - ovv) / vv);
                if (ss != 0.0) ts = std::fabs((ss - oss) / ss);
                const double tvv = tv < otv ? tv * otv : 1.0;
                const double tss = ts < ots ? ts * ots : 1.0;
                const bool vpass = tvv < betav;
                const bool spass = tss < betas;
                if (spass || vpass) {
                    for (int i = 0; i < n; ++i) svk[i] = k[i];
                    double s = ss;
                    bool vtry = false;
                    bool stry = false;
                    enum { kQuadratic, kReal, kRestore } next = spass && (!vpass || tss < tvv) ? kReal : kQuadratic;
                    for (bool trying = true; trying;) {
                        switch (next) {
                        case kQuadratic: {
                            const int found = QuadraticIteration(ui, vi);
                            if (found > 0) return found;
                            vtry = true;
                            betav *= 0.25;
                            if (stry || !spass) {
                                next = kRestore;
                            } else {
                                for (int i = 0; i < n; ++i) k[i] = svk[i];
                                next = kReal;
                            }
                            break;
                        }
                        case kReal: {
                            bool cluster = false;
                            const int found = RealIteration(s, cluster);
                            if (found > 0) return found;
                            stry = true;
                            betas *= 0.25;
                            if (cluster) {
                                // An almost double real zero: try a quadratic around it.
                                ui = -(s + s);
                                vi = s * s;
                                next = kQuadratic;
                            } else {
                                next = kRestore;
                            }
                            break;
                        }
                        case kRestore:
                            for (int i = 0; i < n; ++i) k[i] = svk[i];
                            if (vpass && !vtry) {
                                next = kQuadratic;
                            } else {
                                trying = false;
                            }
                            break;
                        }
                    }
                    QuadraticDivision(nn, u, v, p, qp, a, b);
                    type = ComputeScalars();
                }
            }
            ovv = vv;
            oss = ss;
            otv = tv;
            ots = ts;
        }
        return 0;
    }

    // Multiplies p by a power of 2 when its coefficients are very large or very
    // small, so that neither overflow nor undetected underflow disturbs the
    // convergence tests.
    void Scale() {
        double largest = 0.0;
        double smallest = kInfinity;
        for (int i = 0; i < nn; ++i) {
            const double x = std::fabs(p[i]);
            if (x > largest) largest = x;
            if (x != 0.0 && x < smallest) smallest = x;
        }
        double sc = kLo / smallest;
        if ((sc <= 1.0 && largest >= 10.0) || (sc > 1.0 && kInfinity / sc >= largest)) {
            if (sc == 0.0) sc = kSmallest;
            const int l = static_cast<int>(std::log(sc) / std::log(2.0) + 0.5);
            const double factor = std::pow(2.0, l);
            if (factor != 1.0)
                for (int i = 0; i < nn; ++i) p[i] *= factor;
        }
    }

    // A lower bound on the moduli of the zeros: the positive zero of the
    // moduli polynomial, chopped down and refined by Newton to two digits.
    double LowerBound() const {
        double pt[kWorkSize];
        for (int i = 0; i < nn; ++i) pt[i] = std::fabs(p[i]);
        pt[n] = -pt[n];
        double x = std::exp((std::log(-pt[n]) - std::log(pt[0])) / n);
        if (pt[n - 1] != 0.0) {
            const double newton = -pt[n] / pt[n - 1];
            if (newton < x) x = newton;
        }
        double xm = x;
        double ff;
        do {
            x = xm;
            xm = 0.1 * x;
            ff = pt[0];
            for (int i = 1; i < nn; ++i) ff = ff * xm + pt[i];
        } while (ff > 0.0);
        double dx;
        do {
            ff = pt[0];
            double df = ff;
            for (int i = 1; i < n; ++i) {
                ff = ff * x + pt[i];
                df = df * x + ff;
            }
            ff = ff * x + pt[n];
            dx = ff / df;
            x = x - dx;
        } while (std::fabs(dx / x) > 0.005);
        return x;
    }

    // The derivative as the first K polynomial, then five steps without shift.
    void FirstKPolynomial() {
        for (int i = 1; i < n; ++i) k[i] = (n - i) * p[i] / n;
        k[0] = p[0];
        const double aa = p[n];
        const double bb = p[n - 1];
        bool zerok = k[n - 1] == 0.0;
        for (int step = 0; step < 5; ++step) {
            const double cc = k[n - 1];
            if (zerok) {
                for (int j = n - 1; j >= 1; --j) k[j] = k[j - 1];
                k[0] = 0.0;
                zerok = k[n - 1] == 0.0;
            } else {
                const double t = -aa / cc;
                for (int j = n - 1; j >= 1; --j) k[j] = t * k[j - 1] + p[j];
                k[0] = p[0];
                zerok = std::fabs(k[n - 1]) <= std::fabs(bb) * kEta * 10.0;
            }
        }
    }
};

// ---- polishing on the original polynomial ----

using Complex = std::complex<double>;

// A zero's Newton step on the original polynomial and its backward error
// |p(z)| / sum |a_i| |z|^(n-i). Beyond the unit circle the polynomial is
// evaluated in powers of 1/z, so no power of z can overflow.
struct ZeroCheck {
    Complex step;
    double backward;
};

ZeroCheck CheckZero(const double* a, int n, Complex z) {
    Complex value = 0.0;
    Complex slope = 0.0;
    double size = 0.0;
    if (std::abs(z) <= 1.0) {
        const double r = std::abs(z);
        for (int i = 0; i <= n; ++i) {
            slope = slope * z + value;
            value = value * z + a[i];
            size = size * r + std::fabs(a[i]);
        }
        if (value == 0.0) return {0.0, 0.0};
        return {value / slope, std::abs(value) / size};
    }
    // q(y) = p(z) / z^n with y = 1/z; p / p' = z q / (n q - y q').
    const Complex y = 1.0 / z;
    const double r = std::abs(y);
    for (int i = n; i >= 0; --i) {
        slope = slope * y + value;
        value = value * y + a[i];
        size = size * r + std::fabs(a[i]);
    }
    if (value == 0.0) return {0.0, 0.0};
    return {z * value / (static_cast<double>(n) * value - y * slope), std::abs(value) / size};
}

// Backward errors at or below this are rounding: such zeros are left as found.
double RoundingLevel(int n) { return 4.0 * (n + 1) * kEta; }

// Refines the zeros found by deflation on the original coefficients (degree
// n): Newton steps with the other zeros divided out (Aberth's correction), so
// that two estimates never run to the same zero. Zeros already exact to
// rounding stay as they are and the others move in the whole plane (a real
// one starts just off the axis, so it can reach a complex zero). Afterwards a
// zero close to the axis becomes real and the others pair with their
// conjugates, each pair at the place of its first zero, the positive
// imaginary part first; when that cannot be done, or the worst backward
// error does not improve, the zeros stay as found. Each zero's backward
// error goes to `errors`.
void PolishZeros(const double* a, int n, int count, double* re, double* im, double* errors) {
    Complex z[MAXDEGREE];
    bool moves[MAXDEGREE];
    const double level = RoundingLevel(n);
    double worstBefore = 0.0;
    bool any = false;
    for (int j = 0; j < count; ++j) {
        z[j] = {re[j], im[j]};
        errors[j] = CheckZero(a, n, z[j]).backward;
        moves[j] = !(errors[j] <= level);
        any = any || moves[j];
        worstBefore = std::max(worstBefore, std::isnan(errors[j]) ? HUGE_VAL : errors[j]);
    }
    if (!any) return;
    for (int j = 0; j < count; ++j) {
        if (moves[j] && z[j].imag() == 0.0) z[j] += Complex(0.0, 1e-3 * std::max(std::abs(z[j]), 1e-300));
    }
    constexpr int kSweeps = 60;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        bool moved = false;
        for (int j = 0; j < count; ++j) {
            if (!moves[j]) continue;
            const ZeroCheck check = CheckZero(a, n, z[j]);
            if (check.backward <= 0.25 * level || !std::isfinite(check.backward)) continue;
            Complex others = 0.0;
            for (int i = 0; i < count; ++i) {
                if (i != j && z[i] != z[j]) others += 1.0 / (z[j] - z[i]);
            }
            const Complex w = check.step / (1.0 - check.step * others);
            if (!std::isfinite(w.real()) || !std::isfinite(w.imag())) continue;
            const Complex next = z[j] - w;
            if (next == z[j]) continue;
            z[j] = next;
            moved = moved || std::abs(w) > 4.0 * kEta * std::abs(next);
        }
        if (!moved) break;
    }
    // Real where the axis serves as well, else paired with the nearest
    // conjugate among the others.
    bool real[MAXDEGREE];
    int partner[MAXDEGREE];
    for (int j = 0; j < count; ++j) {
        partner[j] = -1;
        real[j] = z[j].imag() == 0.0;
        if (!real[j] && moves[j] && std::fabs(z[j].imag()) <= 1e-6 * std::abs(z[j])) {
            const double onAxis = CheckZero(a, n, z[j].real()).backward;
            real[j] = onAxis <= std::max(CheckZero(a, n, z[j]).backward, level);
        }
        if (real[j]) z[j] = z[j].real();
    }
    for (int j = 0; j < count; ++j) {
        if (real[j] || partner[j] >= 0 || z[j].imag() < 0.0) continue;
        int best = -1;
        for (int i = 0; i < count; ++i) {
            if (real[i] || partner[i] >= 0 || z[i].imag() > 0.0) continue;
            if (best < 0 || std::abs(z[i] - std::conj(z[j])) < std::abs(z[best] - std::conj(z[j]))) best = i;
        }
        if (best < 0) return;
        partner[j] = best;
        partner[best] = j;
    }
    double outRe[MAXDEGREE];
    double outIm[MAXDEGREE];
    bool placed[MAXDEGREE] = {};
    int at = 0;
    for (int j = 0; j < count; ++j) {
        if (placed[j]) continue;
        placed[j] = true;
        if (real[j]) {
            outRe[at] = z[j].real();
            outIm[at++] = 0.0;
            continue;
        }
        const int k = partner[j];
        if (k < 0) return;
        placed[k] = true;
        // Both members of a pair that did not move keep their exact values.
        const Complex upper = z[j].imag() > 0.0 ? z[j] : z[k];
        const Complex lower = z[j].imag() > 0.0 ? z[k] : z[j];
        const Complex mean = moves[j] || moves[k] ? 0.5 * (upper + std::conj(lower)) : upper;
        outRe[at] = mean.real();
        outIm[at++] = mean.imag();
        outRe[at] = mean.real();
        outIm[at++] = -mean.imag();
    }
    double after[MAXDEGREE];
    double worstAfter = 0.0;
    for (int j = 0; j < count; ++j) {
        after[j] = CheckZero(a, n, {outRe[j], outIm[j]}).backward;
        worstAfter = std::max(worstAfter, std::isnan(after[j]) ? HUGE_VAL : after[j]);
    }
    if (!(worstAfter < worstBefore)) return;
    std::copy(outRe, outRe + count, re);
    std::copy(outIm, outIm + count, im);
    std::copy(after, after + count, errors);
}

}  // namespace

namespace {

// The three stages with deflation, as published.
void FindZeros(const double* coefficients, int& degree, double* zerosReal, double* zerosImag) {
    if (degree > MAXDEGREE) {
        std::fputs("\nThe entered Degree is greater than MAXDEGREE. Exiting rpoly. No further action taken.\n", stdout);
        degree = -1;
        return;
    }
    // A negative degree would index before the coefficients: refused, as
    // degree 0 finds nothing.
    if (degree < 0) return;
    if (coefficients[0] == 0.0) {
        std::fputs("\nThe leading coefficient is zero. No further action taken. Program terminated.\n", stdout);
        degree = 0;
        return;
    }

    RootFinder finder;
    int n = degree;
    // Zeros at the origin.
    while (coefficients[n] == 0.0) {
        zerosReal[degree - n] = 0.0;
        zerosImag[degree - n] = 0.0;
        --n;
    }
    for (int i = 0; i <= n; ++i) finder.p[i] = coefficients[i];
    finder.n = n;
    finder.nn = n + 1;
    if (n < 1) return;

    double xx = 0.7071067811865476;
    double yy = -0.7071067811865476;
    while (finder.n > 2) {
        finder.Scale();
        const double bound = finder.LowerBound();
        finder.FirstKPolynomial();
        double saved[kWorkSize];
        for (int i = 0; i < finder.n; ++i) saved[i] = finder.k[i];

        int found = 0;
        for (int shift = 1; shift <= 20 && found == 0; ++shift) {
            // A double shift to a non-real point of modulus `bound` and its
            // conjugate, the direction turned by 94 degrees from the last one.
            const double turned = kRotationCos * xx - kRotationSin * yy;
            yy = kRotationSin * xx + kRotationCos * yy;
            xx = turned;
            const double sr = bound * xx;
            finder.u = -2.0 * sr;
            finder.v = bound;
            found = finder.FixedShiftStage(20 * shift, sr);
            if (found == 0)
                for (int i = 0; i < finder.n; ++i) finder.k[i] = saved[i];
        }
        if (found == 0) {
            std::fputs("\nFailure. No convergence after 20 shifts. Program terminated.\n", stdout);
            degree -= finder.n;
            return;
        }
        const int j = degree - finder.n;
        zerosReal[j] = finder.szr;
        zerosImag[j] = finder.szi;
        if (found == 2) {
            zerosReal[j + 1] = finder.lzr;
            zerosImag[j + 1] = finder.lzi;
        }
        // Deflate.
        finder.nn -= found;
        finder.n = finder.nn - 1;
        for (int i = 0; i < finder.nn; ++i) finder.p[i] = finder.qp[i];
    }

    if (finder.n == 1) {
        zerosReal[degree - 1] = -finder.p[1] / finder.p[0];
        zerosImag[degree - 1] = 0.0;
    } else {
        SolveQuadratic(finder.p[0], finder.p[1], finder.p[2], zerosReal[degree - 2], zerosImag[degree - 2],
                       zerosReal[degree - 1], zerosImag[degree - 1]);
    }
}

}  // namespace

void rpoly(const double* coefficients, int& degree, double* zerosReal, double* zerosImag, double* backwardErrors) {
    const int asked = degree;
    FindZeros(coefficients, degree, zerosReal, zerosImag);
    if (degree <= 0 || asked > MAXDEGREE) return;
    double errors[MAXDEGREE];
    PolishZeros(coefficients, asked, degree, zerosReal, zerosImag, errors);
    int doubtful = 0;
    for (int j = 0; j < degree; ++j) doubtful += !(errors[j] <= kDoubtfulBackwardError);
    if (backwardErrors) std::copy(errors, errors + degree, backwardErrors);
    if (doubtful > 0) {
        CPrint(stdout, "\nWarning: %d of the %d zeros keep a backward error above %.0e after polishing.\n", doubtful,
               degree, kDoubtfulBackwardError);
    }
}
