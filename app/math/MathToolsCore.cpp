// Sampling, the calculator's value, answer lines and the bridge call.
#include "math/MathToolsCore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "Numbridge.h"
#include "core/os.h"
#include "graphics/window/WindowText.h"
#include "mathlib/Expression.h"
#include "mathlib/MathError.h"
#include "support/CNumbers.h"
#include "support/TextForms.h"
#include "sys/codepage.h"
#include "ui/msgbox.h"

namespace {

// A compiled function of x; empty when the text does not compile, which the
// tools show as NaN.
std::optional<mathlib::Expression> CompileOfX(std::string_view text) {
    try {
        return mathlib::Expression(text, {"x"});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

constexpr int kLineBuffer = 128;

}  // namespace

namespace {

// Whether f has a pole between xa and xb, where its samples ya and yb are
// finite and of opposite signs: bisecting toward the sign change, a pole's
// values keep growing (or stop being finite) until they are far beyond both
// samples, while a zero's shrink at once. A finite jump (sign(x)) is no pole.
bool PoleBetween(mathlib::Expression& f, double xa, double ya, double xb, double yb) {
    constexpr int kSteps = 60;
    const double start = std::max(std::fabs(ya), std::fabs(yb));
    for (int step = 0; step < kSteps; ++step) {
        const double xm = xa + (xb - xa) / 2;
        if (xm == xa || xm == xb) break;
        f.Set(0, xm);
        const double ym = f.Value();
        if (!std::isfinite(ym)) return true;
        // The sample it replaces lies on its side of the sign change.
        const bool left = (ym < 0) == (ya < 0);
        if (std::fabs(ym) <= std::fabs(left ? ya : yb)) return false;
        (left ? xa : xb) = xm;
        (left ? ya : yb) = ym;
    }
    return std::min(std::fabs(ya), std::fabs(yb)) > 1e6 * start;
}

}  // namespace

bool SampleExpression(CurveData& curves, std::string_view expression, double xMin, double xMax, int divisions) {
    if (divisions < 1 || divisions > kMaxDivisions) return false;
    std::optional<mathlib::Expression> f = CompileOfX(expression);
    const double step = (xMax - xMin) / divisions;
    const std::size_t points = static_cast<std::size_t>(divisions) + 1;
    // The samples, with a point without a value where a pole lies between
    // two of them, so that the chart breaks the curve there.
    std::vector<std::pair<double, double>> samples;
    samples.reserve(points);
    for (std::size_t l = 0; l < points; ++l) {
        const double x = static_cast<double>(l) * step + xMin;
        double y = std::numeric_limits<double>::quiet_NaN();
        if (f) {
            f->Set(0, x);
            y = f->Value();
            if (!samples.empty()) {
                const auto [xp, yp] = samples.back();
                if (std::isfinite(yp) && std::isfinite(y) && ((yp < 0 && y > 0) || (yp > 0 && y < 0)) &&
                    PoleBetween(*f, xp, yp, x, y))
                    samples.emplace_back(xp + (x - xp) / 2, std::numeric_limits<double>::quiet_NaN());
            }
        }
        samples.emplace_back(x, y);
    }
    curves.curveCount = 3;
    curves.pointsPerCurve.assign(3, static_cast<std::int32_t>(samples.size()));
    curves.curves.resize(3);
    double offset = -0.2;
    for (ChartCurve& curve : curves.curves) {
        curve.resize(samples.size());
        for (std::size_t l = 0; l < samples.size(); ++l) {
            ChartPoint& p = curve[l];
            p.resize(3);
            p[0] = samples[l].first;
            p[1] = samples[l].second + offset;
            p[2] = 0.0;
        }
        offset += 0.2;
    }
    return true;
}

void ShowDivisionsMessage() {
    os::MessageBox(nullptr, u"The number of divisions must be a whole number from 1 to 100000.", u"#Div",
                   os::MB_OK | os::MB_ICONWARNING);
}

void ShowRangeMessage() {
    os::MessageBox(nullptr, u"X-Min and X-Max must each be a number.", u"X-Min, X-Max", os::MB_OK | os::MB_ICONWARNING);
}

CalculatorResult Calculate(const std::string& expression) {
    CalculatorResult result;
    try {
        mathlib::Expression f(expression, {"x"});
        f.Set(0, 2.2);
        result.value = f.Value();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

double EvaluateExpression(std::string expression) { return Calculate(expression).value; }

std::u16string CalculatorResultText(double value) { return FormatResultNumber(value, 4); }

double ParseAnswerNumber(const std::string& line) { return CStrToD(line.c_str(), nullptr); }

std::string AnswerNumberText(const std::string& line) {
    const std::size_t equals = line.rfind('=');
    std::size_t start = equals == std::string::npos ? 0 : equals + 1, end = line.size();
    while (start < end && line[start] == ' ') ++start;
    while (end > start && line[end - 1] == ' ') --end;
    const char* first = line.data() + start;
    if (start < end && *first == '+') ++first;
    double value = 0;
    const auto read = std::from_chars(first, line.data() + end, value);
    if (start == end || read.ec != std::errc() || read.ptr != line.data() + end) return line;
    return line.substr(0, start) + WideToUtf8String(FormatSignificant(value, 10)) + line.substr(end);
}

std::string Cp1252ToUtf8(const std::string& text) {
    if (text.empty()) return {};
    std::u16string wide(text.size(), u'\0');
    const int n = os::MultiByteToWideChar(os::CP_WINDOWS_1252, 0, text.data(), static_cast<int>(text.size()),
                                          wide.data(), static_cast<int>(wide.size()));
    wide.resize(std::max(n, 0));
    return WideToUtf8String(wide);
}

std::string Utf8ToCp1252(const std::string& text) {
    if (text.empty()) return {};
    const std::u16string wide = Utf8ToWide(text);
    std::string out(wide.size(), '\0');
    const int n = os::WideCharToMultiByte(os::CP_WINDOWS_1252, 0, wide.data(), static_cast<int>(wide.size()),
                                          out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(std::max(n, 0));
    return out;
}

namespace {

class Numbridge final : public MathBridge {
public:
    const char** Run(Operation operation, char** data, int n) override {
        switch (operation) {
        case Operation::CurveFit: {
            QvMathCrvFitWrapper wrapper;
            return wrapper.CurveFit_Approx_Numercal_KWV0(data, n);
        }
        case Operation::Integration: {
            QvMathNumWrapper wrapper;
            return wrapper.Integration_Numercal_KWV0(data, n);
        }
        case Operation::FormulaToLatex: {
            QvMathFrmlaWrapper wrapper;
            return wrapper.Formula_Text_to_Latex(data, n);
        }
        case Operation::SolveSystem: {
            QvMathNLSolveWrapper wrapper;
            return wrapper.Solve_NonLinSet_KWV0(data, n);
        }
        }
        return nullptr;
    }
    int LineCount(const char* const* lines) override { return QvMathLineCount(lines); }
    void Release(const char** lines) override { QvMathReleaseLines(lines); }
};

}  // namespace

MathBridge& NumbridgeMath() {
    static Numbridge bridge;
    return bridge;
}

BridgeAnswer CallBridge(MathBridge& bridge, MathBridge::Operation operation, const std::vector<std::string>& request) {
    const std::size_t n = request.size();
    BridgeAnswer answer;
    // The buffers' own record: the bridge overwrites the array's slots.
    std::vector<std::array<char, kLineBuffer>> buffers(n);
    std::vector<char*> slots(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string line = Utf8ToCp1252(request[i]);
        const std::size_t length = std::min<std::size_t>(line.size(), kLineBuffer - 1);
        std::memcpy(buffers[i].data(), line.data(), length);
        buffers[i][length] = '\0';
        slots[i] = buffers[i].data();
    }
    const char** returned = nullptr;
    try {
        returned = bridge.Run(operation, slots.data(), static_cast<int>(n));
    } catch (const std::exception& e) {
        answer.error = Cp1252ToUtf8(e.what());
        if (answer.error.empty()) answer.error = "the math library failed";
    } catch (...) {
        answer.error = "the math library failed";
    }
    answer.lines.resize(n);
    answer.answered.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        answer.answered[i] = answer.ok() && slots[i] != buffers[i].data();
        // A failed call may have left nothing trustworthy: show the request.
        const char* text = answer.answered[i] && slots[i] ? slots[i] : buffers[i].data();
        answer.lines[i] = answer.answered[i] ? Cp1252ToUtf8(text) : request[i];
    }
    if (returned) {
        try {
            bridge.Release(returned);
        } catch (...) {
        }
    }
    return answer;
}

void ShowBridgeError(const std::string& error) {
    const std::u16string text = u"The math library could not answer: " + Utf8ToWide(error);
    os::MessageBox(nullptr, text.c_str(), u"Math Tools", os::MB_OK | os::MB_ICONWARNING);
}

namespace {

void SizeCurves(CurveData& curves, std::initializer_list<int> counts) {
    curves.curveCount = static_cast<int>(counts.size());
    curves.pointsPerCurve.assign(counts.begin(), counts.end());
    curves.curves.resize(counts.size());
    std::size_t k = 0;
    for (int count : counts) {
        curves.curves[k].resize(count);
        for (ChartPoint& p : curves.curves[k]) p.resize(3);
        ++k;
    }
}

void ReadCurve(ChartCurve& curve, const std::vector<std::string>& lines, std::size_t xLine, std::size_t yLine) {
    const auto number = [&lines](std::size_t i) { return i < lines.size() ? ParseAnswerNumber(lines[i]) : 0.0; };
    for (std::size_t j = 0; j < curve.size(); ++j) {
        curve[j][0] = number(xLine + j);
        curve[j][1] = number(yLine + j);
        curve[j][2] = 0.0;
    }
}

}  // namespace

void FillFitCurves(CurveData& curves, const std::vector<std::string>& lines) {
    SizeCurves(curves, {21, 1001});
    ReadCurve(curves.curves[0], lines, 40, 70);
    ReadCurve(curves.curves[1], lines, 100, 1200);
}

void FillIntegrationCurves(CurveData& curves, const std::vector<std::string>& lines) {
    SizeCurves(curves, {1001});
    ReadCurve(curves.curves[0], lines, 100, 1200);
}
