// A tab of the tab strip: texts with their limits and the measured widths.
#include "tabstrip/CWvBaseTab.h"

#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

// Keeps a tab's caption and tooltip within their limits and measures the caption in normal and
// bold weight. The constructor and both setters copy through one helper that leaves the old text
// alone when given null or an empty string, so they cannot clear a text. The setters zero the
// widths, so MeasureText has to run before the next layout.
void CopyLimited(std::u16string& to, const char16_t* text, size_t limit) {
    if (!text || !text[0]) return;
    size_t n = 0;
    while (n < limit && text[n]) ++n;
    to.assign(text, n);
}

int32_t TextWidth(os::HDC dc, const char16_t* face, int h, int weight, const std::u16string& text) {
    os::LOGFONT lf;
    lf.lfHeight = h;
    lf.lfWeight = weight;
    for (size_t i = 0; face && face[i] && i + 1 < std::size(lf.lfFaceName); ++i) lf.lfFaceName[i] = face[i];
    const os::HFONT font = os::CreateFontIndirect(&lf);
    const os::HGDIOBJ old = dc->SelectObject(font);
    os::Size size;
    dc->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), &size);
    // The font has to be out of the context before it can be deleted.
    dc->SelectObject(old);
    os::DeleteObject(font);
    return size.cx;
}

}  // namespace

CWvBaseTab::CWvBaseTab(uint64_t key, const char16_t* caption, const char16_t* tooltip, void* userData)
    : m_id(key), m_userData(userData) {
    CopyLimited(m_caption, caption, kMaxCaption);
    CopyLimited(m_tooltip, tooltip, kMaxTooltip);
}

void CWvBaseTab::SetTexts(const char16_t* caption, const char16_t* tooltip) {
    CopyLimited(m_caption, caption, kMaxCaption);
    CopyLimited(m_tooltip, tooltip, kMaxTooltip);
    m_width = m_boldWidth = 0;
}

void CWvBaseTab::SetTooltip(const char16_t* tooltip) {
    CopyLimited(m_tooltip, tooltip, kMaxTooltip);
    m_width = m_boldWidth = 0;
}

std::u16string CWvBaseTab::ShownCaption() const { return m_modified ? m_caption + u"*" : m_caption; }

void CWvBaseTab::MeasureText(const char16_t* face, int h, int extra) {
    m_width = m_boldWidth = 0;
    if (m_caption.empty()) return;
    const std::u16string text = ShownCaption();
    const os::HDC dc = os::GetDC(nullptr);
    if (!dc) return;
    // The padding uses integer division: at h = 13 it is 16 for the normal width and 18 + extra
    // for the bold one.
    m_width = TextWidth(dc, face, h, os::FW_NORMAL, text) + h * 10 / 8;
    m_boldWidth = TextWidth(dc, face, h, os::FW_BOLD, text) + h * 10 / 7 + extra;
    os::ReleaseDC(nullptr, dc);
}
