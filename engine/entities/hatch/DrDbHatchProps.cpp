// Property rows, texts and values of the hatch entity.
#include <vector>

#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "geometry/GeAngle.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "entities/hatch/DrDbHatch.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingSettings.h"

namespace {

enum : int {
    kIdName = 5631, kIdText = 5632, kIdScale = 5633, kIdAngle = 5634, kIdSize = 5635, kIdAssoc = 5636,
    kIdSolid = 5637, kIdCustom = 5638, kIdLinks = 5639, kIdPoints = 5640, kIdLoops = 5641, kIdLines = 5642,
    kIdSelect = 5643, kIdAlpha = 5644, kIdArea = 5645, kIdLineAngle = 5651, kIdLineCount = 5656,
    kIdLineDash1 = 5657, kIdLineDash8 = 5664,
};

constexpr uint32_t kRowReadOnly = 0x1;
constexpr uint32_t kRowDisabled = 0x4;

void CopyText(const char16_t* text, char16_t* out, size_t capacity) {
    size_t i = 0;
    for (; text[i] && i + 1 < capacity; ++i) out[i] = text[i];
    out[i] = 0;
}

}  // namespace

bool DrDbHatch::GetPropRow(int row, DrPropRowDef& def) {
    const bool solid = IsSolid();
    switch (row) {
        case 0: CurveHeadingRow(def, u"PROP_HATCH"); return true;
        case 1: def.Set(kIdName, DrPropRowDef::kPattern, u"PROP_HATCH_NAME", 0); return true;
        case 2: def.Set(kIdAlpha, DrPropRowDef::kEdit, u"PROP_FALPHA", solid ? 0 : kRowDisabled); return true;
        case 3: def.Set(kIdAngle, DrPropRowDef::kEdit, u"PROP_ANGLE", solid ? kRowDisabled : 0); return true;
        case 4: def.Set(kIdScale, DrPropRowDef::kEdit, u"PROP_SCALE", solid ? kRowDisabled : 0); return true;
        case 5:
            def.Set(kIdAssoc, DrPropRowDef::kAssoc, u"PROP_HATCH_ASSOC", IsAssociative() ? 0 : kRowReadOnly);
            CurveYesNoChoices(def);
            return true;
        case 6: def.Set(kIdArea, DrPropRowDef::kEdit, u"PROP_AREA", kRowReadOnly); return true;
        default: return false;
    }
}

