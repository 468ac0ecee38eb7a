// ASCII DXF: a file is a sequence of pairs of lines, a group code and its
// value. The reader takes the pairs one at a time from the image or the file
// (bounded by the line limit) and walks the sections; entities of blocks are
// kept per block and copied, transformed, wherever a reference to the block
// stands. What it builds is charged against kMaxBuildBytes as it goes, and
// the copies of the references are counted before any is made. A large
// file read for a sink is read on threads of their own (PairRuns, Handover)
// while the sink takes the entities on the thread that called the read.
#include "DxfReader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "support/CNumbers.h"
#include "support/IoFile.h"
#include "support/PathBytes.h"  // AppendUtf8

namespace dxf {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF";
constexpr size_t kSentinelBytes = sizeof kBinarySentinel - 1;

// A group: its code and its value, which stays in the line source's
// buffer until the next pair is read.
struct Pair {
    int32_t code = 0;
    std::string_view value;
    size_t line = 0;
};

struct Failure {
    std::string message;
};

// Unwinds a read on its own thread that the calling thread has stopped.
struct Stopped {};

constexpr char kTooLarge[] = "The DXF file is too large to read.";

[[gnu::always_inline]] inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

[[noreturn]] void Damaged(size_t line) {
    throw Failure{"The DXF file is damaged (line " + std::to_string(line) + ")."};
}

// The lines of a DXF image, without their line feeds, from the pieces of it
// that a source hands in turn (the whole image at once, or a file a piece at
// a time). A line within the piece in hand is seen without a copy.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line; false at the end of the data. A line longer than
    // kMaxLineBytes comes back cut to kMaxLineBytes + 1 bytes.
    bool Next(std::string_view& line) {
        if (pos_ < end_) {
            const char* start = piece_ + pos_;
            const void* nl = std::memchr(start, '\n', end_ - pos_);
            const size_t n = nl ? size_t(static_cast<const char*>(nl) - start) : kMaxLineBytes + 1;
            if (n <= kMaxLineBytes) {
                pos_ += n + 1;
                line = std::string_view(start, n);
                return true;
            }
        }
        return NextAcrossPieces(line);
    }

protected:
    // The next piece into piece_ and end_ (pos_ back to 0); false at the
    // end of the data.
    virtual bool Fill() = 0;

    const char* piece_ = nullptr;
    size_t pos_ = 0, end_ = 0;

private:
    // A line that runs past the piece in hand, or is too long.
    bool NextAcrossPieces(std::string_view& line) {
        carry_.clear();
        bool any = false;
        for (;;) {
            if (pos_ == end_ && !Fill()) {
                if (!any) return false;
                line = carry_;
                return true;
            }
            any = true;
            const char* start = piece_ + pos_;
            const void* nl = std::memchr(start, '\n', end_ - pos_);
            const size_t n = nl ? size_t(static_cast<const char*>(nl) - start) : end_ - pos_;
            if (carry_.size() + n > kMaxLineBytes) {
                carry_.append(start, kMaxLineBytes + 1 - carry_.size());
                line = carry_;
                return true;
            }
            pos_ += n;
            if (nl) {
                ++pos_;
                if (carry_.empty()) {
                    line = std::string_view(start, n);
                } else {
                    carry_.append(start, n);
                    line = carry_;
                }
                return true;
            }
            carry_.append(start, n);
        }
    }

    std::string carry_;
};

// A whole image in memory, one piece.
class MemoryLines : public LineSource {
public:
    MemoryLines(const char* data, size_t size) : data_(data), size_(size) {}

private:
    bool Fill() override {
        if (done_) return false;
        done_ = true;
        piece_ = data_;
        pos_ = 0;
        end_ = size_;
        return size_ > 0;
    }

    const char* data_;
    size_t size_;
    bool done_ = false;
};

// A file read a piece at a time: only the piece and the line in hand are
// held, so a file is refused as soon as its bytes go wrong.
class FileLines : public LineSource {
public:
    explicit FileLines(IoFile& file) : file_(file), buffer_(std::make_unique<char[]>(kPiece)) {
        piece_ = buffer_.get();
    }

    // A read on a thread of its own ends at the next piece once stop is set.
    void StopOn(const std::atomic<bool>* stop) { stop_ = stop; }

private:
    static constexpr size_t kPiece = 65536;

    bool Fill() override {
        if (stop_ && stop_->load(std::memory_order_relaxed)) throw Stopped{};
        if (done_) return false;
        const size_t got = file_.Read(buffer_.get(), kPiece);
        if (got < kPiece) done_ = true;
        if (file_.Error()) throw Failure{"The file cannot be read."};
        if (total_ == 0 && got >= kSentinelBytes && std::memcmp(buffer_.get(), kBinarySentinel, kSentinelBytes) == 0)
            throw Failure{"The file is a binary DXF file; only ASCII DXF files can be read."};
        total_ += got;
        if (total_ > kMaxFileBytes) throw Failure{kTooLarge};
        if (std::memchr(buffer_.get(), 0, got) != nullptr) throw Failure{"The file is no ASCII DXF file."};
        pos_ = 0;
        end_ = got;
        return got > 0;
    }

    IoFile& file_;
    std::unique_ptr<char[]> buffer_;
    const std::atomic<bool>* stop_ = nullptr;
    size_t total_ = 0;
    bool done_ = false;
};

// The group-code pairs of a line source, comments left out.
class PairReader {
public:
    explicit PairReader(LineSource& lines) : lines_(lines) {}

    // The next pair into pair; false at the end of the data.
    bool Next(Pair& pair) {
        for (;;) {
            std::string_view codeText;
            if (!NextLine(codeText)) return false;
            codeText = Trim(codeText);
            const size_t codeLine = line_;
            std::string_view value;
            if (codeText.empty()) {
                if (!NextLine(value)) return false;  // a last empty line
                Damaged(codeLine);
            }
            if (codeText.size() > 6) Damaged(codeLine);
            int32_t code = 0;
            bool negative = false;
            size_t i = 0;
            if (codeText[0] == '-') negative = true, i = 1;
            if (i == codeText.size()) Damaged(codeLine);
            for (; i < codeText.size(); ++i) {
                if (codeText[i] < '0' || codeText[i] > '9') Damaged(codeLine);
                code = code * 10 + (codeText[i] - '0');
            }
            if (negative) code = -code;
            if (!NextLine(value)) Damaged(codeLine);
            if (code == 999) continue;  // comment
            pair.code = code;
            pair.value = value;
            pair.line = codeLine;
            return true;
        }
    }

    // Lines read so far.
    size_t Lines() const { return line_; }

private:
    bool NextLine(std::string_view& out) {
        if (!lines_.Next(out)) return false;
        ++line_;
        if (out.size() > kMaxLineBytes) Damaged(line_);
        if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
        return true;
    }

    LineSource& lines_;
    size_t line_ = 0;
};

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal of at most 15 digits with no exponent ("-12.5", "0.000001") as
// the digits over a power of ten: both exact, so their quotient is the
// correctly rounded value, the one std::from_chars gives. False for any
// other text.
bool ShortDecimal(std::string_view v, double& d) {
    const char* p = v.data();
    const char* const end = p + v.size();
    const bool negative = *p == '-';
    if (negative) ++p;
    // The digits as one number; past 15 of them it may wrap, and is not used.
    uint64_t digits = 0;
    const char* const first = p;
    for (; p != end && unsigned(*p - '0') < 10; ++p) digits = digits * 10 + unsigned(*p - '0');
    size_t count = size_t(p - first), fraction = 0;
    if (p != end && *p == '.') {
        const char* const point = ++p;
        for (; p != end && unsigned(*p - '0') < 10; ++p) digits = digits * 10 + unsigned(*p - '0');
        fraction = size_t(p - point);
        count += fraction;
    }
    if (p != end || count == 0 || count > 15) return false;
    d = double(digits) / kExactPowersOfTen[fraction];
    if (negative) d = -d;
    return true;
}

double Number(const Pair& p) {
    const std::string_view v = Trim(p.value);
    if (v.empty() || v.size() > 64) Damaged(p.line + 1);
    double d = 0;
    if (ShortDecimal(v, d)) return d;
    // Other plain decimals are read without a copy or the locale; anything
    // else (a sign '+', hexadecimal, a value out of range) goes the C
    // library's way, which gives the same value for both.
    const auto [stop, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec == std::errc() && stop == v.data() + v.size()) {
        if (!std::isfinite(d)) Damaged(p.line + 1);
        return d;
    }
    char buffer[72];
    std::memcpy(buffer, v.data(), v.size());
    buffer[v.size()] = 0;
    char* end = nullptr;
    errno = 0;
    d = CStrToD(buffer, &end);
    if (end != buffer + v.size() || !std::isfinite(d)) Damaged(p.line + 1);
    return d;
}

