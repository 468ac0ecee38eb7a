// DrWindowRulers: the two rulers and the corner box; the window's frames
// around the drawing area and their layout.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/library.h"
#include "sys/resources.h"
#include "ui/msgbox.h"
#include "view/DrWindowParts.h"
#include "view/panels/CWndTabs.h"
#include "view/panels/DrFrames.h"

namespace {

// Lays out and paints the frames around a drawing area: two rulers with their corner box, or plain
// border strips. FrameWindowProc gives each frame a procedure, which finds its DrWindow through
// the window's user data and picks the paint that applies. Both ruler paints draw on a
// RulerCanvas, place their marks with PaintTicks and reach the screen when the canvas is
// destroyed. PlaceFrames and the ruler paints work out the same sizes separately, so a change to
// one must be made in the other. The corner picture is a single state shared by all windows.
constexpr int kRuler = 19;  // the rulers' width
constexpr int kStrip = 5;   // the border strips of a window with tabs
constexpr int kCornerPictureId = 101;
// A COLORREF keeps red in its lowest byte, so this value is red and not the blue it would be in
// RGB order.
constexpr os::COLORREF kTickColor = 0x0000FF;  // red
constexpr os::COLORREF kFrameLine = 0;
constexpr int kRulerPropId = 320;

// Only the address matters: it lies inside the module that holds this code, so the lookup finds
// that module even when it is not the program's main one.
const int g_moduleAnchor = 0;
os::HMODULE EngineModule() { return os::GetModuleHandleFromAddress(&g_moduleAnchor); }

// The host's bitmap is only borrowed and nothing here deletes it. The built-in one belongs to this
// state and is deleted by FreeBuiltInRulerCorner.
struct CornerPicture {
    bool builtIn = true;
    os::HBITMAP own = nullptr;    // the built-in picture, loaded once
    os::HBITMAP host = nullptr;
};
CornerPicture& Corner() {
    static CornerPicture corner;
    return corner;
}

// Gives null when no pointer is stored or HasTag() is false. FrameProc then still paints a plain
// strip and leaves mouse messages to the system.
DrWindow* WindowOf(os::HWND hwnd) {
    auto* w = reinterpret_cast<DrWindow*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    return w && w->HasTag() ? w : nullptr;
}

void Line(os::HDC dc, int x0, int y0, int x1, int y1) {
    dc->MoveToEx(x0, y0, nullptr);
    dc->LineTo(x1, y1);
}

// A border strip: the background and one or two edges of the paint rectangle.
void PaintFrameStrip(int index, os::HDC dc, const os::Rect& r) {
    os::HBRUSH back = os::CreateSolidBrush(kFrameBackground);
    dc->FillRect(&r, back);
    os::DeleteObject(back);
    // Index 3 gets the background alone, without edge lines.
    if (index > 2) return;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, kFrameLine);
    os::HGDIOBJ old = dc->SelectObject(pen);
    if (index == 0) {
        const os::Point p[3] = {{r.right, r.top}, {r.left, r.top}, {r.left, r.bottom}};
        dc->Polyline(p, 3);
    } else if (index == 1) {
        // The right side of a rectangle is exclusive, so the last visible column is right - 1: for
        // a strip from 0 to 5 the line stands in column 4.
        const os::Point p[3] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom}};
        dc->Polyline(p, 3);
    } else {
        const os::Point p[2] = {{r.right - 1, r.top}, {r.right - 1, r.bottom}};
        dc->Polyline(p, 2);
    }
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

// The label of a tick: three decimals at most, trailing zeros and a bare
// point removed.
void Label(os::HDC dc, int x, int y, double value) {
    char16_t text[64];
    const int n = FormatDouble(value, text, 64, 3, true, false, u'.', 'f');
    dc->TextOut(x, y, text, n);
}

