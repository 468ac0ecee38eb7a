// The hatch entity: pattern and boundary state, regeneration, drawing,
// picking, transforms, explode and the stream record. Property rows are in
// DrDbHatchProps.cpp.
#include "entities/hatch/DrDbHatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "base/TextHelpers.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrDbLine.h"
#include "database/undo/DrEntReport.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/hatch/DrHatchHooks.h"
#include "entities/shapes/DrDbRect.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeVertex.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "geometry/GeUnitCircle.h"
#include "geometry/GeSnapshot.h"

namespace {

// Passed to ChainCurves in EndBoundaryLoop as its tolerance for joining the collected edges.
constexpr double kChainTolerance = 0.0001;
// Records of file versions 100 to 117, both ends included, hold the pattern line count in one
// byte; the others hold it in 16 bits. ReadFromStream has to pick the right width, or every later
// field is read from the wrong place.
constexpr int32_t kVersionByteLineCountFirst = 100;
constexpr int32_t kVersionByteLineCountLast = 117;
// For files below this version, ReadFromStream copies a differing fill colour into the entity
// colour. Regen does the opposite and makes the fill colour follow the entity colour.
constexpr int32_t kVersionColorFromFill = 124;
constexpr int kExplodeNameMax = 999;

// One flag for all hatches. While it is set, Regen returns before it touches the boundary or the
// dashes, so a drag does not lay the pattern again at each step.
bool g_gripDrag = false;

std::u16string& CurrentPatternFile() {
    static std::u16string path;
    return path;
}

// Tells whether a name asks for a solid fill. Null and empty names count as solid, and ASCII case
// is ignored, so "Solid" passes while "SOLID2" fails on the final length check. A shorter name
// such as "SOL" stops at its terminator, which differs from 'I', so nothing is read past its end.
bool IsSolidName(const char16_t* name) {
    if (!name || !*name) return true;
    static const char16_t kSolid[] = u"SOLID";
    for (int i = 0; i < 5; ++i) {
        char16_t c = name[i];
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
        if (c != kSolid[i]) return false;
    }
    return name[5] == 0;
}

// Hands out one buffer, allocated on first use and shared by every caller in this file. Each call
// empties it, so a caller must be done with the previous contents before anything else asks for
// the buffer again.
CDispBuffer& ScratchBuffer() {
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer;
        b->Alloc(CDispBuffer::kPointCapacity, CDispBuffer::kPartCapacity);
        return b;
    }();
    buffer->Reset();
    buffer->m_chain = nullptr;
    buffer->m_viewScale = 0.0;
    buffer->m_curveResolution = -1;
    buffer->m_resolutionMode = 0;
    buffer->m_spare = 0;
    return *buffer;
}

// FNV-1a over n bytes, on from h.
uint64_t HashBytes(uint64_t h, const void* bytes, size_t n) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Shared edges count as inside, so a rectangle contains itself.
bool Contains(const CGeRect& outer, const CGeRect& inner) {
    return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin && inner.ymax <= outer.ymax;
}

}  // namespace

void SetCurrentHatchPatternFile(const std::u16string& path) { CurrentPatternFile() = path; }
const std::u16string& GetCurrentHatchPatternFile() { return CurrentPatternFile(); }
void SetHatchGripDragActive(bool on) { g_gripDrag = on; }

DrDbHatch::DrDbHatch(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntHatch) {}

// The dash count charged to the drawing has to go back when the hatch dies, or the other hatches
// would be left with less room. The tally is held through a shared pointer and so is still there
// even if the block table has gone first.
DrDbHatch::~DrDbHatch() { GiveBackDashes(); }

void DrDbHatch::Register() {
    RegisterEntityClass(kEntHatch, [](DrDbBlock* b) -> DrDbEntity* { return DrDbHatch::Create(b); });
}

// ---- Pattern ----

void DrDbHatch::SetSolid() {
    // Solid means no name, no pattern lines and no dashes. Clearing the dashes also returns their
    // share of the drawing's budget.
    m_solid = 1;
    ClearDashes();
    std::fill(std::begin(m_name), std::end(m_name), u'\0');
    m_lines.clear();
}

// A solid name clears the pattern lines as well, so callers that want to keep lines must set the
// name first or put the lines aside. Any other name replaces just the name and does not reset
// m_solid. Names are cut to kNameCapacity - 1 characters, and the fill beforehand keeps them
// terminated.
void DrDbHatch::SetPatternName(const char16_t* name) {
    std::fill(std::begin(m_name), std::end(m_name), u'\0');
    if (IsSolidName(name)) {
        SetSolid();
        return;
    }
    for (int i = 0; i < kNameCapacity - 1 && name[i]; ++i) m_name[i] = name[i];
}

// A pattern that has lines but no name came from text or from AddPatternLine, and is reported as
// CUSTOM instead of as an empty name.
const char16_t* DrDbHatch::GetPatternName() const { return HasCustomPattern() ? u"CUSTOM" : m_name; }

bool DrDbHatch::HasCustomPattern() const { return !m_solid && m_name[0] == 0 && !m_lines.empty(); }

bool DrDbHatch::SetScale(double scale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scale > 0.0) || !std::isfinite(scale)) return false;
    m_scale = scale;
    return true;
}

void DrDbHatch::SetAngle(double angle) { m_angle = NormalizeAngle(angle); }

// Replaces the pattern with one described by text and leaves it nameless. Text shorter than three
// characters, or text without an accepted line, makes the hatch solid and returns false, so a
// false result still means the hatch has changed.
bool DrDbHatch::ParsePattern(const char16_t* text) {
    m_lines.clear();
    if (!text || !text[0] || !text[1] || !text[2]) {
        SetSolid();
        return false;
    }
    m_solid = 0;
    std::fill(std::begin(m_name), std::end(m_name), u'\0');
    // Sized from a first count of the lines; the parser may accept fewer, and the resize
    // afterwards drops the unused records.
    m_lines.assign(size_t(CountHatchPatternLines(text)), DrHatchPatLine{});
    const int count = ParseHatchPatternText(text, m_lines.data(), int(m_lines.size()));
    m_lines.resize(size_t(count));
    m_patternSize = HatchPatternSize(m_lines.data(), count);
    // Text whose every line was refused is no pattern.
    if (count == 0) {
        SetSolid();
        return false;
    }
    return true;
}