int32_t Integer(const Pair& p) {
    const double d = Number(p);
    if (d < -2147483648.0 || d > 2147483647.0) Damaged(p.line + 1);
    return int32_t(d);
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Windows-1252 characters 0x80-0x9F; the rest of the upper half is Latin-1.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                      0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

// A text value as UTF-8, with \U+XXXX escapes and the %%d, %%p, %%c codes.
std::string Text(std::string_view raw) {
    const bool utf8 = IsUtf8(raw);
    if (utf8 && raw.find_first_of("\\%") == std::string_view::npos) return std::string(raw);
    std::string in;
    if (utf8) {
        in.assign(raw);
    } else {
        for (unsigned char c : raw) AppendUtf8(in, c < 0x80 ? c : c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in.compare(i, 3, "\\U+") == 0 && i + 7 <= in.size()) {
            uint32_t c = 0;
            bool hex = true;
            for (size_t k = i + 3; k < i + 7; ++k) {
                const char h = in[k];
                const int v = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
                if (v < 0) hex = false;
                c = c * 16 + uint32_t(v < 0 ? 0 : v);
            }
            if (hex && c != 0 && (c < 0xD800 || c > 0xDFFF)) {
                AppendUtf8(out, c);
                i += 6;
                continue;
            }
        }
        if (in.compare(i, 2, "%%") == 0 && i + 2 < in.size()) {
            const char k = in[i + 2];
            const uint32_t c = k == 'd' || k == 'D'   ? 0xB0
                               : k == 'p' || k == 'P' ? 0xB1
                               : k == 'c' || k == 'C' ? 0x2205
                               : k == '%'             ? '%'
                                                      : 0;
            if (c) {
                AppendUtf8(out, c);
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

// Where an entity's groups come from: its DXF type, as far as it decides how
// they read.
enum class Source : uint8_t {
    Point,
    Line,
    LwPolyline,
    Polyline,
    Circle,
    Text,
    Attrib,
    Attdef,
    Face,
    Ellipse,
    MText,
    Solid,
    Spline,
    Leader,
    Hatch,
    Viewport,
    Xline,
    Mline,
    Image
};

// The groups of an entity that decide how it is built, besides its own.
struct Groups {
    double nx = 0, ny = 0, nz = 1, elevation = 0;  // extrusion direction, height along it
    bool extruded = false;
    bool paper = false;   // code 67 = 1
    bool fourth = false;  // SOLID: a fourth corner was given
    bool rotated = false;
    int32_t flags = 0;     // code 70
    int32_t m = 0, n = 0;  // codes 71, 72: mesh size; SPLINE: the degree in m
    int32_t id = 0;        // VIEWPORT: code 69
    double ratio = 1;      // ELLIPSE: minor to major axis
    double width = 0;      // LWPOLYLINE: the constant width
    double startWidth = 0, endWidth = 0;
    std::string mtext;
    std::vector<double> knots, weights;
    std::vector<Vertex> fit;
    double tangents[4] = {};  // SPLINE: start and end tangent (codes 12, 22, 13, 23)
};

constexpr int kMaxSplineDegree = 15;
// Bezier pieces of a spline at most; one of more is drawn through points
// along it, which the engine draws in runs of any length.
constexpr size_t kMaxBezierPieces = 1000;
// Points of a spline curve for each span of its knots.
constexpr size_t kSplineSpanPoints = 16;
// The blossom of a (rational) B-spline at the parameters u[0..degree-1], by
// de Boor's steps in the knot span k, a parameter a step: with every u the
// same it is the curve's point at u; with a span's ends a control point of
// the span's Bezier piece.
Vertex Blossom(const std::vector<Vertex>& control, const std::vector<double>& knots, const std::vector<double>& weights,
               int degree, size_t k, const double* u) {
    double x[kMaxSplineDegree + 1], y[kMaxSplineDegree + 1], w[kMaxSplineDegree + 1];
    for (int j = 0; j <= degree; ++j) {
        const size_t i = k - size_t(degree) + size_t(j);
        const double wi = weights.empty() ? 1 : weights[i];
        x[j] = control[i].x * wi, y[j] = control[i].y * wi, w[j] = wi;
    }
    for (int r = 1; r <= degree; ++r) {
        for (int j = degree; j >= r; --j) {
            const size_t i = k - size_t(degree) + size_t(j);
            const double span = knots[i + size_t(degree - r) + 1] - knots[i];
            const double alpha = span > 0 ? (u[r - 1] - knots[i]) / span : 0;
            x[j] = (1 - alpha) * x[j - 1] + alpha * x[j];
            y[j] = (1 - alpha) * y[j - 1] + alpha * y[j];
            w[j] = (1 - alpha) * w[j - 1] + alpha * w[j];
        }
    }
    return {x[degree] / w[degree], y[degree] / w[degree], 0};
}

Vertex SplinePoint(const std::vector<Vertex>& control, const std::vector<double>& knots,
                   const std::vector<double>& weights, int degree, size_t k, double u) {
    double at[kMaxSplineDegree];
    std::fill_n(at, degree, u);
    return Blossom(control, knots, weights, degree, k, at);
}

// The spans of a B-spline's knots that make curve.
size_t SplineSpans(size_t n, const std::vector<double>& knots, int degree) {
    size_t spans = 0;
    for (size_t k = size_t(degree); k < n; ++k)
        if (knots[k + 1] > knots[k]) ++spans;
    return spans;
}

// Points along a B-spline: kSplineSpanPoints a span of its knots, at most
// the polyline limit in all.
void SampleSpline(const std::vector<Vertex>& control, const std::vector<double>& knots,
                  const std::vector<double>& weights, int degree, std::vector<Vertex>& out) {
    const size_t n = control.size();
    const size_t spans = SplineSpans(n, knots, degree);
    if (spans == 0) return;
    const size_t per = std::max<size_t>(1, std::min(kSplineSpanPoints, (kMaxPolylineVertices - 1) / spans));
    for (size_t k = size_t(degree); k < n; ++k) {
        if (!(knots[k + 1] > knots[k])) continue;
        for (size_t s = 0; s < per; ++s)
            out.push_back(SplinePoint(control, knots, weights, degree, k,
                                      knots[k] + (knots[k + 1] - knots[k]) * double(s) / double(per)));
    }
    size_t last = n - 1;
    while (last > size_t(degree) && !(knots[last + 1] > knots[last])) --last;
    out.push_back(SplinePoint(control, knots, weights, degree, last, knots[last + 1]));
}

// A non-rational B-spline of degree 1 to 3 exactly, as the engine holds it:
// its Bezier pieces (kFitBezier: anchor, two control points, anchor, ...; a
// quadratic piece raised to a cubic one), or for degree 1 the points of its
// lines (kFitLines).
void SplineBezierPieces(const std::vector<Vertex>& control, const std::vector<double>& knots, int degree,
                        std::vector<Vertex>& out, int32_t& fit) {
    const std::vector<double> none;
    fit = degree == 1 ? kFitLines : kFitBezier;
    for (size_t k = size_t(degree); k < control.size(); ++k) {
        const double a = knots[k], b = knots[k + 1];
        if (!(b > a)) continue;
        const auto at = [&](std::initializer_list<double> u) {
            return Blossom(control, knots, none, degree, k, u.begin());
        };
        Vertex p[4];
        if (degree == 3) {
            p[0] = at({a, a, a}), p[1] = at({a, a, b}), p[2] = at({a, b, b}), p[3] = at({b, b, b});
        } else if (degree == 2) {
            p[0] = at({a, a}), p[3] = at({b, b});
            const Vertex q = at({a, b});
            p[1] = {p[0].x + 2 * (q.x - p[0].x) / 3, p[0].y + 2 * (q.y - p[0].y) / 3, 0};
            p[2] = {p[3].x + 2 * (q.x - p[3].x) / 3, p[3].y + 2 * (q.y - p[3].y) / 3, 0};
        } else {
            if (out.empty()) out.push_back(at({a}));
            out.push_back(at({b}));
            continue;
        }
        if (out.empty()) out.push_back(p[0]);
        out.insert(out.end(), p + 1, p + 4);
    }
}

// The closed cubic through points (their order round, the first not
// repeated at the end), its parameter their distances, smooth twice over
// everywhere, the joint too: its Bezier pieces (anchor, two control points,
// anchor, ..., the last piece's end the first anchor, left out). False for
// fewer than three distinct points or more than kMaxBezierPieces.
bool PeriodicSplinePieces(const std::vector<Vertex>& points, std::vector<Vertex>& out) {
    std::vector<Vertex> p;
    for (const Vertex& v : points)
        if (p.empty() || v.x != p.back().x || v.y != p.back().y) p.push_back(v);
    while (p.size() > 1 && p.back().x == p.front().x && p.back().y == p.front().y) p.pop_back();
    const size_t n = p.size();
    if (n < 3 || n > kMaxBezierPieces) return false;
    std::vector<double> h(n);
    for (size_t i = 0; i < n; ++i) {
        const Vertex &a = p[i], &b = p[(i + 1) % n];
        h[i] = std::hypot(b.x - a.x, b.y - a.y);
        if (!(h[i] > 0) || !std::isfinite(h[i])) return false;
    }
    // The tangents D at the points: h[i] D[i-1] + 2 (h[i-1] + h[i]) D[i] +
    // h[i-1] D[i+1] = 3 (h[i] (p[i] - p[i-1]) / h[i-1] + h[i-1] (p[i+1] -
    // p[i]) / h[i]), indices round; a cyclic tridiagonal system, solved as a
    // tridiagonal one and a correction of its corners (Sherman-Morrison).
    std::vector<double> lower(n), diagonal(n), upper(n), rx(n), ry(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t before = (i + n - 1) % n, after = (i + 1) % n;
        const double hb = h[before], ha = h[i];
        lower[i] = ha, diagonal[i] = 2 * (hb + ha), upper[i] = hb;
        rx[i] = 3 * (ha * (p[i].x - p[before].x) / hb + hb * (p[after].x - p[i].x) / ha);
        ry[i] = 3 * (ha * (p[i].y - p[before].y) / hb + hb * (p[after].y - p[i].y) / ha);
    }
    const double corner0 = lower[0], cornerN = upper[n - 1], gamma = -diagonal[0];
    diagonal[0] -= gamma;
    diagonal[n - 1] -= cornerN * corner0 / gamma;
    std::vector<double> z(n, 0.0);
    z[0] = gamma, z[n - 1] = cornerN;
    // Thomas's elimination of the three right sides at once.
    std::vector<double> c(n);
    double pivot = diagonal[0];
    c[0] = upper[0] / pivot, rx[0] /= pivot, ry[0] /= pivot, z[0] /= pivot;
    for (size_t i = 1; i < n; ++i) {
        pivot = diagonal[i] - lower[i] * c[i - 1];
        c[i] = upper[i] / pivot;
        rx[i] = (rx[i] - lower[i] * rx[i - 1]) / pivot;
        ry[i] = (ry[i] - lower[i] * ry[i - 1]) / pivot;
        z[i] = (z[i] - lower[i] * z[i - 1]) / pivot;
    }
    for (size_t i = n - 1; i-- > 0;) {
        rx[i] -= c[i] * rx[i + 1];
        ry[i] -= c[i] * ry[i + 1];
        z[i] -= c[i] * z[i + 1];
    }
    const double share = 1 + z[0] + corner0 * z[n - 1] / gamma;
    const double fx = (rx[0] + corner0 * rx[n - 1] / gamma) / share;
    const double fy = (ry[0] + corner0 * ry[n - 1] / gamma) / share;
    out.clear();
    out.reserve(3 * n);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const double dxi = rx[i] - fx * z[i], dyi = ry[i] - fy * z[i];
        const double dxj = rx[j] - fx * z[j], dyj = ry[j] - fy * z[j];
        out.push_back({p[i].x, p[i].y, 0});
        out.push_back({p[i].x + h[i] * dxi / 3, p[i].y + h[i] * dyi / 3, 0});
        out.push_back({p[j].x - h[i] * dxj / 3, p[j].y - h[i] * dyj / 3, 0});
    }
    return true;
}

// The contents of an MTEXT as the engine's multiline text reads them: the
// same inline codes, but a column break (\N), which the engine's texts do
// not have, is a new paragraph (\P); the character set is made UTF-8.
std::string MTextContents(std::string_view raw) {
    std::string in;
    if (IsUtf8(raw)) {
        in.assign(raw);
    } else {
        for (unsigned char c : raw) AppendUtf8(in, c < 0x80 ? c : c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    for (size_t i = 0; i + 1 < in.size(); ++i) {
        if (in[i] != '\\') continue;
        if (in[i + 1] == 'N') in[i + 1] = 'P';
        ++i;  // past the code's letter, or the backslash it escapes
    }
    return in;
}

// A plane map: x' = a x + b y + c, y' = d x + e y + f.
struct Transform {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    double Scale() const { return std::sqrt(std::fabs(a * e - b * d)); }
    double Angle() const { return std::atan2(d, a); }
    bool Mirrored() const { return a * e - b * d < 0; }
    bool Identity() const { return a == 1 && b == 0 && c == 0 && d == 0 && e == 1 && f == 0; }
    // Keeps shapes (turns, a scale the same both ways, mirrors): a circle
    // stays a circle.
    bool Conformal() const {
        const double tolerance = 1e-9 * (std::fabs(a) + std::fabs(b) + std::fabs(d) + std::fabs(e));
        return Mirrored() ? std::fabs(a + e) <= tolerance && std::fabs(b - d) <= tolerance
                          : std::fabs(a - e) <= tolerance && std::fabs(b + d) <= tolerance;
    }
    void Apply(double& x, double& y) const {
        const double nx = a * x + b * y + c, ny = d * x + e * y + f;
        x = nx, y = ny;
    }
    // A direction: the map without its shift.
    void Turn(double& x, double& y) const {
        const double nx = a * x + b * y, ny = d * x + e * y;
        x = nx, y = ny;
    }
    Transform Then(const Transform& outer) const {
        Transform t;
        t.a = outer.a * a + outer.b * d;
        t.b = outer.a * b + outer.b * e;
        t.c = outer.a * c + outer.b * f + outer.c;
        t.d = outer.d * a + outer.e * d;
        t.e = outer.d * b + outer.e * e;
        t.f = outer.d * c + outer.e * f + outer.f;
        return t;
    }
};

// The object coordinate system of an extrusion direction, seen from above:
// the arbitrary-axis rule gives its x axis (world y or z crossed with the
// direction) and its y axis (the direction crossed with that); elevation is
// the height along the direction. A direction of (0, 0, 1) or of no length
// is the world itself.
Transform ObjectSystem(double nx, double ny, double nz, double elevation) {
    Transform t;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(length > 0) || !std::isfinite(length)) return t;
    nx /= length, ny /= length, nz /= length;
    if (nx == 0 && ny == 0 && nz > 0) return t;
    double ax = 0, ay = 0, az = 0;
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64)
        ax = nz, az = -nx;  // world y crossed with the direction
    else
        ax = -ny, ay = nx;  // world z crossed with the direction
    const double al = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= al, ay /= al, az /= al;
    const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
    t.a = ax, t.b = bx, t.c = nx * elevation;
    t.d = ay, t.e = by, t.f = ny * elevation;
    return t;
}

// A text through a map. The map takes its baseline's direction to d and its
// upright direction to u, which stands at right angles to d unless the map
// shears the text (a reference scaled differently along x and y holding a
// turned text): its height is u's part across d, its width factor grows by
// d's stretch over that, and u's part along d slants its letters, so that
// they fill the box the map makes of the text's own. A mirrored text still
// reads from left to right: it keeps the direction of its baseline and turns
// over (its top and bottom change places), or keeps its upward direction and
// runs back along its baseline (its left and right change places),
// whichever reads forward.
void PlaceText(Entity& e, const Transform& t) {
    const double r = e.rotationDeg * kPi / 180;
    double dx = std::cos(r), dy = std::sin(r), ux = -dy, uy = dx;
    t.Turn(dx, dy);
    t.Turn(ux, uy);
    for (Vertex& v : e.vertices) t.Apply(v.x, v.y);
    const double stretch = std::hypot(dx, dy);
    // u's parts across and along the baseline.
    const double across = stretch > 0 ? (dx * uy - dy * ux) / stretch : 0;
    const double along = stretch > 0 ? (dx * ux + dy * uy) / stretch : 0;
    const double height = e.height;
    if (std::fabs(across) > 0) {
        e.height *= std::fabs(across);
        e.widthFactor *= stretch / std::fabs(across);
        e.wrapWidth *= stretch;
        // Slanted as seen from the baseline the letters stand on, the
        // turned-over or run-back one of a mirrored text.
        e.obliqueDeg = std::atan2(across < 0 ? -along : along, std::fabs(across)) * 180 / kPi;
    } else {
        // A map that flattens the text.
        e.height *= t.Scale();
        e.wrapWidth *= t.Scale();
    }
    if (!t.Mirrored()) {
        e.rotationDeg = std::atan2(dy, dx) * 180 / kPi;
        return;
    }
    const bool keepBaseline = dx > 1e-9 || (std::fabs(dx) <= 1e-9 && dy > 0);
    const double turn = keepBaseline ? std::atan2(dy, dx) : std::atan2(-dy, -dx);
    e.rotationDeg = turn * 180 / kPi;
    if (e.alignment == 11 || e.alignment == 12) {
        if (e.vertices.size() < 2) return;
        if (!keepBaseline) {
            std::swap(e.vertices[0], e.vertices[1]);
            return;
        }
        // The baseline moves to the bottom of the turned-over text, the top
        // line the map makes.
        for (Vertex& v : e.vertices) v.x += height * ux, v.y += height * uy;
        return;
    }
    const int32_t row = e.alignment / 3, column = e.alignment % 3;
    e.alignment = keepBaseline ? (2 - row) * 3 + column : row * 3 + (2 - column);
}

// The counter-clockwise sweep of an arc from start to end, in degrees, up
// to a whole turn.
double ArcSweep(double start, double end) {
    double sweep = std::fmod(end - start, 360.0);
    if (sweep <= 0) sweep += 360;
    return sweep;
}

// Points of a whole turn of an arc drawn through points.
constexpr double kTurnPoints = 72;

// The points centre + cos t u + sin t v for t from fromDeg over sweepDeg,
// the first left out; 2 to kTurnPoints of them, never more than most.
void AppendConjugateArc(std::vector<Vertex>& out, double cx, double cy, double ux, double uy, double vx, double vy,
                        double fromDeg, double sweepDeg, double most = kTurnPoints) {
    const size_t count = size_t(std::min(
        std::max(most, 1.0), std::clamp(std::ceil(std::fabs(sweepDeg) / 360 * kTurnPoints), 2.0, kTurnPoints)));
    for (size_t k = 1; k <= count; ++k) {
        const double t = (fromDeg + sweepDeg * double(k) / double(count)) * kPi / 180;
        out.push_back({cx + std::cos(t) * ux + std::sin(t) * vx, cy + std::cos(t) * uy + std::sin(t) * vy, 0});
    }
}

// The ellipse centre + cos t u + sin t v for t from fromDeg over sweepDeg
// (u and v conjugate semi-diameters, as a circle or an ellipse gives them
// through any plane map) as an ellipse: its major semi-axis, the minor one
// counter-clockwise from it, and its parameters from the major axis. Seen
// edge-on (no minor axis) it is the polyline of its points.
void SetEllipse(Entity& e, double ux, double uy, double vx, double vy, double fromDeg, double sweepDeg) {
    // The parameter of the major axis, where the distance from the centre is
    // largest (found at a scale where the squares stay in range).
    const double k = std::max({std::fabs(ux), std::fabs(uy), std::fabs(vx), std::fabs(vy)});
    const double kx = k > 0 ? ux / k : 0, ky = k > 0 ? uy / k : 0, lx = k > 0 ? vx / k : 0, ly = k > 0 ? vy / k : 0;
    const double t0 = 0.5 * std::atan2(2 * (kx * lx + ky * ly), kx * kx + ky * ky - lx * lx - ly * ly);
    const double c = std::cos(t0), s = std::sin(t0);
    const double mx = c * ux + s * vx, my = c * uy + s * vy;
    const double nx = -s * ux + c * vx, ny = -s * uy + c * vy;
    const double major = std::hypot(mx, my), minor = std::hypot(nx, ny);
    if (std::isfinite(major) && !(minor > 1e-9 * major)) {
        e.kind = Kind::Polyline;
        e.vertices.clear();
        e.vertices.push_back({e.cx + std::cos(fromDeg * kPi / 180) * ux + std::sin(fromDeg * kPi / 180) * vx,
                              e.cy + std::cos(fromDeg * kPi / 180) * uy + std::sin(fromDeg * kPi / 180) * vy, 0});
        AppendConjugateArc(e.vertices, e.cx, e.cy, ux, uy, vx, vy, fromDeg, sweepDeg);
        return;
    }
    const double shift = t0 * 180 / kPi;
    e.kind = Kind::Ellipse;
    e.radius = major;
    e.height = minor;
    e.rotationDeg = std::atan2(my, mx) * 180 / kPi;
    if (mx * ny - my * nx >= 0) {
        e.startDeg = fromDeg - shift;
    } else {
        // The minor axis runs clockwise: so do the parameters.
        e.startDeg = shift - fromDeg - sweepDeg;
    }
    e.endDeg = e.startDeg + sweepDeg;
}

// The centre, radius, start angle and included angle (degrees) of the arc
// of a bulge from a to b; false for a straight segment.
bool BulgeArc(const Vertex& a, const Vertex& b, double& cx, double& cy, double& radius, double& startDeg,
              double& includedDeg) {
    if (a.bulge == 0 || !std::isfinite(a.bulge) || (a.x == b.x && a.y == b.y)) return false;
    // Its included angle is four times the bulge's arc tangent.
    const double included = 4 * std::atan(a.bulge);
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    radius = chord / (2 * std::sin(std::fabs(included) / 2));
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double h = radius * std::cos(included / 2) * (a.bulge > 0 ? 1 : -1);
    cx = mx - h * (b.y - a.y) / chord, cy = my + h * (b.x - a.x) / chord;
    startDeg = std::atan2(a.y - cy, a.x - cx) * 180 / kPi;
    includedDeg = included * 180 / kPi;
    return true;
}

// A polyline's bulge arcs as points along them (for a map that makes them
// elliptic), the widths going evenly from a segment's start to its end; at
// most the polyline limit of points in all.
void BulgesToPoints(Entity& e) {
    const size_t n = e.vertices.size();
    const double most = double(kMaxPolylineVertices / std::max<size_t>(n, 1));
    const bool wide = e.widths.size() >= 2 * n;
    std::vector<Vertex> points;
    std::vector<double> widths;
    for (size_t i = 0; i < n; ++i) {
        const Vertex& a = e.vertices[i];
        const size_t first = points.size();
        points.push_back({a.x, a.y, 0, a.z});
        double cx, cy, radius, start, included;
        if ((i + 1 < n || e.closed) && BulgeArc(a, e.vertices[(i + 1) % n], cx, cy, radius, start, included)) {
            AppendConjugateArc(points, cx, cy, radius, 0, 0, radius, start, included, most);
            points.pop_back();  // the next vertex
        }
        if (!wide) continue;
        const double sw = e.widths[2 * i], ew = e.widths[2 * i + 1];
        const size_t run = points.size() - first;
        for (size_t k = 0; k < run; ++k)
            widths.push_back(sw + (ew - sw) * double(k) / double(run)),
                widths.push_back(sw + (ew - sw) * double(k + 1) / double(run));
    }
    e.vertices = std::move(points);
    if (wide) e.widths = std::move(widths);
}

// An entity through a map (a reference's, an object coordinate system's).
// One that is not conformal makes circles and arcs elliptic and bulge arcs
// points along them.
void Place(Entity& e, const Transform& t) {
    if (t.Identity()) return;
    if (e.kind == Kind::Text || e.kind == Kind::MText) {
        PlaceText(e, t);
        return;
    }
    if (e.kind == Kind::Xline || e.kind == Kind::Ray) {
        t.Apply(e.vertices[0].x, e.vertices[0].y);
        t.Turn(e.vertices[1].x, e.vertices[1].y);
        return;
    }
    const bool mirrored = t.Mirrored(), conformal = t.Conformal();
    const double scale = t.Scale(), turn = t.Angle() * 180 / kPi;
    if (!conformal && e.kind == Kind::Polyline && e.fit == kFitLines &&
        std::any_of(e.vertices.begin(), e.vertices.end(), [](const Vertex& v) { return v.bulge != 0; }))
        BulgesToPoints(e);
    for (Vertex& v : e.vertices) {
        t.Apply(v.x, v.y);
        if (mirrored) v.bulge = -v.bulge;
    }
    if (e.kind == Kind::Polyline && e.fit == kFitSpline) {
        // The directions of its end tangents.
        for (double* angle : {&e.startDeg, &e.endDeg}) {
            double dx = std::cos(*angle * kPi / 180), dy = std::sin(*angle * kPi / 180);
            t.Turn(dx, dy);
            *angle = std::atan2(dy, dx) * 180 / kPi;
        }
    }
    for (double& w : e.widths) w *= scale;
    // A mirror puts a multiline's lines on the other side of its path: it
    // runs back.
    if (e.kind == Kind::Mline && mirrored) std::reverse(e.vertices.begin(), e.vertices.end());
    if (e.kind == Kind::Mline) e.widthFactor *= scale;
    switch (e.kind) {
    case Kind::Circle:
    case Kind::Arc:
        t.Apply(e.cx, e.cy);
        if (!conformal) {
            double ux = e.radius, uy = 0, vx = 0, vy = e.radius;
            t.Turn(ux, uy);
            t.Turn(vx, vy);
            const bool whole = e.kind == Kind::Circle;
            SetEllipse(e, ux, uy, vx, vy, whole ? 0 : e.startDeg, whole ? 360 : ArcSweep(e.startDeg, e.endDeg));
            break;
        }
        e.radius *= scale;
        if (mirrored) {
            // A mirror is a turn after a flip about the x axis: an angle a
            // goes to turn - a, and the arc runs the other way.
            const double start = e.startDeg;
            e.startDeg = turn - e.endDeg;
            e.endDeg = turn - start;
        } else {
            e.startDeg += turn;
            e.endDeg += turn;
        }
        break;
    case Kind::Ellipse: {
        t.Apply(e.cx, e.cy);
        const double r = e.rotationDeg * kPi / 180;
        double ux = std::cos(r) * e.radius, uy = std::sin(r) * e.radius;
        double vx = -std::sin(r) * e.height, vy = std::cos(r) * e.height;
        t.Turn(ux, uy);
        t.Turn(vx, vy);
        SetEllipse(e, ux, uy, vx, vy, e.startDeg, ArcSweep(e.startDeg, e.endDeg));
        break;
    }
    case Kind::Hatch:
        // Pattern lines: angle, base point, offset, dash count, dashes.
        for (size_t i = 0; i + 6 <= e.pattern.size(); i += 6 + size_t(e.pattern[i + 5])) {
            double* line = e.pattern.data() + i;
            double dx = std::cos(line[0] * kPi / 180), dy = std::sin(line[0] * kPi / 180);
            t.Turn(dx, dy);
            line[0] = std::atan2(dy, dx) * 180 / kPi;
            t.Apply(line[1], line[2]);
            t.Turn(line[3], line[4]);
            for (size_t k = 0; k < size_t(line[5]) && i + 6 + k < e.pattern.size(); ++k) line[6 + k] *= scale;
        }
        e.widthFactor *= scale;
        e.rotationDeg += turn;
        break;
    default: break;
    }
}

struct Insert {
    std::string block;
    std::string layer = "0";
    int32_t colour = kByLayer;
    int32_t linetype = kLinetypeByLayer;
    int32_t lineweight = kWeightByLayer;
    bool hidden = false;  // group 60 = 1: what it draws is hidden
    double x = 0, y = 0, sx = 1, sy = 1, angleDeg = 0;
    // MINSERT: columns and rows of copies, and their spacings.
    int32_t columns = 1, rows = 1;
    double columnSpacing = 0, rowSpacing = 0;
    Transform ocs;
    size_t line = 0;  // of its INSERT
};

struct Block {
    double baseX = 0, baseY = 0;
    std::vector<Entity> entities;
    std::vector<Insert> inserts;
    std::vector<std::pair<uint32_t, uint64_t>> skipped;  // kinds left out and their counts
};

// Heap bytes a text holds beyond its object (short texts are held inside).
size_t HeapBytes(std::string_view s) { return s.size() > 15 ? s.size() + 1 : 0; }

// What flattening a reference builds: entities (references counted), the
// entities kept, their vertices and bytes, and how many of them take the
// reference's layer (their bytes for the layer name are not in bytes).
struct Cost {
    static constexpr uint64_t kHuge = uint64_t(1) << 62;
    uint64_t entities = 0, kept = 0, vertices = 0, bytes = 0, inherit = 0;

    static uint64_t Add(uint64_t a, uint64_t b) { return a > kHuge - b ? kHuge : a + b; }
    static uint64_t Mul(uint64_t a, uint64_t b) { return a != 0 && b > kHuge / a ? kHuge : a * b; }
    // Adds the cost of a reference on layer, of so many copies.
    void AddReference(const Cost& c, const std::string& layer, uint64_t copies) {
        entities = Add(entities, Mul(c.entities, copies));
        kept = Add(kept, Mul(c.kept, copies));
        vertices = Add(vertices, Mul(c.vertices, copies));
        bytes = Add(bytes, Mul(c.bytes, copies));
        if (layer == "0")
            inherit = Add(inherit, Mul(c.inherit, copies));
        else
            bytes = Add(bytes, Mul(Mul(c.inherit, copies), HeapBytes(layer)));
    }
};

// The pairs of a file read on a thread of their own ahead of the parser's:
// runs of pairs, each holding its values' bytes, through a short queue. What
// ends the reading of pairs (the end of the data, a damaged line, a failed
// read) ends the run it falls in, and the parser meets it after the run's
// pairs, where it would have met it reading the pairs itself.
class PairRuns {
public:
    // A run ends at so many pairs or bytes of values, whichever comes first:
    // the runs in hand hold a few MiB at most, however long the lines.
    static constexpr size_t kRunPairs = 8192;
    static constexpr size_t kRunBytes = size_t(1) << 20;
    static constexpr size_t kQueuedRuns = 4;

    // On the thread of the pairs: reads them all into runs, until the data
    // ends, the reading fails or the parser stops it.
    void ReadAll(LineSource& lines) {
        PairReader reader(lines);
        for (bool last = false; !last;) {
            Run run = Spare();
            try {
                for (Pair p; run.items.size() < kRunPairs && run.bytes.size() < kRunBytes;) {
                    if (!reader.Next(p)) {
                        last = true;
                        break;
                    }
                    run.items.push_back({p.code, p.line, run.bytes.size(), p.value.size()});
                    run.bytes.append(p.value);
                }
            } catch (const Stopped&) {
                return;
            } catch (...) {
                run.thrown = std::current_exception();
                last = true;
            }
            run.last = last;
            run.lines = reader.Lines();
            if (!Put(std::move(run))) return;
        }
    }

    // On the parser's thread: the next pair, or false at the end of the
    // data; what ended the reading is thrown here.
    bool Next(Pair& pair) {
        while (at_ == current_.items.size()) {
            if (current_.last) {
                if (current_.thrown) std::rethrow_exception(current_.thrown);
                return false;
            }
            Fetch();
        }
        const Item& item = current_.items[at_++];
        pair.code = item.code;
        pair.value = std::string_view(current_.bytes.data() + item.offset, item.size);
        pair.line = item.line;
        return true;
    }

    // Lines read by the end of the run in hand: at the end of the data, all.
    size_t Lines() const { return current_.lines; }

    // Either thread: the thread of the pairs ends at its next wait.
    void Stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        cv_.notify_all();
    }

private:
    struct Item {
        int32_t code;
        size_t line, offset, size;
    };
    struct Run {
        std::vector<Item> items;
        std::string bytes;
        std::exception_ptr thrown;
        size_t lines = 0;
        bool last = false;
    };

    Run Spare() {
        Run run;
        {
            std::lock_guard lock(mutex_);
            if (!spent_.empty()) {
                run = std::move(spent_.back());
                spent_.pop_back();
            }
        }
        run.items.clear();
        run.bytes.clear();
        run.items.reserve(kRunPairs);
        run.thrown = nullptr;
        return run;
    }

    bool Put(Run&& run) {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return stopped_ || queue_.size() < kQueuedRuns; });
        if (stopped_) return false;
        queue_.push_back(std::move(run));
        cv_.notify_all();
        return true;
    }

    void Fetch() {
        std::unique_lock lock(mutex_);
        spent_.push_back(std::move(current_));
        cv_.notify_all();
        cv_.wait(lock, [&] { return stopped_ || !queue_.empty(); });
        if (stopped_) throw Stopped{};
        current_ = std::move(queue_.front());
        queue_.pop_front();
        at_ = 0;
        cv_.notify_all();
    }

    Run current_;  // the parser's, its pairs before at_ read
    size_t at_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Run> queue_;  // under mutex_, with spent_ and stopped_
    std::vector<Run> spent_;
    bool stopped_ = false;
};

// Model space's entities from a read on a thread of its own to the thread
// that called it, where the sink takes them: in batches through a short
// queue, so the reader runs a few batches ahead at most. The reader changes
// the document only once the sink has taken every entity handed over
// (Settle), so the sink sees it as it was when each entity was finished. A
// refusal hands back what the sink did not take, which goes into the
// document ahead of what the reader finishes after it, as on one thread.
class Handover {
public:
    Handover(EntitySink& sink, const ReadAhead& ahead)
        : sink_(sink),
          batchEntities_(std::max<size_t>(ahead.batchEntities, 1)),
          queuedBatches_(std::max<size_t>(ahead.queuedBatches, 1)) {}

    // On the reading thread. Hands e over; once the sink has refused, puts
    // what it did not take and then e into out and answers false, and the
    // reader puts the later entities there itself. The batches go round
    // between the threads with their entities, so e takes the room of the
    // vertices of the one whose place it takes, for the reader's next.
    bool Give(Entity&& e, std::vector<Entity>& out) {
        if (building_.count == building_.entities.size()) building_.entities.emplace_back();
        Entity& place = building_.entities[building_.count++];
        std::vector<Vertex> room = std::move(place.vertices);
        place = std::move(e);
        e.vertices = std::move(room);
        return building_.count < batchEntities_ || Hand(out);
    }

    // On the reading thread, before it changes the document: waits until the
    // sink has taken every entity handed over; false (with out as Give
    // leaves it) once the sink has refused.
    bool Settle(std::vector<Entity>& out) {
        if (building_.count > 0 && !Hand(out)) return false;
        std::unique_lock lock(mutex_);
        toReader_.wait(lock, [&] { return stopped_ || refused_ || outstanding_ == 0; });
        return Answer(lock, out);
    }

    // The reading thread has ended.
    void Finish() {
        std::lock_guard lock(mutex_);
        done_ = true;
        toTaker_.notify_one();
    }

    // On the calling thread: the sink takes what the reader hands over, in
    // file order, until the reader has ended or the sink refuses. An image
    // is refused without asking: it is named by its file only after the
    // entities.
    void TakeAll(const Document& doc) {
        Batch batch;
        bool taking = false;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (taking) {
                    spent_.push_back(std::move(batch));
                    --outstanding_;
                    toReader_.notify_one();
                }
                toTaker_.wait(lock, [&] { return !queue_.empty() || done_; });
                if (queue_.empty()) return;
                batch = std::move(queue_.front());
                queue_.pop_front();
                taking = true;
                toReader_.notify_one();
            }
            for (size_t i = 0; i < batch.count; ++i) {
                const Entity& e = batch.entities[i];
                if (e.kind == Kind::Image || !sink_.Take(doc, e)) return Refuse(batch, i);
            }
        }
    }

    // On the calling thread: the reader ends at its next wait or piece of
    // the file.
    void Stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        stop_.store(true, std::memory_order_relaxed);
        toReader_.notify_one();
    }

    const std::atomic<bool>* StopFlag() const { return &stop_; }

