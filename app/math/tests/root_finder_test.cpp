// The root finder against LAPACK's eigenvalues of the companion matrix, on the
// tool's polynomial, polynomials built from chosen roots and seeded random
// ones; its refusals and their messages.
#include <gtest/gtest.h>
#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "math/PolynomialRootFinder.h"

namespace {

using Complex = std::complex<double>;

// The outcome of one rpoly call: the degree as the call left it, and that many zeros in the order
// they were found.
struct Found {
    int degree = 0;
    std::vector<Complex> zeros;
};

// The default degree -2 means one less than the number of coefficients, so -2 itself cannot be
// passed on to rpoly. The call changes found.degree, and a refusal leaves it at zero or below, so
// the loop then adds no zeros.
Found Solve(const std::vector<double>& coefficients, int degree = -2) {
    Found found;
    found.degree = degree == -2 ? static_cast<int>(coefficients.size()) - 1 : degree;
    // The filler 1e300 makes a slot that rpoly left unwritten stand out as an absurd zero, where 0
    // could pass for a real one.
    std::vector<double> re(MAXDEGREE, 1e300), im(MAXDEGREE, 1e300);
    rpoly(coefficients.data(), found.degree, re.data(), im.data());
    for (int j = 0; j < found.degree; ++j) found.zeros.emplace_back(re[j], im[j]);
    return found;
}

// The independent oracle: eigenvalues of the companion matrix.
std::vector<Complex> CompanionZeros(const std::vector<double>& c) {
    // Coefficients run from the highest power down, as rpoly takes them, and c[0] must not be zero
    // because the first row is divided by it.
    const int n = static_cast<int>(c.size()) - 1;
    std::vector<double> m(n * n, 0.0);  // column-major
    // Row 0 of column j. For z^2 - 3z + 2 the first row is 3, -2 and the row below is 1, 0, whose
    // eigenvalues are 1 and 2.
    for (int j = 0; j < n; ++j) m[j * n] = -c[j + 1] / c[0];
    for (int i = 1; i < n; ++i) m[(i - 1) * n + i] = 1.0;
    std::vector<double> wr(n), wi(n);
    // Only eigenvalues are asked for, so the eigenvector arrays may be null. The call overwrites
    // m. A result above 0 means that the iteration did not converge and the oracle is not usable.
    EXPECT_EQ(LAPACKE_dgeev(LAPACK_COL_MAJOR, 'N', 'N', n, m.data(), n, wr.data(), wi.data(), nullptr, 1, nullptr, 1),
              0);
    std::vector<Complex> zeros;
    for (int j = 0; j < n; ++j) zeros.emplace_back(wr[j], wi[j]);
    return zeros;
}

// Pairs each zero with the nearest oracle zero not yet taken; the largest
// distance relative to the zero's modulus.
double WorstMatch(const std::vector<Complex>& zeros, std::vector<Complex> oracle) {
    // The oracle is taken by value because matched entries are erased from it. The matching is
    // greedy, in the order of zeros, which serves as long as errors are far smaller than the gaps
    // between zeros.
    EXPECT_EQ(zeros.size(), oracle.size());
    double worst = 0.0;
    for (const Complex& z : zeros) {
        auto nearest = std::min_element(oracle.begin(), oracle.end(), [&](const Complex& a, const Complex& b) {
            return std::abs(a - z) < std::abs(b - z);
        });
        // More zeros than oracle entries: the infinite result fails whatever tolerance the caller
        // compares it with.
        if (nearest == oracle.end()) return HUGE_VAL;
        // The floor of 1e-300 keeps a zero at the origin from dividing by 0.
        worst = std::max(worst, std::abs(*nearest - z) / std::max(std::abs(z), 1e-300));
        // Each oracle zero serves once, so two computed zeros cannot both claim the same one and
        // hide a missing neighbour.
        oracle.erase(nearest);
    }
    return worst;
}

// |p(z)| / sum |a_i| |z|^i.
double BackwardError(const std::vector<double>& c, Complex z) {
    // Horner's scheme, with the same recurrence on absolute values for the scale. For 1, -3, 2 at
    // z = 2 the value runs 1, -1, 0 and the scale 1, 5, 12, giving 0 / 12.
    Complex value = 0.0;
    double scale = 0.0;
    for (double a : c) {
        value = value * z + a;
        scale = scale * std::abs(z) + std::abs(a);
    }
    return std::abs(value) / scale;
}

// Checks the order callers rely on: a complex zero with positive imaginary part, directly followed
// by its exact conjugate. A real zero must have an imaginary part of exactly 0. A failed ASSERT
// here leaves this function only; the calling test goes on.
void ExpectPairsAdjacent(const std::vector<Complex>& zeros) {
    for (std::size_t j = 0; j < zeros.size(); ++j) {
        if (zeros[j].imag() == 0.0) continue;
        ASSERT_GT(zeros[j].imag(), 0.0) << "zero " << j << " starts a pair with its negative imaginary part";
        // Must hold before zeros[j + 1] is read below.
        ASSERT_LT(j + 1, zeros.size());
        EXPECT_EQ(zeros[j + 1], std::conj(zeros[j])) << "zero " << j;
        // Steps over the partner, whose negative imaginary part would otherwise fail as the start
        // of a pair.
        ++j;
    }
}

// The coefficients of the product of (z - r) over the roots, highest power first.
std::vector<double> FromRoots(const std::vector<Complex>& roots) {
    // Starts from the constant 1 and multiplies in one root at a time, so the result is monic.
    // Roots 1 and 2 give {1}, {1, -1}, {1, -3, 2}.
    std::vector<Complex> c{1.0};
    for (const Complex& r : roots) {
        c.push_back(0.0);
        // Runs from the end down because c[i - 1] must still hold its value from before this root.
        for (std::size_t i = c.size() - 1; i > 0; --i) c[i] -= r * c[i - 1];
    }
    std::vector<double> real;
    // Dropping the imaginary parts is right only when every complex root comes with its conjugate;
    // what is dropped is then rounding.
    for (const Complex& x : c) real.push_back(x.real());
    return real;
}

const std::vector<double> kToolPolynomial = {5, -2, 11, -500, 32, -2, 11, -500, 32};

// Compares position by position, so a change in the order in which rpoly finds the zeros fails
// here even if their values stay right.
TEST(RootFinder, ToolPolynomialInTheOrderFound) {
    testing::internal::CaptureStdout();
    const Found found = Solve(kToolPolynomial);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(found.degree, 8);
    // Given to four decimals, hence the tolerance of 5e-5, half a unit of the last place.
    const Complex expected[] = {{0.0641, 0},       {-0.7095, 0.7071}, {-0.7095, -0.7071}, {0.7045, 0.7072},
                                {0.7045, -0.7072}, {4.5973, 0},       {-2.1257, 4.1482},  {-2.1257, -4.1482}};
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(found.zeros[j].real(), expected[j].real(), 5e-5) << j;
        EXPECT_NEAR(found.zeros[j].imag(), expected[j].imag(), 5e-5) << j;
    }
    // Each within 1e-10 of an eigenvalue of the companion matrix.
    const std::vector<Complex> oracle = CompanionZeros(kToolPolynomial);
    // Here the oracle zeros are not used up; the comparison by position above already tells the
    // zeros apart.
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
    // -0.0 compares equal to 0.0, so the sign of the zero real part has to be asked for
    // separately.
    EXPECT_TRUE(std::signbit(pair.zeros[0].real()));
    EXPECT_TRUE(std::signbit(pair.zeros[1].real()));
    EXPECT_EQ(pair.zeros[0].imag(), 1.0);
    EXPECT_EQ(pair.zeros[1].imag(), -1.0);

