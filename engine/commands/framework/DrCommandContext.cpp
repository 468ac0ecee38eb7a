/*
 * Forwards calls from commands to the window behind the context's single pointer, so that callers
 * need not know the window's class. Three kinds of call pass through: actions on the window, read
 * access to its state groups, and access to its working parts. Changes to state go either through
 * a window method or through the object Change() returns. The context holds no state besides the
 * pointer, so copies of it act on the same window.
 */
#include "commands/framework/DrCommandContext.h"

#include "view/DrPaintContext.h"
#include "view/DrWindow.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowGuard.h"

// This getter and the next two pass a missing window on as null, which lets
// CBaseCmd::CheckActiveLayer run without one.
DrDrawing* DrCommandContext::GetDrawing() const { return m_window ? m_window->GetDrawing() : nullptr; }
DrDbBlock* DrCommandContext::GetBlock() const { return m_window ? m_window->GetBlock() : nullptr; }
const DrDrawingSettings* DrCommandContext::GetDrawingSettings() const {
    return m_window ? m_window->GetDrawingSettings() : nullptr;
}
// From here on the pointer is dereferenced untested, so a caller that may have no window must ask
// HasWindow() first, as CCmd_CUSTOM::Start does before setting the hint.
void DrCommandContext::ApplyBlockSettings() const { m_window->ApplyBlockSettings(); }
bool DrCommandContext::SetBlock(DrDbBlock* block, bool rebuildTabs) const {
    return m_window->SetBlock(block, rebuildTabs);
}
void DrCommandContext::ShowModelSpace() const { m_window->ShowModelSpace(); }
bool DrCommandContext::ShowPrevLayout() const { return m_window->ShowPrevLayout(); }
bool DrCommandContext::ShowNextLayout() const { return m_window->ShowNextLayout(); }
void DrCommandContext::UpdateExtents() const { m_window->UpdateExtents(); }
void DrCommandContext::SetExtents(const CGeRect& rect, bool notify) const { m_window->SetExtents(rect, notify); }

void DrCommandContext::Invalidate() const { m_window->Invalidate(); }
void DrCommandContext::ShowBackBuffer() const { m_window->ShowBackBuffer(); }
void DrCommandContext::TakeFocus() const { m_window->TakeFocus(); }
void DrCommandContext::UpdateScrollBars() const { m_window->UpdateScrollBars(); }
void DrCommandContext::ZoomRect(double x0, double y0, double x1, double y1) const {
    m_window->ZoomRect(x0, y0, x1, y1);
}
bool DrCommandContext::ZoomToSelection() const { return m_window->ZoomToSelection(); }

// The guard is built from the window itself, so it must be taken while the window still exists,
// before the menu or dialog is opened.
DrWindowGuard DrCommandContext::Guard() const { return DrWindowGuard(*m_window); }

// The window itself serves as the coordinate space, so the reference is good only as long as the
// window lives.
CCoordSpace& DrCommandContext::Space() const { return *m_window; }

void DrCommandContext::SetPromptTitle(const char16_t* title) const { m_window->Change().SetPromptTitle(title); }
// This points at the window's own input, not at a copy; a caller that needs the text after the
// input changes must copy it first.
const char16_t* DrCommandContext::TypedInput() const { return m_window->Commands().input; }
void DrCommandContext::SetBasePoint(const CGePoint& point) const { m_window->Change().SetBasePoint(point); }
void DrCommandContext::SetCursorText(const char16_t* text) const { m_window->Change().SetCursorText(text); }
void DrCommandContext::ClearCursorText() const { m_window->Change().ClearCursorText(); }
void DrCommandContext::SetHintText(const char16_t* key) const { m_window->SetHintText(key); }
// Both this and Escape act on whichever command is running, which can be the caller itself, so its
// own Finish may run before the call returns.
void DrCommandContext::CancelCommand(bool selectMode) const { m_window->CancelCommand(selectMode); }
void DrCommandContext::Escape(int32_t code, bool cancel) const { m_window->Escape(code, cancel); }

// The text is shown as given, so callers localise it first, as CBaseCmd::CheckActiveLayer does.
// CBaseCmd::Message uses Hwnd() directly instead, because it supplies its own caption.
int DrCommandContext::MessageBox(const char16_t* text, os::UINT type) const { return m_window->MessageBox(text, type); }
// The frame's handles are read at each call and not kept in the context, so a context made early
// still gives the current ones.
os::HWND DrCommandContext::Hwnd() const { return m_window->Frame().hwnd; }
os::HINSTANCE DrCommandContext::Instance() const { return m_window->Frame().instance; }
void* DrCommandContext::PropWnd() const { return m_window->Frame().propWnd; }
bool DrCommandContext::IsOrtho() const { return m_window->IsOrtho(); }
bool DrCommandContext::SetOrtho(bool on) const { return m_window->SetOrtho(on); }

// The state groups come back as const references to the window's state, not as snapshots. A value
// needed after a change must be copied out first, as CBaseCmd::HideCrossHair does with the
// cross-hair option.
const DrWindowView& DrCommandContext::View() const { return m_window->View(); }
const DrWindowCommandState& DrCommandContext::Commands() const { return m_window->Commands(); }
const DrWindowCursorState& DrCommandContext::Cursor() const { return m_window->Cursor(); }
const DrWindowAids& DrCommandContext::Aids() const { return m_window->Aids(); }
const DrWindowHostOptions& DrCommandContext::HostOptions() const { return m_window->HostOptions(); }
const DrWindowPaintOptions& DrCommandContext::PaintOptions() const { return m_window->PaintOptions(); }
const DrWindowPaper& DrCommandContext::Paper() const { return m_window->Paper(); }
const DrWindowMagnifier& DrCommandContext::Magnifier() const { return m_window->Magnifier(); }
// Returned by value, and used by the callers here for a single change within one expression.
DrWindowChanges DrCommandContext::Change() const { return m_window->Change(); }

// The parts are modifiable although these methods are const: const covers the context's pointer,
// not the window behind it. That is why commands can work through the const reference
// CBaseCmd::Context() returns.
DrWindowPointer& DrCommandContext::Pointer() const { return m_window->Pointer(); }
DrWindowDraw& DrCommandContext::Primitives() const { return m_window->Primitives(); }
DrWindowPrint& DrCommandContext::Printing() const { return m_window->Printing(); }
DrWindowPictures& DrCommandContext::Pictures() const { return m_window->Pictures(); }
DrWindowBlockEdit& DrCommandContext::BlockEdit() const { return m_window->BlockEdit(); }
DrWindowViewports& DrCommandContext::Viewports() const { return m_window->Viewports(); }
DrPaintContext DrCommandContext::MakePaintContext() const { return m_window->MakePaintContext(); }
DrWindowOverlays& DrCommandContext::Overlays() const { return m_window->Overlays(); }
// CBaseCmd::DrawTempEntity resets the pen cache here before it uses the entity painter.
DrWindowPens& DrCommandContext::Pens() const { return m_window->Pens(); }
os::HDC DrCommandContext::PaintDC() const { return m_window->GetPaintDC(); }
DrEntityPainter& DrCommandContext::EntityPainter() const { return m_window->EntityPainter(); }
