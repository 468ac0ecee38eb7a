// DrWindowOverlays: the paper sheet, the drawing grid under and over the
// entities, the watermark, and the cursor overlays a mouse move draws on a
// copy of the last painted picture.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEvents.h"
#include "database/aids/DrSelSettings.h"
#include "gdi/dc.h"
#include "view/DrPaintContext.h"
#include "view/DrPaintText.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowParts.h"
#include "geometry/GeAngle.h"

namespace {


// Gives the angle in radians from 0 up to a full turn: atan2 yields -pi/2 for (0, -1), which
// becomes 3*pi/2. A zero vector gives 0.
double DirectionOf(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return 0.0;
    double a = std::atan2(dy, dx);
    if (a < 0.0) a += 2.0 * kGePi;
    return a;
}

// Start of the grid lines at or below the low edge L of one axis.
double GridStart(double origin, double low, double step, bool extraStep) {
    // Rounds down to a grid line: with origin 0, step 10 and low 25 the start is 20.
    if (low > origin) return origin + std::floor((low - origin) / step) * step;
    // Here the floor rounds towards the origin, so low -25 gives -20, inside the region. With
    // extraStep the start moves to -30, below the edge.
    return origin - std::floor((origin - low) / step) * step - (extraStep ? step : 0.0);
}

// The spacings a grid is drawn with at scale u: the minor and bold ones, or
// the bold ones alone (both false) when minor lines would be closer than
// 20 pixels; false when even those would be.
struct GridSteps {
    double dx, dy, bx, by;
    bool both;
    // Works in drawing units, with u units per pixel. At u = 0.5 the limit is 10 units: spacing 5
    // with bold step 5 fails for the minor lines, but the bold spacing of 25 fits, so dx and dy
    // take it over.
    bool Fit(const DrGridSnap& g, double u) {
        dx = g.GetSpacingX();
        dy = g.GetSpacingY();
        bx = g.GetBoldStepX() * dx;
        by = g.GetBoldStepY() * dy;
        both = true;
        // Written as a negation so that NaN is refused as well as zero and negative spacings; with
        // a zero dx or dy the drawing loops would not advance.
        if (!(dx > 0.0) || !(dy > 0.0)) return false;
        if (20.0 * u > std::min(dx, dy)) {
            if (20.0 * u > std::min(bx, by)) return false;
            dx = bx;
            dy = by;
            both = false;
        }
        return true;
    }
};

}  // namespace

// Gives the sheet laid over a window that shows no layout. When it returns false, sheet keeps its
// old value, and both grid painters rely on that by passing in their default region and ignoring
// the result.
bool DrWindowOverlays::GetWindowPaperRect(CGeRect& sheet) const {
    if (m_w.Paper().layout || !m_w.Paper().sheetOn) return false;
    if (m_w.Paper().paper.unlimited) {
        sheet = m_w.VisibleRect();
        return true;
    }
    // The paper size is divided by the print scale to get drawing units: a width of 200 at scale
    // 0.5 covers 400 units. A scale of zero or less counts as 1.
    const double s = m_w.Paper().print.m_dScale > 0.0 ? m_w.Paper().print.m_dScale : 1.0;
    const CGeRect mm = m_w.Paper().paper.GetRectAt(0.0, 0.0);
    sheet = CGeRect{m_w.Paper().sheetPos.x, m_w.Paper().sheetPos.y, m_w.Paper().sheetPos.x + (mm.xmax - mm.xmin) / s,
                    m_w.Paper().sheetPos.y + (mm.ymax - mm.ymin) / s};
    return true;
}

