// The root finder against LAPACK's eigenvalues of the companion matrix, on the
// tool's polynomial, polynomials built from chosen roots and seeded random
// ones; its refusals and their messages.
#include <gtest/gtest.h>
#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <vector>

#include "math/PolynomialRootFinder.h"

namespace {

using Complex = std::complex<double>;

struct Found {
    int degree = 0;
    std::vector<Complex> zeros;
};

Found Solve(const std::vector<double>& coefficients, int degree = -2) {
    Found found;
    found.degree = degree == -2 ? static_cast<int>(coefficients.size()) - 1 : degree;
    std::vector<double> re(MAXDEGREE, 1e300), im(MAXDEGREE, 1e300);
    rpoly(coefficients.data(), found.degree, re.data(), im.data());
    for (int j = 0; j < found.degree; ++j) found.zeros.emplace_back(re[j], im[j]);
    return found;
}

// The independent oracle: eigenvalues of the companion matrix.
std::vector<Complex> CompanionZeros(const std::vector<double>& c) {
    const int n = static_cast<int>(c.size()) - 1;
    std::vector<double> m(n * n, 0.0);  // column-major
    for (int j = 0; j < n; ++j) m[j * n] = -c[j + 1] / c[0];
    for (int i = 1; i < n; ++i) m[(i - 1) * n + i] = 1.0;
    std::vector<double> wr(n), wi(n);
    EXPECT_EQ(LAPACKE_dgeev(LAPACK_COL_MAJOR, 'N', 'N', n, m.data(), n, wr.data(), wi.data(), nullptr, 1, nullptr, 1),
              0);
    std::vector<Complex> zeros;
    for (int j = 0; j < n; ++j) zeros.emplace_back(wr[j], wi[j]);
    return zeros;
}

// Pairs each zero with the nearest oracle zero not yet taken; the largest
// distance relative to the zero's modulus.
double WorstMatch(const std::vector<Complex>& zeros, std::vector<Complex> oracle) {
    EXPECT_EQ(zeros.size(), oracle.size());
    double worst = 0.0;
    for (const Complex& z : zeros) {
        auto nearest = std::min_element(oracle.begin(), oracle.end(), [&](const Complex& a, const Complex& b) {
            return std::abs(a - z) < std::abs(b - z);
        });
        if (nearest == oracle.end()) return HUGE_VAL;
        worst = std::max(worst, std::abs(*nearest - z) / std::max(std::abs(z), 1e-300));
        oracle.erase(nearest);
    }
    return worst;
}

// |p(z)| / sum |a_i| |z|^i.
double BackwardError(const std::vector<double>& c, Complex z) {
    Complex value = 0.0;
    double scale = 0.0;
    for (double a : c) {
        value = value * z + a;
        scale = scale * std::abs(z) + std::abs(a);
    }
    return std::abs(value) / scale;
}

void ExpectPairsAdjacent(const std::vector<Complex>& zeros) {
    for (std::size_t j = 0; j < zeros.size(); ++j) {
        if (zeros[j].imag() == 0.0) continue;
        ASSERT_GT(zeros[j].imag(), 0.0) << "zero " << j << " starts a pair with its negative imaginary part";
        ASSERT_LT(j + 1, zeros.size());
        EXPECT_EQ(zeros[j + 1], std::conj(zeros[j])) << "zero " << j;
        ++j;
    }
}

// The coefficients of the product of (z - r) over the roots, highest power first.
std::vector<double> FromRoots(const std::vector<Complex>& roots) {
    std::vector<Complex> c{1.0};
    for (const Complex& r : roots) {
        c.push_back(0.0);
        for (std::size_t i = c.size() - 1; i > 0; --i) c[i] -= r * c[i - 1];
    }
    std::vector<double> real;
    for (const Complex& x : c) real.push_back(x.real());
    return real;
}

const std::vector<double> kToolPolynomial = {5, -2, 11, -500, 32, -2, 11, -500, 32};

TEST(RootFinder, ToolPolynomialInTheOrderFound) {
    testing::internal::CaptureStdout();
    const Found found = Solve(kToolPolynomial);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(found.degree, 8);
    const Complex expected[] = {{0.0641, 0},       {-0.7095, 0.7071}, {-0.7095, -0.7071}, {0.7045, 0.7072},
                                {0.7045, -0.7072}, {4.5973, 0},       {-2.1257, 4.1482},  {-2.1257, -4.1482}};
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(found.zeros[j].real(), expected[j].real(), 5e-5) << j;
        EXPECT_NEAR(found.zeros[j].imag(), expected[j].imag(), 5e-5) << j;
    }
    // Each within 1e-10 of an eigenvalue of the companion matrix.
    const std::vector<Complex> oracle = CompanionZeros(kToolPolynomial);
    for (const Complex& z : found.zeros) {
        double nearest = HUGE_VAL;
        for (const Complex& w : oracle) nearest = std::min(nearest, std::abs(w - z));
        EXPECT_LE(nearest, 1e-10) << z;
    }
    ExpectPairsAdjacent(found.zeros);
}

