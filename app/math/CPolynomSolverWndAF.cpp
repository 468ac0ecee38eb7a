// The polynomial solver window: its controls, defaults, the solve through
// rpoly, the display list and the messages it answers.
#include "math/CPolynomSolverWndAF.h"

#include <algorithm>
#include <cmath>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "math/PolynomialRootFinder.h"
#include "math/PolynomialSolverCore.h"
#include "math/ToolMessages.h"
#include "sys/resources.h"
#include "ui/controls.h"
#include "ui/msgbox.h"

namespace {

constexpr const char16_t* kClassName = u"PolynomSolverWndAF";
constexpr const char16_t* kTitle = u"POLYNOMIAL SOLVER";
// Highest power first, so this is 5x^8 - 2x^7 + 11x^6 and so on down to the constant 32: nine
// values for degree 8.
constexpr double kSamplePolynomial[] = {5, -2, 11, -500, 32, -2, 11, -500, 32};
constexpr int kSampleDegree = 8;
constexpr int kPictures = 8;

constexpr os::DWORD kButtonStyle = os::WS_TABSTOP | os::BS_DEFPUSHBUTTON;

// In creation order.
const ToolControlSpec kControls[] = {
    {kPolyOutputBoxId, u"button", u"Output", os::BS_GROUPBOX, 0},
    {kPolyDisplayListId, u"LISTBOX", u"UnitIn", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kPolyInputBoxId, u"button", u"Input", os::BS_GROUPBOX, 0},
    {kPolyPromptLabelId, u"static", u"Sample Polynomial Expression: Enter Consts. and Click Solve Button",
     os::SS_CENTERIMAGE, 0},
    {kPolyExpressionEditId, u"edit", u" ", os::WS_BORDER | os::ES_AUTOHSCROLL | os::WS_DISABLED, 0},
    {kPolyConstantsLabelId, u"static", u"Const: e.g. \"C5=10; C4=-4.5; C3=0.0; ... ... C0=-3.43\"", os::SS_CENTERIMAGE,
     0},
    {kPolyRootsEditId, u"edit", u" ", os::WS_BORDER | os::ES_AUTOHSCROLL, 0},
    {kPolyInfoButtonId, u"BUTTON", u"Info", kButtonStyle, 0},
    {kPolySolveButtonId, u"BUTTON", u"Solve", kButtonStyle, 0},
};

}  // namespace

CPolynomSolverWndAF::~CPolynomSolverWndAF() {
    // Later messages must not find a pointer to a destroyed object, so the slot is cleared before
    // the handles below are released.
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
    if (imageList) os::ImageList_Destroy(imageList);
    if (labelFont_) os::DeleteObject(labelFont_);
    if (labelBrush_) os::DeleteObject(labelBrush_);
}

os::HWND CPolynomSolverWndAF::Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) {
    // CreateControls and InitDefaults do not depend on each other, but FillDisplayList needs the
    // list box from the first and the row names from the second.
    if (CreateToolWindow(frame, instance, kClassName, &StaticWndProc, parent, 0, top, width, height, this)) {
        CreateControls();
        InitDefaults();
        FillDisplayList();
        os::ShowWindow(frame.window, os::SW_SHOW);
    }
    return frame.window;
}

void CPolynomSolverWndAF::SetTitle() { SetToolTitle(frame, kTitle); }

void CPolynomSolverWndAF::Resize(int top, int width, int height) {
    // LayoutControls takes its size from frame rather than from these arguments, so it has to come
    // after ResizeToolWindow.
    if (ResizeToolWindow(frame, top, width, height)) LayoutControls(true);
}

void CPolynomSolverWndAF::CreateControls() {
    // Must follow the order of kControls. The assertion below compares only the lengths: two
    // swapped entries would still compile and leave each handle in the other's member.
    os::HWND* const handles[] = {&outputBox,      &displayList, &inputBox,   &promptLabel, &expressionEdit,
                                 &constantsLabel, &rootsEdit,   &infoButton, &solveButton};
    static_assert(std::size(handles) == std::size(kControls));
    CreateToolControls(frame, kControls, handles,
                       [this](int id) { return PolySolverControlRect(id, frame.width, frame.height, false); });
    os::SetWindowText(expressionEdit, u"Cn*x^n + Cn-1*x^(n-1) + ... ...  C1*x + C0 = 0;  n<=100 ");
    SetSolverLabelFont(labelFont_, {promptLabel, constantsLabel});
}

void CPolynomSolverWndAF::LayoutControls(bool resized) {
    LayoutToolControls(frame, kControls, [this, resized](int id) {
        return PolySolverControlRect(id, frame.width, frame.height, resized);
    });
}

