// Pattern files, definition text and the dash record: see DrHatchPattern.h.
#include "entities/hatch/DrHatchPattern.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/CNumbers.h"
#include "support/IoFile.h"
#include "base/TextHelpers.h"
#include "geometry/CGeLine.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"

namespace {

// Longest path handed to the file system.
constexpr size_t kPathCapacity = 1024;

std::u16string& PatternFolder() {
    static std::u16string folder;
    return folder;
}

bool HasFolderPart(const char16_t* name) {
    for (const char16_t* p = name; *p; ++p)
        if (*p == u'\\' || *p == u'/') return true;
    return false;
}

size_t Length(const char16_t* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// A header line "*name,..." (line feed already removed) names the pattern
// when its characters after the star equal the wanted name up to the name's
// first comma, followed by a comma.
bool HeaderMatches(const char16_t* header, const char16_t* wanted) {
    const char16_t* h = header + 1;
    for (; *wanted && *wanted != u','; ++wanted, ++h)
        if (*h != *wanted) return false;
    return *h == u',';
}

// Reads a decimal number after leading blanks; ok false when none is there.
double ParseField(const char16_t* begin, const char16_t* end, bool& ok) {
    char buffer[64];
    size_t n = 0;
    const char16_t* p = begin;
    while (p < end && (*p == u' ' || *p == u'\t')) ++p;
    for (; p < end && n + 1 < sizeof buffer; ++p) {
        if (*p > 127) break;
        buffer[n++] = char(*p);
    }
    buffer[n] = 0;
    char* stop = nullptr;
    const double v = CStrToD(buffer, &stop);
    ok = stop != buffer && std::isfinite(v);
    return ok ? v : 0.0;
}

void ParseLine(const char16_t* begin, const char16_t* end, DrHatchPatLine& line) {
    int field = 0;
    const char16_t* p = begin;
    while (p < end && field < 5 + kHatchMaxTextDashes) {
        while (p < end && *p == u',') ++p;
        if (p >= end) break;
        const char16_t* q = p;
        while (q < end && *q != u',') ++q;
        bool ok = false;
        const double v = ParseField(p, q, ok);
        switch (field) {
            case 0: line.angle = v * kGeDegToRad; break;
            case 1: line.x = v; break;
            case 2: line.y = v; break;
            case 3: line.dx = v; break;
            case 4: line.dy = v; break;
            default:
                line.dash[line.n++] = v;
                line.period += std::fabs(v);
                break;
        }
        ++field;
        p = q;
    }
}

// Appends text to out at pos, keeping room for the terminator; false (out
// unchanged) when it does not fit.
bool Append(char16_t* out, size_t capacity, size_t& pos, const char16_t* text, size_t n) {
    if (pos + n + 1 > capacity) return false;
    std::memcpy(out + pos, text, n * sizeof(char16_t));
    pos += n;
    out[pos] = 0;
    return true;
}

}  // namespace

DrHatchDash::DrHatchDash(const CGePoint& start, const CGePoint& end)
    : CWvObject(0, 0, 0), sx(start.x), sy(start.y), ex(end.x), ey(end.y), dot(0) {
    SetBox();
}

DrHatchDash::DrHatchDash(const CGePoint& point)
    : CWvObject(0, 0, 0), sx(point.x), sy(point.y), ex(point.x), ey(point.y), dot(1) {
    SetBox();
}

void DrHatchDash::SetBox() {
    minX = std::fmin(sx, ex);
    maxX = std::fmax(sx, ex);
    minY = std::fmin(sy, ey);
    maxY = std::fmax(sy, ey);
}

bool DrHatchDash::IntersectsRect(const CGeRect& r) const {
    if (minX >= r.xmin && maxX <= r.xmax && minY >= r.ymin && maxY <= r.ymax) return true;
    const CGeRect box{minX, minY, maxX, maxY};
    return box.Overlaps(r) && r.IntersectsSegment(CGeLine{sx, sy, ex, ey});
}

void SetHatchPatternFolder(const std::u16string& folder) { PatternFolder() = folder; }
const std::u16string& GetHatchPatternFolder() { return PatternFolder(); }

bool ReadHatchPattern(const char16_t* fileName, const char16_t* patternName, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    out[0] = 0;
    if (!fileName || !*fileName || !patternName) return false;
    std::u16string path;
    if (HasFolderPart(fileName) || PatternFolder().empty()) {
        path = fileName;
    } else {
        path = PatternFolder() + u"\\" + fileName;
    }
    char native[kPathCapacity];
    if (!PathToNative(path.c_str(), native, sizeof native)) return false;
    IoFile file(native, "rb");
    if (!file) return false;

    char bytes[kHatchPatternFileLine];
    char16_t line[kHatchPatternFileLine];
    size_t pos = 0;
    bool inPattern = false;
    bool full = false;
    while (!full && file.GetLine(bytes, int(sizeof bytes))) {
        size_t n = 0;
        for (; bytes[n]; ++n) line[n] = char16_t(uint8_t(bytes[n]));
        line[n] = 0;
        if (n == 0 || line[0] == u';') continue;
        if (!inPattern) {
            if (line[0] != u'*') continue;
            line[n - 1] = 0;
            inPattern = HeaderMatches(line, patternName);
            continue;
        }
        if (line[0] == u'*' || line[0] == u'\n' || line[0] == u'\r') break;
        // A pattern longer than the buffer keeps its whole lines that fit.
        full = !Append(out, capacity, pos, line, n);
    }
    // A pattern cut by a failed read is no pattern.
    if (!file.Close()) {
        out[0] = 0;
        return false;
    }
    return pos > 3;
}

int CountHatchPatternLines(const char16_t* text) {
    if (!text) return 0;
    int count = 0;
    size_t run = 0;
    for (const char16_t* p = text;; ++p) {
        if (*p == u'\n' || *p == 0) {
            if (run > 3) ++count;
            run = 0;
            if (*p == 0 || count >= kHatchMaxPatternLines) break;
        } else {
            ++run;
        }
    }
    return count < kHatchMaxPatternLines ? count : kHatchMaxPatternLines;
}

int ParseHatchPatternText(const char16_t* text, DrHatchPatLine* lines, int capacity) {
    if (!text || !lines || capacity <= 0) return 0;
    int count = 0;
    const char16_t* p = text;
    while (*p && count < capacity) {
        const char16_t* end = p;
        while (*end && *end != u'\n' && *end != u'\r') ++end;
        lines[count] = DrHatchPatLine{};
        ParseLine(p, end, lines[count]);
        if (lines[count].dy != 0.0) ++count;
        p = end;
        while (*p == u'\n' || *p == u'\r') ++p;
    }
    return count;
}

double HatchPatternSize(const DrHatchPatLine* lines, int count) {
    double size = 0.0;
    for (int i = 0; i < count; ++i) {
        const DrHatchPatLine& l = lines[i];
        size = std::fmax(size, std::fabs(l.dx));
        size = std::fmax(size, std::fabs(l.dy));
        const int n = l.n < kHatchMaxDashes ? l.n : kHatchMaxDashes;
        for (int k = 0; k < n; ++k) size = std::fmax(size, std::fabs(l.dash[k]));
    }
    return size;
}

bool FormatHatchPatternText(const DrHatchPatLine* lines, int count, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    out[0] = 0;
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        const DrHatchPatLine& l = lines[i];
        char16_t text[512];
        char16_t number[64];
        size_t n = 0;
        auto put = [&](const char16_t* s) {
            const size_t k = Length(s);
            if (n + k < sizeof text / sizeof text[0]) {
                std::memcpy(text + n, s, k * sizeof(char16_t));
                n += k;
            }
        };
        auto num = [&](double v, int decimals) {
            FormatNumber(v, number, sizeof number / sizeof number[0], decimals, false);
            put(number);
        };
        if (i > 0) put(u"\n");
        num(l.angle / kGeDegToRad, 11);
        put(u", ");
        num(l.x, 11);
        put(u",");
        num(l.y, 11);
        put(u", ");
        num(l.dx, 11);
        put(u",");
        num(l.dy, 11);
        const int dashes = l.n < kHatchMaxDashes ? l.n : kHatchMaxDashes;
        for (int k = 0; k < dashes; ++k) {
            put(k == 0 ? u",  " : u",");
            num(l.dash[k], 10);
        }
        if (!Append(out, capacity, pos, text, n)) return false;
    }
    return true;
}

