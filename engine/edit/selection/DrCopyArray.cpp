/*
 * Copies the selection to every position of an array but the first, which the selection itself
 * occupies. The polar path gets a copy count and signed step from PolarSteps, the rectangular path
 * a table of offsets from RectOffsets. At each position the whole selection is cloned; a clone is
 * moved, then rotated if asked, and only then regenerated and reported.
 */
#include "edit/selection/DrCopyArray.h"

#include <climits>
#include <cmath>
#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrSelSet.h"
#include "edit/selection/DrSelection.h"
#include "database/undo/DrEntReport.h"

namespace {

// Positions closer than this to a full turn coincide with the selection.
constexpr double kFullTurnTolerance = 1e-6;

// Clones e into its own block; null when it cannot be made.
DrDbEntity* Clone(DrDbEntity& e) { return e.CloneTransformed(nullptr, nullptr); }

void Finish(DrDbEntity& clone) {
    clone.Regen();
    ReportEntityAdded(clone);
}

// A tiny step gives a quotient beyond int, whose conversion would be undefined. Only the upper end
// is capped.
int ClampToInt(double v) { return v >= double(INT_MAX) ? INT_MAX : int(v); }

// Relies on the order values being contiguous; a new one outside this range is refused by
// CopyRectArray.
bool IsKnownOrder(int32_t mode) { return mode >= kRectRowsAlternating && mode <= kRectColumns; }

// Grid offsets in the order of the order mode; entry 0 is (0, 0).
std::vector<CGePoint> RectOffsets(const DrArrayParams& p) {
    // Widened so that the product below is not computed in 32 bits.
    const int64_t cols = p.columns, rows = p.rows;
    std::vector<CGePoint> table(size_t(cols * rows));
    size_t i = 0;
    auto put = [&](int64_t j, int64_t k) { table[i++] = {double(j) * p.columnSpacing, double(k) * p.rowSpacing}; };
    switch (p.orderMode) {
    case kRectRowsAlternating:
    case kRectRows:
        // With 3 columns and 2 alternating rows the columns run 0, 1, 2, then 2, 1, 0.
        for (int64_t k = 0; k < rows; ++k)
            for (int64_t c = 0; c < cols; ++c)
                put(p.orderMode == kRectRowsAlternating && k % 2 ? cols - 1 - c : c, k);
        break;
    case kRectColumnsAlternating:
    case kRectColumns:
        for (int64_t j = 0; j < cols; ++j)
            for (int64_t r = 0; r < rows; ++r)
                put(j, p.orderMode == kRectColumnsAlternating && j % 2 ? rows - 1 - r : r);
        break;
    }
    return table;
}

}  // namespace

void PolarSteps(const DrArrayParams& p, int& copies, double& step) {
    copies = 0;
    step = 0.0;
    int n = 0;
    double s = 0.0;
    switch (p.polarMode) {
    case kPolarCountFill:
        if (p.count < 2) return;
        n = p.count - 1;
        // A full circle has as many gaps as positions, an open arc one fewer: 4 positions take
        // steps of 90 degrees over 360, but 30 over 90.
        s = std::fabs(p.fillAngle) > kPolarFullCircle ? kGeTwoPi / p.count : p.fillAngle / (p.count - 1);
        break;
    case kPolarCountStep:
        if (p.count < 2) return;
        n = p.count - 1;
        s = p.stepAngle;
        break;
    case kPolarStepFill:
        s = p.stepAngle;
        // Written as a negation so that NaN is refused too.
        if (!(s > 0.0)) return;
        // The small excess keeps a last copy that rounding would drop when the step divides the
        // fill angle exactly.
        n = ClampToInt((std::fabs(p.fillAngle) + 0.001) / s);
        break;
    default:
        return;
    }
    if (p.clockwise) s = -s;
    const double a = std::fabs(s);
    if (!(a > 0.0) || !std::isfinite(a)) return;
    // Copy i lies at i * |s|; the last one kept stays short of a full turn.
    const int beforeTurn = ClampToInt(std::ceil((kGeTwoPi - kFullTurnTolerance) / a) - 1.0);
    // For a step of pi/2 the limit is ceil(3.9999994) - 1 = 3, so a count of 6 yields 3 copies,
    // not 5.
    copies = n < beforeTurn ? n : beforeTurn;
    step = s;
}

void CopyPolarArray(DrDbBlock& block, const DrArrayParams& p) {
    int n = 0;
    double s = 0.0;
    PolarSteps(p, n, s);
    DrSelSet& set = block.GetSelSet();
    if (n <= 0 || !set.GetFirst()) return;
    const CGePoint base = p.basePoint, c = p.centre;
    const double r = PointDistance(base, c);
    const double a0 = GetAngle(c, base);
    for (int i = 1; i <= n; ++i) {
        // Multiplied rather than accumulated, so rounding errors do not build up.
        const double turn = i * s;
        double cs = 1.0, sn = 0.0;
        GetCachedSinCos(a0 + turn, cs, sn);
        CGePoint at{c.x + r * cs, c.y + r * sn};
        for (DrEntPtr* q = set.GetFirst(); q; q = q->Next()) {
            DrDbEntity* copy = q->entity ? Clone(*q->entity) : nullptr;
            if (!copy) continue;
            copy->Move(at.x - base.x, at.y - base.y);
            // The move has brought the base point to this pivot, so the rotation leaves it there.
            if (p.rotateItems) copy->Rotate(&at, turn);
            Finish(*copy);
        }
    }
}

void CopyRectArray(DrDbBlock& block, const DrArrayParams& p) {
    DrSelSet& set = block.GetSelSet();
    // An unknown order would stack every copy on the selection itself.
    if (p.columns < 1 || p.rows < 1 || int64_t(p.columns) * p.rows <= 1 || !IsKnownOrder(p.orderMode) ||
        !set.GetFirst())
        return;
    CGeRect bounds;
    GetSelBounds(block, bounds);
    const CGePoint c = bounds.GetCenter();
    const double g = p.gridAngle;
    const std::vector<CGePoint> table = RectOffsets(p);
    for (size_t i = 1; i < table.size(); ++i) {
        CGePoint d = table[i];
        if (g != 0.0) {
            double cs = 1.0, sn = 0.0;
            GetCachedSinCos(g, cs, sn);
            d = {d.x * cs - d.y * sn, d.y * cs + d.x * sn};
        }
        for (DrEntPtr* q = set.GetFirst(); q; q = q->Next()) {
            DrDbEntity* copy = q->entity ? Clone(*q->entity) : nullptr;
            if (!copy) continue;
            copy->Move(d.x, d.y);
            if (g != 0.0 && p.rotateItems) {
                const CGePoint at{c.x + d.x, c.y + d.y};
                // The pivot is the selection's centre shifted with the clone, so each group turns
                // about its own middle.
                copy->Rotate(&at, g);
            }
            Finish(*copy);
        }
    }
    // The selection turns last, because clones taken from it afterwards would be rotated twice.
    if (g == 0.0 || !p.rotateItems) return;
    for (DrEntPtr* q = set.GetFirst(); q; q = q->Next()) {
        if (!q->entity) continue;
        q->entity->Rotate(&c, g);
        q->entity->Regen();
    }
}
