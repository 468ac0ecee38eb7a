/*
 * Keeps a text style's font, proportions, angles and spacings, and moves them through streams and
 * property values. SetFont and CopyFrom store a font name and then call UpdateFont, which opens it
 * through m_font and sets the Windows-font, loaded and solid-possible states from what really
 * opened. SetFont also measures a Windows face, and MakeLogFont turns a text height into a font
 * description with the resulting ratios. The constructor and ReadFromStream only store the name,
 * so UpdateFont must run before those states can be relied on.
 */
#include "database/styles/DrDbTextStyle.h"

#include <cmath>

#include "base/CWvStream.h"
#include "base/TextHelpers.h"
#include "database/DrDatabaseHooks.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/styles/DrFontLink.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"

namespace {

// The first file versions that hold the solid byte, the Windows-font byte and the mono width, in
// that order.
constexpr int32_t kVersionSolid = 113;
constexpr int32_t kVersionWindowsFont = 123;
constexpr int32_t kVersionMonoWidth = 151;

// At most capacity - 1 units are copied and a terminator always follows, so capacity must be at
// least 1. Null text gives an empty string.
void CopyUnits(char16_t* out, size_t capacity, const char16_t* text) {
    size_t n = 0;
    if (text)
        for (; text[n] && n + 1 < capacity; ++n) out[n] = text[n];
    out[n] = 0;
}

// The style's property ids (those below 4100 every record has).
enum TextStylePropId : int {
    // This id lies in the range of the base record, but SetPropValue handles it itself to apply
    // the naming rules.
    kIdName = 4002,
    kIdFontName = 4175,
    kIdFontHandle = 4176,
    kIdHeight = 4177,
    kIdWidthFactor = 4178,
    kIdOblique = 4179,
    kIdRotation = 4180,
    kIdAlign = 4181,
    kIdUpsideDown = 4182,
    kIdBackward = 4183,
    kIdLineSpacing = 4184,
    kIdCharSpacing = 4185,
    kIdStandard = 4186,
    kIdFlag8 = 4187,
    kIdTrueTypeOpen = 4188,
    kIdSolid = 4189,
    kIdSolidPossible = 4190,
    kIdSolidOffered = 4191,
    kIdBold = 4192,
    kIdFlag2000 = 4193,
    kIdFlag4000 = 4194,
    kIdFlag8000 = 4195,
    kIdMonoWidth = 4196,
};

}  // namespace

// One value shared by all text styles. Setting kIdTrueTypeOpen changes it and setting kIdFontName
// reads it, so the switch has to be set before the name.
bool& TextStyleWindowsFontSwitch() {
    static bool value = false;
    return value;
}

DrDbTextStyle::DrDbTextStyle(DrDrawing* drawing, const char16_t* fontName, bool windowsFont)
    : DrDbTableRecord(drawing, kTableTextStyle), m_font(CreateStyleFont()) {
    if (fontName && fontName[0]) {
        CopyUnits(m_fontName, 32, fontName);  // 31 characters
        m_windowsFont = windowsFont ? 1 : 0;
    } else {
        // With no font name the windowsFont argument is ignored.
        CopyUnits(m_fontName, sizeof m_fontName / sizeof m_fontName[0], u"simplex");
    }
}

DrDbTextStyle::~DrDbTextStyle() {
    if (m_font) m_font->Clear();
}

void DrDbTextStyle::OnRename(const char16_t* name) {
    // The flag is only added; it also blocks later renaming through SetPropValue.
    if (NamesEqualNoCase(name, u"Standard")) SetFlags(GetFlags() | kTextStyleStandard);
}

void DrDbTextStyle::SetFontNameText(const char16_t* name) {
    CopyUnits(m_fontName, sizeof m_fontName / sizeof m_fontName[0], name);
}

void DrDbTextStyle::SetWidthFactor(double w) {
    // 0 stands for the normal width and is stored as 1.0. Other values outside 0.05 to 20 are
    // ignored: 0.01 or 25 leaves the former factor.
    if (w == 0.0) m_widthFactor = 1.0;
    else if (w >= 0.05 && w <= 20.0) m_widthFactor = w;
}

