/*
 * Supports measuring commands with owned lists of clicked points, number texts, and the font, GDI
 * selection and marks used to draw the results.
 */
#include "commands/inquire/DrMeasureChain.h"

#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "geometry/GeAngle.h"
#include "geometry/PolylineList.h"
#include "view/DrWindowHostOptions.h"

CGePolyline* DrMeasureChains::Append() {
    // The list owns the chain, so the returned pointer is good until that chain is deleted or the
    // list cleared.
    auto* chain = new DrMeasureChain;
    list.Add(chain);
    return &chain->m_pline;
}

int64_t DrMeasureChains::CountPoints() const { return int64_t(CountPolylineListVertices(list)); }

std::u16string MeasureText(double value, int decimals) {
    char16_t text[64];
    FormatNumber(value, text, 64, decimals, true);
    return text;
}

void SetMeasurePrompt(const DrCommandContext& c, const std::u16string& text) { c.SetPromptTitle(text.c_str()); }

DrSelectedObject::DrSelectedObject(os::HDC dc, os::HGDIOBJ object) : m_dc(dc), m_object(object) {
    // With a null object nothing is selected, and the destructor does nothing.
    m_old = object ? dc->SelectObject(object) : nullptr;
}

DrSelectedObject::~DrSelectedObject() {
    if (!m_object) return;
    // The old object goes back first, since GDI objects must not be deleted while selected.
    m_dc->SelectObject(m_old);
    os::DeleteObject(m_object);
}

os::HFONT CreateMeasureFont(const DrCommandContext& c, int escapement) {
    os::LOGFONT lf;
    lf.lfHeight = c.HostOptions().measureTextHeight;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfWeight = os::FW_NORMAL;
    lf.lfCharSet = os::DEFAULT_CHARSET;
    lf.lfPitchAndFamily = os::FF_SWISS;
    return os::CreateFontIndirect(&lf);
}

int TenthsOfDegree(double angle) { return int(angle * kGeRadToDeg * 10.0 + 0.5); }

// Rectangle leaves out the right and bottom edges, hence the + 1: n = 2 about x = 10 covers pixels
// 8 to 12.
void DrawSquareMark(os::HDC dc, os::Point p, int n) { dc->Rectangle(p.x - n, p.y - n, p.x + n + 1, p.y + n + 1); }
