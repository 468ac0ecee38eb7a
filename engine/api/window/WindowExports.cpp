// The CAD window functions: creation and life cycle, the file commands the
// API carries out itself, zooming, coordinates, picking with its result
// array, tabs, paper, magnifier, hover text, messages and the external
// display buffer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHooks.h"
#include "api/window/WindowArgs.h"
#include "base/CWvLangTable.h"
#include "base/DrLiveHandles.h"
#include "base/ObjectId.h"
#include "commands/framework/DrCommandLine.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrCommandText.h"
#include "commands/input/DrWindowInput.h"
#include "core/os.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/undo/DrEvents.h"
#include "environment/DrEnvironment.h"
#include "environment/DrRememberDrawing.h"
#include "environment/panels/DrPropWnd.h"
#include "gdi/dc.h"
#include "support/PathBytes.h"
#include "ui/msgbox.h"
#include "view/panels/CLayerWnd.h"
#include "view/DrWindowBlockEdit.h"
#include "view/DrWindowBuffers.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowOverlays.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowPaper.h"
#include "view/DrWindowPictures.h"
#include "view/DrWindowPointer.h"
#include "view/DrWindowPrint.h"
#include "view/DrWindowView.h"
#include "view/panels/DrWindowNavigation.h"
#include "view/panels/DrWindowTabs.h"
#include "view/DrWindowGuard.h"

