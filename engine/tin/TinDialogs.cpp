/*
 * Runs three modal dialogs for the TIN model: display switches and colours, isoline settings, and
 * colour filling, which also builds and writes a raster image. Values pass from the model into the
 * shared g_props, are edited there by the dialog procedures, and go back to the model only when a
 * dialog ends with code 1. The isoline and filling dialogs are opened from the first one and need
 * the window and model pointers it keeps in g_props while it runs, so they return false outside
 * it. The rest supplies the fill image with a colour for each position asked for and moves its
 * progress box.
 */
#include "tin/TinDialogs.h"

#include <cmath>
#include <string>

#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/message.h"
#include "core/window.h"
#include "database/entity/DrDbBlock.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/params/DrTinTemplates.h"
#include "environment/ProgressBox.h"
#include "tin/CTinModel.h"
#include "tin/TinWindow.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

constexpr int kNumberLimit = 14;  // 13 characters
constexpr int kBoldLimit = 4;     // 3 characters
// Upper limit on the colour count that FillDzChanged accepts; a step giving more leaves the create
// button disabled.
constexpr int kMaxFillColours = 255;

// The dialog's switches in control order, with the model's switch each
// stands for.
struct SwitchControl {
    int id;
    // Index into the model's m_switches.
    int sw;
};
// A row's position here is also its index in g_props.switches, so rows may be reordered or added
// freely as long as both copies in RunTinPropsDialog use this table.
constexpr SwitchControl kSwitches[] = {
    {kTinPropPoints, kTinShowPoints},        {kTinPropNames, kTinShowNames},
    {kTinPropIndices, kTinShowIndices},      {kTinPropZ, kTinShowZ},
    {kTinPropTrians, kTinShowTrians},        {kTinPropFill, kTinShowFill},
    {kTinPropTrianIndices, kTinShowTrianIndices}, {kTinPropWaterflow, kTinShowWaterflow},
    {kTinPropBoundary, kTinShowBoundary},    {kTinPropBndIndices, kTinShowBndIndices},
    {kTinPropIsolines, kTinShowIsolines},    {kTinPropIsoHeights, kTinShowIsoHeights},
    {kTinPropStep, kTinStepSwitch},
};
constexpr int kSwitchCount = int(sizeof kSwitches / sizeof kSwitches[0]);

// The check boxes that enable others, with their dependents.
struct Dependents {
    int parent;
    // Both ends are included, and the ids between them are enabled too, so the dependents must
    // have consecutive control ids.
    int first, last;
};
constexpr Dependents kDependents[] = {
    {kTinPropPoints, kTinPropNames, kTinPropZ},
    {kTinPropTrians, kTinPropTrianIndices, kTinPropWaterflow},
    {kTinPropBoundary, kTinPropBndIndices, kTinPropBndIndices},
    {kTinPropIsolines, kTinPropIsoHeights, kTinPropIsoHeights},
};

// The colours a swatch shows: the point colour, then the model's colours.
constexpr int kPointColour = -1;
// Entry i belongs to the swatch control at kTinPropFirstSwatch + 3 * i. The point colour is kept
// outside the model's m_colours, so it has the marker -1 in place of an index.
constexpr int kSwatchColours[kTinPropSwatchCount] = {kPointColour, kTinColTrian, kTinColTrianIndex,
                                                     kTinColTrianVector, kTinColIsoline, kTinColBoldIsoline};

// Working copy shared by the three dialogs. The three pointers are set only while the properties
// dialog runs; the isoline and filling values are loaded again from the model each time their
// dialog opens, so cancelled edits don't survive.
struct PropsState {
    DrWindow* window = nullptr;
    CTinModel* model = nullptr;
    CTinTileSet* tiles = nullptr;
    uint8_t switches[kSwitchCount] = {};
    uint32_t pointColour = 255;
    uint32_t colours[kTinColourCount] = {};
    // While true, PropsDlgProc ignores WM_COMMAND, so filling the controls isn't taken for the
    // user's input.
    bool filling = false;
    // The isoline dialog.
    double isoBase = 0.0;
    double isoStep = 0.0;
    int32_t boldStep = 0;
    bool smooth = false;
    // The filling dialog.
    double fillDz = 0.0;
    double pixelSize = 0.0;
    // The create button needs both flags; each is kept by the change handler of its own edit
    // field.
    bool coloursValid = false;
    bool sizeValid = false;
} g_props;