// ---- Line generation ----

namespace {

// Small offsets that keep rows off exact boundary vertices.
constexpr double kAngleNudge = 0.00001173;
constexpr double kOriginNudgeX = 0.000011027;
constexpr double kOriginNudgeY = 0.000018981;
constexpr double kParallelLimit = 0.0000001;

void SortCrossings(CGePoint* c, int n, bool reversed) {
    // Insertion sort: the tie rule is not transitive, and rows hold at most
    // 60 crossings.
    for (int i = 1; i < n; ++i) {
        const CGePoint v = c[i];
        int j = i - 1;
        while (j >= 0 && (reversed ? CompareCrossingsReverse(c[j], v) : CompareCrossingsForward(c[j], v)) > 0) {
            c[j + 1] = c[j];
            --j;
        }
        c[j + 1] = v;
    }
}

// The sum of the loops' areas: at least the area the even-odd rule fills.
double BoundaryArea(const DrHatchBoundaryView& b) {
    double total = 0.0;
    uint64_t first = 0;
    for (int loop = 0; loop < b.loopCount; ++loop) {
        const uint64_t size = b.loopSizes[loop] > 0 ? uint64_t(b.loopSizes[loop]) : 0;
        if (first + size > b.pointCount) break;
        const CGePoint* pts = b.points + first;
        first += size;
        double twice = 0.0;
        for (uint64_t i = 0; i < size; ++i) {
            const CGePoint& p = pts[i == 0 ? size - 1 : i - 1];
            const CGePoint& q = pts[i];
            twice += p.x * q.y - q.x * p.y;
        }
        total += std::fabs(twice) / 2.0;
    }
    return total;
}

// The dashes one drawing's hatches may hold together.
uint64_t g_drawingDashes = DrHatchBudget::kDrawingDashes;

}  // namespace