// Loads a named pattern from a file. An empty pattern name is a valid request for a solid fill.
// When the pattern cannot be read, solidOnFailure decides between turning solid and keeping the
// present pattern.
bool DrDbHatch::LoadPattern(const char16_t* fileName, const char16_t* patternName, bool solidOnFailure) {
    if (!patternName || !*patternName) {
        SetSolid();
        return true;
    }
    std::vector<char16_t> text(kHatchPatternTextCapacity);
    if (fileName && *fileName && ReadHatchPattern(fileName, patternName, text.data(), text.size())) {
        // A pattern whose every line is refused leaves the hatch solid.
        if (!ParsePattern(text.data())) return false;
        // Must come after ParsePattern, which wipes the name.
        SetPatternName(patternName);
        return true;
    }
    if (solidOnFailure) SetSolid();
    return false;
}

// With a file, nameOrText is a pattern name in it; without one, it is either SOLID or the
// pattern's own text. With neither, the pattern stays and just the scale and angle are applied. A
// scale that is not positive and finite is ignored, not treated as an error.
bool DrDbHatch::SetPattern(const char16_t* fileName, const char16_t* nameOrText, double scale, double angle) {
    const bool hasName = nameOrText && *nameOrText;
    if (fileName && *fileName) {
        if (hasName) {
            if (!LoadPattern(fileName, nameOrText, false)) return false;
        } else {
            SetSolid();
        }
    } else if (hasName && IsSolidName(nameOrText)) {
        SetSolid();
        return true;
    } else if (hasName && !ParsePattern(nameOrText)) {
        return false;
    }
    if (scale > 0.0 && std::isfinite(scale)) m_scale = scale;
    m_angle = NormalizeAngle(angle);
    Regen();
    return true;
}

// Starts a Begin, Add, End sequence. The solid flag and the name keep their old values until
// EndPatternLines, and the room reserved here covers the most lines AddPatternLine accepts.
void DrDbHatch::BeginPatternLines() {
    m_lines.clear();
    m_lines.reserve(kHatchMaxApiPatternLines);
}

bool DrDbHatch::AddPatternLine(double angle, double x, double y, double dx, double dy, int n, const double* dashes) {
    if (m_lines.size() >= size_t(kHatchMaxApiPatternLines)) return false;
    DrHatchPatLine l;
    l.angle = angle;
    l.x = x;
    l.y = y;
    l.dx = dx;
    l.dy = dy;
    // The record has 8 dash slots: further lengths are dropped.
    const int used = dashes ? std::clamp(n, 0, kHatchMaxDashes) : 0;
    l.n = uint16_t(used);
    for (int i = 0; i < used; ++i) {
        l.dash[i] = dashes[i];
        // The period is the length of one full dash cycle, so negative lengths count by their
        // size: 0.5 and -0.25 add up to 0.75.
        l.period += std::fabs(dashes[i]);
    }
    m_lines.push_back(l);
    return true;
}

bool DrDbHatch::EndPatternLines() {
    // When no line was added, the flag, name and pattern size stay as they were. When there are
    // lines they are made current here, but no dashes are laid until the next generation.
    if (m_lines.empty()) return true;
    m_lines.shrink_to_fit();
    m_solid = 0;
    std::fill(std::begin(m_name), std::end(m_name), u'\0');
    m_patternSize = HatchPatternSize(m_lines.data(), int(m_lines.size()));
    return true;
}

bool DrDbHatch::GetPatternText(std::u16string& text) const {
    // The formatter writes into a buffer of full capacity; the text is then cut at its first
    // terminator.
    text.assign(DrPropValue::kStringCapacity, u'\0');
    const bool done = FormatHatchPatternText(m_lines.data(), int(m_lines.size()), text.data(), text.size());
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return done;
}

// One record shared by all hatches. SelectPatternLine copies a line into it, so a change to the
// record does not reach the hatch the line came from.
DrHatchPatLine& DrDbHatch::SelectedPatternLine() {
    static DrHatchPatLine line;
    return line;
}

bool DrDbHatch::SelectPatternLine(int index) {
    if (index < 0 || size_t(index) >= m_lines.size()) return false;
    SelectedPatternLine() = m_lines[size_t(index)];
    return true;
}

// ---- Generation ----

DrHatchBoundaryView DrDbHatch::BoundaryView() const {
    // The view points straight into the vectors and is valid until one of them changes. The loop
    // count is capped because m_loops can be shorter than m_loopCount claims, and it can also hold
    // an entry for a loop still being built, which m_loopCount leaves out.
    DrHatchBoundaryView v;
    v.points = m_points.data();
    v.pointCount = m_points.size();
    v.loopSizes = m_loops.data();
    v.loopCount = std::min<int>(m_loopCount, int(m_loops.size()));
    v.extents = m_bounds;
    return v;
}

void DrDbHatch::ClearDashes() {
    m_dashes.RemoveAll();
    m_dashCount = 0;
    // Only the laid state is reset. A refused state must survive, because GenerateLines clears the
    // dashes first and checks afterwards whether the same values were refused before.
    if (m_gen == kGenLaid) m_gen = kGenNone;
    GiveBackDashes();
}

void DrDbHatch::GiveBackDashes() {
    // The subtraction is capped because the tally is unsigned: taking off more than is held would
    // wrap to a huge count and leave no room for any hatch.
    if (m_tally) m_tally->held -= std::min(m_tally->held, m_charged);
    m_charged = 0;
}

// Null when the hatch has no drawing or the drawing has no block table. Its dashes are then not
// counted, and the default budget applies.
std::shared_ptr<DrDerivedTally> DrDbHatch::DrawingTally() const {
    DrDrawing* d = GetDrawing();
    auto* table = d ? dynamic_cast<DrDbBlockTable*>(d->GetTable(kTableBlock)) : nullptr;
    return table ? table->GetDerivedTally() : nullptr;
}

// Returns the room left in the drawing. With a limit of 1000 and 800 held that is 200; at or above
// the limit it is 0. This hatch's own charge is part of what is held, so a full regeneration must
// give it back before asking.
DrHatchBudget DrDbHatch::DashBudget() {
    std::shared_ptr<DrDerivedTally> tally = DrawingTally();
    if (tally != m_tally) {
        // Moved to another drawing: what it holds is counted there now.
        GiveBackDashes();
        m_tally = std::move(tally);
    }
    DrHatchBudget budget;
    if (m_tally) {
        const uint64_t limit = GetHatchDrawingDashes();
        budget.dashes = m_tally->held < limit ? limit - m_tally->held : 0;
    }
    return budget;
}

