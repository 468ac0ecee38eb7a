#include "entities/text/DrDbTextWin.h"
#include "entities/text/TextPropRoutes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/tables/DrTableType.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrRecordedChange.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/fonts/CWvStyleFont.h"
#include "entities/fonts/CWvWinFont.h"
#include "entities/text/TextKit.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/GeTransform.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"

namespace {

enum : int {
    kIdStyle = 5431, kIdText = 5432, kIdDisplay = 5433, kIdCount = 5434, kIdAlign = 5435, kIdX = 5436,
    kIdY = 5437, kIdHeight = 5438, kIdPixX = 5440, kIdPixY = 5441, kIdWidth = 5442, kIdRotation = 5443,
};

// Distance of p from the segment a-b.
double SegmentDistance(const CGePoint& p, const CGePoint& a, const CGePoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Measures with the face's TrueType advances, scaled from its cell to the
// font height and by the asked average width against the face's own.
class TrueTypeMeasurer : public DrWinTextMeasurer {
public:
    bool Measure(const DrWinTextFont& font, const char16_t* text, size_t count, double& width) override {
        CWvWinFont face;
        if (font.height <= 0 || !face.Open(font.faceName, font.weight > 500, false)) return false;
        double units = 0.0;
        for (size_t i = 0; i < count; ++i)
            if (face.ReadOutline(text[i])) units += face.m_cellIncX;
        double scale = 1.0;
        double average = 0.0, cap = 0.0;
        if (font.width > 0 && MeasureTrueTypeFace(font.faceName.c_str(), average, cap) && average > 0.0)
            scale = font.width / (average / 1000.0 * font.height);
        width = units / CWvWinFont::kCellHeight * font.height * scale;
        return true;
    }
};

DrWinTextMeasurer*& Measurer() {
    static TrueTypeMeasurer standard;
    static DrWinTextMeasurer* measurer = &standard;
    return measurer;
}

}  // namespace

DrWinTextMeasurer* SetWinTextMeasurer(DrWinTextMeasurer* measurer) {
    DrWinTextMeasurer* previous = Measurer();
    Measurer() = measurer;
    return previous;
}

DrWinTextMeasurer* GetWinTextMeasurer() { return Measurer(); }

DrDbTextWin::DrDbTextWin(DrDbBlock* block, uint64_t id) : DrDbTextEntity(block, id, kEntTextWin) {
    // Window texts do not count as texts of glyphs.
    SetFlag(kEntFlagTextKind, false);
}

void DrDbTextWin::Register() {
    RegisterEntityClass(kEntTextWin, [](DrDbBlock* b) -> DrDbEntity* { return DrDbTextWin::Create(b); });
}

double DrDbTextWin::GetHeight(bool raw) const {
    return TextStyleFallback(m_height, m_style, &DrDbTextStyle::GetHeight, raw);
}

double DrDbTextWin::GetWidthFactor(bool raw) const {
    return TextStyleFallback(m_widthFactor, m_style, &DrDbTextStyle::GetWidthFactor, raw);
}

// ---- Setters: stored with the regen mark; only the height reports ----

bool DrDbTextWin::SetText(const char16_t* text) {
    m_text = TextPrintable(text, kMaxContents);
    MarkRegen();
    return true;
}

bool DrDbTextWin::SetAlign(int code) {
    if (code < 0 || code > 8) return false;
    m_alignCode = uint8_t(code);
    MarkRegen();
    return true;
}

bool DrDbTextWin::SetHeight(double h) {
    if (std::isnan(h) || h < -50.0) return false;
    if (SameDouble(h, m_height)) return true;
    static constexpr DrRecordedFields<DrDbTextWin> kHeight{
        {{kIdHeight, [](const DrDbTextWin& t) { return t.m_height; }}}};
    // Marked for regeneration also in a preview, before the report.
    DrRecordedChange change(*this, kHeight);
    m_height = h;
    MarkRegen();
    return true;
}

bool DrDbTextWin::SetWidthFactor(double w) {
    if (!(w == 0.0 || (w >= 0.05 && w <= 20.0))) return false;
    m_widthFactor = w;
    MarkRegen();
    return true;
}

bool DrDbTextWin::SetRotation(double a) {
    m_rotation = NormalizeAngle(a);
    MarkRegen();
    return true;
}

bool DrDbTextWin::SetTextStyle(DrDbTextStyle* style) {
    if (!style) return false;
    m_style = style;
    MarkRegen();
    return true;
}

bool DrDbTextWin::SetPosition(const CGePoint& p) {
    m_ins = p;
    MarkRegen();
    return true;
}

bool DrDbTextWin::SetPixelOffsetX(int v) {
    if (v < -50 || v > 50) return false;
    m_pixelX = v;
    return true;
}

bool DrDbTextWin::SetPixelOffsetY(int v) {
    if (v < -50 || v > 50) return false;
    m_pixelY = v;
    return true;
}

// ---- Measuring ----


DrWinTextFont DrDbTextWin::MeasureFont() const {
    DrWinTextFont f;
    const double cap = m_style ? m_style->GetCapHeightRatio() : 1.0;
    const double avg = m_style ? m_style->GetAverageWidthRatio() : 1.0;
    const double n = cap > 0.0 ? std::trunc(100.0 / cap + 0.5) : 100.0;
    f.height = std::max(1, int32_t(n));
    f.width = int32_t(std::trunc(n * avg * GetWidthFactor() + 0.5));
    f.weight = 400;
    f.charSet = 1;
    if (m_style && m_style->GetFontName()) f.faceName = m_style->GetFontName();
    return f;
}

bool DrDbTextWin::Measure() {
    const double H = GetHeight();
    m_length = H;
    DrWinTextMeasurer* measurer = GetWinTextMeasurer();
    if (!measurer) return false;
    const DrWinTextFont f = MeasureFont();
    double width = 0.0;
    if (!measurer->Measure(f, m_text.c_str(), m_text.size(), width)) return false;
    const double cap = m_style && m_style->GetCapHeightRatio() > 0.0 ? m_style->GetCapHeightRatio() : 1.0;
    m_length = width / cap / f.height * H;
    ComputeBox();
    return true;
}

void DrDbTextWin::ComputeBox() {
    const double L = m_length, H = GetHeight();
    double f = 0, b = L, g = 0, a = H;
    const int c = m_alignCode;
    if (c == 1 || c == 4 || c == 7) f = b = L / 2.0;
    if (c == 2 || c == 5 || c == 8) { f = L; b = 0; }
    if (c == 3 || c == 4 || c == 5) g = a = H / 2.0;
    if (c == 6 || c == 7 || c == 8) { g = H; a = 0; }
    if (c > 8) { f = 0; b = L; g = 0; a = H; }
    const double x = m_ins.x, y = m_ins.y;
    m_base = {x - f, y - g};
    m_corners[0] = m_base;
    m_corners[1] = {x + b, y - g};
    m_corners[2] = {x + b, y + a};
    m_corners[3] = {x - f, y + a};
    if (m_rotation != 0.0) {
        RotatePoint(m_base, m_ins, m_rotation);
        for (CGePoint& p : m_corners) RotatePoint(p, m_ins, m_rotation);
    }
}

double DrDbTextWin::Regen() {
    ClearRegenMark();
    if (m_height < 0.0) return SetExtents({m_ins.x, m_ins.y, m_ins.x, m_ins.y});
    Measure();
    CGeRect r;
    bool found = false;
    AddToBounds(r, found, m_corners);
    return SetExtents(r);
}

// ---- Drawing and picking ----

void DrDbTextWin::Tessellate(CDispBuffer& buffer) {
    CGePoint pts[4] = {m_corners[0], m_corners[1], m_corners[2], m_corners[3]};
    if (buffer.m_chain)
        for (CGePoint& p : pts) ApplyInsXform(p, buffer.m_chain);
    buffer.AddPoints(pts, 4, 1);
    buffer.m_outlineParts = 1;
}

bool DrDbTextWin::HitRect(const CGeRect& rect, bool crossing, bool pointPick) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (m_height < 0.0) return false;
    if (pointPick) {
        const CGePoint c = rect.GetCenter();
        bool inside = false;
        for (int i = 0, j = 3; i < 4; j = i++) {
            const CGePoint& a = m_corners[i];
            const CGePoint& b = m_corners[j];
            if (SegmentDistance(c, a, b) <= kGeTolerance) return true;
            if ((a.y > c.y) != (b.y > c.y) && c.x < (b.x - a.x) * (c.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        if (inside) return true;
    }
    if (crossing) {
        for (int i = 0; i < 4; ++i) {
            const CGePoint& a = m_corners[i];
            const CGePoint& b = m_corners[(i + 1) % 4];
            if (rect.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y})) return true;
        }
    }
    return false;
}

bool DrDbTextWin::GetSnap(DrSnapRequest& q) { return SnapInsertion(q, m_ins); }

// ---- Snapshots, grips and transforms (never reported) ----

void DrDbTextWin::GetGeometry(uint8_t* buffer) const {
    std::memset(buffer, 0, kGeometrySize);
    uint8_t* p = buffer;
    SnapPutDoubles(p, {m_ins.x, m_ins.y, m_base.x, m_base.y});
    for (const CGePoint& c : m_corners) { SnapPutDouble(p, c.x); SnapPutDouble(p, c.y); }
    SnapPutInt32(p, m_pixelX);
    SnapPutInt32(p, m_pixelY);
    SnapPutDoubles(p, {m_height, m_rotation, m_widthFactor});
    *p = m_alignCode;
    p += 8;
    SnapPutDouble(p, m_length);
}

void DrDbTextWin::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_ins.x, &m_ins.y, &m_base.x, &m_base.y});
    for (CGePoint& c : m_corners) { c.x = SnapGetDouble(p); c.y = SnapGetDouble(p); }
    m_pixelX = SnapGetInt32(p);
    m_pixelY = SnapGetInt32(p);
    SnapGetDoubles(p, {&m_height, &m_rotation, &m_widthFactor});
    m_alignCode = *p;
    p += 8;
    m_length = SnapGetDouble(p);
}

