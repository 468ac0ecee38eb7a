#include "tin/TinPredicates.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// ---- expansion arithmetic ----
// An expansion is an array of doubles, non-overlapping and ordered by
// increasing magnitude, whose exact sum is the value; zeros are dropped.


inline void TwoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

inline void TwoDiff(double a, double b, double& x, double& y) {
    x = a - b;
    const double bv = a - x;
    const double av = x + bv;
    y = (a - av) + (bv - b);
}

inline void TwoProduct(double a, double b, double& x, double& y) {
    x = a * b;
    y = std::fma(a, b, -x);
}

// h = e + f: the components merged by magnitude, then summed from the
// smallest up with exact two-sums, zeros dropped; h may not alias e or f.
// Returns the length of h (at most ne + nf).
int Sum(const double* e, int ne, const double* f, int nf, double* h) {
    if (ne + nf == 0) return 0;
    // Merge into h first (it has room for both).
    int ei = 0, fi = 0, gn = 0;
    while (ei < ne || fi < nf) {
        const bool takeE = fi >= nf || (ei < ne && std::fabs(e[ei]) < std::fabs(f[fi]));
        h[gn++] = takeE ? e[ei++] : f[fi++];
    }
    double q = h[0];
    int hn = 0;
    for (int i = 1; i < gn; ++i) {
        double qnew, hh;
        TwoSum(q, h[i], qnew, hh);
        q = qnew;
        if (hh != 0.0) h[hn++] = hh;
    }
    if (q != 0.0 || hn == 0) h[hn++] = q;
    return hn;
}

// h = e * b (scale expansion with zero elimination); at most 2 ne long.
int Scale(const double* e, int ne, double b, double* h) {
    if (ne == 0 || b == 0.0) return 0;
    double q, hh, product1, product0, sum;
    int hn = 0;
    TwoProduct(e[0], b, q, hh);
    if (hh != 0.0) h[hn++] = hh;
    for (int i = 1; i < ne; ++i) {
        TwoProduct(e[i], b, product1, product0);
        TwoSum(q, product0, sum, hh);
        if (hh != 0.0) h[hn++] = hh;
        TwoSum(product1, sum, q, hh);
        if (hh != 0.0) h[hn++] = hh;
    }
    if (q != 0.0 || hn == 0) h[hn++] = q;
    return hn;
}

// A small exact number of bounded length.
template <int N>
struct Exp {
    double v[N];
    int n = 0;
};

template <int NA, int NB, int NC>
void Add(const Exp<NA>& a, const Exp<NB>& b, Exp<NC>& c) {
    static_assert(NC >= NA + NB);
    c.n = Sum(a.v, a.n, b.v, b.n, c.v);
}

template <int NA, int NB, int NC>
void Mul(const Exp<NA>& a, const Exp<NB>& b, Exp<NC>& c) {
    static_assert(NC >= 2 * NA * NB);
    c.n = 0;
    double part[2 * NA];
    double acc[NC];
    for (int j = 0; j < b.n; ++j) {
        const int np = Scale(a.v, a.n, b.v[j], part);
        const int nn = Sum(c.v, c.n, part, np, acc);
        for (int i = 0; i < nn; ++i) c.v[i] = acc[i];
        c.n = nn;
    }
}

template <int N>
void Negate(Exp<N>& a) {
    for (int i = 0; i < a.n; ++i) a.v[i] = -a.v[i];
}

template <int N>
int SignOf(const Exp<N>& a) {
    if (a.n == 0) return 0;
    const double top = a.v[a.n - 1];
    return (top > 0.0) - (top < 0.0);
}

Exp<2> Diff(double a, double b) {
    Exp<2> d;
    double x, y;
    TwoDiff(a, b, x, y);
    if (y != 0.0) d.v[d.n++] = y;
    if (x != 0.0) d.v[d.n++] = x;
    return d;
}

int OrientExact(double ax, double ay, double bx, double by, double cx, double cy) {
    const Exp<2> acx = Diff(ax, cx), acy = Diff(ay, cy), bcx = Diff(bx, cx), bcy = Diff(by, cy);
    Exp<8> left, right;
    Mul(acx, bcy, left);
    Mul(acy, bcx, right);
    Negate(right);
    Exp<16> det;
    Add(left, right, det);
    return SignOf(det);
}