uint64_t SetHatchDrawingDashes(uint64_t count) {
    const uint64_t old = g_drawingDashes;
    g_drawingDashes = count;
    return old;
}

uint64_t GetHatchDrawingDashes() { return g_drawingDashes; }

int CompareCrossingsForward(const CGePoint& a, const CGePoint& b) {
    if (std::fabs(a.y - b.y) < 0.001) return a.x < b.x ? -1 : (a.x > b.x ? 1 : 0);
    return a.y < b.y ? -1 : 1;
}

int CompareCrossingsReverse(const CGePoint& a, const CGePoint& b) { return CompareCrossingsForward(b, a); }

bool AddHatchDashes(const CGePoint& p, const CGePoint& q, const double* e, int n, double offset, CWvList& out,
                    DrHatchBudget& budget) {
    if (n <= 0) return true;
    double sum = 0.0;
    for (int k = 0; k < n; ++k) sum += std::fabs(e[k]);
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    if (!(sum > 0.0) || !(length > 0.0)) return true;
    int i = 0;
    double c = std::fabs(e[0]);
    while (c <= offset) {
        i = (i + 1) % n;
        c += std::fabs(e[i]);
    }
    bool down = e[i] >= 0.0;
    double r = c - offset;
    const double ux = (q.x - p.x) / length, uy = (q.y - p.y) / length;
    CGePoint cur = p;
    // Every element is walked once per cycle; the bound only stops a walk
    // whose lengths are below the coordinates' resolution.
    const double steps = (length / sum + 2.0) * n * 4.0 + 16.0;
    for (double step = 0; step < steps; ++step) {
        if (!budget.Spend(budget.pieces, 1)) return false;
        CGePoint end = cur;
        bool last = false;
        if (r > 0.0) {
            end = {cur.x + r * ux, cur.y + r * uy};
            if ((ux > 0.0 && end.x > q.x) || (ux < 0.0 && end.x < q.x) || (uy > 0.0 && end.y > q.y) ||
                (uy < 0.0 && end.y < q.y)) {
                end = q;
                last = true;
            }
        }
        if (down && !budget.SpendDashes(1)) return false;
        if (down && !budget.countOnly) {
            if (end.x == cur.x && end.y == cur.y) out.Add(new DrHatchDash(cur));
            else out.Add(new DrHatchDash(cur, end));
        }
        if (last) return true;
        i = (i + 1) % n;
        down = e[i] >= 0.0;
        r = std::fabs(e[i]);
        cur = end;
    }
    return true;
}

