/*
 * Puts the terrain model behind the questions, file dialogs, progress windows and redraws of a
 * drawing window. Menu commands enter through RunTinCommand, keys through TinStepKey and the
 * exported functions through the Op adapters; all three routes are connected by
 * RegisterTinWindowOps and end in the same Tin functions. Those build a DrCommandContext for their
 * window, check or ask first, and only then change the model. The settings, the fill tiles and the
 * saved step state are function-local statics shared by all windows. Long runs pass a ProgressRun
 * through the model as an integer and get it back in the callbacks, which also report a cancel.
 * Step mode spans calls: TinTriangulate starts it, TinStepKey advances it, FinishStep ends it.
 */
#include "tin/TinWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <filesystem>
#include <memory>
#include <string>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrPlainCommandTable.h"
#include "commands/framework/DrPlainCommands.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/text/DrDbText.h"
#include "environment/DrEngineSettings.h"
#include "environment/ProgressBox.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "tin/CTinModel.h"
#include "tin/CTinTileSet.h"
#include "tin/ProgressWnd.h"
#include "tin/TinDialogs.h"
#include "tin/TinIsolines.h"
#include "tin/TinWindowOps.h"
#include "ui/commdlg.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowCursorState.h"
#include "view/DrWindowOverlays.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowGuard.h"
#include "database/undo/DrEntReport.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// Milliseconds, since it is compared with differences of the tick count.
constexpr uint32_t kProgressPeriod = 250;
constexpr size_t kMessageCapacity = 1024;
constexpr size_t kPathCapacity = 1024;
// Ten characters and the closing zero, which ReadNumber relies on to find the end.
constexpr size_t kNumberCapacity = 11;
constexpr int kNumberDecimals = 5;

CTinModel& Model() { return TinModel(); }

// What step mode keeps of the window while it runs: the edit mode and the
// crosshair switch.
struct StepState {
    // FinishStep restores these defaults if TinTriangulate has not stored the real values before.
    bool selectMode = true;
    bool crosshair = true;
};
// Static because the values are stored in one call and needed in a later one, when a key ends step
// mode.
StepState& SavedStepState() {
    static StepState state;
    return state;
}

const char16_t* Text(const char16_t* key) { return LangTable().GetText(key); }

// "Boundary is not defined" unless a language file gives the key a text of
// its own (the built-in table has none for it).
const char16_t* NoBoundaryText() {
    bool found = false;
    const char16_t* text = LangTable().GetText(u"TIN_NOBNDR2", &found);
    return found ? text : u"Boundary is not defined";
}

// A message box of the window; the focus comes back afterwards.
int Message(const DrCommandContext& c, const char16_t* text, const char16_t* caption, os::UINT type) {
    os::HWND focus = os::GetFocus();
    const int answer = os::MessageBox(c.Hwnd(), text, caption, type);
    if (focus) os::SetFocus(focus);
    return answer;
}

int Message(const DrCommandContext& c, const char16_t* text, os::UINT type) { return c.MessageBox(text, type); }

// The key's checked format with the arguments (a key without a built-in
// text is shown as it stands).
std::u16string Formatted(const char16_t* key, ...) {
    const char16_t* format = GetCheckedFormat(key);
    if (!format) return Text(key);
    char16_t out[kMessageCapacity];
    va_list args;
    va_start(args, key);
    FormatTextV(out, kMessageCapacity, format, args);
    va_end(args);
    return out;
}

// A cancelled file dialog: the API's "user cancelled" code.
void SetCancelledCode() {
    // The slot stays empty until the API layer fills it, hence the test.
    if (TinWindowHooks().cancelled) TinWindowHooks().cancelled();
}

// A number as "%lf" reads it: leading blanks, then as much as parses; 0 when
// nothing does.
double ReadNumber(const char16_t* text) {
    std::string narrow;
    // Characters beyond ASCII become '?', which ends the number there. A bare cast would keep the
    // low byte and could make a digit of them: U+0131 would turn into '1'.
    for (const char16_t* p = text; p && *p; ++p) narrow += *p < 128 ? char(*p) : '?';
    size_t i = narrow.find_first_not_of(" \t");
    if (i == std::string::npos) return 0.0;
    if (narrow[i] == '+') ++i;
    double value = 0.0;
    const auto result = std::from_chars(narrow.data() + i, narrow.data() + narrow.size(), value);
    // A value too large for a double, such as 1e999, also ends up as 0.
    return result.ec == std::errc() ? value : 0.0;
}

