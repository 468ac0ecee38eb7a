// The state groups of a CAD window, mutable, for tests that set up a window's
// state directly; the window itself hands them out const.
#pragma once

#include "view/DrWindowParts.h"

struct DrWindowTestAccess {
    static DrWindowFrame& Frame(DrWindow& w) { return w.m_frame; }
    static DrWindowBuffers& Buffers(DrWindow& w) { return w.m_pictures.m_buffers; }
    static DrWindowCommandState& Commands(DrWindow& w) { return w.m_commands; }
    static DrWindowCursorState& Cursor(DrWindow& w) { return w.m_overlays.m_cursor; }
    static DrWindowAids& Aids(DrWindow& w) { return w.m_aids; }
    static DrWindowPaper& Paper(DrWindow& w) { return w.m_print.m_paper; }
    static DrWindowPaintState& Paint(DrWindow& w) { return w.m_pens.m_paint; }
    static DrWindowHostOptions& HostOptions(DrWindow& w) { return w.m_hostOptions; }
    static DrWindowView& View(DrWindow& w) { return w.m_view; }
    static DrWindowPaintOptions& PaintOptions(DrWindow& w) { return w.m_paintOptions; }
    static DrWindowMagnifier& Magnifier(DrWindow& w) { return w.m_navigation.m_magnifier; }
    // The layout tab strip (null for a window made without tabs).
    static CWndTabs* TabStrip(DrWindow& w) { return w.m_tabs.m_strip; }
};