bool DrDbTextWin::GetGripPoint(int i, DrGrip& grip) {
    if (i < 0 || i > 1) return false;
    grip.point = grip.refPoint = m_ins;
    grip.kind = i == 0 ? kGripSquare : kGripRotation;
    grip.angle = i == 0 ? 0.0 : m_rotation;
    return true;
}

bool DrDbTextWin::MoveGrip(int i, const CGePoint& point, uint32_t) {
    if (i == 0) m_ins = point;
    else if (i == 1) m_rotation = NormalizeAngle(GetAngle(m_ins, point));
    else return false;
    MarkRegen();
    Regen();
    return true;
}

void DrDbTextWin::Move(double dx, double dy) {
    m_ins = {m_ins.x + dx, m_ins.y + dy};
    MarkRegen();
}

void DrDbTextWin::Scale(const CGePoint* base, double sx, double sy) {
    const CGePoint o = base ? *base : CGePoint{};
    m_ins = {o.x + (m_ins.x - o.x) * sx, o.y + (m_ins.y - o.y) * sy};
    m_height = ScaledHeight(m_height, m_style, sy);
    MarkRegen();
}

double DrDbTextWin::Rotate(const CGePoint* base, double angle) {
    RotatePlacement(m_ins, m_rotation, base, angle);
    MarkRegen();
    return angle;
}

