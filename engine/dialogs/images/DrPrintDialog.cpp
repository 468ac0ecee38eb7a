// The print dialog: the device lines, the area kinds, the fit scale and the
// centre offsets on the window's print parameters, and the runner.
#include "dialogs/images/DrPrintDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/images/DrRasterModeDialog.h"
#include "environment/DrEnvironment.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/CCoordSpace.h"
#include "view/DrPrinter.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowPaper.h"
#include "view/DrWindowPrint.h"

using namespace os;

namespace {

// These ids join the template in RegisterPrintTemplate to the handlers in PrintDlgProc. Labels
// without a name here appear as bare numbers (102, 104, 120 and so on) in both the template and
// the text table of WM_INITDIALOG, so a changed id has to change in both places.
enum : int {
    kDeviceGroup = 101,
    kName = 103,
    kResolution = 105,
    kPaper = 107,
    kPrintable = 109,
    kMargins = 111,
    kChange = 112,
    kAreaList = 121,
    kPick = 125,
    kRatioPaper = 143,
    kRatioDrawing = 144,
    kFit = 145,
    kLineweights = 146,
    kCentre = 152,
    kOffsetX = 153,
    kUnitX = 154,
    kOffsetY = 155,
    kUnitY = 156,
    kCopies = 162,
    kBlack = 163,
    kPreview = 171,
    kStamp = 172,
    kRaster = 173,
};

constexpr double kMillimetresPerInch = 25.4;
constexpr int kNumberReadLimit = 12;  // 11 characters
constexpr int kCopiesReadLimit = 3;   // 2 characters
// An offset smaller than this is displayed as 0.00 by WriteOffsets; the stored offset stays as it
// is.
constexpr double kShownAsZero = 0.7;  // millimetres, while fit to paper is on

// One state for one print dialog at a time. RunPrintDialog sets the three pointers before the
// dialog opens and clears them after it closes, so the helpers below may run only in between. It
// leaves the place alone, which lets the next dialog open where the last one stood.
struct PrintState {
    DrDialogGeometry place;
    DrWindow* window = nullptr;
    DrPrintParams* params = nullptr;
    DrPrinterSettings* printer = nullptr;
    // While this is set WM_COMMAND does nothing, because an edit written from code raises
    // EN_CHANGE just as typing does.
    bool filling = false;
    // The texts last written into the number edits: an edit still holding
    // its text keeps the exact value behind it.
    std::u16string shown[4];
} g_print;

// The position in this array is the slot number of SetNumberEdit and TypedNumber and the index
// into shown: 0 and 1 are the ratio, 2 and 3 the offsets. WriteOffsets relies on that order with
// its 2 + i.
constexpr int kNumberEdits[4] = {kRatioPaper, kRatioDrawing, kOffsetX, kOffsetY};

// Millimetres per displayed unit. Lengths are kept in millimetres, so they are divided by this for
// display and multiplied by it when read: with inches on, 12.7 mm shows as 0.50.
double Unit() { return g_print.params->m_bInch ? kMillimetresPerInch : 1.0; }
const char16_t* UnitText() { return DlgText(g_print.params->m_bInch ? u"DG_PRN_INCH" : u"DG_PRN_MM"); }

// The text is noted before the edit is written, so a read set off by the write itself already
// finds both equal and reports nothing typed.
void SetNumberEdit(HWND dialog, int slot, const char16_t* text) {
    g_print.shown[slot] = text;
    SetDlgItemText(dialog, kNumberEdits[slot], text);
}

// The number typed into a number edit; false while the edit holds the text
// the dialog wrote.
bool TypedNumber(HWND dialog, int slot, double& value) {
    char16_t text[kNumberReadLimit] = {};
    GetDlgItemText(dialog, kNumberEdits[slot], text, kNumberReadLimit);
    // The edits hold rounded text. An offset of 12.3456 mm shows as 12.35; without this
    // comparison, pressing OK on an untouched dialog would store 12.35 in its place.
    if (g_print.shown[slot] == text) return false;
    GetDlgItemDouble(dialog, kNumberEdits[slot], kNumberReadLimit, &value);
    return true;
}

// Step 3: the scale from the ratio edits (fit to paper off).
void ReadRatio(HWND dialog) {
    DrPrintParams& p = *g_print.params;
    // With fit to paper on, the scale comes from FitPrintScale and the ratio edits are disabled,
    // so their texts must not replace it.
    if (p.m_bFitToPaper) return;
    double v = 0.0;
    // Zero and negative numbers are dropped and the previous one stays, which keeps the division
    // below away from a typed 0, such as while "0.5" is still being entered.
    if (TypedNumber(dialog, 0, v) && v > 0.0) p.m_dRatioPaper = v;
    if (TypedNumber(dialog, 1, v) && v > 0.0) p.m_dRatioDrawing = v;
    // The scale is millimetres of paper per drawing unit. A ratio of 1 to 50 gives 0.02 in
    // millimetres and 1 / 50 * 25.4 = 0.508 in inches.
    p.m_dScale = p.m_dRatioPaper / p.m_dRatioDrawing * Unit();
}

// Step 4: the offsets from their edits (centre off); negative ones are taken.
void ReadOffsets(HWND dialog) {
    DrPrintParams& p = *g_print.params;
    // Centred offsets are worked out by CentrePrintOffsets, and their edits are disabled
    // meanwhile.
    if (p.m_bCentre) return;
    double v = 0.0;
    if (TypedNumber(dialog, 2, v)) p.m_dOffsetX = v * Unit();
    if (TypedNumber(dialog, 3, v)) p.m_dOffsetY = v * Unit();
}

// The offset edits have no handler of their own in WM_COMMAND, so typed offsets reach the
// parameters through this call. It has to run before the dialog ends with a result that uses them,
// and before FillControls rewrites the edits.
void StoreEdits(HWND dialog) {
    ReadRatio(dialog);
    ReadOffsets(dialog);
}

void WriteOffsets(HWND dialog) {
    const DrPrintParams& p = *g_print.params;
    const double offsets[2] = {p.m_dOffsetX, p.m_dOffsetY};
    for (int i = 0; i < 2; ++i) {
        // With fit on, an offset of 0.5 mm appears as 0.00, while with fit off it appears as 0.50.
        // Since the shown text is remembered, reading the edit back does not turn the stored 0.5
        // into 0.
        const double shown = p.m_bFitToPaper && std::fabs(offsets[i]) < kShownAsZero ? 0.0 : offsets[i] / Unit();
        char16_t text[64];
        FormatText(text, std::size(text), u"%.2f", shown);
        SetNumberEdit(dialog, 2 + i, text);
    }
}

void FillControls(HWND dialog) {
    // Without this scope each text written below would come back through WM_COMMAND as if the user
    // had typed it.
    DrFillingScope scope(g_print.filling);
    const DrPrintParams& p = *g_print.params;
    SetDlgItemText(dialog, kUnitX, UnitText());
    SetDlgItemText(dialog, kUnitY, UnitText());
    CheckDlgButton(dialog, kFit, p.m_bFitToPaper ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kLineweights, p.m_bScaleLineweights ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kCentre, p.m_bCentre ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kBlack, p.m_bForceBlack ? BST_CHECKED : BST_UNCHECKED);
    const double ratio[2] = {p.m_dRatioPaper, p.m_dRatioDrawing};
    for (int i = 0; i < 2; ++i) {
        char16_t text[64];
        FormatNumber(ratio[i], text, std::size(text), 4, false);
        SetNumberEdit(dialog, i, text);
    }
    WriteOffsets(dialog);
    SetDlgItemTextF(dialog, kCopies, u"%d", int(p.m_nCopies));
    // Picking applies to the window area, kind 3; the other kinds get their rectangle in
    // ApplyAreaKind.
    EnableWindow(GetDlgItem(dialog, kPick), p.m_nAreaKind == 3);
    // The enabled states mirror the early returns of ReadRatio and ReadOffsets: an edit that would
    // not be read cannot be typed into.
    EnableWindow(GetDlgItem(dialog, kRatioPaper), !p.m_bFitToPaper);
    EnableWindow(GetDlgItem(dialog, kRatioDrawing), !p.m_bFitToPaper);
    EnableWindow(GetDlgItem(dialog, kOffsetX), !p.m_bCentre);
    EnableWindow(GetDlgItem(dialog, kOffsetY), !p.m_bCentre);
}

void FillDevice(HWND dialog) {
    const DrPrinterSettings& s = *g_print.printer;
    const double u = Unit();
    // Without a printer chosen or found the PDF file printer is the one
    // that prints.
    std::u16string name = s.noPrinter ? std::u16string() : GetPrinterDeviceName().substr(0, 254);
    // With neither a stored printer nor a device name the line reads "PDF file"; with a device
    // name alone, that name follows "PDF file". A stored printer shows the device name unchanged.
    // The cuts keep the line within 254 characters.
    if (s.print.printer.empty() && name.empty()) name = u"PDF file";
    else if (s.print.printer.empty()) name = (u"PDF file " + name).substr(0, 254);
    SetDlgItemText(dialog, kName, name.c_str());
    SetDlgItemTextF(dialog, kResolution, u"%d x %d dpi", int(s.caps.logPixelsX), int(s.caps.logPixelsY));
    const double* m = s.margins;
    SetDlgItemTextF(dialog, kPaper, u"%.2f x %.2f %s,  %s", s.paper.width / u, s.paper.height / u, UnitText(),
                    DlgText(s.paper.IsLandscape() ? u"DG_PRN_ALBUM" : u"DG_PRN_BOOK"));
    // Margins 0 and 2 reduce the width, 1 and 3 the height. A sheet of 210 x 297 mm with 5 mm on
    // each side leaves 200 x 287. FitPrintScale and CentrePrintOffsets use the same pairing.
    SetDlgItemTextF(dialog, kPrintable, u"%.2f x %.2f %s", (s.paper.width - m[0] - m[2]) / u,
                    (s.paper.height - m[1] - m[3]) / u, UnitText());
    // The format comes from the text table, so every translation of it must take four floating
    // point numbers, in this order.
    SetDlgItemTextF(dialog, kMargins, DlgText(u"DG_PRN_MARGINS2"), m[0] / u, m[1] / u, m[2] / u, m[3] / u);
}

void Recompute() {
    DrPrintParams& p = *g_print.params;
    // The fit goes first because centring measures the area at m_dScale; the other way round the
    // offsets would belong to the old scale.
    if (p.m_bFitToPaper) dlg::FitPrintScale(p, *g_print.printer);
    if (p.m_bCentre) dlg::CentrePrintOffsets(p, *g_print.printer);
}

// The selected area kind: its rectangle, then the fit and the centring.
void ApplyAreaKind(HWND dialog) {
    HWND list = GetDlgItem(dialog, kAreaList);
    const LRESULT sel = SendMessage(list, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected, and there is no item data to read then.
    if (sel < 0) return;
    DrPrintParams& p = *g_print.params;
    const DrCommandContext c(*g_print.window);
    // The old kind is kept because the window case must tell a new choice from one that was
    // already set.
    const int32_t previous = p.m_nAreaKind;
    p.m_nAreaKind = int32_t(SendMessage(list, CB_GETITEMDATA, WPARAM(sel), 0));
    switch (p.m_nAreaKind) {
        case 1: p.m_rcPrint = c.Space().VisibleRect(); break;
        case 2: p.m_rcPrint = c.Space().ExtentsRect(); break;
        case 3:
            // Newly choosing the window area closes the dialog so that the caller can have the
            // corners picked. The kind is already stored as 3, so when the dialog opens again with
            // it, WM_INITDIALOG comes through here with previous equal to 3 and the dialog stays
            // open on the stored rectangle. Without the test it would close again at once.
            if (previous != 3) {
                EndDialog(dialog, kPrintPickWindow);
                return;
            }
            break;
        case 4: c.Printing().GetPrintArea(c.Space().PaperRect(), c.Paper().layoutUnit, p.m_rcPrint); break;
        default: break;
    }
    // The new rectangle changes both the fitted scale and the centred offsets, so these are
    // renewed before the controls show them.
    Recompute();
    FillControls(dialog);
}

void FillAreaList(HWND dialog) {
    HWND list = GetDlgItem(dialog, kAreaList);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    const struct {
        const char16_t* key;
        int32_t kind;
    } items[] = {{u"DG_PRN_DISPLAY", 1}, {u"DG_PRN_EXTENTS", 2}, {u"DG_PRN_WINDOW", 3}, {u"DG_PRN_PAPER", 4}};
    DrPrintParams& p = *g_print.params;
    const bool paper = DrCommandContext(*g_print.window).Paper().layout;
    // A kind of 0 means none chosen yet: a paper layout starts with the paper area, anything else
    // with the extents. Kind 4 also falls back to the extents outside a layout, because the list
    // has no such item there and nothing would be selected.
    if (paper && p.m_nAreaKind == 0) p.m_nAreaKind = 4;
    if (!paper && (p.m_nAreaKind == 0 || p.m_nAreaKind == 4)) p.m_nAreaKind = 2;
    for (const auto& item : items) {
        if (item.kind == 4 && !paper) continue;
        const LRESULT index = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(item.key)));
        // The kind travels as item data, so ApplyAreaKind does not depend on the position of an
        // item in the list.
        SendMessage(list, CB_SETITEMDATA, WPARAM(index), item.kind);
        if (item.kind == p.m_nAreaKind) SendMessage(list, CB_SETCURSEL, WPARAM(index), 0);
    }
}