// The one-value box centred over the window; false when cancelled.
bool AskNumber(const DrCommandContext& c, const char16_t* captionKey, const char16_t* promptKey, double initial,
               double& out) {
    char16_t buffer[kNumberCapacity] = {};
    FormatNumber(initial, buffer, kNumberCapacity, kNumberDecimals, false);
    if (!RunInputDialog(c.Hwnd(), {-1, -1}, Text(captionKey), Text(promptKey), buffer, kNumberCapacity)) return false;
    // OK on unreadable text still returns true with 0 in out, so callers must decide what 0 means
    // to them. On cancel, out is not written.
    out = ReadNumber(buffer);
    return true;
}

// The null test has to come first because the other two read the string. The match with <Dialog>
// is exact, case included.
bool IsDialogName(const char16_t* name) { return !name || !name[0] || std::u16string_view(name) == u"<Dialog>"; }

// The open or save dialog from the last-used folder; the chosen path
// becomes the last-used one. filter: "title|pattern|..." pairs.
bool AskFileName(const DrCommandContext& c, bool save, const char16_t* filter, const char16_t* extension,
                 std::u16string& path) {
    std::u16string filters = filter;
    // The dialog wants its pairs separated by zeros and the list closed by one more. "A|*.a|"
    // becomes "A", 0, "*.a", 0, and the zero pushed below ends the list.
    for (char16_t& ch : filters)
        if (ch == u'|') ch = 0;
    filters.push_back(0);
    char16_t file[kPathCapacity] = {};
    os::OPENFILENAME ofn;
    ofn.hwndOwner = c.Hwnd();
    ofn.lpstrFilter = filters.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = kPathCapacity;
    ofn.lpstrInitialDir = EngineSettings().lastDir.c_str();
    ofn.lpstrDefExt = extension;
    const bool chosen = save ? os::GetSaveFileName(&ofn) : os::GetOpenFileName(&ofn);
    // Leaves both path and the last-used folder as they were.
    if (!chosen) return false;
    path = file;
    // Either separator may come last: "C:\maps\a.tin" makes "C:\maps" the last-used folder. A bare
    // file name leaves it unchanged.
    const size_t slash = path.find_last_of(u"/\\");
    if (slash != std::u16string::npos) EngineSettings().lastDir = path.substr(0, slash);
    return true;
}

void Redraw(const DrCommandContext& c, bool focus) {
    c.Invalidate();
    if (focus) c.TakeFocus();
}

void Renumber() {
    Model().RenumPoints();
    Model().RenumTrians();
}

// The record of one progress run, handed to the callbacks as user value.
struct ProgressRun {
    DrWindow* window = nullptr;
    ProgressWnd wnd;
    uint32_t start = 0;
    // Tick of the last refresh. It starts equal to start, so the first refresh comes one full
    // period into the run.
    uint32_t last = 0;
    // Lets the caller tell a cancelled run from a failed one, as Triangulate returns false for
    // both.
    bool cancelled = false;
};

// The upper half of the tick count is dropped. Unsigned differences stay right across the wrap:
// from 0xFFFFFFFB to 5 is 10.
uint32_t Now() { return uint32_t(os::GetTickCount64()); }

// The shared part of the callbacks: false while the throttle holds (go on),
// else one mouse message of the progress window and one paint pass.
bool ProgressDue(ProgressRun& run) {
    const uint32_t now = Now();
    // The callbacks may come far more often than texts need to change; this early exit keeps them
    // cheap.
    if (now - run.last < kProgressPeriod) return false;
    run.last = now;
    os::Msg msg;
    // The run blocks the normal message loop, so the cancel button gets its clicks only from here.
    // Only mouse messages of these two windows are taken; other input stays queued and cannot
    // start a command in the middle of a run.
    for (os::HWND target : {run.wnd.Window(), run.wnd.CancelButton()}) {
        if (target && os::PeekMessage(&msg, target, os::WM_MOUSEFIRST, os::WM_MOUSELAST, os::PM_REMOVE)) {
            os::TranslateMessage(&msg);
            os::DispatchMessage(&msg);
            break;
        }
    }
    // A null window means any window of this thread, so the progress texts and uncovered parts of
    // the drawing can be repainted.
    if (os::PeekMessage(&msg, nullptr, os::WM_PAINT, os::WM_PAINT, os::PM_REMOVE)) os::DispatchMessage(&msg);
    return true;
}

