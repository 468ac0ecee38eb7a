/*
 * Keeps one layer's appearance as seen in one viewport, starting as a copy of the layer and then
 * changed on its own. Values arrive and leave through GetProp and SetProp under the layer record's
 * property ids, so a caller can treat a state like the layer itself. Write and Read store the
 * state with ids in place of pointers, and Read turns the ids back into records of the given
 * drawing. Layer and linetype are plain pointers to table records that the state does not delete.
 */
#include "entities/viewport/DrVpLayer.h"

#include <algorithm>

#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/props/Color.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrLayerPropIds.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"

namespace {

// Looks a record up by id and checks its type before the cast. A null drawing or a missing table
// leaves o null, and m_type is read only after IsTableRecord has accepted the object.
DrDbTableRecord* FindRecord(DrDrawing* drawing, int32_t tableType, uint64_t id) {
    DrDbSymbolTable* table = drawing ? drawing->GetTable(tableType) : nullptr;
    CWvObject* o = table ? table->FindById(id) : nullptr;
    if (!DrDbTableRecord::IsTableRecord(o) || o->m_type != tableType) return nullptr;
    return static_cast<DrDbTableRecord*>(o);
}

// Gives one colour in the form chosen by which: 0 text, 1 index, otherwise RGB. In the index form
// a negative colour counts as indexed, and boolValue tells the caller so; for any other colour
// boolValue is false and intValue 0.
bool GetColorProp(int which, int32_t color, DrPropValue& slots) {
    switch (which) {
    case 0: {
        char16_t text[kColorTextCapacity];
        ColorToString(color, text, kColorTextCapacity);
        slots.SetString(text);
        return true;
    }
        case 1:
            slots.boolValue = color < 0;
            slots.intValue = color < 0 ? ColorToIndex(color) : 0;
            return true;
        default: slots.intValue = color & 0xFFFFFF; return true;
    }
}

}  // namespace

DrVpLayer::DrVpLayer() : CWvObject(0, 0, 0), m_color(kColorByBlock), m_fillColor(kColorByBlock) {}

// The state takes the layer's id as its own. Colours, width and on state are copied, so later
// changes to the layer do not reach it; the linetype record itself is shared.
DrVpLayer::DrVpLayer(DrDbLayer& layer)
    : CWvObject(layer.m_id, 0, 0),
      m_layer(&layer),
      m_on(layer.IsOn() ? 1 : 0),
      m_color(layer.GetColor()),
      m_fillColor(layer.GetFillColor()),
      m_linetype(layer.GetLinetype()),
      m_width(layer.GetLineWeight()) {}

// The name is searched in the drawing of the state's layer, so a state without a layer answers
// false. On failure the previous linetype stays.
bool DrVpLayer::SetLinetypeByName(const char16_t* name) {
    DrDrawing* drawing = m_layer ? m_layer->GetDrawing() : nullptr;
    DrDbSymbolTable* linetypes = drawing ? drawing->GetTable(kTableLinetype) : nullptr;
    DrDbTableRecord* r = linetypes ? linetypes->FindByName(name) : nullptr;
    if (!r) return false;
    m_linetype = r;
    return true;
}

bool DrVpLayer::SetColorFromText(const char16_t* text) { return ParseColor(text, false, m_color); }
bool DrVpLayer::SetFillColorFromText(const char16_t* text) { return ParseColor(text, false, m_fillColor); }

void DrVpLayer::SetColorFromInt(int32_t v, bool isIndex) {
    if (isIndex) IndexToColor(v, m_color);
    else m_color = v & 0xFFFFFF;
}

void DrVpLayer::SetFillColorFromInt(int32_t v, bool isIndex) {
    if (isIndex) IndexToColor(v, m_fillColor);
    else m_fillColor = v & 0xFFFFFF;
}