namespace {

// Size, in UTF-16 units, of the stack buffer that takes the formatted save question; the formatter
// is given the same number as its limit.
constexpr size_t kMessageCapacity = 1024;

// The pick result array of drWndGetEntsByPoint and drWndGetEntsByRect.
std::vector<DrDbEntity*>& PickResult() {
    // One array serves all windows: every new pick replaces the previous result, whichever window
    // that came from. It holds plain pointers and owns no entity, so an entry can outlast its
    // entity and has to be checked before it is handed out, as drWndGetEntity does.
    static std::vector<DrDbEntity*> result;
    return result;
}

// The pointer leads into the environment's own string and owns nothing; the callers here pass it
// straight to a message box and do not keep it.
const char16_t* AppName() { return Environment().appName.c_str(); }

// Ends a running command the way the file commands need it: finished, the
// window forgets it, its prompt and typed input are cleared, no base points.
// False when the window went while the command ended.
bool EndRunningCommand(DrWindow& w) {
    // Ending a command can run code that destroys the window, so the guard is asked after each
    // such call, before w is touched again.
    const DrWindowGuard guard(w);
    if (w.Commands().current) {
        // The hook is optional and gets the first chance to end the command; whatever it leaves
        // running is dealt with below.
        if (WindowCommandHooks().endCommand) WindowCommandHooks().endCommand(w, 0);
        if (!guard.Alive()) return false;
        // Read again, because the hook may already have cleared the current command. Only a
        // command that is still there is cut short, with its finishing flag set for the duration
        // of that call.
        if (w.Commands().current) {
            w.Commands().current->SetFinishing(true);
            w.Commands().current->CutShort(0);
            if (!guard.Alive()) return false;
            w.Commands().current->SetFinishing(false);
        }
        // Done even when the hook has cleared the command already, so that from here on the window
        // holds no pointer to it.
        w.Change().SetCurrentCommand(nullptr);
    }
    // These three run with or without a command: a prompt, half-typed input or base points can be
    // left over from earlier steps and would otherwise carry into the file command.
    w.Change().ClearPrompt();
    w.Change().ClearInput();
    w.Change().ClearBasePoints();
    return true;
}

// False when the user cancels or saving the changes failed.
bool AskSaveChanges(DrWindow& w, DrDrawing& drawing) {
    // An unmodified drawing needs no question, so the caller goes straight on.
    if (!drawing.IsModified()) return true;
    const char16_t* name = drawing.GetFileName();
    // A drawing that has no file name yet is shown under the translated placeholder name, so the
    // question never has a gap where the name belongs.
    std::u16string shown = name && name[0] ? DisplayedPath(name) : LangTable().GetText(u"APP_NONAME");
    char16_t text[kMessageCapacity];
    FormatLangText(text, kMessageCapacity, u"APP_SAVECHANGES", shown.c_str());
    const int answer = os::MessageBox(w.Frame().hwnd, text, AppName(), os::MB_YESNOCANCEL | os::MB_ICONQUESTION);
    if (answer == os::IDCANCEL) return false;
    // Yes makes the answer depend on the save itself: if it returns 0, the caller must not replace
    // the drawing, or the changes would be lost. Answering No falls through to true and the
    // changes are given up.
    if (answer == os::IDYES) return drDrwSave(&drawing, u"<Origin>", 1, &w) != 0;
    return true;
}

// A failed load or insert (a cancel excepted) is reported to the user.
int32_t ReportLoadResult(DrWindow& w, int32_t result) {
    // Success passes through untouched, and so does a cancel, since the user already knows about
    // it. In either case no box appears and the result goes back unchanged.
    if (result || DrApiError::Code() == DR_ERR_CANCELLED) return result;
    // The error text is fetched before the box opens, because the box lets other code run that
    // could set a different error. The fixed sentence follows on a line of its own, or stands
    // alone when there is no error text.
    std::u16string text = drGetErrorStr();
    if (!text.empty()) text += u"\n";
    text += u"Could not load the file.";
    // A message box keeps dispatching messages while it is open, so the window may be gone when it
    // returns; the focus is taken back only if the guard says it still lives.
    const DrWindowGuard guard(w);
    os::MessageBox(w.Frame().hwnd, text.c_str(), AppName(), os::MB_OK | os::MB_ICONSTOP);
    if (guard.Alive()) w.TakeFocus();
    return result;
}

// Carries out one of the six file commands once the running command has ended. The answer is that
// of the save, load or insert call, or 1 or 0 for a new drawing. It is 0 as well when the window
// went, it has no drawing, or the user called off the save question.
int32_t RunFileCommand(DrWindow& w, int32_t id) {
    if (!EndRunningCommand(w)) return 0;
    DrDrawing* drawing = w.GetDrawing();
    if (!drawing) return 0;
    switch (id) {
    case DR_CMD_SAVE: return drDrwSave(drawing, u"<Origin>", 1, &w);
    case DR_CMD_SAVE_AS: return drDrwSave(drawing, u"<Dialog>", 1, &w);
    case DR_CMD_NEW:
        if (!AskSaveChanges(w, *drawing)) return 0;
        // The save question may have run a save and left its error code or text behind; both are
        // reset so that what is read afterwards belongs to the new drawing.
        DrApiError::SetCode(0);
        DrApiError::ClearCustomText();
        return drDrwNew(drawing, nullptr, &w) ? 1 : 0;
    case DR_CMD_OPEN:
    case DR_CMD_OPEN_RECENT:
        if (!AskSaveChanges(w, *drawing)) return 0;
        // Open and open recent differ only in the source marker handed to the loader; the question
        // before and the error report after are shared.
        return ReportLoadResult(w, drDrwLoad(drawing, id == DR_CMD_OPEN ? u"<Dialog>" : u"<Recent>", &w));
    // Inserting adds to the drawing instead of replacing it, so no save question comes first.
    case DR_CMD_INSERT: return ReportLoadResult(w, drDrwInsert(drawing, u"<Dialog>", 0, &w));
    default: return 0;
    }
}

// Runs a window search with events off and the window as the block's
// picking window.
template <class Search>
auto PickIn(DrWindow& w, DrDbBlock& block, Search&& search) {
    // The previous state is kept and put back, not simply switched on, so a search made while
    // events are already off leaves them off.
    const bool events = SetEventsEnabled(false);
    block.SetPickingWindow(&w);
    auto result = search();
    SetEventsEnabled(events);
    return result;
}

// Fills the pick result array with the entities the block's rectangle pick
// marks, in list order, at most max of them.
int32_t PickIntoResult(DrWindow& w, const CGeRect& rect, bool crossing, int32_t max) {
    // Cleared before the block is looked up, so a window without a block leaves an empty result
    // and not that of an earlier pick.
    PickResult().clear();
    DrDbBlock* block = w.GetBlock();
    if (!block) return 0;
    // Marks left from elsewhere are removed first; otherwise the loop below would collect entities
    // that this rectangle did not hit.
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) e->SetFlag(kEntFlagPicked, false);
    const int hits = PickIn(w, *block, [&] { return block->PickByRect(rect, crossing, true); });
    // The number of hits is limited to 0..max: 7 hits with max 5 give 5, and a negative max gives
    // 0 because the outer max lifts it.
    const int32_t count = std::max(0, std::min(hits, max));
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
        if (e->GetFlags() & kEntFlagPicked) {
            if (int32_t(PickResult().size()) < count) PickResult().push_back(e);
            // The mark is removed from every picked entity, including those beyond the limit, so
            // that none stays flagged after the pick.
            e->SetFlag(kEntFlagPicked, false);
        }
    }
    return count;
}

