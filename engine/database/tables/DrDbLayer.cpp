/*
 * Keeps a layer's colours, linetype, line weight and flag bits, and the ways they are set, copied,
 * stored and reached as numbered properties. Colours coming from the constructor, the setters, the
 * stream or a property pass through NoLayerColor, so a stored colour does not refer back to a
 * layer or block. Switching on or off and renaming notify the drawing through RaiseEvent, while
 * the other flag setters stay silent. A name set as a property goes back to the layer table, which
 * checks that it is free. Clear works on the entities of blocks instead, and deselects them before
 * it deletes them.
 */
#include "database/tables/DrDbLayer.h"

#include "base/CWvStream.h"
#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrLayerPropIds.h"
#include "database/tables/DrLayerPropRedirect.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrRecordPropIds.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"

namespace {

// Layers of older files take their line colour as the fill colour.
constexpr int32_t kVersionFillColor = 109;

int32_t NoLayerColor(int32_t color) {
    return (color == kColorByLayer || color == kColorByBlock) ? kColorForeground : color;
}

// What a colour shows as plain RGB: palette colours their palette value,
// special colours the engine's default colour.
int32_t ColorAsRGB(int32_t color) {
    // Colours of zero and above are already RGB; negative values hold palette indexes and the
    // special colours, so the sign decides first.
    if (color >= 0) return color;
    if (IsIndexColor(color) && !IsSpecialColor(color)) return GetPaletteEntry(ColorToIndex(color));
    return kDefaultColorRGB;
}

}  // namespace

DrDbLayer::DrDbLayer()
    : DrDbTableRecord(nullptr, kTableLayer),
      m_color(kColorForeground),
      m_fillColor(kColorForeground),
      m_linetype(nullptr),
      m_lineWeight(-3),
      m_savedOn(1) {}

DrDbLayer::DrDbLayer(DrDrawing* drawing, int32_t color, DrDbTableRecord* linetype, int32_t lineWeight)
    : DrDbTableRecord(drawing, kTableLayer),
      m_color(NoLayerColor(color)),
      m_fillColor(NoLayerColor(color)),
      m_linetype(linetype),
      m_lineWeight(lineWeight),
      m_savedOn(0) {
    // With the flag word at zero the layer starts on, unlocked, printed and snapping, because the
    // off, no-print and no-snap bits are stored inverted.
    SetFlags(0);
}

DrDbLayer::~DrDbLayer() = default;

// A layer without a drawing, such as a layer-state entry, raises no event.
void DrDbLayer::RaiseEvent(int32_t propId) const {
    if (DrDrawing* d = GetDrawing()) d->OnLayerEvent(propId);
}

void DrDbLayer::OnRename(const char16_t* name) {
    // Only the exact one-character name "0" makes a layer standard; "00" does not. The bit is only
    // added here, so a later different name would not clear it.
    if (name && name[0] == u'0' && name[1] == 0) SetFlags(GetFlags() | kLayerFlagStandard);
    RaiseEvent(4002);
}

void DrDbLayer::SetOn(bool on) {
    // The event goes out even when the layer already had the wanted state.
    SetBit(kLayerFlagOff, !on);
    RaiseEvent(4115);
}

void DrDbLayer::SetColor(int32_t color) { m_color = NoLayerColor(color); }
void DrDbLayer::SetFillColor(int32_t color) { m_fillColor = NoLayerColor(color); }

bool DrDbLayer::IsCurrent() const {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* table = d ? d->GetTable(kTableLayer) : nullptr;
    return table && table->GetCurrentRecord() == this;
}

bool DrDbLayer::MakeCurrent() {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* table = d ? d->GetTable(kTableLayer) : nullptr;
    if (!table) return false;
    table->SetCurrentRecord(this);
    return true;
}

// The linetype is copied as a bare pointer to a record of the source's drawing. A caller that
// copies between drawings must replace it afterwards, as ImportLayer does.
void DrDbLayer::CopyProps(const DrDbLayer& source) {
    m_color = source.m_color;
    m_fillColor = source.m_fillColor;
    m_linetype = source.m_linetype;
    m_lineWeight = source.m_lineWeight;
    m_valueA = source.m_valueA;
    m_valueB = source.m_valueB;
}

// The result is a stand-alone duplicate with the same id, saved state and scratch values; the
// entity bucket is not copied. Flags follow the name, so the source's flags are what remains.
void DrDbLayer::CopyAll(const DrDbLayer& source) {
    CopyBase(source);
    SetName(source.GetName());
    SetFlags(source.GetFlags());
    m_id = source.m_id;
    CopyProps(source);
    m_savedOn = source.m_savedOn;
    m_scratchValue = source.m_scratchValue;
    m_scratchCount = source.m_scratchCount;
}

