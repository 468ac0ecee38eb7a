// Text-to-stroke layout: one glyph placed at a base point with height,
// width factor, slant, mirroring and rotation, its quadratic outlines divided
// into straight segments by quality level, as point runs, display-buffer
// parts or vertex lists.
#include <cmath>

#include "entities/fonts/CWvFont.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeTransform.h"

namespace {

// AddLimited drops what goes beyond this, so a very long outline loses its tail instead of
// failing.
constexpr size_t kWorkPoints = 2048;   // converted contour, in glyph units
// Leaves 254 places for control points beside the start and the end.
constexpr size_t kRunPoints = 256;     // one run: pending point, controls, end
// In glyph units, because contours are converted before they are placed; text height does not
// affect it.
constexpr double kCloseTolerance = 0.0001;

// Places glyph points with the params; sines and cosines computed once.
class Placer {
public:
    // Keeps a reference to the params, so they must outlive the placer and stay unchanged while it
    // is in use, or the stored sines no longer fit.
    explicit Placer(const CWvTextParams& p)
        : m_p(p), m_tan(std::tan(p.obliquing)), m_cos(std::cos(p.rotation)),
          m_sin(std::sin(p.rotation)) {}

    // Scales, slants and mirrors, then rotates about the base point. With height 2, width factor
    // 0.5, no slant and base (10, 5), the point (1, 1) lands on (11, 7); upside down it is (11,
    // 3), backward (9, 7), and with a quarter turn of the unmirrored text (8, 6).
    CGePoint Place(double x, double y) const {
        const double yy = y * m_p.height;
        const double xx = x * m_p.height * m_p.widthFactor;
        const double Y = m_p.upsideDown ? m_p.baseY - yy : m_p.baseY + yy;
        // The slant uses yy before the upside-down flip, so it shifts a point sideways by the same
        // amount in both cases.
        const double X = m_p.backward ? m_p.baseX - xx - yy * m_tan : m_p.baseX + xx + yy * m_tan;
        // Unrotated text skips the rotation and its rounding.
        if (m_p.rotation == 0.0) return {X, Y};
        const double dx = X - m_p.baseX;
        const double dy = Y - m_p.baseY;
        return {m_p.baseX + dx * m_cos - dy * m_sin, m_p.baseY + dx * m_sin + dy * m_cos};
    }

private:
    const CWvTextParams& m_p;
    double m_tan;
    double m_cos;
    double m_sin;
};

void AddLimited(std::vector<CGePoint>& out, const CGePoint& p) {
    if (out.size() < kWorkPoints) out.push_back(p);
}

// Converts one run [start, controls..., end] into points, the end excluded
// (it stays pending). Quality 1 takes the chords through the real and
// implied on-curve points; higher levels divide each span into q segments.
void ConvertRun(const std::vector<CGePoint>& run, int quality, std::vector<CGePoint>& out) {
    // The run must hold at least one control point between its two ends; ConvertContour calls this
    // only then.
    const size_t controls = run.size() - 2;
    const CGePoint& start = run.front();
    const CGePoint& end = run.back();
    // Two control points in a row imply an on-curve point halfway between them, as in TrueType
    // outlines.
    auto mid = [](const CGePoint& a, const CGePoint& b) {
        return CGePoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    };
    if (quality <= 1) {
        AddLimited(out, start);
        for (size_t k = 1; k < controls; ++k) AddLimited(out, mid(run[k], run[k + 1]));
        return;
    }
    CGePoint spanStart = start;
    for (size_t k = 1; k <= controls; ++k) {
        const CGePoint& c = run[k];
        // Start S, controls C1 and C2 and end E make two spans: S to the midpoint of C1 and C2,
        // and from there to E. Each span yields as many points as the quality, so quality 2 gives
        // four points here.
        const CGePoint spanEnd = k == controls ? end : mid(run[k], run[k + 1]);
        AddLimited(out, spanStart);
        for (int i = 1; i < quality; ++i) {
            const double t = static_cast<double>(i) / quality;
            // Weights of a quadratic Bezier curve; they add up to 1, as 0.25, 0.5 and 0.25 do at t
            // = 0.5. Starting i at 1 avoids repeating spanStart.
            const double a = (1 - t) * (1 - t);
            const double b = 2 * t * (1 - t);
            const double d = t * t;
            AddLimited(out, {a * spanStart.x + b * c.x + d * spanEnd.x,
                             a * spanStart.y + b * c.y + d * spanEnd.y});
        }
        spanStart = spanEnd;
    }
}

// The contour's points in glyph units after curve conversion.
void ConvertContour(const CWvGlyph& g, size_t first, size_t count, int quality,
                    std::vector<CGePoint>& out) {
    out.clear();
    if (count == 0) return;
    std::vector<CGePoint> run;
    run.reserve(kRunPoints);
    // The last on-curve point not yet written. It is held back because only the next points tell
    // whether a line or a curve leaves it.
    CGePoint pending = g.m_points[first];
    for (size_t i = 1; i < count; ++i) {
        const CGePoint& p = g.m_points[first + i];
        // The last point counts as on-curve whatever its flag says, so every run gets an end.
        const bool on = i == count - 1 || g.m_flags[first + i] != 0;
        if (!on) {
            // Stops two short of the limit to leave room for the start and end added below;
            // further controls are dropped.
            if (run.size() < kRunPoints - 2) run.push_back(p);
            continue;
        }
        if (run.empty()) {
            AddLimited(out, pending);
        } else {
            run.insert(run.begin(), pending);
            run.push_back(p);
            ConvertRun(run, quality, out);
            run.clear();
        }
        pending = p;
    }
    // Written only if it differs from the first point, so a contour that returns to its start does
    // not hold that point twice. A contour of one point still gives that point.
    if (out.empty() || std::fabs(pending.x - out.front().x) > kCloseTolerance ||
        std::fabs(pending.y - out.front().y) > kCloseTolerance) {
        AddLimited(out, pending);
    }
}

// Adds up the sizes of the contours before it: with sizes 4, 3 and 5, contour 2 starts at point 7.
// The caller has checked that the contour exists.
size_t ContourStart(const CWvGlyph& g, uint32_t contour) {
    size_t first = 0;
    for (uint32_t c = 0; c < contour; ++c) first += g.m_contourSizes[c];
    return first;
}

void InkBox(const CWvGlyph& g, const Placer& placer, std::vector<CGePoint>& out) {
    // A glyph without ink width still gets a thin box instead of one collapsed to a line.
    const double b = g.m_inkWidth == 0.0 ? 0.01 : g.m_inkWidth;
    out = {placer.Place(0, 0), placer.Place(0, 1), placer.Place(b, 1), placer.Place(b, 0)};
}

// The placed points of one contour; false for a contour beyond the glyph's.
bool PlaceContour(const CWvGlyph& g, const CWvTextParams& params, uint32_t contour, int quality,
                  std::vector<CGePoint>& out) {
    out.clear();
    if (contour >= g.m_contourCount) return false;
    const Placer placer(params);
    if (quality <= 0) {
        // The box stands for the whole glyph, so only contour 0 yields it and a loop over the
        // contours ends after one round.
        if (contour != 0) return false;
        InkBox(g, placer, out);
        return true;
    }
    const size_t first = ContourStart(g, contour);
    const size_t count = g.m_contourSizes[contour];
    // Without flags there are no curves to divide: the points are taken as they are, whatever the
    // quality.
    if (!g.HasFlags()) {
        for (size_t i = 0; i < count; ++i) {
            const CGePoint& p = g.m_points[first + i];
            out.push_back(placer.Place(p.x, p.y));
        }
        return true;
    }
    ConvertContour(g, first, count, quality, out);
    // Placing after the division gives the same curve, since scaling, slanting, mirroring and
    // rotating carry a Bezier curve over unchanged in form.
    for (CGePoint& p : out) p = placer.Place(p.x, p.y);
    return true;
}

}  // namespace

