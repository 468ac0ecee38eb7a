// The value texts of the property grid: colours "r,g,b", addresses
// "a.b.c.d", dates and times in the fixed pictures, the font text and the
// file description text. Readers work like the scanf formats the texts were made
// for (a blank matches any run of white space, numbers skip white space, a
// reading stops at the first mismatch and leaves later fields alone) and
// never read past the text or write past a field.

#include <algorithm>
#include <climits>
#include <cwctype>
#include <string>

#include "PropGridInternal.h"
#include "support/TextForms.h"

using namespace os;

namespace pgtext {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

class Scanner {
public:
    explicit Scanner(std::u16string_view text) : text_(text) {}

    // Literal text; each blank in it matches any run of white space (or none).
    bool Lit(std::u16string_view pattern) {
        for (char16_t c : pattern) {
            if (IsBlank(c)) {
                SkipBlanks();
            } else {
                if (at_ >= text_.size() || text_[at_] != c) return false;
                ++at_;
            }
        }
        return true;
    }
    // %d: white space, a sign, at least one digit; saturated to 32 bits.
    bool Int(long long& out) {
        SkipBlanks();
        std::size_t i = at_;
        bool negative = false;
        if (i < text_.size() && (text_[i] == u'-' || text_[i] == u'+')) negative = text_[i++] == u'-';
        long long v = 0;
        const std::size_t digits = i;
        while (i < text_.size() && text_[i] >= u'0' && text_[i] <= u'9') {
            v = std::min<long long>(v * 10 + (text_[i] - u'0'), 1LL << 32);
            ++i;
        }
        if (i == digits) return false;
        at_ = i;
        out = std::clamp<long long>(negative ? -v : v, INT_MIN, INT_MAX);
        return true;
    }
    // %N[^\r\n]: one to `most` characters up to a line break (or none, when
    // `mayBeEmpty`).
    bool Line(std::u16string& out, std::size_t most, bool mayBeEmpty = false) {
        std::size_t i = at_;
        while (i < text_.size() && i - at_ < most && text_[i] != u'\r' && text_[i] != u'\n') ++i;
        if (i == at_ && !mayBeEmpty) return false;
        out.assign(text_.substr(at_, i - at_));
        at_ = i;
        return true;
    }
    // Blanks that do not end the line.
    void Spaces() { SkipSpaces(); }
    // %Nls: white space, then one to `most` characters that are not blanks.
    bool Word(std::u16string& out, std::size_t most) {
        SkipBlanks();
        std::size_t i = at_;
        while (i < text_.size() && i - at_ < most && !IsBlank(text_[i])) ++i;
        if (i == at_) return false;
        out.assign(text_.substr(at_, i - at_));
        at_ = i;
        return true;
    }

private:
    // Blanks within the line only.
    void SkipSpaces() {
        while (at_ < text_.size() && (text_[at_] == u' ' || text_[at_] == u'\t')) ++at_;
    }
    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    }
    std::u16string_view text_;
    std::size_t at_ = 0;
};

std::u16string Number(long long v) {
    const std::string s = std::to_string(v);
    return Utf8ToWide(s);
}

// The day-half rule: "PM" adds 12 to hours other than 12; another designator
// makes 12 o'clock 0; without one the hour stays.
void ApplyDayHalf(SYSTEMTIME& t, const std::u16string& designator) {
    if (designator.empty()) return;
    if (PropGridEqualNoCase(designator, u"PM")) {
        if (t.wHour != 12) t.wHour = static_cast<WORD>(t.wHour + 12);
    } else if (t.wHour == 12) {
        t.wHour = 0;
    }
}

// Reads "%hd:%hd:%hd %2ls" into hour, minute, second and the designator.
bool ReadTime(Scanner& s, SYSTEMTIME& t) {
    long long v = 0;
    if (!s.Int(v)) return false;
    t.wHour = static_cast<WORD>(v);
    if (!s.Lit(u":") || !s.Int(v)) return false;
    t.wMinute = static_cast<WORD>(v);
    if (!s.Lit(u":") || !s.Int(v)) return false;
    t.wSecond = static_cast<WORD>(v);
    std::u16string designator;
    s.Lit(u" ");
    s.Word(designator, 2);
    ApplyDayHalf(t, designator);
    return true;
}