// Sets this hatch's share instead of adding to it. With 500 held, of which 100 are its own, a new
// count of 150 makes the total 550. DashBudget has to run first, as it picks the tally being
// charged.
void DrDbHatch::ChargeDashes(uint64_t count) {
    if (!m_tally) return;
    m_tally->held = m_tally->held - std::min(m_tally->held, m_charged) + count;
    m_charged = count;
}

// Lays the dashes of all pattern lines over the boundary, within the drawing's budget. It returns
// true when at least three dashes result, the same threshold below which Tessellate fills the
// boundary instead. Unchanged input is recognised by key, for laid and refused results alike, so
// repeated calls are cheap.
bool DrDbHatch::GenerateLines() {
    auto none = [&] {
        ClearDashes();
        m_tooDense = false;
        return false;
    };
    if (m_points.empty() || m_solid) return none();
    // Without a pattern extent or a boundary extent there are no rows to lay.
    const double c = std::fmax(m_bounds.GetWidth(), m_bounds.GetHeight()) / m_patternSize;
    // The division above may have produced infinity or NaN; the negated tests catch both, as well
    // as a boundary without extent.
    if (!(m_patternSize > 0.0) || !(c > 0.0) || !std::isfinite(c)) return none();
    // Repeats are how often the pattern fits across the longer side. A side of 100 and a pattern
    // size of 0.5 give c = 200, and at scale 4 that makes 50 repeats. Outside the limits m_scale
    // itself is overwritten, so the adjusted scale is also what gets saved.
    const double repeats = c / m_scale;
    if (repeats < kHatchMinRepeats) m_scale = c / kHatchMinRepeats;
    else if (repeats > kHatchMaxRepeats) m_scale = c / kHatchMaxRepeats;
    // Taken after the scale has been limited, so that the key describes the scale the dashes are
    // really laid at.
    const uint64_t key = GenerationKey();
    // The dashes held are what laying them again would give: the
    // regeneration passes of a load keep what reading laid.
    if (LaidFor(key)) return m_dashCount >= 3;
    // The old dashes must go before the budget is asked for, or they would take room from their
    // own replacements.
    none();
    DrHatchBudget budget = DashBudget();
    // Remembered now because generation uses up the budget; the refused and laid states both
    // compare a later room with this one.
    const uint64_t room = budget.dashes;
    auto tooDense = [&] {
        // Too dense to draw: the hatch shows its boundary instead.
        ClearDashes();
        m_tooDense = true;
        m_gen = kGenRefused;
        m_genKey = key;
        m_genRoom = room;
        return false;
    };
    // The same values with no more room than a generation that ran out run
    // out again: the regeneration passes of a load do not walk them again.
    if (m_gen == kGenRefused && key == m_genKey && room <= m_genRoom) return tooDense();
    auto generate = [&](DrHatchBudget& b) {
        for (const DrHatchPatLine& line : m_lines)
            if (!GenerateHatchPatternLine(line, m_angle, m_scale, BoundaryView(), m_dashes, b)) break;
        return !b.exhausted;
    };
    // The trial runs on a copy, so its counting leaves the real budget untouched for the pass that
    // lays the dashes.
    if (room < DrHatchBudget::kPieces) {
        // Little room left in the drawing: count first, so that a hatch that
        // does not fit allocates nothing.
        DrHatchBudget trial = budget;
        trial.countOnly = true;
        if (!generate(trial)) return tooDense();
    }
    if (!generate(budget)) return tooDense();
    m_dashCount = m_dashes.GetCount();
    ChargeDashes(uint64_t(m_dashCount));
    // The walk checks the same room at the same steps whatever it starts
    // with: from at least what it needed it lays these dashes again.
    m_gen = kGenLaid;
    m_genKey = key;
    // Keeps the least room with which this result can be repeated: a room of 1000 with a slack of
    // 400 stores 600. LaidFor accepts the dashes as long as at least that much is available.
    m_genRoom = room - std::min(room, budget.dashSlack);
    return m_dashCount >= 3;
}

// Tells whether the present dashes can stand in for a new generation: same key, same drawing and
// enough room. It changes nothing, so GenerateLines can ask before it clears anything.
bool DrDbHatch::LaidFor(uint64_t key) const {
    if (m_gen != kGenLaid || key != m_genKey) return false;
    // The room a generation would have: what the others left.
    const std::shared_ptr<DrDerivedTally> tally = DrawingTally();
    // After a move to another drawing the dashes are laid again, which is what shifts their charge
    // to the new tally.
    if (tally != m_tally) return false;
    uint64_t room = DrHatchBudget{}.dashes;
    if (tally) {
        // The hatch's own charge is left out because a new generation would give it back first.
        // With a limit of 1000, 900 held and 300 of them its own, the others hold 600 and the room
        // is 400.
        const uint64_t others = tally->held - std::min(tally->held, m_charged);
        const uint64_t limit = GetHatchDrawingDashes();
        room = others < limit ? limit - others : 0;
    }
    return room >= m_genRoom;
}

// Hashes what the dashes depend on: points, loops, extents, pattern lines, scale and angle. Any
// new input to the generation must be added here, or stale dashes would be kept. The counts go in
// first, so that data moving from one array to the next still changes the key.
uint64_t DrDbHatch::GenerationKey() const {
    const uint64_t counts[3] = {m_points.size(), uint64_t(std::min<int>(m_loopCount, int(m_loops.size()))),
                                m_lines.size()};
    uint64_t h = HashBytes(1469598103934665603ull, counts, sizeof counts);
    h = HashBytes(h, m_points.data(), m_points.size() * sizeof(CGePoint));
    h = HashBytes(h, m_loops.data(), counts[1] * sizeof(int32_t));
    h = HashBytes(h, &m_bounds, sizeof m_bounds);
    h = HashBytes(h, m_lines.data(), m_lines.size() * sizeof(DrHatchPatLine));
    h = HashBytes(h, &m_scale, sizeof m_scale);
    return HashBytes(h, &m_angle, sizeof m_angle);
}

