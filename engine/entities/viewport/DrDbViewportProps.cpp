// Property rows, texts and values of the viewport.
#include "base/CWvLangTable.h"
#include "base/TextHelpers.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/props/UnitText.h"
#include "entities/basic/DrBasicCreate.h"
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

bool DrDbViewport::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& s = SettingsOf(*this);
    double v = 0.0;
    switch (id) {
        case 5703: v = m_left; break;
        case 5704: v = m_bottom; break;
        case 5705: v = m_right; break;
        case 5706: v = m_top; break;
        case 5711: v = GetWidth(); break;
        case 5712: v = GetHeight(); break;
        case 5713: v = m_center.x; break;
        case 5714: v = m_center.y; break;
        case 5715: v = m_scale; break;
        case 5716: AngleToText(s, m_angle, kAngleDrawingUnit, false, out, capacity); return true;
        case 5717: PropIntText(IsFixedScale() ? 1 : 0, out, capacity); return true;
        default: return false;
    }
    FormatNumber(v, out, capacity, s.linearPrecision, false);
    return true;
}

bool DrDbViewport::SetPropText(int id, const char16_t* text) {
    const double v = PropParseNumber(text);
    switch (id) {
        case 5703: SetLeft(v); return true;
        case 5704: SetBottom(v); return true;
        case 5705: SetRight(v); return true;
        case 5706: SetTop(v); return true;
        case 5711: SetWidth(v); return true;
        case 5712: SetHeight(v); return true;
        case 5713: SetViewCenterX(v); return true;
        case 5714: SetViewCenterY(v); return true;
        case 5715: SetViewScale(v, true); return true;
        case 5716: SetViewAngle(TextToAngle(SettingsOf(*this), text, kAngleDrawingUnit), true); return true;
        case 5717: SetFixedScale(PropParseInt(text) != 0); return true;
        default: return false;
    }
}

bool DrDbViewport::GetPropValue(int id, DrPropValue& s) {
    if (id < kEntPropClassFirst) return GetBaseProp(id, s);
    switch (id) {
        case 5703: s.doubleValue = m_left; return true;
        case 5704: s.doubleValue = m_bottom; return true;
        case 5711: s.doubleValue = GetWidth(); return true;
        case 5712: s.doubleValue = GetHeight(); return true;
        case 5713: s.doubleValue = m_center.x; return true;
        case 5714: s.doubleValue = m_center.y; return true;
        case 5715: s.doubleValue = m_scale; return true;
        case 5716: s.doubleValue = m_angle; return true;
        default: return false;
    }
}

int DrDbViewport::SetPropValue(int id, const DrPropValue& value) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, value);
    const double v = value.doubleValue;
    switch (id) {
        case 5703: SetLeft(v); return 1;
        case 5704: SetBottom(v); return 1;
        case 5711: SetWidth(v); return 1;
        case 5712: SetHeight(v); return 1;
        default: return 0;
    }
}