std::u16string ElapsedLine(const ProgressRun& run) {
    // For t = 125500 the line gets 2 minutes and 5 seconds: 125500 / 60000 = 2 and 125 % 60 = 5.
    const uint32_t t = Now() - run.start;
    return Formatted(u"TIN_ELAPSEDTIME2", int(t / 60000), int((t / 1000) % 60));
}

void StartProgress(ProgressRun& run, const DrCommandContext& c, const char16_t* titleKey, const std::u16string& line1,
                   const std::u16string& line2) {
    run.window = &c.Window();
    run.start = run.last = Now();
    run.wnd.Create(c.Instance(), c.Hwnd(), Text(titleKey));
    // Sets the first texts here because the callbacks stay silent during the first period.
    run.wnd.SetTexts(line1.c_str(), line2.c_str(), ElapsedLine(run).c_str());
}

// The model's x, y extents, or the window's own extents when they are all 0.
void ZoomToModel(const DrCommandContext& c) {
    if (Model().PointCount() == 0) return;
    // The view refuses while locked, and takes the extents for a zero rectangle.
    c.Space().SetView(CGeRect{Model().m_xmin, Model().m_ymin, Model().m_xmax, Model().m_ymax}, true);
}

// Ends step mode both after the last step and on Escape. The crosshair and edit mode come back
// from the saved state, so that state must not be overwritten while stepping goes on.
void FinishStep(const DrCommandContext& c) {
    Model().StepFinish();
    c.Change().SetOption(&DrWindowPaintOptions::crosshair, SavedStepState().crosshair);
    c.CancelCommand(SavedStepState().selectMode);
    Renumber();
}

// Called with isTotal to announce the amount of work, then with the position reached. A total of
// 500 gives the range 0 to 500. A total of 0 or less means the amount is unknown: the range
// becomes 0 to 1, so it is never empty, and the box switches to counting.
void GridProgress(int64_t value, bool isTotal, void* user) {
    auto* box = static_cast<ProgressBox*>(user);
    if (!box) return;
    if (isTotal) {
        box->SetRange(0, value > 0 ? value : 1);
        box->SetCountingMode(value <= 0);
        box->SetPosition(0);
        box->Paint();
        return;
    }
    box->SetPos(value);
}

// The adapters give the operations the plain signatures of the hooks table. The void pointer must
// come from a DrWindow, since the cast checks nothing.
int32_t LoadPointsOp(void* window, const char16_t* name) {
    return int32_t(TinLoadPoints(*static_cast<DrWindow*>(window), name));
}
int32_t BndAutoOp(void* window, double distance) {
    return TinAutoBoundary(*static_cast<DrWindow*>(window), distance) ? 1 : 0;
}
int32_t FileSaveOp(void* window, const char16_t* name, bool boundaryOnly) {
    return TinSaveFile(*static_cast<DrWindow*>(window), name, boundaryOnly) ? 1 : 0;
}
int32_t FileLoadOp(void* window, const char16_t* name) {
    return TinLoadFile(*static_cast<DrWindow*>(window), name) ? 1 : 0;
}

}  // namespace

CTinTileSet& TinFillTiles() {
    static CTinTileSet tiles;
    return tiles;
}

TinWindowSettings& TinSettings() {
    static TinWindowSettings settings;
    return settings;
}

// Returns 1 to go on and 0 to stop. The cancel button is looked at only when a refresh is due, so
// a click can take a period to act.
int TinTriangulationProgress(CTinTriangulator* tri, uint64_t user) {
    auto& run = *reinterpret_cast<ProgressRun*>(user);
    if (!ProgressDue(run)) return 1;
    if (run.wnd.IsCancelled()) {
        run.cancelled = true;
        return 0;
    }
    // Without a triangulator both counts are shown as 0.
    run.wnd.SetTexts(Formatted(u"TIN_POINTS", int(tri ? tri->PointCount() : 0)).c_str(),
                     Formatted(u"TIN_TRIANGLES", int(tri ? tri->TriangleCount() : 0)).c_str(),
                     ElapsedLine(run).c_str());
    return 1;
}

