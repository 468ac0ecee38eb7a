// The dimension-style preview: sample lengths per page and the rebuild of
// the preview block.
#include "database/styles/DimStylePreview.h"

#include <cmath>

#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/entity/DrSelSet.h"
#include "geometry/GeAngle.h"

namespace {


using Sample = DrPreviewSample;

CGePoint At(const CGePoint& from, double distance, double angle) {
    return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

double AngleOf(const CGePoint& from, const CGePoint& to) { return std::atan2(to.y - from.y, to.x - from.x); }

CGePoint Middle(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

Sample Geometry(Sample::Kind kind, std::vector<CGePoint> points) {
    Sample s;
    s.kind = kind;
    s.points = std::move(points);
    s.hasColor = true;
    s.color = kPreviewGeometryColor;
    return s;
}

Sample Circle(const CGePoint& centre, double radius) {
    Sample s = Geometry(Sample::kCircle, {centre});
    s.radius = radius;
    return s;
}

Sample ClosedPolyline(std::vector<CGePoint> vertices) {
    Sample s = Geometry(Sample::kPolyline, std::move(vertices));
    s.bulges.assign(s.points.size(), 0.0);
    return s;
}

Sample Dim(Sample::Kind kind, std::vector<CGePoint> points) {
    Sample s;
    s.kind = kind;
    s.points = std::move(points);
    s.useStyle = true;
    return s;
}

Sample Linear(const CGePoint& a, const CGePoint& b, const CGePoint& line, double angle) {
    Sample s = Dim(Sample::kDimLinear, {a, b, line});
    s.angle = angle;
    return s;
}

Sample Angular(const CGePoint& centre, const CGePoint& a, const CGePoint& b, const CGePoint& arc, double offset) {
    Sample s = Dim(Sample::kDimAngular, {centre, a, b, arc});
    s.textOffset = offset;
    return s;
}

void GeneralPage(double k, std::vector<Sample>& out) {
    const double a = 11.17425 * k, b = 5.95 * k, c = 14.10972 * k, e = 7 * k, L = 40 * k;
    const double p = 24.302758 * k, q = 25.961813 * k, r = 6.1 * k, d = 27.77842 * k;
    Sample outline = ClosedPolyline({{a, 0}, {L, 0}, {q, p}, {c, p}, {c, d}, {0, d}, {0, a}});
    outline.bulges.back() = 0.4;
    out.push_back(outline);
    const CGePoint centre{a, a};
    out.push_back(Circle(centre, r));
    out.push_back(Linear({0, d}, {c, d}, {c / 2, d + b}, 0.0));
    out.push_back(Linear({0, a}, {0, d}, {-b, (d + a) / 2}, kGePi / 2));

    const CGePoint corner{L, 0};
    const CGePoint top{q, p};
    const double edgeAngle = AngleOf(corner, top);
    out.push_back(Dim(Sample::kDimAligned, {corner, top, At(Middle(corner, top), e, edgeAngle - kGePi / 2)}));

    const double s = 0.7 * PointDistance(corner, top);
    const CGePoint onEdge = At(corner, s, edgeAngle);
    out.push_back(Angular(corner, onEdge, {L - s, 0}, onEdge, 0.5));

    const double chordAngle = 5 * kGePi / 4;
    const CGePoint chord = At(centre, r, chordAngle);
    out.push_back(Dim(Sample::kDimDiametric, {centre, chord, At(chord, a, chordAngle)}));
}

void LinearPage(double k, std::vector<Sample>& out) {
    const double b = 15.31427 * k, c = 23.17425 * k;
    out.push_back(ClosedPolyline({{0, 0}, {0, b}, {c, 0}}));
    out.push_back(Linear({0, 0}, {0, b}, {-4.3 * k, b / 2}, kGePi / 2));
    out.push_back(Linear({0, 0}, {c, 0}, {c / 2, -4.5 * k}, 0.0));
    const CGePoint from{0, b};
    const CGePoint to{c, 0};
    out.push_back(Dim(Sample::kDimAligned, {from, to, At(Middle(from, to), 4.5 * k, AngleOf(from, to) + kGePi / 2)}));
}

void AngularPage(double k, std::vector<Sample>& out) {
    const double b = 15.31427 * k, c = 23.17425 * k;
    out.push_back(ClosedPolyline({{0, 0}, {0, b}, {c, 0}}));
    const CGePoint centre{c, 0};
    const CGePoint apex{0, b};
    const double w = PointDistance(centre, apex);
    const double f = AngleOf(centre, apex);

    Sample first = Angular(centre, apex, {0, 0}, At(apex, 0.25 * w, f), 0.5);
    Sample second = Angular(centre, apex, {0, 0}, At(centre, 0.33 * w, f), -1.5);
    second.propsOff = {6031, 6032};
    Sample third = Dim(Sample::kDimAngularLines, {centre, apex, centre, {c, -b}, {c, 1.5 * b}});
    third.textOffset = 0.5;
    third.propsOff = {6032};
    // These keep the drawing's current style that their creators give them.
    for (Sample* s : {&first, &second, &third}) {
        s->useStyle = false;
        out.push_back(*s);
    }
}

void RadiusPage(double k, std::vector<Sample>& out) {
    const double r = 7.12345 * k;
    const CGePoint origin{0, 0};
    out.push_back(Circle(origin, r));
    out.push_back(Geometry(Sample::kLine, {{-1.2 * r, 2 * r}, {2 * r, 2 * r}}));
    out.push_back(Geometry(Sample::kLine, {{4 * r, 0}, {4 * r, -2 * r}}));
    const CGePoint arcCentre{2 * r, 0};
    Sample arc = Geometry(Sample::kArc, {arcCentre});
    arc.radius = 2 * r;
    arc.startAngle = 0.0;
    arc.endAngle = kGePi / 2;
    out.push_back(arc);

    const double diameterAngle = 330 * kGePi / 180;
    out.push_back(Dim(Sample::kDimDiametric,
                      {origin, At(origin, r, diameterAngle), At(origin, 2.7 * r, diameterAngle)}));
    const double radiusAngle = kGePi / 4;
    out.push_back(Dim(Sample::kDimRadial,
                      {arcCentre, At(arcCentre, 2 * r, radiusAngle), At(arcCentre, r, radiusAngle)}));
}

void OrdinatePage(std::vector<Sample>& out) {
    const CGePoint centre{34.56789, 98.7654321};
    out.push_back(Circle(centre, 2.125));
    Sample x = Dim(Sample::kDimOrdinate, {centre, {centre.x + 2.125, centre.y - 17}});
    x.measureX = true;
    Sample y = Dim(Sample::kDimOrdinate, {centre, {centre.x + 17, centre.y + 2.125}});
    out.push_back(x);
    out.push_back(y);
}

void LeaderPage(std::vector<Sample>& out) {
    out.push_back(Geometry(Sample::kLine, {{-5, 0}, {5, 0}}));
    Sample leader = Dim(Sample::kLeader, {{0, 0}, {20, 10}});
    leader.landing = 5.0;
    leader.text = u"The Line";
    out.push_back(leader);
}

}  // namespace

std::vector<DrPreviewSample> DimStylePreviewSamples(const DrDbDimStyle& style, int page) {
    const double k = style.GetTextHeight() * style.GetOverallScale() / 2.5;
    std::vector<Sample> out;
    switch (page) {
        case 0: GeneralPage(k, out); break;
        case 1: LinearPage(k, out); break;
        case 2: AngularPage(k, out); break;
        case 3: RadiusPage(k, out); break;
        case 4: OrdinatePage(out); break;
        case 5: LeaderPage(out); break;
        default: break;
    }
    if (page >= 1)
        for (Sample& s : out) s.lineWidthZero = true;
    return out;
}

void BuildDimStylePreview(DrDbBlock* block, DrDbDimStyle* style, int page) {
    if (!block) return;
    block->GetSelSet().Clear();
    block->DeleteEntities();
    block->UpdateExtents(nullptr);
    if (DrPreviewSampleMaker maker = DatabaseHooks().previewSample)
        if (style)
            for (const DrPreviewSample& sample : DimStylePreviewSamples(*style, page)) maker(block, sample, style);
    block->Regen();
}