// The spacing of major ticks for a scale: 0.001 times ten until 80 pixels
// apart, at most seven times; 0 when even 10000 units stay below.
double MajorSpacing(double scale) {
    // The scale is in drawing units per pixel. At 0.05, one unit spans 20 pixels and is too
    // narrow, ten units span 200, so the result is 10.
    double d = 0.001;
    for (int i = 0; i < 7 && d / scale < 80.0; ++i) d *= 10.0;
    return d / scale < 80.0 ? 0.0 : d;
}

// A negative height asks for the size of the characters, not of the whole cell. Angles count in
// tenths of a degree, so 900 makes the text read upwards. The caller deletes the font.
os::HFONT LabelFont(bool turned) {
    os::LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = os::FW_NORMAL;
    lf.lfCharSet = os::DEFAULT_CHARSET;
    lf.lfPitchAndFamily = os::FF_SWISS;
    if (turned) lf.lfEscapement = lf.lfOrientation = 900;
    return os::CreateFontIndirect(&lf);
}

// Both rulers: the ticks, dots and labels along one axis. place(v) gives the
// pixel along the ruler of a value; tick(p, toRow) draws a tick from the
// ruler's edge; dot(p) one sub-tick dot; label(p, v) one label.
template <class Place, class Tick, class Dot, class Text>
void PaintTicks(double scale, double low, double high, Place place, Tick tick, Dot dot, Text label) {
    const double d = MajorSpacing(scale);
    if (d == 0.0) return;
    // Major ticks are split into tenths: u is one tenth in drawing units and v the same in pixels.
    // With d = 10 and a scale of 0.05, u is 1 and v is 20.
    const double u = d / 10.0, v = u / scale;
    double previous = 0.0;
    int j = 0;
    // Starts at the multiple of d at or below low and runs one step past high. Each pass fills the
    // interval behind m, so without the extra step the last part of the ruler would lack
    // sub-ticks. For 13 to 47 with d = 10 the major ticks are 10 to 50, and the pass at 50 draws
    // 41 to 49.
    for (double m = std::floor(low / d) * d; m <= high + d; m += d, ++j) {
        const int p = place(m);
        tick(p, 0);
        label(p, m);
        if (j >= 1) {
            double t = previous;
            for (int k = 1; k <= 10; ++k) {
                t += u;
                const int pk = place(t);
                // Dots go from pk towards growing pixels. That is towards larger values on the top
                // ruler, but towards smaller ones on the left ruler, where values grow upwards.
                if (v > 40.0)
                    for (int l = 1; l <= 9; ++l) dot(int(pk + l * v / 10.0 + 0.5));
                // The tenth step falls on m itself, which already has its major tick and label;
                // only its dots were still to be drawn.
                if (k == 10) break;
                tick(pk, k == 5 ? 9 : 13);
                // With tenths more than 25 pixels apart every sub-tick has a label, from there
                // down to 10 only the middle one, and below that none, so that labels do not run
                // into each other.
                if (v > 25.0 || (k == 5 && v > 10.0)) label(pk, t);
            }
        }
        previous = m;
    }
}

// Copies the top-left 18 x 18 pixels of the picture to (1, 1), white
// transparent, or opaquely when the transparent blit is missing or fails.
void DrawCornerPicture(os::HDC dc, os::HBITMAP picture) {
    os::HDC src = os::CreateCompatibleDC(dc);
    os::HGDIOBJ old = src->SelectObject(picture);
    const TransparentBltFunction blit = BindTransparentBlt();
    if (!blit || !blit(dc, 1, 1, 18, 18, src, 0, 0, 18, 18, os::RGB(255, 255, 255)))
        dc->BitBlt(1, 1, 18, 18, src, 0, 0, os::SRCCOPY);
    // The picture outlives this paint and a bitmap can be selected into only one device context at
    // a time, so it is released before the context is deleted.
    src->SelectObject(old);
    os::DeleteDC(src);
}

