/*
 * Puts a row of text cells on screen as a child window. The host creates the window, adds cells
 * and sets their texts, then calls Invalidate, since changing a text does not repaint. WM_PAINT
 * reaches Paint through the object pointer in the window's user data; Paint settles the cell
 * widths and draws everything into a memory bitmap before copying it out. Destroy cuts the link
 * between window and object, and the destructor runs it too.
 */
#include "view/panels/DrStatbar.h"

#include <cstring>

#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "view/panels/CStbText.h"

DrStatbar::DrStatbar() : m_clrBack(os::GetSysColor(os::COLOR_BTNFACE)), m_clrLine(os::RGB(128, 128, 180)) {}

DrStatbar::~DrStatbar() { Destroy(); }

bool DrStatbar::IsValid(const void* handle) {
    if (!DrLiveHandles::Contains(handle, DrLiveKind::Statbar)) return false;
    uint32_t magic;
    // The magic is the object's first word; it is read once the live set has confirmed the
    // address.
    std::memcpy(&magic, handle, sizeof magic);
    return magic == kMagic;
}

os::HWND DrStatbar::Create(os::HWND parent) {
    if (m_hWnd) return m_hWnd;
    m_nHeight = kDefaultHeight;
    m_nWidth = 0;
    RegisterModuleClass(nullptr, kClassName, &DrStatbar::StatbarWndProc);
    m_hWnd = os::CreateWindowEx(0, kClassName, u"", os::WS_CHILD | os::WS_VISIBLE, 0, 0, 100, 100, parent, nullptr,
                                nullptr, nullptr);
    if (!m_hWnd) return nullptr;
    os::ShowWindow(m_hWnd, os::SW_SHOW);
    m_nWidth = 100;
    // Messages that arrive before this line get default handling, as the window procedure finds no
    // object yet.
    os::SetWindowLongPtr(m_hWnd, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    return m_hWnd;
}

void DrStatbar::AddCell(int64_t id, int32_t left) { m_cells.Add(new CStbText(uint64_t(id), left)); }

// The same cast as in AddCell, so a negative id still finds its cell.
CStbText* DrStatbar::FindCell(int64_t id) const { return static_cast<CStbText*>(m_cells.FindById(uint64_t(id))); }

bool DrStatbar::SetText(int64_t id, const char16_t* text) {
    CStbText* cell = FindCell(id);
    if (!cell) return false;
    cell->SetText(text);
    return true;
}

void DrStatbar::Resize(int x, int y, int width, int height) {
    if (!m_hWnd) return;
    if (height < kMinHeight) height = kDefaultHeight;
    os::MoveWindow(m_hWnd, x, y, width, height, true);
    // Paint works from these two values and not from the client rectangle, so they must follow
    // each move of the window.
    m_nWidth = width;
    m_nHeight = height;
}

void DrStatbar::Invalidate() {
    // No background erase is asked for, as Paint fills the whole area itself.
    if (m_hWnd) os::InvalidateRect(m_hWnd, nullptr, false);
}

// May be called again, as the destructor does after an explicit call. The magic goes first so that
// handle tests fail from here on; handle and user data are cleared before DestroyWindow so that
// its messages no longer reach the object.
void DrStatbar::Destroy() {
    m_nMagic = 0;
    m_cells.RemoveAll();
    if (os::HWND hwnd = m_hWnd) {
        m_hWnd = nullptr;
        if (os::IsWindow(hwnd)) {
            os::SetWindowLongPtr(hwnd, os::GWLP_USERDATA, 0);
            os::DestroyWindow(hwnd);
        }
    }
}

// Cuts the name to 31 characters and a terminator. Null or empty leaves no face, and Paint then
// takes the stock GUI font.
void DrStatbar::SetFontFace(const char16_t* face) {
    size_t n = 0;
    while (face && face[n] && n + 1 < size_t(kFaceCapacity)) {
        m_szFace[n] = face[n];
        ++n;
    }
    m_szFace[n] = 0;
}

void DrStatbar::Paint(os::HDC dc) {
    const int w = m_nWidth, h = m_nHeight;
    if (w <= 0 || h <= 0) return;
    os::HDC mem = os::CreateCompatibleDC(dc);
    os::HBITMAP bitmap = os::CreateCompatibleBitmap(dc, w, h);
    os::HGDIOBJ oldBitmap = mem->SelectObject(bitmap);

    const os::Rect all{0, 0, w, h};
    os::HBRUSH back = os::CreateSolidBrush(m_clrBack);
    mem->FillRect(&all, back);
    os::DeleteObject(back);

    // Widths are settled once, at the first paint that can tell them.
    for (CWvObject* o = m_cells.GetHead(); o; o = o->m_next) {
        auto* cell = static_cast<CStbText*>(o);
        // The width ends one pixel before the next cell: left edges 2 and 102 give 99, with the
        // separator at 2 + 99 = 101. The last cell keeps 0 until another is added behind it, and
        // so does a cell whose result SetWidth refuses.
        if (cell->GetWidth() == 0 && o->m_next)
            cell->SetWidth(static_cast<CStbText*>(o->m_next)->GetLeft() - cell->GetLeft() - 1);
    }

    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, m_clrLine);
    os::HGDIOBJ oldPen = mem->SelectObject(pen);
    const os::Point outline[5] = {{1, 1}, {w - 2, 1}, {w - 2, h - 3}, {1, h - 3}, {1, 1}};
    mem->Polyline(outline, 5);
    for (CWvObject* o = m_cells.GetHead(); o; o = o->m_next) {
        auto* cell = static_cast<CStbText*>(o);
        if (!cell->GetWidth()) continue;
        const int x = cell->GetLeft() + cell->GetWidth();
        mem->MoveToEx(x, 1, nullptr);
        mem->LineTo(x, h - 3);
    }
    mem->SelectObject(oldPen);
    os::DeleteObject(pen);

    mem->SetBkMode(os::TRANSPARENT);
    mem->SetTextAlign(os::TA_LEFT | os::TA_TOP);
    mem->SetTextColor(m_clrText);
    const bool ownFont = m_szFace[0] && m_nFontHeight != 0;
    // With its own font the text starts at m_nTextTop, or at 0 when the bar is too low for that.
    // For a top of 5, height 27 gives 5 and height 9 gives 0, as 9 - 5 = 4 is less than 5.
    const int row = !ownFont ? 5 : (h - 5 < m_nTextTop ? 0 : m_nTextTop);
    for (CWvObject* o = m_cells.GetHead(); o; o = o->m_next) {
        auto* cell = static_cast<CStbText*>(o);
        const int x = cell->GetLeft();
        // A cell of unknown width runs to the right end: in a bar of 300, a cell at 102 gets 196
        // and is clipped at 296.
        const int d = cell->GetWidth() ? cell->GetWidth() : w - x - 2;
        mem->IntersectClipRect(x, 2, x + d - 2, h - 2);
        os::HFONT font = nullptr;
        if (ownFont) {
            os::LOGFONT lf;
            lf.lfHeight = m_nFontHeight;
            lf.lfWeight = os::FW_NORMAL;
            lf.lfCharSet = os::DEFAULT_CHARSET;
            std::memcpy(lf.lfFaceName, m_szFace, sizeof m_szFace);
            font = os::CreateFontIndirect(&lf);
        }
        os::HGDIOBJ oldFont = mem->SelectObject(font ? os::HGDIOBJ(font) : os::GetStockObject(os::DEFAULT_GUI_FONT));
        const char16_t* text = cell->GetText();
        mem->TextOut(x + 5, row, text, int(std::char_traits<char16_t>::length(text)));
        mem->SelectObject(oldFont);
        // Clip rectangles intersect, so without this reset the next cell would be cut by the
        // previous cell's box.
        mem->SelectClipRgn(nullptr);
        if (font) os::DeleteObject(font);
    }

    dc->BitBlt(0, 0, w, h, mem, 0, 0, os::SRCCOPY);
    // The bitmap must be out of the device context before it can be deleted.
    mem->SelectObject(oldBitmap);
    os::DeleteObject(bitmap);
    os::DeleteDC(mem);
}

os::LRESULT DrStatbar::StatbarWndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    auto* bar = reinterpret_cast<DrStatbar*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (bar && bar->m_hWnd != hwnd) bar = nullptr;
    if (bar && message == os::WM_PAINT) {
        os::PAINTSTRUCT ps;
        os::HDC dc = os::BeginPaint(hwnd, &ps);
        if (dc) bar->Paint(dc);
        os::EndPaint(hwnd, &ps);
        return 0;
    }
    // The window may die with its parent first: the object forgets it.
    if (bar && message == os::WM_NCDESTROY) bar->m_hWnd = nullptr;
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}
