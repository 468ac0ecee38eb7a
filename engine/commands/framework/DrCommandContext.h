// DrCommandContext: what a command, a tool routine or a dialog reaches of
// the CAD window it works in. It names the drawing and the block, the
// redraw, the prompt, typed input, base point and cursor text, the view's
// coordinate space (conversions and the preview primitives), the window's
// messages and its life, and the few state groups and parts commands use,
// each through its own header. A source that works through it never
// includes view/DrWindow.h; the window's creation, message handling,
// painting, panels and layout stay out of its reach.
//
// A context is a handle: copying it copies the window pointer. The window
// passed on to the layer's routines (Window()) is opaque to its caller.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

class CCoordSpace;
class DrDbBlock;
class DrDrawing;
class DrEntityPainter;
class DrWindow;
class DrWindowBlockEdit;
class DrWindowChanges;
class DrWindowDraw;
class DrWindowGuard;
class DrWindowOverlays;
class DrWindowPens;
class DrWindowPictures;
class DrWindowPointer;
class DrWindowPrint;
class DrWindowViewports;
struct CGePoint;
struct CGeRect;
struct DrDrawingSettings;
struct DrPaintContext;
struct DrWindowAids;
struct DrWindowCommandState;
struct DrWindowCursorState;
struct DrWindowHostOptions;
struct DrWindowMagnifier;
struct DrWindowPaintOptions;
struct DrWindowPaper;
struct DrWindowView;

class DrCommandContext {
public:
    explicit DrCommandContext(DrWindow& window) : m_window(&window) {}
    // A command made without a window (tests): only HasWindow, GetBlock,
    // GetDrawing and GetDrawingSettings may be asked.
    explicit DrCommandContext(DrWindow* window) : m_window(window) {}

    bool HasWindow() const { return m_window != nullptr; }
    // The window, to hand on to the commands layer's routines.
    DrWindow& Window() const { return *m_window; }
    // A weak handle of the window, asked after a menu, dialog or file box
    // (view/DrWindowGuard.h).
    DrWindowGuard Guard() const;

    // ---- The drawing and the block the command works on (null without) ----
    DrDrawing* GetDrawing() const;
    DrDbBlock* GetBlock() const;
    const DrDrawingSettings* GetDrawingSettings() const;
    // The window takes the shown block's settings again (after a change of
    // its layers, styles or limits).
    void ApplyBlockSettings() const;
    bool SetBlock(DrDbBlock* block, bool rebuildTabs) const;
    // The model space, or the layout before or after the one shown (false
    // without one).
    void ShowModelSpace() const;
    bool ShowPrevLayout() const;
    bool ShowNextLayout() const;
    void UpdateExtents() const;
    // The window's extents (with the terrain's when shown), the host told
    // when notify; Space().SetExtents sets the space's alone.
    void SetExtents(const CGeRect& rect, bool notify) const;

    // ---- Redraw ----
    void Invalidate() const;
    // The back buffer's picture shown again (the overlay repainted over it).
    void ShowBackBuffer() const;
    void TakeFocus() const;
    void UpdateScrollBars() const;
    void ZoomRect(double x0, double y0, double x1, double y1) const;
    bool ZoomToSelection() const;

    // ---- The view's coordinate space: conversions, zoom and the preview
    // primitives (view/CCoordSpace.h) ----
    CCoordSpace& Space() const;

    // ---- Prompt, typed input, base point, cursor text ----
    // The prompt box's title while the command runs.
    void SetPromptTitle(const char16_t* title) const;
    // The line typed so far.
    const char16_t* TypedInput() const;
    // The command's base point (the one there was becomes the previous one).
    void SetBasePoint(const CGePoint& point) const;
    // The text beside the cursor, cut to the window's capacity.
    void SetCursorText(const char16_t* text) const;
    void ClearCursorText() const;
    // The hint line's text by its language key.
    void SetHintText(const char16_t* key) const;
    // The running command cut short and the window's command state reset
    // (selectMode: the window goes back to selecting).
    void CancelCommand(bool selectMode) const;
    // The window's escape: step, pick mode, selection, print preview and
    // typed input reset; cancel also ends the running command with code.
    void Escape(int32_t code, bool cancel) const;

    // ---- Messages and owners ----
    // A message box owned by the window.
    int MessageBox(const char16_t* text, os::UINT type) const;
    // The drawing area, the owner of the command's dialogs and menus.
    os::HWND Hwnd() const;
    // The module the window was made in (Frame().instance), for its boxes.
    os::HINSTANCE Instance() const;
    // The docked property window (null without one).
    void* PropWnd() const;
    bool IsOrtho() const;
    // False when the switch was so already.
    bool SetOrtho(bool on) const;

    // ---- State groups, read (each has its own header) ----
    const DrWindowView& View() const;
    const DrWindowCommandState& Commands() const;
    const DrWindowCursorState& Cursor() const;
    const DrWindowAids& Aids() const;
    const DrWindowHostOptions& HostOptions() const;
    const DrWindowPaintOptions& PaintOptions() const;
    const DrWindowPaper& Paper() const;
    const DrWindowMagnifier& Magnifier() const;
    // The named changes of those groups (view/DrWindowChanges.h).
    DrWindowChanges Change() const;

    // ---- The window's parts commands use (each has its own header) ----
    DrWindowPointer& Pointer() const;
    DrWindowDraw& Primitives() const;
    DrWindowPrint& Printing() const;
    DrWindowPictures& Pictures() const;
    DrWindowBlockEdit& BlockEdit() const;
    DrWindowViewports& Viewports() const;
    // The context of a paint of this window (view/DrPaintContext.h).
    DrPaintContext MakePaintContext() const;
    DrWindowOverlays& Overlays() const;
    // The paint's pens and the entity painter, for a command's preview of
    // its temporary entities.
    DrWindowPens& Pens() const;
    // The DC of the paint in progress (null outside one), which the host's
    // paint functions draw on.
    os::HDC PaintDC() const;
    DrEntityPainter& EntityPainter() const;

private:
    DrWindow* m_window;
};
