// DrWindow: the engine's CAD window. One child window of the host shows one
// block of a drawing; the window owns its drawing-area and frame windows,
// its back buffers, its command objects and the running command, its
// typed-input, prompt and cursor state, the display options taken from the
// drawing and its own drawing-aid records. Its first base is the coordinate
// space. Hosts address it by its handle (the object), checked against the
// set of live windows before its tag.
#pragma once

#include <cstdint>
#include <memory>

#include "core/types.h"
#include "gdi/gdi.h"
#include "view/CCoordSpace.h"

// The window's state groups and parts: each has a header of its own, which a
// caller includes when it uses that group or part.
class DrEntityPainter;
struct DrWindowAids;
class DrWindowBlockEdit;
struct DrWindowBuffers;
class DrWindowChanges;
class DrWindowCommand;
struct DrWindowCommandState;
struct DrWindowCursorState;
class DrWindowDraw;
struct DrWindowFrame;
struct DrWindowHostOptions;
class DrWindowLayerState;
struct DrWindowMagnifier;
class DrWindowNavigation;
class DrWindowOverlays;
struct DrWindowPaintOptions;
struct DrWindowPaintState;
struct DrWindowPaper;
struct DrWindowParts;
class DrWindowPens;
class DrWindowPictures;
class DrWindowPointer;
class DrWindowPrint;
class DrWindowRulers;
class DrWindowSelProps;
class DrWindowTabs;
struct DrWindowView;
class DrWindowViewports;

struct DrPaintContext;
class DrDbBlock;
class DrDrawing;
struct DrDrawingSettings;

class DrWindow : public CCoordSpace {
public:
    using CCoordSpace::SetExtents;

    static constexpr uint32_t kTag = 0x023B7319;

    DrWindow(os::HINSTANCE instance, os::HWND parent, uint32_t flags, int x, int y, int width, int height,
             int32_t renderMode, bool svgRequest);
    ~DrWindow() override;

    // The host's creation: constructs the window, lays it out, zooms to the
    // extents and takes the focus. Never null.
    static DrWindow* Create(os::HWND parent, uint32_t flags, int x, int y, int width, int height,
                            int32_t renderMode);
    // Destroys and frees a live window; false (nothing touched) for any
    // other handle, a deleted one included.
    static bool Delete(void* handle);
    // The window behind a handle: a live window whose tag is set and whose
    // drawing area is still a window; else null.
    static DrWindow* FromHandle(void* handle);
    // The tag alone (of a live window).
    static bool IsValid(void* handle);
    static void RegisterClasses(os::HINSTANCE instance);
    static os::LRESULT WndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

    void OnViewChanged() override;

    // ---- Commands ----
    DrWindowCommand* AddCommand(DrWindowCommand* command);
    DrWindowCommand* FindCommand(int32_t id) const;
    int CountCommands() const;

