/*
 * Asks for the file, region and resolution of a raster export and leaves the answers in the
 * caller's DrRasterExportParams. RunRasterExportDialog points a single global state at those
 * parameters, runs the modal dialog and turns its end into 0, 1 for OK or 2 for Pick. Each change
 * of region or resolution passes through UpdateSize, which shows the pixel size and stores the
 * matching rectangle. File name, region and rectangle are written as the user works, so they stay
 * changed after Cancel, while a typed resolution is stored when Accept takes it.
 */
#include "dialogs/images/DrRasterExportDialog.h"

#include <cmath>
#include <string>

#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrRasterExportParams.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/raster/ImageLibrary.h"
#include "environment/DrEngineSettings.h"
#include "geometry/CGeRect.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/CCoordSpace.h"

using namespace os;

namespace {

// The three region ids must stay consecutive and in the order of the region values, because Fill
// adds the region to kRegionExtents and the command handler subtracts it again.
enum : int {
    kFileLabel = 101,
    kFileEdit = 102,
    kAreaGroup = 104,
    kRegionExtents = 110,
    kRegionDisplay = 111,
    kRegionRect = 112,
    kPick = 115,
    kResolutionLabel = 124,
    kResolutionEdit = 125,
    kSizeText = 127,
    kChooseFile = 130,
};

constexpr int kFileNameReadLimit = 251;   // 250 characters
constexpr int kResolutionReadLimit = 9;   // 8 characters
constexpr double kMillimetresPerInch = 25.4;

struct RasterExportState {
    DrRasterExportParams* params = nullptr;
    DrWindow* window = nullptr;
    bool filling = false;
    // Stays false until the first Fill is done, so that an early notification from the still empty
    // file edit cannot wipe the caller's file name.
    bool storeNames = false;
    // The resolution as typed, in pixels per unit: what the size shows.
    double typedPixelsPerUnit = 0.0;
} g_export;

CGeRect RegionRect() {
    const DrRasterExportParams& p = *g_export.params;
    // The grown extents depend on the resolution, so the rectangle has to be worked out anew when
    // that changes. Without a window both computed regions fall back to the rectangle in the
    // parameters.
    if (p.region == DrRasterExportParams::kExtents && g_export.window)
        return GrowExportExtents(DrCommandContext(*g_export.window).Space().ExtentsRect(), g_export.typedPixelsPerUnit);
    if (p.region == DrRasterExportParams::kDisplay && g_export.window) return DrCommandContext(*g_export.window).Space().VisibleRect();
    return p.rect;
}

void UpdateSize(HWND dialog) {
    const CGeRect r = RegionRect();
    int32_t w = 0, h = 0;
    dlg::RasterExportImageSize(r, g_export.typedPixelsPerUnit, &w, &h);
    // The text table supplies the format, which must take two integers, as the template's "Size =
    // %d x %d pixels" does.
    SetDlgItemTextF(dialog, kSizeText, DlgText(u"DG_BMP_SIZE"), int(w), int(h));
    // The caller exports this rectangle, so it is stored together with the size the user sees.
    g_export.params->rect = r;
}

void Fill(HWND dialog) {
    // Keeps the texts written below from coming back as user input, which would replace the exact
    // resolution with the one shown.
    DrFillingScope scope(g_export.filling);
    const DrRasterExportParams& p = *g_export.params;
    SetDlgItemText(dialog, kFileEdit, p.fileName);
    // The edit shows dots per inch while the state holds pixels per millimetre: 4 becomes 101.6,
    // and ReadResolution divides by the same 25.4.
    SetDlgItemNumber(dialog, kResolutionEdit, g_export.typedPixelsPerUnit * kMillimetresPerInch);
    CheckRadioButton(dialog, kRegionExtents, kRegionRect, kRegionExtents + p.region);
    UpdateSize(dialog);
    EnableWindow(GetDlgItem(dialog, kPick), p.region == DrRasterExportParams::kRectangle);
}

double ReadResolution(HWND dialog) {
    // Starting from 0 gives Accept a value it refuses if no number is put here.
    double dpi = 0.0;
    GetDlgItemDouble(dialog, kResolutionEdit, kResolutionReadLimit, &dpi);
    return dpi / kMillimetresPerInch;
}

void ReadFileName(HWND dialog) {
    char16_t text[kFileNameReadLimit] = {};
    GetDlgItemText(dialog, kFileEdit, text, kFileNameReadLimit);
    DrRasterExportParams& p = *g_export.params;
    // The terminator is copied too, so fileName must have room for 251 characters.
    std::char_traits<char16_t>::copy(p.fileName, text, std::char_traits<char16_t>::length(text) + 1);
}

void ChooseFile(HWND dialog) {
    DrRasterExportParams& p = *g_export.params;
    char16_t folder[kFileDialogFolderCapacity] = {};
    // A name without a folder part may give null, which counts as empty and leads to the last used
    // folder.
    const char16_t* dir = GetDirPart(p.fileName, false);
    std::u16string start = dir ? dir : u"";
    if (start.empty()) start = EngineSettings().lastDir;
    // copy adds no terminator; the zeroed buffer and the limit of one less than its capacity
    // supply it.
    start.copy(folder, std::min(start.size(), kFileDialogFolderCapacity - 1));
    char16_t file[kFileDialogFileCapacity] = {};
    const char16_t* extension = IsImageLibraryLoaded() ? u"png" : u"bmp";
    if (!AskSaveFileName(dialog, nullptr, GetImageSaveFilter(), extension, folder, file, nullptr)) return;
    // A longer path is cut to fit, with the last place kept for the terminator.
    const size_t n = std::min(std::char_traits<char16_t>::length(file), size_t(DrRasterExportParams::kFileNameCapacity) - 1);
    std::char_traits<char16_t>::copy(p.fileName, file, n);
    p.fileName[n] = 0;
    // No filling scope is up here, so this write comes back as a kFileEdit command and
    // ReadFileName stores the name again from the edit, at most 250 characters of it.
    SetDlgItemText(dialog, kFileEdit, p.fileName);
}

// OK and Pick: the file name and the resolution are taken; a resolution at or
// below 0 is not (the export would divide by it): OK then keeps the dialog
// open, Pick keeps the previous resolution.
void Accept(HWND dialog, int id) {
    // The name is read before the check below, which looks at the stored name and not at the edit.
    // Pick skips that check, since nothing is written yet.
    ReadFileName(dialog);
    // A name the export cannot write is refused with the reason, and the
    // dialog stays open on it.
    if (id == kDlgOk) {
        const std::u16string problem = ImageSaveProblem(g_export.params->fileName);
        if (!problem.empty()) {
            DialogMessageBox(dialog, problem.c_str(), MB_OK | MB_ICONERROR);
            SetFocus(GetDlgItem(dialog, kFileEdit));
            return;
        }
    }
    const double ppu = ReadResolution(dialog);
    if (ppu > 0.0) {
        g_export.params->pixelsPerUnit = ppu;
    } else if (id == kDlgOk) {
        SetFocus(GetDlgItem(dialog, kResolutionEdit));
        return;
    }
    // The control id serves as the dialog result, which RunRasterExportDialog translates.
    EndDialog(dialog, id);
}

INT_PTR RasterExportDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            Fill(dialog);
            // Set after Fill, once the edit holds the caller's name.
            g_export.storeNames = true;
            SetDialogTexts(dialog, u"DG_BMPEXPORT",
                           {{kFileLabel, u"DG_BMP_FILE"},
                            {kAreaGroup, u"DG_BMP_AREA"},
                            {kRegionExtents, u"DG_BMP_ALL"},
                            {kRegionDisplay, u"DG_BMP_DISP"},
                            {kRegionRect, u"DG_BMP_WIN"},
                            {kPick, u"DG_BMP_PICK"},
                            {kResolutionLabel, u"DG_BMP_RES"},
                            {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, {kDlgOk, kDlgCancel});
            return 1;
        case WM_COMMAND: {
            if (g_export.filling) return 1;
            const int id = LOWORD(wParam);
            switch (id) {
                case kDlgOk:
                case kPick:
                    Accept(dialog, id);
                    break;
                case kDlgCancel:
                    EndDialog(dialog, 0);
                    break;
                case kDlgHelp:
                    RaiseDialogHelpEvent(g_export.window, DialogHelpTopic(kRasterExportTemplate));
                    break;
                case kFileEdit:
                    if (g_export.storeNames) ReadFileName(dialog);
                    break;
                case kRegionExtents:
                case kRegionDisplay:
                case kRegionRect:
                    g_export.params->region = id - kRegionExtents;
                    // The whole dialog is filled again because the region decides the rectangle,
                    // the size and whether Pick is enabled.
                    Fill(dialog);
                    break;
                case kResolutionEdit:
                    // This goes into the state and not into the parameters: the size follows the
                    // typing, even through 0, while the caller's resolution waits for Accept.
                    g_export.typedPixelsPerUnit = ReadResolution(dialog);
                    UpdateSize(dialog);
                    break;
                case kChooseFile:
                    ChooseFile(dialog);
                    break;
                default:
                    break;
            }
            return 1;
        }
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

namespace dlg {

void RasterExportImageSize(const CGeRect& r, double ppu, int32_t* width, int32_t* height) {
    auto side = [ppu](double length) {
        // Adding one half rounds to the nearest pixel: 100.2 units at 4 pixels per unit give
        // 401.3, cut to 401.
        const double v = length * ppu + 0.5;
        // Empty, reversed and NaN sides become 0. The limit in the next line is needed because
        // converting a double beyond the int32_t range is undefined.
        if (!(v > 0.0)) return int32_t(0);
        return v >= 2147483647.0 ? int32_t(2147483647) : int32_t(v);
    };
    if (width) *width = side(r.xmax - r.xmin);
    if (height) *height = side(r.ymax - r.ymin);
}

int32_t RunRasterExportDialog(DrWindow* window, DrRasterExportParams* params) {
    if (!params) return 0;
    // A fresh state matters here, as storeNames and filling have to start as false.
    g_export = RasterExportState{};
    g_export.params = params;
    g_export.window = window;
    const DrCommandContext c(window);
    // Without a usable resolution the export starts at that of the screen: a scale of 0.25 units
    // per pixel gives 4 pixels per unit. With no window it stays as it was, and OK then waits
    // until a number above 0 is typed.
    if (params->pixelsPerUnit <= 0.0 && c.HasWindow() && c.Space().ScaleX() > 0.0)
        params->pixelsPerUnit = 1.0 / c.Space().ScaleX();
    g_export.typedPixelsPerUnit = params->pixelsPerUnit;
    const INT_PTR result =
        DialogBoxParam(nullptr, kRasterExportTemplate, c.HasWindow() ? c.Hwnd() : nullptr, RasterExportDlgProc, 0);
    // The parameters belong to the caller, so the pointers are dropped as soon as the dialog has
    // closed.
    g_export = RasterExportState{};
    if (result == kDlgOk) return 1;
    if (result == kPick) return 2;
    return 0;
}

void RegisterRasterExportTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 230;
    t.cy = 124;
    t.caption = u"Export to Raster Image";
    constexpr DWORD tab = WS_TABSTOP;
    // WS_GROUP on the first radio button and on Pick encloses the three regions as one group,
    // within which the automatic radio buttons switch each other off.
    t.items = {
        {kFileLabel, u"STATIC", SS_LEFT, 7, 9, 30, 8, u"File :"},
        {kFileEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | tab, 40, 7, 160, 12, u""},
        {kChooseFile, u"BUTTON", BS_PUSHBUTTON | tab, 204, 7, 19, 12, u"<"},
        {kAreaGroup, u"BUTTON", BS_GROUPBOX, 7, 24, 216, 44, u"Output region:"},
        {kRegionExtents, u"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | tab, 14, 36, 64, 10, u"Extents"},
        {kRegionDisplay, u"BUTTON", BS_AUTORADIOBUTTON, 14, 51, 64, 10, u"Display"},
        {kRegionRect, u"BUTTON", BS_AUTORADIOBUTTON, 84, 36, 64, 10, u"Rectangle"},
        {kPick, u"BUTTON", BS_PUSHBUTTON | WS_GROUP | tab, 160, 34, 56, 14, u"< Pick"},
        {kResolutionLabel, u"STATIC", SS_LEFT, 7, 78, 70, 8, u"Resolution (dpi):"},
        {kResolutionEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | tab, 80, 76, 50, 12, u""},
        {kSizeText, u"STATIC", SS_LEFT, 7, 93, 216, 8, u"Size = %d x %d pixels"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | tab, 63, 104, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | tab, 117, 104, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", BS_PUSHBUTTON | tab, 173, 104, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kRasterExportTemplate, std::move(t));
}

}  // namespace dlg
