#include "entities/text/DrMText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "database/styles/DrDbTextStyle.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/text/TextKit.h"
#include "geometry/GeAngle.h"
#include "support/CNumbers.h"

namespace {

constexpr size_t kMaxArgument = 80;
constexpr size_t kMaxStackPart = 30;
constexpr double kNoWrap = 1e30;

// Reads a code's argument from i up to ';' (consumed). False when the code
// is abandoned: at a control unit, "\", "{" or "}" (reading goes on there),
// after 80 units without ';' (reading goes on after them) or at the end.
bool ReadArgument(const std::u16string& c, size_t& i, std::u16string& arg) {
    arg.clear();
    size_t j = i;
    while (j < c.size()) {
        const char16_t u = c[j];
        if (u == u';') {
            i = j + 1;
            return true;
        }
        if (u < 32 || u == u'\\' || u == u'{' || u == u'}' || arg.size() == kMaxArgument) {
            i = j;
            return false;
        }
        arg.push_back(u);
        ++j;
    }
    i = j;
    return false;
}

// A decimal number with "." at the start of text; rest receives the first
// unit after it. False when nothing reads.
bool ParseNumber(const std::u16string& text, double& out, size_t* rest = nullptr) {
    std::string narrow;
    for (char16_t u : text) narrow.push_back(u < 128 ? char(u) : '?');
    const char* begin = narrow.c_str();
    char* end = nullptr;
    const double v = CStrToD(begin, &end);
    if (end == begin || !std::isfinite(v)) return false;
    out = v;
    if (rest) *rest = size_t(end - begin);
    return true;
}

int Hex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

const CWvGlyph& Placeholder() {
    static const CWvGlyph glyph = [] {
        CWvGlyph g;
        g.SetMissingBox(true);
        return g;
    }();
    return glyph;
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

DrMText::DrMText() = default;
DrMText::~DrMText() = default;

bool DrMText::SetText(const char16_t* text) {
    m_contents = TextPrintable(text, kMaxContents);
    return true;
}

bool DrMText::SetCharHeightValue(double h) {
    if (!(h >= 0.0)) return false;
    m_height = h;
    return true;
}

bool DrMText::SetRotationValue(double a) {
    if (std::isnan(a)) return false;
    m_rotation = NormalizeAngle(a);
    return true;
}

bool DrMText::SetWidthFactorValue(double w) {
    if (!(w == 0.0 || (w >= 0.05 && w <= 20.0))) return false;
    m_widthFactor = w;
    return true;
}

bool DrMText::SetObliqueValue(double a) {
    if (std::isnan(a) || std::fabs(a) > kMaxOblique) return false;
    m_oblique = a;
    return true;
}

bool DrMText::SetAlignValue(int code) {
    if (code < 0 || code > 8) return false;
    m_align = uint8_t(code);
    return true;
}

bool DrMText::SetWrapWidthValue(double w) {
    if (!(w >= 0.0)) return false;
    m_wrapWidth = w;
    return true;
}

bool DrMText::SetLineSpacingValue(double f) {
    if (!(f >= 0.25 && f <= 4.0)) return false;
    m_lineSpacing = f;
    return true;
}

bool DrMText::SetLineSpaceDistance(double d) {
    if (!(m_height > 0.0)) return false;
    return SetLineSpacingValue(d / m_height * 0.6);
}

bool DrMText::SetCharSpacingValue(double s) {
    if (!(s >= 0.0 && s <= 3.0)) return false;
    m_charSpacing = s;
    return true;
}

double DrMText::GetCharHeight(bool raw) const {
    if (!raw && m_height == 0.0 && m_style) return m_style->GetHeight();
    return m_height;
}

double DrMText::GetOblique(bool raw) const {
    if (!raw && m_oblique == 0.0 && m_style) return m_style->GetOblique();
    return m_oblique;
}

CWvFont* DrMText::FontByName(const std::u16string& name, CWvFont* fallback) {
    // Fonts are kept under the name the code asked for, so a replacement
    // font is found again at the next formatting.
    for (NamedFont& f : m_fonts)
        if (EqualNoCase(f.name, name) || EqualNoCase(f.font->m_name, name)) return f.font.get();
    auto font = std::make_unique<CWvFont>();
    OpenFontByName(*font, name, false);
    if (font->Index().empty() && !font->m_winFont) return fallback;
    m_fonts.push_back({name, std::move(font)});
    return m_fonts.back().font.get();
}

void DrMText::Format() {
    m_records.clear();
    m_records.reserve(m_contents.size() + 2);
    m_lineCount = 0;
    m_totalHeight = m_actualWidth = kNoMeasure;

    CWvFont* const styleFont = TextStyleFont(m_style);
    const double startHeight = GetCharHeight();
    const double startOblique = GetOblique();
    double styleWidth = m_style ? m_style->GetWidthFactor() : 1.0;
    if (!(styleWidth > 0.0)) styleWidth = 1.0;

    double h = startHeight, obl = startOblique, wf = styleWidth, g = startHeight, x = 0.0;
    CWvFont* font = styleFont;
    uint16_t colour = kOwnColour;
    uint8_t flags = 0;
    int stackAlign = 0;
    double groupHeight = h;
    uint8_t groupFlags = 0;
    double lastBarOffset = 0.0;

    auto glyphOf = [&](char16_t code) -> const CWvGlyph& {
        const CWvGlyph* gl = font ? font->GetGlyph(code, true) : nullptr;
        return gl ? *gl : Placeholder();
    };
    auto record = [&](char16_t code, double at, double offset, uint8_t recordFlags) -> DrMTextChar& {
        const CWvGlyph& gl = glyphOf(code);
        DrMTextChar r;
        r.code = code;
        r.x = at;
        r.offset = offset;
        r.font = font;
        r.height = float(h);
        r.inkWidth = float(gl.m_inkWidth * h * wf);
        r.advance = float((gl.m_advance + m_charSpacing) * h * wf);
        r.widthFactor = float(wf);
        r.obliquing = float(obl);
        r.flags = recordFlags;
        r.colour = colour;
        m_records.push_back(r);
        return m_records.back();
    };
    auto addChar = [&](char16_t code) { x += record(code, x, 0.0, flags).advance; };
    auto lineBreak = [&] {
        DrMTextChar r;
        r.code = 10;
        r.x = x;
        r.height = float(h);
        r.font = font;
        r.colour = colour;
        m_records.push_back(r);
    };

    const std::u16string& c = m_contents;
    const size_t n = c.size();
    std::u16string arg;
    size_t i = 0;
    while (i < n) {
        const char16_t ch = c[i];
        const bool afterBackslash = i > 0 && c[i - 1] == u'\\';
        if (ch == u'{' && !afterBackslash) {
            groupHeight = h;
            groupFlags = flags;
            ++i;
            continue;
        }
        if (ch == u'}' && !afterBackslash) {
            h = groupHeight;
            flags = groupFlags;
            colour = kOwnColour;
            wf = styleWidth;
            font = styleFont;
            ++i;
            continue;
        }
        if (ch == u'%' && i + 2 < n && c[i + 1] == u'%') {
            const char16_t k = c[i + 2];
            char16_t special = 0;
            switch (k) {
                case u'd': case u'D': special = u'\u00B0'; break;
                case u'p': case u'P': special = u'\u00B1'; break;
                case u'c': case u'C': special = u'\u2205'; break;
                case u'%': special = u'%'; break;
                default: break;
            }
            if (special) {
                addChar(special);
                i += 3;
                continue;
            }
            if (k >= u'0' && k <= u'2' && i + 4 < n && c[i + 3] >= u'0' && c[i + 3] <= u'9' && c[i + 4] >= u'0' &&
                c[i + 4] <= u'9') {
                const int v = 100 * (k - u'0') + 10 * (c[i + 3] - u'0') + (c[i + 4] - u'0');
                if (v >= 1 && v <= 255) {
                    addChar(char16_t(v));
                    i += 5;
                    continue;
                }
            }
        }
        if (ch != u'\\' || i + 1 >= n) {
            addChar(ch);
            ++i;
            continue;
        }
        const char16_t k = c[i + 1];
        i += 2;
        switch (k) {
            case u'P': lineBreak(); break;
            case u'p':
                if (!ReadArgument(c, i, arg) || arg.empty()) lineBreak();
                break;
            case u'L': case u'l': flags ^= kUnderline; break;
            case u'O': case u'o': flags ^= kOverline; break;
            case u'C': case u'c': {
                double v = 0;
                if (ReadArgument(c, i, arg) && !arg.empty() && ParseNumber(arg, v) && v >= 0 && v <= 65535)
                    colour = uint16_t(v);
                break;
            }
            case u'F': case u'f':
                if (ReadArgument(c, i, arg) && !arg.empty()) {
                    const std::u16string name = arg.substr(0, arg.find(u'|'));
                    if (!name.empty()) font = FontByName(name, styleFont);
                }
                break;
            case u'H': case u'h': {
                double v = 0;
                size_t rest = 0;
                if (ReadArgument(c, i, arg) && !arg.empty() && ParseNumber(arg, v, &rest) && v > 0.0) {
                    const bool times = rest < arg.size() && (arg[rest] == u'x' || arg[rest] == u'X');
                    g = h;
                    h = times ? h * v : v;
                }
                break;
            }
            case u'W': case u'w': {
                double v = 0;
                if (ReadArgument(c, i, arg) && !arg.empty() && ParseNumber(arg, v) && v > 0.0) wf = v;
                break;
            }
            case u'Q': case u'q': {
                double v = 0;
                if (ReadArgument(c, i, arg) && !arg.empty()) {
                    if (ParseNumber(arg, v)) obl = v * kGePi / 180.0;
                } else {
                    obl = startOblique;
                }
                break;
            }
            case u'T': case u't':
                while (i < n && c[i] != u';') ++i;
                if (i < n) ++i;
                break;
            case u'A': case u'a': {
                double v = 0;
                if (ReadArgument(c, i, arg) && !arg.empty() && ParseNumber(arg, v) && (v == 0 || v == 1 || v == 2))
                    stackAlign = int(v);
                break;
            }
            case u'S': case u's': {
                std::u16string num, den;
                std::u16string* part = &num;
                char16_t sep = 0;
                while (i < n && c[i] != u';') {
                    const char16_t u = c[i++];
                    if (u == u'/' || u == u'#' || u == u'^') {
                        sep = u;
                        den.clear();
                        part = &den;
                    } else if (part->size() < kMaxStackPart) {
                        part->push_back(u);
                    }
                }
                if (i < n) ++i;
                const double E = h, O = 0.333 * E;
                double numOff = O, denOff = 0.0, barOff = O / 2.0;
                if (stackAlign == 1) {
                    numOff = O / 2.0 + g / 2.0;
                    denOff = numOff - O - E;
                    barOff = g / 2.0;
                } else if (stackAlign == 2) {
                    numOff = g - E;
                    denOff = numOff - O - E;
                    barOff = lastBarOffset;
                }
                if (stackAlign != 2) lastBarOffset = barOff;
                const double start = x;
                auto layPart = [&](const std::u16string& text, double off, double& ink) {
                    double at = start;
                    ink = 0.0;
                    for (char16_t u : text) {
                        DrMTextChar& r = record(u, at, off, 0);
                        if (u == u' ') r.inkWidth = r.advance;
                        ink += r.inkWidth;
                        at += r.advance;
                    }
                    return at;
                };
                double numInk = 0, denInk = 0;
                const double numEnd = layPart(num, numOff, numInk);
                const double denEnd = layPart(den, denOff, denInk);
                if (sep == u'/' || sep == u'#') {
                    DrMTextChar bar;
                    bar.code = 7;
                    bar.x = start;
                    bar.offset = barOff;
                    bar.height = float(E);
                    bar.inkWidth = bar.advance = float(std::max(numInk, denInk));
                    bar.widthFactor = float(wf);
                    bar.colour = colour;
                    m_records.push_back(bar);
                }
                x = std::max(numEnd, denEnd);
                break;
            }
            case u'U': case u'u':
                if (i + 4 < n && c[i] == u'+' && Hex(c[i + 1]) >= 0 && Hex(c[i + 2]) >= 0 && Hex(c[i + 3]) >= 0 &&
                    Hex(c[i + 4]) >= 0) {
                    addChar(char16_t(Hex(c[i + 1]) << 12 | Hex(c[i + 2]) << 8 | Hex(c[i + 3]) << 4 | Hex(c[i + 4])));
                    i += 5;
                } else {
                    addChar(k);
                }
                break;
            case u'~': addChar(1); break;
            default: addChar(k); break;  // "\\", "\{", "\}" and any other escaped unit
        }
    }

    while (!m_records.empty() && m_records.back().code == 10) m_records.pop_back();
    if (m_records.empty()) return;
    WrapLines();
    if (m_records.empty()) {
        m_lineCount = 0;
        return;
    }
    PlaceLines(startHeight);
}

void DrMText::WrapLines() {
    std::vector<DrMTextChar>& r = m_records;
    const double wrap = (m_widthFactor * m_height >= m_wrapWidth) ? kNoWrap : m_wrapWidth;
    uint16_t line = 0;
    size_t wordStart = 0;
    bool seenChar = false;
    // Moves the word from wordStart to a new line when the last record
    // before end passes the wrap width.
    auto testWord = [&](size_t end) {
        size_t k = end;
        while (k > wordStart && r[k - 1].code == 0) --k;
        if (k == wordStart) return;
        const DrMTextChar& last = r[k - 1];
        if (last.code == 32 || !(last.x + last.inkWidth > wrap)) return;
        size_t ws = wordStart;
        while (ws < end && r[ws].code == 0) ++ws;
        const double x0 = r[ws].x;
        if (x0 <= 0.0) return;
        ++line;
        for (size_t j = ws; j < r.size(); ++j) {
            r[j].line = line;
            r[j].x -= x0;
        }
    };
    for (size_t i = 0; i < r.size(); ++i) {
        DrMTextChar& rec = r[i];
        if (rec.code == 0) continue;
        if (rec.code == 32) {
            if (!seenChar) {
                rec.code = 0;
                continue;
            }
            testWord(i);
            wordStart = i + 1;
            continue;
        }
        if (rec.code == 10) {
            testWord(i);
            const double x0 = r[i].x;
            r[i].code = 0;
            ++line;
            for (size_t j = i; j < r.size(); ++j) {
                r[j].line = line;
                r[j].x -= x0;
            }
            wordStart = i + 1;
            continue;
        }
        seenChar = true;
    }
    testWord(r.size());
    m_lineCount = line + 1;
    r.erase(std::remove_if(r.begin(), r.end(), [](const DrMTextChar& c) { return c.code == 0 || c.code == 32; }),
            r.end());
}

void DrMText::PlaceLines(double startHeight) {
    std::vector<DrMTextChar>& r = m_records;
    // Line numbers never decrease along the records: each line is one run.
    std::vector<size_t> first(size_t(m_lineCount) + 1, r.size());
    for (size_t i = r.size(); i-- > 0;) first[r[i].line] = i;
    for (int line = m_lineCount - 1; line >= 0; --line)
        if (first[size_t(line)] > first[size_t(line) + 1]) first[size_t(line)] = first[size_t(line) + 1];
    double depth = 0.0, lastBase = 0.0, previous = startHeight;
    for (int line = 0; line < m_lineCount; ++line) {
        const size_t from = first[size_t(line)], to = first[size_t(line) + 1];
        double lh = -1.0;
        for (size_t i = from; i < to; ++i) lh = std::max(lh, double(r[i].height));
        if (lh < 0.0) lh = previous;
        depth += lh;
        lastBase = depth;
        for (size_t i = from; i < to; ++i) r[i].y = -depth;
        depth += (m_lineSpacing / 0.6 - 1.0) * lh;
        previous = lh;
    }
    const double total = lastBase;
    const int a = m_align;
    const double raise = a <= 2 ? total : (a <= 5 ? total / 2.0 : 0.0);
    const double f = (a == 2 || a == 5 || a == 8) ? 1.0 : ((a == 1 || a == 4 || a == 7) ? 0.5 : 0.0);
    for (DrMTextChar& c : r) c.y += raise;
    if (f > 0.0) {
        for (int line = 0; line < m_lineCount; ++line) {
            const size_t from = first[size_t(line)], to = first[size_t(line) + 1];
            if (from >= to) continue;
            const double shift = f * (r[to - 1].x + r[to - 1].inkWidth);
            for (size_t i = from; i < to; ++i) r[i].x -= shift;
        }
    }
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (const DrMTextChar& c : r) {
        xmin = std::min({xmin, c.x, c.x + c.inkWidth});
        xmax = std::max({xmax, c.x, c.x + c.inkWidth});
        ymin = std::min({ymin, c.y, c.y + c.height});
        ymax = std::max({ymax, c.y, c.y + c.height});
    }
    m_actualWidth = xmax - xmin;
    m_totalHeight = ymax - ymin;
    if (m_mirror)
        for (DrMTextChar& c : r) c.x = -c.x;
}
