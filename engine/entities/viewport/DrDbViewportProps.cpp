// Property rows, texts and values of the viewport.
#include "base/CWvLangTable.h"
#include "base/TextHelpers.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/props/UnitText.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/viewport/DrDbViewport.h"
#include "database/entity/DrEntPropIds.h"

namespace {

// One editable row: the property id and the language key of its label. An entry's position in
// kRows is its row number minus one, so reordering the entries reorders the rows.
struct RowSpec {
    int32_t id;
    const char16_t* key;
};

// Rows 1-10; row 11 is the fixed-scale choice.
constexpr RowSpec kRows[] = {
    {DrDbViewport::kPropLeft, u"PROP_LEFT"},          {DrDbViewport::kPropBottom, u"PROP_BOTTOM"},
    {DrDbViewport::kPropRight, u"PROP_RIGHT"},        {DrDbViewport::kPropTop, u"PROP_TOP"},
    {DrDbViewport::kPropWidth, u"PROP_WIDTH"},        {DrDbViewport::kPropHeight, u"PROP_HEIGHT"},
    {DrDbViewport::kPropCenterX, u"PROP_VPORT_VX"},   {DrDbViewport::kPropCenterY, u"PROP_VPORT_VY"},
    {DrDbViewport::kPropScale, u"PROP_VPORT_VSCALE"}, {DrDbViewport::kPropAngle, u"PROP_VPORT_VANGLE"},
};

}  // namespace

// Row 0 is the heading, rows 1 to 10 come from kRows and row 11 is the yes/no choice, which makes
// up the 12 that GetPropCount answers. A row outside that range answers false and leaves def as it
// was.
bool DrDbViewport::GetPropRow(int row, DrPropRowDef& def) {
    if (row == 0) {
        def.SetHeading(LangTable().GetText(u"PROP_VPORT"), 0);
        return true;
    }
    if (row >= 1 && row <= 10) {
        // The heading takes row 0, so the index is one less: row 9 reads kRows[8], the scale.
        const RowSpec& r = kRows[row - 1];
        // The flag is worked out on each call, so the scale row becomes read-only or editable
        // again as soon as the lock changes and the rows are asked for anew.
        const uint32_t flags = (r.id == DrDbViewport::kPropScale && IsFixedScale()) ? 1 : 0;
        def.Set(r.id, DrPropRowDef::kEdit, r.key, flags);
        return true;
    }
    if (row == 11) {
        def.Set(DrDbViewport::kPropFixedScale, DrPropRowDef::kChoice, u"PROP_VPORT_FIXSCALE", 0);
        def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
        return true;
    }
    return false;
}

namespace {

// The rectangle and the view. Their texts are numbers at the drawing's
// linear precision (the angle in the drawing's angle unit), and undo stores
// the fields themselves; as values only the left, bottom, width and height
// are set, and the right and top edges are texts only.
const DrPropEntry<DrDbViewport> kViewportProps[] = {
    {DrDbViewport::kPropLeft, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetLeft(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetLeft>, kPropRowNoText | kPropRowNoUndo},
    {DrDbViewport::kPropBottom, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetBottom(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetBottom>, kPropRowNoText | kPropRowNoUndo},
    {DrDbViewport::kPropRight, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetRight(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetRight>, kPropRowNoText | kPropRowNoUndo},
    {DrDbViewport::kPropTop, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetTop(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetTop>, kPropRowNoText | kPropRowNoUndo},
    {DrDbViewport::kPropWidth, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetWidth(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetWidth>, kPropRowNoText | kPropRowNoUndo},
    {DrDbViewport::kPropHeight, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetHeight(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetHeight>, kPropRowNoText | kPropRowNoUndo},
    {DrDbViewport::kPropCenterX, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetViewCenter().x; },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetViewCenterX>, kPropRowNoText | kPropRowNoUndo},
    {DrDbViewport::kPropCenterY, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetViewCenter().y; },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetViewCenterY>, kPropRowNoText | kPropRowNoUndo},
    {DrDbViewport::kPropScale, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetViewScale(); },
     [](DrDbViewport& p, double v) {
         // True also recomputes the active-viewport record, which keeps a viewport that is active
         // in model space in step. The 1 is returned whatever the value: a scale not above 0
         // leaves the old one in place.
         p.SetViewScale(v, true);
         return 1;
     },
     kPropRowNoText | kPropRowNoUndo},
    {DrDbViewport::kPropAngle, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetViewAngle(); },
     [](DrDbViewport& p, double v) {
         p.SetViewAngle(v, true);
         return 1;
     },
     kPropRowNoText | kPropRowNoUndo},
};

// Relies on consecutive ids: 5713 to 5716 are the view centre, scale and angle, while 5712
// (height) and 5717 (fixed scale) fall outside. An id added within the range becomes read-only as
// a value too.
bool IsValueReadOnly(int id) { return id >= DrDbViewport::kPropCenterX && id <= DrDbViewport::kPropAngle; }
// Both edges follow from the other values: left 2 and width 8 give right 10.
bool IsTextOnly(int id) { return id == DrDbViewport::kPropRight || id == DrDbViewport::kPropTop; }

}  // namespace

// The angle and the fixed-scale choice are answered before the table lookup: the angle needs the
// drawing's angle unit instead of the linear precision, and the choice has no table entry. Other
// ids use the getter of their entry; an unknown id answers false with out untouched.
bool DrDbViewport::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& s = SettingsOf(*this);
    switch (id) {
    case DrDbViewport::kPropAngle: AngleToText(s, m_angle, kAngleDrawingUnit, false, out, capacity); return true;
    case DrDbViewport::kPropFixedScale: PropIntText(IsFixedScale() ? 1 : 0, out, capacity); return true;
    default: break;
    }
    const DrPropEntry<DrDbViewport>* row = FindPropEntry(kViewportProps, id);
    if (!row) return false;
    FormatNumber(row->get(*this), out, capacity, s.linearPrecision, false);
    return true;
}

// Takes the same route as GetPropText, with the setters. True means that the id is known, not that
// something changed: a width of 0 is passed to SetWidth and ignored there.
bool DrDbViewport::SetPropText(int id, const char16_t* text) {
    switch (id) {
    case DrDbViewport::kPropAngle:
        SetViewAngle(TextToAngle(SettingsOf(*this), text, kAngleDrawingUnit), true);
        return true;
    case DrDbViewport::kPropFixedScale: SetFixedScale(PropParseInt(text) != 0); return true;
    default: break;
    }
    const DrPropEntry<DrDbViewport>* row = FindPropEntry(kViewportProps, id);
    if (!row) return false;
    row->set(*this, PropParseNumber(text));
    return true;
}

// Right and top have entries in kViewportProps, so they must be refused before the table is asked.
// The view's centre, scale and angle can be read here although SetPropValue refuses them.
bool DrDbViewport::GetPropValue(int id, DrPropValue& s) {
    if (IsTextOnly(id)) return false;
    return EntTableGetValue(*this, kViewportProps, id, s);
}

// Both tests must come before the table call, because the entries of the refused ids carry working
// setters. A refused id answers 0 and changes nothing.
int DrDbViewport::SetPropValue(int id, const DrPropValue& value) {
    if (IsTextOnly(id) || IsValueReadOnly(id)) return 0;
    return EntTableSetValue(*this, kViewportProps, id, value);
}