void DrDbTextWin::Mirror(const CGeLine& line) {
    m_rotation = MirrorBaseline(m_ins, m_rotation, line);
    MarkRegen();
}

// ---- Copies ----

DrDbEntity* DrDbTextWin::CloneInto(const DrCreateContext& at) {
    if (!at.block) return nullptr;
    auto* t = static_cast<DrDbTextWin*>(at.block->AddEntity(Create(at.block)));
    if (!t) return nullptr;
    t->m_style = m_style;
    t->m_ins = m_ins;
    t->m_height = m_height;
    t->m_rotation = m_rotation;
    t->m_widthFactor = m_widthFactor;
    t->m_alignCode = m_alignCode;
    t->SetText(m_text.c_str());
    return t;
}

void DrDbTextWin::ResolveRefs(const DrDbEntity*, DrDrawing* target) { ImportStyle(m_style, target); }

// ---- Stream record ----

bool DrDbTextWin::WriteToStream(CWvStream& s) {
    if (!WriteTextHead(s, m_style, {m_ins.x, m_ins.y, m_height, m_widthFactor, m_rotation})) return false;
    s.WriteByte(m_alignCode);
    WritePixelOffsets(s, m_height, m_pixelX, m_pixelY);
    s.WriteString(m_text);
    return !s.HasError();
}

bool DrDbTextWin::ReadFromStream(CWvStream& s) {
    m_pixelX = m_pixelY = 0;
    if (!ReadTextHead(s, m_style)) return false;
    const int32_t v = s.m_fileVersion;
    m_ins.x = s.ReadDouble();
    m_ins.y = s.ReadDouble();
    if (v < kVersionEntElevation) SetElevation(s.ReadDouble());
    m_height = s.ReadDouble();
    m_widthFactor = s.ReadDouble();
    m_rotation = s.ReadDouble();
    m_alignCode = s.ReadByte();
    ReadPixelOffsets(s, m_height, m_pixelX, m_pixelY);
    std::u16string contents;
    if (!ReadContents(s, kMaxContents, contents)) return false;
    SetText(contents.c_str());
    return true;
}

// ---- Property rows ----

