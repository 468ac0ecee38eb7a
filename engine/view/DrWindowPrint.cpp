// DrWindowPrint: printing the shown block on a print device, as vectors through
// the painters of the render mode or as one bitmap at the printer's
// resolution; the print preview frame; the window's paper. A PDF file takes
// paths and text: it is always drawn through the GDI painters, so its lines
// stay lines and its texts text, whatever the render mode and the raster
// option (which serve printers).
#include <algorithm>
#include <cmath>

#include "base/Win32Files.h"  // NewFilesLikeFile
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/CWvDibDraw.h"
#include "gdi/dc.h"
#include "sys/error.h"
#include "sys/print.h"
#include "view/DrAaRenderer.h"
#include "view/DrPrinter.h"
#include "view/DrWindowParts.h"

namespace {

// Prints by borrowing the window: Print saves its state, gives it the page's area and pixel size,
// sends either one bitmap or the painters' output to the device, and puts the state back.
// AreaOnPage works out which part of the drawing a page covers, both for Print and for the preview
// frame, so the two follow the same rules. The preview keeps its flag and parameters in m_paper
// and draws its frame over the window, steadily or as a blink driven by a timer.
constexpr const char16_t* kPreviewCaption = u" Print preview mode,  Esc - exit,  Enter - 'Print' dialog ";

// The rectangle of the drawing a page of the printable size (millimetres)
// shows at the print's offsets and scale.
CGeRect AreaOnPage(const DrPrintParams& p, double printableWidthMm, double printableHeightMm, bool landscape) {
    // The margins are in the order left, bottom, right, top, in millimetres.
    const double* m = PrinterSettings().margins;
    // The scale is paper millimetres for one drawing unit; zero or less counts as 1, which also
    // keeps the divisions below valid. A printable width of 250 at scale 0.5 shows 500 units.
    const double s = p.m_dScale > 0.0 ? p.m_dScale : 1.0;
    const double w = printableWidthMm / s, h = printableHeightMm / s;
    CGeRect r;
    if (!landscape) {
        // Offsets count from the sheet's edge, so the margin is taken off first, and an offset
        // inside the margin counts as 0. Offset 20 with margin 5 at scale 0.5 leaves 15 mm, so the
        // area starts 30 units left of the print rectangle.
        const double u = std::max(0.0, p.m_dOffsetX - m[0]);
        r.xmin = p.m_rcPrint.xmin - u / s;
        r.xmax = r.xmin + w;
        r.ymax = std::max(0.0, p.m_dOffsetY - m[3]) / s + p.m_rcPrint.ymax;
        r.ymin = r.ymax - h;
    } else {
        // Landscape swaps the offsets: the Y offset moves the area sideways against the left
        // margin, and the X offset moves it vertically against the bottom one. The area then hangs
        // from the rectangle's lower edge instead of its upper one.
        const double u = std::max(0.0, p.m_dOffsetY - m[0]);
        r.xmin = p.m_rcPrint.xmin - u / s;
        r.xmax = r.xmin + w;
        r.ymin = p.m_rcPrint.ymin - std::max(0.0, p.m_dOffsetX - m[1]) / s;
        r.ymax = r.ymin + h;
    }
    r.SetFromCorners(r.xmin, r.ymin, r.xmax, r.ymax);
    return r;
}

// The pen, the figure drawn with it, the pen deleted.
template <typename Draw>
void WithPen(os::HDC dc, int style, int width, os::COLORREF color, Draw draw) {
    os::HPEN pen = os::CreatePen(style, width, color);
    os::HPEN old = dc->SelectObject(pen);
    draw();
    // The old pen goes back first, because GDI does not delete a pen properly while it is
    // selected.
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

}  // namespace

void GetPrintAreaRect(const DrPrintParams& params, CGeRect& out) {
    out = AreaOnPage(params, GetPrintableWidth(), GetPrintableHeight(), IsPrinterLandscape());
}

void GetPrintPaperRect(const DrPrintParams& params, CGeRect& out) {
    const double* m = PrinterSettings().margins;
    const double s = params.m_dScale > 0.0 ? params.m_dScale : 1.0;
    GetPrintAreaRect(params, out);
    // Margins are paper millimetres and the rectangle is in drawing units, hence the division: a 5
    // mm margin at scale 0.5 adds 10 units.
    out.xmin -= m[0] / s;
    out.xmax += m[2] / s;
    out.ymin -= m[1] / s;
    out.ymax += m[3] / s;
}

void DrWindowPrint::SetLayout(const DrLayoutInfo* info) {
    if (info) {
        m_paper.layout = info->isLayout != 0;
        m_paper.layoutUnit = info->unit;
        m_paper.layoutPaper = info->paper;
    } else {
        // Without a layout only the flag changes; unit and paper keep their last values.
        m_paper.layout = false;
    }
}

bool DrWindowPrint::RenderForPrint(const CGeRect& rect, double scale, int fx, int fy, CWvDib& picture) {
    // Written as a negation so that a NaN scale is refused too.
    if (!(scale > 0.0) || fx <= 0 || fy <= 0) return false;
    // Units to millimetres to inches to dots, rounded to the nearest, plus 2 spare pixels: 100
    // units at scale 1 and 300 dots an inch give 1181.1, so 1183.
    const double w = std::trunc((rect.xmax - rect.xmin) * scale / 25.4 * fx + 0.5) + 2;
    const double h = std::trunc((rect.ymax - rect.ymin) * scale / 25.4 * fy + 0.5) + 2;
    return m_w.Pictures().RenderPicture(rect, w, h, 0xFFFFFF, false, picture);
}

bool DrWindowPrint::Print(os::PrintDevice& device, const DrPrintParams& params) {
    const DrPrinterSettings& settings = PrinterSettings();
    const int copies = params.m_nCopies >= 1 && params.m_nCopies <= 100 ? params.m_nCopies : 1;
    // A PDF or picture file of the drawing is as private as the drawing.
    const DrDrawing* drawing = m_w.GetDrawing();
    const NewFilesLikeFile like(drawing ? drawing->GetFileName() : nullptr);
    os::HDC dc = device.Dc();
    bool ownState = false;
    // The page's view is no view change: the host hears of none (its status
    // bar keeps the window's view), and the shown block keeps its stored
    // view rectangle.
    const bool notify = m_w.View().noViewNotify;
    m_w.Change().SetNoViewNotify(true);
    // Run on each way out once printing has begun. The state is restored while notification is
    // still off, so the return to the window's view is silent as well, and ownState keeps
    // RestoreState from running without a saved state.
    auto restore = [&] {
        if (ownState) m_w.RestoreState();
        ownState = false;
        m_w.Change().SetNoViewNotify(notify);
        m_w.Pens().SetPrinting(false);
        m_w.Pens().SetPainting(false);
    };
    CWvDib& picture = m_w.Pictures().PrintPicture();
    // The print's own switches for the pens while it paints.
    const bool lineweights = m_w.Paint().scaleLineweights, black = m_w.Paint().printNoColor;
    m_w.Pens().SetPrintPens(params.m_bScaleLineweights, params.m_bForceBlack);
    // The destructor puts the previous pen switches back on the early returns as well as at the
    // end.
    struct Switches {
        DrWindow& w;
        bool lineweights, black;
        ~Switches() { w.Pens().SetPrintPens(lineweights, black); }
    } switches{m_w, lineweights, black};
    for (int copy = 0; copy < copies; ++copy) {
        if (device.StartDoc(GetPrintDocName().c_str()) <= 0 || device.StartPage() <= 0) {
            // The error is kept before AbortDoc and restore, whose own calls could overwrite it,
            // and set again for the caller.
            const os::DWORD error = os::GetLastError();
            device.AbortDoc();
            restore();
            os::SetLastError(error);
            return false;
        }
        const int d = dc->GetDeviceCaps(os::HORZRES), e = dc->GetDeviceCaps(os::VERTRES);
        const int fx = dc->GetDeviceCaps(os::LOGPIXELSX), fy = dc->GetDeviceCaps(os::LOGPIXELSY);
        m_w.Pens().SetPrinting(true);
        const bool pdf = device.IsPdf();
        // When the picture cannot be made, raster stays false and the page goes out through the
        // painters instead.
        bool raster = settings.rasterOn && !pdf && RenderForPrint(params.m_rcPrint, params.m_dScale, fx, fy, picture);

        // A device that reports no resolution gives a size of 0 rather than a division by zero.
        const double widthMm = fx > 0 ? d * 25.4 / fx : 0.0, heightMm = fy > 0 ? e * 25.4 / fy : 0.0;
        const CGeRect area = AreaOnPage(params, widthMm, heightMm, IsPrinterLandscape());
        // Saved once, before the first change of view. On a second copy the window already holds
        // the page's view, which must not replace the saved one.
        if (!ownState) ownState = m_w.SaveState();
        // An empty area falls back to the drawing's extents; a locked view is printed as it
        // stands.
        if (!m_w.IsViewLocked()) m_w.SetViewRect(area.IsZero() ? m_w.ExtentsRect() : area);
        if (d >= 10 && e >= 10 && d <= 1000000000 && e <= 1000000000) m_w.SetPixelSize(d, e, true);

        // These pixels are page pixels, because the view rectangle and the pixel size were set
        // just above. The top left corner takes ymax since drawing y grows upward.
        const os::Point topLeft = m_w.ToPixel(params.m_rcPrint.xmin, params.m_rcPrint.ymax);
        const os::Point bottomRight = m_w.ToPixel(params.m_rcPrint.xmax, params.m_rcPrint.ymin);
        // One pixel wider on each side, so lines lying on the rectangle's edge are not cut, but
        // held to the page at the right and bottom.
        const os::Rect clip{topLeft.x - 1, topLeft.y - 1, std::min(d, bottomRight.x + 1), std::min(e, bottomRight.y + 1)};
        if (raster) {
            if (settings.rasterToFile && !settings.rasterFile.empty()) picture.SaveFile(settings.rasterFile.c_str());
            CWvDibDrawParams p;
            p.dc = dc;
            p.x = topLeft.x;
            // y names the picture's last row, not its first: a top of 100 with 50 rows gives 149.
            p.y = topLeft.y + int32_t(picture.GetRowCount()) - 1;
            p.anchor = 1;
            p.resampling = m_w.PaintOptions().dibResample ? 1 : 0;
            p.resampleMode = m_w.PaintOptions().dibResampleModes[0];
            p.resampleParam = m_w.PaintOptions().dibResampleModes[1];
            p.stretchMode = m_w.PaintOptions().dibResampleModes[2];
            picture.Draw(p);
        } else {
            os::HRGN region = os::CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
            dc->SelectClipRgn(region);
            m_w.Pens().SetPainting(true);
            const bool rasterImages = m_w.PaintOptions().rasterImageDib && m_w.Primitives().CreateRasterDC(dc);
            // Render mode 10 goes through the GDI painter for a PDF and through the anti-aliased
            // renderer for a printer.
            if (m_w.PaintOptions().renderMode == 0 || (pdf && m_w.PaintOptions().renderMode == 10)) {
                m_w.PaintGdi(dc, 0);
            } else if (m_w.PaintOptions().renderMode == 10) {
                DrAaRenderer& aa = DrAaRenderer::Engine();
                // The renderer is attached to the page's surface just for this one drawing and
                // detached before the page is ended.
                aa.Attach(dc->GetSurface());
                m_w.RenderTo(dc, 0);
                aa.Detach();
                // The renderer writes the page's pixels itself: they go out as a picture.
                device.KeepAsPicture(clip);
            }
            if (rasterImages) m_w.Primitives().FreeRasterDC();
            m_w.Pens().SetPainting(false);
            // The clip is taken off the DC before its region is deleted.
            dc->SelectClipRgn(nullptr);
            os::DeleteObject(region);
        }
        m_w.Pens().SetPrinting(false);
        // A page or document that could not be written is a failed print.
        if (device.EndPage() <= 0 || device.EndDoc() <= 0) {
            const os::DWORD error = os::GetLastError();
            device.AbortDoc();
            restore();
            os::SetLastError(error);
            return false;
        }
    }
    restore();
    // Only a finished print ends the preview; the failure paths return earlier and leave it on.
    if (m_paper.printPreview) SetPrintPreview(false, nullptr);
    m_w.Invalidate();
    m_w.TakeFocus();
    return true;
}

void DrWindowPrint::GetPrintArea(const CGeRect& paper, int32_t unit, CGeRect& out) const {
    double m[4];
    GetPrinterMargins(m);
    // Millimetre layouts take the margins as they are, the others in inches.
    if (unit != 4)
        for (double& v : m) v /= 25.4;
    out.SetFromCorners(paper.xmin + m[0], paper.ymin + m[1], paper.xmax - m[2], paper.ymax - m[3]);
}

void DrWindowPrint::SetPrintPreview(bool on, const CGeRect* rect) {
    m_paper.printPreview = on;
    if (on) {
        // Without a rectangle the preview starts on the view as it is.
        if (rect) {
            m_w.SetView(*rect, true);
            const CGePoint c = m_w.VisibleRect().GetCenter();
            m_w.ZoomAt(0.8, true, c.x, c.y);
        }
        // The timer fires every half second until the preview is switched off.
        if (m_w.Frame().hwnd) os::SetTimer(m_w.Frame().hwnd, kTimerPrintPreview, 500, nullptr);
    } else if (m_w.Frame().hwnd) {
        os::KillTimer(m_w.Frame().hwnd, kTimerPrintPreview);
    }
}

void DrWindowPrint::DrawPrintPreviewFrame(os::HDC dc, bool withCaption) {
    if (!dc) return;
    CGeRect paper, printable;
    GetPrintPaperRect(m_paper.print, paper);
    GetPrintAreaRect(m_paper.print, printable);
    // Colours are in COLORREF order, with red in the low byte: the sheet is red, the printable
    // area dotted green and the print rectangle blue.
    WithPen(dc, os::PS_SOLID, 3, 0x0000FF, [&] { m_w.DrawRect(dc, paper.xmin, paper.ymin, paper.xmax, paper.ymax); });
    // Transparent mode leaves the gaps of the dotted pen unpainted.
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    WithPen(dc, os::PS_DOT, 1, 0x00FF00,
            [&] { m_w.DrawRect(dc, printable.xmin, printable.ymin, printable.xmax, printable.ymax); });
    dc->SetBkMode(mode);
    const CGeRect& r = m_paper.print.m_rcPrint;
    WithPen(dc, os::PS_SOLID, 2, 0xFF0000, [&] { m_w.DrawRect(dc, r.xmin, r.ymin, r.xmax, r.ymax); });
    if (!withCaption) return;
    const os::Point top = m_w.ToPixel((paper.xmin + paper.xmax) / 2.0, paper.ymax);
    // From here each DC setting is remembered and put back below, as the DC belongs to the caller.
    const os::HFONT oldFont = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::SYSTEM_FONT)));
    const os::UINT align = dc->SetTextAlign(os::TA_CENTER | os::TA_BOTTOM);
    const os::COLORREF text = dc->SetTextColor(0), back = dc->SetBkColor(0xFFFFFF);
    const int bk = dc->SetBkMode(os::OPAQUE);
    const std::u16string caption = kPreviewCaption;
    // Centred on the sheet, its bottom 5 pixels above the upper edge.
    dc->TextOut(top.x, top.y - 5, caption.c_str(), int(caption.size()));
    dc->SetBkMode(bk);
    dc->SetBkColor(back);
    dc->SetTextColor(text);
    dc->SetTextAlign(align);
    dc->SelectObject(oldFont);
}

void DrWindowPrint::DrawPrintPreviewBlink() {
    if (!m_w.Frame().hwnd || !m_paper.printPreview) return;
    os::HDC dc = os::GetDC(m_w.Frame().hwnd);
    if (!dc) return;
    // With this mode a second drawing of the same lines restores the pixels, so one tick shows the
    // frame and the next removes it. The caption is left out because text ignores the drawing mode
    // and would not be undone.
    const int rop = dc->SetROP2(os::R2_NOTXORPEN);
    DrawPrintPreviewFrame(dc, false);
    dc->SetROP2(rop);
    os::ReleaseDC(m_w.Frame().hwnd, dc);
}
