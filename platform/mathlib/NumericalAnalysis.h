// Curve fitting and integration answered in text lines (UTF-8), the layout
// the math tools read. A request whose lines are all "Empty" runs the
// demonstration; a request of no lines gets no lines. docs/platform-mathlib.md
// gives both layouts.
#pragma once

#include <string>
#include <vector>

namespace mathlib {

// Where the answers put their values.
inline constexpr int kAnswerDataX = 40;     // fit: x of the data points (at most 30)
inline constexpr int kAnswerDataY = 70;     // fit: y of the data points
inline constexpr int kAnswerCurveX = 100;   // x of the fitted curve or of the running integral
inline constexpr int kAnswerCurveY = 1200;  // its y
inline constexpr int kAnswerCurvePoints = 1001;
inline constexpr int kAnswerDataPoints = kAnswerDataY - kAnswerDataX;
inline constexpr int kAnswerLines = kAnswerCurveY + kAnswerCurvePoints;

class NumericalAnalysis {
public:
    std::vector<std::string> Integrate(const std::vector<std::string>& request) const;
    std::vector<std::string> FitCurve(const std::vector<std::string>& request) const;
};

// True when every line is "Empty" (and there is at least one).
bool IsEmptyRequest(const std::vector<std::string>& request);

}  // namespace mathlib
