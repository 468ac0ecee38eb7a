// DrWindowPrint: printing a CAD window's block on a print device, as vectors
// through the painters of the render mode or as one bitmap at the printer's
// resolution, and the print preview frame with its blink. One belongs to
// each window (DrWindow::Printing()). It holds the window's paper: the print's
// settings, the preview, the paper layout shown and the window's own sheet
// (DrWindow::Paper() hands it out const).
#pragma once

#include <cstdint>

#include "core/types.h"
#include "view/DrWindowPaper.h"

class CWvDib;
class DrWindow;
struct CGeRect;
struct DrLayoutInfo;

namespace os {
class PrintDevice;
}

// The rectangles of the drawing a print with these parameters fills, from
// the printer's paper: inside the margins, and the whole sheet.
void GetPrintAreaRect(const DrPrintParams& params, CGeRect& out);
void GetPrintPaperRect(const DrPrintParams& params, CGeRect& out);

class DrWindowPrint {
public:
    explicit DrWindowPrint(DrWindow& window) : m_w(window) {}
    DrWindowPrint(const DrWindowPrint&) = delete;
    DrWindowPrint& operator=(const DrWindowPrint&) = delete;

    // Every copy (1-100, else one) is a job of its own; false, with the view
    // put back, when a job, page or document could not be written.
    bool Print(os::PrintDevice& device, const DrPrintParams& params);
    // rect at scale millimetres a unit, fx x fy dots an inch, into a picture.
    bool RenderForPrint(const CGeRect& rect, double scale, int fx, int fy, CWvDib& picture);
    // The printable area of a paper layout in the layout's units.
    void GetPrintArea(const CGeRect& paper, int32_t unit, CGeRect& out) const;
    void SetPrintPreview(bool on, const CGeRect* rect);
    void DrawPrintPreviewFrame(os::HDC dc, bool withCaption);
    // Timer 349: the frame without caption inverted on the window.
    void DrawPrintPreviewBlink();

    // ---- The paper ----
    const DrWindowPaper& Paper() const { return m_paper; }
    void SetPrintRect(const CGeRect& rect) { m_paper.SetPrintRect(rect); }
    void SetPrint(const DrPrintParams& params) { m_paper.SetPrint(params); }
    void EndPreview() { m_paper.EndPreview(); }
    void SetPaper(const DrPaperSize& size) { m_paper.SetPaper(size); }
    // The paper of a table id (DrPaperSize::SetById; false when refused).
    bool SetPaperById(int32_t id) { return m_paper.paper.SetById(id); }
    // The paper of two sides (DrPaperSize::SetBySize; false when refused).
    bool SetPaperBySize(double a, double b) { return m_paper.paper.SetBySize(a, b); }
    void ShowSheet(bool on) { m_paper.ShowSheet(on); }
    void SetSheetPos(const CGePoint& point) { m_paper.SetSheetPos(point); }
    // The paper layout of the block shown (null: none).
    void SetLayout(const DrLayoutInfo* info);

private:
    friend struct DrWindowTestAccess;

    DrWindow& m_w;
    DrWindowPaper m_paper;
};
