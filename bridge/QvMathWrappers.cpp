// The four math classes: each companion owns its own math-library object,
// and each class's operation is the shared text-line run over it.
#include "BridgeLines.h"
#include "Numbridge.h"
#include "mathlib/FormulaConverter.h"
#include "mathlib/NumericalAnalysis.h"
#include "mathlib/SystemSolver.h"

struct QvMathNumWrapPrivate {
    mathlib::NumericalAnalysis analysis;
};
struct QvMathCrvFitWrapPrivate {
    mathlib::NumericalAnalysis analysis;
};
struct QvMathFrmlaWrapPrivate {
    mathlib::FormulaConverter converter;
};
struct QvMathNLSolveWrapPrivate {
    mathlib::SystemSolver solver;
};

// Assignment keeps the object's own companion (the math objects hold no
// state a copy could carry), so no two objects ever free one companion.

QvMathNumWrapper::QvMathNumWrapper() : _private(new QvMathNumWrapPrivate) {}
QvMathNumWrapper::~QvMathNumWrapper() { delete _private; }
QvMathNumWrapper& QvMathNumWrapper::operator=(const QvMathNumWrapper&) { return *this; }
double QvMathNumWrapper::GetBid(const char*) { return 0.0; }
double QvMathNumWrapper::GetAsk(const char*) { return 333.33; }
const char** QvMathNumWrapper::Integration_Numercal_KWV0(char** data, int datasize) {
    return numbridge::RunLines(data, datasize,
                               [this](const auto& lines) { return _private->analysis.Integrate(lines); });
}

QvMathCrvFitWrapper::QvMathCrvFitWrapper() : _private(new QvMathCrvFitWrapPrivate) {}
QvMathCrvFitWrapper::~QvMathCrvFitWrapper() { delete _private; }
QvMathCrvFitWrapper& QvMathCrvFitWrapper::operator=(const QvMathCrvFitWrapper&) { return *this; }
const char** QvMathCrvFitWrapper::CurveFit_Approx_Numercal_KWV0(char** data, int datasize) {
    return numbridge::RunLines(data, datasize,
                               [this](const auto& lines) { return _private->analysis.FitCurve(lines); });
}

QvMathFrmlaWrapper::QvMathFrmlaWrapper() : _private(new QvMathFrmlaWrapPrivate) {}
QvMathFrmlaWrapper::~QvMathFrmlaWrapper() { delete _private; }
QvMathFrmlaWrapper& QvMathFrmlaWrapper::operator=(const QvMathFrmlaWrapper&) { return *this; }
double QvMathFrmlaWrapper::GetBid(const char*) { return 0.0; }
double QvMathFrmlaWrapper::GetAsk(const char*) { return 0.0; }
const char** QvMathFrmlaWrapper::Formula_Text_to_Latex(char** data, int datasize) {
    return numbridge::RunLines(data, datasize,
                               [this](const auto& lines) { return _private->converter.ToLatex(lines); });
}

QvMathNLSolveWrapper::QvMathNLSolveWrapper() : _private(new QvMathNLSolveWrapPrivate) {}
QvMathNLSolveWrapper::~QvMathNLSolveWrapper() { delete _private; }
QvMathNLSolveWrapper& QvMathNLSolveWrapper::operator=(const QvMathNLSolveWrapper&) { return *this; }
double QvMathNLSolveWrapper::GetBid(const char*) { return 0.0; }
double QvMathNLSolveWrapper::GetAsk(const char*) { return 0.0; }
const char** QvMathNLSolveWrapper::Solve_NonLinSet_KWV0(char** data, int datasize) {
    return numbridge::RunLines(data, datasize, [this](const auto& lines) { return _private->solver.Solve(lines); });
}