bool DrWindowOverlays::DrawPaper(os::HDC dc) {
    if (!m_w.PaintOptions().showPaper) return false;
    CGeRect sheet;
    // A layout takes its own page, or the visible area when its paper is unlimited; otherwise the
    // window's sheet is used, and without one nothing is drawn.
    if (m_w.Paper().layout)
        sheet = m_w.Paper().layoutPaper.unlimited ? m_w.VisibleRect() : m_w.PaperRect();
    else if (!GetWindowPaperRect(sheet)) return false;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, m_w.PaintOptions().paperBorderColor);
    os::HBRUSH brush = os::CreateSolidBrush(m_w.PaintOptions().paperColor);
    os::HPEN oldPen = dc->SelectObject(pen);
    os::HBRUSH oldBrush = dc->SelectObject(brush);
    os::Point pts[4] = {m_w.ToPixel(sheet.xmin, sheet.ymin), m_w.ToPixel(sheet.xmin, sheet.ymax),
                        m_w.ToPixel(sheet.xmax, sheet.ymax), m_w.ToPixel(sheet.xmax, sheet.ymin)};
    dc->Polygon(pts, 4);
    // The old pen and brush go back first, because GDI does not delete an object that is still
    // selected into a DC.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    os::DeleteObject(pen);
    os::DeleteObject(brush);
    return true;
}

// Draws the grid as lines across the region, clipped to the page when paper is shown and to the
// visible area otherwise.
void DrWindowOverlays::DrawGridLines(os::HDC dc) {
    if (!m_w.Aids().grid) return;
    const DrGridSnap& g = *m_w.Aids().grid;
    CGeRect region = m_w.Paper().layout && m_w.PaintOptions().showPaper ? m_w.PaperRect() : m_w.VisibleRect();
    if (m_w.PaintOptions().showPaper) GetWindowPaperRect(region);
    GridSteps st;
    if (!st.Fit(g, m_w.ScaleX())) return;
    const double dx = st.dx, dy = st.dy, bx = st.bx, by = st.by;
    const bool bold = st.both;
    os::HPEN minor = os::CreatePen(g.AreLinesDotted() ? os::PS_DOT : os::PS_SOLID, 1, os::COLORREF(g.GetLinesColor()));
    os::HPEN major =
        os::CreatePen(g.AreBoldLinesDotted() ? os::PS_DOT : os::PS_SOLID, 1, os::COLORREF(g.GetBoldLinesColor()));
    os::HPEN oldPen = dc->SelectObject(minor);
    // Draws the horizontal lines, then the vertical ones, for one pair of spacings. The start lies
    // below the low edge, and lines on or before that edge are skipped while one on the high edge
    // is drawn.
    auto lines = [&](double sx, double sy) {
        for (double y = GridStart(g.GetOriginY(), region.ymin, sy, true); y <= region.ymax; y += sy) {
            if (!(y > region.ymin)) continue;
            const os::Point a = m_w.ToPixel(region.xmin, y), b = m_w.ToPixel(region.xmax, y);
            dc->MoveToEx(a.x, a.y, nullptr);
            dc->LineTo(b.x, b.y);
        }
        for (double x = GridStart(g.GetOriginX(), region.xmin, sx, true); x <= region.xmax; x += sx) {
            if (!(x > region.xmin)) continue;
            const os::Point a = m_w.ToPixel(x, region.ymin), b = m_w.ToPixel(x, region.ymax);
            dc->MoveToEx(a.x, a.y, nullptr);
            dc->LineTo(b.x, b.y);
        }
    };
    // The bold pass comes second so that its lines cover minor ones at the same place. When just
    // the bold spacing fits, dx and dy already hold it and this first pass draws it alone.
    lines(dx, dy);
    if (bold) {
        dc->SelectObject(major);
        lines(bx, by);
    }
    dc->SelectObject(oldPen);
    os::DeleteObject(minor);
    os::DeleteObject(major);
}

