// The math bridge: four classes whose one operation sends an array of text
// lines (Windows-1252) to the math library and returns its answer lines, and
// the quote wrapper. Each object is one pointer wide and owns its companion
// alone; callers keep it on their stack: construct, call, read, destroy.
//
// The text-line operation converts the `datasize` lines of `data` to UTF-8,
// has the math library answer them and returns a new array of all n answer
// lines (Windows-1252; characters it lacks become '?'). It also points slots
// 0 .. min(n, datasize) - 1 of `data` at those lines; later slots keep the
// caller's pointers. Release the array and its lines with QvMathReleaseLines;
// QvMathLineCount gives n. Failures throw NumbridgeError (a negative
// `datasize` before anything is read or written).
#pragma once

#include <stdexcept>

#define NUMBRIDGE_API __attribute__((visibility("default")))

class NumbridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct QvMathNumWrapPrivate;
struct QvMathCrvFitWrapPrivate;
struct QvMathFrmlaWrapPrivate;
struct QvMathNLSolveWrapPrivate;
struct YahooAPIWrapperPrivate;

// Integration (and the numerical analysis's constant quotes).
class NUMBRIDGE_API QvMathNumWrapper {
public:
    QvMathNumWrapper();
    ~QvMathNumWrapper();
    QvMathNumWrapper(const QvMathNumWrapper&) = delete;
    // Keeps this object's own companion: nothing is shared, both destroy cleanly.
    QvMathNumWrapper& operator=(const QvMathNumWrapper& other);
    double GetBid(const char* symbol);  // 0.0
    double GetAsk(const char* symbol);  // 333.33
    const char** Integration_Numercal_KWV0(char** data, int datasize);

private:
    QvMathNumWrapPrivate* _private;
};

// Curve fitting.
class NUMBRIDGE_API QvMathCrvFitWrapper {
public:
    QvMathCrvFitWrapper();
    ~QvMathCrvFitWrapper();
    QvMathCrvFitWrapper(const QvMathCrvFitWrapper&) = delete;
    QvMathCrvFitWrapper& operator=(const QvMathCrvFitWrapper& other);
    const char** CurveFit_Approx_Numercal_KWV0(char** data, int datasize);

private:
    QvMathCrvFitWrapPrivate* _private;
};

// Formulas to LaTeX.
class NUMBRIDGE_API QvMathFrmlaWrapper {
public:
    QvMathFrmlaWrapper();
    ~QvMathFrmlaWrapper();
    QvMathFrmlaWrapper(const QvMathFrmlaWrapper&) = delete;
    QvMathFrmlaWrapper& operator=(const QvMathFrmlaWrapper& other);
    double GetBid(const char* symbol);  // 0.0
    double GetAsk(const char* symbol);  // 0.0
    const char** Formula_Text_to_Latex(char** data, int datasize);

private:
    QvMathFrmlaWrapPrivate* _private;
};

// Systems of non-linear equations.
class NUMBRIDGE_API QvMathNLSolveWrapper {
public:
    QvMathNLSolveWrapper();
    ~QvMathNLSolveWrapper();
    QvMathNLSolveWrapper(const QvMathNLSolveWrapper&) = delete;
    QvMathNLSolveWrapper& operator=(const QvMathNLSolveWrapper& other);
    double GetBid(const char* symbol);  // 0.0
    double GetAsk(const char* symbol);  // 0.0
    const char** Solve_NonLinSet_KWV0(char** data, int datasize);

private:
    QvMathNLSolveWrapPrivate* _private;
};

// Quotes from the client library "FerroQuotes" (QuoteClient.h), loaded by
// name; construction throws NumbridgeError "quote client not available" when
// it is missing. Texts are Windows-1252 on both sides.
class NUMBRIDGE_API YahooAPIWrapper {
public:
    YahooAPIWrapper();
    ~YahooAPIWrapper();
    YahooAPIWrapper(const YahooAPIWrapper&) = delete;
    // Keeps this object's own client: nothing is shared.
    YahooAPIWrapper& operator=(const YahooAPIWrapper& other);
    double GetBid(const char* symbol);
    double GetAsk(const char* symbol);
    // A new text (release it with free), null when the client has none.
    const char* GetCapitalization(const char* symbol);
    // A new array of the client's values (QvMathLineCount, QvMathReleaseLines).
    const char** GetValues(const char* symbol, const char* fields);

private:
    YahooAPIWrapperPrivate* _private;
};

extern "C" {
// Releases an array returned by the bridge and every line in it; null is ignored.
NUMBRIDGE_API void QvMathReleaseLines(const char** lines);
// The number of lines of an array returned by the bridge; 0 for null.
NUMBRIDGE_API int QvMathLineCount(const char* const* lines);
}
