/*
 * Shows the points of an outside file: the drawing's record holds only the path, the display
 * settings and the last extents, so an array just read has no points until LoadPoints runs.
 * LoadPoints fills the point set, takes the extents from it and divides it into grid cells, and
 * Paint and HitRect use the cells to visit only the points they need. Paint also thins the points
 * and leaves out their value texts by comparing its u argument with the array's limits. Undo of a
 * path change puts the old path back and loads again.
 */
#include "entities/civil/DrDbPtArray.h"

#include <algorithm>
#include <cmath>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/TextHelpers.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrEntityCreate.h"
#include "database/drawing/DrProgress.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/civil/DrPointsFile.h"
#include "database/entity/DrEntPropIds.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrUndoList.h"

namespace {

// The points array's property ids read here.
enum : int {
    kPropPath = 5112,
    kPropFile = 5113,
    kPropLoaded = 5115,
    kPropTextLimit = 5118,
    kPropLimit10 = 5119,
    kPropLimit100 = 5120,
};

// The cell side is a hundredth of the shorter extent, widened by a thousandth, so that slightly
// fewer than 100 cells (about 99.9) span that side.
constexpr double kGridCellFraction = 1.0 / 100.0;
constexpr double kGridCellWiden = 1.001;
// Thinning keeps one point after this many skipped ones.
constexpr int64_t kSkip10 = 10;
constexpr int64_t kSkip100 = 100;

// A point exactly on the border is outside, and so is one with a NaN coordinate.
bool StrictlyInside(const CItemPoint& p, const CGeRect& r) {
    return p.x > r.xmin && p.x < r.xmax && p.y > r.ymin && p.y < r.ymax;
}

// Columns (or rows) of the grid whose cells meet [lo, hi] on that axis,
// touching included.
bool CellRange(double lo, double hi, double origin, double size, uint64_t count, uint64_t& first, uint64_t& last) {
    // Also the way out for a set without a grid, whose cell size is 0; the negated test catches
    // NaN as well.
    if (count == 0 || !(size > 0.0)) return false;
    // Ceiling minus one takes in the cell that only touches lo. With origin 0 and size 10, the
    // range 20 to 30 gives cells 1 to 3: cell 1 ends at 20 and cell 3 begins at 30.
    const double a = std::ceil((lo - origin) / size) - 1.0;
    const double b = std::floor((hi - origin) / size);
    const double maxIndex = double(count - 1);
    // Has to precede the conversions below, since converting NaN or a negative double to an
    // unsigned integer is undefined. Ranges wholly off the grid end here too.
    if (std::isnan(a) || std::isnan(b) || b < 0.0 || a > maxIndex) return false;
    // Clamps a range that sticks out of the grid to its first and last cells.
    first = a <= 0.0 ? 0 : uint64_t(a);
    last = b >= maxIndex ? count - 1 : uint64_t(b);
    return first <= last;
}

}  // namespace

static DrDbEntity* CreatePtArray(DrDbBlock* block) { return new DrDbPtArray(block, 0); }
void DrDbPtArray::Register() { RegisterEntityClass(kEntPointsArray, &CreatePtArray); }

DrDbPtArray::DrDbPtArray(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntPointsArray) {}

DrDbPtArray* NewPtArray(DrDbBlock* block, const char16_t* path, DrProgressBox* progress) {
    DrCreateSetup setup(block, DrDbPtArray::Create(block));
    auto* array = static_cast<DrDbPtArray*>(setup.Entity());
    if (!array) return nullptr;
    // The result of the load is not looked at: the array is finished and returned even when the
    // file gives no points.
    array->LoadPoints(path, progress);
    setup.Finish();
    return array;
}

void ReloadPointsArrays(DrDbBlock* block, DrProgressBox* progress) {
    if (!block) return;
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
        // The null path makes each array read its own stored path again; an array that fails does
        // not stop the ones after it.
        if (e->GetType() == kEntPointsArray) static_cast<DrDbPtArray*>(e)->LoadPoints(nullptr, progress);
    }
}

