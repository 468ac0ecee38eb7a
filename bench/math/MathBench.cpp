// The polynomial root finder on seeded random polynomials of degree 20, the
// linear solver's solve (copy, LAPACK dgesv, residuals) at n = 1000, and the
// equation graph's sampling of its default polynomial at N = 100,000 into
// curves already of that size.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "math/LinearSolverCore.h"
#include "math/MathToolsCore.h"
#include "math/PolynomialRootFinder.h"

namespace {

void BM_RpolyDegree20(benchmark::State& state) {
    constexpr int kPolynomials = 10000;
    // A fixed seed gives the same polynomials on each run, so times can be compared. Degree 20
    // needs the 21 coefficients of each inner vector.
    std::mt19937 random(20);
    std::normal_distribution<double> coefficient(0.0, 1.0);
    std::vector<std::vector<double>> polynomials(kPolynomials, std::vector<double>(21));
    for (auto& p : polynomials)
        for (double& a : p) a = coefficient(random);
    double re[MAXDEGREE];
    double im[MAXDEGREE];
    for (auto _ : state) {
        int found = 0;
        for (const auto& p : polynomials) {
            // Set again for each polynomial, since degree is read back after the call and summed
            // as the number of roots found.
            int degree = 20;
            rpoly(p.data(), degree, re, im);
            found += degree;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kPolynomials);
}
BENCHMARK(BM_RpolyDegree20)->Unit(benchmark::kMillisecond);

void BM_LinearSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(1000);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    LinearSystem system;
    ResizeLinearSystem(system, n);
    for (int r = 0; r < n; ++r) {
        for (double& a : system.rows[r]) a = value(random);
        // With n = 100 the diagonal is at least 99, while the other 99 entries of the row, each at
        // most 1 in size, sum to 99 at most.
        system.rows[r][r] += n;  // diagonally dominant: well conditioned
        system.rhs[r] = value(random);
    }
    // The same system is solved in each iteration. dgesv overwrites its matrix with the factors,
    // so the copy has to be part of the timed solve.
    for (auto _ : state) benchmark::DoNotOptimize(SolveLinearSystem(system));
}
BENCHMARK(BM_LinearSolve)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SampleExpression(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CurveData curves;
    // This untimed call brings the curves to their full size, so the timed calls refill them and
    // do not measure their first growth.
    SampleExpression(curves, "25x^5 - 35x^4 - 15x^3 + 40x^2 - 15x + 1", 0.0, 5.0, n);
    for (auto _ : state) {
        SampleExpression(curves, "25x^5 - 35x^4 - 15x^3 + 40x^2 - 15x + 1", 0.0, 5.0, n);
        benchmark::DoNotOptimize(curves.curves[2].back()[1]);
    }
    // Counted as three curves of n + 1 points: 300,003 items an iteration for n = 100,000.
    state.SetItemsProcessed(state.iterations() * 3 * (n + 1));
}
BENCHMARK(BM_SampleExpression)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
