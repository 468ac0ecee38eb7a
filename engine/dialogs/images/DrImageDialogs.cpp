/*
 * Runs three modal image dialogs: insertion parameters, two corner points, and the pixel and
 * drawing size of a placed image. A Run function loads a module-level state struct, DialogBoxParam
 * drives the dialog procedure that works on that struct, and a result of 1 means OK. Because the
 * state is shared, a second run of the same dialog inside the first would overwrite it. Fields
 * that depend on each other are rewritten while the user types, so a filling flag keeps the
 * program's own writes from being taken as user edits. The position and resolution dialogs hand
 * their values back only after OK, while the insert dialog changes part of its parameters as it
 * goes.
 */
#include "dialogs/images/DrImageDialogs.h"

#include <algorithm>
#include <cmath>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrImageInsertParams.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/DrDbImageRef.h"
#include "geometry/CGePoint.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Converts between dpi and pixels per drawing unit, which makes one unit a millimetre here: 254
// dpi is 254 / 25.4 = 10 pixels per unit.
constexpr double kMillimetresPerInch = 25.4;
// Exclusive upper bound of a typed resolution; see ResolutionTaken.
constexpr double kMaxResolution = 100000.0;
constexpr int kPointReadLimit = 13;  // 12 characters

void SetDlgItemNumberDecimals(HWND dialog, int id, double value, int decimals) {
    char16_t text[64];
    FormatNumber(value, text, std::size(text), decimals, false);
    SetDlgItemText(dialog, id, text);
}

// ---- insert image -------------------------------------------------------------------

enum : int {
    // The ids from here on tie three places together: the items in RegisterImageDialogTemplates,
    // the texts set in WM_INITDIALOG and the cases of WM_COMMAND. A changed id has to change in
    // all of them.
    kIimName = 102,
    kIimPath = 104,
    kIimPointOnScreen = 106,
    kIimX = 107,
    kIimY = 108,
    kIimScaleOnScreen = 110,
    kIimDpi = 111,
    kIimPixelsPerUnit = 112,
};

// place outlives a run, so the dialog reopens where it was left. params and window are borrowed
// from RunInsertImageDialog and are null between runs.
struct InsertImageState {
    DrDialogGeometry place;
    DrImageInsertParams* params = nullptr;
    DrWindow* window = nullptr;
    // True while the program writes the fields; WM_COMMAND then ignores the notifications those
    // writes cause.
    bool filling = false;
} g_insert;

// Both ends are excluded: 0 and 100000 are refused, and so is a NaN, since each comparison with it
// is false.
bool ResolutionTaken(double v) { return v > 0.0 && v < kMaxResolution; }

// The edits accept input only when their value is typed; with "on screen" checked they are greyed
// but still show the stored numbers. Runs after filling and after each toggle, so the edits follow
// the flags.
void EnableInsertEdits(HWND dialog) {
    const DrImageInsertParams& p = *g_insert.params;
    EnableWindow(GetDlgItem(dialog, kIimX), p.pointTyped);
    EnableWindow(GetDlgItem(dialog, kIimY), p.pointTyped);
    EnableWindow(GetDlgItem(dialog, kIimDpi), p.scaleTyped);
    EnableWindow(GetDlgItem(dialog, kIimPixelsPerUnit), p.scaleTyped);
}

// Loads the whole dialog from params. The check boxes show the opposite of the flags: pointTyped
// false means "on screen" checked. An absent image gives an empty name and path.
void FillInsertImage(HWND dialog) {
    // SetDlgItemText on an edit sends EN_CHANGE at once. Without the guard, filling the dpi edit
    // would run OnResolutionEdit and start working back on params.
    DrFillingScope scope(g_insert.filling);
    const DrImageInsertParams& p = *g_insert.params;
    SetDlgItemText(dialog, kIimName, p.image ? p.image->GetName() : u"");
    SetDlgItemText(dialog, kIimPath, p.image ? p.image->GetPath() : u"");
    CheckDlgButton(dialog, kIimPointOnScreen, p.pointTyped ? BST_UNCHECKED : BST_CHECKED);
    SetDlgItemNumberDecimals(dialog, kIimX, p.x, 6);
    SetDlgItemNumberDecimals(dialog, kIimY, p.y, 6);
    CheckDlgButton(dialog, kIimScaleOnScreen, p.scaleTyped ? BST_UNCHECKED : BST_CHECKED);
    SetDlgItemNumberDecimals(dialog, kIimDpi, p.resolution, 6);
    SetDlgItemNumberDecimals(dialog, kIimPixelsPerUnit, p.resolution / kMillimetresPerInch, 6);
    EnableInsertEdits(dialog);
}