    // ---- Messages, focus, layout ----
    // The view's own handling: true when it took the message.
    bool HandleOwnMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam);
    void TakeFocus();
    void Invalidate();
    // Shows the back buffer's picture in the window (DrWindowPictures).
    void ShowBackBuffer();
    bool Resize(int x, int y, int width, int height);
    int MessageBox(const char16_t* text, os::UINT type);
    void UpdateScrollBars();

    // ---- Back buffers, paint cycle, background image, off-screen pictures
    // (DrWindowPictures.h) ----
    DrWindowPictures& Pictures() { return m_pictures; }
    const DrWindowPictures& Pictures() const { return m_pictures; }

    // ---- Printing and print preview (DrWindowPrint.h) ----
    DrWindowPrint& Printing() { return m_print; }
    // WM_PAINT, which the window always handles itself: the picture of the
    // render mode (in mode 100 the host's pixels), then the tracking painter
    // at the last cursor position, then the frames are invalidated.
    void OnPaintMessage();

    // ---- Commands in progress ----
    void CancelCommand(bool selectMode);
    void Escape(int32_t code, bool cancel);
    void ClearSelection(int32_t code);
    void SetHintText(const char16_t* key);

    // ---- Pointer: cursor shape, pick box, tracking (DrWindowPointer.h) ----
    DrWindowPointer& Pointer() { return m_pointer; }
    const DrWindowPointer& Pointer() const { return m_pointer; }

    // ---- Switches ----
    bool SetOrtho(bool on);
    bool IsOrtho() const;
    void SetInputDisabled(bool on);
    void SetRenderingParameters(int32_t mode, bool option);

    // ---- View ----
    void ZoomRect(double x0, double y0, double x1, double y1);
    bool ZoomToSelection();

    // ---- Current block, extents, layouts ----
    bool SetBlock(DrDbBlock* block, bool rebuildTabs);
    void ApplyBlockSettings();
    void SetExtents(const CGeRect& rect, bool notify);
    void UpdateExtents();
    void ShowModelSpace();
    bool ShowPrevLayout();
    bool ShowNextLayout();
    DrDrawing* GetDrawing() const;
    // The shown drawing's settings; null without a drawing.
    const DrDrawingSettings* GetDrawingSettings() const;
    DrDbBlock* GetBlock() const;
    // Block and shape editing (DrWindowBlockEdit.h).
    DrWindowBlockEdit& BlockEdit() { return m_blockEdit; }

    // ---- Block painter ----
    // The shown block with its entities and decorations.
    void PaintBlock(os::HDC dc);
    // One pass over the entity list; false when navigation input ended it
    // (only while the paint state allows it: mayGiveWay).
    bool PaintEntityPass(os::HDC dc, bool selectedPass, int64_t* selectedCount);
    // A pass over the shown block may give way: it holds more entities than
    // a pass draws before it looks for input.
    bool BlockPaintMayGiveWay() const;
    // The whole window picture into a DC that is not the window's own; mode 1
    // leaves out the block-edit frame and the base-point marker.
    void RenderTo(os::HDC dc, int mode);

    // ---- Entity painter (DrEntityPainter.h) ----
    // The context of a paint of this window: its display buffer, the
    // engine's display options, the visible rectangle grown by a pixel and
    // the pixel size; no highlight, linetype scale 1.
    DrPaintContext MakePaintContext();
    DrEntityPainter& EntityPainter() { return m_entityPainter; }
    const DrEntityPainter& EntityPainter() const { return m_entityPainter; }

    // ---- Viewports in the window (DrWindowViewports.h) ----
    DrWindowViewports& Viewports() { return m_viewports; }
    const DrWindowViewports& Viewports() const { return m_viewports; }

    // ---- Paint cycle and paint objects ----
    // kind 0: the window, printing and off-screen pictures; 1: the magnifier.
    void PaintGdi(os::HDC dc, int kind);
    void DrawHostGrips(os::HDC dc);
    os::HDC GetPaintDC() const;

    // ---- Draw primitives of the window (DrWindowDraw.h) ----
    DrWindowDraw& Primitives() { return m_draw; }
    const DrWindowDraw& Primitives() const { return m_draw; }
    // The pens and brushes of a paint (DrWindowPens.h).
    DrWindowPens& Pens() { return m_pens; }

    // ---- Overlays, hover text and text box (DrWindowOverlays.h) ----
    DrWindowOverlays& Overlays() { return m_overlays; }

    // ---- Rulers (panels/DrWindowRulers.h) ----
    DrWindowRulers& Rulers() { return m_rulers; }

    // ---- Layout tabs (panels/DrWindowTabs.h) ----
    DrWindowTabs& Tabs() { return m_tabs; }

    // ---- Navigator and magnifier (panels/DrWindowNavigation.h) ----
    DrWindowNavigation& Navigation() { return m_navigation; }
    const DrWindowNavigation& Navigation() const { return m_navigation; }
    // The magnifier's settings and picture (the navigation part's).
    const DrWindowMagnifier& Magnifier() const { return m_magnifierGroup; }

    // ---- Selection property panel (panels/DrWindowSelProps.h) ----
    DrWindowSelProps& SelectionProps() { return m_selProps; }

    // The window's tag is set (cleared while it is destroyed).
    bool HasTag() const { return m_nMagic == kTag; }

    // ---- State ----
    // The groups below are handed out const; other layers change them
    // through the named changes (DrWindowChanges.h).
    DrWindowChanges Change();

    // The window's handles, placement, cursors and side panels.
    const DrWindowFrame& Frame() const { return m_frame; }

    // The back buffers, the raster surface and the pictures kept.
    const DrWindowBuffers& Buffers() const { return m_buffersGroup; }

    // The command objects, the running command, prompt and typed input.
    const DrWindowCommandState& Commands() const { return m_commands; }

    // The cursor's drags, marks, texts and the hover text (the overlays').
    const DrWindowCursorState& Cursor() const { return m_cursorGroup; }

    // The drawing aids in use and the window's own ones, ortho, the terrain.
    const DrWindowAids& Aids() const { return m_aids; }

    // Printing, the print preview, the paper and the paper layout shown.
    const DrWindowPaper& Paper() const { return m_paperGroup; }

    // The paint DC, paint objects, caches and patterns.
    const DrWindowPaintState& Paint() const { return m_paintGroup; }

    // Grips, keyboard steps and measurement look the host set.
    const DrWindowHostOptions& HostOptions() const { return m_hostOptions; }

    // The view state besides the coordinate space: the block shown, the
    // cursor, the last input, the base points, the scroll bars, the pan start.
    const DrWindowView& View() const { return m_view; }

    // The paint options: render mode and its switches, colours, cross-hair,
    // pen widths, line-type view limits, raster switches.
    const DrWindowPaintOptions& PaintOptions() const { return m_paintOptions; }

    // The commands layer's input state of this window (engine/commands/
    // input/DrWindowInput.h); null until that layer makes it.
    DrWindowLayerState* GetInputState() const { return m_inputState.get(); }
    void SetInputState(std::unique_ptr<DrWindowLayerState> state);