// Keeps the same contract as the triangulation callback, but shows the level being worked on and
// the number of isolines so far.
int TinIsoProgress(double level, int64_t count, CTinModel*, uint64_t user) {
    auto& run = *reinterpret_cast<ProgressRun*>(user);
    if (!ProgressDue(run)) return 1;
    if (run.wnd.IsCancelled()) {
        run.cancelled = true;
        return 0;
    }
    run.wnd.SetTexts(Formatted(u"TIN_ISOGEN_Z", level).c_str(), Formatted(u"TIN_ISOGEN_NUM", int(count)).c_str(),
                     ElapsedLine(run).c_str());
    return 1;
}

void TinZoom(DrWindow& window) { ZoomToModel(DrCommandContext(window)); }

void TinTriangulate(DrWindow& window) {
    const DrCommandContext c(window);
    CTinModel& m = Model();
    // Fewer than three points enclose no area.
    if (m.BndCount() < 3) {
        Message(c, Text(u"TIN_NOBNDR"), Text(u"TIN_TRIANG"), os::MB_OK | os::MB_ICONHAND);
        return;
    }
    // With the step switch on, this call only prepares the run and returns. The triangles are then
    // made one key press at a time in TinStepKey.
    if (m.m_switches[kTinStepSwitch]) {
        if (!m.StepStart()) {
            Message(c, Text(u"TIN_TRICANTSTART"), os::MB_OK | os::MB_ICONINFORMATION);
            return;
        }
        Message(c, Text(u"TIN_TRISTEPINFO"), os::MB_OK | os::MB_ICONINFORMATION);
        // Must precede the two calls below, which change the window's crosshair and edit mode;
        // saved later, the changed values would be restored at the end.
        SavedStepState() = {c.Commands().selectMode, c.PaintOptions().crosshair};
        c.Change().SetOption(&DrWindowPaintOptions::crosshair, false);
        c.CancelCommand(false);
        Redraw(c, true);
        return;
    }
    auto run = std::make_unique<ProgressRun>();
    StartProgress(*run, c, u"TIN_TRIANG", Formatted(u"TIN_POINTS", 0), Formatted(u"TIN_TRIANGLES", 0));
    int64_t used = 0, made = 0;
    // The callbacks dispatch messages, and one of them may close this window. The guard is taken
    // before the run so that its end can be noticed afterwards, when c may no longer be used.
    const DrWindowGuard guard = c.Guard();
    const bool done = m.Triangulate(&used, &made, &TinTriangulationProgress, reinterpret_cast<uint64_t>(run.get()));
    // Closed before the guard is tested, so the progress window goes away even when the drawing
    // window is gone.
    run->wnd.Close();
    if (!guard.Alive()) return;
    // A failed or cancelled run keeps the triangles the model had.
    if (!done) {
        Message(c, Text(run->cancelled ? u"TIN_TRICANCELLED" : u"TIN_TRICANTSTART"),
                os::MB_OK | os::MB_ICONINFORMATION);
        Redraw(c, true);
        return;
    }
    const uint32_t t = Now() - run->start;
    const int minutes = int(t / 60000);
    std::u16string text = Text(u"TIN_TRIANG_OK");
    text += u"\n" + Formatted(u"TIN_POINTS", int(used));
    text += u"\n" + Formatted(u"TIN_TRIANGLES", int(made));
    // For t = 83450 this shows 1 minute and (83450 - 60000) / 1000 = 23.45 seconds.
    text += u"\n" + Formatted(u"TIN_ELAPSEDTIME", minutes, double(t - uint32_t(minutes) * 60000u) / 1000.0);
    Message(c, text.c_str(), os::MB_OK | os::MB_ICONINFORMATION);
    Renumber();
    Redraw(c, true);
}