bool DrDbTextStyle::SetMonoWidth(double w) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(w >= 0.0 && w <= 3.0)) return false;
    m_font->SetMonoWidth(w);
    return true;
}

double DrDbTextStyle::GetMonoWidth() const { return m_font->GetMonoWidth(); }

bool DrDbTextStyle::SetFont(const char16_t* name, bool windowsFont) {
    if (!name) name = u"";
    char16_t ext[kFileExtCapacity];
    const char16_t* found = GetFileExt(name, ext, kFileExtCapacity);
    // A known extension overrides the windowsFont argument: "arial.ttf" asks for a Windows font
    // even when false is passed, and an shx or ktf name asks for a stroke font. Without an
    // extension, or with an unknown one, the name is stored as given and the argument stands.
    if (!found) {
        SetFontNameText(name);
        m_windowsFont = windowsFont ? 1 : 0;
    } else if (NamesEqualNoCase(ext, u"ttf")) {
        SetFontNameText(GetFileNamePart(name, false));
        m_windowsFont = 1;
    } else if (NamesEqualNoCase(ext, u"shx") || NamesEqualNoCase(ext, u"ktf")) {
        SetFontNameText(GetFileNamePart(name, false));
        m_windowsFont = 0;
    } else {
        SetFontNameText(name);
        m_windowsFont = windowsFont ? 1 : 0;
    }
    m_font->Clear();
    UpdateFont();
    // UpdateFont has by now replaced the requested m_windowsFont with the kind that opened, so
    // only a TrueType font that is really open gets measured.
    if (m_windowsFont) UpdateWinFontMetrics();
    return true;
}

void DrDbTextStyle::UpdateWinFontMetrics() {
    const DrFontServices& services = DatabaseHooks().fonts;
    double average = 0.0;
    double cap = 0.0;
    if (!services.measureFace) return;
    char16_t face[32];
    CopyUnits(face, 32, m_fontName);
    // Without the service or after a failed measurement both ratios keep their former values.
    if (!services.measureFace(face, average, cap)) return;
    // The measurements count in thousandths of the height: a cap of 700 gives 0.7. A cap of 0 or
    // less gives 1.0, which keeps MakeLogFont from dividing by it.
    m_avgRatio = average / 1000.0;
    m_capRatio = cap > 0.0 ? cap / 1000.0 : 1.0;
}

void DrDbTextStyle::UpdateFont() {
    // The states are cleared first, so a font that does not open leaves the style unloaded instead
    // of showing the previous font's state.
    m_fontLoaded = 0;
    m_solidPossible = 0;
    m_font->Clear();
    m_font->SetBold((GetFlags() & kTextStyleBold) != 0);
    m_font->OpenByName(m_fontName, m_windowsFont != 0);
    if (m_font->IsTrueTypeOpen()) {
        m_windowsFont = 1;
        m_fontLoaded = 1;
        m_solidPossible = 1;
    } else {
        // This also covers the case where nothing opened, so a request for a Windows font that
        // failed is not remembered.
        m_windowsFont = 0;
        if (m_font->IsStrokeFontOpen()) {
            m_fontLoaded = 1;
            m_solidPossible = 1;
        }
    }
    // Solid is dropped when no font opened, and a later successful open does not turn it on again.
    if (!m_solidPossible) m_solid = 0;
}

bool DrDbTextStyle::MakeLogFont(double h, double widthFactor, DrFontDescription& out) const {
    out = DrFontDescription();
    const double ratio = m_capRatio != 0.0 ? m_capRatio : 1.0;
    // The cap ratio converts letter height to font height, rounded to the nearest unit. With h 10,
    // a cap ratio of 0.5, an average ratio of 0.4 and width factor 1, the height is floor(20.5) =
    // 20 and the width floor(8.5) = 8.
    const double raw = std::floor(h / ratio + 0.5);
    // The value is limited before the cast, because converting a double beyond the int32_t range
    // is undefined.
    const int32_t height = raw > 2147483647.0 ? 2147483647 : raw < -2147483647.0 ? -2147483647 : int32_t(raw);
    const double width = std::floor(double(height) * m_avgRatio * widthFactor + 0.5);
    // The description gets a height of at least 1, while the return value tells whether the real
    // height rounded to nothing: h 0.3 with ratio 1 gives floor(0.8) = 0, so out.height is 1 and
    // the result false.
    out.height = height < 1 ? 1 : height;
    // A width too large for the field becomes 0 and is not limited like the height.
    out.width = std::fabs(width) > 2147483647.0 ? 0 : int32_t(width);
    out.weight = 400;
    out.charSet = 1;
    CopyUnits(out.faceName, 32, m_fontName);
    return height > 0;
}