// A typed dpi or pixels-per-unit value: taken and shown in the partner edit
// when in range, else the partner shows "*" and the resolution stays.
void OnResolutionEdit(HWND dialog, int id) {
    double v = 0.0;
    GetDlgItemDouble(dialog, id, kPointReadLimit, &v);
    const bool dpi = id == kIimDpi;
    // The resolution is stored in dpi whichever edit was used: 10 typed as pixels per unit becomes
    // 254, and 254 typed as dpi shows 10 in the partner.
    const double resolution = dpi ? v : v * kMillimetresPerInch;
    const int partner = dpi ? kIimPixelsPerUnit : kIimDpi;
    // Has to be in force before the partner is written. Otherwise the partner's EN_CHANGE would
    // come back here with the roles swapped and overwrite the text the user is still typing.
    DrFillingScope scope(g_insert.filling);
    if (ResolutionTaken(v)) {
        g_insert.params->resolution = resolution;
        SetDlgItemNumberDecimals(dialog, partner, dpi ? v / kMillimetresPerInch : resolution, 6);
    } else {
        SetDlgItemText(dialog, partner, u"*");
    }
}

// The point is read from the edits only here, so x and y stay as they were after Cancel. The
// resolution is read once more from the dpi edit, which also shows values typed in the other unit.
void AcceptInsertImage(HWND dialog) {
    DrImageInsertParams& p = *g_insert.params;
    GetDlgItemDouble(dialog, kIimX, kPointReadLimit, &p.x);
    GetDlgItemDouble(dialog, kIimY, kPointReadLimit, &p.y);
    // Starts at 0, a value ResolutionTaken refuses, so a text that yields no number cannot replace
    // the stored resolution.
    double dpi = 0.0;
    GetDlgItemDouble(dialog, kIimDpi, kPointReadLimit, &dpi);
    // A resolution of 0 would insert at an infinite scale: "*" (or any value
    // out of range) keeps the last resolution taken.
    if (ResolutionTaken(dpi)) p.resolution = dpi;
    EndDialog(dialog, 1);
}