// A window procedure receives no frame number, so the number is built in as a template argument.
// Frames 0 and 1 act as rulers only while the window shows them; otherwise, like frames 2 and 3,
// they are plain strips.
template <int Index>
os::LRESULT FrameProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    DrWindow* w = WindowOf(hwnd);
    const bool rulers = w && w->Frame().rulers && Index < 2;
    switch (message) {
    case os::WM_PAINT: {
        os::PAINTSTRUCT ps;
        os::HDC dc = os::BeginPaint(hwnd, &ps);
        if (dc) {
            if (rulers && Index == 0)
                w->Rulers().PaintLeftRuler(dc);
            else if (rulers && Index == 1)
                w->Rulers().PaintTopRuler(dc);
            else {
                // The update area as the system clips it: inside the client.
                os::Rect client, r = ps.rcPaint;
                os::GetClientRect(hwnd, &client);
                r = {std::max(r.left, client.left), std::max(r.top, client.top), std::min(r.right, client.right),
                     std::min(r.bottom, client.bottom)};
                if (r.left < r.right && r.top < r.bottom) PaintFrameStrip(Index, dc, r);
            }
        }
        // Runs even when no device context was obtained, since each BeginPaint needs its EndPaint.
        os::EndPaint(hwnd, &ps);
        return 0;
    }
    case os::WM_MOUSEMOVE:
        if (!rulers) break;
        // The hand cursor promises a click action, so it appears only over the corner box and only
        // while there is a picture.
        if (Index == 0 && GetRulerCornerPicture() && os::LOWORD(lParam) < kRuler && os::HIWORD(lParam) < kRuler)
            os::SetCursor(w->Frame().handCursor);
        return 0;
    case os::WM_LBUTTONDOWN:
        if (!rulers || Index != 0) break;
        // A click counts even without a picture, because OnRulerCorner offers it to the host
        // first.
        if (os::LOWORD(lParam) < kRuler && os::HIWORD(lParam) < kRuler) w->Rulers().OnRulerCorner();
        return 0;
    default: break;
    }
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

os::WNDPROC FrameWindowProc(int index) {
    switch (index) {
    case 0: return &FrameProc<0>;
    case 1: return &FrameProc<1>;
    case 2: return &FrameProc<2>;
    default: return &FrameProc<3>;
    }
}

// Null is a possible result, for instance after the host set a null bitmap. The corner box then
// stays empty and a click on it shows no version box.
os::HBITMAP GetRulerCornerPicture() {
    CornerPicture& c = Corner();
    return c.builtIn ? BuiltInRulerCorner() : c.host;
}

os::HBITMAP BuiltInRulerCorner() {
    CornerPicture& c = Corner();
    // A failed load leaves null behind, so the next call tries again.
    if (!c.own) c.own = os::LoadBitmap(EngineModule(), kCornerPictureId);
    return c.own;
}

// Clearing the handle lets a later BuiltInRulerCorner load the picture anew instead of returning a
// deleted one.
void FreeBuiltInRulerCorner() {
    CornerPicture& c = Corner();
    if (c.own) os::DeleteObject(c.own);
    c.own = nullptr;
}

void SetRulerCornerPicture(os::HBITMAP bitmap) {
    Corner().builtIn = false;
    Corner().host = bitmap;
}

void UseBuiltInRulerCorner() {
    Corner().builtIn = true;
    Corner().host = nullptr;
}