void DrDbPtArray::SetPath(const char16_t* path) {
    size_t n = 0;
    // A null path stores the empty text, and a longer one is cut at kMaxPathLength, leaving room
    // for the terminator.
    for (; path && path[n] && n < kMaxPathLength; ++n) m_path[n] = path[n];
    m_path[n] = 0;
}

const char16_t* DrDbPtArray::GetFileName() const {
    // Either slash ends a folder name. A path with none is returned whole, one ending in a slash
    // gives an empty name. The result points into m_path and changes with it.
    const char16_t* name = m_path;
    for (const char16_t* p = m_path; *p; ++p) {
        if (*p == u'\\' || *p == u'/') name = p + 1;
    }
    return name;
}

bool DrDbPtArray::SetTextViewLimit(double limit) {
    // Written as a negation so that NaN is refused along with negative limits. Zero is accepted
    // and switches the texts off in Paint.
    if (!(limit >= 0.0)) return false;
    m_textLimit = limit;
    return true;
}

bool DrDbPtArray::SetLimit10(double limit) {
    if (!(limit >= 0.0)) return false;
    // Together with SetLimit100 this keeps the lower limit below the upper while both are in use:
    // with the upper at 500, 499 is accepted and 500 refused. Zero, meaning off, passes.
    if (limit != 0.0 && m_limit100 > 0.0 && !(limit < m_limit100)) return false;
    m_limit10 = limit;
    return true;
}

bool DrDbPtArray::SetLimit100(double limit) {
    if (!(limit >= 0.0)) return false;
    // The counterpart of the test in SetLimit10: with that limit at 50, 50 is refused here and 51
    // accepted.
    if (limit != 0.0 && !(limit > m_limit10)) return false;
    m_limit100 = limit;
    return true;
}

// ---- Loading ----

bool DrDbPtArray::LoadPoints(const char16_t* path, DrProgressBox* progress) {
    // The old points, grid and extents go before the file is opened, so a failed load leaves the
    // array unloaded and empty rather than showing stale points.
    m_loaded = 0;
    SetExtents(CGeRect{});
    m_points.Clear();
    m_points.m_extents = CGeRect{};
    m_points.m_grid = CGeRect{};
    m_points.m_cellSize = 0.0;

    // The stored path may be the one being replaced: read from a copy.
    char16_t file[kPathCapacity];
    const char16_t* name = path;
    if (!name) {
        std::copy(std::begin(m_path), std::end(m_path), file);
        name = file;
    }
    DrPointsFile reader;
    if (reader.Open(name)) {
        if (progress) {
            progress->SetTitle(u"Loading points array...");
            progress->SetCountingMode(true);
            progress->Paint();
        }
        double x = 0.0, y = 0.0, z = 0.0;
        uint64_t sinceStep = 0;
        while (reader.NextPoint(x, y, z)) {
            if (!m_points.AddPointXYZ(x, y, z)) break;
            // Advances the progress box once per kProgressStep points, so that repainting does not
            // happen for each point read.
            if (progress && ++sinceStep == kProgressStep) {
                sinceStep = 0;
                progress->Step();
                progress->Paint();
            }
        }
        // A file that could not be read to its end loads nothing.
        if (reader.ReadFailed()) m_points.Clear();
        reader.Close();
    }
    m_points.UpdateExtents();
    // A file that did not open, one that failed midway and one without points all end here with
    // the set empty.
    if (m_points.m_pointCount == 0) return false;

    // The new path is stored only once points have been read, so a failed load keeps the former
    // one.
    if (path) SetPath(path);
    // Must be set before Regen, which otherwise would keep the empty extents given at the start.
    m_loaded = 1;
    Regen();
    const double w = m_points.m_extents.GetWidth();
    const double h = m_points.m_extents.GetHeight();
    // Points on one upright or level line, or a single point, give no cell size to work with. The
    // points stay loaded without a grid, and HitRect then walks the whole list.
    if (!(w > 0.0) || !(h > 0.0)) return false;
    // For extents of 400 by 250 the cell side is 250 / 100 * 1.001 = 2.5025.
    return m_points.BuildGrid(std::min(w, h) * kGridCellFraction * kGridCellWiden);
}