// Returns a reference into g_props, so the drawing code reads and the colour chooser writes the
// same working colour. The swatch must be below kTinPropSwatchCount; both callers test this first.
uint32_t& SwatchColour(int swatch) {
    const int c = kSwatchColours[swatch];
    return c == kPointColour ? g_props.pointColour : g_props.colours[c];
}

// Only enables or greys the dependents; their check marks and stored switches stay as they were.
void EnableDependents(HWND dialog, const Dependents& d) {
    const bool on = IsDlgButtonChecked(dialog, d.parent) == BST_CHECKED;
    for (int id = d.first; id <= d.last; ++id) EnableWindow(GetDlgItem(dialog, id), on);
}

std::u16string Number(double value, int decimals) {
    char16_t text[64];
    FormatNumber(value, text, 64, decimals, false);
    return text;
}

// Runs once when the dialog opens. Of these lines only the isoline count is written again later,
// after the isoline dialog returns.
void WriteCounts(HWND dialog, const CTinModel& m) {
    SetDlgItemText(dialog, kTinPropFileName, m.m_fileName.c_str());
    SetDlgItemTextF(dialog, kTinPropExtMax, u"%.2f  %.2f  %.2f", m.m_xmax, m.m_ymax, m.m_zmax);
    SetDlgItemTextF(dialog, kTinPropExtMin, u"%.2f  %.2f  %.2f", m.m_xmin, m.m_ymin, m.m_zmin);
    SetDlgItemTextF(dialog, kTinPropExt, u"%.2f  %.2f  %.2f", m.m_xmax - m.m_xmin, m.m_ymax - m.m_ymin,
                    m.m_zmax - m.m_zmin);
    SetDlgItemTextF(dialog, kTinPropPointCount, u"%d", int(m.PointCount()));
    SetDlgItemTextF(dialog, kTinPropTrianCount, u"%d", int(m.TrianCount()));
    SetDlgItemTextF(dialog, kTinPropBndCount, u"%d", int(m.BndCount()));
    SetDlgItemTextF(dialog, kTinPropIsoCount, u"%d", int(m.Isolines().GetCount()));
}