TEST(RootFinder, ClosedFormulaAndZerosAtTheOrigin) {
    const Found pair = Solve({1, 0, 1});
    ASSERT_EQ(pair.degree, 2);
    EXPECT_EQ(pair.zeros[0].real(), 0.0);
    EXPECT_TRUE(std::signbit(pair.zeros[0].real()));
    EXPECT_TRUE(std::signbit(pair.zeros[1].real()));
    EXPECT_EQ(pair.zeros[0].imag(), 1.0);
    EXPECT_EQ(pair.zeros[1].imag(), -1.0);

    const Found cube = Solve({1, 0, 0, 0});
    ASSERT_EQ(cube.degree, 3);
    for (const Complex& z : cube.zeros) EXPECT_EQ(z, Complex(0, 0));

    // Zeros at the origin come first, then the rest; a linear polynomial is closed.
    const Found mixed = Solve({2, -6, 0, 0});
    ASSERT_EQ(mixed.degree, 3);
    EXPECT_EQ(mixed.zeros[0], Complex(0, 0));
    EXPECT_EQ(mixed.zeros[1], Complex(0, 0));
    EXPECT_EQ(mixed.zeros[2], Complex(3, 0));
}

TEST(RootFinder, RefusalsAndTheirMessages) {
    const struct {
        std::vector<double> coefficients;
        int degree;
        int after;
        const char* message;
    } cases[] = {
        {std::vector<double>(102, 1.0), 101, -1,
         "\nThe entered Degree is greater than MAXDEGREE. Exiting rpoly. No further action taken.\n"},
        {{0, 1, 2}, 2, 0, "\nThe leading coefficient is zero. No further action taken. Program terminated.\n"},
        {{4}, 0, 0, ""},
        {{1, 2}, -3, -3, ""},  // a negative degree reads nothing
    };
    for (const auto& c : cases) {
        std::vector<double> re(MAXDEGREE, 7.0), im(MAXDEGREE, 7.0);
        int degree = c.degree;
        testing::internal::CaptureStdout();
        rpoly(c.coefficients.data() + (c.degree < 0 ? 1 : 0), degree, re.data(), im.data());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.degree;
        EXPECT_EQ(degree, c.after);
        EXPECT_EQ(re[0], 7.0);
        EXPECT_EQ(im[0], 7.0);
    }
    // Degree 100 is taken (a hundred deflations on the unit circle cost digits).
    std::vector<double> big(101, 0.0);
    big[0] = 1.0;
    big[100] = -1.0;
    const Found unity = Solve(big);
    EXPECT_EQ(unity.degree, 100);
    for (const Complex& z : unity.zeros) EXPECT_NEAR(std::abs(z), 1.0, 1e-4);
}

// Roots near the unit circle, conjugate pairs and a real root for odd degree.
std::vector<Complex> SpreadRoots(int degree, std::mt19937& random) {
    std::uniform_real_distribution<double> radius(0.7, 1.4), jitter(-0.2, 0.2);
    std::vector<Complex> roots;
    const int pairs = degree / 2;
    for (int k = 0; k < pairs; ++k) {
        const Complex r = std::polar(radius(random), (k + 0.5 + jitter(random)) * 3.14159265358979 / (pairs + 0.5));
        roots.push_back(r);
        roots.push_back(std::conj(r));
    }
    if (degree % 2) roots.emplace_back(-radius(random), 0.0);
    return roots;
}