    const Found cube = Solve({1, 0, 0, 0});
    ASSERT_EQ(cube.degree, 3);
    for (const Complex& z : cube.zeros) EXPECT_EQ(z, Complex(0, 0));

    // Zeros at the origin come first, then the rest; a linear polynomial is closed.
    const Found mixed = Solve({2, -6, 0, 0});
    // 2z^3 - 6z^2 is 2z^2 (z - 3): two zeros at the origin, then 3, all expected exactly.
    ASSERT_EQ(mixed.degree, 3);
    EXPECT_EQ(mixed.zeros[0], Complex(0, 0));
    EXPECT_EQ(mixed.zeros[1], Complex(0, 0));
    EXPECT_EQ(mixed.zeros[2], Complex(3, 0));
}

TEST(RootFinder, RefusalsAndTheirMessages) {
    const struct {
        std::vector<double> coefficients;
        int degree;
        // What the degree argument holds after the call: -1 for a degree that is too large, 0 for
        // a zero leading coefficient, and otherwise the value passed in.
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
        // The filler 7.0 shows whether a refused call wrote to the result arrays; the first slot
        // of each is looked at.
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
    // z^100 - 1, whose hundred zeros all have modulus 1, so the modulus can be checked without an
    // oracle.
    big[0] = 1.0;
    big[100] = -1.0;
    const Found unity = Solve(big);
    EXPECT_EQ(unity.degree, 100);
    for (const Complex& z : unity.zeros) EXPECT_NEAR(std::abs(z), 1.0, 1e-4);
}

// Roots near the unit circle, conjugate pairs and a real root for odd degree.
std::vector<Complex> SpreadRoots(int degree, std::mt19937& random) {
    // The angular jitter of at most 0.2 of a step keeps neighbouring pairs at least 0.6 of a step
    // apart and off the real axis. With 15 pairs the largest angle is 14.7 / 15.5 of pi.
    std::uniform_real_distribution<double> radius(0.7, 1.4), jitter(-0.2, 0.2);
    std::vector<Complex> roots;
    const int pairs = degree / 2;
    for (int k = 0; k < pairs; ++k) {
        const Complex r = std::polar(radius(random), (k + 0.5 + jitter(random)) * 3.14159265358979 / (pairs + 0.5));
        roots.push_back(r);
        roots.push_back(std::conj(r));
    }
    // The root left over is real and negative, between -1.4 and -0.7.
    if (degree % 2) roots.emplace_back(-radius(random), 0.0);
    return roots;
}

// Complex roots must be listed together with their conjugates, in either list, since FromRoots
// keeps real parts only.
struct BuiltCase {
    const char* name;
    std::vector<Complex> simple;                    // checked one by one
    std::vector<std::pair<Complex, int>> repeated;  // a root and its multiplicity
};

// Simple roots are compared one by one, but a multiple root is judged by the mean of its cluster:
// rounding in the coefficients splits it into zeros much further off than the rounding itself.
void CheckBuilt(const BuiltCase& c) {
    std::vector<Complex> roots = c.simple;
    for (const auto& [root, m] : c.repeated) roots.insert(roots.end(), m, root);
    const std::vector<double> coefficients = FromRoots(roots);
    const int n = static_cast<int>(roots.size());
    const Found found = Solve(coefficients);
    ASSERT_EQ(found.degree, n) << c.name;
    ExpectPairsAdjacent(found.zeros);
    // The backward error stays small even for the scattered zeros of a multiple root, so this
    // limit applies to all of them.
    for (const Complex& z : found.zeros) EXPECT_LE(BackwardError(coefficients, z), 1e-10) << c.name << " " << z;

    // Clusters are taken out first, so the simple roots are then compared with the remaining zeros
    // only.
    std::vector<Complex> left = found.zeros;
    for (const auto& [root, m] : c.repeated) {
        // The m zeros nearest the root; their mean is well conditioned.
        std::sort(left.begin(), left.end(),
                  [&](const Complex& a, const Complex& b) { return std::abs(a - root) < std::abs(b - root); });
        // The split parts lie around the root and their deviations cancel to first order: 2 + d
        // and 2 - d have the mean 2.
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
    // Holds because FromRoots gives a leading coefficient of 1. Roots 1 and 2 give {1, -3, 2}: sum
    // 3, product 2. For an odd degree the constant term has the opposite sign of the product.
    const double expectedSum = -coefficients[1];
    const double expectedProduct = (n % 2 ? -1.0 : 1.0) * coefficients[n];
    // The limit does not shrink below 1e-9, since the sum may nearly cancel to 0.
    EXPECT_LE(std::abs(sum - expectedSum), 1e-9 * std::max(1.0, std::abs(expectedSum))) << c.name;
    EXPECT_LE(std::abs(product - expectedProduct), 1e-9 * std::abs(expectedProduct)) << c.name;
}

TEST(RootFinder, PolynomialsFromChosenRoots) {
    std::mt19937 random(18107);
    std::vector<BuiltCase> cases;
    // One generator runs through all degrees, so adding or removing a degree changes the roots of
    // those after it.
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
        // The degree is drawn before its coefficients, from 1 to 30, so the count is 2 to 31.
        std::vector<double> c(degrees(random) + 1);
        for (double& a : c) a = coefficient(random);
        const Found found = Solve(c);
        ASSERT_EQ(found.degree, static_cast<int>(c.size()) - 1) << "trial " << trial;
        EXPECT_LE(WorstMatch(found.zeros, CompanionZeros(c)), 1e-8) << "trial " << trial;
    }
}

// Near-normal coefficients from a generator of the test's own (splitmix64;
// each coefficient the sum of twelve uniforms less 6), the same on every
// machine.
std::vector<double> GeneratedCoefficients(int degree, uint64_t seed) {
    // Advances the function's own copy of seed, so each call with the same arguments starts the
    // sequence afresh.
    auto next = [&seed] {
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    std::vector<double> c(degree + 1);
    for (double& a : c) {
        double sum = 0.0;
        // The shift leaves 53 bits, which a double holds exactly; scaled by 2^-53 they lie in [0,
        // 1).
        for (int i = 0; i < 12; ++i) sum += static_cast<double>(next() >> 11) * 0x1p-53;
        // Twelve such uniforms have mean 6 and variance 12 / 12 = 1, so the result has mean 0 and
        // variance 1.
        a = sum - 6.0;
    }
    return c;
}

// The zeros of the degree-80 polynomial of seed 1788 in the upper half plane
// and on the real axis, to 60 digits (mpmath's polyroots) and rounded. Its
// deflation alone left 75 zeros off by up to 1.4 relative.
const Complex kDegree80Zeros[] = {
    {-1.0629256295131215, 0.073250237875339907},
    {-1.0430008989113682, 0.29912024824193162},
    {-0.963184668821917, 0.10421893004158737},
    {-0.94495894971685113, 0.3402542105676078},
    {-0.9439537738840037, 0.21272658458899735},
    {-0.91733912112563964, 0.73980191274951879},
    {-0.89061863015466869, 0.50154479147284758},
    {-0.8657629627322313, 0.41309961824400065},
    {-0.80047062647396494, 0.58606268416229834},
    {-0.69841945451608034, 1.0445185991857449},
    {-0.67657008116895634, 0.67632287978926031},
    {-0.66688369382944623, 0.74281361177855465},
    {-0.590987092325436, 0.80456078498818806},
    {-0.49208829278151184, 0.88368590928097612},
    {-0.43572635220645001, 0.99445859386279833},
    {-0.36574364962013811, 0.93193383655828965},
    {-0.25284671765323874, 0.94742624368152073},
    {-0.14557409091938037, 0.95451636022741493},
    {-0.14257593853021608, 0},
    {-0.090686870553535567, 1.0132580477927344},
    {0.0027113055224085754, 1.0410589118385978},
    {0.11044732922111368, 0.97056909785645673},
    {0.13942985617099105, 1.1021805531276778},
    {0.22640710056807603, 0.92381814812507856},
    {0.32290464030541388, 1.0793282938614615},
    {0.33458054897281092, 0.9678268464665335},
    {0.41234310304592997, 0.90633805278710278},
    {0.53537519468002936, 0.86940584314184421},
    {0.54518918914659686, 0.79525057882658556},
    {0.64602470893150798, 0.76117713975612733},
    {0.73541383660137194, 0.69495097171172449},
    {0.75535187703347451, 0.62843320335571662},
    {0.82218335350987704, 0.58936469580089812},
    {0.88536879019327652, 0.50512557835662319},
    {0.91781539664697998, 0.40346778597093313},
    {0.92870498568033688, 0.35463535591273831},
    {0.96478772026892679, 0.25818293907383644},
    {0.97595311080980651, 0.12799536099593736},
    {1.0117382486357807, 0.09109745257974039},
    {1.0484188070163574, 0},
    {1.949525220912798, 0},
    {2.1034746269847195, 0},
};

TEST(RootFinder, Degree80FixtureIsPolishedOnTheOriginal) {
    const std::vector<double> c = GeneratedCoefficients(80, 1788);
    // Compared exactly: the stored zeros belong to these very coefficients, and a generator that
    // differs would make the later comparisons meaningless.
    ASSERT_EQ(c[0], -0.16926121194934662);  // the generator as the reference saw it
    std::vector<Complex> reference;
    // The table's 42 rows are 38 upper halves of pairs and 4 real zeros: 2 * 38 + 4 = 80.
    for (const Complex& z : kDegree80Zeros) {
        reference.push_back(z);
        if (z.imag() != 0.0) reference.push_back(std::conj(z));
    }
    ASSERT_EQ(reference.size(), 80u);
    std::vector<double> re(MAXDEGREE), im(MAXDEGREE), errors(MAXDEGREE, -1.0);
    int degree = 80;
    testing::internal::CaptureStdout();
    // Called directly because Solve does not pass the array for the error of each zero.
    rpoly(c.data(), degree, re.data(), im.data(), errors.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(degree, 80);
    std::vector<Complex> zeros;
    for (int j = 0; j < degree; ++j) {
        zeros.emplace_back(re[j], im[j]);
        EXPECT_LE(errors[j], 1e-13) << j;
        // Measures the error again with the test's own formula, so rpoly's reported errors are not
        // taken on their word.
        EXPECT_LE(BackwardError(c, zeros.back()), 1e-13) << j;
    }
    ExpectPairsAdjacent(zeros);
    EXPECT_LE(WorstMatch(zeros, reference), 1e-12);
}

TEST(RootFinder, HighDegreeRandomPolynomialsMatchTheCompanionMatrix) {
    // Without the polishing, these sets had zeros more than 1e-9 from the
    // companion matrix's in 15 polynomials of degree 60, 74 of degree 80 and
    // 99 of degree 100 (194 zeros off by more than 1e-6 at degree 80).
    std::mt19937 random(18108);
    std::normal_distribution<double> coefficient(0.0, 1.0);
    for (int degree : {60, 80, 100}) {
        for (int trial = 0; trial < 100; ++trial) {
            std::vector<double> c(degree + 1);
            for (double& a : c) a = coefficient(random);
            testing::internal::CaptureStdout();
            const Found found = Solve(c);
            // Silence matters here: rpoly prints a warning when zeros stay doubtful after
            // polishing.
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << degree << " trial " << trial;
            ASSERT_EQ(found.degree, degree) << "trial " << trial;
            ExpectPairsAdjacent(found.zeros);
            EXPECT_LE(WorstMatch(found.zeros, CompanionZeros(c)), 1e-9) << degree << " trial " << trial;
            for (const Complex& z : found.zeros) ASSERT_LE(BackwardError(c, z), 1e-13) << degree << " trial " << trial;
        }
    }
}

TEST(RootFinder, ZerosThatStayDoubtfulAreTold) {
    // A coefficient without a value: the zeros cannot be trusted, and the
    // call says so beside its result.
    std::vector<double> re(MAXDEGREE), im(MAXDEGREE), errors(MAXDEGREE, 0.0);
    const double c[] = {1.0, std::nan(""), 1.0};
    int degree = 2;
    testing::internal::CaptureStdout();
    rpoly(c, degree, re.data(), im.data(), errors.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nWarning: 2 of the 2 zeros keep a backward error above 1e-12 after polishing.\n");
    // Unlike a refusal, the warning leaves the degree as it was, so the caller still gets two
    // zeros.
    EXPECT_EQ(degree, 2);
    // A NaN fails every ordered comparison, so a limit such as 1e-12 could not be used to test for
    // it.
    EXPECT_TRUE(std::isnan(errors[0]) && std::isnan(errors[1]));
    // The tool's polynomial is exact to rounding as found: nothing is told.
    degree = 8;
    testing::internal::CaptureStdout();
    rpoly(kToolPolynomial.data(), degree, re.data(), im.data(), errors.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int j = 0; j < 8; ++j) EXPECT_LE(errors[j], 1e-15) << j;
}

}  // namespace
