/*
 * Builds the layouts of five TIN dialogs and registers each under its template id: point, point
 * fields, properties, isolines and filling. RegisterTinTemplates calls one function per dialog;
 * each fills a local DialogTemplate and hands it over, so they share no state beyond the style
 * constants and can run in any order. The code sets only positions, captions, styles and control
 * ids, while behaviour belongs to the dialog procedures that use these ids. Regular rows are
 * computed in loops, which makes the order of some ids matter.
 */
#include "dialogs/params/DrTinTemplates.h"

#include <string>

#include "dialogs/frame/DrDialogFrame.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// The default button of each dialog uses BS_DEFPUSHBUTTON instead, so that Enter triggers it.
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kGroup = BS_GROUPBOX;

// Turns a number into UTF-16 for a caption. std::to_string yields plain ASCII digits, so widening
// them one by one is enough: 10 becomes u"10".
std::u16string Number(int n) {
    std::u16string out;
    for (const char c : std::to_string(n)) out.push_back(char16_t(c));
    return out;
}

void RegisterPoint() {
    DialogTemplate t;
    t.style = kDialogStyle;
    t.cx = 168;
    t.cy = 82;
    t.caption = u"TIN Point";
    // Edits are 12 units high and labels 8, so a label sits 2 units below the top of its edit to
    // line up with the text. The other layouts follow the same rule.
    t.items = {
        {-1, u"STATIC", SS_LEFT, 10, 12, 24, 8, u"X :"},
        {kTinPointX, u"EDIT", kEdit, 38, 10, 120, 12, u""},
        {-1, u"STATIC", SS_LEFT, 10, 28, 24, 8, u"Y :"},
        {kTinPointY, u"EDIT", kEdit, 38, 26, 120, 12, u""},
        {-1, u"STATIC", SS_LEFT, 10, 44, 24, 8, u"Z :"},
        {kTinPointZ, u"EDIT", kEdit, 38, 42, 120, 12, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 62, 46, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kButton, 62, 62, 46, 14, u"Cancel"},
        {kTinPointFields, u"BUTTON", kButton, 130, 62, 28, 14, u"..."},
    };
    // The template is moved because the local copy is not used again.
    RegisterDialogTemplate(kTinPointTemplate, std::move(t));
}

void RegisterPointFields() {
    DialogTemplate t;
    t.style = kDialogStyle;
    t.cx = 314;
    t.cy = 153;
    t.caption = u"TIN Point fields";
    // Two columns of five fields, then the folder and the file.
    for (int i = 0; i < 10; ++i) {
        // Fields run down the left column first, then the right one. For i = 6, x is 162 and y is
        // 10 + 1 * 16 = 26, which puts "Data 7 :" second in the right column.
        const int x = i < 5 ? 10 : 162;
        const int y = 10 + (i % 5) * 16;
        t.items.push_back({-1, u"STATIC", SS_LEFT, x, y + 2, 44, 8, u"Data " + Number(i + 1) + u" :"});
        // The ids are counted up from kTinField1, so that id and the nine after it must belong to
        // these fields and stay consecutive.
        t.items.push_back({kTinField1 + i, u"EDIT", kEdit, x + 46, y, 96, 12, u""});
    }
    // The last field row starts at 74 and ends at 86, so the folder row at 94 is clear of it.
    // Adding a sixth row to the loop would run into it.
    t.items.push_back({-1, u"STATIC", SS_LEFT, 10, 96, 44, 8, u"Images Dir :"});
    t.items.push_back({kTinFieldFolder, u"EDIT", kEdit, 56, 94, 248, 12, u""});
    t.items.push_back({-1, u"STATIC", SS_LEFT, 10, 112, 44, 8, u"Image File :"});
    t.items.push_back({kTinFieldFile, u"EDIT", kEdit, 56, 110, 96, 12, u""});
    t.items.push_back({kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 196, 132, 50, 14, u"OK"});
    t.items.push_back({kDlgCancel, u"BUTTON", kButton, 254, 132, 50, 14, u"Cancel"});
    RegisterDialogTemplate(kTinPointFieldsTemplate, std::move(t));
}

