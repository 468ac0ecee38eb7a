// All zeros of a real polynomial of degree at most 100: the Jenkins-Traub
// three-stage algorithm for real coefficients (RPOLY, ACM TOMS 493) in IEEE
// double. Reentrant; allocates nothing.
#pragma once

inline constexpr int MAXDEGREE = 100;

// coefficients[0] multiplies z^degree, coefficients[degree] is the constant
// term. On return `degree` is the number of zeros written to zerosReal and
// zerosImag (each of at least MAXDEGREE entries): the zeros at the origin
// first, then one or two per deflation step, a complex pair with its positive
// imaginary part first. Failures are told on standard output: a degree above
// MAXDEGREE gives -1, a leading coefficient 0 gives 0, no convergence after
// 20 shifts gives the number of zeros found. A degree of 0 or below returns at
// once, reading nothing.
//
// The zeros found by deflation are then polished on the original
// coefficients (Newton steps with the other zeros divided out); zeros that
// are already exact to rounding keep their values. `backwardErrors`, when
// given (MAXDEGREE entries), receives each zero's backward error
// |p(z)| / sum |a_i| |z|^(degree-i); when any stays above
// kDoubtfulBackwardError, standard output tells how many.
inline constexpr double kDoubtfulBackwardError = 1e-12;
void rpoly(const double* coefficients, int& degree, double* zerosReal, double* zerosImag,
           double* backwardErrors = nullptr);