void CPolynomSolverWndAF::InitDefaults() {
    degree = kSampleDegree;
    coefficientCount = kSampleDegree + 1;
    coefficients.assign(std::begin(kSamplePolynomial), std::end(kSamplePolynomial));
    // Together with rootCount below, this makes the list show eight zero roots until the first
    // solve.
    rootsReal.resize(kSampleDegree, 0.0);
    rootsImag.resize(kSampleDegree, 0.0);
    rootCount = kSampleDegree;
    // Four roots share a row, rounded up, plus the picture row: (8 + 3) / 4 is 2, so there are 3
    // rows.
    rowCount = (degree + 3) / 4 + 1;
    rowNames.resize(rowCount);
    for (int k = 0; k < rowCount; ++k) rowNames[k] = "PolyDisp-" + std::to_string(k);
    LoadSolverPictures(imageList, resourceModule, kPictures, kPolyBulbOffBitmap, kPolyBulbOnBitmap);
}

bool CPolynomSolverWndAF::Solve() {
    // Solving works on a zero-filled local array, so coefficients stays as it was set and the next
    // solve starts from the same polynomial. Coefficients that are missing count as zero.
    double copy[MAXDEGREE + 2] = {};
    const int count = std::clamp(coefficientCount, 0, MAXDEGREE + 1);
    std::copy(coefficients.begin(), coefficients.begin() + std::min<std::size_t>(count, coefficients.size()), copy);
    double re[MAXDEGREE] = {};
    double im[MAXDEGREE] = {};
    // Goes in as the degree and is read back as the number of roots, which sets how much of re and
    // im is used.
    int found = degree;
    rpoly(copy, found, re, im);
    std::u16string text;
    if (found > 0) {
        // The vectors grow but never shrink here. After eight roots and then five, entries 5 to 7
        // are left over from before, and rootCount is what keeps them from being drawn.
        if (rootsReal.size() < static_cast<std::size_t>(found)) {
            rootsReal.resize(found, 0.0);
            rootsImag.resize(found, 0.0);
        }
        for (int j = 0; j < found; ++j) {
            rootsReal[j] = re[j];
            rootsImag[j] = im[j];
            text += EditRootText(re[j], im[j]);
        }
        rootCount = found;
    } else {
        // On this path the earlier roots and rootCount stay, so the list keeps showing them, while
        // the edit is emptied because text is still blank.
        os::MessageBox(nullptr, u"Degree had a value <= 0", u"Enum Int Value: Update_Output_Unit_Value()",
                       os::MB_OK | os::MB_ICONWARNING);
    }
    os::SetWindowText(rootsEdit, text.c_str());
    return true;
}

void CPolynomSolverWndAF::FillDisplayList() { FillSolverList(displayList, rowNames, rowCount); }

bool CPolynomSolverWndAF::Update(int tool) {
    // The roots must be stored before the list is refilled, and the callback comes last so that
    // its receiver sees both done.
    Solve();
    FillDisplayList();
    if (toolCallback) toolCallback(tool, 0);
    return true;
}

void CPolynomSolverWndAF::DrawRow(const os::DRAWITEMSTRUCT& item) {
    const int row = static_cast<int>(item.itemID);
    std::vector<std::u16string> texts;
    // Four roots a row; a font wider than the one the columns were laid out
    // for moves the second column right of the widest first.
    const int shown = std::min<int>(rootCount, static_cast<int>(rootsReal.size()));
    // Row 1 draws roots 0 to 3 and row 2 draws 4 to 7. Row 0 and the -1 of an empty list fail the
    // row > 0 test and get no texts.
    for (int j = 4 * (row - 1); row > 0 && j < shown && j < 4 * row; ++j)
        texts.push_back(DisplayRootText(j, rootsReal[j], rootsImag[j]));
    DrawSolverRow(item, imageList, 260, row < rowCount ? &texts : nullptr, true);
}

os::LRESULT CPolynomSolverWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    const os::HWND hwnd = frame.window;
    if (msg == os::WM_PAINT) return AnswerToolPaint(frame);
    if (AnswerSolverList(msg, lParam, kPolyDisplayListId, kPolyRowHeight,
                         [this](const os::DRAWITEMSTRUCT& item) { DrawRow(item); }))
        return 1;
    os::LRESULT result = 0;
    // The same steps as Update but without the callback: a solve started inside the window is not
    // reported to the tools pane.
    const auto solve = [this] {
        Solve();
        FillDisplayList();
    };
    if (AnswerToolMessage(msg, wParam, lParam, labelBrush_, solve, &result)) return result;
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

os::LRESULT CPolynomSolverWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CPolynomSolverWndAF>(hwnd, msg, wParam, lParam);
}
