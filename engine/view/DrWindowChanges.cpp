// The window's named changes: each changes the group it names through the
// group's own operation or field.
#include "view/DrWindowChanges.h"

#include "gdi/gdi.h"
#include "view/DrWindowParts.h"

// Passes changes on to the window's state groups through the references in m_g, so a call acts on
// the window's own state and this class keeps no state besides them. Most methods are one
// forwarded call or one assignment. The drag and selection methods change two groups together,
// pairing the pick mode or pan start with an overlay switch or corner, so that the two stay in
// step. The drawing aids are held by pointer and may be absent, which the toggles and clearing
// methods test before the call.
void DrWindowChanges::SetCursorPixel(int32_t x, int32_t y) { m_g.view.SetCursorPixel(x, y); }
void DrWindowChanges::SetCursor(const CGePoint& point, int32_t x, int32_t y) { m_g.view.SetCursor(point, x, y); }
void DrWindowChanges::SetLastInput(const CGePoint& point, os::Point pixel) { m_g.view.SetLastInput(point, pixel); }
void DrWindowChanges::ForgetLastInput() { m_g.view.ForgetLastInput(); }
void DrWindowChanges::SetBasePoint(const CGePoint& point) { m_g.view.SetBasePoint(point); }
void DrWindowChanges::ShiftBasePoint(const CGePoint& point) { m_g.view.ShiftBasePoint(point); }
void DrWindowChanges::ClearBasePoints() { m_g.view.ClearBasePoints(); }
void DrWindowChanges::SetPanStart(os::Point pixel) { m_g.view.SetPanStart(pixel); }
// Returns the old value so that callers can nest: an outer call with true gets false back, an
// inner one gets true, and handing each result back in reverse order keeps the switch on until the
// outer caller restores it.
bool DrWindowChanges::SetNoViewNotify(bool on) {
    const bool before = m_g.view.noViewNotify;
    m_g.view.noViewNotify = on;
    return before;
}

void DrWindowChanges::SetCurrentCommand(DrWindowCommand* command) { m_g.commands.SetCurrent(command); }
void DrWindowChanges::SetPickMode(int32_t mode) { m_g.commands.SetPickMode(mode); }
void DrWindowChanges::ResetPickMode() { m_g.commands.ResetPickMode(); }
void DrWindowChanges::SetSelectMode(bool on) { m_g.commands.SetSelectMode(on); }
void DrWindowChanges::SetTwoPassSelection(bool on) { m_g.commands.twoPassSelection = on; }
void DrWindowChanges::ClearPrompt() { m_g.commands.ClearPrompt(); }
void DrWindowChanges::SetPromptTitle(const char16_t* title) { m_g.commands.SetPromptTitle(title); }
void DrWindowChanges::ClearInput() { m_g.commands.ClearInput(); }
bool DrWindowChanges::AppendInput(char16_t c, size_t limit) { return m_g.commands.AppendInput(c, limit); }
bool DrWindowChanges::RemoveLastInput() { return m_g.commands.RemoveLastInput(); }
// A null text is stored as the empty string, so null clears the notice.
void DrWindowChanges::SetNotice(const char16_t* text) { m_g.commands.notice = text ? text : u""; }

void DrWindowChanges::ClearCursorText() { m_g.overlays.ClearCursorText(); }
void DrWindowChanges::SetCursorText(const char16_t* text, size_t max) { m_g.overlays.SetCursorText(text, max); }
// One unit less than the capacity leaves room for the terminating zero in a buffer of that size.
void DrWindowChanges::SetCursorText(const char16_t* text) {
    m_g.overlays.SetCursorText(text, kDrWindowTextCapacity - 1);
}
// The start pixel is set before the switch goes on, so a pan marked as running already has its own
// start and not that of the last drag.
void DrWindowChanges::BeginPan(os::Point pixel) {
    m_g.view.SetPanStart(pixel);
    m_g.overlays.SetPanning(true);
}
// The pan start keeps its last value; the next BeginPan overwrites it.
void DrWindowChanges::EndPan() { m_g.overlays.SetPanning(false); }
void DrWindowChanges::BeginGripDrag() {
    m_g.overlays.SetGripDrag(true);
    m_g.commands.SetPickMode(0);
}
// Undoes BeginGripDrag in reverse order. The pick mode from before the drag is not remembered: a
// drag begun in mode 2 also ends in mode 1.
void DrWindowChanges::EndGripDrag() {
    m_g.commands.SetPickMode(1);
    m_g.overlays.SetGripDrag(false);
}
// This has no closing counterpart here; mode 2 lasts until another call changes the pick mode.
void DrWindowChanges::BeginSelectionWindow(const CGePoint& corner) {
    m_g.commands.SetPickMode(2);
    m_g.overlays.SetSelectionStart(corner);
}
void DrWindowChanges::PointerLeft() { m_g.overlays.SetMouseLeft(true); }
// Clears two flags, whereas PointerLeft sets just the first and leaves the other as it was.
void DrWindowChanges::PointerBack() {
    m_g.overlays.SetMouseLeft(false);
    m_g.overlays.SetCursorSetAgain(false);
}
void DrWindowChanges::SetLastSnap(const CGePoint& point, int32_t kind) { m_g.overlays.SetLastSnap(point, kind); }
void DrWindowChanges::ClearLastSnap() { m_g.overlays.ClearLastSnap(); }