// Ends with 1 for OK and 2 for Cancel or closing the window; RunTinPropsDialog copies the switches
// and colours back only for 1.
INT_PTR PropsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            {
                DrFillingScope filling(g_props.filling);
                for (int i = 0; i < kSwitchCount; ++i)
                    CheckDlgButton(dialog, kSwitches[i].id, g_props.switches[i] ? BST_CHECKED : BST_UNCHECKED);
                for (const Dependents& d : kDependents) EnableDependents(dialog, d);
                WriteCounts(dialog, *g_props.model);
            }
            SetDialogTexts(dialog, u"DG_TIN_PROPS",
                           {{kTinPropView, u"DG_TIN_VIEW"}, {kTinPropPoints, u"DG_TIN_VIEWPT"},
                            {kTinPropNames, u"DG_TIN_VIEWPTN"}, {kTinPropIndices, u"DG_TIN_VIEWPTI"},
                            {kTinPropZ, u"DG_TIN_VIEWPTZ"}, {kTinPropTrians, u"DG_TIN_VIEWTR"},
                            {kTinPropFill, u"DG_TIN_VIEWTRF"}, {kTinPropTrianIndices, u"DG_TIN_VIEWTRI"},
                            {kTinPropWaterflow, u"DG_TIN_VIEWTRV"}, {kTinPropBoundary, u"DG_TIN_VIEWBND"},
                            {kTinPropBndIndices, u"DG_TIN_VIEWBNDI"}, {kTinPropIsolines, u"DG_TIN_VIEWISO"},
                            {kTinPropIsoHeights, u"DG_TIN_VIEWISOH"}, {kTinPropStep, u"DG_TIN_STEPTRA"},
                            {kTinPropColours, u"DG_TIN_COLORS"}, {kTinPropFirstSwatch + 2, u"DG_TIN_COLPT"},
                            {kTinPropFirstSwatch + 5, u"DG_TIN_COLTR"}, {kTinPropFirstSwatch + 8, u"DG_TIN_COLTRI"},
                            {kTinPropFirstSwatch + 11, u"DG_TIN_COLTRV"},
                            {kTinPropFirstSwatch + 14, u"DG_TIN_COLISO"},
                            {kTinPropFirstSwatch + 17, u"DG_TIN_COLISOB"}, {kTinPropFileLabel, u"DG_TIN_FILENAME"},
                            {kTinPropExtMaxLabel, u"DG_TIN_EXTMAX"}, {kTinPropExtMinLabel, u"DG_TIN_EXTMIN"},
                            {kTinPropExtLabel, u"DG_TIN_EXT"}, {kTinPropPointsLabel, u"DG_TIN_NPT"},
                            {kTinPropTriansLabel, u"DG_TIN_NTR"}, {kTinPropBndLabel, u"DG_TIN_NBND"},
                            {kTinPropIsoLabel, u"DG_TIN_NISO"}});
            return 1;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item) return 0;
            const int offset = int(item->CtlID) - kTinPropFirstSwatch;
            // Each swatch takes three consecutive ids: the colour field at +0, its button at +1
            // and its label at +2. Offset 6 is therefore swatch 2, while 7 and 8 aren't painted
            // here. Negative offsets need their own test because -3 % 3 is also 0.
            if (offset < 0 || offset % 3 != 0 || offset / 3 >= kTinPropSwatchCount) return 0;
            FillItemColor(item->hDC, item->rcItem, int32_t(SwatchColour(offset / 3) & 0xFFFFFF));
            return 1;
        }
        case WM_COMMAND: {
            if (g_props.filling) return 0;
            const int id = LOWORD(wParam);
            switch (id) {
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                // The nested dialogs write their results to the model themselves, so cancelling
                // this dialog afterwards doesn't undo them.
                case kTinPropFilling: RunTinFillDialog(); return 1;
                case kTinPropIsolineDialog:
                    RunTinIsoDialog();
                    SetDlgItemTextF(dialog, kTinPropIsoCount, u"%d", int(g_props.model->Isolines().GetCount()));
                    return 1;
                default: break;
            }
            for (int i = 0; i < kSwitchCount; ++i) {
                if (kSwitches[i].id != id) continue;
                g_props.switches[i] = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
                for (const Dependents& d : kDependents)
                    if (d.parent == id) EnableDependents(dialog, d);
                return 1;
            }
            const int offset = id - kTinPropFirstSwatch;
            // Remainder 1 picks the buttons: offset 7 gives swatch 2, and id - 1 below is its
            // colour field, offset 6, which is repainted.
            if (offset >= 0 && offset % 3 == 1 && offset / 3 < kTinPropSwatchCount) {
                uint32_t& colour = SwatchColour(offset / 3);
                int32_t chosen = int32_t(colour & 0xFFFFFF);
                // A cancelled choice leaves the working colour untouched, including any high byte
                // that the mask above kept from the chooser.
                if (ChooseDialogColor(dialog, &chosen)) {
                    colour = uint32_t(chosen);
                    InvalidateRect(GetDlgItem(dialog, id - 1), nullptr, true);
                }
                return 1;
            }
            return 0;
        }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

// ---- isolines ----

