// Property handlers of status bars (501-507), fonts (601-607), paint images
// (4001, 4401, 4404, 4406), multipolygons (631-638), grid transforms
// (1882-1889), road-plan vertices (10041-10060) and terrain triangles
// (731-800), the command objects' 2001-2050 (answered by the commands
// layer), and the installation of every handler of this folder into the
// dispatcher.
#include "api/objects/ObjectProps.h"

#include <string>

#include "api/DrPropDispatch.h"
#include "api/DrPropValue.h"
#include "api/paint/CMpgon.h"
#include "api/transforms/GridTransforms.h"
#include "base/CWvObject.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandProps.h"
#include "database/props/DrPropSlots.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "tin/CTinPoint.h"
#include "tin/CTinTrian.h"
#include "view/CPaintObjects.h"
#include "view/panels/DrStatbar.h"

namespace {

// Property ids of the status bar, a font and a paint image.
enum : int {
    kStatbarPropHeight = 501,
    kStatbarPropFontFace = 502,
    kStatbarPropFontHeight = 503,
    kStatbarPropTextTop = 504,
    kStatbarPropTextColor = 505,
    kStatbarPropBackColor = 506,
    kStatbarPropLineColor = 507,
    kFontPropFile = 601,
    kFontPropName = 602,
    kFontPropEngineFont = 603,
    kFontPropUnits = 604,
    kFontPropOutline = 605,
    kFontPropTrueType = 606,
    kFontPropGlyphCount = 607,
    kPaintImagePropKey = 4001,
    kPaintImagePropName = 4401,
    kPaintImagePropWidth = 4404,
    kPaintImagePropHeight = 4406,
};

constexpr uint16_t kFontTag = 3241;

DrPropSlots& Slots() { return PropSlots(); }

// Fills both slots, so the value can be read back as a bool or as an int.
bool PutBool(bool value) {
    Slots().boolValue = value;
    Slots().intValue = value ? 1 : 0;
    return true;
}

bool PutDouble(double value) {
    Slots().doubleValue = value;
    return true;
}

// An int put through the int slot (a bool put gives 0 or 1).
bool TakeInt(int kind, int32_t& value) {
    if (kind == kPropInt) value = Slots().intValue;
    else if (kind == kPropBool) value = Slots().boolValue ? 1 : 0;
    else return false;
    return true;
}

// ---- Status bars ----

bool StatbarGet(void* handle, int id, int) {
    DrStatbar* b = DrStatbar::FromHandle(handle);
    if (!b) return false;
    DrPropSlots& s = Slots();
    switch (id) {
    case kStatbarPropHeight: s.intValue = b->m_nHeight; return true;
    case kStatbarPropFontFace: s.SetString(b->GetFontFace()); return true;
    case kStatbarPropFontHeight: s.intValue = b->m_nFontHeight; return true;
    case kStatbarPropTextTop: s.intValue = b->m_nTextTop; return true;
    case kStatbarPropTextColor: s.intValue = int32_t(b->m_clrText); return true;
    case kStatbarPropBackColor: s.intValue = int32_t(b->m_clrBack); return true;
    case kStatbarPropLineColor: s.intValue = int32_t(b->m_clrLine); return true;
    default: return false;
    }
}

bool StatbarPut(void* handle, int id, int kind) {
    DrStatbar* b = DrStatbar::FromHandle(handle);
    if (!b) return false;
    // Handled before TakeInt, which would refuse a string. At most 31 units are accepted, 32 with
    // the terminator.
    if (id == 502) {
        if (kind != kPropString || std::char_traits<char16_t>::length(Slots().stringValue) > 31) return false;
        b->SetFontFace(Slots().stringValue);
        return true;
    }
    int32_t v = 0;
    if (!TakeInt(kind, v)) return false;
    switch (id) {
    case kStatbarPropHeight:
        // The smallest bar height accepted is 6; a refused value leaves the old height in place.
        if (v <= 5) return false;
        b->m_nHeight = v;
        return true;
    case kStatbarPropFontHeight:
        if (v == 5) return false;
        b->m_nFontHeight = v;
        return true;
    case kStatbarPropTextTop: b->m_nTextTop = v; return true;
    // Colours travel through the signed int slot as a bit pattern; the casts here and in
    // StatbarGet undo each other.
    case kStatbarPropTextColor: b->m_clrText = os::COLORREF(v); return true;
    case kStatbarPropBackColor: b->m_clrBack = os::COLORREF(v); return true;
    case kStatbarPropLineColor: b->m_clrLine = os::COLORREF(v); return true;
    default: return false;
    }
}

// ---- Fonts and font catalogue entries ----

bool FontGet(void* handle, int id, int) {
    auto* object = static_cast<CWvObject*>(handle);
    DrPropSlots& s = Slots();
    if (object->m_tag == DrAvaFont::kTag) {
        auto* entry = static_cast<DrAvaFont*>(object);
        switch (id) {
        case kFontPropFile: s.SetString(entry->m_fileName); return true;
        case kFontPropName: s.SetString(entry->m_fontName); return true;
        // The two kinds exclude each other: 0 answers true here, 1 answers true for TrueType, and
        // another value would answer false to both.
        case kFontPropEngineFont: return PutBool(entry->m_kind == 0);
        case kFontPropTrueType: return PutBool(entry->m_kind == 1);
        default: return false;
        }
    }
    // Units, outline and glyph count are answered for loaded fonts but not for catalogue entries,
    // which carry no case for them above.
    if (object->m_tag != kFontTag) return false;
    auto* font = static_cast<CWvFont*>(object);
    switch (id) {
    case kFontPropFile: s.SetString(font->m_path); return true;
    case kFontPropName: s.SetString(font->m_name); return true;
    case kFontPropEngineFont: return PutBool(font->m_winFont == 0);
    case kFontPropUnits: return PutDouble(font->m_units);
    case kFontPropOutline: return PutBool(font->m_outline != 0);
    case kFontPropTrueType: return PutBool(font->m_pointFlags != 0);
    case kFontPropGlyphCount: s.intValue = int32_t(font->m_glyphCount); return true;
    default: return false;
    }
}

// ---- Multipolygons and grid transforms ----

bool MpgonGet(void* handle, int id, int) {
    CMpgon* m = MpgonFromHandle(handle);
    double v = 0.0;
    // The chain stops at the first failure, so an unknown handle or id leaves the double slot
    // unchanged.
    return m && GetMpgonExtentProperty(*m, id, v) && PutDouble(v);
}

bool GridGet(void* handle, int id, int) {
    DrGridTrans* g = GridFromHandle(handle);
    double v = 0.0;
    if (!g || !GetGridProperty(*g, id, v)) return false;
    Slots().doubleValue = v;
    // The int slot gets the value truncated toward zero: 2.9 reads as 2.
    Slots().intValue = int32_t(v);
    return true;
}

// ---- Paint images ----

bool PaintImageGet(void* handle, int id, int) {
    // The handle is an untyped CWvObject pointer, so it is cast to that base first and then down.
    // Casting straight to the derived class would give a wrong address if the base were not at its
    // start.
    auto* image = static_cast<CPaintImage*>(static_cast<CWvObject*>(handle));
    DrPropSlots& s = Slots();
    switch (id) {
    case kPaintImagePropKey: s.intValue = int32_t(image->GetKey()); return true;
    case kPaintImagePropName: s.SetString(image->m_szName); return true;
    case kPaintImagePropWidth: s.intValue = image->m_dib.GetWidth(); return true;
    case kPaintImagePropHeight: s.intValue = int32_t(image->m_dib.GetRowCount()); return true;
    default: return false;
    }
}

// ---- Road-plan vertices ----

bool RPlanVertexGet(void* handle, int id, int) {
    auto* v = static_cast<DrRPlanRec*>(static_cast<CWvObject*>(handle));
    double value = 0.0;
    // A vertex without a plan has no values to give, since the calculation needs the plan as well
    // as the vertex.
    return v->plan && RPlanVertexValue(*v->plan, *v, id, value) && PutDouble(value);
}

// ---- Terrain triangles ----

bool TriangleGet(void* handle, int id, int) {
    // The cast goes straight to CTinTrian, with no base in between, so the handle must have been
    // made from a CTinTrian pointer. There is no tag or null check here.
    auto* t = static_cast<CTinTrian*>(handle);
    DrPropSlots& s = Slots();
    TinTriangle& r = t->Rec();
    if (id == 731) {
        s.intValue = int32_t(r.index);
        return true;
    }
    if (id >= 732 && id <= 734) {
        // Hands out the corner points 0 to 2 as handles. A missing corner still answers true, with
        // a null handle, whereas its coordinates below are refused.
        s.handleValue = r.p[id - 732];
        return true;
    }
    if (id >= 735 && id <= 743) {
        // Three ids per corner, in the order x, y, z. Id 739 gives 4, so corner 4 / 3 = 1 and
        // coordinate 4 % 3 = 1, the y of the second corner.
        const CTinPoint* p = r.p[(id - 735) / 3];
        if (!p) return false;
        const double xyz[3] = {p->x, p->y, p->z};
        return PutDouble(xyz[(id - 735) % 3]);
    }
    // 744-750 the plane and the normal's x and y (its z follows from them),
    // 751-756 the extents, 757-759 their sizes.
    if (id >= 744 && id <= 759) {
        const TinTriGeometry g = r.Geometry();
        // The order of this array is the order of the ids from 744. Id 751 reads index 7, xmin,
        // and 755 reads index 11, zmin; inserting or moving an entry would shift the properties.
        const double geometry[13] = {g.x0,   g.y0,   g.z0,   g.A,    g.B,    g.nx,  g.ny,
                                     g.xmin, g.ymin, g.xmax, g.ymax, g.zmin, g.zmax};
        const double sizes[3] = {g.xmax - g.xmin, g.ymax - g.ymin, g.zmax - g.zmin};
        // Must come before the other return: 757 - 744 is 13, one past the end of geometry.
        if (id >= 757) return PutDouble(sizes[id - 757]);
        return PutDouble(geometry[id - 744]);
    }
    if (id == 760) {
        s.intValue = r.marks;
        return true;
    }
    if (id == 761) return PutBool((r.marks & 1) != 0);
    return false;
}

// Just the marks can be changed; the corners and the geometry are read-only through properties.
bool TrianglePut(void* handle, int id, int kind) {
    auto* t = static_cast<CTinTrian*>(handle);
    int32_t v = 0;
    if (!TakeInt(kind, v)) return false;
    TinTriangle& r = t->Rec();
    if (id == 760) {
        // Keeps the low eight bits, so 257 is stored as 1.
        r.marks = uint8_t(v);
        return true;
    }
    if (id == 761) {
        // Changes bit 0 and keeps the others: marks of 6 become 7 when set and 6 again when
        // cleared.
        r.marks = uint8_t(v ? (r.marks | 1) : (r.marks & ~1));
        return true;
    }
    return false;
}

// The dispatcher has checked the command tag; the object is a command.
CBaseCmd* AsCommand(void* object) { return dynamic_cast<CBaseCmd*>(static_cast<CWvObject*>(object)); }

bool CommandGet(void* object, int id, int) {
    CBaseCmd* command = AsCommand(object);
    // A command's answer passes through a DrPropValue instead of being written to the slots here.
    // An object that is not a command is refused because the dynamic cast yields null.
    return command && SlotsAnswer([&](DrPropValue& v) { return GetCommandProp(*command, id, v); });
}

bool CommandPut(void* object, int id, int kind) {
    CBaseCmd* command = AsCommand(object);
    return command && PutCommandProp(*command, id, SlotsPut(kind));
}

}  // namespace

// Fills the dispatcher's table with pairs of a get and a put handler. A null second entry marks a
// kind without a put handler, so its values can only be read. The panel and extended-data handlers
// are defined beside their own exports.
void RegisterObjectProps() {
    DrPropHandlers& h = PropHandlers();
    h.statusBar = {&StatbarGet, &StatbarPut};
    h.font = {&FontGet, nullptr};
    h.multipolygon = {&MpgonGet, nullptr};
    h.gridTransform = {&GridGet, nullptr};
    h.rplanVertex = {&RPlanVertexGet, nullptr};
    h.paintImage = {&PaintImageGet, nullptr};
    h.tinTriangle = {&TriangleGet, &TrianglePut};
    h.xdataBuilder = {&XDataPropGet, &XDataPropPut};
    h.panels = {&PanelPropGet, &PanelPropPut};
    h.command = {&CommandGet, &CommandPut};
}