bool DrVpLayer::GetProp(int id, DrPropValue& slots) {
    switch (id) {
    case kLayerPropColorText:
    case kLayerPropColorIndex:
    // The subtraction needs text, index and RGB ids in consecutive order: 4102 - 4101 = 1 asks for
    // the index form.
    case kLayerPropColorRgb: return GetColorProp(id - kLayerPropColorText, m_color, slots);
    case kLayerPropFillColorText:
    case kLayerPropFillColorIndex:
    case kLayerPropFillColorRgb: return GetColorProp(id - kLayerPropFillColorText, m_fillColor, slots);
    case kLayerPropLinetype:
        slots.handleValue = m_linetype;
        slots.SetString(m_linetype ? m_linetype->GetName() : u"");
        return true;
    case kLayerPropLineWeight: slots.intValue = m_width; return true;
    case kLayerPropOn: slots.boolValue = m_on != 0; return true;
    default: return false;
    }
}

// Text forms and linetypes can fail and then answer false. The index forms answer true even for an
// index that IndexToColor does not take and that leaves the colour as it was.
bool DrVpLayer::SetProp(int id, const DrPropValue& slots) {
    switch (id) {
    case kLayerPropColorText: return SetColorFromText(slots.Text());
    case kLayerPropColorIndex: SetColorFromInt(slots.intValue, true); return true;
    case kLayerPropColorRgb: SetColorFromInt(slots.intValue, false); return true;
    case kLayerPropFillColorText: return SetFillColorFromText(slots.Text());
    case kLayerPropFillColorIndex: SetFillColorFromInt(slots.intValue, true); return true;
    case kLayerPropFillColorRgb: SetFillColorFromInt(slots.intValue, false); return true;
    case kLayerPropLinetype: {
        // A linetype comes either by name or as a record handle, so the kind decides which field
        // of the value is read.
        if (slots.kind == kPropString) return SetLinetypeByName(slots.Text());
        if (slots.kind != kPropHandle) return false;
        auto* o = static_cast<CWvObject*>(slots.handleValue);
        if (!DrDbTableRecord::IsTableRecord(o) || o->m_type != kTableLinetype) return false;
        m_linetype = static_cast<DrDbTableRecord*>(o);
        return true;
    }
    case kLayerPropLineWeight: m_width = slots.intValue; return true;
    case kLayerPropOn: SetOn(slots.boolValue); return true;
    default: return false;
    }
}

// The order and widths of the fields must match Read. A width of 40000 is stored as 32767.
void DrVpLayer::Write(CWvStream& stream) const {
    WriteObjectId(stream, m_id);
    stream.WriteByte(m_on ? 1 : 0);
    stream.WriteInt32(m_color);
    stream.WriteInt32(m_fillColor);
    WriteObjectId(stream, m_linetype ? m_linetype->m_id : 0);
    // The record keeps 16 bits; a wider value is saturated so that it reads
    // back as the nearest one it can hold.
    stream.WriteInt16(int16_t(std::clamp<int32_t>(m_width, INT16_MIN, INT16_MAX)));
}

bool DrVpLayer::Read(CWvStream& stream, DrDrawing* drawing) {
    const uint64_t layerId = ReadObjectId(stream);
    const uint8_t on = stream.ReadByte();
    const int32_t color = stream.ReadInt32();
    const int32_t fillColor = stream.ReadInt32();
    const uint64_t linetypeId = ReadObjectId(stream);
    const int16_t width = stream.ReadInt16();
    // All fields are read before this one test, and members are assigned only after the lookups
    // succeed, so a failed Read leaves the state unchanged.
    if (stream.HasError()) return false;
    DrDbTableRecord* layer = FindRecord(drawing, kTableLayer, layerId);
    DrDbTableRecord* linetype = linetypeId ? FindRecord(drawing, kTableLinetype, linetypeId) : nullptr;
    // A linetype id of 0 means none and passes; a nonzero id without a record is an error.
    if (!layer || (linetypeId && !linetype)) {
        stream.SetError();
        return false;
    }
    m_id = layerId;
    m_layer = static_cast<DrDbLayer*>(layer);
    m_on = on ? 1 : 0;
    m_color = color;
    m_fillColor = fillColor;
    m_linetype = linetype;
    m_width = width;
    return true;
}