private:
    // Entities in file order, those past count left from an earlier round.
    struct Batch {
        std::vector<Entity> entities;
        size_t count = 0;
    };

    bool Hand(std::vector<Entity>& out) {
        std::unique_lock lock(mutex_);
        toReader_.wait(lock, [&] { return stopped_ || refused_ || queue_.size() < queuedBatches_; });
        if (stopped_ || refused_) return Answer(lock, out);
        queue_.push_back(std::move(building_));
        ++outstanding_;
        building_ = Batch{};
        if (!spent_.empty()) {
            building_ = std::move(spent_.back());
            spent_.pop_back();
            building_.count = 0;
        } else {
            building_.entities.reserve(batchEntities_);
        }
        toTaker_.notify_one();
        return true;
    }

    // After a wait of the reader: Stopped once stopped; false once refused,
    // with what the sink did not take and the batch in hand put into out.
    bool Answer(std::unique_lock<std::mutex>& lock, std::vector<Entity>& out) {
        if (stopped_) throw Stopped{};
        if (!refused_) return true;
        std::vector<Entity> back = std::move(returned_);
        lock.unlock();
        out.reserve(out.size() + back.size() + building_.count);
        for (Entity& e : back) out.push_back(std::move(e));
        for (size_t i = 0; i < building_.count; ++i) out.push_back(std::move(building_.entities[i]));
        building_ = Batch{};
        return false;
    }

    void Refuse(Batch& batch, size_t from) {
        std::lock_guard lock(mutex_);
        for (size_t i = from; i < batch.count; ++i) returned_.push_back(std::move(batch.entities[i]));
        for (Batch& queued : queue_)
            for (size_t i = 0; i < queued.count; ++i) returned_.push_back(std::move(queued.entities[i]));
        queue_.clear();
        refused_ = true;
        toReader_.notify_one();
    }

    EntitySink& sink_;
    const size_t batchEntities_, queuedBatches_;
    Batch building_;  // the reader's batch in hand
    std::mutex mutex_;
    std::condition_variable toReader_, toTaker_;
    // Under mutex_: the batches handed over, those handed over and not yet
    // all taken (queued or in the sink's hands), those taken (for the reader
    // to free and fill again), and what a refusal handed back.
    std::deque<Batch> queue_;
    size_t outstanding_ = 0;
    std::vector<Batch> spent_;
    std::vector<Entity> returned_;
    bool refused_ = false, stopped_ = false, done_ = false;
    std::atomic<bool> stop_{false};
};