bool DrDbTextWin::GetPropRow(int row, DrPropRowDef& def) {
    static const TextRow rows[] = {
        {0, 0, u"PROP_TEXTWIN"},
        {kIdText, DrPropRowDef::kMultiline, u"PROP_TEXT_TEXT"},
        {kIdStyle, DrPropRowDef::kList, u"PROP_TEXTSTYLE"},
        {kIdX, DrPropRowDef::kEdit, u"PROP_POSX"},
        {kIdY, DrPropRowDef::kEdit, u"PROP_POSY"},
        {kIdAlign, DrPropRowDef::kList, u"PROP_TEXT_ALIGN"},
        {kIdHeight, DrPropRowDef::kEdit, u"PROP_HEIGHT"},
        {kIdRotation, DrPropRowDef::kEdit, u"PROP_ROTATION"},
        {kIdWidth, DrPropRowDef::kEdit, u"PROP_TEXT_W"},
    };
    const TextRow* r = FillTextRow(rows, row, 0, def);
    if (!r) return false;
    if (r->id == kIdAlign)
        for (int c = 0; c <= 8; ++c) def.AddItem(c);
    return true;
}

const DrPropEntry<DrDbTextWin> DrDbTextWin::kProps[] = {
    {kIdAlign, DrPropForm::kInt, [](DrDbTextWin& t) { return double(t.m_alignCode); },
     [](DrDbTextWin& t, double v) { return int(t.SetAlign(int(v))); }, kPropRowNoUndo},
    {kIdX, DrPropForm::kLength, [](DrDbTextWin& t) { return t.m_ins.x; },
     [](DrDbTextWin& t, double v) { t.m_ins.x = v; t.MarkRegen(); return 1; }, kPropRowNoUndo},
    {kIdY, DrPropForm::kLength, [](DrDbTextWin& t) { return t.m_ins.y; },
     [](DrDbTextWin& t, double v) { t.m_ins.y = v; t.MarkRegen(); return 1; }, kPropRowNoUndo},
    // Shown as "by style" at 0 (GetPropText); the one property undo restores.
    {kIdHeight, DrPropForm::kLength, [](DrDbTextWin& t) { return t.m_height; },
     [](DrDbTextWin& t, double v) { return int(t.SetHeight(v)); }},
    {kIdPixX, DrPropForm::kInt, [](DrDbTextWin& t) { return double(t.m_pixelX); },
     [](DrDbTextWin& t, double v) { return int(t.SetPixelOffsetX(int(v))); }, kPropRowNoText | kPropRowNoUndo},
    {kIdPixY, DrPropForm::kInt, [](DrDbTextWin& t) { return double(t.m_pixelY); },
     [](DrDbTextWin& t, double v) { return int(t.SetPixelOffsetY(int(v))); }, kPropRowNoText | kPropRowNoUndo},
    {kIdWidth, DrPropForm::kLength, [](DrDbTextWin& t) { return t.m_widthFactor; },
     [](DrDbTextWin& t, double v) { return int(t.SetWidthFactor(v)); }, kPropRowNoUndo},
    {kIdRotation, DrPropForm::kAngle, [](DrDbTextWin& t) { return t.m_rotation; },
     [](DrDbTextWin& t, double v) { t.SetRotation(v); return 1; }, kPropRowNoUndo},
    {kIdCount, DrPropForm::kInt, [](DrDbTextWin& t) { return double(t.m_text.size()); }, nullptr, kPropRowNoText},
};

DrDbTextEntity::TextRowIds DrDbTextWin::GetTextRowIds() const { return {kIdStyle, kIdText}; }

bool DrDbTextWin::GetPropValue(int id, DrPropValue& sl) {
    if (id != kIdDisplay) return TextTableValue(*this, kProps, id, sl);
    sl.SetString(TextDisplayOf(m_text));
    return true;
}

int DrDbTextWin::SetPropValue(int id, const DrPropValue& sl) { return TextTableSet(*this, kProps, id, sl); }

bool DrDbTextWin::GetPropText(int id, char16_t* out, size_t capacity) {
    const ScaleRow scale[] = {{kIdHeight, m_height, m_height == 0.0},
                              {kIdWidth, m_widthFactor, !(m_widthFactor > 0.0)}};
    return TextTableText(*this, kProps, id, scale, out, capacity);
}

bool DrDbTextWin::SetPropText(int id, const char16_t* text) { return TextTableParse(*this, kProps, id, text); }

bool DrDbTextWin::RestoreUndoProp(int32_t id, const DrUndoValue& v, int32_t) {
    return PropTableRestore(*this, kProps, id, v);
}