void ChangePrinter(HWND dialog) {
    // Typed values are taken first, because FillControls writes over the edits after the printer
    // has changed.
    StoreEdits(dialog);
    g_print.printer->noPrinter = false;
    if (ShowPrintDialog(dialog) != 1) return;
    // Another printer can bring other paper and margins, so the device lines, the fit and the
    // centring are all renewed. Any result but 1 leaves the display as it was.
    FillDevice(dialog);
    Recompute();
    FillControls(dialog);
}

INT_PTR PrintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, g_print.place, false);
            SetDialogIcons(dialog);
            {
                // The block ends the scope before ApplyAreaKind, which fills the controls under a
                // scope of its own.
                DrFillingScope scope(g_print.filling);
                FillAreaList(dialog);
                ShowWindow(GetDlgItem(dialog, kStamp), SW_HIDE);
                if (!Environment().printRasterButton) ShowWindow(GetDlgItem(dialog, kRaster), SW_HIDE);
                FillDevice(dialog);
            }
            // This first call also computes the scale and the offsets and fills the edits and
            // check boxes; nothing before it does.
            ApplyAreaKind(dialog);
            SetDialogTexts(dialog, u"DG_PRINT",
                           {{kDeviceGroup, u"DG_PRN_DEVICE"},
                            {102, u"DG_PRN_NAME"},
                            {104, u"DG_PRN_RES"},
                            {106, u"DG_PRN_PAPERSIZE"},
                            {108, u"DG_PRN_PRINTABLE"},
                            {110, u"DG_PRN_MARGINS"},
                            {kChange, u"DG_PRN_CHANGE"},
                            {kRaster, u"DG_PRN_RASTER"},
                            {120, u"DG_PRN_AREA"},
                            {kPick, u"DG_PRN_PICK"},
                            {141, u"DG_PRN_SCALE"},
                            {142, u"DG_PRN_SCALE2"},
                            {kFit, u"DG_PRN_SCALEFIT"},
                            {kLineweights, u"DG_PRN_SCALELW"},
                            {151, u"DG_PRN_OFFSET"},
                            {kCentre, u"DG_PRN_CENTER"},
                            {161, u"DG_PRN_NCOPIES"},
                            {kBlack, u"DG_PRN_NOCOLOR"},
                            {kPreview, u"DG_PRN_PREVIEW"},
                            {kStamp, u"DG_PRN_STAMP"},
                            {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, {kDlgOk, kDlgCancel});
            return 1;
        // The place lives in g_print and outlasts the dialog, where PlaceRemembered finds it next
        // time.
        case WM_MOVE: RememberPosition(dialog, g_print.place); return 0;
        case WM_COMMAND: {
            if (g_print.filling) return 1;
            DrPrintParams& p = *g_print.params;
            switch (LOWORD(wParam)) {
                case kDlgOk:
                    StoreEdits(dialog);
                    EndDialog(dialog, kPrintAccepted);
                    break;
                // Cancel does not read the edits, but what the other handlers have already put
                // into the parameter copy still goes back to the window in RunPrintDialog.
                case kDlgCancel: EndDialog(dialog, kPrintCancelled); break;
                case kDlgHelp: RaiseDialogHelpEvent(g_print.window, DialogHelpTopic(kPrintDialogTemplate)); break;
                case kChange: ChangePrinter(dialog); break;
                case kAreaList:
                    if (HIWORD(wParam) == CBN_SELCHANGE) ApplyAreaKind(dialog);
                    break;
                case kPick:
                    StoreEdits(dialog);
                    EndDialog(dialog, kPrintPickWindow);
                    break;
                case kPreview:
                    StoreEdits(dialog);
                    EndDialog(dialog, kPrintPreview);
                    break;
                case kStamp: StoreEdits(dialog); break;
                case kRatioPaper:
                case kRatioDrawing:
                    // Edits also send WM_COMMAND for focus changes and the like; a changed text is
                    // what matters here.
                    if (HIWORD(wParam) != EN_CHANGE) break;
                    ReadRatio(dialog);
                    if (p.m_bCentre) dlg::CentrePrintOffsets(p, *g_print.printer);
                    {
                        // Just the offsets are written again. Rewriting the ratio edits here would
                        // disturb the text and the caret under the user's hands.
                        DrFillingScope scope(g_print.filling);
                        WriteOffsets(dialog);
                    }
                    break;
                case kFit:
                    // The box is an automatic one and flips by itself, so the flag is flipped
                    // along with it. Both start equal because FillControls sets the box from the
                    // flag.
                    p.m_bFitToPaper = !p.m_bFitToPaper;
                    // Switching the fit off computes nothing new: the last fitted scale and its
                    // ratio stay as the starting point for typing.
                    if (p.m_bFitToPaper) dlg::FitPrintScale(p, *g_print.printer);
                    if (p.m_bCentre) dlg::CentrePrintOffsets(p, *g_print.printer);
                    FillControls(dialog);
                    break;
                case kLineweights: p.m_bScaleLineweights = !p.m_bScaleLineweights; break;
                case kBlack: p.m_bForceBlack = !p.m_bForceBlack; break;
                case kCentre:
                    p.m_bCentre = !p.m_bCentre;
                    if (p.m_bCentre) dlg::CentrePrintOffsets(p, *g_print.printer);
                    FillControls(dialog);
                    break;
                case kCopies:
                    // Two characters are read, so 99 is the highest number of copies.
                    if (HIWORD(wParam) == EN_CHANGE) p.m_nCopies = GetDlgItemLeadingInt(dialog, kCopies, kCopiesReadLimit);
                    break;
                case kRaster: dlg::RunRasterModeDialog(dialog); break;
                default: break;
            }
            return 1;
        }
        case WM_CLOSE: EndDialog(dialog, kPrintCancelled); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

bool FitPrintScale(DrPrintParams& p, const DrPrinterSettings& s) {
    // Written as !(x > 0.0), the test below also turns away a NaN side, which x <= 0.0 would let
    // through.
    const double dx = p.m_rcPrint.xmax - p.m_rcPrint.xmin, dy = p.m_rcPrint.ymax - p.m_rcPrint.ymin;
    // Two equal picked corners or empty extents: no scale fills the paper.
    if (!(dx > 0.0) || !(dy > 0.0)) return false;
    const double* m = s.margins;
    const double w = s.paper.width - m[0] - m[2], h = s.paper.height - m[1] - m[3];
    const bool landscape = s.paper.IsLandscape();
    // On landscape paper the drawing's x side runs along the paper height, hence the swap. With
    // 200 x 287 mm printable and an area of 574 x 200, a is 200 / 200 = 1 and b is 287 / 574 =
    // 0.5; the smaller one makes both sides fit.
    const double a = w / (landscape ? dy : dx), b = h / (landscape ? dx : dy);
    const double scale = std::min(a, b);
    // Margins wider than the paper make a side negative and so the scale too; the previous scale
    // and ratio then stay.
    if (!(scale > 0.0) || !std::isfinite(scale)) return false;
    p.m_dScale = scale;
    // This is the formula of ReadRatio solved for the drawing number, so the ratio edits agree
    // with the scale. A scale of 0.5 mm with a paper number of 1 gives 1 to 2.
    p.m_dRatioDrawing = p.m_dRatioPaper / scale * (p.m_bInch ? kMillimetresPerInch : 1.0);
    return true;
}

bool CentrePrintOffsets(DrPrintParams& p, const DrPrinterSettings& s) {
    const double dx = p.m_rcPrint.xmax - p.m_rcPrint.xmin, dy = p.m_rcPrint.ymax - p.m_rcPrint.ymin;
    if (!(dx > 0.0) || !(dy > 0.0)) return false;
    const double* m = s.margins;
    const double w = s.paper.width - m[0] - m[2], h = s.paper.height - m[1] - m[3];
    // The size of the printed area in millimetres, along the drawing's own axes.
    const double sx = dx * p.m_dScale, sy = dy * p.m_dScale;
    if (!s.paper.IsLandscape()) {
        // An area of 400 x 287 at 0.5 prints as 200 x 143.5; on 200 x 287 printable that gives
        // offsets of 0 and 71.75. An area larger than the paper gives negative offsets, which hang
        // over evenly on both sides.
        p.m_dOffsetX = (w - sx) / 2.0;
        p.m_dOffsetY = (h - sy) / 2.0;
    } else {
        // The same swap as in FitPrintScale: an area of 574 x 200 at 0.5 takes 287 along the
        // height and 100 along the width, so Y is 0 and X is 50.
        p.m_dOffsetY = (h - sx) / 2.0;
        p.m_dOffsetX = (w - sy) / 2.0;
    }
    return true;
}

int32_t RunPrintDialog(DrWindow* window) {
    if (!window) return kPrintCancelled;
    const DrCommandContext c(*window);
    // The dialog works on a copy of the window's print parameters, which the
    // window takes back however the dialog ends.
    DrPrintParams params = c.Paper().print;
    g_print.window = window;
    g_print.params = &params;
    g_print.printer = &PrinterSettings();
    // Each run starts in millimetres, whatever the window's parameters hold.
    g_print.params->m_bInch = false;
    g_print.filling = false;
    const INT_PTR result = DialogBoxParam(nullptr, kPrintDialogTemplate, c.Hwnd(), PrintDlgProc, 0);
    c.Printing().SetPrint(params);
    // params is a local of this function, so the pointer to it must not outlive the call.
    g_print.window = nullptr;
    g_print.params = nullptr;
    g_print.printer = nullptr;
    for (std::u16string& s : g_print.shown) s.clear();
    // DialogBoxParam can also return a failure value such as -1; anything outside the four end
    // codes counts as cancelled.
    return result >= kPrintCancelled && result <= kPrintPreview ? int32_t(result) : kPrintCancelled;
}

// This also forgets the remembered place, and it clears the pointers, so it must not run while the
// dialog is open.
void ResetPrintDialogState() { g_print = PrintState{}; }

// The captions here are defaults that SetDialogTexts replaces when the dialog opens. The order of
// the items is also the tab order.
void RegisterPrintTemplate() {
    constexpr DWORD tab = WS_TABSTOP;
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | tab;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 330;
    t.cy = 222;
    t.caption = u"Print";
    t.items = {
        {kDeviceGroup, u"BUTTON", BS_GROUPBOX, 6, 4, 318, 76, u"Printer Device"},
        {102, u"STATIC", SS_LEFT, 14, 16, 60, 8, u"Name :"},
        {kName, u"STATIC", SS_LEFTNOWORDWRAP, 76, 16, 170, 8, u""},
        {104, u"STATIC", SS_LEFT, 14, 28, 60, 8, u"Resolution :"},
        {kResolution, u"STATIC", SS_LEFTNOWORDWRAP, 76, 28, 170, 8, u""},
        {106, u"STATIC", SS_LEFT, 14, 40, 60, 8, u"Paper size :"},
        {kPaper, u"STATIC", SS_LEFTNOWORDWRAP, 76, 40, 170, 8, u""},
        {108, u"STATIC", SS_LEFT, 14, 52, 60, 8, u"Printable area :"},
        {kPrintable, u"STATIC", SS_LEFTNOWORDWRAP, 76, 52, 170, 8, u""},
        {110, u"STATIC", SS_LEFT, 14, 64, 60, 8, u"Margins :"},
        {kMargins, u"STATIC", SS_LEFTNOWORDWRAP, 76, 64, 170, 8, u""},
        {kChange, u"BUTTON", BS_PUSHBUTTON | tab, 256, 16, 60, 14, u"Change..."},
        {kRaster, u"BUTTON", BS_PUSHBUTTON | tab, 256, 34, 60, 14, u"Raster..."},
        {120, u"BUTTON", BS_GROUPBOX, 6, 84, 104, 52, u"Print area"},
        {kAreaList, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | tab, 14, 98, 88, 60, u""},
        {kPick, u"BUTTON", BS_PUSHBUTTON | tab, 14, 116, 50, 14, u"< Pick"},
        {141, u"BUTTON", BS_GROUPBOX, 114, 84, 210, 52, u"Print scale"},
        {142, u"STATIC", SS_LEFT, 122, 100, 30, 8, u"Scale :"},
        {kRatioPaper, u"EDIT", edit, 154, 98, 50, 12, u""},
        {kRatioDrawing, u"EDIT", edit, 210, 98, 50, 12, u""},
        {kFit, u"BUTTON", BS_AUTOCHECKBOX | tab, 122, 118, 90, 10, u"Fit to paper"},
        {kLineweights, u"BUTTON", BS_AUTOCHECKBOX | tab, 216, 118, 100, 10, u"Scale lineweights"},
        {151, u"BUTTON", BS_GROUPBOX, 6, 140, 318, 32, u"Print offset"},
        {kCentre, u"BUTTON", BS_AUTOCHECKBOX | tab, 14, 154, 90, 10, u"Center the print"},
        {kOffsetX, u"EDIT", edit, 110, 152, 50, 12, u""},
        {kUnitX, u"STATIC", SS_LEFT, 164, 154, 24, 8, u"mm"},
        {kOffsetY, u"EDIT", edit, 194, 152, 50, 12, u""},
        {kUnitY, u"STATIC", SS_LEFT, 248, 154, 24, 8, u"mm"},
        {161, u"STATIC", SS_LEFT, 6, 180, 80, 8, u"Number of copies :"},
        {kCopies, u"EDIT", edit, 88, 178, 30, 12, u""},
        {kBlack, u"BUTTON", BS_AUTOCHECKBOX | tab, 130, 180, 150, 10, u"Force all colors to black"},
        {kPreview, u"BUTTON", BS_PUSHBUTTON | tab, 6, 200, 56, 14, u"Preview..."},
        {kStamp, u"BUTTON", BS_PUSHBUTTON | tab, 66, 200, 56, 14, u"Stamp..."},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | tab, 150, 200, 56, 14, u"OK"},
        {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | tab, 210, 200, 56, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", BS_PUSHBUTTON | tab, 270, 200, 54, 14, u"Help"},
    };
    RegisterDialogTemplate(kPrintDialogTemplate, std::move(t));
}

}  // namespace dlg
