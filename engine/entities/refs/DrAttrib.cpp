/*
 * Holds one attribute's tag, value and link to its definition, and answers property queries for
 * it. Both texts pass through the same normalizing and cutting whether they come from the
 * constructor or a setter. The tag and value are answered from the object itself; every other
 * property is read from the linked definition, so it is unavailable until SetDef has run.
 */
#include "entities/refs/DrAttrib.h"

#include "database/props/Color.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/props/DrPropValue.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/RefKit.h"

DrAttrib::DrAttrib(const char16_t* tag, const char16_t* value)
    : CWvObject(0, 0, kAttribTag), m_tagText(RefNormalizeTag(tag)), m_value(RefCutText(value)) {}

void DrAttrib::SetTag(const char16_t* text) { m_tagText = RefNormalizeTag(text); }

// Null is refused and leaves the old value; an empty text is accepted.
bool DrAttrib::SetValue(const char16_t* text) {
    if (!text) return false;
    m_value = RefCutText(text);
    return true;
}

// Unlinking with null keeps the tag, so the definition can be found again by it.
void DrAttrib::SetDef(DrDbAttdef* def) {
    m_def = def;
    if (def) m_tagText = def->GetTag();
}

// The offset and the layout results stay this object's own.
void DrAttrib::CopyFrom(const DrAttrib& other) {
    m_tagText = other.m_tagText;
    m_value = other.m_value;
    m_def = other.m_def;
}

bool DrAttrib::IsVisible() const { return m_def && !m_def->IsInvisible(); }
bool DrAttrib::IsLocked() const { return m_def && m_def->IsLockedPosition(); }

bool DrAttrib::GetGripPoint(CGePoint& out) const {
    if (!m_def) return false;
    const CGePoint p = m_def->GetPosition();
    out = {p.x + m_offset.x, p.y + m_offset.y};
    return true;
}

namespace {

// The definition's values an attribute answers for (its own are 5501-5519).
enum : int {
    kIdDefColor = 5521,
    kIdDefLayer = 5522,
    kIdDefLinetype = 5523,
    kIdDefLtScale = 5524,
    kIdDefWidth = 5525,
};

// The colour of the int slot: special values give the default colour, an
// index colour its palette RGB, an RGB colour its low 24 bits.
int32_t ColorSlotValue(int32_t color) {
    switch (color) {
    case kColorByBlock:
    case kColorForeground:
    case kColorByLayer:
    case kColorByColor:
    case kColorBackground: return kDefaultColorRGB;
    default: break;
    }
    // The low nine bits are the palette index: 0x80000005 is negative and gives entry 5.
    if (color < 0) return GetPaletteEntry(color & 0x1FF);
    return color & 0xFFFFFF;
}

}  // namespace

bool DrAttrib::GetPropValue(int id, DrPropValue& s) const {
    // The tag and value come before the link test, so an unlinked attribute still answers for
    // them.
    if (id == 5503) {
        s.SetString(m_tagText);
        return true;
    }
    if (id == 5505) {
        s.SetString(m_value);
        return true;
    }
    if (!m_def) return false;
    switch (id) {
    case kIdDefColor: {
        char16_t text[kColorTextCapacity];
        ColorToString(m_def->GetColor(), text, kColorTextCapacity);
        s.SetString(text);
        // The colour is given both as text and as a number.
        s.intValue = ColorSlotValue(m_def->GetColor());
        return true;
    }
    case kIdDefLayer: s.SetString(m_def->GetLayer() ? m_def->GetLayer()->GetName() : u""); return true;
    case kIdDefLinetype: s.SetString(m_def->GetLinetype() ? m_def->GetLinetype()->GetName() : u""); return true;
    case kIdDefLtScale: s.doubleValue = m_def->GetLinetypeScale(); return true;
    case kIdDefWidth: s.intValue = m_def->GetWidth(); return true;
    default: return id >= 5501 && id <= 5519 && m_def->GetPropValue(id, s);
    }
}

bool DrAttrib::SetPropValue(int id, const DrPropValue& v) {
    if (id != 5505) return false;
    return SetValue(v.Text());
}