void DrDbHatch::GeneratePatternLine(const DrHatchPatLine& line) {
    DrHatchBudget budget = DashBudget();
    GenerateHatchPatternLine(line, m_angle, m_scale, BoundaryView(), m_dashes, budget);
    ChargeDashes(uint64_t(m_dashes.GetCount()));
    // The list now holds more than the key stands for, so it may no longer pass as the result of a
    // generation.
    if (m_gen == kGenLaid) m_gen = kGenNone;
}

void DrDbHatch::AddDashes(const CGePoint& p, const CGePoint& q, const double* e, int n, double offset) {
    DrHatchBudget budget = DashBudget();
    AddHatchDashes(p, q, e, n, offset, m_dashes, budget);
    ChargeDashes(uint64_t(m_dashes.GetCount()));
    if (m_gen == kGenLaid) m_gen = kGenNone;
}

void DrDbHatch::ExportDashes(CWvList& out) const {
    for (const DrHatchDash* d = GetFirstDash(); d; d = d->Next()) {
        auto* item = new CItemPline;
        item->m_pline.AddVertex({d->sx, d->sy}, 0, 0.0, nullptr);
        item->m_pline.AddVertex({d->ex, d->ey}, 0, 0.0, nullptr);
        out.Add(item);
    }
}

// ---- Derived values ----

void DrDbHatch::ComputeExtents() {
    // Fewer than three points enclose nothing. The empty rectangle makes GenerateLines stop early.
    if (m_points.size() < 3) {
        m_bounds = CGeRect{};
        m_diagonal = 0.0;
        return;
    }
    CGeRect r{m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
    for (const CGePoint& p : m_points) {
        r.xmin = std::min(r.xmin, p.x);
        r.ymin = std::min(r.ymin, p.y);
        r.xmax = std::max(r.xmax, p.x);
        r.ymax = std::max(r.ymax, p.y);
    }
    m_bounds = r;
    m_diagonal = std::hypot(r.GetWidth(), r.GetHeight());
}

// Averages the edge midpoints, weighted by edge length, so closely spaced points on a curve do not
// pull the result towards them. A rectangle from (0,0) to (4,2) gives 24/12 and 12/12, that is
// (2,1). With fewer than two points the old reference stays; if all points coincide, the first one
// is used.
void DrDbHatch::ComputeReferencePoint() {
    const size_t n = m_points.size();
    if (n < 2) return;
    double sx = 0.0, sy = 0.0, total = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& a = m_points[i];
        const CGePoint& b = m_points[(i + 1) % n];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        sx += (a.x + b.x) / 2.0 * len;
        sy += (a.y + b.y) / 2.0 * len;
        total += len;
    }
    m_ref = total > 0.0 ? CGePoint{sx / total, sy / total} : m_points[0];
}

void DrDbHatch::ComputeArea() {
    // The loop areas are summed with their sign, and the sign is dropped at the end. A hole that
    // runs against its outer loop is therefore subtracted: a 4 by 4 square with an opposed 2 by 2
    // hole gives a sum of 24 in size and an area of 12.
    double sum = 0.0;
    size_t first = 0;
    for (int k = 0; k < m_loopCount && k < int(m_loops.size()); ++k) {
        const size_t size = m_loops[size_t(k)] > 0 ? size_t(m_loops[size_t(k)]) : 0;
        // Stops at the first loop that claims more points than remain, since the loops behind it
        // could not be located either.
        if (first + size > m_points.size()) break;
        if (size > 2) {
            const CGePoint* p = m_points.data() + first;
            for (size_t i = 0; i < size; ++i)
                sum += p[i].x * (p[(i + size - 1) % size].y - p[(i + 1) % size].y);
        }
        first += size;
    }
    m_area = std::fabs(sum / 2.0);
}

// ---- Associative boundary ----

bool DrDbHatch::AddBoundaryEntity(DrDbEntity* e) {
    if (!e) return false;
    // Decides which entities may bound a hatch. Polylines must be closed and arcs must be sectors;
    // an ellipse passes as a sector or with an included angle of 0. A refusal leaves the hatch
    // unchanged.
    switch (e->GetType()) {
        case kEntLine: case kEntCircle: case kEntRectangle: break;
        case kEntPolyline:
            if (!static_cast<DrDbPolyline*>(e)->IsClosed()) return false;
            break;
        case kEntArc:
            if (!static_cast<DrDbArc*>(e)->sector) return false;
            break;
        case kEntEllipse: {
            const auto* el = static_cast<DrDbEllipse*>(e);
            if (!(el->included == 0.0) && !el->sector) return false;
            break;
        }
        default: return false;
    }
    // One accepted entity makes the hatch associative. Its outline is not part of the boundary
    // until RebuildBoundary runs.
    m_assoc = 1;
    m_links.Add(new DrEntPtr(e));
    e->SetFlag(kEntFlagHatchBoundary, true);
    return true;
}

bool DrDbHatch::IsLinkedTo(const DrDbEntity* e) const {
    for (const CWvObject* o = m_links.GetHead(); o; o = o->m_next)
        if (static_cast<const DrEntPtr*>(o)->entity == e) return true;
    return false;
}

// Null means either an index out of range or a link whose entity is not set.
DrDbEntity* DrDbHatch::GetLinkedEntity(int index) const {
    if (index < 0) return nullptr;
    for (const CWvObject* o = m_links.GetHead(); o; o = o->m_next, --index)
        if (index == 0) return static_cast<const DrEntPtr*>(o)->entity;
    return nullptr;
}

// Derives the points and loops anew from the linked entities, so edits made to them show up at the
// next Regen. Links without an entity are passed over, and the dashes are left to the caller.
void DrDbHatch::RebuildBoundary() {
    m_points.clear();
    m_loops.clear();
    m_loopCount = 0;
    for (const CWvObject* o = m_links.GetHead(); o; o = o->m_next) {
        DrDbEntity* e = static_cast<const DrEntPtr*>(o)->entity;
        if (!e) continue;
        CDispBuffer& buffer = ScratchBuffer();
        // Boundary outlines at a fixed detail, whatever the view asks for.
        buffer.m_curveResolution = 128;
        e->Tessellate(buffer);
        CWvList lists;
        buffer.GetPolylines(lists);
        for (const CWvObject* it = lists.GetHead(); it; it = it->m_next) {
            const CGePolyline& list = static_cast<const CItemPline*>(it)->m_pline;
            int count = 0;
            for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) ++count;
            // One or two vertices enclose no area, so such an outline makes no loop.
            if (count <= 2) continue;
            for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) m_points.push_back(v->GetPoint());
            m_loops.push_back(count);
            ++m_loopCount;
        }
    }
    ComputeExtents();
    ComputeReferencePoint();
}