// Builds the pick rectangle around a pixel. Two negative coordinates mean the current cursor
// position: (-1, -1) uses the cursor, while (-1, 5) is converted like any other pixel, since only
// one of the two is negative.
CGeRect PickSquare(const DrWindow& w, int32_t px, int32_t py) {
    CGePoint p;
    if (px < 0 && py < 0) {
        p = w.View().cursor;
    } else {
        w.ToWorld(px, py, p.x, p.y);
    }
    return w.Pointer().GetPickRectAt(p);
}

// The 32-bit top-down layout of the window's back buffer.
os::BITMAPINFO BackBufferInfo(const DrWindow& w) {
    // Zero initialisation matters here: the header fields not set below stay 0, which for the
    // compression field means plain uncompressed pixels.
    os::BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(os::BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = int32_t(w.PixelWidth());
    // A negative height is how a DIB header asks for top-down rows, so row 0 of the buffer is the
    // top line of the picture. With a positive height the image would come out upside down.
    bmi.bmiHeader.biHeight = -int32_t(w.PixelHeight());
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    return bmi;
}

// The back buffer's pixels in that layout.
bool ReadBackBuffer(const DrWindow& w, std::vector<uint8_t>& pixels) {
    // Without a back buffer there is nothing to read and pixels is left as it was. False here is
    // also how DrWnd_Set_Display_Buffer knows that it must not write back.
    if (!w.Buffers().back) return false;
    os::BITMAPINFO bmi = BackBufferInfo(w);
    // Four bytes per pixel need no row padding, so the size is exactly width x height x 4; 800 x
    // 600 gives 1,920,000 bytes. The cast to size_t comes first so that the product is formed in
    // the wider type.
    pixels.assign(size_t(w.PixelWidth()) * w.PixelHeight() * 4, 0);
    os::HDC screen = os::GetDC(nullptr);
    // GetDIBits returns the number of rows copied, and 0 means failure. The screen DC only serves
    // the conversion and is released before the result is judged.
    const int rows =
        os::GetDIBits(screen, w.Buffers().back, 0, w.PixelHeight(), pixels.data(), &bmi, os::DIB_RGB_COLORS);
    os::ReleaseDC(nullptr, screen);
    return rows > 0;
}

// Expects a whole buffer in the BackBufferInfo layout, as ReadBackBuffer fills it, and an existing
// back buffer. The one caller meets both by writing only after a successful read.
void WriteBackBuffer(DrWindow& w, const std::vector<uint8_t>& pixels) {
    // The picture is the host's now: a pan paints it whole.
    w.Pictures().ForgetKeptPicture();
    os::BITMAPINFO bmi = BackBufferInfo(w);
    os::HDC screen = os::GetDC(nullptr);
    os::SetDIBits(screen, w.Buffers().back, 0, w.PixelHeight(), pixels.data(), &bmi, os::DIB_RGB_COLORS);
    os::ReleaseDC(nullptr, screen);
}

// The sign is tested before the casts: -1 turned into uint32_t would be 4294967295. The block may
// be smaller than the client area but never larger, which keeps CopyRows inside the back buffer
// image.
bool FitsClient(const DrWindow& w, int32_t width, int32_t height) {
    return width > 0 && height > 0 && uint32_t(width) <= w.PixelWidth() && uint32_t(height) <= w.PixelHeight();
}

// Copies a width x height block of 4-byte pixels between images of the
// given row widths.
void CopyRows(uint8_t* to, int32_t toWidth, const uint8_t* from, int32_t fromWidth, int32_t width, int32_t height) {
    // Each image steps by its own row width while only width pixels are copied. From 800 to 640
    // pixels per row, row 2 is read at byte 6400 and written at byte 5120. The block must fit into
    // both images, as nothing is checked here.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(to + size_t(y) * toWidth * 4, from + size_t(y) * fromWidth * 4, size_t(width) * 4);
}

}  // namespace

extern "C" {

// ---- Creation and life cycle ----

DRAPI DrHandle drCreateWindow(DrNativeWindow parent, uint32_t style, int32_t x, int32_t y, int32_t width,
                              int32_t height, int32_t renderMode, uint8_t option) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        auto* native = static_cast<os::HWND>(parent);
        // The parent must be an existing native window. The answer is null otherwise, and the
        // error code is not touched on this path.
        if (!native || !os::IsWindow(native)) return nullptr;
        DrWindow* w = DrWindow::Create(native, style, x, y, width, height, renderMode);
        w->Change().SetOptionByte(option);
        // Code and text are reset after creation, so nothing left by earlier calls looks like an
        // error of the new window.
        DrApiError::SetCode(0);
        DrApiError::ClearCustomText();
        return w;
    });
}