class Parser {
public:
    Parser(LineSource& lines, Document& doc, EntitySink* sink, Handover* ahead = nullptr, PairRuns* runs = nullptr)
        : pairs_(lines), runs_(runs), doc_(doc), sink_(sink), ahead_(ahead) {}

    void Run() {
        Document& doc = doc_;
        Advance();
        bool sawSection = false;
        for (;;) {
            if (AtEnd()) {
                if (!sawSection) throw Failure{"The file holds no DXF sections."};
                Cut();
            }
            if (AtZero("EOF")) break;
            if (cur_.code != 0 || Value() != "SECTION") Damaged(cur_.line);
            sawSection = true;
            Advance();
            if (AtEnd()) Cut();
            if (cur_.code != 2) Damaged(cur_.line);
            const std::string name(Value());
            Advance();
            if (name == "HEADER")
                Header(Changing());
            else if (name == "TABLES")
                Tables(Changing());
            else if (name == "BLOCKS")
                Blocks();
            else if (name == "ENTITIES")
                Entities(model_, &paper_, true, true);
            else if (name == "OBJECTS")
                Objects();
            else
                SkipSection();
        }
        if (!sawSection) throw Failure{"The file holds no DXF sections."};
        Changing();
        ahead_ = nullptr;
        BudgetReferences();
        IoFaultBufferAllocation();
        doc.entities = std::move(model_.entities);
        doc.entities.reserve(keep_);
        for (const Insert& ins : model_.inserts) Flatten(doc.entities, ins, Transform{}, 0);
        MakeLayouts(doc);
        NameImageFiles(doc.entities);
        for (Layout& layout : doc.layouts) NameImageFiles(layout.entities);
        doc.mlineStyles = std::move(mlineStyles_);
        ListSkipped(doc);
    }

private:
    void Advance() { has_ = runs_ ? runs_->Next(cur_) : pairs_.Next(cur_); }

    // The document, for a change: read ahead of the sink, once the sink has
    // taken every entity handed over.
    Document& Changing() {
        if (ahead_ && !ahead_->Settle(model_.entities)) ahead_ = nullptr;
        return doc_;
    }
    bool AtEnd() const { return !has_; }
    std::string_view Value() const { return Trim(cur_.value); }
    bool AtZero(std::string_view v) const { return has_ && cur_.code == 0 && Value() == v; }

    // The data ends before the file does: it was cut.
    [[noreturn]] void Cut() const { Damaged((runs_ ? runs_->Lines() : pairs_.Lines()) + 1); }

    // Past the groups of the current object, to the next code 0.
    void SkipGroups() {
        while (!AtEnd() && cur_.code != 0) Advance();
    }

    // Past the ENDSEC that ends a section.
    void EndSection() {
        if (AtEnd()) Cut();
        Advance();
    }

    // On to the next object of the type in this section and past its type;
    // false at the section's end.
    bool NextObject(std::string_view type) {
        for (; !AtEnd() && !AtZero("ENDSEC"); Advance()) {
            if (!AtZero(type)) continue;
            Advance();
            return true;
        }
        return false;
    }

    // On to the next object of one of the types in this section and past its
    // type: the type's index; -1 at the section's end.
    int NextObjectOf(std::initializer_list<std::string_view> types) {
        for (; !AtEnd() && !AtZero("ENDSEC"); Advance()) {
            if (cur_.code != 0) continue;
            int index = 0;
            for (std::string_view type : types) {
                if (Value() == type) {
                    Advance();
                    return index;
                }
                ++index;
            }
        }
        return -1;
    }

    void SkipSection() {
        while (!AtEnd() && !AtZero("ENDSEC")) Advance();
        EndSection();
    }

    void Header(Document& doc) {
        while (!AtEnd() && !AtZero("ENDSEC")) {
            const std::string_view name = cur_.code == 9 ? Value() : std::string_view();
            const bool units = name == "$INSUNITS", mode = name == "$PDMODE", size = name == "$PDSIZE";
            double* scale = name == "$LTSCALE" ? &doc.ltScale : name == "$CELTSCALE" ? &doc.celtScale : nullptr;
            Advance();
            if (AtEnd()) break;
            if ((units || mode) && cur_.code == 70) {
                (units ? doc.insUnits : doc.pointMode) = Integer(cur_);
                Advance();
            } else if (size && cur_.code == 40) {
                doc.pointSize = Number(cur_);
                if (doc.pointMode < 0) doc.pointMode = 0;
                Advance();
            } else if (scale && cur_.code == 40) {
                *scale = Number(cur_);
                Advance();
            }
        }
        EndSection();
    }

    void Tables(Document& doc) {
        for (int type; (type = NextObjectOf({"LAYER", "LTYPE"})) >= 0;) {
            if (type == 1) {
                ReadLinetype();
                continue;
            }
            Layer layer;
            for (; !AtEnd() && cur_.code != 0; Advance()) {
                if (cur_.code == 2) layer.name = Text(Value());
                if (cur_.code == 6) layer.linetype = LinetypeIndex(Value());
                if (cur_.code == 370) layer.lineweight = Integer(cur_);
                if (cur_.code == 62) {
                    // Negative: the layer is off. Any other index than 1-255 gives 7.
                    const int32_t c = Integer(cur_);
                    layer.off = c < 0;
                    layer.colour = c >= 1 && c <= 255 ? c : c >= -255 && c <= -1 ? -c : 7;
                }
                if (cur_.code == 420) layer.rgb = Integer(cur_) & 0xFFFFFF;
                if (cur_.code == 70) layer.frozen = (Integer(cur_) & 1) != 0;
            }
            if (layer.name.empty()) continue;
            if (doc.layers.size() >= kMaxLayers) throw Failure{"The DXF file has too many layers."};
            Charge(sizeof(Layer) + HeapBytes(layer.name));
            doc.layers.push_back(std::move(layer));
        }
        EndSection();
    }

    // An LTYPE record: its element lengths (code 49), at most
    // kMaxLinetypeElements of them.
    void ReadLinetype() {
        std::string name;
        std::vector<double> pattern;
        for (; !AtEnd() && cur_.code != 0; Advance()) {
            if (cur_.code == 2) name = Text(Value());
            if (cur_.code == 49 && pattern.size() < kMaxLinetypeElements) pattern.push_back(Number(cur_));
        }
        if (name.empty()) return;
        const int32_t index = LinetypeIndex(name);
        if (index < 0) return;
        Charge(pattern.size() * sizeof(double));
        Linetype& linetype = Changing().linetypes[size_t(index)];
        linetype.pattern = std::move(pattern);
        linetype.defined = true;
    }

    // The index of the named linetype, added the first time a name is seen
    // (names compared without case); ByLayer and ByBlock their codes.
    int32_t LinetypeIndex(std::string_view raw) {
        std::string key;
        for (char c : Trim(raw)) key += AsciiUpper(c);
        if (key == "BYLAYER") return kLinetypeByLayer;
        if (key == "BYBLOCK") return kLinetypeByBlock;
        if (const auto found = linetypeIndex_.find(key); found != linetypeIndex_.end()) return found->second;
        if (doc_.linetypes.size() >= kMaxLinetypes) throw Failure{"The DXF file has too many linetypes."};
        Charge(sizeof(Linetype) + 64 + 3 * HeapBytes(key));
        const int32_t index = int32_t(doc_.linetypes.size());
        Changing().linetypes.push_back({Text(Trim(raw)), {}, false});
        linetypeIndex_.emplace(std::move(key), index);
        return index;
    }

    void Blocks() {
        while (NextObject("BLOCK")) {
            std::string name, record;
            Block block;
            for (; !AtEnd() && cur_.code != 0; Advance()) {
                if (cur_.code == 2) name = Text(Value());
                if (cur_.code == 10) block.baseX = Number(cur_);
                if (cur_.code == 20) block.baseY = Number(cur_);
                if (cur_.code == 330) record = Value().substr(0, 16);  // its block record's handle
            }
            Entities(block, nullptr, false, IsPaperSpace(name));
            if (AtZero("ENDBLK")) {
                Advance();
                SkipGroups();
            }
            if (!name.empty()) {
                Charge(sizeof(Block) + 2 * HeapBytes(name) + 64);
                if (!record.empty() && IsPaperSpace(name)) {
                    Charge(64 + HeapBytes(name));
                    paperOfRecord_[record] = name;
                }
                blocks_[name] = std::move(block);
            }
        }
        EndSection();
    }