// Second half of reading an associative hatch: the record holds ids alone, and they can be looked
// up once the block has its entities. A plain hatch has nothing to resolve and succeeds. An id
// that is not found, or whose entity cannot bound a hatch, ends the attempt with false.
bool DrDbHatch::ResolveLinks() {
    if (!m_assoc) return true;
    if (m_pendingIds.empty()) return false;
    DrDbBlock* block = GetBlock();
    for (uint64_t id : m_pendingIds) {
        DrDbEntity* e = block ? block->FindEntityById(id) : nullptr;
        if (!e || !AddBoundaryEntity(e)) return false;
    }
    RebuildBoundary();
    if (!m_solid) GenerateLines();
    m_pendingIds.clear();
    return true;
}

// The points are left in place, so a caller that does not replace them keeps the last outline as a
// plain boundary.
void DrDbHatch::DropAssociation() {
    if (!m_assoc) return;
    m_assoc = 0;
    m_links.RemoveAll();
}

// ---- Plain boundary ----

void DrDbHatch::BeginBoundary() {
    m_points.clear();
    // Loops are counted as they end, up to kMaxApiLoops.
    m_loops.assign(1, 0);
    // From here m_loops[m_loopCount] is the open loop that AddBoundaryPoint fills. The order is
    // BeginBoundary, then points or geometry with EndBoundaryLoop after each loop, then
    // EndBoundary.
    m_loopCount = 0;
    m_pendingEdges.RemoveAll();
    DropAssociation();
}

bool DrDbHatch::AddBoundaryPoint(const CGePoint& p) {
    if (m_points.size() >= size_t(kMaxApiPoints)) return false;
    // A point that repeats the previous one is refused, which keeps edges of zero length out of
    // the boundary.
    if (!m_points.empty() && PointsCoincide(m_points.back(), p)) return false;
    // No open entry is left once the loop limit has been reached.
    if (m_loopCount >= int(m_loops.size())) return false;
    m_points.push_back(p);
    ++m_loops[size_t(m_loopCount)];
    // A point given directly discards the edges collected so far, so a loop comes either from
    // points or from chained edges.
    m_pendingEdges.RemoveAll();
    return true;
}

// Returns true when the entity has completed a loop by itself, as circles and rectangles do. Lines
// and arcs return false even though they are accepted: they wait in m_pendingEdges until
// EndBoundaryLoop chains them.
bool DrDbHatch::AddBoundaryGeometry(DrDbEntity* e) {
    if (!e) return false;
    switch (e->GetType()) {
        case kEntLine: case kEntArc:
            m_pendingEdges.Add(new DrEntPtr(e));
            return false;
        case kEntCircle: {
            const auto* c = static_cast<const DrDbCircle*>(e);
            if (m_points.size() >= 3) EndBoundaryLoop();
            CGeArcPoints request;
            request.cx = c->cx;
            request.cy = c->cy;
            request.radius = c->radius;
            request.clockwise = true;
            request.level = 3;  // 512 / 2^3 = 64 points
            CGePoint pts[kUnitCircleMaxPoints];
            uint64_t n = GetUnitCirclePoints(request, pts);
            if (n > uint64_t(kCirclePoints)) n = kCirclePoints;
            for (uint64_t i = 0; i < n; ++i) AddBoundaryPoint(pts[i]);
            EndBoundaryLoop();
            return true;
        }
        case kEntRectangle: {
            CGePoint pts[DrDbRect::kOutlineCapacity];
            const int n = static_cast<const DrDbRect*>(e)->ComputeOutline(pts, false, kCirclePoints);
            // Checked before the open loop is ended, so a refused outline leaves the boundary as
            // it was.
            if (n < 4) return false;
            if (m_points.size() >= 3) EndBoundaryLoop();
            for (int i = 0; i < n; ++i)
                if (!AddBoundaryPoint(pts[i])) return false;
            EndBoundaryLoop();
            return true;
        }
        default:
            return false;
    }
}

// Closes the open loop, chaining collected lines and arcs into points first. The result tells
// whether such a chain was made, so it is false for a loop built from points, even though that
// loop has been closed.
bool DrDbHatch::EndBoundaryLoop() {
    if (m_loopCount >= kMaxApiLoops || m_loopCount >= int(m_loops.size())) return false;
    bool chained = false;
    if (!m_pendingEdges.IsEmpty()) {
        std::vector<DrChainRun> runs;
        bool closed = false;
        chained = ChainCurves(m_pendingEdges, runs, closed, kChainTolerance, 0);
        // The runs are separate results by now, and AddBoundaryPoint would empty this list in any
        // case.
        m_pendingEdges.RemoveAll();
        for (size_t r = 0; chained && r < runs.size(); ++r) {
            const DrChainRun& run = runs[r];
            if (run.empty()) continue;
            // Neighbouring runs share their joint, so a run leaves its last point to the next one.
            // Closed runs A B C and C D A give A B C D. Only the last run of an open chain keeps
            // its end point, as nothing follows to supply it.
            const size_t n = (r + 1 == runs.size() && !closed) ? run.size() : run.size() - 1;
            for (size_t i = 0; i < n; ++i) AddBoundaryPoint(run[i]);
        }
    }
    ++m_loopCount;
    // Opens the entry for the next loop, unless the limit has been reached.
    if (m_loopCount < kMaxApiLoops && size_t(m_loopCount) >= m_loops.size()) m_loops.push_back(0);
    return chained;
}

void DrDbHatch::EndBoundary() {
    m_points.shrink_to_fit();
    // Drops the entry of the loop that was opened but never ended. The dashes and the area are
    // left to the next Regen.
    if (m_loops.size() > size_t(m_loopCount)) m_loops.resize(size_t(m_loopCount));
    m_loops.shrink_to_fit();
    ComputeExtents();
    ComputeReferencePoint();
}

bool DrDbHatch::GetBoundaryPoint(int index, CGePoint& out) const {
    if (index < 0 || size_t(index) >= m_points.size()) return false;
    out = m_points[size_t(index)];
    return true;
}

