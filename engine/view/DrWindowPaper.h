// The paper of a CAD window: the print and its preview, the paper chosen for
// printing, the settings of a paper layout shown (a copy of its page-layout
// record, or marked as no layout), and the window's own paper sheet with the
// print area it sets. A value held by the window (DrWindow::Paper()).
#pragma once

#include <cstdint>

#include "database/drawing/DrPaperSize.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

// What a print writes: the rectangle of the drawing, its place on the paper
// (millimetres), millimetres of paper per drawing unit, and the copies
// (1-100; any other number prints once); line widths scaled with the print
// and all colours forced to black. The print dialog keeps its choices here
// too: the scale as a ratio or fitted to the paper, the offsets typed or
// centred, inch units and the kind of area (0 none yet, 1 display, 2
// extents, 3 window, 4 paper).
struct DrPrintParams {
    CGeRect m_rcPrint;
    double m_dOffsetX = 0.0;
    double m_dOffsetY = 0.0;
    double m_dScale = 1.0;
    int32_t m_nCopies = 1;
    bool m_bScaleLineweights = false;
    bool m_bForceBlack = false;
    bool m_bFitToPaper = true;
    bool m_bCentre = true;
    bool m_bInch = false;
    double m_dRatioPaper = 1.0;
    double m_dRatioDrawing = 1.0;
    int32_t m_nAreaKind = 0;
};

struct DrWindowPaper {
    bool printPreview = false;
    DrPrintParams print;
    DrPaperSize paper;  // landscape or not as chosen
    // The shown block's paper layout.
    bool layout = false;
    int32_t layoutUnit = 0;
    DrPaperSize layoutPaper;
    // The window's own paper sheet (drWndPaperEnable), its lower left
    // corner, and the print area mode the host set.
    bool sheetOn = false;
    CGePoint sheetPos;
    int32_t printAreaMode = 0;

    void SetPrintRect(const CGeRect& rect) { print.m_rcPrint = rect; }
    void EndPreview() { printPreview = false; }
    void SetPaper(const DrPaperSize& size) { paper = size; }
    void SetPrint(const DrPrintParams& params) { print = params; }
    // The window's own paper sheet; on, the print area is the paper.
    void ShowSheet(bool on) {
        sheetOn = on;
        if (on) printAreaMode = 4;
    }
    void SetSheetPos(const CGePoint& point) { sheetPos = point; }
};
