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
#include <string>
#include <vector>

#include "core/types.h"
#include "gdi/gdi.h"
#include "view/CCoordSpace.h"
#include "view/DrEntityPainter.h"
#include "view/DrLtPattern.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowBlockEdit.h"
#include "view/DrWindowBuffers.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowCursorState.h"
#include "view/DrWindowDefs.h"
#include "view/DrWindowDraw.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowHostOptions.h"
#include "view/DrWindowOverlays.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowPaintState.h"
#include "view/DrWindowPens.h"
#include "view/DrWindowPointer.h"
#include "view/DrWindowPrint.h"
#include "view/DrWindowPaper.h"
#include "view/DrWindowPictures.h"
#include "view/DrWindowView.h"
#include "view/DrWindowViewports.h"
#include "view/panels/DrWindowNavigation.h"
#include "view/panels/DrWindowRulers.h"
#include "view/panels/DrWindowSelProps.h"
#include "view/panels/DrWindowTabs.h"

class CWvBaseTab;
class CWvList;
class CDispBuffer;
struct DrPaintContext;
class CWndTabs;
class DrNavigator;
class DrPropRowDef;
struct CGeInsXform;
class CPaintBrush;
class CPaintPen;
class CWvDib;
class CWvFont;
class DrGridTrans;
class DrLineBatch;

class DrDbBlock;
class DrDbBlockRef;
class DrDbECW;
class DrDbEntity;
class DrDbFilling;
class DrDbHatch;
class DrDbImageRef;
class DrDbLinetype;
class DrDbMText;
class DrDbPoint;
class DrDbPtArray;
class DrDbRect;
class DrDbText;
class DrDbTextWin;
class DrDbViewport;
class DrDbXref;
class DrDrawing;
struct DrDrawingSettings;
class DrDbShape;
class DrActVport;
struct DrGrip;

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
    int CountCommands() const { return int(m_commands.list.size()); }

    // ---- Messages, focus, layout ----
    // The view's own handling: true when it took the message.
    bool HandleOwnMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam);
    void TakeFocus();
    void Invalidate();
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
    bool IsOrtho() const { return m_aids.ortho; }
    void SetInputDisabled(bool on) { m_commands.inputState = on ? 2 : 0; }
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
    DrDbBlock* GetBlock() const { return m_view.block; }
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
    os::HDC GetPaintDC() const { return Paint().dc; }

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
    const DrWindowMagnifier& Magnifier() const { return m_navigation.Magnifier(); }

    // ---- Selection property panel (panels/DrWindowSelProps.h) ----
    DrWindowSelProps& SelectionProps() { return m_selProps; }

    // The window's tag is set (cleared while it is destroyed).
    bool HasTag() const { return m_nMagic == kTag; }

    // ---- State ----
    // The groups below are handed out const; other layers change them
    // through the named changes (DrWindowChanges.h).
    DrWindowChanges Change() {
        return DrWindowChanges({m_view, m_frame, m_commands, m_aids, m_hostOptions, m_paintOptions, m_pens, m_print,
                                m_pictures, m_overlays});
    }

    // The window's handles, placement, cursors and side panels.
    const DrWindowFrame& Frame() const { return m_frame; }

    // The back buffers, the raster surface and the pictures kept.
    const DrWindowBuffers& Buffers() const { return m_pictures.Buffers(); }

    // The command objects, the running command, prompt and typed input.
    const DrWindowCommandState& Commands() const { return m_commands; }

    // The cursor's drags, marks, texts and the hover text (the overlays').
    const DrWindowCursorState& Cursor() const { return m_overlays.Cursor(); }

    // The drawing aids in use and the window's own ones, ortho, the terrain.
    const DrWindowAids& Aids() const { return m_aids; }

    // Printing, the print preview, the paper and the paper layout shown.
    const DrWindowPaper& Paper() const { return m_print.Paper(); }

    // The paint DC, paint objects, caches and patterns.
    const DrWindowPaintState& Paint() const { return m_pens.State(); }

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
    void SetInputState(std::unique_ptr<DrWindowLayerState> state) { m_inputState = std::move(state); }

private:
    uint32_t m_nMagic = kTag;
    DrWindowFrame m_frame;
    DrWindowCommandState m_commands;
    DrWindowAids m_aids;
    DrWindowHostOptions m_hostOptions;
    DrWindowView m_view;
    DrWindowPaintOptions m_paintOptions;
    std::unique_ptr<DrWindowLayerState> m_inputState;
    DrEntityPainter m_entityPainter{*this};
    DrWindowDraw m_draw{*this};
    DrWindowPens m_pens{*this};
    DrWindowPrint m_print{*this};
    DrWindowOverlays m_overlays{*this};
    DrWindowViewports m_viewports{*this};
    DrWindowRulers m_rulers{*this};
    DrWindowTabs m_tabs{*this};
    DrWindowNavigation m_navigation{*this};
    DrWindowBlockEdit m_blockEdit{*this};
    DrWindowPointer m_pointer{*this};
    DrWindowPictures m_pictures{*this};
    DrWindowSelProps m_selProps{*this};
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