// Gives 0 for an index that is not a finished loop, which lets WriteToStream write exactly
// m_loopCount sizes.
int DrDbHatch::GetLoopSize(int index) const {
    if (index < 0 || index >= m_loopCount || size_t(index) >= m_loops.size()) return 0;
    return m_loops[size_t(index)];
}

bool DrDbHatch::SetPreviewHatchBoundary(const std::vector<CGePoint>& points) {
    // Checked before anything changes, so a refused call leaves the link to the boundary entities
    // intact.
    if (points.size() < 3) return false;
    DropAssociation();
    m_points = points;
    m_loops.assign(1, int32_t(points.size()));
    m_loopCount = 1;
    // The block's extents, and so a preview window's zoom, are read from the
    // entity's stored extents: they follow the new loop at once.
    AfterTransform();
    return true;
}

// ---- Entity operations ----

bool DrDbHatch::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    s.WriteString(m_name);
    s.WriteByte(m_assoc);
    s.WriteByte(m_solid);
    s.WriteByte(uint8_t(int8_t(m_reserved1)));
    s.WriteByte(uint8_t(int8_t(m_reserved2)));
    s.WriteDouble(m_patternSize);
    s.WriteDouble(m_angle);
    s.WriteDouble(m_scale);
    s.WriteInt16(int16_t(m_lines.size()));
    for (const DrHatchPatLine& l : m_lines) {
        s.WriteDouble(l.angle);
        s.WriteDouble(l.x);
        s.WriteDouble(l.y);
        s.WriteDouble(l.dx);
        s.WriteDouble(l.dy);
        s.WriteDouble(l.period);
        const int n = std::min<int>(l.n, kHatchMaxDashes);
        s.WriteInt16(int16_t(n));
        for (int i = 0; i < n; ++i) s.WriteDouble(l.dash[i]);
    }
    if (m_assoc) {
        s.WriteInt16(int16_t(m_links.GetCount()));
        for (const CWvObject* o = m_links.GetHead(); o; o = o->m_next) {
            const DrDbEntity* e = static_cast<const DrEntPtr*>(o)->entity;
            // A link without an entity writes the id kept in the link itself, so the reference is
            // not lost on saving.
            WriteObjectId(s, e ? e->GetId() : o->m_id);
        }
    } else {
        s.WriteInt32(int32_t(m_points.size()));
        for (const CGePoint& p : m_points) {
            s.WriteDouble(p.x);
            s.WriteDouble(p.y);
        }
        s.WriteInt16(int16_t(m_loopCount));
        for (int i = 0; i < m_loopCount; ++i) s.WriteInt32(GetLoopSize(i));
    }
    return !s.HasError();
}

bool DrDbHatch::ReadFromStream(CWvStream& s) {
    // Everything is emptied before the first read, so a record that fails early does not leave a
    // mix of old and new contents.
    m_lines.clear();
    m_points.clear();
    m_loops.clear();
    m_loopCount = 0;
    m_links.RemoveAll();
    m_pendingIds.clear();
    m_pendingEdges.RemoveAll();
    m_snapshot.clear();
    m_hasSnapshot = false;
    ClearDashes();
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    char16_t name[kNameCapacity] = {};
    s.ReadString(name, kNameCapacity);
    m_assoc = s.ReadByte() != 0;
    m_solid = s.ReadByte() != 0;
    m_reserved1 = int8_t(s.ReadByte());
    m_reserved2 = int8_t(s.ReadByte());
    m_patternSize = s.ReadDouble();
    m_angle = s.ReadDouble();
    m_scale = s.ReadDouble();
    // Older records carry an elevation at this point. It has to be consumed here even if unused,
    // or the fields after it would shift.
    if (v < kVersionNoZ) SetElevation(s.ReadDouble());
    const int lineCount = (v >= kVersionByteLineCountFirst && v <= kVersionByteLineCountLast) ? int(s.ReadByte())
                                                                                              : int(s.ReadInt16());
    // A count beyond what a hatch holds, or a dash count beyond the record's
    // slots, is a damaged record.
    if (lineCount < 0 || lineCount > kHatchMaxPatternLines) s.SetError();
    for (int k = 0; k < lineCount && !s.HasError(); ++k) {
        DrHatchPatLine l;
        l.angle = s.ReadDouble();
        l.x = s.ReadDouble();
        l.y = s.ReadDouble();
        l.dx = s.ReadDouble();
        l.dy = s.ReadDouble();
        l.period = s.ReadDouble();
        const int n = s.ReadInt16();
        if (n < 0 || n > kHatchMaxDashes) {
            s.SetError();
            break;
        }
        l.n = uint16_t(n);
        for (int i = 0; i < n; ++i) l.dash[i] = s.ReadDouble();
        m_lines.push_back(l);
    }
    if (m_assoc) {
        const int links = s.ReadInt16();
        if (links < 0) s.SetError();
        // The ids are just collected; ResolveLinks turns them into links later.
        for (int i = 0; i < links && !s.HasError(); ++i) m_pendingIds.push_back(ReadObjectId(s));
    } else {
        const int32_t points = s.ReadInt32();
        if (points < 0 || points > kMaxStoredPoints) s.SetError();
        for (int32_t i = 0; i < points && !s.HasError(); ++i) {
            const double x = s.ReadDouble();
            const double y = s.ReadDouble();
            m_points.push_back({x, y});
        }
        const int loops = s.ReadInt16();
        if (loops < 0) s.SetError();
        uint64_t total = 0;
        for (int i = 0; i < loops && !s.HasError(); ++i) {
            const int32_t size = s.ReadInt32();
            if (size < 0) s.SetError();
            // Loops of size 0 are dropped, so m_loopCount can end up smaller than the stored
            // count.
            if (size <= 0) continue;
            total += uint64_t(size);
            m_loops.push_back(size);
        }
        // Loops that claim more points than were stored would be read past.
        if (total > m_points.size()) s.SetError();
        m_loopCount = int(m_loops.size());
        ComputeExtents();
        ComputeReferencePoint();
    }
    if (s.HasError()) {
        m_lines.clear();
        m_points.clear();
        m_loops.clear();
        m_loopCount = 0;
        m_pendingIds.clear();
        return false;
    }
    // The stored solid flag decides: a pattern without a name stays a pattern.
    const uint8_t solid = m_solid;
    // The lines are put aside because SetPatternName treats an empty name as solid and would clear
    // them. They come back below when the stored flag says pattern.
    std::vector<DrHatchPatLine> lines;
    lines.swap(m_lines);
    SetPatternName(name);
    m_solid = solid;
    if (m_solid) SetSolid();
    else m_lines.swap(lines);
    if (v < kVersionColorFromFill && GetFillColor() != GetColor()) SetColor(GetFillColor());
    ComputeArea();
    // An associative hatch has no points yet; its dashes are laid in ResolveLinks.
    if (!m_assoc && !m_solid && !m_points.empty()) GenerateLines();
    return true;
}

