// Property rows, texts and values of the hatch entity.
#include <vector>

#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "geometry/GeAngle.h"
#include "entities/basic/DrBasicCreate.h"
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

bool DrDbHatch::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& st = SettingsOf(*this);
    switch (id) {
        case kIdName: CopyText(GetPatternName(), out, capacity); return true;
        case kIdScale: PropLengthText(st, m_scale, out, capacity); return true;
        case kIdAngle: PropAngleText(st, m_angle, out, capacity); return true;
        case kIdAssoc: PropIntText(IsAssociative() ? 1 : 0, out, capacity); return true;
        case kIdAlpha: PropIntText(GetFillAlpha(), out, capacity); return true;
        case kIdArea: PropLengthText(st, m_area, out, capacity); return true;
        default: return false;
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
    if (id < kEntPropClassFirst) return GetBaseProp(id, sl);
    const DrHatchPatLine& sel = SelectedPatternLine();
    switch (id) {
        case kIdName: sl.SetString(GetPatternName()); return true;
        case kIdText: return GetPatternText(sl.stringValue);
        case kIdScale: sl.doubleValue = m_scale; return true;
        case kIdAngle: sl.doubleValue = m_angle; return true;
        case kIdSize: sl.doubleValue = m_patternSize; return true;
        case kIdAssoc: sl.boolValue = IsAssociative(); return true;
        case kIdSolid: sl.boolValue = IsSolid(); return true;
        case kIdCustom: sl.boolValue = HasCustomPattern(); return true;
        case kIdLinks: sl.intValue = GetLinkCount(); return true;
        case kIdPoints: sl.intValue = GetPointCount(); return true;
        case kIdLoops: sl.intValue = GetLoopCount(); return true;
        case kIdLines: sl.intValue = GetPatternLineCount(); return true;
        case kIdArea: sl.doubleValue = m_area; return true;
        case kIdLineAngle: sl.doubleValue = sel.angle; return true;
        case kIdLineAngle + 1: sl.doubleValue = sel.x; return true;
        case kIdLineAngle + 2: sl.doubleValue = sel.y; return true;
        case kIdLineAngle + 3: sl.doubleValue = sel.dx; return true;
        case kIdLineAngle + 4: sl.doubleValue = sel.dy; return true;
        case kIdLineCount: sl.intValue = sel.n; return true;
        default:
            if (id >= kIdLineDash1 && id <= kIdLineDash8) {
                sl.doubleValue = sel.dash[id - kIdLineDash1];
                return true;
            }
            return false;
    }
}

int DrDbHatch::SetPropValue(int id, const DrPropValue& sl) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, sl);
    switch (id) {
        case kIdScale: return SetScale(sl.doubleValue) ? 1 : 0;
        case kIdAngle: SetAngle(sl.doubleValue); return 1;
        case kIdAssoc:
            if (sl.boolValue) return 0;
            DropAssociation();
            return 1;
        case kIdSolid:
            if (!sl.boolValue) return 0;
            SetSolid();
            return 1;
        case kIdSelect: return SelectPatternLine(sl.intValue) ? 1 : 0;
        default: return 0;
    }
}