DRAPI int32_t drDeleteWindow(DrHandle hWnd) {
    // The raw handle goes to DrWindow::Delete without CheckedWindow, so this call itself neither
    // makes the handle the current window nor sets the last-error code.
    return ApiCall(0, [&] { return DrWindow::Delete(hWnd) ? 1 : 0; });
}

DRAPI int32_t drWndResize(DrHandle hWnd, int32_t x, int32_t y, int32_t width, int32_t height) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        // The block's settings are applied to the window first, so that the resize works with
        // them; redraw and the zoom functions keep the same order.
        w->ApplyBlockSettings();
        w->Resize(x, y, width, height);
    });
}

DRAPI int32_t drWndRedraw(DrHandle hWnd) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        w->ApplyBlockSettings();
        w->Invalidate();
    });
}

DRAPI int32_t drWndSetFocus(DrHandle hWnd) {
    return WithWindow(hWnd, [&](DrWindow* w) { w->TakeFocus(); });
}

DRAPI int32_t drWndSetBlock(DrHandle hWnd, DrHandle hBlockOrDrawing) {
    return ApiCall(0, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w) {
            // Unlike the other window functions, this one also tells the user about an invalid
            // handle, in a box without an owner window.
            os::MessageBox(nullptr, u"hDrWnd invalid", u"ERROR", os::MB_OK);
            return 0;
        }
        DrDbBlock* block = nullptr;
        // The handle may name a drawing, which stands for its current block, or a table record of
        // kind 10, which is the block itself. The drawing is tried first. The static_cast relies
        // on the kind check made by ApiTableRecord.
        if (DrDrawing* drawing = ApiDrawing(hBlockOrDrawing))
            block = drawing->GetCurrentBlock();
        else if (DrDbTableRecord* record = ApiTableRecord(hBlockOrDrawing, 10))
            block = static_cast<DrDbBlock*>(record);
        // A handle that is neither leaves block null, and that null is set as well. The function
        // then still answers 1, and only the last-error code, 1 in that case, tells the host that
        // no block was set.
        w->SetBlock(block, true);
        DrApiError::SetCode(block ? 0 : 1);
        return 1;
    });
}

DRAPI int32_t drWndSetProps(DrHandle hWnd, DrHandle hPropWnd) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        // Checked before anything changes, so a wrong handle leaves the old panel connected. A
        // null handle is accepted and disconnects the panel.
        if (hPropWnd && !ApiMagicObject(hPropWnd, DrLiveKind::PropWindow, uint32_t(DR_TAG_PROP_WINDOW))) return 0;
        // The panel and the window know each other.
        if (DrPropWnd* old = DrPropWnd::FromHandle(w->Frame().propWnd); old && old != hPropWnd) old->Attach(nullptr);
        w->Change().SetPropWnd(hPropWnd);
        if (DrPropWnd* panel = DrPropWnd::FromHandle(hPropWnd)) panel->Attach(w);
        // The panel is told at once whether the window has a block to show. This comes last, when
        // both sides already know each other.
        if (hPropWnd && WindowHostHooks().updatePropWnd)
            WindowHostHooks().updatePropWnd(hPropWnd, w->GetBlock() != nullptr);
        return 1;
    });
}

DRAPI int32_t drWndSetCmdwin(DrHandle hWnd, DrHandle hCmdwin) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        DrCommandLineLink* link = nullptr;
        // A null handle skips the checks and leaves link null, which detaches the command window.
        // For any other handle both the object check and the hook must succeed, and nothing in the
        // window has changed until they have.
        if (hCmdwin) {
            if (!ApiMagicObject(hCmdwin, DrLiveKind::Cmdwin, uint32_t(DR_TAG_CMD_WINDOW)) || !ApiHooks().commandLine)
                return 0;
            if (!(link = ApiHooks().commandLine(hCmdwin))) return 0;
        }
        InputOf(*w).commandLineWindow = hCmdwin;
        AttachCommandWindow(*w, link);
        return 1;
    });
}

DRAPI int32_t drWndSetBasePoint(DrHandle hWnd, int32_t set, double x, double y) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        // A non-zero set hands the point to ShiftBasePoint; with 0 all base points are dropped and
        // x and y are ignored.
        if (set) {
            w->Change().ShiftBasePoint({x, y});
        } else {
            w->Change().ClearBasePoints();
        }
    });
}