// The copy is always a plain hatch with its own points, independent of the entities that bound the
// original. The derived values are copied too, but not the dashes, which appear with the copy's
// first generation.
DrDbEntity* DrDbHatch::CloneInto(const DrCreateContext& at) {
    if (!at.block) return nullptr;
    auto* h = static_cast<DrDbHatch*>(at.block->AddEntity(Create(at.block)));
    if (!h) return nullptr;
    // Comes before the flag and the lines because an empty name turns the copy solid and clears
    // its lines; the assignments below then restore both.
    h->SetPatternName(m_name);
    h->m_solid = m_solid;
    h->m_reserved1 = m_reserved1;
    h->m_reserved2 = m_reserved2;
    h->m_patternSize = m_patternSize;
    h->m_angle = m_angle;
    h->m_scale = m_scale;
    h->m_bounds = m_bounds;
    h->m_diagonal = m_diagonal;
    h->m_ref = m_ref;
    h->m_area = m_area;
    h->m_lines = m_lines;
    h->m_points = m_points;
    h->m_loops.assign(m_loops.begin(), m_loops.begin() + std::min<ptrdiff_t>(m_loopCount, ptrdiff_t(m_loops.size())));
    h->m_loopCount = int(h->m_loops.size());
    h->m_assoc = 0;
    return h;
}

void DrDbHatch::Tessellate(CDispBuffer& buffer) {
    // A selected hatch is drawn by its boundary even if it has dashes, and so is one with too few
    // dashes to show a pattern.
    if (IsSelected() || m_solid || m_dashCount < 3) {
        // The loops fill as one region with holes: first, middle and last
        // parts of the group; empty loops make no part.
        std::vector<std::pair<size_t, size_t>> loops;
        size_t first = 0;
        for (int k = 0; k < m_loopCount && k < int(m_loops.size()); ++k) {
            const size_t size = m_loops[size_t(k)] > 0 ? size_t(m_loops[size_t(k)]) : 0;
            if (first + size > m_points.size()) break;
            if (size > 0) loops.push_back({first, size});
            first += size;
        }
        const int64_t firstPoint = buffer.m_pointCount;
        for (size_t k = 0; k < loops.size(); ++k) {
            // The kind bits mark a part's place in the group: three loops give 3, 1 and 5, and a
            // single loop gives 7. Full opacity adds 16.
            uint8_t kind = k == 0 ? 3 : 1;
            if (k + 1 == loops.size()) kind |= 4;
            if (GetFillAlpha() == 255) kind |= 16;
            buffer.AddPoints(m_points.data() + loops[k].first, loops[k].second, kind);
        }
        // Just the points added by this call are transformed; those already in the buffer belong
        // to other entities.
        if (buffer.m_chain)
            for (int64_t i = firstPoint; i < buffer.m_pointCount; ++i)
                ApplyInsXform(buffer.m_points[size_t(i)], buffer.m_chain);
        buffer.m_outlineParts = buffer.m_partCount;
    } else {
        // No points are added for a pattern. The marker alone stands for the dashes, which stay in
        // the hatch's own list.
        buffer.m_spare = kDashMarker;
    }
    // The hatch is one group for the painter either way.
    buffer.m_itemCount = 1;
}

double DrDbHatch::Regen() {
    ClearRegenMark();
    // Keeps the present extents and dashes during a grip drag; the regeneration mark has already
    // been cleared.
    if (g_gripDrag) return GetSize();
    SetFlag(kEntFlagClosed, false);
    // The extents must be current before the dashes are laid, because GenerateLines derives the
    // number of repeats from them.
    if (m_assoc) RebuildBoundary();
    else ComputeExtents();
    if (!m_solid) GenerateLines();
    if (GetColor() != GetFillColor()) SetFillColor(GetColor());
    ComputeArea();
    return SetExtents(m_bounds);
}

bool DrDbHatch::HitRect(const CGeRect& rect, bool crossing, bool pointPick) {
    (void)crossing;
    // A hatch that lies wholly inside the rectangle is hit without looking at its dashes.
    if (Contains(rect, m_bounds)) return true;
    if (!rect.Overlaps(m_bounds)) return false;
    auto anyDash = [&] {
        for (const DrHatchDash* d = GetFirstDash(); d; d = d->Next())
            if (d->IntersectsRect(rect)) return true;
        return false;
    };
    if (pointPick) {
        // A point pick hits a filled hatch anywhere in its interior, but a patterned one only
        // where a dash meets the pick rectangle.
        if (m_solid || m_dashCount < 3) {
            CDispBuffer& b = ScratchBuffer();
            Tessellate(b);
            return b.ContainsPoint(rect.GetCenter(), true, true) != 0;
        }
        return anyDash();
    }
    if (m_solid) {
        CDispBuffer& b = ScratchBuffer();
        Tessellate(b);
        return b.IntersectsRect(rect);
    }
    return anyDash();
}

void DrDbHatch::GetGeometry(uint8_t* buffer) const {
    // The caller must supply room for all points, m_points.size() * sizeof(CGePoint) bytes;
    // nothing here checks it. GetGeometrySized is the variant that does.
    if (!buffer || m_points.empty()) return;
    uint8_t* p = buffer;
    for (const CGePoint& q : m_points) SnapPutPoint(p, q);
}

void DrDbHatch::GetGeometrySized(uint8_t* buffer, size_t size) {
    const size_t need = m_points.size() * sizeof(CGePoint);
    if (buffer && size >= need) {
        GetGeometry(buffer);
        return;
    }
    // The buffer is too small, so the points are kept in the hatch instead. SetGeometry takes them
    // from there and then ignores the buffer it is given.
    m_snapshot.resize(need);
    GetGeometry(m_snapshot.data());
    m_hasSnapshot = true;
}