bool DrDbPtArray::ReloadPoints(const char16_t* path, DrProgressBox* progress) {
    // A copy, because LoadPoints overwrites m_path in place and the report below needs the old
    // text.
    const std::u16string before(m_path);
    const bool loaded = LoadPoints(path, progress);
    ReportPropText(*this, kPropPath, before, m_path);
    return loaded;
}

bool DrDbPtArray::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t) {
    if (propId != kPropPath) return false;
    // The path goes in first, since loading with a null path reads the stored one. The restore
    // counts as done even if that file can no longer be read.
    SetPath(value.text.c_str());
    LoadPoints(nullptr, nullptr);
    return true;
}

double DrDbPtArray::Regen() {
    ClearRegenMark();
    // An unloaded array keeps the extents it has, such as those from the file record, so it still
    // has a box to be picked by.
    return SetExtents(m_loaded ? m_points.m_extents : GetExtents());
}

// ---- Picking and drawing ----

bool DrDbPtArray::HitRect(const CGeRect& rect, bool, bool insideFill) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!insideFill || !m_loaded) return false;
    const CGePoint c = rect.GetCenter();
    // The pick rectangle is treated as a square: half its width is the reach on both axes.
    const double m = rect.GetWidth() / 2.0;
    auto near = [&](const CItemPoint* p) { return std::fabs(p->x - c.x) < m && std::fabs(p->y - c.y) < m; };
    const CGePointSet& s = m_points;
    if (s.m_cellCount > 0) {
        // The one cell whose bounds hold the centre strictly, if any.
        const double fx = std::floor((c.x - s.m_grid.xmin) / s.m_cellSize);
        const double fy = std::floor((c.y - s.m_grid.ymin) / s.m_cellSize);
        // Checked as doubles before the conversion to unsigned, which would be undefined for a
        // centre left of or below the grid.
        if (!(fx >= 0.0 && fx < double(s.m_columns)) || !(fy >= 0.0 && fy < double(s.m_rows))) return false;
        const CGePointCell* cell = s.GetCell(uint64_t(fx), uint64_t(fy));
        if (!cell || !(c.x > cell->rect.xmin && c.x < cell->rect.xmax && c.y > cell->rect.ymin && c.y < cell->rect.ymax))
            return false;
        // With a grid, only the points of the cell under the centre are compared, not the whole
        // set.
        for (auto* p = static_cast<const CItemPoint*>(cell->points.GetHead()); p; p = p->Next()) {
            if (near(p)) return true;
        }
        return false;
    }
    for (auto* p = static_cast<const CItemPoint*>(s.GetHead()); p; p = p->Next()) {
        if (near(p)) return true;
    }
    return false;
}