// Draws the grid as single black pixels at the crossings, using the same spacing rules as the
// lines.
void DrWindowOverlays::DrawGridNodes(os::HDC dc) {
    if (!m_w.Aids().grid) return;
    const DrGridSnap& g = *m_w.Aids().grid;
    CGeRect region = m_w.Paper().layout ? m_w.PaperRect() : m_w.VisibleRect();
    GetWindowPaperRect(region);
    GridSteps st;
    if (!st.Fit(g, m_w.ScaleX())) return;
    const double dx = st.dx, dy = st.dy, bx = st.bx, by = st.by;
    const bool both = st.both;
    const CGeRect& v = m_w.VisibleRect();
    // The loops run over the page, which can reach beyond the view, so each node is also tested
    // against the visible area; nodes exactly on its edge are left out.
    auto inside = [&v](double x, double y) { return x > v.xmin && x < v.xmax && y > v.ymin && y < v.ymax; };
    for (double y = GridStart(g.GetOriginY(), region.ymin, dy, false); y <= region.ymax; y += dy)
        for (double x = GridStart(g.GetOriginX(), region.xmin, dx, false); x <= region.xmax; x += dx)
            if (inside(x, y)) {
                const os::Point p = m_w.ToPixel(x, y);
                dc->SetPixel(p.x, p.y, 0);
            }
    // Without the minor spacing the loop above has already drawn the bold nodes, as single pixels.
    if (!both) return;
    for (double y = GridStart(g.GetOriginY(), region.ymin, by, false); y <= region.ymax; y += by)
        for (double x = GridStart(g.GetOriginX(), region.xmin, bx, false); x <= region.xmax; x += bx)
            if (inside(x, y)) {
                const os::Point p = m_w.ToPixel(x, y);
                // Sets the four neighbours but not the centre. Where the first pass has set the
                // centre too, the node shows as a plus three pixels across.
                dc->SetPixel(p.x - 1, p.y, 0);
                dc->SetPixel(p.x + 1, p.y, 0);
                dc->SetPixel(p.x, p.y - 1, 0);
                dc->SetPixel(p.x, p.y + 1, 0);
            }
}

// Writes the text at the centre of the visible area. The height option is multiplied by the units
// per pixel, so 40 at a scale of 0.5 is passed on as 20 and the text keeps its screen size when
// zooming.
void DrWindowOverlays::DrawWatermark(const DrPaintContext& pc, os::HDC dc) {
    const DrViewOptions& o = pc.options;
    if (!o.watermarkText[0]) return;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, o.watermarkColor);
    os::HPEN oldPen = dc->SelectObject(pen);
    const CGePoint c = m_w.VisibleRect().GetCenter();
    PaintWatermarkText(m_w, pc, dc, c.x, c.y, o.watermarkHeight * m_w.ScaleX(), o.watermarkText);
    dc->SelectObject(oldPen);
    os::DeleteObject(pen);
}

// The size option selects the arm length: 0 gives 1 pixel, a negative value gives that many
// pixels, 2 to 99 is a percentage of the larger view side, and 1 or 100 and up make each arm as
// long as that side.
void DrWindowOverlays::DrawCrosshair(os::HDC dc) {
    const int x = m_w.View().cursorPx, y = m_w.View().cursorPy, s = m_w.PaintOptions().crosshairSize;
    int half = 1;
    if (s > 0) {
        half = int(std::max(m_w.PixelWidth(), m_w.PixelHeight()));
        // Divides by 200 because this is half the cross: size 50 in a view 800 by 600 gives arms
        // of 200 pixels, 400 across.
        if (s >= 2 && s <= 99) half = s * half / 200;
    } else if (s < 0) {
        half = -s;
    }
    int h = half, v = half;
    CGePoint a, b;
    // An arm that would lie along a horizontal or vertical polar tracking line is dropped. This
    // needs the segment still set, so the crosshair has to be drawn before DrawCursorMarks, which
    // clears it.
    if (m_w.Aids().polar && m_w.Aids().polar->IsOn() && m_w.Aids().polar->GetSegment(a, b)) {
        if (std::fabs(b.y - a.y) < 0.001) h = 0;
        else if (std::fabs(b.x - a.x) < 0.001) v = 0;
    }
    if (h) {
        os::Point pts[2] = {{x - h, y}, {x + h, y}};
        dc->Polyline(pts, 2);
    }
    if (v) {
        os::Point pts[2] = {{x, y - v}, {x, y + v}};
        dc->Polyline(pts, 2);
    }
}