void DrDbLayer::Clear(DrDbBlock* block) {
    if (!block) {
        DrDrawing* d = GetDrawing();
        DrDbSymbolTable* blocks = d ? d->GetTable(kTableBlock) : nullptr;
        if (!blocks) return;
        // A null block means the whole drawing: the method calls itself once for each block
        // record, and each of those calls takes the path below.
        for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            Clear(static_cast<DrDbBlock*>(r));
        return;
    }
    CWvList& list = block->GetEntityList();
    bool any = false;
    for (CWvObject* o = list.GetHead(); o; o = o->m_next) {
        auto* e = static_cast<DrDbEntity*>(o);
        const bool mine = e->GetLayer() == this;
        // The flag is written for every entity, not just those on this layer, so marks left from
        // earlier use cannot send the wrong entity to deletion in the second pass.
        e->SetFlag(kEntFlagPicked, mine);
        any = any || mine;
    }
    if (!any) return;
    // The selection must not keep pointers to the entities that go.
    DrSelSet& selection = block->GetSelSet();
    bool unselected = false;
    for (CWvObject* o = list.GetHead(); o; o = o->m_next) {
        auto* e = static_cast<DrDbEntity*>(o);
        if (!e->HasFlag(kEntFlagPicked)) continue;
        // SetSelected must stand before the "or": with the operands swapped, the first successful
        // deselection would short-circuit the rest and leave entities selected.
        unselected = selection.SetSelected(e, false) || unselected;
        // Clearing the id only marks the entity, which keeps the list intact during the walk;
        // DeleteZeroIds removes the marked ones in one go at the end.
        o->ClearId();
    }
    // Grips are rebuilt only when the selection really changed and had grips to show, and before
    // the entities are deleted.
    if (unselected && selection.GetGripCount() > 0) selection.BuildGrips(selection.IsBoxMode());
    list.DeleteZeroIds();
}

bool DrDbLayer::WriteToStream(CWvStream& stream) {
    // The order and widths of these fields are the file format and must match ReadFromStream. The
    // linetype goes out as its id, and the line weight is narrowed to 16 bits. Saved state,
    // scratch values and bucket are not stored here.
    WriteBase(stream);
    stream.WriteInt32(m_color);
    stream.WriteInt32(m_fillColor);
    stream.WriteInt64(int64_t(m_linetype ? m_linetype->m_id : 0));
    stream.WriteInt16(int16_t(m_lineWeight));
    stream.WriteDouble(m_valueA);
    stream.WriteDouble(m_valueB);
    return !stream.HasError();
}

bool DrDbLayer::ReadFromStream(CWvStream& stream) {
    if (!ReadBase(stream)) return false;
    DrDrawing* d = GetDrawing();
    // The drawing is told of each id read from a file.
    if (d) d->RaiseMaxIdRead(m_id);
    m_color = NoLayerColor(stream.ReadInt32());
    // The fill colour is read whatever the version, to keep the stream in step, but is used only
    // from version 109 on. A file of version 108 gets the line colour for both.
    const int32_t fill = stream.ReadInt32();
    m_fillColor = stream.m_fileVersion < kVersionFillColor ? m_color : NoLayerColor(fill);
    const uint64_t linetypeId = uint64_t(stream.ReadInt64());
    // Errors are checked before the id is looked up, so a value from a failed read is not used.
    if (stream.HasError()) return false;
    DrDbSymbolTable* linetypes = d ? d->GetTable(kTableLinetype) : nullptr;
    CWvObject* linetype = linetypes ? linetypes->FindById(linetypeId) : nullptr;
    // A linetype is mandatory here: id 0 or an id that the table lacks fails the whole stream. The
    // linetype table must therefore be filled before the layers are read.
    if (!linetype || linetypeId == 0) {
        stream.SetError();
        return false;
    }
    m_linetype = static_cast<DrDbTableRecord*>(linetype);
    m_lineWeight = stream.ReadInt16();
    m_scratchValue = 0;
    m_scratchCount = 0;
    m_valueA = stream.ReadDouble();
    m_valueB = stream.ReadDouble();
    return !stream.HasError();
}

// The selector picks the form: 0 text, 1 palette index, otherwise RGB. For the last two, boolValue
// tells whether the colour is really kept in that form. Colour 255 gives false and 0 as an index,
// but true and 255 as RGB.
bool DrDbLayer::GetColorProp(int which, int32_t color, DrPropValue& value) {
    switch (which) {
    case 0: {
        char16_t text[kColorTextCapacity];
        ColorToString(color, text, kColorTextCapacity);
        value.SetString(text);
        return true;
    }
    case 1:
        value.boolValue = color < 0;
        value.intValue = color < 0 ? ColorToIndex(color) : 0;
        return true;
    default:
        value.boolValue = color >= 0;
        value.intValue = ColorAsRGB(color);
        return true;
    }
}

bool DrDbLayer::SetColorProp(int which, const DrPropValue& v, int32_t& color) {
    // Starting from the present colour means that a conversion which writes nothing leaves the
    // layer as it was.
    int32_t value = color;
    bool ok = true;
    switch (which) {
    case 0: ok = ParseColor(v.Text(), false, value); break;
    case 1: IndexToColor(v.intValue, value); break;
    // The mask drops the top byte, so 0xFF102030 becomes 0x102030. The result cannot be negative
    // and so cannot be mistaken for a palette colour.
    default: value = v.intValue & 0xFFFFFF; break;
    }
    if (ok) color = NoLayerColor(value);
    return ok;
}