// Outside step mode the result is false and the key keeps its normal meaning. Within it every key
// is consumed, including those that do nothing here, so none can start another command.
bool TinStepKey(DrWindow& window, os::UINT key, bool shift, bool ctrl) {
    const DrCommandContext c(window);
    CTinModel& m = Model();
    if (!m.InStepMode()) return false;
    switch (key) {
    case os::VK_RETURN:
    case os::VK_SPACE:
        // A false StepNext is taken as the end of the run and closes step mode.
        if (!m.StepNext()) FinishStep(c);
        break;
    case os::VK_PRIOR:
    case os::VK_NEXT: {
        // Page Up and Page Down both go forward, by 10 steps or by 100 with Shift or Ctrl held.
        const int steps = shift || ctrl ? 100 : 10;
        for (int i = 0; i < steps; ++i) {
            if (!m.StepNext()) {
                FinishStep(c);
                // Leaves only the loop. Calling StepNext again after FinishStep would step a run
                // that has ended.
                break;
            }
        }
        break;
    }
    case os::VK_ESCAPE:
        Message(c, Text(u"TIN_TRICANCELLED"), os::MB_OK | os::MB_ICONINFORMATION);
        FinishStep(c);
        break;
    default: break;
    }
    Redraw(c, true);
    return true;
}

// Returns the number of points deleted, which is 0 for a cancelled box as well as for no
// duplicates.
int64_t TinDeleteDuplicates(DrWindow& window) {
    const DrCommandContext c(window);
    double delta = 0.0;
    if (!AskNumber(c, u"TIN_DELDUPPT", u"TIN_ENTERDELTA", TinSettings().duplicateDelta, delta)) return 0;
    // A negative entry is not stored and the last accepted delta is used instead: -1 typed over
    // 0.1 still runs with 0.1. Zero is accepted and remembered; unreadable text arrives as 0 and
    // is treated the same way.
    if (delta >= 0.0)
        TinSettings().duplicateDelta = delta;
    else
        delta = TinSettings().duplicateDelta;
    const int64_t n = Model().DelDupPoints(delta);
    const std::u16string text = n ? Formatted(u"TIN_DUPPTDELETED", int(n)) : std::u16string(Text(u"TIN_NODUPPT"));
    Message(c, text.c_str(), os::MB_OK | os::MB_ICONINFORMATION);
    Redraw(c, true);
    return n;
}

bool TinAutoBoundary(DrWindow& window, double distance) {
    const DrCommandContext c(window);
    if (Model().PointCount() < 3) {
        Message(c, Text(u"TIN_NOPOINTS"), os::MB_OK | os::MB_ICONHAND);
        c.TakeFocus();
        return false;
    }
    // A positive distance from the caller is used without a question and is not remembered; only a
    // typed one becomes the next default.
    if (distance <= 0.0) {
        double asked = 0.0;
        if (!AskNumber(c, u"TIN_BNDRAUTO", u"TIN_BNDRDIST", TinSettings().boundaryDistance, asked)) return false;
        // Written as a negated test so that NaN is turned away along with zero and negative
        // values. The model is untouched, yet the result is true; a cancelled box gives false.
        if (!(asked > 0.0)) return true;
        TinSettings().boundaryDistance = distance = asked;
    }
    const bool made = Model().BndAuto(distance);
    Redraw(c, true);
    return made;
}

namespace {

// The two region deletions: refused without a boundary, asked, counted.
void DeleteInBoundary(const DrCommandContext& c, const char16_t* questionKey, const char16_t* countKey,
                      const char16_t* captionKey, int64_t (CTinModel::*remove)()) {
    if (Model().BndCount() < 3) {
        Message(c, NoBoundaryText(), os::MB_OK | os::MB_ICONHAND);
        return;
    }
    if (Message(c, Text(questionKey), os::MB_YESNO | os::MB_ICONQUESTION) != os::IDYES) return;
    const int64_t n = (Model().*remove)();
    Message(c, Formatted(countKey, int(n)).c_str(), Text(captionKey), os::MB_OK | os::MB_ICONINFORMATION);
    Redraw(c, true);
}

}  // namespace

void TinDeleteTrianglesByBoundary(DrWindow& window) {
    DeleteInBoundary(DrCommandContext(window), u"TIN_TRIDELB", u"TIN_NDELTRS", u"TIN_CMD_TRIDELB",
                     &CTinModel::DelTriansInBnd);
}

void TinDeletePointsByBoundary(DrWindow& window) {
    DeleteInBoundary(DrCommandContext(window), u"TIN_PNTDELB", u"TIN_NDELPTS", u"TIN_CMD_PNTDELB",
                     &CTinModel::DelPointsInBnd);
}