DRAPI int32_t drWndOnClose(DrHandle hWnd) {
    // The answer says whether the host may close the window: 1 for yes, 0 when something had to be
    // ended first and the host should ask again later. An invalid handle answers 1, so it cannot
    // block closing.
    return ApiCall(1, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w) return 1;
        // Runs on every call, before the answer is known, so also on an attempt that ends up
        // answering 0.
        RememberDrawingInRecentFiles(w, false);
        // One layer is undone per call, the running command before the block edit. With a command
        // running during a block edit, the first call cancels the command, the second can end the
        // edit, and a later one answers 1.
        if (w->Commands().current) {
            ExecuteCommand(*w, kCmdCancel, 0);
            return 0;
        }
        if (w->GetBlock() && w->GetBlock()->IsOrdinary()) {
            w->BlockEdit().EndBlockEdit();
            return 0;
        }
        return 1;
    });
}

DRAPI int32_t drWndExeCommand(DrHandle hWnd, int32_t id, int32_t param) {
    return ApiCall(0, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w) return 0;
        switch (id) {
        case DR_CMD_SAVE:
        case DR_CMD_SAVE_AS:
        case DR_CMD_NEW:
        case DR_CMD_OPEN:
        case DR_CMD_OPEN_RECENT:
        case DR_CMD_INSERT: return RunFileCommand(*w, id);
        case DR_CMD_LAYER_ORDER: {
            // The layer window is opened or closed only when the old command has ended and there
            // is a drawing. The answer is 0 on every path of this case.
            if (!EndRunningCommand(*w) || !w->GetDrawing()) return 0;
            const DrWindowGuard guard(*w);
            CLayerWnd::Instance().Toggle(w);
            if (guard.Alive()) w->TakeFocus();
            return 0;
        }
        default:
            // The two zoom commands need the block's settings in place first, as the zoom
            // functions below do; other ids go straight to ExecuteCommand.
            if (id == kCmdZoomExtents || id == kCmdZoomPage) w->ApplyBlockSettings();
            return ExecuteCommand(*w, id, uint32_t(param)) ? 1 : 0;
        }
    });
}

// ---- View ----

DRAPI int32_t drWndSetExtents(DrHandle hWnd, double x0, double y0, double x1, double y1) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        CGeRect r;
        // The corners may come in any order, because the rectangle is built from them by
        // SetFromCorners and not filled in field by field.
        r.SetFromCorners(x0, y0, x1, y1);
        w->SetExtents(r, true);
    });
}

DRAPI int32_t drWndZoomRect(DrHandle hWnd, double x0, double y0, double x1, double y1) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        w->ApplyBlockSettings();
        // Four zeros are the agreed request for zooming to everything. The comparison is exact, so
        // a single non-zero value makes it an ordinary rectangle.
        if (x0 == 0.0 && y0 == 0.0 && x1 == 0.0 && y1 == 0.0)
            w->ZoomExtents();
        else
            w->ZoomRect(x0, y0, x1, y1);
    });
}

DRAPI int32_t drWndZoomMove(DrHandle hWnd, double dx, double dy) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        w->ApplyBlockSettings();
        w->Pan(dx, dy);
    });
}

DRAPI int32_t drWndZoomScale(DrHandle hWnd, double factor) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        w->ApplyBlockSettings();
        // A factor that is zero, negative or not a number leaves the zoom unchanged, but the
        // function still answers 1, because the window was valid.
        if (factor > 0.0) w->ZoomAt(factor, false, 0.0, 0.0);
    });
}

DRAPI int32_t drWndZoomPos(DrHandle hWnd, double x, double y, double unitsPerPixel) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        w->ApplyBlockSettings();
        w->ZoomToScaleAt(x, y, unitsPerPixel);
    });
}

// ---- Coordinates ----

DRAPI int32_t drWndCoordToDrw(DrHandle hWnd, int32_t px, int32_t py, double* x, double* y) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        double wx = 0.0, wy = 0.0;
        // Converted into locals, so that either output pointer may be null when the host wants
        // only one coordinate.
        w->ToWorld(px, py, wx, wy);
        if (x) *x = wx;
        if (y) *y = wy;
    });
}

DRAPI int32_t drCoordWndToDrw(DrHandle hWnd, int32_t px, int32_t py, double* x, double* y) {
    return drWndCoordToDrw(hWnd, px, py, x, y);
}

DRAPI int32_t drWndCoordFromDrw(DrHandle hWnd, double x, double y, int32_t* px, int32_t* py) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        // Rounded to the nearest pixel on both sides of the origin, so a
        // pixel left of or above the view comes back as itself too.
        const double fx = std::floor((x - w->Left()) * (1.0 / w->ScaleX()) + 0.5);
        const double fy = std::floor((w->Top() - y) * (1.0 / w->ScaleY()) + 0.5);
        // The origin offset is whole pixels and is added after rounding. With Left 0, ScaleX 0.5
        // and OriginX 20, x = 10.3 gives 20.6, rounds to 21 and ends at pixel 41. The y line
        // subtracts from Top because pixel rows grow downwards while drawing y grows upwards.
        if (px) *px = PixelFromDouble(fx) + w->OriginX();
        if (py) *py = PixelFromDouble(fy) + w->OriginY();
    });
}