// The result serves as the quality of the functions below: 0 gives the ink box, 1 chords, and
// higher values that many segments per curve span. Upper limits are inclusive, so 20 pixels give 1
// and 21 give 2, provided the minimum is not above them.
int TextQualityForPixels(int pixels, int minimum) {
    if (pixels < minimum) return 0;
    if (pixels <= 20) return 1;
    if (pixels <= 50) return 2;
    if (pixels <= 150) return 3;
    if (pixels <= 450) return 4;
    if (pixels <= 1000) return 5;
    if (pixels <= 1500) return 6;
    return 7;
}

// Count contour up from 0 until this returns false to get the whole glyph.
bool CWvFont::BuildTextStrokes(const CWvGlyph& glyph, const CWvTextParams& params, uint32_t contour,
                               std::vector<CGePoint>& out, int quality) {
    return PlaceContour(glyph, params, contour, quality, out);
}

bool CWvFont::TextToPolylines(const CWvGlyph& glyph, const CWvTextParams& params, uint32_t contour,
                              CGePolyline& out, int quality) {
    out.Clear();
    std::vector<CGePoint> points;
    if (!PlaceContour(glyph, params, contour, quality, points)) return false;
    for (const CGePoint& p : points) out.AddVertex(p, 0, 0.0, nullptr);
    if (quality <= 0) {
        // The box is closed by repeating its first corner, which makes five vertices; an outline
        // is closed by m_closed instead. Glyphs without flags stay open strokes.
        out.AddVertex(points.front(), 0, 0.0, nullptr);
    } else if (glyph.HasFlags() && out.m_count > 2) {
        out.m_closed = true;
    }
    return true;
}