void DrDbPtArray::Paint(DrPtArrayPainter& painter, const CGeRect& view, double u, bool outlineOnly) {
    // Leaves the visible count of the last full paint as it was.
    if (!m_loaded || outlineOnly) return;
    // Counted afresh on each paint, as the visible count property reports it.
    m_visible = 0;
    painter.BeginPoints(*this);
    const CGePointSet& s = m_points;
    uint64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!CellRange(view.xmin, view.xmax, s.m_grid.xmin, s.m_cellSize, s.m_columns, c0, c1) ||
        !CellRange(view.ymin, view.ymax, s.m_grid.ymin, s.m_cellSize, s.m_rows, r0, r1))
        return;

    // Thinning starts when u rises above a limit, and a limit of 0 is off. The upper limit takes
    // effect only while the lower one is exceeded as well.
    const bool thin10 = m_limit10 > 0.0 && u > m_limit10;
    const bool thin100 = thin10 && m_limit100 > 0.0 && u > m_limit100;
    const int64_t skip = thin100 ? kSkip100 : kSkip10;
    // Works the other way round from thinning: the texts appear while u is at or below the limit.
    const bool texts = m_textLimit > 0.0 && u <= m_textLimit;
    const int decimals = GetDrawing() ? SettingsOf(*this).linearPrecision : 4;
    int64_t counter = 0;
    char16_t text[64];
    for (uint64_t r = r0; r <= r1; ++r) {
        for (uint64_t c = c0; c <= c1; ++c) {
            const CGePointCell* cell = s.GetCell(c, r);
            // CellRange also returns cells that merely touch the view, so each cell's own
            // rectangle is tested before its points are walked.
            if (!cell || !cell->rect.Overlaps(view)) continue;
            for (auto* p = static_cast<const CItemPoint*>(cell->points.GetHead()); p; p = p->Next()) {
                // Comes before the thinning counter, so that only points in view are counted.
                if (!StrictlyInside(*p, view)) continue;
                // The counter runs on across cells. With a skip of 10, ten points are passed over
                // and the eleventh is drawn and resets it, so one in 11 is shown, or one in 101
                // with a skip of 100. Without thinning it is not advanced.
                if (thin10 && ++counter <= skip) continue;
                counter = 0;
                const CGePoint at = p->GetPoint();
                painter.DrawPointMarker(at, m_pointMode, m_pointSize);
                ++m_visible;
                if (texts) {
                    FormatNumber(p->z, text, sizeof text / sizeof text[0], decimals, false);
                    painter.DrawValueText(at, text);
                }
            }
        }
    }
}

// ---- File record ----

bool DrDbPtArray::WriteToStream(CWvStream& s) {
    // The points themselves are not written; the extents are, to give the array a box before its
    // file is loaded. The order must match ReadFromStream.
    if (!WriteBase(s)) return false;
    s.WriteString(m_path);
    s.WriteDouble(m_pointSize);
    s.WriteInt16(int16_t(m_pointMode));
    s.WriteDouble(m_textLimit);
    s.WriteDouble(m_limit10);
    s.WriteDouble(m_limit100);
    const CGeRect& e = GetExtents();
    s.WriteDouble(e.xmin);
    s.WriteDouble(e.ymin);
    s.WriteDouble(e.xmax);
    s.WriteDouble(e.ymax);
    return !s.HasError();
}

bool DrDbPtArray::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    // A path longer than 254 units fails the stream.
    char16_t path[kMaxPathLength + 1] = {};
    s.ReadString(path, kMaxPathLength + 1);
    SetPath(path);
    m_pointSize = s.ReadDouble();
    m_pointMode = s.ReadInt16();
    m_textLimit = s.ReadDouble();
    m_limit10 = s.ReadDouble();
    m_limit100 = s.ReadDouble();
    const double x1 = s.ReadDouble(), y1 = s.ReadDouble(), x2 = s.ReadDouble(), y2 = s.ReadDouble();
    // Points from an earlier load do not belong to the path just read, so they are dropped and the
    // array waits for LoadPoints.
    m_loaded = 0;
    m_points.Clear();
    // Sorts the two corners, so stored x values of 8 and 2 still give a rectangle from 2 to 8.
    SetExtents({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
    return !s.HasError();
}

DrDbEntity* DrDbPtArray::CloneInto(const DrCreateContext& at) {
    auto* copy = static_cast<DrDbPtArray*>(AddEntityToBlock(at.block, Create(at.block)));
    if (!copy) return nullptr;
    copy->SetPath(m_path);
    copy->m_pointMode = m_pointMode;
    copy->m_pointSize = m_pointSize;
    return copy;
}

// ---- Properties ----

bool DrDbPtArray::GetPropRow(int row, DrPropRowDef& def) {
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_PTARR"), 0); return true;
    case 1: def.Set(kPropFile, DrPropRowDef::kEdit, u"PROP_PTARR_FNAME", 1); return true;
    case 2: def.Set(kPropPath, DrPropRowDef::kEdit, u"PROP_PTARR_PATH", 0); return true;
    case 3:
        def.Set(kPropLoaded, DrPropRowDef::kChoice, u"PROP_PTARR_LOADED", 1);
        // The order matches the texts of this property: "0" is no and "1" is yes.
        def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
        return true;
    case 4: def.Set(5116, DrPropRowDef::kEdit, u"PROP_PTARR_NUM", 1); return true;
    case 5: def.Set(5117, DrPropRowDef::kEdit, u"PROP_PTARR_NUMVIS", 1); return true;
    case 6: def.Set(kPropTextLimit, DrPropRowDef::kEdit, u"PROP_PTARR_TEXTVLIM", 0); return true;
    case 7: def.Set(kPropLimit10, DrPropRowDef::kEdit, u"PROP_PTARR_VLIM10", 0); return true;
    case 8: def.Set(kPropLimit100, DrPropRowDef::kEdit, u"PROP_PTARR_VLIM100", 0); return true;
    default: return false;
    }
}