void DrWindowChanges::ShowTin(bool on) { Aids().ShowTin(on); }
void DrWindowChanges::SetPolar(const DrPolarTrack& settings) { Aids().SetPolar(settings); }

void DrWindowChanges::ToggleGrid() {
    if (Aids().grid) Aids().grid->ToggleGrid();
}

// Grid and snap are two switches of the same DrGridSnap, so a window without that object has
// neither.
void DrWindowChanges::ToggleSnap() {
    if (Aids().grid) Aids().grid->ToggleSnap();
}

void DrWindowChanges::ToggleOsnap() {
    if (Aids().osnap) Aids().osnap->Toggle();
}

void DrWindowChanges::TogglePolar() {
    if (Aids().polar) Aids().polar->Toggle();
}

void DrWindowChanges::ClearOsnapOverride() {
    if (Aids().osnap) Aids().osnap->ClearOverride();
}

// Forgetting the segment is SetSegment called without arguments, so a change to what that form
// means also changes this.
void DrWindowChanges::ClearPolarSegment() {
    if (Aids().polar) Aids().polar->SetSegment();
}

void DrWindowChanges::BuildPolarAngles() {
    if (Aids().polar) Aids().polar->BuildAngles();
}

DrGridSnap* DrWindowChanges::Grid() { return Aids().grid; }
DrOsnap* DrWindowChanges::Osnap() { return Aids().osnap; }
// The caller must test for null. Settings written through the pointer bypass this class, so
// nothing here rebuilds the angles after them; BuildPolarAngles is a separate call.
DrPolarTrack* DrWindowChanges::Polar() { return Aids().polar; }
DrRectSnap* DrWindowChanges::Limits() { return Aids().limits; }

void DrWindowChanges::AddHostGrip(const DrHostGrip& grip) { m_g.hostOptions.AddHostGrip(grip); }
void DrWindowChanges::ClearHostGrips() { m_g.hostOptions.ClearHostGrips(); }
// The index is not checked here. The result refers to the stored grip itself, so writes take
// effect in place; fetch it again after AddHostGrip or ClearHostGrips, which change the container
// it lies in.
DrHostGrip& DrWindowChanges::HostGrip(size_t index) { return m_g.hostOptions.hostGrips[index]; }
void DrWindowChanges::SetOptionByte(uint8_t value) { m_g.hostOptions.SetOptionByte(value); }
// The member pointer names the field to write, and its class and type pick the overload. The value
// is converted to that type: 2 given for a bool field is stored as true.
void DrWindowChanges::SetOption(bool DrWindowHostOptions::*field, bool on) { m_g.hostOptions.*field = on; }
void DrWindowChanges::SetOption(os::COLORREF DrWindowHostOptions::*field, os::COLORREF color) {
    m_g.hostOptions.*field = color;
}
void DrWindowChanges::SetOption(int32_t DrWindowHostOptions::*field, int32_t value) { m_g.hostOptions.*field = value; }

void DrWindowChanges::SetDibResampling(bool on, int32_t mode, int32_t parameter, int32_t stretch) {
    m_g.paintOptions.SetDibResampling(on, mode, parameter, stretch);
}
void DrWindowChanges::RequestSvg(const DrSvgSettings& settings) { m_g.paintOptions.RequestSvg(settings); }
void DrWindowChanges::ToggleJumps() { m_g.paintOptions.ToggleJumps(); }
void DrWindowChanges::ShowGridView(const DrGridTrans* grid, int32_t kind) { m_g.paintOptions.ShowGridView(grid, kind); }
bool DrWindowChanges::SetLtViewMin(int32_t value) { return m_g.paintOptions.SetLtViewMin(value); }
bool DrWindowChanges::SetLtViewMax(int32_t value) { return m_g.paintOptions.SetLtViewMax(value); }
bool DrWindowChanges::ParseLtView(const char16_t* text) { return m_g.paintOptions.ParseLtView(text); }
// The paint options' overloads assign directly too, so a field written this way skips the checks
// of operations such as SetLtViewMin.
void DrWindowChanges::SetOption(bool DrWindowPaintOptions::*field, bool on) { m_g.paintOptions.*field = on; }
void DrWindowChanges::SetOption(os::COLORREF DrWindowPaintOptions::*field, os::COLORREF color) {
    m_g.paintOptions.*field = color;
}
void DrWindowChanges::SetOption(int32_t DrWindowPaintOptions::*field, int32_t value) {
    m_g.paintOptions.*field = value;
}
void DrWindowChanges::SetOption(double DrWindowPaintOptions::*field, double value) { m_g.paintOptions.*field = value; }

void DrWindowChanges::SetUserValue(int64_t value) { m_g.frame.SetUserValue(value); }
void DrWindowChanges::SetPropWnd(void* wnd) { m_g.frame.SetPropWnd(wnd); }
void DrWindowChanges::SetRulersShown(bool on) { m_g.frame.rulers = on; }
// Stores the handle as given; the one it replaces is not destroyed here.
void DrWindowChanges::SetCursorHandle(os::HCURSOR cursor) { m_g.frame.cursor = cursor; }