void TinDeleteBoundary(DrWindow& window) {
    const DrCommandContext c(window);
    Model().BndClear();
    Redraw(c, false);
}

// Returns the points read from the file. Duplicates deleted on the way are not subtracted: if 50
// are read and 5 of them go, the result is still 50.
int64_t TinLoadPoints(DrWindow& window, const char16_t* name) {
    const DrCommandContext c(window);
    std::u16string path = name ? name : u"";
    if (IsDialogName(name) && !AskFileName(c, false, u"Points file  (*.txt)|*.txt|", u"txt", path)) {
        SetCancelledCode();
        return 0;
    }
    c.TakeFocus();
    const int64_t before = Model().PointCount();
    // A file that holds no point still gets the question; one that cannot
    // be read does not.
    std::error_code ec;
    // The error_code form of is_regular_file reports a bad path as false instead of throwing.
    if (!Model().LoadPoints(path.c_str()) && !std::filesystem::is_regular_file(std::filesystem::path(path), ec))
        return 0;
    const int64_t added = Model().PointCount() - before;
    if (Message(c, Formatted(u"TIN_PTADDED", int(added)).c_str(), os::MB_YESNO | os::MB_ICONINFORMATION) == os::IDYES)
        TinDeleteDuplicates(window);
    // Without new points there is nothing to zoom to, and the drawing's extents stay as they are.
    if (added <= 0) return 0;
    ZoomToModel(c);
    const CGeRect terrain{Model().m_xmin, Model().m_ymin, Model().m_xmax, Model().m_ymax};
    // In an empty drawing the terrain alone sets the extents. Otherwise they only grow: 0 to 10
    // joined with terrain from 5 to 20 gives 0 to 20.
    if (c.GetBlock() && c.GetBlock()->CountEntities() == 0) {
        c.SetExtents(terrain, true);
    } else {
        CGeRect r = c.Space().ExtentsRect();
        r.xmin = std::min(r.xmin, terrain.xmin);
        r.ymin = std::min(r.ymin, terrain.ymin);
        r.xmax = std::max(r.xmax, terrain.xmax);
        r.ymax = std::max(r.ymax, terrain.ymax);
        c.SetExtents(r, true);
    }
    Redraw(c, false);
    return added;
}

bool TinSaveFile(DrWindow& window, const char16_t* name, bool boundaryOnly) {
    const DrCommandContext c(window);
    const int32_t type = TinFileType();
    // Type 1 offers LandXML only, type 2 the TIN model only, and any other value both. The default
    // extension follows the first filter of each.
    const char16_t* filter = type == 1   ? u"LandXML file  (*.xml)|*.xml|"
                             : type == 2 ? u"TIN model  (*.tin)|*.tin|"
                                         : u"TIN model  (*.tin)|*.tin|LandXML file  (*.xml)|*.xml|";
    const char16_t* extension = type == 1 ? u"xml" : u"tin";
    // Checked before the dialog, so nobody picks a name for a boundary that cannot be saved.
    if (boundaryOnly && Model().BndCount() < 3) {
        c.MessageBox(NoBoundaryText(), os::MB_OK | os::MB_ICONHAND);
        c.TakeFocus();
        return false;
    }
    std::u16string path = name ? name : u"";
    if (IsDialogName(name)) {
        const bool chosen = AskFileName(c, true, filter, extension, path);
        c.TakeFocus();
        if (!chosen) {
            SetCancelledCode();
            return false;
        }
    }
    return Model().FileSave(path.c_str(), boundaryOnly);
}