bool ReadDate(Scanner& s, SYSTEMTIME& t) {
    long long v = 0;
    if (!s.Int(v)) return false;
    t.wMonth = static_cast<WORD>(v);
    if (!s.Lit(u"/") || !s.Int(v)) return false;
    t.wDay = static_cast<WORD>(v);
    if (!s.Lit(u"/") || !s.Int(v)) return false;
    t.wYear = static_cast<WORD>(v);
    return true;
}

std::u16string OrQuestion(std::u16string_view text) { return text.empty() ? u"?" : std::u16string(text); }
std::u16string NoQuestion(const std::u16string& text) { return text == u"?" ? std::u16string() : text; }

}  // namespace

std::u16string Cut(std::u16string_view text, std::size_t most) {
    return std::u16string(text.substr(0, std::min(text.size(), most)));
}

std::u16string FromPointer(const char16_t* text, std::size_t most) {
    if (!text) return {};
    std::size_t n = 0;
    while (n < most && text[n]) ++n;
    return std::u16string(text, n);
}

std::u16string ChoiceList(const char16_t* list) {
    if (!list) return std::u16string(1, u'\0');
    std::size_t n = 0;
    while (list[n] || (n > 0 && list[n - 1])) ++n;  // up to the empty string that ends it
    if (n == 0) return std::u16string(1, u'\0');
    return std::u16string(list, n + 1);
}

std::u16string FormatColor(COLORREF color) {
    return Number(GetRValue(color)) + u',' + Number(GetGValue(color)) + u',' + Number(GetBValue(color));
}

COLORREF ParseColor(std::u16string_view text) {
    Scanner s(text);
    long long part[3] = {0, 0, 0};
    s.Int(part[0]) && s.Lit(u",") && s.Int(part[1]) && s.Lit(u",") && s.Int(part[2]);
    return RGB(part[0] & 0xFF, part[1] & 0xFF, part[2] & 0xFF);
}

std::u16string FormatIp(DWORD a) {
    return Number(a >> 24) + u'.' + Number((a >> 16) & 0xFF) + u'.' + Number((a >> 8) & 0xFF) + u'.' + Number(a & 0xFF);
}

DWORD ParseIp(std::u16string_view text, int* fields) {
    Scanner s(text);
    long long part[4] = {0, 0, 0, 0};
    int read = 0;
    while (read < 4 && (read == 0 || s.Lit(u".")) && s.Int(part[read])) ++read;
    if (fields) *fields = read;
    return (static_cast<DWORD>(part[0] & 0xFF) << 24) | (static_cast<DWORD>(part[1] & 0xFF) << 16) |
           (static_cast<DWORD>(part[2] & 0xFF) << 8) | static_cast<DWORD>(part[3] & 0xFF);
}

std::u16string FormatDate(const SYSTEMTIME& t) {
    char16_t text[260] = {};
    GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, text, 260);
    return text;
}

std::u16string FormatTime(const SYSTEMTIME& t) {
    char16_t text[260] = {};
    GetTimeFormat(LOCALE_USER_DEFAULT, 0, &t, u"hh':'mm':'ss tt", text, 260);
    return text;
}

void ParseDate(std::u16string_view text, SYSTEMTIME& t) {
    Scanner s(text);
    ReadDate(s, t);
}

void ParseTime(std::u16string_view text, SYSTEMTIME& t) {
    Scanner s(text);
    ReadTime(s, t);
}

void ParseDateTime(std::u16string_view text, SYSTEMTIME& t) {
    Scanner s(text);
    if (ReadDate(s, t)) ReadTime(s, t);
}

std::u16string FormatFont(const PropGridFontSpec& desc) {
    const LOGFONT& f = desc.font;
    std::u16string text =
        u"Height: " + Number(f.lfHeight) + u"\r\nWidth: " + Number(f.lfWidth) + u"\r\nEscapement: " +
        Number(f.lfEscapement) + u"\r\nOrientation:  " + Number(f.lfOrientation) + u"\r\nWeight: " +
        Number(f.lfWeight) + u"\r\nItalic: " + Number(f.lfItalic) + u"\r\nUnderline: " + Number(f.lfUnderline) +
        u"\r\nStrikeOut: " + Number(f.lfStrikeOut) + u"\r\nCharSet: " + Number(f.lfCharSet) + u"\r\nOutPrecision: " +
        Number(f.lfOutPrecision) + u"\r\nClipPrecision: " + Number(f.lfClipPrecision) + u"\r\nQuality: " +
        Number(f.lfQuality) + u"\r\nPitchAndFamily: " + Number(f.lfPitchAndFamily) + u"\r\nFaceName: " +
        FromPointer(f.lfFaceName, 32) + u"\r\nColor: " + Number(static_cast<std::int32_t>(desc.color));
    return Cut(text);
}