// Largest of the layouts: visibility boxes, colour swatches, file name and extents, counts, then
// the buttons. Fixed groups are listed directly and repeated rows are appended from small tables.
void RegisterProps() {
    DialogTemplate t;
    t.style = kDialogStyle;
    t.cx = 295;
    t.cy = 335;
    t.caption = u"TIN Props";
    // Boxes set 12 units further right belong to the box above them, such as Name, Index and Z
    // value under Points.
    t.items = {
        {kTinPropView, u"BUTTON", kGroup, 7, 7, 281, 96, u"Visibility"},
        {kTinPropPoints, u"BUTTON", kCheck, 16, 20, 85, 10, u"Points"},
        {kTinPropNames, u"BUTTON", kCheck, 28, 33, 73, 10, u"Name"},
        {kTinPropIndices, u"BUTTON", kCheck, 28, 46, 73, 10, u"Index"},
        {kTinPropZ, u"BUTTON", kCheck, 28, 59, 73, 10, u"Z value"},
        {kTinPropTrians, u"BUTTON", kCheck, 108, 20, 88, 10, u"Triangles"},
        {kTinPropTrianIndices, u"BUTTON", kCheck, 120, 33, 76, 10, u"Index"},
        {kTinPropWaterflow, u"BUTTON", kCheck, 120, 46, 76, 10, u"Waterflow vector"},
        {kTinPropFill, u"BUTTON", kCheck, 108, 63, 88, 10, u"Filling"},
        {kTinPropBoundary, u"BUTTON", kCheck, 200, 20, 82, 10, u"Boundary"},
        {kTinPropBndIndices, u"BUTTON", kCheck, 212, 33, 70, 10, u"Vertex Index"},
        {kTinPropIsolines, u"BUTTON", kCheck, 200, 50, 82, 10, u"Isolines"},
        {kTinPropIsoHeights, u"BUTTON", kCheck, 212, 63, 70, 10, u"Heights"},
        {kTinPropStep, u"BUTTON", kCheck, 16, 82, 100, 10, u"Step Triangulation", 0, true},
        {kTinPropColours, u"BUTTON", kGroup, 7, 110, 281, 72, u"Colors"},
    };
    // The order here fixes which swatch has which meaning. The array size is kTinPropSwatchCount,
    // so raising that count without adding a label would leave a null caption.
    static const char16_t* const kLabels[kTinPropSwatchCount] = {
        u"Point", u"Triangle outline", u"Triangle index", u"Triangle vector", u"Isoline (usual)", u"Bold Isoline"};
    // Two columns of three: swatch, "<" button, label.
    for (int i = 0; i < kTinPropSwatchCount; ++i) {
        // Each swatch takes three ids in a row: the swatch, its button and its label. For i = 4
        // these are the first id plus 12, 13 and 14, so a handler can get the swatch index by
        // dividing the offset by 3.
        const int id = kTinPropFirstSwatch + 3 * i;
        // Swatches go across and then down: i = 3 lands in the right column of the second row, at
        // x 152 and y 124 + 19 = 143.
        const int x = i % 2 == 0 ? 16 : 152;
        const int y = 124 + (i / 2) * 19;
        // An owner-drawn static paints nothing itself; the dialog procedure has to draw the colour
        // when it receives WM_DRAWITEM.
        t.items.push_back({id, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, x, y, 24, 12, u""});
        t.items.push_back({id + 1, u"BUTTON", kButton, x + 28, y, 14, 12, u"<"});
        t.items.push_back({id + 2, u"STATIC", SS_LEFT, x + 46, y + 2, 82, 8, kLabels[i]});
    }
    // One line per extent. The value control starts empty and has its own id, so its text can be
    // set when the dialog opens.
    const struct {
        int label, value;
        const char16_t* text;
        int y;
    } lines[] = {
        {kTinPropExtMaxLabel, kTinPropExtMax, u"Extents Max :", 212},
        {kTinPropExtMinLabel, kTinPropExtMin, u"Extents Min :", 226},
        {kTinPropExtLabel, kTinPropExt, u"Size (X Y Z) :", 240},
    };
    t.items.push_back({kTinPropFileLabel, u"STATIC", SS_LEFT, 10, 194, 70, 8, u"FileName :"});
    // Read-only rather than static, so a long path can be scrolled and copied. It has no
    // WS_TABSTOP, so Tab passes over it.
    t.items.push_back({kTinPropFileName, u"EDIT", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 84, 192, 204, 12, u""});
    for (const auto& l : lines) {
        t.items.push_back({l.label, u"STATIC", SS_LEFT, 10, l.y, 70, 8, l.text});
        t.items.push_back({l.value, u"STATIC", SS_LEFT, 84, l.y, 204, 8, u""});
    }
    // Four counts in two columns. The value starts 74 units right of its label, so x = 150 puts it
    // at 224.
    const struct {
        int label, value;
        const char16_t* text;
        int x, y;
    } counts[] = {
        {kTinPropPointsLabel, kTinPropPointCount, u"Points :", 10, 258},
        {kTinPropTriansLabel, kTinPropTrianCount, u"Triangles :", 150, 258},
        {kTinPropBndLabel, kTinPropBndCount, u"Boundary points :", 10, 272},
        {kTinPropIsoLabel, kTinPropIsoCount, u"Isolines :", 150, 272},
    };
    for (const auto& c : counts) {
        t.items.push_back({c.label, u"STATIC", SS_LEFT, c.x, c.y, 70, 8, c.text});
        t.items.push_back({c.value, u"STATIC", SS_LEFT, c.x + 74, c.y, 60, 8, u""});
    }
    t.items.push_back({kTinPropFilling, u"BUTTON", kButton, 10, 312, 60, 14, u"Filling..."});
    t.items.push_back({kTinPropIsolineDialog, u"BUTTON", kButton, 76, 312, 60, 14, u"Isolines..."});
    t.items.push_back({kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 170, 312, 56, 14, u"OK"});
    t.items.push_back({kDlgCancel, u"BUTTON", kButton, 232, 312, 56, 14, u"Cancel"});
    RegisterDialogTemplate(kTinPropsTemplate, std::move(t));
}

