/*
 * Builds the one entity that a preview sample describes and adds it to the preview block. Plain
 * geometry is tried first; a null result from that step sends the sample on to the dimension
 * creators, and a kind unknown to both gives null. Colour, zero line width, dimension style and
 * hidden extension lines are applied after creation, except for polylines, which take colour and
 * width while they are being built. The sample is only read, so it can be used for several blocks.
 */
#include "entities/dims/DimPreviewMaker.h"

#include "database/entity/DrEntityCreate.h"
#include "database/styles/DimStylePreview.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimAng.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/dims/DrDbDimOrd.h"
#include "entities/dims/DrDbDimRad.h"
#include "entities/dims/DrDbLeader.h"
#include "geometry/GeAngle.h"

namespace {

using Sample = DrPreviewSample;

// A sample with too few points yields the origin for the absent ones, so callers may index without
// checking. The reference points into the sample or at the static origin.
const CGePoint& At(const Sample& s, size_t i) {
    static const CGePoint origin{};
    return i < s.points.size() ? s.points[i] : origin;
}

DrDbEntity* MakeClosedPolyline(DrDbBlock* block, const Sample& s) {
    DrCreateSetup setup(block, new DrDbPolyline(block, 0));
    auto* pline = static_cast<DrDbPolyline*>(setup.Entity());
    if (!pline) return nullptr;
    pline->SetFitType(0);
    pline->SetClosed(true);
    // Vertices are added between the two SetBuilding calls; colour and width follow, before
    // Finish. A vertex without a bulge of its own gets 0, a straight segment.
    pline->SetBuilding(true);
    for (size_t i = 0; i < s.points.size(); ++i)
        pline->AddVertex(s.points[i], i < s.bulges.size() ? s.bulges[i] : 0.0, 0.0, 0.0);
    pline->SetBuilding(false);
    if (s.hasColor) pline->SetColor(s.color);
    if (s.lineWidthZero) pline->SetWidth(0);
    return setup.Finish(true);
}

DrDbEntity* MakeGeometry(DrDbBlock* block, const Sample& s) {
    switch (s.kind) {
    case Sample::kPolyline: return MakeClosedPolyline(block, s);
    case Sample::kLine: return AddLine(block, At(s, 0), At(s, 1));
    case Sample::kCircle: return AddCircle(block, At(s, 0), s.radius);
    case Sample::kArc: {
        double sweep = NormalizeAngle(s.endAngle - s.startAngle);
        // Equal start and end angles mean a full turn here, not an empty arc.
        if (sweep == 0.0) sweep = kGeTwoPi;
        return AddArc(block, At(s, 0), s.radius, s.startAngle, sweep);
    }
    // Dimension kinds end here, and the null lets the caller go on to MakeDimension.
    default: return nullptr;
    }
}

DrDbDim* MakeDimension(DrDbBlock* block, const Sample& s) {
    switch (s.kind) {
    case Sample::kDimLinear: return AddDimLin(block, At(s, 0), At(s, 1), At(s, 2), s.angle);
    case Sample::kDimAligned: return AddDimAli(block, At(s, 0), At(s, 1), At(s, 2));
    case Sample::kDimAngular: return AddDimAng(block, At(s, 0), At(s, 1), At(s, 2), At(s, 3), s.textOffset);
    case Sample::kDimAngularLines:
        return AddDimAng2(block, At(s, 0), At(s, 1), At(s, 2), At(s, 3), At(s, 4), s.textOffset);
    case Sample::kDimDiametric: return AddDimDia(block, At(s, 0), At(s, 1), At(s, 2));
    case Sample::kDimRadial: return AddDimRad(block, At(s, 0), At(s, 1), At(s, 2));
    case Sample::kDimOrdinate: return AddDimOrd(block, At(s, 0), At(s, 1), s.measureX);
    case Sample::kLeader: return AddLeader(block, At(s, 0), At(s, 1), s.landing, s.text.c_str());
    default: return nullptr;
    }
}

}  // namespace

DrDbEntity* MakeDimPreviewSample(DrDbBlock* block, const DrPreviewSample& sample, DrDbDimStyle* style) {
    if (!block) return nullptr;
    if (DrDbEntity* geometry = MakeGeometry(block, sample)) {
        // MakeClosedPolyline has already applied both.
        if (sample.kind != Sample::kPolyline) {
            if (sample.hasColor) geometry->SetColor(sample.color);
            if (sample.lineWidthZero) geometry->SetWidth(0);
        }
        return geometry;
    }
    DrDbDim* dim = MakeDimension(block, sample);
    if (!dim) return nullptr;
    if (sample.lineWidthZero) dim->SetWidth(0);
    if (sample.useStyle && style) dim->SetDimStyle(style);
    // Only angular dimensions look at propsOff; ids other than these two are ignored.
    if (auto* angular = dynamic_cast<DrDbDimAng*>(dim)) {
        for (int id : sample.propsOff) {
            if (id == DrDbDimAng::kIdExt1) angular->SetExtLine1Visible(false);
            if (id == DrDbDimAng::kIdExt2) angular->SetExtLine2Visible(false);
        }
    }
    return dim;
}
