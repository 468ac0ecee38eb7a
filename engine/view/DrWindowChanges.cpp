// The window's named changes: each changes the group it names through the
// group's own operation or field.
#include "view/DrWindowChanges.h"

#include "view/DrWindow.h"

void DrWindowChanges::SetCursorPixel(int32_t x, int32_t y) { m_w.m_view.SetCursorPixel(x, y); }
void DrWindowChanges::SetCursor(const CGePoint& point, int32_t x, int32_t y) { m_w.m_view.SetCursor(point, x, y); }
void DrWindowChanges::SetLastInput(const CGePoint& point, os::Point pixel) { m_w.m_view.SetLastInput(point, pixel); }
void DrWindowChanges::SetLastInputPoint(const CGePoint& point) { m_w.m_view.SetLastInputPoint(point); }
void DrWindowChanges::ForgetLastInput() { m_w.m_view.ForgetLastInput(); }
void DrWindowChanges::SetBasePoint(const CGePoint& point) { m_w.m_view.SetBasePoint(point); }
void DrWindowChanges::ShiftBasePoint(const CGePoint& point) { m_w.m_view.ShiftBasePoint(point); }
void DrWindowChanges::ClearBasePoints() { m_w.m_view.ClearBasePoints(); }
void DrWindowChanges::SetPanStart(os::Point pixel) { m_w.m_view.SetPanStart(pixel); }

void DrWindowChanges::SetCurrentCommand(DrWindowCommand* command) { m_w.m_commands.SetCurrent(command); }
void DrWindowChanges::SetPickMode(int32_t mode) { m_w.m_commands.SetPickMode(mode); }
void DrWindowChanges::ResetPickMode() { m_w.m_commands.ResetPickMode(); }
void DrWindowChanges::SetSelectMode(bool on) { m_w.m_commands.SetSelectMode(on); }
void DrWindowChanges::ClearPrompt() { m_w.m_commands.ClearPrompt(); }
void DrWindowChanges::SetPromptTitle(const char16_t* title) { m_w.m_commands.SetPromptTitle(title); }
void DrWindowChanges::ClearInput() { m_w.m_commands.ClearInput(); }
bool DrWindowChanges::AppendInput(char16_t c, size_t limit) { return m_w.m_commands.AppendInput(c, limit); }
bool DrWindowChanges::RemoveLastInput() { return m_w.m_commands.RemoveLastInput(); }
void DrWindowChanges::SetNotice(const char16_t* text) { m_w.m_commands.notice = text ? text : u""; }

void DrWindowChanges::ClearCursorText() { m_w.m_cursor.ClearText(); }
void DrWindowChanges::SetCursorText(const char16_t* text, size_t max) { m_w.m_cursor.SetText(text, max); }
void DrWindowChanges::SetCursorText(const char16_t* text) { m_w.m_cursor.SetText(text); }
void DrWindowChanges::SetPanning(bool on) { m_w.m_cursor.SetPanning(on); }
void DrWindowChanges::SetGripDrag(bool on) { m_w.m_cursor.SetGripDrag(on); }
void DrWindowChanges::SetSelectionStart(const CGePoint& point) { m_w.m_cursor.SetSelectionStart(point); }
void DrWindowChanges::SetMouseLeft(bool left) { m_w.m_cursor.SetMouseLeft(left); }
void DrWindowChanges::SetLastSnap(const CGePoint& point, int32_t kind) { m_w.m_cursor.SetLastSnap(point, kind); }
void DrWindowChanges::ClearLastSnap() { m_w.m_cursor.ClearLastSnap(); }

DrWindowAids& DrWindowChanges::Aids() { return m_w.m_aids; }

void DrWindowChanges::ShowTin(bool on) { Aids().ShowTin(on); }
void DrWindowChanges::SetPolar(const DrPolarTrack& settings) { Aids().SetPolar(settings); }

void DrWindowChanges::ToggleGrid() {
    if (Aids().grid) Aids().grid->ToggleGrid();
}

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

void DrWindowChanges::ClearPolarSegment() {
    if (Aids().polar) Aids().polar->SetSegment();
}

void DrWindowChanges::BuildPolarAngles() {
    if (Aids().polar) Aids().polar->BuildAngles();
}

DrGridSnap* DrWindowChanges::Grid() { return Aids().grid; }
DrOsnap* DrWindowChanges::Osnap() { return Aids().osnap; }
DrPolarTrack* DrWindowChanges::Polar() { return Aids().polar; }
DrRectSnap* DrWindowChanges::Limits() { return Aids().limits; }