namespace {

// The array's value rows. The path is undone from its text record
// (RestoreUndoProp); the view limits' texts are plain numbers at the linear
// precision, and the limits of 10 and 100 are texts only (below).
const DrPropEntry<DrDbPtArray> kPtArrayProps[] = {
    {5116, DrPropForm::kInt, [](DrDbPtArray& a) { return double(std::min<uint64_t>(a.GetPointCount(), INT32_MAX)); },
     nullptr},
    {5117, DrPropForm::kInt, [](DrDbPtArray& a) { return double(a.GetVisibleCount()); }, nullptr},
    {kPropTextLimit, DrPropForm::kNumber, [](DrDbPtArray& a) { return a.GetTextViewLimit(); },
     [](DrDbPtArray& a, double v) { return a.SetTextViewLimit(v) ? 1 : 0; }},
};

}  // namespace

bool DrDbPtArray::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    if (id < kEntPropClassFirst) return GetBasePropText(id, out, capacity);
    auto copy = [&](const char16_t* text) {
        size_t n = 0;
        // Stops one unit short of the capacity for the terminator, so a long path is cut rather
        // than overrunning the buffer.
        for (; text[n] && n + 1 < capacity; ++n) out[n] = text[n];
        if (capacity > 0) out[n] = 0;
    };
    const int decimals = SettingsOf(*this).linearPrecision;
    // Ids not answered here, such as the two point counts, go on to the table.
    switch (id) {
    case kPropPath: copy(m_path); return true;
    case kPropFile: copy(GetFileName()); return true;
    case kPropLoaded: copy(m_loaded ? u"1" : u"0"); return true;
    case kPropTextLimit: FormatNumber(m_textLimit, out, capacity, decimals, false); return true;
    case kPropLimit10: FormatNumber(m_limit10, out, capacity, decimals, false); return true;
    case kPropLimit100: FormatNumber(m_limit100, out, capacity, decimals, false); return true;
    default: return EntTableText(*this, kPtArrayProps, id, out, capacity);
    }
}

bool DrDbPtArray::SetPropText(int id, const char16_t* text) {
    if (id < kEntPropClassFirst) return SetBasePropText(id, text);
    // Answers true even when the setter refuses the number, in which case the old limit stays.
    // Text without a leading number parses as 0 and switches the limit off.
    if (id == kPropLimit10) return SetLimit10(PropParseNumber(text)), true;
    if (id == kPropLimit100) return SetLimit100(PropParseNumber(text)), true;
    return EntTableParse(*this, kPtArrayProps, id, text);
}

bool DrDbPtArray::GetPropValue(int id, DrPropValue& s) { return EntTableGetValue(*this, kPtArrayProps, id, s); }

// The two count rows have no setter, which leaves the text limit as the one value of the table
// that can be set.
int DrDbPtArray::SetPropValue(int id, const DrPropValue& v) { return EntTableSetValue(*this, kPtArrayProps, id, v); }
