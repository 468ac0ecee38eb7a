// DrWindowPrint: printing a CAD window's block on a print device, as vectors
// through the painters of the render mode or as one bitmap at the printer's
// resolution, and the print preview frame with its blink. One belongs to
// each window (DrWindow::Printing()); the print's settings are the window's
// paper (DrWindow::Paper()).
#pragma once

#include <cstdint>

#include "core/types.h"

class CWvDib;
class DrWindow;
struct CGeRect;
struct DrPrintParams;

namespace os {
class PrintDevice;
}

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

private:
    DrWindow& m_w;
};