DRAPI int32_t drCoordDrwToWnd(DrHandle hWnd, double x, double y, int32_t* px, int32_t* py) {
    return drWndCoordFromDrw(hWnd, x, y, px, py);
}

DRAPI int32_t drWndGetCursorCoord(DrHandle hWnd, int32_t* px, int32_t* py, double* x, double* y) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        // All four values are the position stored in the window's view; the system is not asked
        // for the cursor here.
        if (px) *px = w->View().cursorPx;
        if (py) *py = w->View().cursorPy;
        if (x) *x = w->View().cursor.x;
        if (y) *y = w->View().cursor.y;
    });
}

DRAPI int32_t drGetClientSize(DrNativeWindow window, int32_t* width, int32_t* height) {
    return ApiCall(0, [&] {
        os::Rect r{};
        const int32_t ok = os::GetClientRect(static_cast<os::HWND>(window), &r) ? 1 : 0;
        // On failure both sizes are set to 0, so the host never reads an old value from its
        // variables.
        if (width) *width = ok ? r.right - r.left : 0;
        if (height) *height = ok ? r.bottom - r.top : 0;
        return ok;
    });
}

DRAPI int32_t drGetPolarPrm(double x0, double y0, double x1, double y1, double* angle, double* distance) {
    return ApiCall(0, [&] {
        const double dx = x1 - x0, dy = y1 - y0;
        // atan2 answers from -pi to pi, and adding a full turn to negative angles makes them
        // positive: from (0,0) to (0,-1) it gives -pi/2, returned as 3pi/2, about 4.712. Two equal
        // points have no direction and get 0.
        double a = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx);
        if (a < 0.0) a += 2.0 * std::numbers::pi;
        if (angle) *angle = a;
        if (distance) *distance = std::hypot(dx, dy);
        return 1;
    });
}

DRAPI int32_t drGetPolarPoint(double x, double y, double angle, double distance, double* outX, double* outY) {
    return ApiCall(0, [&] {
        // With distance 0 the start point comes back exactly and the angle is not used, so even an
        // angle that is not a number cannot spoil the result.
        const double px = distance == 0.0 ? x : x + distance * std::cos(angle);
        const double py = distance == 0.0 ? y : y + distance * std::sin(angle);
        if (outX) *outX = px;
        if (outY) *outY = py;
        return 1;
    });
}

// ---- Picking ----

DRAPI DrHandle drWndGetEntByPoint(DrHandle hWnd, int32_t px, int32_t py) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w || !w->GetBlock()) return nullptr;
        const CGeRect rect = PickSquare(*w, px, py);
        DrDbBlock& block = *w->GetBlock();
        // Half the width of the pick square is passed along as the tolerance, matching the
        // halfSide that drWndGetEntByPoint2 receives directly.
        return PickIn(*w, block, [&] { return block.PickEntity(rect, rect.GetWidth() / 2.0); });
    });
}

DRAPI DrHandle drWndGetEntByPoint2(DrHandle hWnd, double x, double y, double halfSide) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w || !w->GetBlock()) return nullptr;
        const CGeRect rect{x - halfSide, y - halfSide, x + halfSide, y + halfSide};
        DrDbBlock& block = *w->GetBlock();
        return PickIn(*w, block, [&] { return block.PickEntity(rect, halfSide); });
    });
}

DRAPI int32_t drWndGetEntsByPoint(DrHandle hWnd, int32_t px, int32_t py, int32_t maxCount) {
    return ApiCall(0, [&] {
        // Cleared ahead of the window check, so that after a call with an invalid handle
        // drWndGetEntity finds nothing instead of the previous pick.
        PickResult().clear();
        DrWindow* w = CheckedWindow(hWnd);
        if (!w) return 0;
        return PickIntoResult(*w, PickSquare(*w, px, py), true, maxCount);
    });
}

DRAPI int32_t drWndGetEntsByRect(DrHandle hWnd, double x0, double y0, double x1, double y1, int32_t crossing,
                                 int32_t maxCount) {
    return ApiCall(0, [&] {
        PickResult().clear();
        DrWindow* w = CheckedWindow(hWnd);
        if (!w) return 0;
        CGeRect r;
        r.SetFromCorners(x0, y0, x1, y1);
        return PickIntoResult(*w, r, crossing != 0, maxCount);
    });
}

