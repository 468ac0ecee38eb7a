// The leader's text and its plain one-line layout: see DrLeaderText.h.
#include "entities/dims/DrLeaderText.h"

#include <algorithm>

#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrFontLink.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/FontResources.h"

namespace {

// Holds a leader's text and places its characters around the insertion point. SetText only filters
// and stores the contents; chars, width and height keep their old values until Layout runs. Layout
// passes the whole object to the installed function, or to PlainLayout, which measures with the
// font DimTextStyleFont finds. The installed function is one pointer shared by all leader texts.
constexpr int kSimplexFont = 101;
DrLeaderLayoutFn g_layout = nullptr;

// Loaded on the first call and kept for the rest of the run, so references to it stay valid.
CWvFont& BuiltInFont() {
    static CWvFont* font = [] {
        auto* f = new CWvFont;
        f->LoadFromMemory(GetFontResource(kSimplexFont));
        return f;
    }();
    return *font;
}

// One line at the character height; the block is aligned on its insertion
// point by the alignment code.
void PlainLayout(DrLeaderText& t) {
    CWvFont& font = DimTextStyleFont(t.textStyle);
    t.chars.clear();
    double pen = 0.0;
    for (char16_t c : t.contents) {
        DrLeaderChar ch;
        ch.code = c;
        ch.position = {pen, 0.0};
        ch.font = &font;
        ch.height = t.charHeight;
        ch.widthFactor = t.widthFactor;
        t.chars.push_back(ch);
        const CWvGlyph* g = font.GetGlyph(uint16_t(c), true);
        // Advances are fractions of the character height: 0.6 at height 2 and width factor 1 moves
        // the pen by 1.2.
        pen += g ? g->m_advance * t.charHeight * t.widthFactor : 0.0;
    }
    t.width = pen;
    t.height = t.contents.empty() ? 0.0 : t.charHeight;
    // The line was laid out from 0 and is shifted afterwards, since its width is known only now. A
    // width of 10 starts at -10 for middle right and at -5 for centre and any other code.
    const double dx = t.align == DrLeaderText::kAlignMiddleLeft    ? 0.0
                      : t.align == DrLeaderText::kAlignMiddleRight ? -t.width
                                                                   : -t.width / 2.0;
    for (DrLeaderChar& ch : t.chars) {
        ch.position.x += dx;
        ch.position.y -= t.height / 2.0;
    }
}

}  // namespace

CWvFont& DimTextStyleFont(const DrDbTextStyle* style) {
    if (style) {
        auto* font = static_cast<CWvFont*>(style->GetFont().GetHandle());
        // A style font that is neither a Windows font nor has any glyphs is passed over for the
        // built-in one.
        if (font && (font->m_winFont || font->m_glyphCount > 0)) return *font;
    }
    return BuiltInFont();
}

DrLeaderLayoutFn SetLeaderTextLayout(DrLeaderLayoutFn fn) {
    // The previous function is returned so that a caller can put it back later.
    DrLeaderLayoutFn before = g_layout;
    g_layout = fn;
    return before;
}

void DrLeaderText::SetText(const char16_t* text) {
    contents.clear();
    // The limit counts stored characters, so dropped control characters don't use it up. Null
    // gives an empty text.
    for (const char16_t* p = text; p && *p && contents.size() < kMaxContents; ++p)
        if (*p >= 32) contents += *p;
}

void DrLeaderText::Layout() {
    if (g_layout) g_layout(*this);
    else PlainLayout(*this);
}