void DrDbHatch::SetGeometry(const uint8_t* buffer) {
    // The first n points from a snapshot.
    auto readPoints = [this](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) m_points[i] = SnapGetPoint(p);
    };
    if (m_hasSnapshot) {
        // The point count may have changed since the snapshot was taken, so no more points are
        // copied than both sides hold. The snapshot serves once and is then dropped.
        readPoints(m_snapshot.data(), std::min(m_points.size(), m_snapshot.size() / sizeof(CGePoint)));
        m_snapshot.clear();
        m_hasSnapshot = false;
        return;
    }
    if (buffer) readPoints(buffer, m_points.size());
}

bool DrDbHatch::GetGripPoint(int index, DrGrip& grip) {
    // An associative hatch offers no grip, because its outline is derived from the linked
    // entities.
    if (index != 0 || m_assoc) return false;
    grip.point = grip.refPoint = m_ref;
    grip.kind = kGripSquare;
    return true;
}

bool DrDbHatch::MoveGrip(int index, const CGePoint& point, uint32_t keys) {
    (void)keys;
    return MoveGripFinal(index, point);
}

bool DrDbHatch::MoveGripFinal(int index, const CGePoint& point) {
    if (index != 0) return false;
    // The shift is taken before the points move, since the reference point is recomputed from them
    // afterwards. Dragging the grip from (2,1) to (5,1) moves every point by 3 in x.
    const double dx = point.x - m_ref.x, dy = point.y - m_ref.y;
    for (CGePoint& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    ComputeReferencePoint();
    ComputeExtents();
    GenerateLines();
    DrDrawing* d = GetDrawing();
    DrUndoList* undo = d ? d->GetUndoList() : nullptr;
    // The undo list is given the shift, not the old points, so undoing the drag does not need a
    // copy of the boundary.
    if (undo && undo->WantsRecords()) {
        CWvList ids;
        ids.Add(new DrEntPtr(this));
        undo->RecordSelMove(ids, dx, dy);
    }
    return true;
}

// Common path of Move, Scale, Rotate and Mirror. An associative hatch is left alone, as its points
// would be replaced from the linked entities at the next Regen anyway.
template <class F>
void DrDbHatch::TransformPoints(F f) {
    if (m_assoc) return;
    for (CGePoint& p : m_points) f(p);
    if (!EntRecordsNothing(*this)) AfterTransform();
}

// Brings all derived values in line with changed points. The extents must be computed before they
// are stored with SetExtents and before GenerateLines reads them.
void DrDbHatch::AfterTransform() {
    ComputeReferencePoint();
    ComputeExtents();
    ComputeArea();
    SetExtents(m_bounds);
    if (!m_solid) GenerateLines();
}

void DrDbHatch::Move(double dx, double dy) {
    TransformPoints([&](CGePoint& p) {
        p.x += dx;
        p.y += dy;
    });
}

void DrDbHatch::Scale(const CGePoint* base, double sx, double sy) {
    // Without a base point the origin is used. With base x = 1 and sx = 2, a point at x = 3 goes
    // to 5.
    const CGePoint b = base ? *base : CGePoint{};
    TransformPoints([&](CGePoint& p) {
        p.x = b.x + (p.x - b.x) * sx;
        p.y = b.y + (p.y - b.y) * sy;
    });
}

double DrDbHatch::Rotate(const CGePoint* base, double angle) {
    const CGePoint b = base ? *base : CGePoint{};
    TransformPoints([&](CGePoint& p) { RotatePoint(p, b, angle); });
    return angle;
}

void DrDbHatch::Mirror(const CGeLine& line) {
    TransformPoints([&](CGePoint& p) { MirrorPoint(p, line); });
}

bool DrDbHatch::Explode() {
    DrDbEntity* made = nullptr;
    return ExplodeToBlock(made);
}

// Turns the dashes into lines of a new block and places one reference to it in the owner block.
// The hatch itself is not removed here; made receives the reference and stays null on failure.
bool DrDbHatch::ExplodeToBlock(DrDbEntity*& made) {
    made = nullptr;
    // A solid hatch, or one without dash lines, leaves nothing in its place.
    if (m_solid || !GetFirstDash()) return false;
    DrBlockRefMakerFn makeRef = GetBlockRefMaker();
    DrDbBlock* owner = GetBlock();
    DrDrawing* d = GetDrawing();
    auto* table = d ? static_cast<DrDbBlockTable*>(d->GetTable(kTableBlock)) : nullptr;
    // All that is needed is checked before a block is added, so a failure here leaves the drawing
    // unchanged.
    if (!makeRef || !owner || !table) return false;
    char16_t name[DrDbBlockTable::kNameCapacity];
    bool found = false;
    // Takes the first free name: if Hatch_1 and Hatch_2 exist, the block becomes Hatch_3. When all
    // 999 are in use, the hatch is not exploded.
    for (int i = 1; i <= kExplodeNameMax && !found; ++i) {
        char ascii[32];
        std::snprintf(ascii, sizeof ascii, "Hatch_%d", i);
        size_t k = 0;
        for (; ascii[k]; ++k) name[k] = char16_t(ascii[k]);
        name[k] = 0;
        found = table->FindByName(name) == nullptr;
    }
    if (!found) return false;
    bool existed = false;
    DrDbBlock* def = table->AddBlock(name, &existed);
    // A block that already existed is not ours to fill, so the lines are added to a newly made one
    // or not at all.
    if (!def || existed) return false;
    for (const DrHatchDash* dash = GetFirstDash(); dash; dash = dash->Next()) {
        auto* line = static_cast<DrDbLine*>(def->AddEntity(DrDbLine::Create(def)));
        if (!line) continue;
        line->x1 = dash->sx;
        line->y1 = dash->sy;
        line->x2 = dash->ex;
        line->y2 = dash->ey;
        line->CopyBaseFrom(*this, true, false);
        line->SetFlag(kEntFlagClosed, false);
        line->Regen();
    }
    // The lines keep the hatch's coordinates. With the same point as block base and as insertion
    // point, at scale 1 and angle 0, they appear exactly where the dashes were.
    def->SetBasePoint(m_ref);
    // Reported below, once regenerated.
    made = makeRef(Unreported(owner), def, m_ref, 1.0, 1.0, 0.0);
    if (!made) return false;
    made->Regen();
    ReportEntityAdded(*made);
    return true;
}
