// DrWindowChanges: the changes the other layers make to a CAD window's
// state. The window hands its state groups out const (DrWindow::View(),
// Commands(), ...); the commands layer, the C API, the dialogs and the
// view's own export and paint code change them through these named
// operations, reached as DrWindow::Change(). The window makes one with
// references to the groups it holds; a part that owns its group is changed
// through that part's own operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class DrGridSnap;
class DrGridTrans;
class DrOsnap;
class DrPolarTrack;
class DrRectSnap;
class DrWindowCommand;
struct DrHostGrip;
struct DrSvgSettings;
struct DrWindowAids;
struct DrWindowCommandState;
class DrWindowOverlays;
struct DrWindowFrame;
struct DrWindowHostOptions;
struct DrWindowPaintOptions;
struct DrWindowView;

// The state groups the named changes change, as the window holds them.
struct DrWindowStateRefs {
    DrWindowView& view;
    DrWindowFrame& frame;
    DrWindowCommandState& commands;
    DrWindowAids& aids;
    DrWindowHostOptions& hostOptions;
    DrWindowPaintOptions& paintOptions;
    // The part that holds the cursor's state.
    DrWindowOverlays& overlays;
};

class DrWindowChanges {
public:
    explicit DrWindowChanges(const DrWindowStateRefs& groups) : m_g(groups) {}

    // ---- The view: cursor, last input, base points, pan start ----
    void SetCursorPixel(int32_t x, int32_t y);
    void SetCursor(const CGePoint& point, int32_t x, int32_t y);
    void SetLastInput(const CGePoint& point, os::Point pixel);
    void ForgetLastInput();
    // The command's base point (the one there was becomes the previous one).
    void SetBasePoint(const CGePoint& point);
    // The host's base point (the previous one is the one before, given or not).
    void ShiftBasePoint(const CGePoint& point);
    void ClearBasePoints();
    // Where a drag pan goes on from.
    void SetPanStart(os::Point pixel);
    // View changes raise no event 103 while on; the switch before it.
    bool SetNoViewNotify(bool on);

    // ---- Commands: the running command, pick mode, prompt, typed input ----
    void SetCurrentCommand(DrWindowCommand* command);
    // 0 pointing, 1 picking, 2 selection window.
    void SetPickMode(int32_t mode);
    // The pick mode of no command.
    void ResetPickMode();
    void SetSelectMode(bool on);
    // The selection is painted in a pass of its own (off for off-screen
    // pictures).
    void SetTwoPassSelection(bool on);
    void ClearPrompt();
    void SetPromptTitle(const char16_t* title);
    void ClearInput();
    // c after the typed input; false, nothing added, at limit units.
    bool AppendInput(char16_t c, size_t limit);
    // The typed input without its last character; false when it is empty.
    bool RemoveLastInput();
    void SetNotice(const char16_t* text);

    // ---- The cursor: text, drags, selection start, last snap ----
    void ClearCursorText();
    // The text beside the cursor, cut to max units.
    void SetCursorText(const char16_t* text, size_t max);
    void SetCursorText(const char16_t* text);
    // A drag pan from a pixel begins (the pan start and the panning switch)
    // or ends.
    void BeginPan(os::Point pixel);
    void EndPan();
    // A drag of the grips begins (pointing) or ends (picking again).
    void BeginGripDrag();
    void EndGripDrag();
    // A selection window from a corner begins (pick mode 2).
    void BeginSelectionWindow(const CGePoint& corner);
    // The pointer left the window, or is back in it (the cursor then needs
    // setting no more).
    void PointerLeft();
    void PointerBack();
    void SetLastSnap(const CGePoint& point, int32_t kind);
    void ClearLastSnap();

    // ---- Drawing aids ----
    void ShowTin(bool on);
    // The polar tracking in use takes these settings.
    void SetPolar(const DrPolarTrack& settings);
    // The switches of the aids in use (nothing without the aid).
    void ToggleGrid();
    void ToggleSnap();
    void ToggleOsnap();
    void TogglePolar();
    // The object snap's one-shot mode ended; polar tracking's segment
    // forgotten; its angles built again from its settings.
    void ClearOsnapOverride();
    void ClearPolarSegment();
    void BuildPolarAngles();
    // The aids in use to change (null without one): the window properties
    // and settings dialogs put their values, the snap search its reference
    // point and deferred snap.
    DrGridSnap* Grid();
    DrOsnap* Osnap();
    DrPolarTrack* Polar();
    DrRectSnap* Limits();

    // Paper and print, the paint's DC, font and viewport, the kept and the
    // host's pictures are changed through their parts' own operations
    // (DrWindowPrint, DrWindowPens, DrWindowPictures).

    // ---- The host's options: grips, measurements, option byte ----
    void AddHostGrip(const DrHostGrip& grip);
    void ClearHostGrips();
    // One of the host's grips (index below HostOptions().hostGrips.size()),
    // as the grip drag and the host's grip functions move and mark it.
    DrHostGrip& HostGrip(size_t index);
    void SetOptionByte(uint8_t value);
    // A switch, colour or size of the host options a window property puts.
    void SetOption(bool DrWindowHostOptions::*field, bool on);
    void SetOption(os::COLORREF DrWindowHostOptions::*field, os::COLORREF color);
    void SetOption(int32_t DrWindowHostOptions::*field, int32_t value);

    // ---- Paint options ----
    // Pictures resampled, with the mode, its parameter and the stretch mode.
    void SetDibResampling(bool on, int32_t mode, int32_t parameter, int32_t stretch);
    // Block paints also write the SVG picture, with these settings.
    void RequestSvg(const DrSvgSettings& settings);
    void ToggleJumps();
    void ShowGridView(const DrGridTrans* grid, int32_t kind);
    // The line-type view limits (false, nothing changed, when out of range).
    bool SetLtViewMin(int32_t value);
    bool SetLtViewMax(int32_t value);
    bool ParseLtView(const char16_t* text);
    // A switch, colour or value of the paint options that a window property,
    // a dialog or a picture puts (the cursor's cross-hair and its size, the
    // pen width mode and unit, what the block paint shows besides the
    // entities, the grid view's colours ...).
    void SetOption(bool DrWindowPaintOptions::*field, bool on);
    void SetOption(os::COLORREF DrWindowPaintOptions::*field, os::COLORREF color);
    void SetOption(int32_t DrWindowPaintOptions::*field, int32_t value);
    void SetOption(double DrWindowPaintOptions::*field, double value);

    // ---- Frame and buffers ----
    void SetUserValue(int64_t value);
    void SetPropWnd(void* wnd);
    // The rulers' switch alone; the rulers part lays the window out after it.
    void SetRulersShown(bool on);
    // The cursor set by id (window property 338).
    void SetCursorHandle(os::HCURSOR cursor);

private:
    DrWindowAids& Aids() { return m_g.aids; }

    DrWindowStateRefs m_g;
};