INT_PTR IsoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            SetDlgItemTextF(dialog, kTinIsoBase, u"%.3f", g_props.isoBase);
            SetDlgItemTextF(dialog, kTinIsoStep, u"%.3f", g_props.isoStep);
            SetDlgItemTextF(dialog, kTinIsoBold, u"%d", int(g_props.boldStep));
            CheckDlgButton(dialog, kTinIsoSmooth, g_props.smooth ? BST_CHECKED : BST_UNCHECKED);
            SetDialogTexts(dialog, u"DG_TIN_ISO",
                           {{kTinIsoBaseLabel, u"DG_TIN_ISOBASE"}, {kTinIsoStepLabel, u"DG_TIN_ISOSTEP"},
                            {kTinIsoBoldLabel, u"DG_TIN_ISOBOLD"}, {kTinIsoSmooth, u"DG_TIN_ISOSMOOTH"},
                            {kDlgOk, u"DG_TIN_ISOGEN"}});
            return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kTinIsoSmooth: g_props.smooth = IsDlgButtonChecked(dialog, kTinIsoSmooth) == BST_CHECKED; return 1;
                case kDlgOk:
                    GetDlgItemDouble(dialog, kTinIsoBase, kNumberLimit, &g_props.isoBase);
                    GetDlgItemDouble(dialog, kTinIsoStep, kNumberLimit, &g_props.isoStep);
                    g_props.boldStep = GetDlgItemLeadingInt(dialog, kTinIsoBold, kBoldLimit);
                    EndDialog(dialog, 1);
                    return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

// ---- filling ----

double ZRange() { return g_props.model->m_zmax - g_props.model->m_zmin; }
// Like ZRange and YRange, needs g_props.model to be set, so it can be called only while the
// properties dialog is open.
double XRange() { return g_props.model->m_xmax - g_props.model->m_xmin; }
double YRange() { return g_props.model->m_ymax - g_props.model->m_ymin; }

void UpdateCreateButton(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, kDlgOk), g_props.coloursValid && g_props.sizeValid);
}

// Shows how many colours the typed height step gives and whether that is allowed. With a range of
// 10, a step of 0.04 gives 250 and is accepted; 0.03 gives 333, so the label keeps its question
// mark and the button is disabled.
void FillDzChanged(HWND dialog) {
    const char16_t* label = DlgText(u"DT_TINF_NCOLORS");
    SetDlgItemTextF(dialog, kTinFillColours, u"%s = ?", label);
    // Cleared first, so a step that is zero, negative, not below the range or too fine leaves the
    // button disabled.
    g_props.coloursValid = false;
    double dz = 0.0;
    GetDlgItemDouble(dialog, kTinFillDz, kNumberLimit, &dz);
    const double range = ZRange();
    if (dz > 0.0 && dz < range) {
        g_props.fillDz = dz;
        // Rounds to the nearest whole number. The limit is tested while the count is still a
        // double, so a tiny step can't overflow the int conversion below.
        const double n = std::trunc(range / dz + 0.5);
        if (n <= kMaxFillColours) {
            SetDlgItemTextF(dialog, kTinFillColours, u"%s = %d", label, int(n));
            g_props.coloursValid = true;
        }
    }
    UpdateCreateButton(dialog);
}

// The pixel may be at most a hundredth of the X range, so the image is at least 100 pixels wide.
// With ranges of 500 by 300 the largest size is 5, and 2.5 shows 200 x 120. A rejected size leaves
// the last accepted one in g_props.
void PixelSizeChanged(HWND dialog) {
    const char16_t* label = DlgText(u"DT_TINF_DIMS");
    double size = 0.0;
    GetDlgItemDouble(dialog, kTinFillPixel, kNumberLimit, &size);
    if (size > 0.0 && size <= XRange() / 100.0) {
        g_props.pixelSize = size;
        g_props.sizeValid = true;
        SetDlgItemTextF(dialog, kTinFillDims, u"%s :  %d x %d", label, int(std::trunc(XRange() / size + 0.5)),
                        int(std::trunc(YRange() / size + 0.5)));
    } else {
        g_props.sizeValid = false;
        SetDlgItemTextF(dialog, kTinFillDims, u"%s :  ? x ?", label);
    }
    UpdateCreateButton(dialog);
}

