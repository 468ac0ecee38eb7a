// The math tools' cores, without windows: sampling a function of x into the
// display pane's curves, the calculator's value and text, and the bridge
// seam through which the curve-fit, integration and non-linear tools send
// text lines to the math library and read its answers.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "charts/ChartCurveSet.h"

// The most divisions an equation tool samples: 3 (N + 1) points live at once.
inline constexpr int kMaxDivisions = 100000;

// Samples `expression` (a function of x alone; one that does not compile
// gives NaN for every y) at xMin + l * (xMax - xMin) / N, l = 0 .. N, into
// three curves shifted by -0.2, 0 and +0.2, reusing the storage's vectors.
// Where a pole lies between two samples (1/x between -0.01 and 0.01) a point
// with y NaN stands between them, so the chart breaks the curve there.
// False, curves untouched, when N is below 1 or above kMaxDivisions.
bool SampleExpression(CurveData& curves, std::string_view expression, double xMin, double xMax, int divisions);
// The boxes the equation tools show for a refused division count and for a
// range edit that does not hold a number.
void ShowDivisionsMessage();
void ShowRangeMessage();

// The calculator's value of `expression` for x = 2.2, or why it cannot be
// evaluated (an unknown name, a syntax error): the parser's message, the value NaN.
struct CalculatorResult {
    double value = std::numeric_limits<double>::quiet_NaN();
    std::string error;
};
CalculatorResult Calculate(const std::string& expression);
// Calculate's value alone.
double EvaluateExpression(std::string expression);
// 4 decimals, trailing zeros trimmed, one zero kept after the point; very
// large or small values in the e form (FormatResultNumber).
std::u16string CalculatorResultText(double value);

// A number from an answer line as the C library reads it: leading blanks
// skipped, the longest number taken, 0.0 without one.
double ParseAnswerNumber(const std::string& line);
// An answer line whose value (the whole line, or what follows its last '=')
// is one number, with that number in at most 10 significant digits and an
// exponent when it is very large or small, so that it fits a list row
// ("r0 = 1.110223025e-16"); any other line as it stands.
std::string AnswerNumberText(const std::string& line);
// Windows-1252 text (what the bridge answers in) as UTF-8 and back; characters
// Windows-1252 lacks become '?'.
std::string Cp1252ToUtf8(const std::string& text);
std::string Utf8ToCp1252(const std::string& text);

// The four text-line operations of the math bridge and its release pair. The
// program uses NumbridgeMath(); the tests put a fake in its place.
class MathBridge {
public:
    enum class Operation { CurveFit, Integration, FormulaToLatex, SolveSystem };
    virtual ~MathBridge() = default;
    // Points slots 0 .. min(answer lines, n) - 1 of `data` at the answer and
    // returns the answer array; throws on failure.
    virtual const char** Run(Operation operation, char** data, int n) = 0;
    virtual int LineCount(const char* const* lines) = 0;
    virtual void Release(const char** lines) = 0;
};
MathBridge& NumbridgeMath();

// What one bridge call left: the text of every request slot after the call
// (UTF-8; the request's own text where the bridge did not answer), whether
// the bridge answered slot i, and the failure's text ("" on success).
struct BridgeAnswer {
    std::vector<std::string> lines;
    std::vector<bool> answered;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Sends `request` (UTF-8 lines, each cut to 127 bytes in 128-byte buffers) to
// the bridge, copies what the slots then hold, releases the answer through
// the bridge and catches every failure into `error`.
BridgeAnswer CallBridge(MathBridge& bridge, MathBridge::Operation operation, const std::vector<std::string>& request);
// The one box that tells a failed bridge call.
void ShowBridgeError(const std::string& error);

// The request of the curve-fit and integration tools: 2300 lines of "Empty".
inline constexpr int kCurveRequestLines = 2300;
// Curve fit: curve 0 the 21 data points (lines 40 + i, 70 + i), curve 1 the
// 1001 fitted points (lines 100 + j, 1200 + j). Integration: curve 0 the
// 1001 points of lines 100 + j, 1200 + j. Missing lines read as 0.
void FillFitCurves(CurveData& curves, const std::vector<std::string>& lines);
void FillIntegrationCurves(CurveData& curves, const std::vector<std::string>& lines);