// Returns false just when disabled; true covers both a host that drew its own marks and the
// built-in ones.
bool DrWindowOverlays::DrawCursorMarks(const DrPaintContext& pc, os::HDC dc, os::COLORREF color, const CGePoint& point,
                                       int px, int py, DrWindowCommand* command, bool enable) {
    if (!enable) return false;
    {
        DrEventRaise raise(kEventCursorMarks);
        if (raise.Active()) {
            DrEventRecord::Data& d = raise.Data();
            d.window = &m_w;
            d.block = m_w.GetBlock();
            d.drawing = m_w.GetDrawing();
            d.dc = dc;
            d.doubles[1] = point.x;
            d.doubles[2] = point.y;
            d.ints[1] = px;
            d.ints[2] = py;
            // The window's pens get the DC for the duration of the event call, and lose it
            // together with the objects made during the call once it returns.
            m_w.Pens().SetPaintDC(dc);
            raise.Call();
            m_w.Pens().SetPaintDC(nullptr);
            m_w.Pens().ClearPaintObjects();
            // A nonzero answer means the handler replaces the built-in snap marks and polar line.
            if (raise.Answer() != 0) return true;
        }
    }
    const DrViewOptions& o = pc.options;
    if (m_w.Aids().osnap) {
        const int32_t oneShot = m_w.Aids().osnap->GetOverride();
        // A one-shot override takes precedence over the standing snap modes: 0x400 turns the marks
        // off even while snapping is on, another nonzero value turns them on even while it is off,
        // and 0 leaves the decision to the standing settings.
        const bool snapping = (oneShot != 0 && oneShot != 0x400) ||
                              (oneShot == 0 && m_w.Aids().osnap->IsOn() && m_w.Aids().osnap->GetModes() != 0);
        if (snapping && (!command || command->TakesSnap())) {
            const auto& hooks = WindowCommandHooks();
            if (o.apertureOn && hooks.drawCornerMarks) hooks.drawCornerMarks(dc, {px, py}, o.apertureSize);
            if (o.snapMarkerOn) {
                // The marker goes to the last snapped point, not to the cursor as the aperture
                // does. Its pixel and kind are recorded even when no hook draws it.
                m_cursor.snapMarkPx = m_w.ToPixel(m_cursor.lastSnap.x, m_cursor.lastSnap.y);
                m_cursor.snapMarkKind = m_cursor.lastSnapKind;
                if (hooks.drawSnapMarker)
                    hooks.drawSnapMarker(dc, m_cursor.snapMarkPx, m_cursor.lastSnapKind, o.snapMarkerSize,
                                         o.snapMarkerColor, 0);
            }
        }
    }
    CGePoint a, b;
    if (m_w.Aids().polar && m_w.Aids().polar->IsOn() && m_w.Aids().polar->GetSegment(a, b)) {
        const double dir = DirectionOf(b.x - a.x, b.y - a.y);
        // The line is extended past b by the diagonal of the view, enough to reach the view's edge
        // from wherever b lies inside it.
        const double diag = std::hypot(m_w.VisibleRect().GetWidth(), m_w.VisibleRect().GetHeight());
        m_w.DrawDottedLine(dc, a, {b.x + diag * std::cos(dir), b.y + diag * std::sin(dir)}, color);
        m_w.Change().ClearPolarSegment();  // drawn once: the segment becomes the previous one
    }
    return true;
}