// Returns 1 for a message it has handled and 0 to leave it to the default dialog handling. Needs
// g_insert.params set for the whole run, as WM_COMMAND and the filling dereference it without a
// test.
INT_PTR InsertImageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, g_insert.place, false);
            SetDialogIcons(dialog);
            FillInsertImage(dialog);
            // Replaces the template's own texts by the looked-up ones. The labels 115 and 116 (X
            // and Y) are not listed and keep the template's text.
            SetDialogTexts(dialog, u"DG_INSIMAGE",
                           {{101, u"DG_IIM_NAME"},
                            {103, u"DG_IIM_PATH"},
                            {105, u"DG_IIM_POINT"},
                            {kIimPointOnScreen, u"DG_IIM_ONSCR"},
                            {109, u"DG_IIM_SCALE"},
                            {kIimScaleOnScreen, u"DG_IIM_ONSCR"},
                            {113, u"DG_IIM_UNIT1"},
                            {114, u"DG_IIM_UNIT2"},
                            {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            return 1;
        // Stored at each move, not at the end, so the position is kept however the dialog is
        // closed.
        case WM_MOVE: RememberPosition(dialog, g_insert.place); return 0;
        case WM_COMMAND: {
            if (g_insert.filling) return 1;
            DrImageInsertParams& p = *g_insert.params;
            switch (LOWORD(wParam)) {
                case kIimPointOnScreen:
                    // The automatic check box has already flipped its own mark when this arrives,
                    // so the flag is flipped along with it instead of being read back. The two
                    // stay opposite only because FillInsertImage started them that way. The change
                    // goes straight into params and remains after Cancel.
                    p.pointTyped = !p.pointTyped;
                    EnableInsertEdits(dialog);
                    break;
                case kIimScaleOnScreen:
                    p.scaleTyped = !p.scaleTyped;
                    EnableInsertEdits(dialog);
                    break;
                case kIimDpi:
                case kIimPixelsPerUnit:
                    // Only a changed text: re-reading the partner's rounded
                    // text on a focus change would move the resolution.
                    if (HIWORD(wParam) == EN_CHANGE) OnResolutionEdit(dialog, LOWORD(wParam));
                    break;
                case kDlgOk: AcceptInsertImage(dialog); break;
                case kDlgCancel: EndDialog(dialog, 0); break;
                case kDlgHelp: RaiseDialogHelpEvent(g_insert.window, DialogHelpTopic(kInsertImageTemplate)); break;
                default: break;
            }
            return 1;
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// ---- image position -----------------------------------------------------------------

struct ImagePositionState {
    // In the order of kPositionEdits; both are walked with the same index.
    double values[4] = {};  // x1, y1, x2, y2
} g_position;

// The gap at 104 is the second group's box, which is not an edit.
constexpr int kPositionEdits[4] = {102, 103, 105, 106};

// Needs no filling guard: no field depends on another, and the edits are read only on OK.
INT_PTR ImagePositionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            // Five decimals are shown, and OK reads the shown text back, so a coordinate returns
            // as it was displayed.
            for (int i = 0; i < 4; ++i) SetDlgItemNumberDecimals(dialog, kPositionEdits[i], g_position.values[i], 5);
            SetDialogTexts(dialog, u"DG_IMGPOS",
                           {{101, u"DG_IPOS_PT1"}, {104, u"DG_IPOS_PT2"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgOk:
                    for (int i = 0; i < 4; ++i)
                        GetDlgItemDouble(dialog, kPositionEdits[i], kPointReadLimit, &g_position.values[i]);
                    EndDialog(dialog, 1);
                    return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// ---- image resolution ---------------------------------------------------------------

enum : int {
    kIresSourceSize = 103,
    kIresPixelSize = 113,
    kIresPixelWidth = 124,
    kIresWidth = 125,
    kIresPixelHeight = 127,
    kIresHeight = 128,
    kIresKeep = 141,
    kIresMethodLabel = 142,
    kIresMethod = 143,
    kIresOrigin = 145,
};

// Limits a typed count only. Counts worked out by PixelCount, or taken from the image at the
// start, may be larger.
constexpr int kMaxPixels = 9999;
// Ties together the text keys DG_IRES_METHOD0 to DG_IRES_METHOD5, the accepted combo selections
// and the clamp in RunImageResolutionDialog. A new method needs its text as well.
constexpr int kMethodCount = 6;

// The fields aim at width = pixelWidth * pixelSize and height = pixelHeight * pixelSize. A single
// pixelSize serves both directions, so an edit of one value makes TakeResolutionEdit work out
// others from it. Rounded counts and stretched images meet this only approximately.
struct ImageResolutionState {
    int32_t pixelWidth = 0;   // pw
    int32_t pixelHeight = 0;  // ph
    double width = 0.0;       // W
    double height = 0.0;      // H
    double pixelSize = 0.0;   // s
    int32_t method = 0;
    // The bitmap's own size in pixels, 0 x 0 when there are no pixels. It is not changed during
    // the dialog and is what EnableMethod compares with and BackToOrigin returns to.
    int32_t bitmapWidth = 0;
    int32_t bitmapHeight = 0;
    bool filling = false;
} g_res;

// A pixel count from a length in pixels, rounded; bounded so that a tiny pixel
// size cannot overflow it.
int32_t PixelCount(double pixels) {
    // Adding a half and cutting off rounds to the nearest count: 12.4 gives 12 and 12.5 gives 13.
    // The negated test below also turns a NaN into 0.
    const double v = pixels + 0.5;
    if (!(v > 0.0)) return 0;
    return v >= double(INT32_MAX) ? INT32_MAX : int32_t(v);
}

// The method can be chosen only while the requested pixel size differs from the bitmap's own.
// Greying the combo leaves the chosen method in g_res, and it is still handed over on OK.
void EnableMethod(HWND dialog) {
    const bool own = g_res.pixelWidth == g_res.bitmapWidth && g_res.pixelHeight == g_res.bitmapHeight;
    EnableWindow(GetDlgItem(dialog, kIresMethodLabel), !own);
    EnableWindow(GetDlgItem(dialog, kIresMethod), !own);
}

// Every value field except skip (0: all), under the filling guard.
void WriteResolutionFields(HWND dialog, int skip) {
    DrFillingScope scope(g_res.filling);
    // The skipped field is the one being typed in. Rewriting it would reformat a half-typed
    // number, turning "0." into something else under the caret.
    if (skip != kIresPixelSize) SetDlgItemNumberDecimals(dialog, kIresPixelSize, g_res.pixelSize, 5);
    if (skip != kIresPixelWidth) SetDlgItemTextF(dialog, kIresPixelWidth, u"%d", int(g_res.pixelWidth));
    if (skip != kIresPixelHeight) SetDlgItemTextF(dialog, kIresPixelHeight, u"%d", int(g_res.pixelHeight));
    if (skip != kIresWidth) SetDlgItemNumberDecimals(dialog, kIresWidth, g_res.width, 5);
    if (skip != kIresHeight) SetDlgItemNumberDecimals(dialog, kIresHeight, g_res.height, 5);
    EnableMethod(dialog);
}

// A changed value field; false when the value is not usable.
bool TakeResolutionEdit(HWND dialog, int id) {
    // With keep set, the drawing size and the pixel counts are tied together through the pixel
    // size; without it, an edit in one direction leaves the other direction alone. Each refusal
    // comes before the first assignment, so a false result means g_res is unchanged.
    const bool keep = dlg::ImageResolutionKeepsProportions();
    ImageResolutionState& r = g_res;
    switch (id) {
        case kIresPixelSize: {
            double v = 0.0;
            GetDlgItemDouble(dialog, id, 12, &v);
            // Refuses 0, negative values and NaN before the divisions below.
            if (!(v > 0.0)) return false;
            r.pixelSize = v;
            // The drawing size stays and the counts follow, whatever keep says: a width of 200
            // with a pixel size of 0.5 gives 400 pixels.
            r.pixelWidth = PixelCount(r.width / v);
            r.pixelHeight = PixelCount(r.height / v);
            return true;
        }
        case kIresPixelWidth: {
            const int32_t v = GetDlgItemLeadingInt(dialog, id, 5);
            if (v < 1 || v > kMaxPixels) return false;
            r.pixelWidth = v;
            if (keep) {
                // The width stays fixed and the pixels change size. With width 200 and height 100,
                // typing 400 gives a pixel size of 0.5 and a height of 200 pixels. A width of 0
                // gives a pixel size of 0, which the next line must not divide by.
                r.pixelSize = r.width / v;
                r.pixelHeight = r.pixelSize > 0.0 ? PixelCount(r.height / r.pixelSize) : 0;
            } else {
                // Here the pixel size stays and the drawing width follows: 400 pixels of 0.25 make
                // a width of 100.
                r.width = v * r.pixelSize;
            }
            return true;
        }
        case kIresPixelHeight: {
            const int32_t v = GetDlgItemLeadingInt(dialog, id, 8);
            if (v < 1 || v > kMaxPixels) return false;
            r.pixelHeight = v;
            if (keep) {
                // The mirror of the pixel width case: the drawing height stays, and the pixel size
                // taken from it sets the other count.
                r.pixelSize = r.height / v;
                r.pixelWidth = r.pixelSize > 0.0 ? PixelCount(r.width / r.pixelSize) : 0;
            } else {
                r.height = v * r.pixelSize;
            }
            return true;
        }
        case kIresWidth:
        case kIresHeight: {
            double v = 0.0;
            GetDlgItemDouble(dialog, id, 10, &v);
            if (!(v > 0.0)) return false;
            // Width and height share this code; horizontal picks the edited direction, and its
            // negation the one that follows.
            const bool horizontal = id == kIresWidth;
            (horizontal ? r.width : r.height) = v;
            const int32_t pixels = horizontal ? r.pixelWidth : r.pixelHeight;
            if (keep) {
                // Without a pixel count no pixel size can be derived, so only the typed length is
                // taken and the division is avoided.
                if (pixels <= 0) return true;
                // The counts stay and the pixels grow: 400 x 200 pixels with a width of 100 typed
                // give a pixel size of 0.25 and a height of 50.
                r.pixelSize = v / pixels;
                (horizontal ? r.height : r.width) = (horizontal ? r.pixelHeight : r.pixelWidth) * r.pixelSize;
            } else if (r.pixelSize > 0.0) {
                (horizontal ? r.pixelWidth : r.pixelHeight) = PixelCount(v / r.pixelSize);
            }
            return true;
        }
        default: return false;
    }
}

// Returns to the bitmap's own pixel counts and leaves the drawing width and height as they are;
// only the pixel size is worked out again.
void BackToOrigin(HWND dialog) {
    ImageResolutionState& r = g_res;
    r.pixelWidth = r.bitmapWidth;
    r.pixelHeight = r.bitmapHeight;
    // The side with more pixels sets the pixel size, the width on a tie. A bitmap of 800 x 600
    // shown 400 wide gives 400 / 800 = 0.5. A count of 0 gives 0 instead of a division by zero.
    if (r.pixelWidth < r.pixelHeight) r.pixelSize = r.pixelHeight > 0 ? r.height / r.pixelHeight : 0.0;
    else r.pixelSize = r.pixelWidth > 0 ? r.width / r.pixelWidth : 0.0;
    // Nothing is being typed here, so no field is skipped.
    WriteResolutionFields(dialog, 0);
}

// Works on g_res alone and never touches the image; RunImageResolutionDialog applies the result.
// OK ends it with 1, Cancel and the close box with 2.
INT_PTR ImageResolutionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            {
                DrFillingScope scope(g_res.filling);
                HWND combo = GetDlgItem(dialog, kIresMethod);
                SendMessage(combo, CB_RESETCONTENT, 0, 0);
                // The position in the list is the method number, both when selecting below and
                // when reading the choice back. The entries must therefore be added in this order
                // and the combo must stay unsorted.
                for (int i = 0; i < kMethodCount; ++i) {
                    char16_t key[32];
                    FormatText(key, std::size(key), u"DG_IRES_METHOD%d", i);
                    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(key)));
                }
                // Only after the entries exist, since an empty list has nothing to select.
                SendMessage(combo, CB_SETCURSEL, WPARAM(g_res.method), 0);
                SetDlgItemTextF(dialog, kIresSourceSize, u"%d x %d", int(g_res.bitmapWidth), int(g_res.bitmapHeight));
                CheckDlgButton(dialog, kIresKeep, dlg::ImageResolutionKeepsProportions() ? BST_CHECKED : BST_UNCHECKED);
            }
            // Comes after the block above so that the guard there has ended before this call opens
            // its own.
            WriteResolutionFields(dialog, 0);
            SetDialogTexts(dialog, u"DG_IMAGERES",
                           {{101, u"DG_IRES_SRC"},
                            {102, u"DG_IRES_SRCSIZE"},
                            {111, u"DG_IRES_DEST"},
                            {112, u"DG_IRES_PIXEL"},
                            {121, u"DG_IRES_UNITPIX"},
                            {122, u"DG_IRES_UNITDRW"},
                            {123, u"DG_IRES_W"},
                            {126, u"DG_IRES_H"},
                            {kIresKeep, u"DG_IRES_SYNC"},
                            {kIresMethodLabel, u"DG_IRES_METHOD"},
                            {kIresOrigin, u"DG_IRES_BUTSRC"},
                            {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        }
        case WM_COMMAND: {
            // Writing one field sends EN_CHANGE for it. Without this test, each recalculated field
            // would be taken as typed and its rounded text would recalculate the rest.
            if (g_res.filling) return 1;
            const int id = LOWORD(wParam);
            const WORD code = HIWORD(wParam);
            switch (id) {
                case kIresPixelSize:
                case kIresPixelWidth:
                case kIresPixelHeight:
                case kIresWidth:
                case kIresHeight:
                    // A refused text, such as an empty edit, stays on screen while the other
                    // fields and g_res keep the last usable values. OK uses g_res and does not
                    // read the edits again.
                    if (code == EN_CHANGE && TakeResolutionEdit(dialog, id)) WriteResolutionFields(dialog, id);
                    break;
                case kIresKeep: {
                    // A reference, so the toggle writes the stored setting itself. It survives
                    // Cancel and applies to later runs; the numbers shown stay as they are until
                    // the next edit.
                    bool& keep = dlg::ImageResolutionKeepsProportions();
                    keep = !keep;
                    break;
                }
                case kIresMethod:
                    if (code == CBN_SELCHANGE) {
                        const LRESULT sel = SendMessage(GetDlgItem(dialog, kIresMethod), CB_GETCURSEL, 0, 0);
                        // CB_GETCURSEL answers -1 when nothing is selected; the old method then
                        // stays.
                        if (sel >= 0 && sel < kMethodCount) g_res.method = int32_t(sel);
                    }
                    break;
                case kIresOrigin: BackToOrigin(dialog); break;
                case kDlgOk: EndDialog(dialog, 1); break;
                case kDlgCancel: EndDialog(dialog, 2); break;
                default: break;
            }
            return 1;
        }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

// Returns a reference to the one stored flag, through which the dialog toggles it and
// ResetImageDialogsState sets it. It starts true and lasts as long as the program.
bool& ImageResolutionKeepsProportions() {
    static bool keep = true;
    return keep;
}

// Puts the module back to its starting state, including the remembered insert position and the
// keep-proportions setting. Not for use while one of the dialogs runs: it would null the params
// that InsertImageDlgProc dereferences.
void ResetImageDialogsState() {
    g_insert = InsertImageState{};
    g_position = ImagePositionState{};
    g_res = ImageResolutionState{};
    ImageResolutionKeepsProportions() = true;
}

// True on OK only. The check box flags and an accepted resolution are written to params during the
// dialog, so params may have changed even when this returns false.
bool RunInsertImageDialog(DrWindow* window, DrImageInsertParams* params) {
    if (!params) return false;
    g_insert.params = params;
    g_insert.window = window;
    // place is deliberately not reset with the others, as it carries the position from the last
    // run.
    g_insert.filling = false;
    const DrCommandContext c(window);
    const INT_PTR result =
        DialogBoxParam(nullptr, kInsertImageTemplate, c.HasWindow() ? c.Hwnd() : nullptr, InsertImageDlgProc, 0);
    // The pointers belong to the caller and may not outlive this call, so they are dropped as soon
    // as the dialog has ended.
    g_insert.params = nullptr;
    g_insert.window = nullptr;
    return result == 1;
}

// Edits copies of the two points. They are written back together after OK; on Cancel, a failed
// dialog or a null argument both stay untouched.
bool RunImagePositionDialog(HWND owner, CGePoint* first, CGePoint* second) {
    if (!first || !second) return false;
    g_position = {{first->x, first->y, second->x, second->y}};
    if (DialogBoxParam(nullptr, kImagePositionTemplate, owner, ImagePositionDlgProc, 0) != 1) return false;
    first->x = g_position.values[0];
    first->y = g_position.values[1];
    second->x = g_position.values[2];
    second->y = g_position.values[3];
    return true;
}

bool RunImageResolutionDialog(HWND owner, DrDbImageRef* image) {
    if (!image) return false;
    ImageResolutionState& r = g_res;
    // Starts from a clean state, so nothing of the previous image is left when this one has no
    // bitmap.
    r = ImageResolutionState{};
    const DrDbImage* record = image->GetImage();
    const CWvDib* bitmap = record ? record->GetDib() : nullptr;
    if (bitmap && bitmap->HasPixels()) {
        r.bitmapWidth = bitmap->GetWidth();
        r.bitmapHeight = int32_t(bitmap->GetRowCount());
    }
    // An image without a pixel size of its own (0) starts with the bitmap's. Without a bitmap
    // either, the count stays 0 and the pixel size below becomes 0.
    r.pixelWidth = image->GetPixelWidth() ? int32_t(image->GetPixelWidth()) : r.bitmapWidth;
    r.pixelHeight = image->GetPixelHeight() ? int32_t(image->GetPixelHeight()) : r.bitmapHeight;
    r.width = image->GetWidth();
    r.height = image->GetHeight();
    // Taken from the width alone; the height is assumed to have the same pixel size until an edit
    // works it out.
    r.pixelSize = r.pixelWidth > 0 ? r.width / r.pixelWidth : 0.0;
    // Keeps the start value within the combo's entries 0 to 5.
    r.method = std::clamp(image->GetFilter(), 0, kMethodCount - 1);
    const INT_PTR result = DialogBoxParam(nullptr, kImageResolutionTemplate, owner, ImageResolutionDlgProc, 0);
    // An image can still have no pixel counts after OK, for example without a bitmap and with no
    // count entered; it is then left unchanged.
    if (result != 1 || r.pixelWidth <= 0 || r.pixelHeight <= 0) return false;
    // Has to be compared before SetWidth and SetHeight store the new values. Exact equality works
    // because r holds plain copies: if only the pixel counts changed, both sizes are still
    // identical and 0 is handed over for each.
    const bool sameSize = r.width == image->GetWidth() && r.height == image->GetHeight();
    const double handedWidth = sameSize ? 0.0 : r.width;
    const double handedHeight = sameSize ? 0.0 : r.height;
    image->SetKeepAspect(true);
    image->SetWidth(r.width);
    image->SetHeight(r.height);
    // The image's answer becomes the result, so false can also mean that the new pixel size was
    // not taken, although width and height are already set.
    return image->SetPixelSize(r.pixelWidth, r.pixelHeight, r.method, handedWidth, handedHeight);
}

// Registers the templates under the ids that the Run functions pass to DialogBoxParam, so it must
// have run before the first dialog opens. Positions and sizes are in dialog units, and the order
// of the items is the order in which Tab moves through them.
void RegisterImageDialogTemplates() {
    constexpr DWORD tab = WS_TABSTOP;
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | tab;
    {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 322;
        t.cy = 113;
        t.caption = u"Insert Image";
        // The "str" texts only hold the place: FillInsertImage writes the name and the path over
        // them.
        t.items = {
            {101, u"STATIC", SS_LEFT, 6, 8, 42, 8, u"Name:"},
            {kIimName, u"STATIC", SS_LEFT, 50, 8, 196, 8, u"str"},
            {103, u"STATIC", SS_LEFT, 6, 22, 42, 8, u"Path:"},
            {kIimPath, u"STATIC", SS_LEFT, 50, 22, 263, 8, u"str"},
            {105, u"BUTTON", BS_GROUPBOX, 6, 38, 104, 68, u"Insertion point"},
            {kIimPointOnScreen, u"BUTTON", BS_AUTOCHECKBOX | tab, 14, 52, 90, 10, u"Specify on-screen"},
            {115, u"STATIC", SS_LEFT, 14, 72, 14, 8, u"X:"},
            {kIimX, u"EDIT", edit, 30, 70, 72, 12, u""},
            {116, u"STATIC", SS_LEFT, 14, 88, 14, 8, u"Y:"},
            {kIimY, u"EDIT", edit, 30, 86, 72, 12, u""},
            {109, u"BUTTON", BS_GROUPBOX, 116, 38, 131, 68, u"Scale"},
            {kIimScaleOnScreen, u"BUTTON", BS_AUTOCHECKBOX | tab, 124, 52, 80, 10, u"Specify on-screen"},
            {kIimDpi, u"EDIT", edit, 124, 70, 58, 12, u""},
            {113, u"STATIC", SS_LEFT, 188, 72, 50, 8, u"dpi"},
            {kIimPixelsPerUnit, u"EDIT", edit, 124, 86, 58, 12, u""},
            {114, u"STATIC", SS_LEFT, 188, 88, 50, 8, u"pixel / unit"},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | tab, 257, 52, 54, 14, u"Insert"},
            {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | tab, 257, 73, 54, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", BS_PUSHBUTTON | tab, 257, 92, 54, 14, u"Help"},
        };
        RegisterDialogTemplate(kInsertImageTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 150;
        t.cy = 152;
        t.caption = u"Img Pos";
        t.items = {
            {101, u"BUTTON", BS_GROUPBOX, 10, 10, 130, 52, u"First Point"},
            {111, u"STATIC", SS_LEFT, 24, 28, 20, 8, u"X :"},
            {102, u"EDIT", edit, 48, 26, 70, 12, u""},
            {112, u"STATIC", SS_LEFT, 24, 44, 20, 8, u"Y :"},
            {103, u"EDIT", edit, 48, 42, 70, 12, u""},
            {104, u"BUTTON", BS_GROUPBOX, 10, 70, 130, 52, u"Second Point"},
            {113, u"STATIC", SS_LEFT, 24, 88, 20, 8, u"X :"},
            {105, u"EDIT", edit, 48, 86, 70, 12, u""},
            {114, u"STATIC", SS_LEFT, 24, 104, 20, 8, u"Y :"},
            {106, u"EDIT", edit, 48, 102, 70, 12, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | tab, 21, 132, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | tab, 77, 132, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kImagePositionTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 190;
        t.cy = 199;
        t.caption = u"Image Resolution";
        // ES_NUMBER lets only digits be typed into the two pixel counts; the lengths and the pixel
        // size need a decimal point and go without it. The combo's height of 72 includes its
        // dropped-down list.
        t.items = {
            {101, u"BUTTON", BS_GROUPBOX, 8, 6, 174, 30, u"Sou"},
            {102, u"STATIC", SS_LEFT, 20, 20, 70, 8, u"Wi x He :"},
            {kIresSourceSize, u"STATIC", SS_LEFT, 96, 20, 76, 8, u"800"},
            {111, u"BUTTON", BS_GROUPBOX, 8, 47, 174, 123, u"Destina"},
            {112, u"STATIC", SS_LEFT, 20, 60, 50, 8, u"Pixel  s :"},
            {kIresPixelSize, u"EDIT", edit, 78, 58, 42, 12, u""},
            {121, u"STATIC", SS_LEFT, 78, 73, 40, 8, u"Pixels#"},
            {122, u"STATIC", SS_LEFT, 132, 74, 40, 8, u"Units#"},
            {123, u"STATIC", SS_LEFT, 20, 86, 50, 8, u"Wid :"},
            {kIresPixelWidth, u"EDIT", edit | ES_NUMBER, 78, 84, 42, 12, u""},
            {kIresWidth, u"EDIT", edit, 128, 84, 42, 12, u""},
            {126, u"STATIC", SS_LEFT, 20, 102, 50, 8, u"Hei :"},
            {kIresPixelHeight, u"EDIT", edit | ES_NUMBER, 78, 100, 42, 12, u""},
            {kIresHeight, u"EDIT", edit, 128, 100, 42, 12, u""},
            {kIresKeep, u"BUTTON", BS_AUTOCHECKBOX | tab, 20, 118, 150, 10, u"Original Proportio"},
            {kIresMethodLabel, u"STATIC", SS_LEFT, 20, 136, 53, 8, u"Metho :"},
            {kIresMethod, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | tab, 78, 134, 95, 72, u""},
            {kIresOrigin, u"BUTTON", BS_PUSHBUTTON | tab, 20, 151, 60, 14, u"Src#"},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | tab, 78, 178, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | tab, 132, 178, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kImageResolutionTemplate, std::move(t));
    }
}

}  // namespace dlg