private:
    uint32_t m_nMagic = kTag;
    // This window's number among all windows made, never reused: a guard
    // (DrWindowGuard.h) tells it from a later window at the same address.
    uint64_t m_life = 0;
    // Set while the destructor runs: a host told of the end (the running
    // command's end, the window's deletion) that deletes the window again is
    // refused, not let free it twice.
    bool m_deleting = false;
    friend class DrWindowGuard;
    // The groups and parts live out of line (DrWindowParts.h), so this
    // header needs only their names.
    std::unique_ptr<DrWindowParts> m_parts;
    DrWindowFrame& m_frame;
    DrWindowCommandState& m_commands;
    DrWindowAids& m_aids;
    DrWindowHostOptions& m_hostOptions;
    DrWindowView& m_view;
    DrWindowPaintOptions& m_paintOptions;
    std::unique_ptr<DrWindowLayerState>& m_inputState;
    DrEntityPainter& m_entityPainter;
    DrWindowDraw& m_draw;
    DrWindowPens& m_pens;
    DrWindowPrint& m_print;
    DrWindowOverlays& m_overlays;
    DrWindowViewports& m_viewports;
    DrWindowRulers& m_rulers;
    DrWindowTabs& m_tabs;
    DrWindowNavigation& m_navigation;
    DrWindowBlockEdit& m_blockEdit;
    DrWindowPointer& m_pointer;
    DrWindowPictures& m_pictures;
    DrWindowSelProps& m_selProps;
    // The groups the parts hold, as the accessors hand them out.
    const DrWindowMagnifier& m_magnifierGroup;
    const DrWindowBuffers& m_buffersGroup;
    const DrWindowCursorState& m_cursorGroup;
    const DrWindowPaper& m_paperGroup;
    const DrWindowPaintState& m_paintGroup;
    // BlockPaintMayGiveWay's last answer, for the block and its list's change
    // count then: the count of a large block is a walk of its first entities.
    struct GiveWayAnswer {
        const DrDbBlock* block = nullptr;
        uint64_t listChanges = 0;
        bool answer = false;
    };
    mutable GiveWayAnswer m_giveWay;
    // Tests set the groups directly (view/tests/WindowTestAccess.h).
    friend struct DrWindowTestAccess;

    void CreateWindows(uint32_t flags, int x, int y, int width, int height);
    // Places the drawing area, the frames and the tab strip in x, y, w, h.
    void PlaceFrames(int x, int y, int width, int height);
    void DestroyPanels();
    void BuildCommands();
    void UpdateXrefTimer();
    void RaisePaintEvent(os::HDC dc, int32_t phase, bool clear);
};