// ax by - bx ay over exact differences.
Exp<16> Cross(const Exp<2>& ax, const Exp<2>& ay, const Exp<2>& bx, const Exp<2>& by) {
    Exp<8> l, r;
    Mul(ax, by, l);
    Mul(bx, ay, r);
    Negate(r);
    Exp<16> c;
    Add(l, r, c);
    return c;
}

Exp<16> Lift(const Exp<2>& x, const Exp<2>& y) {
    Exp<8> xx, yy;
    Mul(x, x, xx);
    Mul(y, y, yy);
    Exp<16> s;
    Add(xx, yy, s);
    return s;
}

int InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const Exp<2> adx = Diff(ax, dx), ady = Diff(ay, dy);
    const Exp<2> bdx = Diff(bx, dx), bdy = Diff(by, dy);
    const Exp<2> cdx = Diff(cx, dx), cdy = Diff(cy, dy);
    const Exp<16> bc = Cross(bdx, bdy, cdx, cdy);
    const Exp<16> ca = Cross(cdx, cdy, adx, ady);
    const Exp<16> ab = Cross(adx, ady, bdx, bdy);
    const Exp<16> la = Lift(adx, ady), lb = Lift(bdx, bdy), lc = Lift(cdx, cdy);
    Exp<512> ta, tb, tc;
    Mul(la, bc, ta);
    Mul(lb, ca, tb);
    Mul(lc, ab, tc);
    Exp<1024> tab;
    Add(ta, tb, tab);
    Exp<1536> det;
    Add(tab, tc, det);
    return SignOf(det);
}

// ---- exact-in-doubles certificate ----
// When every difference is exact and all are whole multiples of one power of
// two u with at most `bits` bits, every product and sum of the determinant
// is a whole multiple of a power of u below 2^53 of it: the plain evaluation
// is then exact and its sign final. Integer grids (at any offset) and
// binary-fraction coordinates pass; they are also where the filter fails
// most, on collinear and co-circular points whose determinant is zero.

inline bool ExactDiff(double a, double b, double d) {
    const double bv = a - d;
    const double av = d + bv;
    return (a - av) + (bv - b) == 0.0;
}

template <int N>
bool SmallMultiples(const double (&d)[N], int bits) {
    // The differences are finite here (their products were): a plain
    // comparison, not the library's call that also orders NaNs.
    double m = 0.0;
    for (double v : d) {
        const double a = std::fabs(v);
        m = a > m ? a : m;
    }
    if (m == 0.0) return true;
    // m < 2^e; far from the exponent limits, so powers of u stay normal.
    const int e = static_cast<int>((std::bit_cast<uint64_t>(m) >> 52) & 0x7FF) - 1022;
    if (e < -200 || e > 200) return false;
    const double scale = std::bit_cast<double>(static_cast<uint64_t>(1023 + bits - e) << 52);
    for (double v : d) {
        // Exact, |q| < 2^bits, unless a tiny v underflows (then not a multiple).
        const double q = v * scale;
        if (q != static_cast<double>(static_cast<int64_t>(q)) || (q == 0.0 && v != 0.0)) return false;
    }
    return true;
}

}  // namespace

int TinOrientRest(double ax, double ay, double bx, double by, double cx, double cy, double det) {
    if (!std::isfinite(det)) return (det > 0.0) - (det < 0.0);
    // Products below 2^50 units, their difference below 2^51.
    const double d[4] = {ax - cx, bx - cx, ay - cy, by - cy};
    if (ExactDiff(ax, cx, d[0]) && ExactDiff(bx, cx, d[1]) && ExactDiff(ay, cy, d[2]) && ExactDiff(by, cy, d[3]) &&
        SmallMultiples(d, 25)) {
        return (det > 0.0) - (det < 0.0);
    }
    return OrientExact(ax, ay, bx, by, cx, cy);
}

int TinInCircleRest(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy, double det,
                    double permanent) {
    if (!std::isfinite(permanent)) return (det > 0.0) - (det < 0.0);
    // Differences below 2^12 units: lifts and cross terms below 2^25, the
    // three products below 2^50, the determinant below 2^52.
    const double d[6] = {ax - dx, bx - dx, cx - dx, ay - dy, by - dy, cy - dy};
    if (ExactDiff(ax, dx, d[0]) && ExactDiff(bx, dx, d[1]) && ExactDiff(cx, dx, d[2]) && ExactDiff(ay, dy, d[3]) &&
        ExactDiff(by, dy, d[4]) && ExactDiff(cy, dy, d[5]) && SmallMultiples(d, 12)) {
        return (det > 0.0) - (det < 0.0);
    }
    return InCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}