bool DrDbLayer::GetPropValue(int id, DrPropValue& value) {
    // An installed redirect answers for every id, the base ones included; nothing below runs then.
    if (DrLayerPropRedirect* redirect = GetLayerPropRedirect()) return redirect->GetLayerProp(*this, id, value);
    if (id < 4100) return GetBaseProp(id, value);
    const uint32_t f = GetFlags();
    switch (id) {
    case kLayerPropColorText:
    case kLayerPropColorIndex:
    // The subtraction turns the id into selector 0, 1 or 2, so the text, index and RGB ids must
    // stay consecutive and in that order. The fill colour ids follow the same rule.
    case kLayerPropColorRgb: return GetColorProp(id - kLayerPropColorText, m_color, value);
    case kLayerPropFillColorText:
    case kLayerPropFillColorIndex:
    case kLayerPropFillColorRgb: return GetColorProp(id - kLayerPropFillColorText, m_fillColor, value);
    case kLayerPropLinetype:
        value.handleValue = m_linetype;
        value.SetString(m_linetype ? m_linetype->GetName() : u"");
        return true;
    case kLayerPropLineWeight: value.intValue = m_lineWeight; return true;
    case kLayerPropLocked: value.boolValue = (f & kLayerFlagLocked) != 0; return true;
    case kLayerPropNoPrint: value.boolValue = (f & kLayerFlagNoPrint) != 0; return true;
    case kLayerPropOn: value.boolValue = (f & kLayerFlagOff) == 0; return true;
    case kLayerPropStandard: value.boolValue = (f & kLayerFlagStandard) != 0; return true;
    case kLayerPropFlag10: value.boolValue = (f & kLayerFlag10) != 0; return true;
    case kLayerPropFlag400Clear: value.boolValue = (f & kLayerFlag400) == 0; return true;
    case kLayerPropSnaps: value.boolValue = (f & kLayerFlagNoSnap) == 0; return true;
    case kLayerPropFlag20: value.boolValue = (f & kLayerFlag20) != 0; return true;
    default: return false;
    }
}

bool DrDbLayer::SetPropValue(int id, const DrPropValue& value) {
    if (DrLayerPropRedirect* redirect = GetLayerPropRedirect()) return redirect->SetLayerProp(*this, id, value);
    // The name is caught ahead of SetBaseProp so that RenameLayer can refuse standard layers and
    // names in use, and can rebuild the sorted index.
    if (id == kRecPropName) {
        DrDrawing* d = GetDrawing();
        DrDbSymbolTable* table = d ? d->GetTable(kTableLayer) : nullptr;
        if (!table) return false;
        return static_cast<DrDbLayerTable*>(table)->RenameLayer(this, value.Text());
    }
    if (id < 4100) return SetBaseProp(id, value);
    const bool b = value.boolValue;
    switch (id) {
    case kLayerPropColorText:
    case kLayerPropColorIndex:
    case kLayerPropColorRgb: return SetColorProp(id - kLayerPropColorText, value, m_color);
    case kLayerPropFillColorText:
    case kLayerPropFillColorIndex:
    case kLayerPropFillColorRgb: return SetColorProp(id - kLayerPropFillColorText, value, m_fillColor);
    case kLayerPropLinetype: {
        if (value.kind == kPropHandle) {
            auto* o = static_cast<CWvObject*>(value.handleValue);
            // The handle arrives untyped, so it must prove to be a linetype record before the
            // cast; a record of another table is refused and the old linetype stays.
            if (!IsTableRecord(o) || o->m_type != kTableLinetype) return false;
            m_linetype = static_cast<DrDbTableRecord*>(o);
            return true;
        }
        if (value.kind == kPropString) {
            DrDrawing* d = GetDrawing();
            DrDbSymbolTable* linetypes = d ? d->GetTable(kTableLinetype) : nullptr;
            // Given as text, the linetype must already exist in the drawing; an unknown name
            // changes nothing.
            DrDbTableRecord* r = linetypes ? linetypes->FindByName(value.Text()) : nullptr;
            if (!r) return false;
            m_linetype = r;
            return true;
        }
        return false;
    }
    case kLayerPropLineWeight: m_lineWeight = value.intValue; return true;
    case kLayerPropLocked: SetBit(kLayerFlagLocked, b); return true;
    case kLayerPropNoPrint: SetBit(kLayerFlagNoPrint, b); return true;
    // This one goes through SetOn rather than SetBit, so that the drawing hears of it.
    case kLayerPropOn: SetOn(b); return true;
    case kLayerPropFlag10: SetBit(kLayerFlag10, b); return true;
    case kLayerPropFlag400Clear: SetBit(kLayerFlag400, !b); return true;
    case kLayerPropSnaps: SetBit(kLayerFlagNoSnap, !b); return true;
    case kLayerPropFlag20: SetBit(kLayerFlag20, b); return true;
    default: return false;
    }
}