    // Entities up to ENDSEC (or ENDBLK inside a block), into a block; in the
    // ENTITIES section those of paper space (code 67 = 1) into paper. Those
    // left out count once (direct: model and paper space) or with each copy
    // of the block.
    void Entities(Block& into, Block* paper, bool section, bool direct) {
        // The attributes after a hidden reference are hidden with it.
        bool hiddenAttributes = false;
        while (!AtEnd() && !AtZero("ENDSEC") && !(!section && AtZero("ENDBLK"))) {
            if (cur_.code != 0) Damaged(cur_.line);
            // Kept past the type's pair, compared as a view: length first.
            const std::string typeText(Value());
            const std::string_view type = typeText;
            const size_t line = cur_.line;
            Advance();
            // The end of a reference's attributes or of a polyline's
            // vertices: no entity.
            if (type == "SEQEND") {
                SkipGroups();
                hiddenAttributes = false;
                continue;
            }
            if (type == "INSERT" || type == "DIMENSION") {
                bool onPaper = false;
                Insert ins = ReadInsert(type == "DIMENSION", onPaper);
                ins.line = line;
                hiddenAttributes = ins.hidden;
                if (ins.block.empty()) continue;
                Charge(sizeof(Insert) + HeapBytes(ins.block) + HeapBytes(ins.layer));
                (onPaper && paper ? paper->inserts : into.inserts).push_back(std::move(ins));
                continue;
            }
            Entity& e = Renewed(scratch_);
            Source source = Source::Point;
            if (type == "POINT")
                e.kind = Kind::Point, e.vertices.resize(1);
            else if (type == "LINE")
                e.kind = Kind::Line, e.vertices.resize(2), source = Source::Line;
            else if (type == "LWPOLYLINE")
                e.kind = Kind::Polyline, source = Source::LwPolyline;
            else if (type == "POLYLINE")
                e.kind = Kind::Polyline, source = Source::Polyline;
            else if (type == "CIRCLE")
                e.kind = Kind::Circle, source = Source::Circle;
            else if (type == "ARC")
                e.kind = Kind::Arc, source = Source::Circle;
            else if (type == "TEXT")
                e.kind = Kind::Text, e.vertices.resize(1), source = Source::Text;
            else if (type == "ATTRIB")
                e.kind = Kind::Text, e.vertices.resize(1), source = Source::Attrib;
            else if (type == "ATTDEF" && section)
                e.kind = Kind::Text, e.vertices.resize(1), source = Source::Attdef;
            else if (type == "3DFACE")
                e.kind = Kind::Face, e.vertices.resize(4), source = Source::Face;
            else if (type == "ELLIPSE")
                e.kind = Kind::Ellipse, source = Source::Ellipse;
            else if (type == "MTEXT")
                e.kind = Kind::MText, e.vertices.resize(1), source = Source::MText;
            else if (type == "SOLID" || type == "TRACE")
                e.kind = Kind::Polyline, e.vertices.resize(4), source = Source::Solid;
            else if (type == "SPLINE")
                e.kind = Kind::Polyline, source = Source::Spline;
            else if (type == "LEADER")
                e.kind = Kind::Polyline, source = Source::Leader;
            else if (type == "HATCH")
                e.kind = Kind::Hatch, source = Source::Hatch;
            else if (type == "VIEWPORT")
                e.kind = Kind::Viewport, e.vertices.resize(1), source = Source::Viewport;
            else if (type == "XLINE" || type == "RAY")
                e.kind = type == "RAY" ? Kind::Ray : Kind::Xline, e.vertices.resize(2), source = Source::Xline;
            else if (type == "MLINE")
                e.kind = Kind::Mline, source = Source::Mline;
            else if (type == "IMAGE")
                e.kind = Kind::Image, source = Source::Image;
            else {
                SkipGroups();
                // An attribute definition of a block is no drawing of it.
                if (type != "ATTDEF") NoteSkipped(typeText, direct ? nullptr : &into);
                continue;
            }
            Groups g;
            if (source == Source::Hatch)
                ReadHatch(e, g);
            else
                ReadGroups(e, source, g);
            if (source == Source::Attrib)
                e.hidden = e.hidden || hiddenAttributes;
            else
                hiddenAttributes = false;
            std::vector<Entity>& out = g.paper && paper ? paper->entities : into.entities;
            bool keep = true;
            if (source == Source::Polyline) keep = ReadVertices(e, g, out);
            if ((source == Source::Attrib || source == Source::Attdef) && (g.flags & 1)) keep = false;  // invisible
            // Viewport 1 is the paper itself; one without a size shows nothing.
            if (source == Source::Viewport && (g.id == 1 || !(e.wrapWidth > 0) || !(e.height > 0))) keep = false;
            if (!keep) continue;
            // One that makes nothing the engine can hold (a polyline without
            // vertices, a spline of fewer than two points, a hatch without a
            // boundary, a multiline of one vertex, an image without pixels)
            // is left out, and counted so.
            bool holds = source != Source::Spline || MakeSpline(e, g);
            if (e.kind == Kind::Polyline && e.vertices.empty()) holds = false;
            if (source == Source::Hatch && e.loops.empty()) holds = false;
            if (source == Source::Mline && e.vertices.size() < 2) holds = false;
            if (source == Source::Image && e.vertices.size() < 3) holds = false;
            if (!holds) {
                NoteSkipped(typeText, direct ? nullptr : &into);
                continue;
            }
            if (g.extruded && HasObjectSystem(source, g)) Place(e, ObjectSystem(g.nx, g.ny, g.nz, g.elevation));
            // Numbers made of the file's (axes, spline pieces, points seen
            // askew) may pass the range of numbers.
            if (!Finite(e)) Damaged(line);
            Add(out, std::move(e));
        }
        if (section) EndSection();
    }

    // Entities whose points are in the object coordinate system of their
    // extrusion; the others are in world coordinates.
    static bool HasObjectSystem(Source source, const Groups& g) {
        switch (source) {
        case Source::Circle:
        case Source::LwPolyline:
        case Source::Text:
        case Source::Attrib:
        case Source::Attdef:
        case Source::Solid:
        case Source::Hatch: return true;
        case Source::Polyline: return (g.flags & (16 | 64)) == 0;  // meshes are in world coordinates
        default: return false;
        }
    }

    // One more entity of a kind left out: of the file itself, or of a block
    // (counted with each copy of it).
    void NoteSkipped(const std::string& type, Block* block) {
        uint32_t kind = 0;
        if (const auto found = skippedIndex_.find(type); found != skippedIndex_.end()) {
            kind = found->second;
        } else if (skippedNames_.size() < kMaxSkippedKinds) {
            Charge(64 + 3 * HeapBytes(type));
            kind = uint32_t(skippedNames_.size());
            skippedNames_.push_back(type);
            skippedCounts_.push_back(0);
            skippedIndex_.emplace(type, kind);
        } else {
            kind = OtherSkippedKind();
        }
        if (!block) {
            skippedCounts_[kind] = Cost::Add(skippedCounts_[kind], 1);
            return;
        }
        for (auto& [k, count] : block->skipped)
            if (k == kind) return void(++count);
        Charge(sizeof(std::pair<uint32_t, uint64_t>));
        block->skipped.push_back({kind, 1});
    }

    // The kind that counts the kinds past kMaxSkippedKinds together.
    uint32_t OtherSkippedKind() {
        if (otherSkipped_ < 0) {
            otherSkipped_ = int64_t(skippedNames_.size());
            skippedNames_.push_back("other");
            skippedCounts_.push_back(0);
        }
        return uint32_t(otherSkipped_);
    }

    // e as a new entity; the room of its vertices is kept for the next one.
    static Entity& Renewed(Entity& e) {
        std::vector<Vertex> room = std::move(e.vertices);
        room.clear();
        e = Entity{};
        e.vertices = std::move(room);
        return e;
    }

    static uint64_t EntityBytes(const Entity& e) {
        return sizeof(Entity) + e.vertices.capacity() * sizeof(Vertex) + e.widths.capacity() * sizeof(double) +
               e.loops.capacity() * sizeof(uint32_t) + e.pattern.capacity() * sizeof(double) + HeapBytes(e.text);
    }

    void Add(std::vector<Entity>& out, Entity&& e) {
        e.vertices.shrink_to_fit();
        e.widths.shrink_to_fit();
        CountEntity(e.vertices.size());
        Charge(EntityBytes(e) + HeapBytes(e.layer));
        if (ahead_ && &out == &model_.entities) {
            if (!ahead_->Give(std::move(e), out)) ahead_ = nullptr;
            return;
        }
        // An image is named by its file only once OBJECTS, after the
        // entities, is read: from the first on the document holds them.
        if (sink_ && &out == &model_.entities) {
            if (e.kind != Kind::Image && sink_->Take(doc_, e)) return;
            sink_ = nullptr;
        }
        out.push_back(std::move(e));
    }

    void CountEntity(size_t vertices = 0) {
        if (++entities_ > kMaxEntities) throw Failure{"The DXF file has too many entities."};
        CountVertices(vertices);
    }

    void CountVertices(size_t vertices) {
        vertices_ += vertices;
        if (vertices_ > kMaxTotalVertices) throw Failure{"The DXF file has too many vertices."};
    }

    // Adds bytes to what the import holds, refusing the file past its budget.
    void Charge(uint64_t bytes) {
        built_ = Cost::Add(built_, bytes);
        if (built_ > kMaxBuildBytes) throw Failure{"The DXF file holds more than the import may build."};
    }

    void AddVertex(std::vector<Vertex>& vertices, const Vertex& v) {
        if (vertices.size() >= kMaxPolylineVertices) throw Failure{"A polyline of the DXF file has too many vertices."};
        vertices.push_back(v);
    }

    // An INSERT, or the block of a DIMENSION: its picture, drawn in world
    // coordinates and moved by the dimension's clone offset (code 12, in its
    // object system), which writers set on baseline and continued ones.
    Insert ReadInsert(bool dimension, bool& paper) {
        Insert ins;
        double nx = 0, ny = 0, nz = 1, z = 0;
        bool extruded = false;
        for (; !AtEnd() && cur_.code != 0; Advance()) {
            const Pair& g = cur_;
            switch (g.code) {
            case 2: ins.block = Text(Value()); break;
            case 8: ins.layer = Text(Value()); break;
            case 62: ins.colour = Integer(g); break;
            case 6: ins.linetype = LinetypeIndex(Value()); break;
            case 370: ins.lineweight = Integer(g); break;
            case 60: ins.hidden = Integer(g) != 0; break;
            case 67: paper = Integer(g) == 1; break;
            case 210: nx = Number(g), extruded = true; break;
            case 220: ny = Number(g), extruded = true; break;
            case 230: nz = Number(g), extruded = true; break;
            default: break;
            }
            if (dimension) {
                if (g.code == 12) ins.x = Number(g);
                if (g.code == 22) ins.y = Number(g);
                continue;
            }
            switch (g.code) {
            case 10: ins.x = Number(g); break;
            case 20: ins.y = Number(g); break;
            case 30: z = Number(g); break;
            case 41: ins.sx = Number(g); break;
            case 42: ins.sy = Number(g); break;
            case 50: ins.angleDeg = Number(g); break;
            case 70: ins.columns = std::max(1, Integer(g)); break;
            case 71: ins.rows = std::max(1, Integer(g)); break;
            case 44: ins.columnSpacing = Number(g); break;
            case 45: ins.rowSpacing = Number(g); break;
            default: break;
            }
        }
        if (dimension) {
            if (extruded) ObjectSystem(nx, ny, nz, 0).Apply(ins.x, ins.y);
        } else if (extruded) {
            ins.ocs = ObjectSystem(nx, ny, nz, z);
        }
        return ins;
    }

    // The groups every entity has: layer, colour, paper space, extrusion.
    bool CommonGroup(Entity& e, Groups& gr) {
        const Pair& g = cur_;
        switch (g.code) {
        case 8: e.layer = Text(Value()); return true;
        case 62: e.colour = Integer(g); return true;
        case 420: e.rgb = Integer(g) & 0xFFFFFF; return true;
        case 6: e.linetype = LinetypeIndex(Value()); return true;
        case 48: e.linetypeScale = Number(g); return true;
        case 60: e.hidden = Integer(g) != 0; return true;
        case 370: e.lineweight = Integer(g); return true;
        case 67: gr.paper = Integer(g) == 1; return true;
        case 210: gr.nx = Number(g), gr.extruded = true; return true;
        case 220: gr.ny = Number(g), gr.extruded = true; return true;
        case 230: gr.nz = Number(g), gr.extruded = true; return true;
        default: return false;
        }
    }

