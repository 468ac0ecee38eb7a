// DrWindowOverlays: what a CAD window draws besides the entities: the paper
// sheet, the drawing grid under and over the entities, the watermark, the
// host's hover text, the text box of hints and read-outs, and the cursor
// overlays (cross-hair, cursor marks, the commands' marks) a mouse move
// draws on a copy of the last painted picture. One belongs to each window
// (DrWindow::Overlays()) and holds the cursor's state (DrWindow::Cursor()),
// which the overlays draw from and the other parts change through its named
// changes.
#pragma once

#include <cstdint>
#include <functional>

#include "core/types.h"
#include "view/DrWindowCursorState.h"

class DrWindow;
class DrWindowCommand;
struct CGeRect;
struct DrPaintContext;

class DrWindowOverlays {
public:
    explicit DrWindowOverlays(DrWindow& window) : m_w(window) {}
    DrWindowOverlays(const DrWindowOverlays&) = delete;
    DrWindowOverlays& operator=(const DrWindowOverlays&) = delete;

    // The cursor overlays at pixel (x, y) in color.
    void DrawOverlays(os::HDC dc, int x, int y, uint32_t keys, os::COLORREF color);
    void DrawCrosshair(os::HDC dc);
    bool DrawCursorMarks(const DrPaintContext& pc, os::HDC dc, os::COLORREF color, const CGePoint& point, int px,
                         int py, DrWindowCommand* command, bool enable);
    // A mouse move's picture: a copy of the back buffer with the cursor
    // overlays at (x, y), shown.
    void ShowCursorOverlays(int x, int y, uint32_t keys);
    // The prompt box at the window's top left: the running command's prompt
    // and the typed text after it ("Command:" and the typed text while no
    // command runs, else the notice of the last unknown command); nothing
    // when all are empty.
    void DrawPromptBox(os::HDC dc);
    // A copy of the back buffer with the prompt box alone, shown: the typed
    // text while the pointer is away from the window.
    void ShowPromptBox();

    // The paper of a layout or the window's own sheet; false when none.
    bool DrawPaper(os::HDC dc);
    // The window's own paper (drWndPaperEnable) in drawing units: the paper
    // size at the print scale, its lower left corner at the paper position;
    // false while it is off or a layout, with its own paper, is shown.
    bool GetWindowPaperRect(CGeRect& sheet) const;
    void DrawGridLines(os::HDC dc);
    void DrawGridNodes(os::HDC dc);
    void DrawWatermark(const DrPaintContext& pc, os::HDC dc);

    // ---- Hover text and text box ----
    // An empty text clears it; placement 0-8 picks the alignment.
    void SetHoverText(const char16_t* text, int x, int y, int placement);
    void DrawHoverText(os::HDC dc);
    void DrawTextBox(os::HDC dc, int x, int y, bool anchorTop, const char16_t* text);

    // ---- The cursor's state ----
    const DrWindowCursorState& Cursor() const { return m_cursor; }
    void ClearCursorText() { m_cursor.ClearText(); }
    // The text beside the cursor, cut to max units.
    void SetCursorText(const char16_t* text, size_t max) { m_cursor.SetText(text, max); }
    void SetPanning(bool on) { m_cursor.SetPanning(on); }
    void SetGripDrag(bool on) { m_cursor.SetGripDrag(on); }
    void SetSelectionStart(const CGePoint& point) { m_cursor.SetSelectionStart(point); }
    void SetMouseLeft(bool left) { m_cursor.SetMouseLeft(left); }
    // The cursor is set again at the next tracked move.
    void SetCursorSetAgain(bool on) { m_cursor.setAgain = on; }
    void SetLastSnap(const CGePoint& point, int32_t kind) { m_cursor.SetLastSnap(point, kind); }
    void ClearLastSnap() { m_cursor.ClearLastSnap(); }

private:
    // A copy of the back buffer with what draw draws over it, shown.
    void ShowOverPicture(const std::function<void(os::HDC)>& draw);

    DrWindow& m_w;
    DrWindowCursorState m_cursor;
    // Tests set the cursor's state directly (view/tests/WindowTestAccess.h).
    friend struct DrWindowTestAccess;
};
