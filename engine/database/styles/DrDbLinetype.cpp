/*
 * Turns the text notation of a linetype into a list of dash, gap and dot elements, some carrying a
 * shape or text. ParseDefinition fills the elements and their totals, then RebuildShapes looks up
 * fonts and turns the shapes and texts into stroke points. The stream holds elements but no
 * strokes, so strokes have to be rebuilt after reading or copying. Element properties go through
 * one shared scratch element that property 4154 loads.
 */
#include "database/styles/DrDbLinetype.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/CWvStream.h"
#include "base/TextHelpers.h"
#include "database/DrDatabaseHooks.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/styles/DrFontLink.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "geometry/GeAngle.h"

namespace {

// Length of the gap inserted to carry the second of two brackets in a row.
constexpr double kCarrierGap = -1e-8;

// Cuts text that does not fit and always terminates it, so capacity must be at least 1. With a
// capacity of 4, "ABCDE" becomes "ABC".
void CopyUnits(char16_t* out, size_t capacity, std::u16string_view text) {
    size_t n = 0;
    for (; n < text.size() && n + 1 < capacity && text[n]; ++n) out[n] = text[n];
    out[n] = 0;
}

// The number at the start of text (after blanks); 0 when there is none.
double ReadNumber(std::u16string_view text) {
    // Locale-independent: the file notation always uses '.'.
    std::string ascii;
    for (char16_t c : text) {
        if (c == 0) break;
        // A character outside ASCII turns into '?', which ends the number there instead of being
        // mistaken for a digit.
        ascii.push_back(c < 128 ? char(c) : '?');
    }
    size_t start = ascii.find_first_not_of(" \t");
    if (start == std::string::npos) return 0.0;
    // std::from_chars does not accept a leading plus sign, so "+0.5" would otherwise read as 0.
    if (ascii[start] == '+') ++start;
    double value = 0.0;
    // Parsing stops at the first character that does not fit, so "0.5x" gives 0.5. A value out of
    // range gives 0.
    const auto result = std::from_chars(ascii.data() + start, ascii.data() + ascii.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

std::u16string_view SkipBlanks(std::u16string_view t) {
    while (!t.empty() && (t.front() == u' ' || t.front() == u'\t')) t.remove_prefix(1);
    return t;
}

// The parts are views into text, which must outlive them. Empty fields are kept: "a,,b" gives
// three parts and an empty text gives one.
std::vector<std::u16string_view> SplitCommas(std::u16string_view text) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == u',') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// Fills an element from the fields of a bracket: text or shape name, style
// name, then S=, R=, A=, X= and Y= fields.
void ParseComplexElement(std::u16string_view contents, DrLinetypeElement& e) {
    // A bracket without an S= field is drawn at scale 1.
    e.scale = 1.0;
    const auto fields = SplitCommas(contents);
    for (size_t k = 0; k < fields.size(); ++k) {
        std::u16string_view f = SkipBlanks(fields[k]);
        if (k == 0) {
            const bool opens = !f.empty() && f.front() == u'"';
            const bool closes = f.size() > 1 && f.back() == u'"';
            // Quotes on both ends with something between them mark text: "GAS" in quotes stores
            // GAS with isText 1. A name without an opening quote is a shape name, resolved later
            // by RebuildShapes.
            if (opens && closes && f.size() > 2) {
                CopyUnits(e.text, DrLinetypeElement::kTextCapacity, f.substr(1, f.size() - 2));
                e.isText = 1;
            } else if (!opens) {
                CopyUnits(e.text, DrLinetypeElement::kTextCapacity, f);
                e.isText = 0;
            }
            continue;
        }
        if (k == 1) {
            CopyUnits(e.styleName, DrLinetypeElement::kStyleCapacity, f);
            continue;
        }
        if (f.empty()) continue;
        // The number starts after the letter and its equals sign, so R=45 reads 45 and is stored
        // as about 0.785 radians. A field of one or two characters counts as 0.
        const double v = f.size() > 2 ? ReadNumber(f.substr(2)) : 0.0;
        switch (f.front()) {
            case u'S': case u's': e.scale = v; break;
            // R and A write the same angle and differ in the absolute flag; if both occur, the
            // later field wins.
            case u'R': case u'r': e.rotation = v * kGeDegToRad; e.absoluteRotation = 0; break;
            case u'A': case u'a': e.rotation = v * kGeDegToRad; e.absoluteRotation = 1; break;
            case u'X': case u'x': e.xOffset = v; break;
            case u'Y': case u'y': e.yOffset = v; break;
            default: break;
        }
    }
}

DrDbSymbolTable* TextStyles(DrDrawing* d) { return d ? d->GetTable(kTableTextStyle) : nullptr; }

}  // namespace

// The point array itself is left alone, since a part count of 0 already makes its contents unused.
void DrLinetypeElement::ClearStrokes() {
    partCount = 0;
    for (int32_t& s : partSizes) s = 0;
    strokeExtent = 0.0;
}

// The sum is also the index of the next free slot in points, which is how the stroke builders
// append.
int DrLinetypeElement::PointCount() const {
    int n = 0;
    for (uint32_t i = 0; i < partCount && i < uint32_t(kMaxParts); ++i) n += partSizes[i];
    return n;
}

// Shared by all linetypes: setting property 4154 copies an element into it, and properties 4155 to
// 4165 read from it.
DrLinetypeElement& CurrentLinetypeElement() {
    static DrLinetypeElement element;
    return element;
}

DrDbLinetype::DrDbLinetype(DrDrawing* drawing) : DrDbTableRecord(drawing, kTableLinetype) {}

DrDbLinetype::~DrDbLinetype() = default;

// A name other than these three leaves the flags unchanged.
void DrDbLinetype::OnRename(const char16_t* name) {
    if (NamesEqualNoCase(name, u"Continuous")) SetFlags(GetFlags() | kLinetypeContinuous);
    else if (NamesEqualNoCase(name, u"ByBlock")) SetFlags(GetFlags() | kLinetypeByBlock);
    else if (NamesEqualNoCase(name, u"ByLayer")) SetFlags(GetFlags() | kLinetypeByLayer);
}

// Text under four characters is stored as empty, so "A,1" is not kept; longer text is cut at
// kMaxDefinition.
void DrDbLinetype::SetDefinitionText(const char16_t* text) {
    std::u16string_view t = text ? std::u16string_view(text) : std::u16string_view();
    if (t.size() < 4) t = {};
    if (t.size() > kMaxDefinition) t = t.substr(0, kMaxDefinition);
    m_definition.assign(t);
}

bool DrDbLinetype::SetScale(double scale) {
    if (scale == 0.0) {
        m_scale = 1.0;
        return true;
    }
    // Written as a negated range test so that NaN is refused along with negative and oversized
    // values.
    if (!(scale > 0.0 && scale <= 1000000.0)) return false;
    m_scale = scale;
    return true;
}

// Gaps are negative lengths and dots are 0. For 0.5, -0.25, 0, -0.25 the total is 1.0 and the dash
// length 0.5.
void DrDbLinetype::RecomputeTotals() {
    m_totalLength = 0.0;
    m_dashLength = 0.0;
    for (int i = 0; i < m_count; ++i) {
        m_totalLength += std::fabs(m_elements[i].length);
        if (m_elements[i].length > 0.0) m_dashLength += m_elements[i].length;
    }
}

// Parsing works on a scratch array, so a text that yields no element leaves the old pattern in
// place, though the stored definition has already been replaced.
bool DrDbLinetype::ParseDefinition(const char16_t* text) {
    SetDefinitionText(text);
    if (!text || !text[0]) return false;
    const std::u16string copy(text);
    // One element more than the pattern holds: a carrier gap may be placed
    // just past the last element in use.
    DrLinetypeElement scratch[kMaxElements + 1];
    int i = 0;
    std::u16string bracket;
    bool inBracket = false;
    bool previousWasBracket = false;
    for (std::u16string_view raw : SplitCommas(copy)) {
        std::u16string_view token = SkipBlanks(raw);
        // Outside a bracket, a field starting with a capital A holds no length and is passed over.
        if (!inBracket && !token.empty() && token.front() == u'A') continue;
        // The comma split also cuts through brackets, so their pieces are collected here and
        // joined again with commas until a piece ends in the closing bracket.
        if (!token.empty() && token.front() == u'[') {
            bracket.assign(token.substr(1));
            inBracket = true;
        } else if (!token.empty() && token.back() == u']') {
            token.remove_suffix(1);
            bracket += u',';
            bracket += token;
            inBracket = false;
            if (bracket.size() >= 3) {
                int target;
                // An element can carry one shape or text, so a second bracket in a row needs an
                // element of its own. In A,.5,[a,s],[b,s],-.2 the first bracket goes to element 0,
                // the second to a new element 1 of length -1e-8, and -.2 becomes element 2.
                if (previousWasBracket) {
                    // Two brackets ahead of the first number: element 0 already holds the first
                    // one and gets the carrier length, while the second waits in element 1 for the
                    // next number to supply its length.
                    if (i == 0) {
                        scratch[0].length = kCarrierGap;
                        target = 1;
                        i = 1;
                    } else if (i < kMaxElements) {
                        scratch[i].length = kCarrierGap;
                        target = i;
                        ++i;
                    } else {
                        target = -1;  // no room left for the carrier
                    }
                } else {
                    // A bracket decorates the element before it. At the very start it goes to
                    // element 0, whose length then comes from the next number because i is still
                    // 0.
                    target = i > 0 ? i - 1 : 0;
                }
                if (target >= 0) ParseComplexElement(bracket, scratch[target]);
            }
            previousWasBracket = true;
        } else if (inBracket) {
            bracket += u',';
            bracket += token;
        } else {
            // Numbers beyond kMaxElements are dropped, and the pattern is kept with those that
            // fit.
            if (i < kMaxElements) {
                scratch[i].length = ReadNumber(token);
                ++i;
            }
            previousWasBracket = false;
        }
    }
    if (i == 0) return false;
    m_count = i;
    // Copying the unused slots too clears whatever a longer earlier pattern left there.
    for (int k = 0; k < kMaxElements; ++k) m_elements[k] = scratch[k];
    RecomputeTotals();
    DrDrawing* d = GetDrawing();
    // RebuildShapes needs the text styles and fonts, so during a load it is not run here and the
    // strokes stay empty until a later call.
    if (!d || !d->IsLoadingFile()) RebuildShapes();
    return true;
}

void DrDbLinetype::CopyFrom(const DrDbLinetype& other) {
    CopyBase(other);
    for (int k = 0; k < kMaxElements; ++k) {
        m_elements[k] = other.m_elements[k];
        // Strokes are not carried over; RebuildShapes has to run on the copy before its shapes
        // have points.
        m_elements[k].ClearStrokes();
    }
    m_count = other.m_count;
    m_totalLength = other.m_totalLength;
    m_dashLength = other.m_dashLength;
    m_scale = other.m_scale;
    m_definition = other.m_definition;
}

bool DrDbLinetype::MakeCurrent() {
    DrDrawing* d = GetDrawing();
    if (DrDbSymbolTable* t = d ? d->GetTable(kTableLinetype) : nullptr) t->SetCurrentRecord(this);
    return true;
}

bool DrDbLinetype::IsCurrent() const {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* t = d ? d->GetTable(kTableLinetype) : nullptr;
    return t && t->GetCurrentRecord() == this;
}

// ---- Strokes ----

void DrDbLinetype::StrokesFromGlyph(DrLinetypeElement& e, DrStyleFont& font, uint16_t code) {
    std::vector<std::vector<CGePoint>> contours;
    double advance = 0.0;
    if (!font.GlyphContours(code, CGePoint{0.0, 0.0}, e.scale, e.rotation, contours, advance)) return;
    // New points go after those already in the element.
    int used = e.PointCount();
    for (const auto& c : contours) {
        // Contours that no longer fit are dropped, and those stored before stay.
        if (c.empty() || e.partCount >= uint32_t(DrLinetypeElement::kMaxParts) ||
            used >= DrLinetypeElement::kMaxPoints)
            return;
        int n = 0;
        for (const CGePoint& p : c) {
            if (used >= DrLinetypeElement::kMaxPoints) break;
            const CGePoint q{p.x + e.xOffset, p.y + e.yOffset};
            e.points[used++] = q;
            // The extent starts at 0 and only grows, so points left of the origin do not affect
            // it.
            if (q.x > e.strokeExtent) e.strokeExtent = q.x;
            ++n;
        }
        // Stores the number of points really kept, so a contour cut at kMaxPoints still agrees
        // with PointCount.
        e.partSizes[e.partCount++] = n;
    }
}

void DrDbLinetype::StrokesFromText(DrLinetypeElement& e, DrStyleFont& font) {
    CGePoint pen{0.0, 0.0};
    // The text ends at its terminator or at the capacity, whichever comes first.
    for (size_t k = 0; k < DrLinetypeElement::kTextCapacity && e.text[k]; ++k) {
        std::vector<std::vector<CGePoint>> contours;
        // Reset for each character, so a glyph that reports no advance does not repeat the step of
        // the one before.
        double advance = 0.0;
        if (font.GlyphContours(uint16_t(e.text[k]), pen, e.scale, e.rotation, contours, advance)) {
            int used = e.PointCount();
            for (const auto& c : contours) {
                if (c.empty() || e.partCount >= uint32_t(DrLinetypeElement::kMaxParts) ||
                    used >= DrLinetypeElement::kMaxPoints)
                    return;
                int n = 0;
                for (const CGePoint& p : c) {
                    if (used >= DrLinetypeElement::kMaxPoints) break;
                    const CGePoint q{p.x + e.xOffset, p.y + e.yOffset};
                    e.points[used++] = q;
                    if (q.x > e.strokeExtent) e.strokeExtent = q.x;
                    ++n;
                }
                e.partSizes[e.partCount++] = n;
            }
        }
        // The pen moves along the rotated baseline: an advance of 1 at scale 2 and rotation 0
        // moves it 2 to the right. The element's offsets are added to the points and not to the
        // pen, so they shift the whole text once.
        pen.x += advance * e.scale * std::cos(e.rotation);
        pen.y += advance * e.scale * std::sin(e.rotation);
    }
}

void DrDbLinetype::RebuildShapes() {
    DrDbSymbolTable* styles = TextStyles(GetDrawing());
    for (int k = 0; k < m_count; ++k) {
        DrLinetypeElement& e = m_elements[k];
        // Clearing comes before the lookups, so an element whose style or font cannot be found
        // ends up without strokes instead of with old ones.
        e.ClearStrokes();
        if (!e.HasShapeOrText()) continue;
        if (e.isText) {
            DrDbTableRecord* r = nullptr;
            // A nonzero id decides alone; the name is tried only when the id is 0.
            if (styles) r = e.styleId ? static_cast<DrDbTableRecord*>(styles->FindById(uint64_t(e.styleId)))
                                      : styles->FindByName(e.styleName);
            auto* style = static_cast<DrDbTextStyle*>(r);
            if (style && style->IsFontLoaded()) StrokesFromText(e, style->GetFont());
            continue;
        }
        // For a shape the style name serves as the font file name, unless a style id leads to a
        // text style, whose font name then replaces it. An id that is not found falls back to the
        // first text style.
        const char16_t* file = e.styleName;
        if (e.styleId && styles) {
            auto* r = static_cast<DrDbTextStyle*>(styles->FindById(uint64_t(e.styleId)));
            if (!r) r = static_cast<DrDbTextStyle*>(styles->GetFirstRecord());
            if (r) file = r->GetFontName();
        }
        const DrFontServices& services = DatabaseHooks().fonts;
        std::u16string path = services.fontsFolder ? services.fontsFolder() : std::u16string();
        // A folder of /fonts and a name part of abc give /fonts/abc.drf; without a folder the path
        // is just the file name.
        if (!path.empty() && path.back() != u'/' && path.back() != u'\\') path += u'/';
        path += GetFileNamePart(file, false);
        path += u".drf";
        std::unique_ptr<DrStyleFont> font = CreateStyleFont();
        if (!font->LoadStrokeFile(path)) continue;
        // The shape name is replaced by its code once, and the mark in text[2] keeps later
        // rebuilds from reading that code as a name.
        if (!e.IsResolvedShape()) {
            bool digits = e.text[0] != 0;
            uint32_t code = 0;
            for (size_t c = 0; c < DrLinetypeElement::kTextCapacity && e.text[c]; ++c) {
                // "132" builds 1, 13, 132, and "70000" is held at 65535. One character that is not
                // a digit makes the whole text a name to look up in the font.
                if (e.text[c] < u'0' || e.text[c] > u'9') digits = false;
                else code = std::min<uint32_t>(code * 10 + uint32_t(e.text[c] - u'0'), 0xFFFF);
            }
            if (!digits) code = font->FindShapeCode(e.text);
            e.text[0] = char16_t(code);
            e.text[1] = 0;
            e.text[2] = DrLinetypeElement::kResolvedMark;
        }
        StrokesFromGlyph(e, *font, uint16_t(e.text[0]));
    }
}

// ---- Bytes ----

bool DrDbLinetype::WriteToStream(CWvStream& stream) {
    WriteBase(stream);
    stream.WriteString(m_definition);
    stream.WriteDouble(m_scale);
    stream.WriteByte(uint8_t(m_count));
    for (int k = 0; k < m_count; ++k) {
        const DrLinetypeElement& e = m_elements[k];
        // The low bits are 0 for a plain element, 1 for a shape and 2 for text; 0x80 marks
        // absolute rotation, so absolute text is 0x82.
        uint8_t kind = e.HasShapeOrText() ? (e.isText ? 2 : 1) : 0;
        const uint8_t flags = uint8_t(kind | (e.absoluteRotation ? 0x80 : 0));
        stream.WriteDouble(e.length);
        stream.WriteByte(flags);
        // Tests the whole byte, as the reader does: a plain element with absolute rotation has
        // 0x80 and still writes the fields below, with an empty string for its text.
        if (flags == 0) continue;
        if (kind == 1) stream.WriteInt16(int16_t(e.text[0]));
        else stream.WriteString(kind == 2 ? std::u16string_view(e.text) : std::u16string_view());
        stream.WriteString(e.styleName);
        stream.WriteDouble(e.xOffset);
        stream.WriteDouble(e.yOffset);
        stream.WriteDouble(e.scale);
        stream.WriteDouble(e.rotation);
    }
    return !stream.HasError();
}

bool DrDbLinetype::ReadFromStream(CWvStream& stream) {
    // All slots are reset before reading, so those past the new count hold no remains of an
    // earlier pattern.
    for (DrLinetypeElement& e : m_elements) e = DrLinetypeElement();
    m_count = 0;
    RecomputeTotals();
    if (!ReadBase(stream)) return false;
    if (DrDrawing* d = GetDrawing()) d->RaiseMaxIdRead(m_id);
    std::u16string definition(kMaxDefinition + 1, u'\0');
    stream.ReadString(definition.data(), definition.size());
    m_scale = stream.ReadDouble();
    const uint8_t count = stream.ReadByte();
    if (stream.HasError()) return false;
    // A larger count would run past m_elements, so the record is refused and the stream marked as
    // failed.
    if (count > kMaxElements) {
        stream.SetError();
        return false;
    }
    for (int k = 0; k < count && !stream.HasError(); ++k) {
        DrLinetypeElement& e = m_elements[k];
        e.length = stream.ReadDouble();
        const uint8_t flags = stream.ReadByte();
        if (flags != 0) {
            const uint8_t kind = flags & 0x7F;
            e.absoluteRotation = (flags & 0x80) ? 1 : 0;
            if (kind == 1) {
                // Codes above 32767 travel as negative numbers: 40000 is written as -25536 and
                // comes back as 40000.
                e.text[0] = char16_t(uint16_t(stream.ReadInt16()));
                e.text[1] = 0;
                // The file holds a code and not a name, so the mark tells RebuildShapes to use it
                // directly.
                e.text[2] = DrLinetypeElement::kResolvedMark;
                e.isText = 0;
            } else {
                stream.ReadString(e.text, DrLinetypeElement::kTextCapacity);
                e.isText = 1;
            }
            stream.ReadString(e.styleName, DrLinetypeElement::kStyleCapacity);
            e.xOffset = stream.ReadDouble();
            e.yOffset = stream.ReadDouble();
            e.scale = stream.ReadDouble();
            e.rotation = stream.ReadDouble();
        }
        // The count grows with the loop, so after a broken read it covers only the elements that
        // were begun.
        m_count = k + 1;
    }
    RecomputeTotals();
    // The text is stored without parsing, because the elements have already come from the stream.
    SetDefinitionText(definition.c_str());
    return !stream.HasError();
}

// ---- Properties ----

bool DrDbLinetype::GetPropValue(int id, DrPropValue& value) {
    if (id < 4100) return GetBaseProp(id, value);
    // Element properties describe the element last loaded through 4154, which may belong to
    // another linetype.
    const DrLinetypeElement& c = CurrentLinetypeElement();
    switch (id) {
    case 4145: value.SetString(m_definition); return true;
    case 4146: value.doubleValue = m_scale; return true;
    case 4147: value.boolValue = IsContinuous(); return true;
    case 4148: value.boolValue = IsByLayer(); return true;
    case 4149: value.boolValue = IsByBlock(); return true;
    case 4150: value.boolValue = IsStandard(); return true;
    // The stored total is unscaled, so a total of 1.5 at scale 2 reports 3.
    case 4151: value.doubleValue = m_totalLength * m_scale; return true;
    case 4153: value.intValue = m_count; return true;
    case 4155: value.doubleValue = c.length; return true;
    case 4156: value.boolValue = c.HasShapeOrText(); return true;
    case 4157: value.boolValue = c.isText != 0; return true;
    case 4158: value.SetString(c.text); return true;
    case 4159:
    case 4160: value.SetString(c.styleName); return true;
    case 4161: value.doubleValue = c.scale; return true;
    case 4162: value.doubleValue = c.rotation; return true;
    case 4163: value.boolValue = c.absoluteRotation != 0; return true;
    case 4164: value.doubleValue = c.xOffset; return true;
    case 4165: value.doubleValue = c.yOffset; return true;
    default: return false;
    }
}

bool DrDbLinetype::SetPropValue(int id, const DrPropValue& value) {
    if (id == 4002) {
        if (IsStandard()) return false;
        DrDrawing* d = GetDrawing();
        DrDbSymbolTable* t = d ? d->GetTable(kTableLinetype) : nullptr;
        DrDbTableRecord* other = t ? t->FindByName(value.Text()) : nullptr;
        // A name in use is refused, this linetype's own included when it is in the table. An empty
        // name is accepted without a change.
        if (other) return false;
        if (value.stringValue[0]) SetName(value.Text());
        return true;
    }
    if (id < 4100) return SetBaseProp(id, value);
    switch (id) {
    case 4145: return ParseDefinition(value.Text());
    case 4146: return SetScale(value.doubleValue);
    case 4154:
        if (value.intValue < 0 || value.intValue >= m_count) return false;
        // This is a copy, so later changes to the pattern do not show in it until 4154 is set
        // again.
        CurrentLinetypeElement() = m_elements[value.intValue];
        return true;
    default: return false;
    }
}