DRAPI DrHandle drWndGetEntity(int32_t index) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        std::vector<DrDbEntity*>& result = PickResult();
        // Index -1 is the host's way to release the array: clear drops the entries and
        // shrink_to_fit asks for the memory back. The null answer is normal here and no error.
        if (index == -1) {
            result.clear();
            result.shrink_to_fit();
            return nullptr;
        }
        if (index < 0 || size_t(index) >= result.size()) return nullptr;
        // An entity deleted since the pick is no longer handed out.
        DrDbEntity* e = result[size_t(index)];
        return ApiEntity(e) ? e : nullptr;
    });
}

DRAPI DrHandle drWndGetEntByID(DrHandle hWnd, int32_t id) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w || !w->GetBlock()) return nullptr;
        // The id is widened with its sign before it becomes unsigned, so -1 turns into
        // 0xFFFFFFFFFFFFFFFF. Ids that do not fit into 32 bits are reached through
        // drWndGetEntByIDH.
        return w->GetBlock()->FindEntityById(uint64_t(int64_t(id)));
    });
}

DRAPI DrHandle drWndGetEntByIDH(DrHandle hWnd, const char16_t* hexId) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w || !w->GetBlock() || !hexId || !hexId[0]) return nullptr;
        // Starts at 0, so the search has a defined value even if the parser stores nothing.
        uint64_t id = 0;
        ParseHexId(hexId, &id);
        return w->GetBlock()->FindEntityById(id);
    });
}

DRAPI DrHandle drWndGetEntByKey(DrHandle hWnd, int32_t key) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w || !w->GetBlock()) return nullptr;
        // Keys are not indexed: the list is walked from the start, and the first entity that is
        // not erased and has the key wins, so of several with the same key only the first is
        // found.
        for (DrDbEntity* e = w->GetBlock()->GetFirstEntity(); e; e = e->Next())
            if (!e->IsErased() && e->GetKey() == key) return e;
        return nullptr;
    });
}

// ---- Tabs, paper, magnifier, hover text, messages ----

DRAPI int32_t drWndTabAdd(DrHandle hWnd, int32_t id, const char16_t* caption, const char16_t* description, void* user) {
    return ApiCall(0, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w) return 0;
        std::u16string shortCaption(caption ? caption : u"");
        std::u16string shortTip(description ? description : u"");
        // Longer texts are cut to 64 and 256 UTF-16 units without an error; a null text has
        // already become an empty one.
        if (shortCaption.size() > 64) shortCaption.resize(64);
        if (shortTip.size() > 256) shortTip.resize(256);
        return w->Tabs().AddTab(id, shortCaption.c_str(), shortTip.c_str(), user) ? 1 : 0;
    });
}

DRAPI int32_t drWndTabSelect(DrHandle hWnd, int32_t id) {
    return ApiCall(0, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        return w && w->Tabs().SelectTabById(id) ? 1 : 0;
    });
}

DRAPI int32_t drWndTabClear(DrHandle hWnd) {
    return WithWindow(hWnd, [&](DrWindow* w) { w->Tabs().ClearTabs(); });
}

DRAPI int32_t drWndPaperEnable(DrHandle hWnd, int32_t on) {
    return WithWindow(hWnd, [&](DrWindow* w) { w->Printing().ShowSheet(on != 0); });
}

DRAPI int32_t drWndPaperSetSize(DrHandle hWnd, int32_t paperId, int32_t landscape) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        // Works on a copy of the current paper, so an unknown paper id returns 0 with the window's
        // paper unchanged.
        DrPaperSize paper = w->Paper().paper;
        if (!paper.SetById(paperId)) return 0;
        paper.SetLandscape(landscape != 0);
        w->Printing().SetPaper(paper);
        return 1;
    });
}

DRAPI int32_t drWndPaperSetSize2(DrHandle hWnd, double width, double height) {
    return ApiCall(0, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        return w && w->Printing().SetPaperBySize(width, height) ? 1 : 0;
    });
}

DRAPI int32_t drWndPaperSetPos(DrHandle hWnd, double x, double y) {
    return WithWindow(hWnd, [&](DrWindow* w) { w->Printing().SetSheetPos({x, y}); });
}

DRAPI int32_t drWndMagnifier(DrHandle hWnd, int32_t on, int32_t width, int32_t height, int32_t zoomIndex,
                             int32_t option) {
    return WithWindow(hWnd,
                      [&](DrWindow* w) { w->Navigation().SetMagnifier(on != 0, width, height, zoomIndex, option); });
}