// The left frame starts at the very top and so contains the corner box, while the top frame begins
// to its right. For 800 x 600 with rulers and no tabs, the area is 781 x 581 at offset (19, 19),
// the left frame 19 x 600 and the top frame 781 x 19.
void DrWindow::PlaceFrames(int x, int y, int w, int h) {
    const int a = m_tabs.StripHeight();
    const bool tabs = m_tabs.Strip() != nullptr;
    struct Box {
        int x, y, w, h;
    } area, left, top, right{0, 0, 0, 0};
    if (!tabs && m_frame.rulers) {
        area = {x + kRuler, y + kRuler, w - kRuler, h - kRuler};
        left = {x, y, kRuler, h};
        top = {x + kRuler, y, w - kRuler, kRuler};
    } else if (!tabs) {
        // Without tabs or rulers the frames shrink to no width or height, which hides them without
        // destroying their windows.
        area = {x, y, w, h};
        left = {x, y, 0, h};
        top = {x, y, w, 0};
    } else if (m_frame.rulers) {
        // With tabs the strip's height a comes off the bottom and a 5 pixel strip closes the right
        // side: 800 wide leaves 800 - 19 - 5 = 776 for the area.
        area = {x + kRuler, y + kRuler, w - kRuler - kStrip, h - a - kRuler};
        left = {x, y, kRuler, h - a};
        top = {x + kRuler, y, w - kRuler, kRuler};
        right = {x + w - kStrip, y + kRuler, kStrip, h - a - kRuler};
    } else {
        area = {x + kStrip, y + kStrip, w - 2 * kStrip, h - a - kStrip};
        left = {x, y, kStrip, h - a};
        top = {x + kStrip, y, w - kStrip, kStrip};
        right = {x + w - kStrip, y + kStrip, kStrip, h - a - kStrip};
    }
    auto move = [](os::HWND hwnd, const Box& b, bool repaint) {
        // Frames that were not created are skipped, and a window smaller than its rulers gives
        // sizes of 0 instead of negative ones.
        if (hwnd) os::MoveWindow(hwnd, b.x, b.y, std::max(0, b.w), std::max(0, b.h), repaint);
    };
    move(m_frame.hwnd, area, false);
    move(m_frame.frames[0], left, true);
    move(m_frame.frames[1], top, true);
    move(m_frame.frames[2], right, true);
    m_tabs.ResizeStrip(x, y + h - a, w);
}

void DrWindowRulers::ShowRulers(bool on) {
    // Setting the state it already has causes neither a new layout nor an event.
    if (on == m_w.Frame().rulers) return;
    const bool before = m_w.Frame().rulers;
    // The flag must change before Resize, since PlaceFrames reads it to choose the layout. The
    // control rectangle itself stays the same.
    m_w.Change().SetRulersShown(on);
    m_w.Resize(m_w.Frame().controlRect[0], m_w.Frame().controlRect[1], m_w.Frame().controlRect[2],
               m_w.Frame().controlRect[3]);
    // A wParam of 1 asks for the whole non-client area to be drawn again.
    if (m_w.Frame().hwnd) os::SendMessage(m_w.Frame().hwnd, os::WM_NCPAINT, 1, 0);
    DrEventRaise raise(kEventRulers);
    if (!raise.Active()) return;
    raise.Data().window = &m_w;
    // The event carries the property number in slot 1, the old state in slot 3 and the new one in
    // slot 4.
    raise.Data().ints[1] = kRulerPropId;
    raise.Data().ints[3] = before ? 1 : 0;
    raise.Data().ints[4] = on ? 1 : 0;
    raise.Call();
}

void DrWindowRulers::InvalidateRulers() {
    // No background erase is requested, because the frames' paints fill their own background.
    for (os::HWND frame : m_w.Frame().frames)
        if (frame) os::InvalidateRect(frame, nullptr, false);
}