void DrWindowChanges::SetPrintRect(const CGeRect& rect) { m_w.Printing().SetPrintRect(rect); }
void DrWindowChanges::SetPrint(const DrPrintParams& params) { m_w.Printing().SetPrint(params); }
void DrWindowChanges::EndPreview() { m_w.Printing().EndPreview(); }
void DrWindowChanges::SetPaper(const DrPaperSize& size) { m_w.Printing().SetPaper(size); }
bool DrWindowChanges::SetPaperBySize(double a, double b) { return m_w.Printing().SetPaperBySize(a, b); }
void DrWindowChanges::ShowSheet(bool on) { m_w.Printing().ShowSheet(on); }
void DrWindowChanges::SetSheetPos(const CGePoint& point) { m_w.Printing().SetSheetPos(point); }

os::HDC DrWindowChanges::SetPaintDC(os::HDC dc) { return m_w.m_paint.SetPaintDC(dc); }
void DrWindowChanges::SetPaintFont(CWvFont* font) { m_w.m_paint.SetFont(font); }

void DrWindowChanges::AddHostGrip(const DrHostGrip& grip) { m_w.m_hostOptions.AddHostGrip(grip); }
void DrWindowChanges::ClearHostGrips() { m_w.m_hostOptions.ClearHostGrips(); }
DrHostGrip& DrWindowChanges::HostGrip(size_t index) { return m_w.m_hostOptions.hostGrips[index]; }
void DrWindowChanges::SetMeasureLineWidth(int32_t width) { m_w.m_hostOptions.SetMeasureLineWidth(width); }
void DrWindowChanges::SetMeasureTextHeight(int32_t height) { m_w.m_hostOptions.SetMeasureTextHeight(height); }
void DrWindowChanges::SetOptionByte(uint8_t value) { m_w.m_hostOptions.SetOptionByte(value); }
void DrWindowChanges::SetOption(bool DrWindowHostOptions::*field, bool on) { m_w.m_hostOptions.*field = on; }
void DrWindowChanges::SetOption(os::COLORREF DrWindowHostOptions::*field, os::COLORREF color) {
    m_w.m_hostOptions.*field = color;
}

void DrWindowChanges::SetSystemCursor(bool on) { m_w.m_paintOptions.SetSystemCursor(on); }
void DrWindowChanges::SetCrosshair(bool on) { m_w.m_paintOptions.SetCrosshair(on); }
void DrWindowChanges::SetCrosshairSize(int32_t size) { m_w.m_paintOptions.SetCrosshairSize(size); }
void DrWindowChanges::SetPenWidthMode(int32_t mode) { m_w.m_paintOptions.SetPenWidthMode(mode); }
void DrWindowChanges::SetPenWidthUnit(double unit) { m_w.m_paintOptions.SetPenWidthUnit(unit); }
void DrWindowChanges::SetShowBasePoint(bool on) { m_w.m_paintOptions.SetShowBasePoint(on); }
void DrWindowChanges::SetShowHidden(bool on) { m_w.m_paintOptions.SetShowHidden(on); }
void DrWindowChanges::RequestSvg(const DrSvgSettings& settings) { m_w.m_paintOptions.RequestSvg(settings); }
void DrWindowChanges::ToggleJumps() { m_w.m_paintOptions.ToggleJumps(); }
void DrWindowChanges::ShowGridView(const DrGridTrans* grid, int32_t kind) {
    m_w.m_paintOptions.ShowGridView(grid, kind);
}
void DrWindowChanges::SetGridViewColors(os::COLORREF lines, os::COLORREF labels) {
    m_w.m_paintOptions.SetGridViewColors(lines, labels);
}
bool DrWindowChanges::SetLtViewMin(int32_t value) { return m_w.m_paintOptions.SetLtViewMin(value); }
bool DrWindowChanges::SetLtViewMax(int32_t value) { return m_w.m_paintOptions.SetLtViewMax(value); }
bool DrWindowChanges::ParseLtView(const char16_t* text) { return m_w.m_paintOptions.ParseLtView(text); }
void DrWindowChanges::SetOption(bool DrWindowPaintOptions::*field, bool on) { m_w.m_paintOptions.*field = on; }
void DrWindowChanges::SetOption(os::COLORREF DrWindowPaintOptions::*field, os::COLORREF color) {
    m_w.m_paintOptions.*field = color;
}

void DrWindowChanges::SetUserValue(int64_t value) { m_w.m_frame.SetUserValue(value); }
void DrWindowChanges::SetPropWnd(void* wnd) { m_w.m_frame.SetPropWnd(wnd); }
void DrWindowChanges::SetRulersShown(bool on) { m_w.m_frame.rulers = on; }
void DrWindowChanges::SetNavigator(DrNavigator* navigator) { m_w.m_frame.SetNavigator(navigator); }
uint8_t* DrWindowChanges::SetHostPixels(int32_t width, int32_t height) {
    return m_w.Pictures().SetHostPixels(width, height);
}
void DrWindowChanges::ForgetKeptPicture() { m_w.Pictures().ForgetKeptPicture(); }