// A name given by the caller skips the question, and the file is loaded without clearing the model
// first. Only the dialog route can set clear.
bool TinLoadFile(DrWindow& window, const char16_t* name) {
    const DrCommandContext c(window);
    CTinModel& m = Model();
    std::u16string path = name ? name : u"";
    bool clear = false;
    if (IsDialogName(name)) {
        if (m.PointCount() > 0) {
            const int answer =
                Message(c, u"Do you want to clear current TIN data?", os::MB_YESNOCANCEL | os::MB_ICONQUESTION);
            // Cancel stops the load, while No goes on and loads with the present data still in the
            // model.
            if (answer == os::IDCANCEL) return false;
            clear = answer == os::IDYES;
        }
        const bool chosen = AskFileName(c, false, u"TIN model  (*.tin)|*.tin|TOT file  (*.tot)|*.tot|", u"tin", path);
        c.TakeFocus();
        if (!chosen) {
            SetCancelledCode();
            return false;
        }
    }
    // The model is cleared only once the file was read whole, so a file that
    // fails to load leaves the points as they were.
    if (clear) {
        // A trial load into a throwaway model; the file is then read a second time into the real
        // one. The model lives on the heap and is freed at the end of this block.
        auto scratch = std::make_unique<CTinModel>();
        if (!scratch->FileLoad(path.c_str())) return false;
        m.Clear();
    }
    if (!m.FileLoad(path.c_str())) return false;
    std::u16string tiles;
    // The tiles file is optional, and a failed read does not fail the load. Only positive sizes
    // from it replace the model's values, so a zero leaves the present ones in force.
    if (TinTilesPath(path, tiles) && TinFillTiles().Read(tiles.c_str())) {
        if (TinFillTiles().m_pixelSize > 0.0) m.m_fillPixel = TinFillTiles().m_pixelSize;
        if (TinFillTiles().m_fillDz > 0.0) m.m_fillDz = TinFillTiles().m_fillDz;
    }
    // Building the grid can take time, so the box is shown only when the loaded model has none.
    if (!m.HasGrid()) {
        ProgressBox box;
        box.Create(c.Instance(), c.Hwnd(), 300, 100, u"TIN");
        box.SetText(u"Creating TIN tiles...");
        box.Paint();
        m.BuildTrianGrid(&GridProgress, &box);
        box.Close();
    }
    ZoomToModel(c);
    c.TakeFocus();
    if (c.Aids().tinShown) c.UpdateExtents();
    Redraw(c, false);
    return true;
}

bool TinTilesPath(const std::u16string& modelPath, std::u16string& out) {
    if (modelPath.empty()) return false;
    out = modelPath;
    const size_t dot = out.find_last_of(u'.');
    const size_t slash = out.find_last_of(u"/\\");
    // The dot counts only within the file name. "/data/site.tin" becomes "/data/site.bri", while
    // "/data.v2/site" keeps its folder and becomes "/data.v2/site.bri".
    if (dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash)) out.resize(dot);
    out += u".bri";
    // out already holds the long name when this is false, so callers must test the result before
    // using it.
    return out.size() <= 256;
}

int64_t TinGenerateIsolines(DrWindow& window) {
    const DrCommandContext c(window);
    auto run = std::make_unique<ProgressRun>();
    StartProgress(*run, c, u"TIN_ISOGEN", Formatted(u"TIN_ISOGEN_Z", 0.0), Formatted(u"TIN_ISOGEN_NUM", 0));
    const int64_t made = Model().GenIsolines(&TinIsoProgress, reinterpret_cast<uint64_t>(run.get()));
    run->wnd.Close();
    return made;
}

// Turns each isoline into a polyline at its height plus text labels, all in the isoline's colour.
// The model keeps its isolines, so a second call adds the same entities again.
void TinIsolinesToDrawing(DrWindow& window) {
    const DrCommandContext c(window);
    DrDbBlock* block = c.GetBlock();
    if (!block) return;
    CTinModel& m = Model();
    // The casts rely on the list holding nothing but CItemPline items.
    for (auto* iso = static_cast<CItemPline*>(m.Isolines().GetHead()); iso;
         iso = static_cast<CItemPline*>(iso->m_next)) {
        const double height = TinIsoHeight(*iso);
        // Keeps the low 24 bits, so 0xFF102030 becomes 0x102030.
        const int32_t colour =
            int32_t((TinIsoBold(*iso) ? m.m_colours[kTinColBoldIsoline] : m.m_colours[kTinColIsoline]) & 0xFFFFFF);
        DrDbPolyline* pline = NewPolyline(block, 0, iso->m_pline.m_closed, nullptr);
        // An isoline whose polyline cannot be made gets no labels either.
        if (!pline) continue;
        int32_t index = 0;
        for (CGeVertex* v = iso->m_pline.GetFirst(); v; v = v->Next(), ++index) {
            DrVertex* vertex = pline->AddVertex(v->GetPoint(), 0.0, 0.0, 0.0);
            if (vertex) pline->SetVertexZ(vertex, height, index);
        }
        pline->SetBuilding(false);
        pline->Regen();
        ReportEntityAdded(*pline);
        pline->SetColor(colour);

        char16_t number[64];
        FormatNumber(height, number, 64, 2, false);
        const std::u16string label = u" " + std::u16string(number) + u" ";
        // Fills the shared IsoLabels() table for this isoline, so its entries must be used up
        // before the next one is handled.
        const int64_t labels = MakeIsoLabels(iso->m_pline);
        for (int64_t i = 0; i < labels; ++i) {
            const TinIsoLabel& l = IsoLabels().labels[i];
            DrDbText* text = NewText(block, true);
            if (!text) continue;
            text->SetPosition({l.x, l.y});
            text->SetText(label.c_str());
            text->SetRotation(NormalizeAngle(l.angle));
            // Kinds 0 and 2 map to the alignments of the same number; any other kind gets 1.
            text->SetAlign(l.kind == 0 ? 0 : l.kind == 2 ? 2 : 1);
            text->SetColor(colour);
        }
    }
    block->UpdateExtents(nullptr);
    c.Invalidate();
}

