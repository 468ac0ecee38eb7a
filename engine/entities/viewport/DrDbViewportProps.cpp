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

struct RowSpec {
    int32_t id;
    const char16_t* key;
};

// Rows 1-10; row 11 is the fixed-scale choice.
constexpr RowSpec kRows[] = {
    {5703, u"PROP_LEFT"},       {5704, u"PROP_BOTTOM"},      {5705, u"PROP_RIGHT"},
    {5706, u"PROP_TOP"},        {5711, u"PROP_WIDTH"},       {5712, u"PROP_HEIGHT"},
    {5713, u"PROP_VPORT_VX"},   {5714, u"PROP_VPORT_VY"},    {5715, u"PROP_VPORT_VSCALE"},
    {5716, u"PROP_VPORT_VANGLE"},
};

}  // namespace

bool DrDbViewport::GetPropRow(int row, DrPropRowDef& def) {
    if (row == 0) {
        def.SetHeading(LangTable().GetText(u"PROP_VPORT"), 0);
        return true;
    }
    if (row >= 1 && row <= 10) {
        const RowSpec& r = kRows[row - 1];
        const uint32_t flags = (r.id == 5715 && IsFixedScale()) ? 1 : 0;
        def.Set(r.id, DrPropRowDef::kEdit, r.key, flags);
        return true;
    }
    if (row == 11) {
        def.Set(5717, DrPropRowDef::kChoice, u"PROP_VPORT_FIXSCALE", 0);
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
    {5703, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetLeft(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetLeft>, kPropRowNoText | kPropRowNoUndo},
    {5704, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetBottom(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetBottom>, kPropRowNoText | kPropRowNoUndo},
    {5705, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetRight(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetRight>, kPropRowNoText | kPropRowNoUndo},
    {5706, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetTop(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetTop>, kPropRowNoText | kPropRowNoUndo},
    {5711, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetWidth(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetWidth>, kPropRowNoText | kPropRowNoUndo},
    {5712, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetHeight(); },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetHeight>, kPropRowNoText | kPropRowNoUndo},
    {5713, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetViewCenter().x; },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetViewCenterX>, kPropRowNoText | kPropRowNoUndo},
    {5714, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetViewCenter().y; },
     PropSetTaken<DrDbViewport, &DrDbViewport::SetViewCenterY>, kPropRowNoText | kPropRowNoUndo},
    {5715, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetViewScale(); },
     [](DrDbViewport& p, double v) {
         p.SetViewScale(v, true);
         return 1;
     },
     kPropRowNoText | kPropRowNoUndo},
    {5716, DrPropForm::kNumber, [](DrDbViewport& p) { return p.GetViewAngle(); },
     [](DrDbViewport& p, double v) {
         p.SetViewAngle(v, true);
         return 1;
     },
     kPropRowNoText | kPropRowNoUndo},
};

bool IsValueReadOnly(int id) { return id >= 5713 && id <= 5716; }
bool IsTextOnly(int id) { return id == 5705 || id == 5706; }

}  // namespace

bool DrDbViewport::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& s = SettingsOf(*this);
    switch (id) {
        case 5716: AngleToText(s, m_angle, kAngleDrawingUnit, false, out, capacity); return true;
        case 5717: PropIntText(IsFixedScale() ? 1 : 0, out, capacity); return true;
        default: break;
    }
    const DrPropEntry<DrDbViewport>* row = FindPropEntry(kViewportProps, id);
    if (!row) return false;
    FormatNumber(row->get(*this), out, capacity, s.linearPrecision, false);
    return true;
}

bool DrDbViewport::SetPropText(int id, const char16_t* text) {
    switch (id) {
        case 5716: SetViewAngle(TextToAngle(SettingsOf(*this), text, kAngleDrawingUnit), true); return true;
        case 5717: SetFixedScale(PropParseInt(text) != 0); return true;
        default: break;
    }
    const DrPropEntry<DrDbViewport>* row = FindPropEntry(kViewportProps, id);
    if (!row) return false;
    row->set(*this, PropParseNumber(text));
    return true;
}

bool DrDbViewport::GetPropValue(int id, DrPropValue& s) {
    if (IsTextOnly(id)) return false;
    return EntTableGetValue(*this, kViewportProps, id, s);
}

int DrDbViewport::SetPropValue(int id, const DrPropValue& value) {
    if (IsTextOnly(id) || IsValueReadOnly(id)) return 0;
    return EntTableSetValue(*this, kViewportProps, id, value);
}
