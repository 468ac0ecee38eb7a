// Dialog texts, markers, resource bitmaps, the transparent blit, help and
// the window classes of the engine's controls.
#include "base/win32/Win32Helpers.h"

#include <cstdarg>
#include <memory>

#include "base/TextFormat.h"
#include "base/win32/EngineClasses.h"
#include "core/os.h"
#include "core/window.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/help.h"
#include "sys/resources.h"

namespace {

os::BOOL LayerTransparentBlt(os::HDC dest, int x, int y, int width, int height, os::HDC source, int xSource,
                             int ySource, int widthSource, int heightSource, os::UINT transparent) {
    return dest && dest->TransparentBlt(x, y, width, height, source, xSource, ySource, widthSource, heightSource,
                                        transparent);
}

TransparentBltFunction& TransparentBltBinding() {
    static TransparentBltFunction binding = LayerTransparentBlt;
    return binding;
}

os::COLORREF PenColor(os::HDC dc) {
    os::LOGPEN pen;
    const os::HGDIOBJ current = dc->GetCurrentObject(os::OBJ_PEN);
    return os::GetObject(current, sizeof pen, &pen) ? pen.lopnColor : os::RGB(0, 0, 0);
}

// Draws a closed outline through the points with the current pen.
void Outline(os::HDC dc, const os::Point* points, int count) {
    os::Point closed[5];
    for (int i = 0; i < count; ++i) closed[i] = points[i];
    closed[count] = points[0];
    dc->Polyline(closed, count + 1);
}

}  // namespace

bool SetDlgItemTextF(os::HWND dialog, int item, const char16_t* format, ...) {
    const auto text = std::make_unique<char16_t[]>(kDialogTextCapacity);
    va_list args;
    va_start(args, format);
    const int length = FormatTextV(text.get(), kDialogTextCapacity, format, args);
    va_end(args);
    const os::HWND control = os::GetDlgItem(dialog, item);
    const bool set = control && os::SetWindowText(control, text.get());
    return set && length > 0;
}

void DrawCrossMarker(os::HDC dc, os::Point p, int n) {
    if (!dc) return;
    dc->MoveToEx(p.x - n, p.y, nullptr);
    dc->LineTo(p.x + n + 1, p.y);
    dc->MoveToEx(p.x, p.y - n, nullptr);
    dc->LineTo(p.x, p.y + n + 1);
}

void DrawCircleMarker(os::HDC dc, os::Point p, int n, bool filled) {
    if (!dc) return;
    const int l = p.x - n, t = p.y - n, r = p.x + n + 1, b = p.y + n + 1;
    if (filled) {
        dc->Ellipse(l, t, r, b);
    } else {
        dc->Arc(l, t, r, b, r, p.y, r, p.y);  // equal radials: the whole circle
    }
}

void DrawDiamondMarker(os::HDC dc, os::Point p, int n, bool filled) {
    if (!dc) return;
    const os::Point points[4] = {{p.x - n, p.y}, {p.x, p.y - n}, {p.x + n, p.y}, {p.x, p.y + n}};
    if (filled) dc->Polygon(points, 4);
    else Outline(dc, points, 4);
}

void DrawSquareMarker(os::HDC dc, os::Point p, int n, bool filled) {
    if (!dc) return;
    if (n <= 0) {
        dc->SetPixel(p.x, p.y, PenColor(dc));
        return;
    }
    const os::Point points[4] = {{p.x - n, p.y - n}, {p.x + n, p.y - n}, {p.x + n, p.y + n}, {p.x - n, p.y + n}};
    if (filled) dc->Polygon(points, 4);
    else Outline(dc, points, 4);
}

void DrawThickRectangle(os::HDC dc, const os::Rect& r) {
    if (!dc) return;
    for (int d = -1; d <= 1; ++d) {
        const os::Point points[4] = {{r.left - d, r.top - d}, {r.right + d, r.top - d},
                                     {r.right + d, r.bottom + d}, {r.left - d, r.bottom + d}};
        Outline(dc, points, 4);
    }
}

int DrawResourceBitmap(os::HMODULE module, os::HDC dc, int x, int y, unsigned bitmapId, int width, int height,
                       os::COLORREF transparent) {
    if (bitmapId == 0 || !dc) return 0;
    const os::HBITMAP bitmap = os::LoadBitmap(module, static_cast<int>(bitmapId));
    if (!bitmap) return 0;
    const os::HDC memory = os::CreateCompatibleDC(dc);
    const os::HGDIOBJ old = memory->SelectObject(bitmap);
    bool drawn = false;
    if (transparent != kNoTransparentColor) {
        if (const TransparentBltFunction blit = BindTransparentBlt())
            drawn = blit(dc, x, y, width, height, memory, 0, 0, width, height, transparent);
    }
    if (!drawn) drawn = dc->BitBlt(x, y, width, height, memory, 0, 0, os::SRCCOPY);
    memory->SelectObject(old);
    os::DeleteDC(memory);
    os::DeleteObject(bitmap);
    return drawn ? 1 : 0;
}

TransparentBltFunction BindTransparentBlt() { return TransparentBltBinding(); }

void SetTransparentBltBinding(TransparentBltFunction function) { TransparentBltBinding() = function; }

bool ShowHelpTopic(const char16_t* topic) {
    enum class Binding { Unbound, Bound, Failed };
    static Binding binding = Binding::Unbound;
    if (binding == Binding::Failed) return false;
    if (binding == Binding::Unbound) {
        binding = os::IsHtmlHelpAvailable() ? Binding::Bound : Binding::Failed;
        if (binding == Binding::Failed) {
            os::HtmlHelp(nullptr, topic, os::HH_DISPLAY_TOPIC, 0);  // the platform says once why
            return false;
        }
    }
    return os::HtmlHelp(nullptr, topic, os::HH_DISPLAY_TOPIC, 0) != nullptr;
}

// ---- window classes --------------------------------------------------------------

bool RegisterModuleClass(os::HINSTANCE module, const char16_t* className, os::WNDPROC proc) {
    os::WNDCLASS existing;
    if (os::GetClassInfo(module, className, &existing)) return true;
    os::WNDCLASS wc;
    wc.style = 0;
    wc.lpfnWndProc = proc;
    wc.hInstance = module;
    wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
    wc.lpszClassName = className;
    return RegisterEngineClass(wc) != 0;
}