void RangeLine(HWND dialog, int id, const char16_t* key, double value, int decimals) {
    SetDlgItemTextF(dialog, id, u"%s = %s", DlgText(key), Number(value, decimals).c_str());
}

INT_PTR FillDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        // The step and pixel size make a round trip through text: written with 5 decimals, then
        // read back by their handlers, which also set the valid flags and the derived lines. The
        // button state is therefore right before the user types.
        case WM_INITDIALOG:
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            // Each write runs its change handler.
            SetDlgItemText(dialog, kTinFillDz, Number(g_props.fillDz, 5).c_str());
            SetDlgItemText(dialog, kTinFillPixel, Number(g_props.pixelSize, 5).c_str());
            SetDialogTexts(dialog, u"DG_TIN_FILL",
                           {{kTinFillPalette, u"GR_TINF_PALETTE"}, {kTinFillDzLabel, u"DG_TINF_DZ"},
                            {kTinFillImage, u"GR_TINF_IMAGE"}, {kTinFillPixelLabel, u"DT_TINF_PIXSIZE"},
                            {kDlgOk, u"DT_TINF_OK"}});
            RangeLine(dialog, kTinFillZRange, u"DG_TINF_ZRANGE", ZRange(), 3);
            RangeLine(dialog, kTinFillDzMin, u"DT_TINF_DZMIN", ZRange() / 255.0, 5);
            RangeLine(dialog, kTinFillXRange, u"DT_TINF_XRANGE", XRange(), 2);
            RangeLine(dialog, kTinFillYRange, u"DT_TINF_YRANGE", YRange(), 2);
            return 1;
        case WM_COMMAND:
            // Edit notifications are told apart by the high word and handled first; the switch
            // below looks only at the control id.
            if (HIWORD(wParam) == EN_CHANGE) {
                if (LOWORD(wParam) == kTinFillDz) FillDzChanged(dialog);
                if (LOWORD(wParam) == kTinFillPixel) PixelSizeChanged(dialog);
                return 1;
            }
            switch (LOWORD(wParam)) {
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

}  // namespace

// Loads g_props from the model, runs the dialog and copies the switches and colours back on OK.
// The extents and the view are refreshed after Cancel too, since the nested dialogs may already
// have changed the model.
void RunTinPropsDialog(DrWindow& window) {
    const DrCommandContext c(window);
    CTinModel& m = TinModel();
    for (int i = 0; i < kSwitchCount; ++i) g_props.switches[i] = m.m_switches[kSwitches[i].sw];
    // Without point colours in the model the swatch shows 255, and the same count test below keeps
    // that value from being written back.
    g_props.pointColour = m.m_colourCount > 0 ? m.m_pointColours[0] : 255;
    for (int i = 0; i < kTinColourCount; ++i) g_props.colours[i] = m.m_colours[i];
    g_props.window = &window;
    g_props.model = &m;
    g_props.tiles = &TinFillTiles();
    g_props.filling = false;
    const INT_PTR code = DialogBoxParam(nullptr, kTinPropsTemplate, c.Hwnd(), PropsDlgProc, 0);
    // Cleared once the modal loop ends, which makes RunTinIsoDialog and RunTinFillDialog return
    // false until the properties dialog is opened again.
    g_props.window = nullptr;
    g_props.model = nullptr;
    g_props.tiles = nullptr;
    if (code == 1) {
        for (int i = 0; i < kSwitchCount; ++i) m.m_switches[kSwitches[i].sw] = g_props.switches[i];
        if (m.m_colourCount >= 1) m.m_pointColours[0] = g_props.pointColour;
        for (int i = 0; i < kTinColourCount; ++i) m.m_colours[i] = g_props.colours[i];
    }
    if (DrDbBlock* block = c.GetBlock()) block->UpdateExtents(nullptr);
    c.Invalidate();
}