PropGridFontSpec ParseFont(std::u16string_view text) {
    PropGridFontSpec desc;
    LOGFONT& f = desc.font;
    Scanner s(text);
    long long v = 0;
    auto integer = [&](std::u16string_view label, std::int32_t& field) {
        if (!s.Lit(label) || !s.Int(v)) return false;
        field = static_cast<std::int32_t>(v);
        return true;
    };
    auto byte = [&](std::u16string_view label, BYTE& field) {
        if (!s.Lit(label) || !s.Int(v)) return false;
        field = static_cast<BYTE>(v);
        return true;
    };
    std::u16string face;
    long long color = 0;
    // The face name keeps room for its NUL (at most 31 characters); an empty
    // one stays empty, so that the colour on the next line is still read.
    const bool ok = integer(u"Height:", f.lfHeight) && integer(u" Width:", f.lfWidth) &&
                    integer(u" Escapement:", f.lfEscapement) && integer(u" Orientation:  ", f.lfOrientation) &&
                    integer(u" Weight:", f.lfWeight) && byte(u" Italic:", f.lfItalic) &&
                    byte(u" Underline:", f.lfUnderline) && byte(u" StrikeOut:", f.lfStrikeOut) &&
                    byte(u" CharSet:", f.lfCharSet) && byte(u" OutPrecision:", f.lfOutPrecision) &&
                    byte(u" ClipPrecision:", f.lfClipPrecision) && byte(u" Quality:", f.lfQuality) &&
                    byte(u" PitchAndFamily:", f.lfPitchAndFamily) && s.Lit(u" FaceName:") && (s.Spaces(), true) &&
                    s.Line(face, 31, true);
    std::fill(std::begin(f.lfFaceName), std::end(f.lfFaceName), u'\0');
    std::copy(face.begin(), face.end(), f.lfFaceName);
    if (ok && s.Lit(u" Color:") && s.Int(color)) desc.color = static_cast<COLORREF>(color);
    return desc;
}

std::u16string FormatFileSpec(std::u16string_view title, std::u16string_view path, const char16_t* filter,
                              std::u16string_view extension) {
    std::u16string joined;
    for (const char16_t* p = filter; p && *p;) {
        std::size_t n = 0;
        while (p[n]) ++n;
        if (joined.size() + n + 1 > kPgMaxText) break;
        joined.append(p, n);
        joined += u'\t';
        p += n + 1;
    }
    std::u16string ext = OrQuestion(extension);
    if (ext.size() < 3) ext.insert(ext.begin(), 3 - ext.size(), u' ');  // the width of "%3ls"
    return Cut(u"Title: " + OrQuestion(title) + u"\r\nPath: " + OrQuestion(path) + u"\r\nFilter: " +
                   OrQuestion(joined) + u"\r\nDefault Extension: " + ext,
               kPgMaxFileSpec);
}

FileSpecTexts ParseFileSpec(std::u16string_view text) {
    FileSpecTexts out;
    Scanner s(text);
    s.Lit(u"Title: ") && s.Line(out.title, 256) && s.Lit(u" Path: ") && s.Line(out.path, 256) && s.Lit(u" Filter: ") &&
        s.Line(out.filter, 256) && s.Lit(u" Default Extension: ") && s.Word(out.extension, 3);
    out.title = NoQuestion(out.title);
    out.path = NoQuestion(out.path);
    out.filter = NoQuestion(out.filter);
    out.extension = NoQuestion(out.extension);
    std::replace(out.filter.begin(), out.filter.end(), u'\t', u'\0');
    return out;
}

FileSpecTexts ReadFileSpecForChooser(std::u16string_view text) {
    FileSpecTexts out;
    Scanner s(text);
    s.Lit(u"Title: ") && s.Line(out.title, 32) && s.Lit(u" Path: ") && s.Line(out.path, 256) && s.Lit(u" Filter: ") &&
        s.Line(out.filter, 256) && s.Lit(u" Default Extension: ") && s.Line(out.extension, 3);
    return out;
}

}  // namespace pgtext