// Draws the whole cursor picture into dc, which ShowOverPicture has filled with a copy of the
// painted view. Input state 2 suppresses it all, including the update of the cursor pixel.
void DrWindowOverlays::DrawOverlays(os::HDC dc, int x, int y, uint32_t keys, os::COLORREF color) {
    if (m_w.Commands().inputState == 2) return;
    // Has to come before DrawCrosshair, which takes its position from the stored pixel.
    m_w.Change().SetCursorPixel(x, y);
    const bool shift = (keys & os::MK_SHIFT) != 0, ctrl = (keys & os::MK_CONTROL) != 0;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, color);
    os::HBRUSH brush = os::CreateSolidBrush(color);
    os::HPEN oldPen = dc->SelectObject(pen);
    os::HBRUSH oldBrush = dc->SelectObject(brush);
    const auto& hooks = WindowCommandHooks();
    if (m_w.PaintOptions().crosshair && m_w.Commands().pickMode != 2) DrawCrosshair(dc);
    if (m_w.Commands().pickMode == 0) {
        DrawCursorMarks(m_w.MakePaintContext(), dc, color, m_w.View().cursor, x, y, m_w.Commands().current, true);
    } else if (m_w.Commands().pickMode == 1) {
        DrawSquareMarker(dc, {x, y}, SelSettings().pickBoxSize, false);
    } else if (m_w.Commands().pickMode == 2 && hooks.drawSelectionWindow) {
        CGeRect r;
        r.SetFromCorners(m_cursor.selectionStart.x, m_cursor.selectionStart.y, m_w.View().cursor.x,
                         m_w.View().cursor.y);
        // The flag is true when the cursor is left of the start corner or exactly level with it in
        // x.
        hooks.drawSelectionWindow(m_w, dc, r, !(m_w.View().cursor.x > m_cursor.selectionStart.x), color);
    }
    // Measured in drawing units and compared with multiples of the units per pixel, so the limits
    // are screen distances: at 0.5 units per pixel a grip drag shows beyond 0.95 units and a
    // command's picture beyond 0.5.
    const double fromLast =
        std::hypot(m_w.View().cursor.x - m_w.View().lastInput.x, m_w.View().cursor.y - m_w.View().lastInput.y);
    if (m_cursor.gripDrag && fromLast > 1.9 * m_w.ScaleX() && hooks.drawGripDrag)
        hooks.drawGripDrag(m_w, dc, color, m_w.View().cursor, shift, ctrl);
    if (m_w.Commands().current) {
        if (fromLast > m_w.ScaleX()) {
            m_w.Pens().SetPaintDC(dc);
            const int mode = dc->SetBkMode(os::TRANSPARENT);
            m_w.Commands().current->OnMouseMove(dc, m_w.View().cursor, {x, y}, shift, ctrl, color);
            if (m_w.View().hasBasePoint) {
                const os::Point b = m_w.ToPixel(m_w.View().basePoint.x, m_w.View().basePoint.y);
                // Equal start and end points make Arc draw the full ellipse, here a small circle
                // around the base point.
                dc->Arc(b.x - 2, b.y - 2, b.x + 3, b.y + 3, b.x + 3, b.y, b.x + 3, b.y);
            }
            dc->SetBkMode(mode);
            // The DC belongs to the caller and is deleted after the overlays are shown, so the
            // pens must not keep it.
            m_w.Pens().SetPaintDC(nullptr);
        }
    }
    DrawPromptBox(dc);
    if (m_cursor.text[0]) {
        const int mode = dc->SetBkMode(os::OPAQUE);
        dc->SetTextAlign(os::TA_LEFT | os::TA_TOP);
        dc->SetTextColor(m_w.PaintOptions().textColor);
        dc->SetBkColor(m_w.PaintOptions().textBackColor);
        os::HFONT oldFont = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
        os::Size t;
        dc->GetTextExtentPoint32(u"T", 1, &t);
        // Each line framed by blanks; the box goes right of and below the
        // cursor, or left of or above it where the view ends before it.
        std::vector<std::u16string> lines;
        int width = 0;
        // Splits at line feeds. An empty line in the middle is kept as two blanks, while a line
        // feed at the very end adds no line.
        for (const char16_t* line = m_cursor.text; *line;) {
            const char16_t* end = line;
            while (*end && *end != u'\n') ++end;
            lines.push_back(u" " + std::u16string(line, size_t(end - line)) + u" ");
            os::Size extent;
            dc->GetTextExtentPoint32(lines.back().c_str(), int(lines.back().size()), &extent);
            width = std::max(width, int(extent.cx));
            line = *end ? end + 1 : end;
        }
        const int height = int(lines.size()) * t.cy;
        int left = x + 16, top = y + 16;
        // For example, x = 790 and width 60 in a view 800 wide from origin 0 would end at 866, so
        // the box moves to 790 - 16 - 60 = 714. The max keeps it from starting before the view.
        if (left + width > m_w.OriginX() + int(m_w.PixelWidth())) left = std::max(m_w.OriginX(), x - 16 - width);
        if (top + height > m_w.OriginY() + int(m_w.PixelHeight())) top = std::max(m_w.OriginY(), y - 16 - height);
        for (size_t k = 0; k < lines.size(); ++k)
            dc->TextOut(left, top + int(k) * t.cy, lines[k].c_str(), int(lines[k].size()));
        dc->SelectObject(oldFont);
        dc->SetBkMode(mode);
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    os::DeleteObject(pen);
    os::DeleteObject(brush);
    if (m_cursor.coordReadout) {
        char16_t xs[40], ys[40], text[96];
        FormatDouble(m_w.View().cursor.x, xs, 40, 3, true, true, u'.', 'f');
        FormatDouble(m_w.View().cursor.y, ys, 40, 3, true, true, u'.', 'f');
        std::u16string s = u" X=" + std::u16string(xs) + u"  Y=" + std::u16string(ys) + u" ";
        // copy writes no terminator, so the next line adds it. Two numbers of up to 39 characters
        // and 8 of label and blanks make at most 86, within the 95 allowed.
        s.copy(text, 95);
        text[std::min<size_t>(s.size(), 95)] = 0;
        DrawTextBox(dc, 3, int(m_w.PixelHeight()) - 3, false, text);
    }
    // Painted last, so it lies over the other overlays.
    if (m_w.Magnifier().shown) m_w.Navigation().PaintMagnifier(dc);
}