// The result says only whether the id belongs to the terrain commands. A cancelled or failed
// command also returns true, so the caller does not try the id elsewhere.
bool RunTinCommand(DrWindow& window, int32_t id) {
    const DrCommandContext c(window);
    CTinModel& m = Model();
    switch (id) {
    case kCmdTinClear:
        if (Message(c, Text(u"TIN_ASKCLEAR"), os::MB_YESNO | os::MB_ICONQUESTION) == os::IDYES) {
            m.Clear();
            c.ApplyBlockSettings();
        }
        Redraw(c, true);
        return true;
    // A null name is what makes the load and save functions open their file dialog.
    case kCmdTinLoad: TinLoadFile(window, nullptr); return true;
    case kCmdTinSave: TinSaveFile(window, nullptr, false); return true;
    case kCmdTinProperties: RunTinPropsDialog(window); return true;
    case kCmdTinLoadPoints: TinLoadPoints(window, nullptr); return true;
    case kCmdTinDeleteDuplicatePoints: TinDeleteDuplicates(window); return true;
    case kCmdTinDeleteAllTriangles:
        if (Message(c, Text(u"TIN_ASKDELTR"), os::MB_YESNO | os::MB_ICONQUESTION) == os::IDYES) {
            m.ClearTrians();
            c.ApplyBlockSettings();
        }
        Redraw(c, true);
        return true;
    case kCmdTinZoomExtents:
        ZoomToModel(c);
        Redraw(c, true);
        return true;
    // Any distance of 0 or less makes the function ask for one.
    case kCmdTinBoundaryAuto: TinAutoBoundary(window, -1.0); return true;
    case kCmdTinTriangulate: TinTriangulate(window); return true;
    case kCmdTinBoundaryDeleteTriangle: TinDeleteTrianglesByBoundary(window); return true;
    case kCmdTinBoundaryDeletePoint: TinDeletePointsByBoundary(window); return true;
    case kCmdTinBoundaryClear: TinDeleteBoundary(window); return true;
    case kCmdTinBoundarySave: TinSaveFile(window, nullptr, true); return true;
    case kCmdTinToDrawing: TinIsolinesToDrawing(window); return true;
    case kCmdTinTiles: m.m_switches[kTinShowTiles] = m.m_switches[kTinShowTiles] ? 0 : 1; return true;
    case kCmdTinHeights:
        m.m_switches[kTinHoverZ] = m.m_switches[kTinHoverZ] ? 0 : 1;
        // A read-out on show is dropped whichever way the switch went.
        if (c.Cursor().hover[0]) {
            c.Overlays().SetHoverText(nullptr, 0, 0, 0);
            c.Invalidate();
        }
        return true;
    default: return false;
    }
}

// Leaves the cancelled slot alone, as that one belongs to the API layer; the order of the two
// registrations therefore does not matter.
void RegisterTinWindowOps() {
    TinWindowOps& ops = TinWindowHooks();
    ops.loadPoints = &LoadPointsOp;
    ops.bndAuto = &BndAutoOp;
    ops.fileSave = &FileSaveOp;
    ops.fileLoad = &FileLoadOp;
    CommandsHooks().terrainCommand = &RunTinCommand;
    CommandsHooks().terrainKey = &TinStepKey;
}