namespace {

// The off-screen picture of one ruler paint with its pens and label font,
// made and deleted per paint.
struct RulerCanvas {
    // Members are initialised in the order they are declared, so mem and bitmap must stay declared
    // before oldBitmap, whose value comes from selecting one into the other.
    RulerCanvas(os::HDC target, int width, int height, bool turned)
        : dc(target), w(width), h(height), mem(os::CreateCompatibleDC(target)),
          bitmap(os::CreateCompatibleBitmap(target, width, height)), oldBitmap(mem->SelectObject(bitmap)),
          back(os::CreateSolidBrush(kFrameBackground)), black(os::CreatePen(os::PS_SOLID, 1, kFrameLine)),
          ticks(os::CreatePen(os::PS_SOLID, 1, kTickColor)), clean(os::CreatePen(os::PS_SOLID, 1, kFrameBackground)),
          font(LabelFont(turned)) {
        const os::Rect all{0, 0, w, h};
        mem->FillRect(&all, back);
        oldPen = mem->SelectObject(black);
        oldFont = mem->SelectObject(font);
        mem->SetTextAlign(os::TA_RIGHT | os::TA_TOP);
        mem->SetBkMode(os::TRANSPARENT);
        mem->SetTextColor(kFrameLine);
    }
    // Copies the finished picture to the screen first, then puts the old objects back, because GDI
    // objects must not be deleted while selected. Everything a ruler draws must therefore happen
    // before its canvas leaves scope.
    ~RulerCanvas() {
        dc->BitBlt(0, 0, w, h, mem, 0, 0, os::SRCCOPY);
        mem->SelectObject(oldFont);
        mem->SelectObject(oldPen);
        mem->SelectObject(oldBitmap);
        for (os::HGDIOBJ o : {os::HGDIOBJ(back), os::HGDIOBJ(black), os::HGDIOBJ(ticks), os::HGDIOBJ(clean),
                              os::HGDIOBJ(font), os::HGDIOBJ(bitmap)})
            os::DeleteObject(o);
        os::DeleteDC(mem);
    }
    RulerCanvas(const RulerCanvas&) = delete;
    RulerCanvas& operator=(const RulerCanvas&) = delete;

    os::HDC dc;
    int w, h;
    os::HDC mem;
    os::HBITMAP bitmap;
    os::HGDIOBJ oldBitmap;
    os::HBRUSH back;
    os::HPEN black, ticks, clean;
    os::HFONT font;
    os::HGDIOBJ oldPen = nullptr, oldFont = nullptr;
};

}  // namespace

void DrWindowRulers::PaintTopRuler(os::HDC dc) {
    // The same width as the top frame's box in PlaceFrames: the corner belongs to the left frame.
    const int W = m_w.Frame().controlRect[2] - kRuler, H = kRuler;
    if (W <= 0) return;
    RulerCanvas c(dc, W, H, false);
    os::HDC mem = c.mem;
    if (m_w.Frame().border) {
        const os::Point p[3] = {{0, 0}, {W - 1, 0}, {W - 1, 19}};
        mem->Polyline(p, 3);
    }
    mem->SelectObject(c.ticks);
    const double left = m_w.VisibleRect().xmin, scale = m_w.ScaleX();
    // A border moves all marks by one pixel.
    const int b = m_w.Frame().border ? 1 : 0;
    PaintTicks(
        scale, left, m_w.VisibleRect().xmax, [&](double x) { return PixelFromDouble((x - left) / scale + 0.5) + b; },
        [&](int x, int toRow) { Line(mem, x, 18, x, toRow); },
        [&](int x) {
            mem->SetPixel(x, 15, kFrameLine);
            mem->SetPixel(x, 16, kFrameLine);
        },
        [&](int x, double v) { Label(mem, x - 1, 0, v); });
    // Ticks and label parts that reach the first two columns are wiped last. Row 0 is spared, so
    // the border line survives.
    mem->SelectObject(c.clean);
    Line(mem, 0, 1, 0, 19);
    Line(mem, 1, 1, 1, 19);
}