// Builds one line for the top left corner: the running command's prompt, then the typed input. A
// notice appears just when there is neither a command nor input.
void DrWindowOverlays::DrawPromptBox(os::HDC dc) {
    const DrWindowCommandState& c = m_w.Commands();
    std::u16string line;
    if (c.current) line = c.prompt;
    if (c.input[0]) {
        // The typed text after the prompt, as a command line shows it; with
        // no command running after "Command:".
        if (line.empty() && !c.current) line = u" " + std::u16string(LangTable().GetText(u"COMMAND"));
        // Adds a blank only where the prompt does not end in one, so " Point:" with input 10
        // becomes " Point: 10 ".
        if (line.empty() || line.back() != u' ') line += u' ';
        line += c.input;
        line += u' ';
    }
    if (line.empty() && !c.current && !c.notice.empty()) line = u" " + c.notice + u" ";
    if (!line.empty()) DrawTextBox(dc, 3, 3, true, line.c_str());
}

void DrWindowOverlays::ShowCursorOverlays(int x, int y, uint32_t keys) {
    ShowOverPicture([&](os::HDC mem) { DrawOverlays(mem, x, y, keys, m_w.PaintOptions().cursorColor); });
}

// Replaces the shown picture with the painted one plus the prompt, so cursor marks on screen
// disappear until the next ShowCursorOverlays.
void DrWindowOverlays::ShowPromptBox() {
    ShowOverPicture([&](os::HDC mem) { DrawPromptBox(mem); });
}

// Composes off screen and shows the result in one blit. The painted picture is just read, so each
// call starts without the previous overlays.
void DrWindowOverlays::ShowOverPicture(const std::function<void(os::HDC)>& draw) {
    if (!m_w.Frame().hwnd || !m_w.Pictures().MakeOverlayBuffer()) return;
    os::HDC dc = os::GetDC(m_w.Frame().hwnd);
    if (!dc) return;
    // The overlays go over a copy of the painted picture.
    os::HDC mem = os::CreateCompatibleDC(dc);
    os::HDC picture = os::CreateCompatibleDC(dc);
    const os::HBITMAP oldPicture = picture->SelectObject(m_w.Buffers().back);
    os::HBITMAP old = mem->SelectObject(m_w.Buffers().back2);
    const os::BITMAPINFOHEADER& header = m_w.Buffers().backInfo.bmiHeader;
    // The height is negative in a bitmap stored top-down, hence the absolute value.
    mem->BitBlt(0, 0, header.biWidth, std::abs(header.biHeight), picture, 0, 0, os::SRCCOPY);
    // A bitmap can be selected into one DC at a time, so the painted picture is released before
    // draw runs.
    picture->SelectObject(oldPicture);
    os::DeleteDC(picture);
    draw(mem);
    dc->BitBlt(0, 0, int(m_w.PixelWidth()), int(m_w.PixelHeight()), mem, 0, 0, os::SRCCOPY);
    mem->SelectObject(old);
    os::DeleteDC(mem);
    os::ReleaseDC(m_w.Frame().hwnd, dc);
}