bool GenerateHatchPatternLine(const DrHatchPatLine& line, double angle, double scale,
                              const DrHatchBoundaryView& b, CWvList& out, DrHatchBudget& budget) {
    const int n = line.n < kHatchMaxDashes ? line.n : kHatchMaxDashes;
    double e[kHatchMaxDashes];
    double period = 0.0;
    for (int k = 0; k < n; ++k) {
        e[k] = scale * line.dash[k];
        period += std::fabs(e[k]);
    }
    // Lengths that are all zero cut nothing: the rows are drawn whole.
    const bool continuous = n < 2 || period == 0.0;
    if (n == 0 || period == 0.0) period = 1.0;

    const double a = angle + kAngleNudge;
    double w = a + line.angle;
    if (w > 1000000.0 || w < -1000000.0) {
        w = 0.0;
    } else {
        w = std::fmod(w, kGeTwoPi);
        if (w < 0.0) w += kGeTwoPi;
        if (w < 0.000001 || w > kGeTwoPi - 0.000001) w = 0.0;
    }
    double dy = line.dy;
    const bool reversed = w >= kGePi;
    if (reversed) {
        w -= kGePi;
        dy = -dy;
    }
    const double ca = std::cos(a), sa = std::sin(a);
    const double ox0 = scale * line.x + kOriginNudgeX, oy0 = scale * line.y + kOriginNudgeY;
    const CGePoint origin{ox0 * ca - oy0 * sa, ox0 * sa + oy0 * ca};
    const double h = scale * line.dx;
    const double t = scale * dy;
    const double spacing = std::fabs(t);
    // Rows without spacing would all be one row: the line gives nothing.
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !std::isfinite(h)) return true;
    const CGePoint u{std::cos(w), std::sin(w)};
    const double vAngle = t > 0.0 ? w - kGePi / 2.0 : w + kGePi / 2.0;
    const CGePoint v{std::cos(vAngle), std::sin(vAngle)};

    const CGeRect& x = b.extents;
    const double half =
        std::floor(std::fabs(x.xmin) + std::fabs(x.ymin) + std::fabs(x.xmax) + std::fabs(x.ymax) + 1.0) * period * 10000.0;
    const CGePoint corners[4] = {{x.xmin, x.ymin}, {x.xmax, x.ymin}, {x.xmax, x.ymax}, {x.xmin, x.ymax}};
    double qmin = 0.0, qmax = 0.0;
    for (int k = 0; k < 4; ++k) {
        const double q = (corners[k].x - origin.x) * v.x + (corners[k].y - origin.y) * v.y;
        if (k == 0 || q < qmin) qmin = q;
        if (k == 0 || q > qmax) qmax = q;
    }
    double k0 = std::trunc(qmin / spacing);
    if (qmin < 0.0) k0 -= 1.0;
    // Rows that the extents need, each tried against every boundary edge:
    // known before any is laid, so a line too dense for the budget (or rows
    // too close to be told apart) costs nothing.
    const double rowsNeeded = (qmax - qmin) / spacing + 2.0;
    if (!(rowsNeeded <= double(kHatchMaxRows)) || !(std::fabs(k0) < 1e15)) {
        budget.exhausted = true;
        return false;
    }
    if (!budget.Spend(budget.edgeTests, uint64_t(rowsNeeded) * (b.pointCount + 1))) return false;
    // The rows inside the boundary are about its area over the spacing long,
    // so the pieces of a dashed line are known as well: one far beyond the
    // budget is refused before a dash is made.
    if (!continuous) {
        const double length = BoundaryArea(b) / spacing;
        int drawn = 0;
        for (int k = 0; k < n; ++k) drawn += e[k] >= 0.0 ? 1 : 0;
        const double dashes = length / period * drawn;
        if (!(length / period * n <= 2.0 * double(budget.pieces)) || !(dashes <= 2.0 * double(budget.dashes))) {
            budget.exhausted = true;
            return false;
        }
        // The fewest dashes left that pass the check (exact below 2^52).
        double need = std::ceil(dashes / 2.0);
        if (2.0 * need < dashes) need += 1.0;
        budget.NoteDashNeed(budget.dashes < (uint64_t(1) << 52) ? uint64_t(need) : budget.dashes);
    }

    CGePoint crossings[64];
    for (int rows = 0; rows < kHatchMaxRows; ++rows) {
        const double j = k0 + 1.0 + rows;
        const CGePoint base{origin.x + j * spacing * v.x, origin.y + j * spacing * v.y};
        const double phase = j * h;
        const CGePoint lo{base.x - half * u.x, base.y - half * u.y};
        const CGePoint hi{base.x + half * u.x, base.y + half * u.y};
        const CGePoint rs = reversed ? hi : lo;
        const CGePoint re = reversed ? lo : hi;
        const double rx = re.x - rs.x, ry = re.y - rs.y;

        int count = 0;
        bool full = false;
        uint64_t first = 0;
        for (int loop = 0; loop < b.loopCount && !full; ++loop) {
            const uint64_t size = b.loopSizes[loop] > 0 ? uint64_t(b.loopSizes[loop]) : 0;
            if (first + size > b.pointCount) break;
            const CGePoint* pts = b.points + first;
            first += size;
            for (uint64_t i = 0; i < size; ++i) {
                const CGePoint& es = pts[i == 0 ? size - 1 : i - 1];
                const CGePoint& ee = pts[i];
                if (es.x == ee.x && es.y == ee.y) continue;
                const double ex = ee.x - es.x, ey = ee.y - es.y;
                const double d = rx * ey - ry * ex;
                if (d >= -kParallelLimit && d <= kParallelLimit) continue;
                const double wx = es.x - rs.x, wy = es.y - rs.y;
                const double tr = (wx * ey - wy * ex) / d;
                const double te = (wx * ry - wy * rx) / d;
                if (tr < 0.0 || tr > 1.0 || te < 0.0 || te > 1.0) continue;
                if (count == kHatchMaxRowCrossings) {
                    full = true;
                    break;
                }
                crossings[count++] = {rs.x + tr * rx, rs.y + tr * ry};
            }
        }
        SortCrossings(crossings, count, reversed);
        for (int i = 0; i + 1 < count; i += 2) {
            const CGePoint& p = crossings[i];
            const CGePoint& q = crossings[i + 1];
            if (p.x == q.x && p.y == q.y) continue;
            if (continuous) {
                if (!budget.Spend(budget.pieces, 1) || !budget.SpendDashes(1)) return false;
                if (!budget.countOnly) out.Add(new DrHatchDash(p, q));
                continue;
            }
            const double d = std::hypot(p.x - rs.x, p.y - rs.y) + phase;
            const double o = d - std::floor(d / period) * period + period;
            if (!AddHatchDashes(p, q, e, n, o, out, budget)) return false;
        }
        if (j * spacing >= qmax) break;
    }
    return true;
}