void DrWindowRulers::PaintLeftRuler(os::HDC dc) {
    const int a = m_w.Tabs().StripHeight();
    const int W = kRuler, H = m_w.Frame().controlRect[3] - a;
    if (H <= 0) return;
    RulerCanvas c(dc, W, H, true);
    os::HDC mem = c.mem;
    if (m_w.Frame().border) {
        // With a tab strip below, the left edge stays open at the bottom; without one the border
        // line turns the corner at H - 1.
        if (m_w.Tabs().Strip()) {
            const os::Point p[3] = {{18, 0}, {0, 0}, {0, H}};
            mem->Polyline(p, 3);
        } else {
            const os::Point p[4] = {{18, 0}, {0, 0}, {0, H - 1}, {19, H - 1}};
            mem->Polyline(p, 4);
        }
    }
    mem->SelectObject(c.ticks);

    // The row offset that puts each tick beside the drawing-area pixel of
    // the same value.
    const int b = m_w.Frame().border ? 1 : 0;
    os::Rect client{};
    if (m_w.Frame().hwnd) os::GetClientRect(m_w.Frame().hwnd, &client);
    os::Rect frame{};
    if (m_w.Frame().frames[0]) os::GetClientRect(m_w.Frame().frames[0], &frame);
    const bool hscroll = (m_w.Frame().style & os::WS_HSCROLL) != 0;
    // The left frame starts above the drawing area, so rows need an offset. With a frame of 600
    // rows, a scroll bar, no border and 564 client rows, it is 600 - 564 - 17 = 19, the top
    // ruler's height.
    const int o = frame.bottom - client.bottom - (hscroll ? 17 : 0) - b;
    const double top = m_w.VisibleRect().ymax, scale = m_w.ScaleX();
    // Rows are counted from the view's top edge, as drawing values grow upwards and pixel rows
    // downwards.
    PaintTicks(
        scale, m_w.VisibleRect().ymin, top, [&](double y) { return PixelFromDouble((top - y) / scale + 0.5) + o; },
        [&](int y, int toColumn) { Line(mem, 18, y, toColumn, y); },
        [&](int y) {
            mem->SetPixel(15, y, kFrameLine);
            mem->SetPixel(16, y, kFrameLine);
        },
        [&](int y, double v) { Label(mem, 0, y + 2, v); });

    mem->SelectObject(c.clean);
    Line(mem, 1, 19, 19, 19);
    Line(mem, 1, 20, 19, 20);
    // Ticks above the view's top edge land in the corner box, so it is filled again after them and
    // the picture comes last. With a border the fill leaves out row and column 0.
    const os::Rect box = m_w.Frame().border ? os::Rect{1, 1, 19, 19} : os::Rect{0, 0, 19, 19};
    mem->FillRect(&box, c.back);
    if (os::HBITMAP picture = GetRulerCornerPicture()) DrawCornerPicture(mem, picture);
}

void DrWindowRulers::OnRulerCorner() {
    {
        // A host that listens for the event replaces the version box entirely. The inner scope
        // ends the event object before the message box opens.
        DrEventRaise raise(kEventRulerCorner);
        if (raise.Active()) {
            raise.Data().window = &m_w;
            raise.Data().drawing = m_w.GetDrawing();
            raise.Call();
            return;
        }
    }
    if (!GetRulerCornerPicture()) return;
    ShowVersionInfo();
    m_w.TakeFocus();
}

void DrWindowRulers::ShowVersionInfo() {
    const auto captionHook = WindowHostHooks().engineCaption;
    const char16_t* caption = captionHook ? captionHook() : nullptr;
    std::u16string title = caption ? caption : u"";
    title += u" (x64)";
    std::u16string version = u"?";
    os::VersionInfo info;
    // Without version information the text keeps its question mark; otherwise the four numbers are
    // joined with points and cut to 15 characters.
    if (os::GetModuleVersionInfo(EngineModule(), &info)) {
        version.clear();
        for (int i = 0; i < 4; ++i) {
            if (i) version += u'.';
            for (char c : std::to_string(info.fileVersion[i])) version += char16_t(c);
        }
        version = version.substr(0, 15);
    }
    auto wide = [](const char* s) {
        std::u16string out;
        while (*s) out += char16_t(uint8_t(*s++));
        return out;
    };
    const std::u16string text = title + u"  ver. " + version + u"\n Compiled at " + wide(__DATE__) + u"  " +
                                wide(__TIME__) + u"\n Path: " + os::GetModuleFilePath(EngineModule());
    os::MessageBox(m_w.Frame().hwnd, text.c_str(), caption, os::MB_ICONINFORMATION);
    // MessageBox returns only once it is closed; the window is then repainted and takes the focus
    // back.
    m_w.Invalidate();
    m_w.TakeFocus();
}