// False when called outside the properties dialog or when cancelled; the model is then unchanged.
bool RunTinIsoDialog() {
    if (!g_props.window || !g_props.model) return false;
    CTinModel& m = *g_props.model;
    g_props.isoBase = m.m_isoBase;
    g_props.isoStep = m.m_isoStep;
    g_props.boldStep = m.m_boldStep;
    g_props.smooth = m.m_smooth != 0;
    if (DialogBoxParam(nullptr, kTinIsoTemplate, DrCommandContext(*g_props.window).Hwnd(), IsoDlgProc, 0) != 1)
        return false;
    // Refused values leave the model's own.
    m.SetIsoBase(g_props.isoBase);
    m.SetBoldStep(g_props.boldStep);
    m.SetIsoStep(g_props.isoStep);
    m.SetSmooth(g_props.smooth);
    // Runs after all four setters, so the isolines are generated from whatever values the model
    // holds then, accepted or kept.
    TinGenerateIsolines(*g_props.window);
    return true;
}

// True means the user confirmed, not that an image exists: a failed build or a missing tiles path
// only skips the writing, and the progress box is closed either way.
bool RunTinFillDialog() {
    if (!g_props.window || !g_props.model || !g_props.tiles) return false;
    CTinModel& m = *g_props.model;
    const DrCommandContext c(*g_props.window);
    g_props.fillDz = m.m_fillDz;
    g_props.pixelSize = m.m_fillPixel;
    // Starting values only; the handlers run by the dialog's first writes decide both flags again.
    g_props.coloursValid = g_props.sizeValid = true;
    if (DialogBoxParam(nullptr, kTinFillTemplate, c.Hwnd(), FillDlgProc, 0) != 1) return false;
    m.m_fillDz = g_props.fillDz;
    m.m_fillPixel = g_props.pixelSize;
    if (m.m_fillDz >= 0.0) m.SetFillStep(m.m_fillDz);

    ProgressBox box;
    box.Create(c.Instance(), c.Hwnd(), 300, 100, u"TIN filling");
    box.SetText(u"Creating raster image...");
    box.Paint();
    TinFillProgress progress(&box);
    const CGeRect extents{m.m_xmin, m.m_ymin, m.m_xmax, m.m_ymax};
    const bool built = g_props.tiles->Build(extents, m.m_fillPixel, &progress, &TinFillColourAt, nullptr);
    std::u16string path;
    if (built && TinTilesPath(m.m_fileName, path)) {
        // Set before Write, so the tile set already holds the step its colours were made with when
        // it is written.
        g_props.tiles->m_fillDz = m.m_fillDz;
        g_props.tiles->Write(path.c_str());
    }
    box.Close();
    return true;
}

// Colour callback passed to the tile set's Build. A position without a height, or with a height in
// no fill range, gives black and false.
bool TinFillColourAt(double x, double y, uint8_t rgb[3], void*) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    const CTinModel& m = TinModel();
    double z = 0.0;
    if (!m.GetZ(x, y, &z)) return false;
    const CFillRange* range = m.FindFillRange(z);
    if (!range) return false;
    double rel = range->m_rel;
    // Written as a negated comparison so that NaN also becomes 0. With the upper limit this keeps
    // the palette index within 0 to 255: 0.5 gives 127 and 1.0 gives 255.
    if (!(rel >= 0.0)) rel = 0.0;
    if (rel > 1.0) rel = 1.0;
    const int i = int(rel * 255.0);
    rgb[0] = m.m_palette[0][i];
    rgb[1] = m.m_palette[1][i];
    rgb[2] = m.m_palette[2][i];
    return true;
}

void TinFillProgress::SetRange(int64_t tiles) {
    if (!m_box) return;
    m_box->SetRange(0, tiles);
    // A total of zero switches the box to counting mode, as there is no end to measure against.
    m_box->SetCountingMode(tiles == 0);
    m_box->SetPosition(0);
    m_box->Paint();
}

// Without a box both progress methods do nothing, so a build can run with no display.
void TinFillProgress::Step() {
    if (m_box) m_box->Step();
}