    void ReadGroups(Entity& e, Source source, Groups& gr) {
        double x2 = 0, y2 = 0, z2 = 0;
        bool second = false;
        int32_t hAlign = 0, vAlign = 0;
        double startWidth = 0, endWidth = 0;  // POLYLINE: the default widths
        std::vector<double> weights;
        const bool lightweight = source == Source::LwPolyline;
        const bool pointList = lightweight || source == Source::Spline || source == Source::Leader;
        const bool textLike = e.kind == Kind::Text;
        // An MTEXT of R2018 on ends with the groups of an embedded object
        // (its columns), which repeat the codes of the text's own.
        bool embedded = false;
        // IMAGE: its corner, the vectors of a pixel along its rows and
        // columns, its pixels along them (codes 10-13, 20-23).
        double image[8] = {};
        for (; !AtEnd() && cur_.code != 0; Advance()) {
            const Pair& g = cur_;
            if (embedded) continue;
            if (g.code == 101 && e.kind == Kind::MText) {
                embedded = true;
                continue;
            }
            if (CommonGroup(e, gr)) continue;
            switch (g.code) {
            case 38: gr.elevation = Number(g); continue;
            case 70: gr.flags = Integer(g); continue;
            default: break;
            }
            if (source == Source::Mline) {
                switch (g.code) {
                case 2: e.text = Text(Value()); break;
                case 40: e.widthFactor = Number(g); break;
                case 71: gr.m = Integer(g); break;
                case 11: AddVertex(e.vertices, {Number(g), 0, 0}); break;
                case 21:
                    if (!e.vertices.empty()) e.vertices.back().y = Number(g);
                    break;
                default: break;
                }
                continue;
            }
            if (source == Source::Image) {
                if ((g.code >= 10 && g.code <= 13) || (g.code >= 20 && g.code <= 23))
                    image[(g.code % 10) * 2 + (g.code / 10 - 1)] = Number(g);
                if (g.code == 340) e.text = std::string(Value().substr(0, 16));
                continue;
            }
            if (pointList) {
                switch (g.code) {
                case 10: AddVertex(e.vertices, {Number(g), 0, 0}); break;
                case 20:
                    if (!e.vertices.empty()) e.vertices.back().y = Number(g);
                    break;
                case 30:
                    if (!e.vertices.empty() && !lightweight) e.vertices.back().z = Number(g);
                    break;
                case 40:
                    if (lightweight && !e.vertices.empty()) SetWidth(e, e.vertices.size() - 1, 0, Number(g));
                    if (source == Source::Spline) gr.knots.push_back(Number(g)), ChargeNumber();
                    break;
                case 41:
                    if (lightweight && !e.vertices.empty()) SetWidth(e, e.vertices.size() - 1, 1, Number(g));
                    if (source == Source::Spline) weights.push_back(Number(g)), ChargeNumber();
                    break;
                case 42:
                    if (lightweight && !e.vertices.empty()) e.vertices.back().bulge = Number(g);
                    break;
                case 43:
                    if (lightweight) gr.width = Number(g);
                    break;
                case 11:
                    if (source == Source::Spline) AddVertex(gr.fit, {Number(g), 0, 0});
                    break;
                case 21:
                    if (source == Source::Spline && !gr.fit.empty()) gr.fit.back().y = Number(g);
                    break;
                case 12:
                case 22:
                case 13:
                case 23:
                    if (source == Source::Spline) gr.tangents[(g.code % 10 - 2) * 2 + (g.code > 20)] = Number(g);
                    break;
                case 71: gr.m = Integer(g); break;
                default: break;
                }
                continue;
            }
            switch (g.code) {
            case 10:
                if (e.kind == Kind::Circle || e.kind == Kind::Arc || e.kind == Kind::Ellipse)
                    e.cx = Number(g);
                else if (!e.vertices.empty())
                    e.vertices[0].x = Number(g);
                break;
            case 20:
                if (e.kind == Kind::Circle || e.kind == Kind::Arc || e.kind == Kind::Ellipse)
                    e.cy = Number(g);
                else if (!e.vertices.empty())
                    e.vertices[0].y = Number(g);
                break;
            case 11:
                if (source == Source::Line || source == Source::Face || source == Source::Solid ||
                    source == Source::Xline)
                    e.vertices[1].x = Number(g);
                else
                    x2 = Number(g), second = true;
                break;
            case 21:
                if (source == Source::Line || source == Source::Face || source == Source::Solid ||
                    source == Source::Xline)
                    e.vertices[1].y = Number(g);
                else
                    y2 = Number(g), second = true;
                break;
            case 30:
                if (e.kind == Kind::Point || e.kind == Kind::Line || e.kind == Kind::Face)
                    e.vertices[0].z = Number(g);
                else
                    gr.elevation = Number(g);
                break;
            case 31:
                if (e.kind == Kind::Line || e.kind == Kind::Face) e.vertices[1].z = Number(g);
                if (e.kind == Kind::Ellipse) z2 = Number(g);
                break;
            case 12:
            case 22:
                if (source == Source::Viewport) (g.code == 12 ? e.cx : e.cy) = Number(g);
                [[fallthrough]];
            case 32:
            case 13:
            case 23:
            case 33:
                if (source == Source::Face || (source == Source::Solid && g.code < 30)) {
                    Vertex& v = e.vertices[size_t(g.code % 10)];
                    (g.code < 20 ? v.x : g.code < 30 ? v.y : v.z) = Number(g);
                    if (g.code == 13 || g.code == 23) gr.fourth = true;
                }
                break;
            case 40:
                if (e.kind == Kind::Circle || e.kind == Kind::Arc) e.radius = Number(g);
                if (textLike || e.kind == Kind::MText) e.height = Number(g);
                if (e.kind == Kind::Ellipse) gr.ratio = Number(g);
                if (source == Source::Polyline) startWidth = Number(g);
                if (source == Source::Viewport) e.wrapWidth = Number(g);
                break;
            case 41:
                if (textLike) e.widthFactor = Number(g);
                if (e.kind == Kind::MText) e.wrapWidth = Number(g);
                if (e.kind == Kind::Ellipse) e.startDeg = Number(g) * 180 / kPi;
                if (source == Source::Polyline) endWidth = Number(g);
                if (source == Source::Viewport) e.height = Number(g);
                break;
            case 42:
                if (e.kind == Kind::Ellipse) e.endDeg = Number(g) * 180 / kPi;
                break;
            case 50:
                if (e.kind == Kind::Arc) e.startDeg = Number(g);
                if (textLike || e.kind == Kind::MText) e.rotationDeg = Number(g), gr.rotated = true;
                break;
            case 51:
                if (e.kind == Kind::Arc) e.endDeg = Number(g);
                if (source == Source::Viewport) e.rotationDeg = Number(g);
                break;
            case 45:
                if (source == Source::Viewport) e.radius = Number(g);
                break;
            case 69:
                if (source == Source::Viewport) gr.id = Integer(g);
                break;
            case 1:
                if (textLike && source != Source::Attdef) e.text = Text(g.value);
                if (e.kind == Kind::MText) ChargeText(g.value), gr.mtext += g.value;
                break;
            case 2:
                if (source == Source::Attdef) e.text = Text(g.value);
                break;
            case 3:
                if (e.kind == Kind::MText) ChargeText(g.value), gr.mtext += g.value;
                break;
            case 71:
                if (e.kind == Kind::MText) vAlign = Integer(g);
                gr.m = Integer(g);
                break;
            case 72:
                hAlign = Integer(g);
                gr.n = Integer(g);
                break;
            case 73:
                if (source == Source::Text) vAlign = Integer(g);
                break;
            case 74:
                if (source == Source::Attrib || source == Source::Attdef) vAlign = Integer(g);
                break;
            default: break;
            }
        }
        if (textLike) {
            // DXF rows: 0 baseline, 1 bottom, 2 middle, 3 top; columns 0 left,
            // 1 centre, 2 right, 4 middle (centred both ways), 3 aligned and
            // 5 fit between the two points. The engine's bottom row is the
            // baseline.
            if (hAlign == 3 || hAlign == 5) {
                e.alignment = hAlign == 3 ? 11 : 12;
                if (second)
                    e.vertices.push_back({x2, y2, 0});
                else
                    e.alignment = 0;
            } else {
                const int32_t column = hAlign == 1 || hAlign == 4 ? 1 : hAlign == 2 ? 2 : 0;
                const int32_t row = hAlign == 4 || vAlign == 2 ? 3 : vAlign == 3 ? 6 : 0;
                e.alignment = row + column;
                if ((hAlign != 0 || vAlign != 0) && second) e.vertices[0] = {x2, y2, 0};
            }
        }
        if (e.kind == Kind::MText) {
            // Attachments 1-9: top, middle, bottom rows by left, centre, right.
            const int32_t a = vAlign >= 1 && vAlign <= 9 ? vAlign - 1 : 0;
            e.alignment = (2 - a / 3) * 3 + a % 3;
            e.text = MTextContents(gr.mtext);
            ChargeText(e.text);
            // A direction vector (in world coordinates) gives the rotation
            // when no angle does.
            if (second && !gr.rotated && (x2 != 0 || y2 != 0)) e.rotationDeg = std::atan2(y2, x2) * 180 / kPi;
        }
        if (e.kind == Kind::Ellipse) {
            // Its axes are in world coordinates, the minor one the extrusion
            // direction crossed with the major one; both seen from above (from
            // below it turns the other way).
            double nx = gr.nx, ny = gr.ny, nz = gr.nz;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length > 0 && std::isfinite(length))
                nx /= length, ny /= length, nz /= length;
            else
                nx = ny = 0, nz = 1;
            const double vx = (ny * z2 - nz * y2) * gr.ratio, vy = (nz * x2 - nx * z2) * gr.ratio;
            SetEllipse(e, x2, y2, vx, vy, e.startDeg, ArcSweep(e.startDeg, e.endDeg));
        }
        if (source == Source::Solid) {
            // Corners 1, 2, 3, 4 go round as 1, 2, 4, 3; a triangle has no
            // fourth.
            e.closed = e.filled = true;
            if (!gr.fourth) e.vertices[3] = e.vertices[2];
            std::swap(e.vertices[2], e.vertices[3]);
            if (e.vertices[2].x == e.vertices[3].x && e.vertices[2].y == e.vertices[3].y) e.vertices.pop_back();
            for (Vertex& v : e.vertices) v.z = 0;
        }
        if (source == Source::LwPolyline || source == Source::Polyline) e.closed = (gr.flags & 1) != 0;
        if (source == Source::Face) e.alignment = gr.flags & 15;
        if (source == Source::Mline) {
            e.alignment = gr.flags >= 0 && gr.flags <= 2 ? gr.flags : 0;
            e.closed = (gr.m & 2) != 0;
        }
        if (source == Source::Image) {
            // Its corners; an image of no pixels shows nothing.
            const double x = image[0], y = image[1], su = image[6], sv = image[7];
            if (su >= 1 && sv >= 1)
                e.vertices = {
                    {x, y, 0}, {x + image[2] * su, y + image[3] * su, 0}, {x + image[4] * sv, y + image[5] * sv, 0}};
        }
        if (!e.widths.empty()) e.widths.resize(2 * e.vertices.size(), 0);
        if (lightweight && gr.width != 0)
            for (size_t i = 0; i < e.vertices.size(); ++i) SetWidth(e, i, 0, gr.width), SetWidth(e, i, 1, gr.width);
        if (source == Source::Polyline) gr.startWidth = startWidth, gr.endWidth = endWidth;
        if (source == Source::Spline) gr.weights = std::move(weights);
    }

    // The start (which 0) or end (1) width of vertex i.
    void SetWidth(Entity& e, size_t i, int which, double w) {
        if (w == 0 && e.widths.empty()) return;
        if (e.widths.size() < 2 * (i + 1)) e.widths.resize(2 * (i + 1), 0);
        e.widths[2 * i + size_t(which)] = w;
    }

    void ChargeNumber() { Charge(sizeof(double)); }
    void ChargeText(std::string_view s) { Charge(HeapBytes(s)); }

    // The VERTEX entities after a POLYLINE, to SEQEND. A polyface mesh (flag
    // 64) gives the edges of its faces, a polygon mesh (flag 16) its rows
    // and columns, each as entities of their own; false then, and for a
    // polyline of fewer than two vertices.
    bool ReadVertices(Entity& e, const Groups& gr, std::vector<Entity>& out) {
        const bool polyface = (gr.flags & 64) != 0, mesh = (gr.flags & 16) != 0 && !polyface;
        std::vector<std::array<int32_t, 4>> faces;
        std::vector<double> widths;
        bool wide = gr.startWidth != 0 || gr.endWidth != 0;
        while (AtZero("VERTEX")) {
            Advance();
            Vertex v;
            int32_t flags = 0;
            std::array<int32_t, 4> face{};
            double sw = gr.startWidth, ew = gr.endWidth;
            for (; !AtEnd() && cur_.code != 0; Advance()) {
                const Pair& g = cur_;
                switch (g.code) {
                case 10: v.x = Number(g); break;
                case 20: v.y = Number(g); break;
                case 30: v.z = Number(g); break;
                case 40: sw = Number(g); break;
                case 41: ew = Number(g); break;
                case 42: v.bulge = Number(g); break;
                case 70: flags = Integer(g); break;
                case 71:
                case 72:
                case 73:
                case 74: face[size_t(g.code - 71)] = Integer(g); break;
                default: break;
                }
            }
            if (polyface && (flags & 128) && !(flags & 64)) {
                if (faces.size() >= kMaxPolylineVertices)
                    throw Failure{"A polyline of the DXF file has too many vertices."};
                Charge(sizeof face);
                faces.push_back(face);
                continue;
            }
            // Spline frame points are no vertices of the outline.
            if (!polyface && !mesh && (flags & 16)) continue;
            AddVertex(e.vertices, v);
            if (!polyface && !mesh) {
                widths.push_back(sw), widths.push_back(ew);
                wide = wide || sw != 0 || ew != 0;
            }
        }
        if (AtZero("SEQEND")) {
            Advance();
            SkipGroups();
        }
        if (wide) e.widths = std::move(widths);
        if (polyface) {
            FaceEdges(e, faces, out);
            return false;
        }
        if (mesh) {
            MeshLines(e, gr, out);
            return false;
        }
        return true;
    }

    // A line between two vertices of a mesh, with the mesh's layer and colour.
    void AddEdge(const Entity& mesh, const Vertex& a, const Vertex& b, std::vector<Entity>& out) {
        Entity line;
        line.kind = Kind::Line;
        line.layer = mesh.layer;
        line.colour = mesh.colour;
        line.rgb = mesh.rgb;
        line.hidden = mesh.hidden;
        line.vertices = {a, b};
        line.vertices[0].bulge = line.vertices[1].bulge = 0;
        Add(out, std::move(line));
    }

    // Each visible edge of the faces once (a negative index hides the edge
    // that starts at it).
    void FaceEdges(const Entity& mesh, const std::vector<std::array<int32_t, 4>>& faces, std::vector<Entity>& out) {
        std::set<std::pair<size_t, size_t>> drawn;
        const int64_t count = int64_t(mesh.vertices.size());
        for (const auto& face : faces) {
            int32_t corners[4];
            int n = 0;
            for (int32_t index : face)
                if (index != 0) corners[n++] = index;
            for (int k = 0; k < n; ++k) {
                if (n == 2 && k == 1) break;
                const int32_t from = corners[k], to = corners[(k + 1) % n];
                const int64_t i = std::abs(int64_t(from)) - 1, j = std::abs(int64_t(to)) - 1;
                if (from < 0 || i >= count || j >= count || i == j) continue;
                if (!drawn.insert({size_t(std::min(i, j)), size_t(std::max(i, j))}).second) continue;
                Charge(64);
                AddEdge(mesh, mesh.vertices[size_t(i)], mesh.vertices[size_t(j)], out);
            }
        }
    }

    // The rows and columns of an M by N mesh as polylines.
    void MeshLines(const Entity& mesh, const Groups& gr, std::vector<Entity>& out) {
        const size_t count = mesh.vertices.size();
        size_t m = size_t(std::max(gr.m, 0)), n = size_t(std::max(gr.n, 0));
        if (m == 0 || n == 0 || m > count || n > count / m) m = 1, n = count;
        const auto line = [&](size_t first, size_t step, size_t length, bool closed) {
            if (length < 2) return;
            Entity p;
            p.kind = Kind::Polyline;
            p.layer = mesh.layer;
            p.colour = mesh.colour;
            p.rgb = mesh.rgb;
            p.hidden = mesh.hidden;
            p.closed = closed;
            p.vertices.reserve(length);
            for (size_t k = 0; k < length; ++k) {
                Vertex v = mesh.vertices[first + k * step];
                v.bulge = 0, v.z = 0;
                p.vertices.push_back(v);
            }
            Add(out, std::move(p));
        };
        for (size_t i = 0; i < m; ++i) line(i * n, 1, n, (gr.flags & 32) != 0);
        for (size_t j = 0; j < n; ++j) line(j, n, m, (gr.flags & 1) != 0);
    }

    // A SPLINE as the engine holds it: a non-rational one of degree 1 to 3
    // exactly, as its Bezier pieces (kMaxBezierPieces at most); a rational
    // one, one of a higher degree or of more pieces as the points along it.
    // Without knots that make a curve: through its fit points (the engine's
    // spline through points), else its control points joined. A closed one
    // (fit points closed also by ends that meet) keeps no repeated end. False
    // for one of fewer than two points.
    bool MakeSpline(Entity& e, Groups& gr) {
        const int degree = gr.m;
        std::vector<Vertex> control = std::move(e.vertices);
        e.vertices.clear();
        e.closed = false;
        e.fit = kFitLines;
        const size_t n = control.size();
        bool curve = degree >= 1 && degree <= kMaxSplineDegree && n > size_t(degree) &&
                     gr.knots.size() == n + size_t(degree) + 1;
        for (size_t i = 1; curve && i < gr.knots.size(); ++i) curve = gr.knots[i] >= gr.knots[i - 1];
        bool rational = false;
        if (curve && !gr.weights.empty()) {
            curve = gr.weights.size() == n;
            for (double w : gr.weights) curve = curve && w > 0, rational = rational || w != gr.weights[0];
        }
        if (curve && !rational && degree <= 3 && SplineSpans(n, gr.knots, degree) <= kMaxBezierPieces) {
            SplineBezierPieces(control, gr.knots, degree, e.vertices, e.fit);
        } else if (curve) {
            SampleSpline(control, gr.knots, gr.weights, degree, e.vertices);
        } else if (gr.fit.size() >= 2) {
            e.vertices = std::move(gr.fit);
            e.fit = kFitSpline;
            // Its end tangents, where given, as directions.
            for (int end = 0; end < 2; ++end) {
                const double x = gr.tangents[2 * end], y = gr.tangents[2 * end + 1];
                if (x == 0 && y == 0) continue;
                e.alignment |= 1 << end;
                (end ? e.endDeg : e.startDeg) = std::atan2(y, x) * 180 / kPi;
            }
        } else {
            e.vertices = std::move(control);
        }
        for (Vertex& v : e.vertices) v.z = 0, v.bulge = 0;
        bool meet = false;
        if (e.vertices.size() >= (e.fit == kFitBezier ? 5u : 3u)) {
            const Vertex &first = e.vertices.front(), &last = e.vertices.back();
            const double tolerance = 1e-9 * (std::fabs(first.x) + std::fabs(first.y) + 1);
            meet = std::fabs(last.x - first.x) <= tolerance && std::fabs(last.y - first.y) <= tolerance;
        }
        // Fit points whose ends meet go round whether the flag says so or not.
        if (((gr.flags & 1) && e.vertices.size() >= 2) || (meet && e.fit == kFitSpline)) {
            e.closed = true;
            if (meet) e.vertices.pop_back();
        }
        // Closed, a spline through points goes smoothly through its joint:
        // the periodic cubic through them, as its Bezier pieces.
        if (e.closed && e.fit == kFitSpline) {
            std::vector<Vertex> pieces;
            if (PeriodicSplinePieces(e.vertices, pieces)) {
                e.vertices = std::move(pieces);
                e.fit = kFitBezier;
                e.alignment = 0;
            }
        }
        return e.vertices.size() >= 2;
    }

    // Points of an arc of the ellipse centre + cos t major + sin t minor from
    // parameter start (degrees) over sweep, its first point left out.
    void AppendArc(std::vector<Vertex>& out, double cx, double cy, double mx, double my, double nx, double ny,
                   double start, double sweep) {
        std::vector<Vertex> points;
        AppendConjugateArc(points, cx, cy, mx, my, nx, ny, start, sweep);
        for (const Vertex& p : points) AppendPoint(out, p);
    }

    void AppendPoint(std::vector<Vertex>& out, const Vertex& v) {
        if (!out.empty() && out.back().x == v.x && out.back().y == v.y) return;
        AddVertex(out, v);
    }

    // A HATCH: whether it is solid, the points of its boundary paths (the
    // lines, arcs, elliptic arcs and splines of edge paths followed, the arcs
    // of polyline paths too) a loop each, and the lines of its pattern.
    void ReadHatch(Entity& e, Groups& gr) {
        enum class At { Head, Paths, Pattern, Seeds } at = At::Head;
        struct Edge {
            int32_t type = 0;  // 1 line, 2 arc, 3 elliptic arc, 4 spline
            double v[7] = {};  // start or centre, end or major axis, radius or ratio, start and end angle
            bool ccw = true;
            int32_t degree = 0;
            std::vector<Vertex> control;
            std::vector<double> knots, weights;
        } edge;
        bool polylinePath = false;
        std::vector<Vertex> path;  // a polyline path with its bulges
        size_t loopStart = 0, lineStart = 0;
        const auto endEdge = [&] {
            const double* v = edge.v;
            if (edge.type == 1) {
                AppendPoint(e.vertices, {v[0], v[1], 0});
                AppendPoint(e.vertices, {v[2], v[3], 0});
            } else if (edge.type == 2 || edge.type == 3) {
                const double mx = edge.type == 2 ? v[4] : v[2], my = edge.type == 2 ? 0 : v[3];
                const double ratio = edge.type == 2 ? 1 : v[4];
                const double sweep = ArcSweep(v[5], v[6]);
                // A clockwise edge keeps its angles as seen from below.
                const double start = edge.ccw ? v[5] : -v[5];
                AppendPoint(e.vertices,
                            {v[0] + std::cos(start * kPi / 180) * mx - std::sin(start * kPi / 180) * my * ratio,
                             v[1] + std::cos(start * kPi / 180) * my + std::sin(start * kPi / 180) * mx * ratio, 0});
                AppendArc(e.vertices, v[0], v[1], mx, my, -my * ratio, mx * ratio, start, edge.ccw ? sweep : -sweep);
            } else if (edge.type == 4) {
                std::vector<Vertex> points;
                const size_t n = edge.control.size();
                bool curve = edge.degree >= 1 && edge.degree <= kMaxSplineDegree && n > size_t(edge.degree) &&
                             edge.knots.size() == n + size_t(edge.degree) + 1 &&
                             (edge.weights.empty() || edge.weights.size() == n);
                for (size_t i = 1; curve && i < edge.knots.size(); ++i) curve = edge.knots[i] >= edge.knots[i - 1];
                for (double w : edge.weights) curve = curve && w > 0;
                if (curve) SampleSpline(edge.control, edge.knots, edge.weights, edge.degree, points);
                for (const Vertex& p : curve ? points : edge.control) AppendPoint(e.vertices, p);
            }
            edge = Edge{};
        };
        const auto endLoop = [&] {
            endEdge();
            for (size_t i = 0; i < path.size(); ++i) {
                const Vertex& a = path[i];
                AppendPoint(e.vertices, {a.x, a.y, 0});
                double cx, cy, radius, start, included;
                if (BulgeArc(a, path[(i + 1) % path.size()], cx, cy, radius, start, included))
                    AppendArc(e.vertices, cx, cy, radius, 0, 0, radius, start, included);
            }
            path.clear();
            if (e.vertices.size() > loopStart) {
                Charge(sizeof(uint32_t));
                e.loops.push_back(uint32_t(e.vertices.size() - loopStart));
            }
            loopStart = e.vertices.size();
        };
        for (; !AtEnd() && cur_.code != 0; Advance()) {
            const Pair& g = cur_;
            if (CommonGroup(e, gr)) continue;
            if (at == At::Head) {
                if (g.code == 30) gr.elevation = Number(g);
                if (g.code == 2) e.text = Text(Value());
                if (g.code == 70) e.filled = (Integer(g) & 1) != 0;
                if (g.code == 91) at = At::Paths;
                continue;
            }
            if (at == At::Paths) {
                switch (g.code) {
                case 92:
                    endLoop();
                    polylinePath = (Integer(g) & 2) != 0;
                    break;
                case 72:
                    if (!polylinePath) {
                        endEdge();
                        edge.type = Integer(g);
                    }
                    break;
                case 73:
                    if (!polylinePath) edge.ccw = Integer(g) != 0;
                    break;
                case 94: edge.degree = Integer(g); break;
                case 10:
                    if (polylinePath)
                        AddVertex(path, {Number(g), 0, 0});
                    else if (edge.type == 4)
                        AddVertex(edge.control, {Number(g), 0, 0});
                    else
                        edge.v[0] = Number(g);
                    break;
                case 20:
                    if (polylinePath) {
                        if (!path.empty()) path.back().y = Number(g);
                    } else if (edge.type == 4) {
                        if (!edge.control.empty()) edge.control.back().y = Number(g);
                    } else {
                        edge.v[1] = Number(g);
                    }
                    break;
                case 11: edge.v[2] = Number(g); break;
                case 21: edge.v[3] = Number(g); break;
                case 40:
                    if (edge.type == 4)
                        ChargeNumber(), edge.knots.push_back(Number(g));
                    else
                        edge.v[4] = Number(g);
                    break;
                case 42:
                    if (polylinePath && !path.empty())
                        path.back().bulge = Number(g);
                    else if (edge.type == 4)
                        ChargeNumber(), edge.weights.push_back(Number(g));
                    break;
                case 50: edge.v[5] = Number(g); break;
                case 51: edge.v[6] = Number(g); break;
                // The count of a spline's fit points or of the boundary's
                // source objects: the edge's geometry is complete.
                case 97: endEdge(); break;
                case 75:
                    endLoop();
                    at = At::Pattern;
                    break;
                default: break;
                }
                continue;
            }
            if (at == At::Pattern) {
                switch (g.code) {
                case 52: e.rotationDeg = Number(g); break;
                case 41: e.widthFactor = Number(g); break;
                case 53:
                    Charge(6 * sizeof(double));
                    lineStart = e.pattern.size();
                    e.pattern.insert(e.pattern.end(), {Number(g), 0, 0, 0, 0, 0});
                    break;
                case 43:
                case 44:
                case 45:
                case 46:
                    if (!e.pattern.empty()) e.pattern[lineStart + size_t(g.code - 42)] = Number(g);
                    break;
                case 49:
                    if (!e.pattern.empty()) {
                        ChargeNumber();
                        e.pattern.push_back(Number(g));
                        e.pattern[lineStart + 5] += 1;
                    }
                    break;
                case 98: at = At::Seeds; break;
                default: break;
                }
            }
        }
        if (at == At::Paths) endLoop();
    }

    // What Flatten builds for a reference to the named block at depth, on
    // the reference's layer; each block and depth is reckoned once.
    Cost ReferenceCost(const std::string& blockName, int depth) {
        Cost c;
        if (depth >= kMaxInsertDepth) return c;
        c.entities = 1;
        auto found = blocks_.find(blockName);
        if (found == blocks_.end()) return c;
        const Block& block = found->second;
        if (const std::optional<Cost>& known = costs_[&block][size_t(depth)]) return *known;
        for (const Entity& e : block.entities) {
            c.entities = Cost::Add(c.entities, 1);
            c.kept = Cost::Add(c.kept, 1);
            c.vertices = Cost::Add(c.vertices, e.vertices.size());
            c.bytes = Cost::Add(c.bytes, EntityBytes(e));
            if (e.layer == "0")
                c.inherit = Cost::Add(c.inherit, 1);
            else
                c.bytes = Cost::Add(c.bytes, HeapBytes(e.layer));
        }
        for (const Insert& inner : block.inserts)
            c.AddReference(ReferenceCost(inner.block, depth + 1), inner.layer, Copies(inner));
        costs_[&block][size_t(depth)] = c;
        return c;
    }

    static uint64_t Copies(const Insert& ins) { return Cost::Mul(uint64_t(ins.columns), uint64_t(ins.rows)); }

    // Refuses a file whose references would build past the limits, before
    // any copy is made.
    void BudgetReferences() {
        Cost total;
        const auto add = [&](const std::vector<Insert>& inserts) {
            for (const Insert& ins : inserts) total.AddReference(ReferenceCost(ins.block, 0), ins.layer, Copies(ins));
        };
        add(model_.inserts);
        add(paper_.inserts);
        for (const auto& [name, block] : blocks_)
            if (IsPaperSpace(name)) add(block.inserts);
        if (Cost::Add(entities_, total.entities) > kMaxEntities) throw Failure{"The DXF file has too many entities."};
        if (Cost::Add(vertices_, total.vertices) > kMaxTotalVertices)
            throw Failure{"The DXF file has too many vertices."};
        Charge(total.bytes);
        costs_.clear();
        keep_ = size_t(total.kept) + model_.entities.size();
    }

    static bool Finite(const Entity& e) {
        for (const Vertex& v : e.vertices)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.bulge))
                return false;
        for (double w : e.widths)
            if (!std::isfinite(w)) return false;
        for (double p : e.pattern)
            if (!std::isfinite(p)) return false;
        return std::isfinite(e.cx) && std::isfinite(e.cy) && std::isfinite(e.radius) && std::isfinite(e.startDeg) &&
               std::isfinite(e.endDeg) && std::isfinite(e.height) && std::isfinite(e.rotationDeg) &&
               std::isfinite(e.widthFactor) && std::isfinite(e.obliqueDeg) && std::isfinite(e.wrapWidth) &&
               std::isfinite(e.linetypeScale);
    }

    // Layer 0 and what is by block take the reference's.
    static void TakeFromReference(std::string& layer, int32_t& colour, int32_t& linetype, int32_t& lineweight,
                                  const Insert& ins) {
        if (layer == "0") layer = ins.layer;
        if (colour == kByBlock) colour = ins.colour;
        if (linetype == kLinetypeByBlock) linetype = ins.linetype;
        if (lineweight == kWeightByBlock) lineweight = ins.lineweight;
    }

    // The block's entities through the reference's transform (and those of
    // the references around it), once for each copy of a MINSERT; layer 0
    // and by-block colours take the reference's. A reference that carries a
    // coordinate past the range of numbers refuses the file at its line.
    void Flatten(std::vector<Entity>& out, const Insert& ins, const Transform& outer, int depth) {
        if (depth >= kMaxInsertDepth) return;
        auto found = blocks_.find(ins.block);
        if (found == blocks_.end()) {
            for (uint64_t k = 0; k < Copies(ins); ++k) CountEntity();
            return;
        }
        const Block& block = found->second;
        const double r = ins.angleDeg * kPi / 180;
        for (int32_t row = 0; row < ins.rows; ++row) {
            for (int32_t column = 0; column < ins.columns; ++column) {
                CountEntity();
                // The copies stand on a grid turned with the reference.
                const double gx = column * ins.columnSpacing, gy = row * ins.rowSpacing;
                Transform local;
                local.a = std::cos(r) * ins.sx;
                local.b = -std::sin(r) * ins.sy;
                local.d = std::sin(r) * ins.sx;
                local.e = std::cos(r) * ins.sy;
                local.c = ins.x + std::cos(r) * gx - std::sin(r) * gy - (local.a * block.baseX + local.b * block.baseY);
                local.f = ins.y + std::sin(r) * gx + std::cos(r) * gy - (local.d * block.baseX + local.e * block.baseY);
                const Transform t = local.Then(ins.ocs).Then(outer);
                for (const auto& [kind, count] : block.skipped)
                    skippedCounts_[kind] = Cost::Add(skippedCounts_[kind], count);
                for (const Entity& source : block.entities) {
                    CountEntity(source.vertices.size());
                    Entity e = source;
                    TakeFromReference(e.layer, e.colour, e.linetype, e.lineweight, ins);
                    e.hidden = e.hidden || ins.hidden;
                    Place(e, t);
                    // A map that is not conformal draws bulges through points.
                    if (e.vertices.size() > source.vertices.size()) {
                        Charge((e.vertices.size() - source.vertices.size()) * sizeof(Vertex));
                        CountVertices(e.vertices.size() - source.vertices.size());
                    }
                    if (!Finite(e)) Damaged(ins.line);
                    out.push_back(std::move(e));
                }
                for (const Insert& inner : block.inserts) {
                    Insert copy = inner;
                    TakeFromReference(copy.layer, copy.colour, copy.linetype, copy.lineweight, ins);
                    copy.hidden = copy.hidden || ins.hidden;
                    Flatten(out, copy, t, depth + 1);
                }
            }
        }
    }

    // The layouts a file's OBJECTS name: each one's name, tab, paper and the
    // handle of its paper space's block record.
    struct LayoutObject {
        std::string name, record;
        int32_t tab = 0;
        double width = 0, height = 0;  // millimetres
        int32_t rotation = 0;          // 0-3 quarter turns
    };

    static bool IsPaperSpace(std::string_view name) {
        constexpr std::string_view kPrefix = "*PAPER_SPACE";
        if (name.size() < kPrefix.size()) return false;
        for (size_t i = 0; i < kPrefix.size(); ++i)
            if (AsciiUpper(name[i]) != kPrefix[i]) return false;
        return true;
    }

    // The LAYOUT, IMAGEDEF and MLINESTYLE objects of OBJECTS.
    void Objects() {
        for (int type; (type = NextObjectOf({"LAYOUT", "IMAGEDEF", "MLINESTYLE"})) >= 0;) {
            if (type == 1) {
                ReadImageDef();
                continue;
            }
            if (type == 2) {
                ReadMlineStyle();
                continue;
            }
            LayoutObject layout;
            bool own = false;  // in the groups of the layout, past those of its plot settings
            for (; !AtEnd() && cur_.code != 0; Advance()) {
                const Pair& g = cur_;
                if (g.code == 100) own = Value() == "AcDbLayout";
                if (own && g.code == 1) layout.name = Text(Value());
                if (own && g.code == 71) layout.tab = Integer(g);
                if (own && g.code == 330) layout.record = Value().substr(0, 16);
                if (!own && g.code == 44) layout.width = Number(g);
                if (!own && g.code == 45) layout.height = Number(g);
                if (!own && g.code == 73) layout.rotation = Integer(g) & 3;
            }
            if (layoutObjects_.size() >= kMaxLayouts) throw Failure{"The DXF file has too many layouts."};
            Charge(sizeof(LayoutObject) + HeapBytes(layout.name) + HeapBytes(layout.record));
            layoutObjects_.push_back(std::move(layout));
        }
        EndSection();
    }

    // An IMAGEDEF: the file of the images that name its handle.
    void ReadImageDef() {
        std::string handle, file;
        for (; !AtEnd() && cur_.code != 0; Advance()) {
            if (cur_.code == 5) handle = Value().substr(0, 16);
            if (cur_.code == 1) file = Text(Value());
        }
        if (handle.empty() || file.empty() || imageFiles_.count(handle)) return;
        if (imageFiles_.size() >= kMaxImageFiles) throw Failure{"The DXF file has too many images."};
        Charge(64 + HeapBytes(handle) + HeapBytes(file));
        imageFiles_.emplace(std::move(handle), std::move(file));
    }

    // An MLINESTYLE: its name, flags and lines (each from its offset, code
    // 49, with the colour and linetype after it).
    void ReadMlineStyle() {
        MlineStyle style;
        bool tooMany = false;
        for (; !AtEnd() && cur_.code != 0; Advance()) {
            const Pair& g = cur_;
            if (g.code == 2) style.name = Text(Value());
            if (g.code == 70) style.flags = Integer(g);
            if (g.code == 49) {
                tooMany = style.elements.size() >= kMaxMlineElements;
                if (!tooMany) style.elements.push_back({Number(g), kByLayer, kLinetypeByLayer});
            }
            if (style.elements.empty() || tooMany) continue;
            if (g.code == 62) style.elements.back().colour = Integer(g);
            if (g.code == 6) style.elements.back().linetype = LinetypeIndex(Value());
        }
        if (style.name.empty()) return;
        if (mlineStyles_.size() >= kMaxMlineStyles) throw Failure{"The DXF file has too many multiline styles."};
        Charge(sizeof(MlineStyle) + HeapBytes(style.name) + style.elements.size() * sizeof(MlineStyle::Element));
        mlineStyles_.push_back(std::move(style));
    }

    // Images take their files' names; one whose IMAGEDEF is missing shows
    // nothing.
    void NameImageFiles(std::vector<Entity>& entities) {
        for (Entity& e : entities) {
            if (e.kind != Kind::Image) continue;
            const auto found = imageFiles_.find(e.text);
            e.text = found == imageFiles_.end() ? std::string() : found->second;
        }
    }

    // The kinds left out with their counts, most first.
    void ListSkipped(Document& doc) const {
        for (size_t k = 0; k < skippedNames_.size(); ++k)
            if (skippedCounts_[k] > 0) doc.skipped.push_back({skippedNames_[k], skippedCounts_[k]});
        std::stable_sort(doc.skipped.begin(), doc.skipped.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
    }

    // The paper spaces as layouts in the order of their tabs: those the
    // LAYOUT objects name, then any other paper space block as "Layout" and a
    // number. The ENTITIES section's paper entities belong to *Paper_Space.
    // A layout without entities is left out.
    void MakeLayouts(Document& doc) {
        struct Sheet {
            std::string block, name;
            const LayoutObject* object = nullptr;
        };
        std::vector<const LayoutObject*> objects;
        for (const LayoutObject& o : layoutObjects_) objects.push_back(&o);
        std::stable_sort(objects.begin(), objects.end(),
                         [](const LayoutObject* a, const LayoutObject* b) { return a->tab < b->tab; });
        std::vector<Sheet> sheets;
        std::set<std::string> claimed, names;
        for (const LayoutObject* o : objects) {
            const auto found = paperOfRecord_.find(o->record);
            if (found == paperOfRecord_.end() || o->name.empty() || claimed.count(found->second) ||
                names.count(o->name))
                continue;
            claimed.insert(found->second);
            names.insert(o->name);
            sheets.push_back({found->second, o->name, o});
        }
        std::vector<std::string> rest;
        bool active = false;
        for (const auto& [name, block] : blocks_) {
            active = active || Active(name);
            if (IsPaperSpace(name) && !claimed.count(name)) rest.push_back(name);
        }
        if (!active) rest.insert(rest.begin(), "*Paper_Space");
        for (const std::string& block : rest) {
            std::string name;
            for (size_t n = sheets.size() + 1; name.empty() || names.count(name); ++n)
                name = "Layout" + std::to_string(n);
            names.insert(name);
            sheets.push_back({block, name, nullptr});
        }
        for (const Sheet& sheet : sheets) {
            Layout layout;
            layout.name = sheet.name;
            if (const LayoutObject* o = sheet.object) {
                const bool turned = o->rotation == 1 || o->rotation == 3;
                layout.paperWidth = turned ? o->height : o->width;
                layout.paperHeight = turned ? o->width : o->height;
            }
            std::vector<Insert> inserts;
            if (Active(sheet.block)) {
                layout.entities = std::move(paper_.entities);
                inserts = std::move(paper_.inserts);
            }
            if (auto found = blocks_.find(sheet.block); found != blocks_.end()) {
                Block& block = found->second;
                for (Entity& e : block.entities) layout.entities.push_back(std::move(e));
                block.entities.clear();
                for (Insert& ins : block.inserts) inserts.push_back(std::move(ins));
                block.inserts.clear();
            }
            for (const Insert& ins : inserts) Flatten(layout.entities, ins, Transform{}, 0);
            if (!layout.entities.empty()) doc.layouts.push_back(std::move(layout));
        }
    }

    // The block of the paper space the ENTITIES section's paper entities
    // belong to.
    static bool Active(std::string_view name) { return IsPaperSpace(name) && name.size() == 12; }

    PairReader pairs_;
    PairRuns* runs_;  // the pairs read on a thread of their own, else pairs_
    Document& doc_;   // the header, layers and linetypes as they are read
    // Takes model space's own entities while it will; null once it will not.
    EntitySink* sink_;
    // Hands them to the sink on the thread that called the read, likewise.
    Handover* ahead_;
    Pair cur_;
    bool has_ = false;
    size_t entities_ = 0;
    size_t vertices_ = 0;
    uint64_t built_ = 0;
    size_t keep_ = 0;  // entities the document will hold
    Block model_;
    Block paper_;     // the ENTITIES section's paper space
    Entity scratch_;  // the entity being read
    std::map<std::string, Block> blocks_;
    std::map<std::string, std::string> paperOfRecord_;  // paper space blocks by their records' handles
    std::vector<LayoutObject> layoutObjects_;
    std::map<const Block*, std::array<std::optional<Cost>, kMaxInsertDepth>> costs_;
    std::map<std::string, int32_t> linetypeIndex_;  // by their names in capitals
    std::vector<MlineStyle> mlineStyles_;
    std::map<std::string, std::string> imageFiles_;  // by the handles of their IMAGEDEF objects
    std::vector<std::string> skippedNames_;          // kinds of entities left out
    std::vector<uint64_t> skippedCounts_;
    std::map<std::string, uint32_t> skippedIndex_;
    int64_t otherSkipped_ = -1;  // the kind "other", once there is one
};