void DrDbTextStyle::CopyFrom(const DrDbTextStyle& other) {
    CopyBase(other);
    m_height = other.m_height;
    m_oblique = other.m_oblique;
    m_widthFactor = other.m_widthFactor;
    m_rotation = other.m_rotation;
    m_align = other.m_align;
    m_lineSpacing = other.m_lineSpacing;
    m_charSpacing = other.m_charSpacing;
    m_windowsFont = other.m_windowsFont;
    SetFontNameText(other.m_fontName);
    // This comes last because it opens the font from the name and Windows-font state just copied,
    // then corrects that state to what opened here.
    UpdateFont();
}

bool DrDbTextStyle::IsCurrent() const {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* t = d ? d->GetTable(kTableTextStyle) : nullptr;
    return t && t->GetCurrentRecord() == this;
}

bool DrDbTextStyle::MakeCurrent() {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* t = d ? d->GetTable(kTableTextStyle) : nullptr;
    if (!t) return false;
    t->SetCurrentRecord(this);
    return true;
}

bool DrDbTextStyle::WriteToStream(CWvStream& stream) {
    // The fields are written without version tests, so the stream must be read back as version 151
    // or later, and their order must match ReadFromStream.
    WriteBase(stream);
    stream.WriteString(m_fontName);
    stream.WriteByte(m_windowsFont ? 1 : 0);
    stream.WriteByte(m_solid ? 1 : 0);
    stream.WriteDouble(m_oblique);
    stream.WriteDouble(m_widthFactor);
    stream.WriteDouble(m_height);
    stream.WriteDouble(m_rotation);
    // The alignment takes one byte, so only 0 to 255 come back unchanged.
    stream.WriteByte(uint8_t(m_align));
    stream.WriteDouble(m_lineSpacing);
    stream.WriteDouble(m_charSpacing);
    stream.WriteDouble(m_font->GetMonoWidth());
    return !stream.HasError();
}

bool DrDbTextStyle::ReadFromStream(CWvStream& stream) {
    // The open font and the ratios belong to the old name, so they are reset before a new one is
    // read.
    m_font->Clear();
    m_fontName[0] = 0;
    m_capRatio = 1.0;
    m_avgRatio = 1.0;
    if (!ReadBase(stream)) return false;
    if (DrDrawing* d = GetDrawing()) d->RaiseMaxIdRead(m_id);
    const int32_t v = stream.m_fileVersion;
    stream.ReadString(m_fontName, sizeof m_fontName / sizeof m_fontName[0]);
    // A field missing from an older file gets a fixed value and no byte is consumed. Version 120
    // has the solid byte but not this one; version 100 has neither and reads as not Windows,
    // solid.
    m_windowsFont = v >= kVersionWindowsFont ? (stream.ReadByte() ? 1 : 0) : 0;
    m_solid = v >= kVersionSolid ? (stream.ReadByte() ? 1 : 0) : 1;
    m_oblique = stream.ReadDouble();
    m_widthFactor = stream.ReadDouble();
    m_height = stream.ReadDouble();
    m_rotation = stream.ReadDouble();
    m_align = stream.ReadByte();
    m_lineSpacing = stream.ReadDouble();
    m_charSpacing = stream.ReadDouble();
    double mono = 0.0;
    if (v >= kVersionMonoWidth) {
        const double w = stream.ReadDouble();
        // The number is consumed even when it is out of range, and 0 is used in its place.
        if (w >= 0.0 && w <= 3.0) mono = w;
    }
    m_font->SetMonoWidth(mono);
    return !stream.HasError();
}