// Does no curve division: control points become vertices too, and each vertex carries its flag as
// its kind, or 1 where the glyph has no flags.
bool CWvFont::ContourToRawPolyline(const CWvGlyph& glyph, const CWvTextParams& params,
                                   uint32_t contour, CGePolyline& out) {
    out.Clear();
    if (contour >= glyph.m_contourCount) return false;
    const Placer placer(params);
    const size_t first = ContourStart(glyph, contour);
    for (size_t i = 0; i < glyph.m_contourSizes[contour]; ++i) {
        const CGePoint& p = glyph.m_points[first + i];
        const int32_t kind = glyph.HasFlags() ? glyph.m_flags[first + i] : 1;
        out.AddVertex(placer.Place(p.x, p.y), kind, 0.0, nullptr);
    }
    out.m_closed = true;
    return true;
}

void CWvFont::AddTextToDispBuffer(const CWvGlyph& glyph, const CWvTextParams& params,
                                  CWvDispTarget& target, uint32_t kindFlags, int quality) {
    const bool group = (kindFlags & 0x10) || (kindFlags & 0x06);
    const int32_t firstPart = target.partCount;
    std::vector<CGePoint> points;
    for (uint32_t c = 0; PlaceContour(glyph, params, c, quality, points); ++c) {
        const auto n = static_cast<int32_t>(points.size());
        // A contour that does not fit ends the loop before anything of it is written; the parts
        // already in the buffer stay.
        if (target.partCount >= target.partCapacity ||
            target.pointCapacity - target.pointCount < n) {
            break;
        }
        CGePoint* dest = target.points + target.pointCount;
        std::copy(points.begin(), points.end(), dest);
        if (params.extraTransform) {
            // Works on the copy in the buffer. The rotation about the centre comes before the
            // shift, because the centre refers to the unshifted position.
            RotatePoints(dest, n, {params.centreX, params.centreY}, params.angle);
            TranslatePoints(dest, n, params.dx, params.dy);
        }
        uint8_t kind;
        if (quality <= 0) {
            kind = 1;
        } else if (!group) {
            kind = kindFlags & 0x01;
        } else {
            // In a group the first part gets 3, and later ones get 1 if bit 0x01 is set, else 3.
            kind = (target.partCount == firstPart || !(kindFlags & 0x01)) ? 3 : 1;
        }
        target.partSizes[target.partCount] = n;
        target.partKinds[target.partCount] = kind;
        ++target.partCount;
        target.pointCount += n;
    }
    const int32_t written = target.partCount - firstPart;
    if (group && written > 0 && quality > 0) {
        // The last part written gets its own kind, which is known only after the loop. Three
        // contours with kindFlags 0x11 give 3, 1 and 0x15; a single one gives 0x17. Bit 0x10 takes
        // precedence over 0x08.
        uint8_t last = written > 1 ? 5 : 7;
        if (kindFlags & 0x10) {
            last |= 0x10;
        } else if (kindFlags & 0x08) {
            last |= 0x08;
        }
        target.partKinds[target.partCount - 1] = last;
    }
}

// Moves the base point along the rotated baseline to the next glyph, changing the caller's params.
// The spacing is in glyph units, as it is added before scaling: height 2, width factor 0.5,
// advance 1 and spacing 0.25 give a step of 1.25.
void CWvFont::AdvanceBase(const CWvGlyph& glyph, CWvTextParams& params) {
    double step = params.height * params.widthFactor * (glyph.m_advance + params.charSpacing);
    if (params.backward) step = -step;
    params.baseX += step * std::cos(params.rotation);
    params.baseY += step * std::sin(params.rotation);
}