// The button captioned Generate carries the ordinary OK id, so a procedure for this template
// receives kDlgOk when it is pressed.
void RegisterIso() {
    DialogTemplate t;
    t.style = kDialogStyle;
    t.cx = 151;
    t.cy = 112;
    t.caption = u"TIN isolines";
    t.items = {
        {kTinIsoBaseLabel, u"STATIC", SS_LEFT, 10, 12, 60, 8, u"Z base :"},
        {kTinIsoBase, u"EDIT", kEdit, 74, 10, 66, 12, u""},
        {kTinIsoStepLabel, u"STATIC", SS_LEFT, 10, 30, 60, 8, u"Z step :"},
        {kTinIsoStep, u"EDIT", kEdit, 74, 28, 66, 12, u""},
        {kTinIsoBoldLabel, u"STATIC", SS_LEFT, 10, 48, 60, 8, u"Bold step :"},
        {kTinIsoBold, u"EDIT", kEdit, 74, 46, 66, 12, u""},
        {kTinIsoSmooth, u"BUTTON", kCheck, 10, 66, 130, 10, u"Smooth isolines"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 12, 88, 60, 14, u"Generate"},
        {kDlgCancel, u"BUTTON", kButton, 78, 88, 60, 14, u"Cancel"},
    };
    RegisterDialogTemplate(kTinIsoTemplate, std::move(t));
}

// Two groups, the palette above and the raster image below. The statics with empty text are lines
// for computed values and need their own ids to be filled; only the Z step and the pixel size can
// be typed in. Create Image carries the OK id.
void RegisterFill() {
    DialogTemplate t;
    t.style = kDialogStyle;
    t.cx = 200;
    t.cy = 200;
    t.caption = u"TIN filling";
    t.items = {
        {kTinFillPalette, u"BUTTON", kGroup, 7, 7, 186, 76, u"Color palette"},
        {kTinFillZRange, u"STATIC", SS_LEFT, 14, 20, 172, 8, u""},
        {kTinFillDzMin, u"STATIC", SS_LEFT, 14, 32, 172, 8, u""},
        {kTinFillDzLabel, u"STATIC", SS_LEFT, 14, 48, 60, 8, u"Z step :"},
        {kTinFillDz, u"EDIT", kEdit, 78, 46, 60, 12, u""},
        {kTinFillColours, u"STATIC", SS_LEFT, 14, 66, 172, 8, u""},
        {kTinFillImage, u"BUTTON", kGroup, 7, 90, 186, 80, u"Raster Image"},
        {kTinFillXRange, u"STATIC", SS_LEFT, 14, 103, 172, 8, u""},
        {kTinFillYRange, u"STATIC", SS_LEFT, 14, 115, 172, 8, u""},
        {kTinFillPixelLabel, u"STATIC", SS_LEFT, 14, 131, 60, 8, u"Pixel size :"},
        {kTinFillPixel, u"EDIT", kEdit, 78, 129, 60, 12, u""},
        {kTinFillDims, u"STATIC", SS_LEFT, 14, 149, 172, 8, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 178, 66, 14, u"Create Image"},
        {kDlgCancel, u"BUTTON", kButton, 104, 178, 66, 14, u"Cancel"},
    };
    RegisterDialogTemplate(kTinFillTemplate, std::move(t));
}

}  // namespace

namespace dlg {

// Has to run before one of these dialogs is opened by its template id.
void RegisterTinTemplates() {
    RegisterPoint();
    RegisterPointFields();
    RegisterProps();
    RegisterIso();
    RegisterFill();
}

}  // namespace dlg