DRAPI int32_t drWndHoverText(DrHandle hWnd, const char16_t* text, int32_t px, int32_t py, int32_t anchor) {
    return WithWindow(hWnd, [&](DrWindow* w) { w->Overlays().SetHoverText(text, px, py, anchor); });
}

DRAPI int32_t drWndMessage(DrHandle hWnd, const char16_t* text, uint32_t type) {
    return ApiCall(0, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w) return 0;
        const DrWindowGuard guard(*w);
        // The answer is kept before the focus step, so the host learns which button was pressed
        // even when the window was destroyed while the box was open.
        const int answer = os::MessageBox(w->Frame().hwnd, text ? text : u"", AppName(), type);
        if (guard.Alive()) w->TakeFocus();
        return int32_t(answer);
    });
}

// ---- External rendering ----

DRAPI int32_t DrWnd_Set_Rendering_Parameters(DrHandle hWnd, int32_t mode, uint8_t option) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        w->SetRenderingParameters(mode, option != 0);
        w->Change().SetOptionByte(option);
    });
}

DRAPI int32_t DrWnd_Set_Display_Buffer(DrHandle hWnd, const void* pixels, int32_t width, int32_t height) {
    return ApiCall(0, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w || !pixels || !FitsClient(*w, width, height)) return 0;
        // The host hands bottom-up rows (an OpenGL read-back); the window keeps
        // its picture top-down, as its back buffer is.
        const auto* from = static_cast<const uint8_t*>(pixels);
        // The host's rows must follow each other without padding, 4 bytes per pixel. For a height
        // of 3, row 0 of the kept picture is taken from row 2 of the host's buffer.
        const size_t rowBytes = size_t(width) * 4;
        uint8_t* to = w->Pictures().SetHostPixels(width, height);
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(to + size_t(y) * rowBytes, from + size_t(height - 1 - y) * rowBytes, rowBytes);
        // The back buffer is what the external-picture mode shows.
        std::vector<uint8_t> back;
        // Read, change, write back: only the top left width x height part is replaced and the rest
        // of the back buffer keeps its pixels. If it cannot be read, the kept host picture is
        // still stored and the answer stays 1.
        if (ReadBackBuffer(*w, back)) {
            CopyRows(back.data(), int32_t(w->PixelWidth()), w->Buffers().hostPixels.data(), width, width, height);
            WriteBackBuffer(*w, back);
        }
        return 1;
    });
}

DRAPI int32_t DrWnd_Get_Display_Buffer(DrHandle hWnd, void* destination, int32_t width, int32_t height) {
    return ApiCall(0, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        if (!w || !destination || !FitsClient(*w, width, height)) return 0;
        auto* to = static_cast<uint8_t*>(destination);
        // Everything is zeroed first, because the copy below may cover only part of the
        // destination, which must hold width x height x 4 bytes.
        std::memset(to, 0, size_t(width) * height * 4);
        // In GDI mode the picture comes from the back buffer; in the other modes it is the picture
        // last kept by DrWnd_Set_Display_Buffer. Both are held top-down, so the destination is
        // filled from the top row.
        if (w->PaintOptions().renderMode == DR_RENDER_GDI) {
            std::vector<uint8_t> back;
            if (!ReadBackBuffer(*w, back)) return 0;
            CopyRows(to, width, back.data(), int32_t(w->PixelWidth()), width, height);
            return 1;
        }
        // Limited to what the host picture has: asked for 800 x 600 with a 640 x 480 picture kept,
        // 640 x 480 pixels are copied and the rest stays 0. With no picture the copy is skipped
        // and the answer is still 1.
        const int32_t cw = std::min(width, w->Buffers().hostPixelsWidth);
        const int32_t ch = std::min(height, w->Buffers().hostPixelsHeight);
        if (cw > 0 && ch > 0) CopyRows(to, width, w->Buffers().hostPixels.data(), w->Buffers().hostPixelsWidth, cw, ch);
        return 1;
    });
}

DRAPI int32_t DrWnd_Set_DIB_Draw_Resampling_Parameters(DrHandle hWnd, uint8_t resample, int32_t method,
                                                       int32_t parameter, int32_t plainMode) {
    return WithWindow(
        hWnd, [&](DrWindow* w) { w->Pictures().SetDibResampling(resample != 0, method, parameter, plainMode); });
}

DRAPI int32_t drGbrLoad() { return 0; }
DRAPI int32_t drGbrClose() { return 0; }
DRAPI int32_t drWndEmulator() { return 0; }

}  // extern "C"