struct BuiltCase {
    const char* name;
    std::vector<Complex> simple;                    // checked one by one
    std::vector<std::pair<Complex, int>> repeated;  // a root and its multiplicity
};

void CheckBuilt(const BuiltCase& c) {
    std::vector<Complex> roots = c.simple;
    for (const auto& [root, m] : c.repeated) roots.insert(roots.end(), m, root);
    const std::vector<double> coefficients = FromRoots(roots);
    const int n = static_cast<int>(roots.size());
    const Found found = Solve(coefficients);
    ASSERT_EQ(found.degree, n) << c.name;
    ExpectPairsAdjacent(found.zeros);
    for (const Complex& z : found.zeros) EXPECT_LE(BackwardError(coefficients, z), 1e-10) << c.name << " " << z;

    std::vector<Complex> left = found.zeros;
    for (const auto& [root, m] : c.repeated) {
        // The m zeros nearest the root; their mean is well conditioned.
        std::sort(left.begin(), left.end(),
                  [&](const Complex& a, const Complex& b) { return std::abs(a - root) < std::abs(b - root); });
        Complex mean = 0.0;
        for (int i = 0; i < m; ++i) mean += left[i];
        mean /= static_cast<double>(m);
        EXPECT_LE(std::abs(mean - root), 1e-9) << c.name << " cluster at " << root;
        left.erase(left.begin(), left.begin() + m);
    }
    for (const Complex& r : c.simple) {
        double nearest = HUGE_VAL;
        for (const Complex& z : left) nearest = std::min(nearest, std::abs(z - r));
        EXPECT_LE(nearest, 1e-9 * std::abs(r)) << c.name << " root " << r;
    }
    // Vieta: the sum and the product of the zeros.
    Complex sum = 0.0, product = 1.0;
    for (const Complex& z : found.zeros) {
        sum += z;
        product *= z;
    }
    const double expectedSum = -coefficients[1];
    const double expectedProduct = (n % 2 ? -1.0 : 1.0) * coefficients[n];
    EXPECT_LE(std::abs(sum - expectedSum), 1e-9 * std::max(1.0, std::abs(expectedSum))) << c.name;
    EXPECT_LE(std::abs(product - expectedProduct), 1e-9 * std::abs(expectedProduct)) << c.name;
}

TEST(RootFinder, PolynomialsFromChosenRoots) {
    std::mt19937 random(18107);
    std::vector<BuiltCase> cases;
    for (int degree = 2; degree <= 30; ++degree) cases.push_back({"spread", SpreadRoots(degree, random), {}});
    cases.push_back({"real", {1.0, -2.0, 3.5, -0.25, 0.5}, {}});
    cases.push_back({"clustered", {1.0, 1.01, 1.02, -3.0, {0.5, 2.0}, {0.5, -2.0}}, {}});
    cases.push_back({"double", {-1.5, {0.0, 1.0}, {0.0, -1.0}}, {{2.0, 2}}});
    cases.push_back({"triple and double", {4.0}, {{1.0, 3}, {-2.0, 2}}});
    cases.push_back({"repeated pair", {0.3}, {{{1.0, 1.0}, 2}, {{1.0, -1.0}, 2}}});
    for (const BuiltCase& c : cases) CheckBuilt(c);
}

TEST(RootFinder, SeededRandomPolynomialsMatchTheCompanionMatrix) {
    std::mt19937 random(493);
    std::uniform_int_distribution<int> degrees(1, 30);
    std::normal_distribution<double> coefficient(0.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<double> c(degrees(random) + 1);
        for (double& a : c) a = coefficient(random);
        const Found found = Solve(c);
        ASSERT_EQ(found.degree, static_cast<int>(c.size()) - 1) << "trial " << trial;
        EXPECT_LE(WorstMatch(found.zeros, CompanionZeros(c)), 1e-8) << "trial " << trial;
    }
}

}  // namespace