namespace {

using H = DrDbHatch;

// Dash k of the selected pattern line (SelectPatternLine).
template <int K>
constexpr DrPropEntry<H> DashRow() {
    return {kIdLineDash1 + K, DrPropForm::kNumber, [](H&) { return H::SelectedPatternLine().dash[K]; }, nullptr,
            kPropRowNoText};
}

// The hatch's values and the texts of scale, angle, association and area.
// Typed texts store scale and angle without a report and regenerate the
// lines, so SetPropText keeps them; the selected pattern line is read as
// values only.
const DrPropEntry<H> kHatchProps[] = {
    {kIdScale, DrPropForm::kLength, [](H& h) { return h.GetScale(); },
     [](H& h, double v) { return h.SetScale(v) ? 1 : 0; }, kPropRowNoParse},
    {kIdAngle, DrPropForm::kAngle, [](H& h) { return h.GetAngle(); }, PropSetTaken<H, &H::SetAngle>, kPropRowNoParse},
    {kIdSize, DrPropForm::kNumber, [](H& h) { return h.GetPatternSize(); }, nullptr, kPropRowNoText},
    // Association can only be dropped, a pattern only made solid.
    {kIdAssoc, DrPropForm::kFlag, [](H& h) { return h.IsAssociative() ? 1.0 : 0.0; },
     [](H& h, double v) {
         if (v != 0.0) return 0;
         h.DropAssociation();
         return 1;
     },
     kPropRowNoParse},
    {kIdSolid, DrPropForm::kFlag, [](H& h) { return h.IsSolid() ? 1.0 : 0.0; },
     [](H& h, double v) {
         if (v == 0.0) return 0;
         h.SetSolid();
         return 1;
     },
     kPropRowNoText},
    {kIdCustom, DrPropForm::kFlag, [](H& h) { return h.HasCustomPattern() ? 1.0 : 0.0; }, nullptr, kPropRowNoText},
    {kIdLinks, DrPropForm::kInt, [](H& h) { return double(h.GetLinkCount()); }, nullptr, kPropRowNoText},
    {kIdPoints, DrPropForm::kInt, [](H& h) { return double(h.GetPointCount()); }, nullptr, kPropRowNoText},
    {kIdLoops, DrPropForm::kInt, [](H& h) { return double(h.GetLoopCount()); }, nullptr, kPropRowNoText},
    {kIdLines, DrPropForm::kInt, [](H& h) { return double(h.GetPatternLineCount()); }, nullptr, kPropRowNoText},
    {kIdArea, DrPropForm::kLength, [](H& h) { return h.GetArea(); }, nullptr},
    {kIdLineAngle, DrPropForm::kNumber, [](H&) { return H::SelectedPatternLine().angle; }, nullptr, kPropRowNoText},
    {kIdLineAngle + 1, DrPropForm::kNumber, [](H&) { return H::SelectedPatternLine().x; }, nullptr, kPropRowNoText},
    {kIdLineAngle + 2, DrPropForm::kNumber, [](H&) { return H::SelectedPatternLine().y; }, nullptr, kPropRowNoText},
    {kIdLineAngle + 3, DrPropForm::kNumber, [](H&) { return H::SelectedPatternLine().dx; }, nullptr, kPropRowNoText},
    {kIdLineAngle + 4, DrPropForm::kNumber, [](H&) { return H::SelectedPatternLine().dy; }, nullptr, kPropRowNoText},
    {kIdLineCount, DrPropForm::kInt, [](H&) { return double(H::SelectedPatternLine().n); }, nullptr, kPropRowNoText},
    DashRow<0>(),
    DashRow<1>(),
    DashRow<2>(),
    DashRow<3>(),
    DashRow<4>(),
    DashRow<5>(),
    DashRow<6>(),
    DashRow<7>(),
};

}  // namespace

bool DrDbHatch::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    switch (id) {
        case kIdName: CopyText(GetPatternName(), out, capacity); return true;
        case kIdAlpha: PropIntText(GetFillAlpha(), out, capacity); return true;
        default: return PropTableText(*this, kHatchProps, id, SettingsOf(*this), out, capacity);
    }
}

bool DrDbHatch::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    switch (id) {
        case kIdName:
            if (!*text) {
                SetSolid();
            } else if (!GetCurrentHatchPatternFile().empty()) {
                std::vector<char16_t> buffer(kHatchPatternTextCapacity);
                if (ReadHatchPattern(GetCurrentHatchPatternFile().c_str(), text, buffer.data(), buffer.size())) {
                    ParsePattern(buffer.data());
                    SetPatternName(text);
                }
            }
            break;
        case kIdScale: {
            const double v = PropParseNumber(text);
            if (v > 0.0) m_scale = v;
            break;
        }
        case kIdAngle: m_angle = NormalizeAngle(PropParseDirectionNormalized(SettingsOf(*this), text)); break;
        case kIdAssoc: DropAssociation(); return true;
        case kIdAlpha: SetFillAlpha(PropParseInt(text)); return true;
        default: return false;
    }
    GenerateLines();
    return true;
}

bool DrDbHatch::GetPropValue(int id, DrPropValue& sl) {
    switch (id) {
        case kIdName: sl.SetString(GetPatternName()); return true;
        case kIdText: return GetPatternText(sl.stringValue);
        default: return EntTableGetValue(*this, kHatchProps, id, sl);
    }
}

int DrDbHatch::SetPropValue(int id, const DrPropValue& sl) {
    if (id == kIdSelect) return SelectPatternLine(sl.intValue) ? 1 : 0;
    return EntTableSetValue(*this, kHatchProps, id, sl);
}