bool DrDbTextStyle::GetPropValue(int id, DrPropValue& value) {
    if (id < 4100) return GetBaseProp(id, value);
    const uint32_t f = GetFlags();
    switch (id) {
    case kIdFontName: value.SetString(m_fontName); return true;
    case kIdFontHandle: value.handleValue = m_font->GetHandle(); return true;
    case kIdHeight: value.doubleValue = m_height; return true;
    case kIdWidthFactor: value.doubleValue = m_widthFactor; return true;
    case kIdOblique: value.doubleValue = m_oblique; return true;
    case kIdRotation: value.doubleValue = m_rotation; return true;
    case kIdAlign: value.intValue = m_align; return true;
    case kIdUpsideDown: value.boolValue = (f & kTextStyleUpsideDown) != 0; return true;
    case kIdBackward: value.boolValue = (f & kTextStyleBackward) != 0; return true;
    case kIdLineSpacing: value.doubleValue = m_lineSpacing; return true;
    case kIdCharSpacing: value.doubleValue = m_charSpacing; return true;
    case kIdStandard: value.boolValue = (f & kTextStyleStandard) != 0; return true;
    case kIdFlag8: value.boolValue = (f & kTextStyleFlag8) != 0; return true;
    case kIdTrueTypeOpen: value.boolValue = m_font->IsTrueTypeOpen(); return true;
    case kIdSolid: value.boolValue = m_solid != 0; return true;
    case kIdSolidPossible: value.boolValue = m_solidPossible != 0; return true;
    // Solid is offered only while the font allows it and it is not already on.
    case kIdSolidOffered: value.boolValue = m_solidPossible && !m_solid; return true;
    case kIdBold: value.boolValue = (f & kTextStyleBold) != 0; return true;
    case kIdFlag2000: value.boolValue = (f & kTextStyleFlag2000) != 0; return true;
    case kIdFlag4000: value.boolValue = (f & kTextStyleFlag4000) != 0; return true;
    case kIdFlag8000: value.boolValue = (f & kTextStyleFlag8000) != 0; return true;
    case kIdMonoWidth: value.doubleValue = m_font->GetMonoWidth(); return true;
    default: return false;
    }
}

bool DrDbTextStyle::SetPropValue(int id, const DrPropValue& value) {
    // This test must stay ahead of the one for ids below 4100, which would pass the name straight
    // to the base record. The standard style and names already in the table are refused; an empty
    // name succeeds without changing anything.
    if (id == kIdName) {
        if (IsStandard()) return false;
        DrDrawing* d = GetDrawing();
        DrDbSymbolTable* t = d ? d->GetTable(kTableTextStyle) : nullptr;
        if (t && t->FindByName(value.Text())) return false;
        if (value.stringValue[0]) SetName(value.Text());
        return true;
    }
    if (id < 4100) return SetBaseProp(id, value);
    const double x = value.doubleValue;
    const bool b = value.boolValue;
    switch (id) {
    case kIdFontName: return SetFont(value.Text(), TextStyleWindowsFontSwitch());
    case kIdHeight: SetHeight(x); return true;
    case kIdWidthFactor: SetWidthFactor(x); return true;
    case kIdOblique: SetOblique(x); return true;
    case kIdRotation: SetRotation(x); return true;
    case kIdAlign: SetAlign(value.intValue); return true;
    case kIdUpsideDown: SetBit(kTextStyleUpsideDown, b); return true;
    case kIdBackward: SetBit(kTextStyleBackward, b); return true;
    case kIdLineSpacing: SetLineSpacing(x); return true;
    case kIdCharSpacing: SetCharSpacing(x); return true;
    // Reading this id tells whether the open font is TrueType, but setting it changes the shared
    // switch and leaves this style's font alone until a font name is set.
    case kIdTrueTypeOpen: TextStyleWindowsFontSwitch() = b; return true;
    case kIdSolid: SetSolid(b); return true;
    case kIdBold: SetBit(kTextStyleBold, b); return true;
    case kIdFlag2000: SetBit(kTextStyleFlag2000, b); return true;
    case kIdFlag4000: SetBit(kTextStyleFlag4000, b); return true;
    case kIdFlag8000: SetBit(kTextStyleFlag8000, b); return true;
    case kIdMonoWidth: return SetMonoWidth(x);
    default: return false;
    }
}