// Runs a read; false, with the message in error, when the file is refused
// or the heap runs out.
template <class Run>
bool Guarded(std::string& error, const Run& run) {
    try {
        run();
        return true;
    } catch (const Failure& f) {
        error = f.message;
    } catch (const std::bad_alloc&) {
        error = kTooLarge;
    }
    return false;
}

bool Read(LineSource& lines, Document& doc, std::string& error, EntitySink* sink) {
    if (Guarded(error, [&] { Parser(lines, doc, sink).Run(); })) return true;
    doc = Document{};
    return false;
}

// The read on a thread of its own (and its pairs on a third) while the sink
// takes model space's entities on this one; the threads are joined before
// this returns, whatever the reader or the sink throws. An exception of
// either comes out here as it would from a read on one thread: the sink's
// first, for its entity came before the reader's place in the file.
bool ReadAheadOfSink(FileLines& lines, Document& doc, std::string& error, EntitySink& sink, const ReadAhead& ahead) {
    Handover handover(sink, ahead);
    PairRuns runs;
    lines.StopOn(handover.StopFlag());
    bool read = false;
    std::exception_ptr thrown;  // of the reader, neither a refusal nor the heap's
    std::thread reader;
    try {
        reader = std::thread([&] {
            // The pairs on a third thread where one is to be had, the
            // entities of them on this one.
            std::thread pairs;
            try {
                pairs = std::thread([&] { runs.ReadAll(lines); });
            } catch (const std::system_error&) {
            }
            PairRuns* const ahead = pairs.joinable() ? &runs : nullptr;
            try {
                read = Guarded(error, [&] { Parser(lines, doc, nullptr, &handover, ahead).Run(); });
            } catch (const Stopped&) {
            } catch (...) {
                thrown = std::current_exception();
            }
            runs.Stop();
            if (pairs.joinable()) pairs.join();
            handover.Finish();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the read stays on this one.
        lines.StopOn(nullptr);
        return Read(lines, doc, error, &sink);
    }
    std::exception_ptr taking;  // of the sink
    try {
        handover.TakeAll(doc);
    } catch (...) {
        taking = std::current_exception();
        handover.Stop();
        runs.Stop();
    }
    reader.join();
    try {
        if (taking) std::rethrow_exception(taking);
    } catch (const std::bad_alloc&) {
        error = kTooLarge;
        read = false;
    }
    if (thrown) std::rethrow_exception(thrown);
    if (!read) doc = Document{};
    return read;
}

}  // namespace

bool ReadDxf(const char* data, size_t size, Document& doc, std::string& error, EntitySink* sink) {
    doc = Document{};
    error.clear();
    if (!data || size == 0) {
        error = "The file holds no DXF sections.";
        return false;
    }
    if (size >= kSentinelBytes && std::memcmp(data, kBinarySentinel, kSentinelBytes) == 0) {
        error = "The file is a binary DXF file; only ASCII DXF files can be read.";
        return false;
    }
    if (std::memchr(data, 0, size) != nullptr) {
        error = "The file is no ASCII DXF file.";
        return false;
    }
    MemoryLines lines(data, size);
    return Read(lines, doc, error, sink);
}

bool ReadDxfFile(const std::string& path, Document& doc, std::string& error, EntitySink* sink) {
    return ReadDxfFile(path, doc, error, sink, ReadAhead{});
}

bool ReadDxfFile(const std::string& path, Document& doc, std::string& error, EntitySink* sink, const ReadAhead& ahead) {
    doc = Document{};
    error.clear();
    IoFile file(path.c_str(), "rb");
    if (!file) {
        error = "The file cannot be opened.";
        return false;
    }
    const int64_t size = file.Size();
    if (size > 0 && uint64_t(size) > kMaxFileBytes) {
        error = kTooLarge;
        return false;
    }
    FileLines lines(file);
    if (sink && size > 0 && uint64_t(size) >= ahead.minFileBytes)
        return ReadAheadOfSink(lines, doc, error, *sink, ahead);
    return Read(lines, doc, error, sink);
}

}  // namespace dxf
