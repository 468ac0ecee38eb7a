// The non-linear solver window: controls, the two bridge runs, the banner
// row and the system rows.
#include "math/CNonLinSolverWndAF.h"

#include <algorithm>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "graphics/samples/TextBanner.h"
#include "graphics/window/BitmapUtilities.h"
#include "graphics/window/WindowText.h"
#include "math/CEqnToolWnd.h"
#include "math/MathToolsCore.h"
#include "math/PolynomialSolverCore.h"
#include "math/ToolMessages.h"
#include "sys/resources.h"
#include "ui/controls.h"

namespace {

// The one formula this window ever converts: FormulaToLatex reloads it on each run, and typed text
// is not read.
constexpr const char* kFormula = "A*x^2/(m-1)!+B*e^sin(y+1)/n!+C*log{n+m}(z^2)*7";
// The order is a contract with RowTexts: three unknowns first, then their three expressions, so
// unknown d pairs with slot 3 + d. For y, d is 1 and its expression is slot 4.
const char* const kSystem[6] = {"x", "y", "z", "x^2+y^2+z^2-1", "x^2+y^2-z", "-x+2*y^2+z^2"};
constexpr os::DWORD kButton = os::WS_TABSTOP | os::BS_DEFPUSHBUTTON;
constexpr os::DWORD kEdit = os::WS_BORDER | os::ES_AUTOHSCROLL;

// The order here decides which element of the controls array receives each handle, and that array
// has nine places. A new entry needs a tenth place there as well.
const ToolControlSpec kControls[] = {
    {kNonLinOutputBoxId, u"button", u"Output", os::BS_GROUPBOX, 0},
    {kNonLinDisplayListId, u"LISTBOX", u"UnitIn", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kNonLinInputBoxId, u"button", u"Input", os::BS_GROUPBOX, 0},
    {kNonLinPromptLabelId, u"static", u"Expression: Enter Expression, Click Calculate Button to Calculate",
     os::SS_CENTERIMAGE, 0},
    {kNonLinExpressionEditId, u"edit", u" ", kEdit, 0},
    {kNonLinConstantsLabelId, u"static", u"Constants: Semicolon Separated list, e.g. \"a=10; b=15; x=5.5; y=3.44\"",
     os::SS_CENTERIMAGE, 0},
    {kNonLinRootsEditId, u"edit", u" ", kEdit, 0},
    {kNonLinInfoButtonId, u"BUTTON", u"Info", kButton, 0},
    {kNonLinSolveButtonId, u"BUTTON", u"Solve", kButton, 0},
};

}  // namespace

// The polynomial solver's layout places the controls by id.
static_assert(kNonLinOutputBoxId == kPolyOutputBoxId && kNonLinDisplayListId == kPolyDisplayListId &&
              kNonLinInputBoxId == kPolyInputBoxId && kNonLinPromptLabelId == kPolyPromptLabelId &&
              kNonLinExpressionEditId == kPolyExpressionEditId && kNonLinConstantsLabelId == kPolyConstantsLabelId &&
              kNonLinRootsEditId == kPolyRootsEditId && kNonLinInfoButtonId == kPolyInfoButtonId &&
              kNonLinSolveButtonId == kPolySolveButtonId);
// The shared messages colour the prompt label by its id.
static_assert(kNonLinPromptLabelId == kToolPromptLabelId);

// Solve has a place of its own only until the first resize: at width 400 it spans x from 280 to
// 348. Afterwards, and for the other ids throughout, the polynomial layout decides.
os::Rect NonLinSolverControlRect(int id, int width, int height, bool resized) {
    if (id == kNonLinSolveButtonId && !resized) return os::Rect{width - 120, 3, width - 52, 21};
    return PolySolverControlRect(id, width, height, resized);
}

CNonLinSolverWndAF::~CNonLinSolverWndAF() {
    // The window can still exist when the object goes, so its pointer slot is emptied first.
    // IsWindow covers a window already destroyed or never made.
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
    if (imageList) os::ImageList_Destroy(imageList);
    if (labelFont_) os::DeleteObject(labelFont_);
    if (labelBrush_) os::DeleteObject(labelBrush_);
}

os::HWND CNonLinSolverWndAF::Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) {
    // The order matters: InitDefaults makes the row names and pictures, CreateControls makes the
    // list box, and FillDisplayList needs both. The window is shown last, once it is complete.
    if (CreateToolWindow(frame, instance, u"NonLinSolverWndAF", &StaticWndProc, parent, 0, top, width, height, this)) {
        InitDefaults();
        CreateControls();
        FillDisplayList();
        os::ShowWindow(frame.window, os::SW_SHOW);
    }
    return frame.window;
}

void CNonLinSolverWndAF::SetTitle() { SetToolTitle(frame, u"NON-LINEAR SOLVER"); }

void CNonLinSolverWndAF::Resize(int top, int width, int height) {
    if (ResizeToolWindow(frame, top, width, height))
        LayoutToolControls(frame, kControls,
                           [width, height](int id) { return NonLinSolverControlRect(id, width, height, true); });
}

os::HWND CNonLinSolverWndAF::Control(int id) const { return ToolControlById(kControls, controls, id); }

void CNonLinSolverWndAF::InitDefaults() {
    unknownCount = 3;
    lineCount = 6;
    // Two unknowns share a row, rounded up, and the banner takes one more: (3 + 1) / 2 + 1 gives 3
    // rows.
    rowCount = (unknownCount + 1) / 2 + 1;
    rowNames.resize(rowCount);
    for (int k = 0; k < rowCount; ++k) rowNames[k] = "NolLinDisp-" + std::to_string(k);
    systemLines.assign(std::begin(kSystem), std::end(kSystem));
    formulaText = kFormula;
    LoadSolverPictures(imageList, resourceModule, 2, kNonLinBulbOffBitmap, kNonLinBulbOnBitmap);
}

void CNonLinSolverWndAF::CreateControls() {
    // CreateToolControls writes through these addresses, so controls[i] belongs to kControls[i].
    // Control(id) depends on that pairing, which is why it can be used only after this call.
    os::HWND* handles[std::size(kControls)];
    for (std::size_t i = 0; i < std::size(kControls); ++i) handles[i] = &controls[i];
    CreateToolControls(frame, kControls, handles,
                       [this](int id) { return NonLinSolverControlRect(id, frame.width, frame.height, false); });
    // A starting text only; the first successful conversion replaces it with the formula.
    os::SetWindowText(Control(kNonLinExpressionEditId), Utf8ToWide("abs((2 * x)  - 1)").c_str());
    SetSolverLabelFont(labelFont_, {Control(kNonLinPromptLabelId), Control(kNonLinConstantsLabelId)});
}

bool CNonLinSolverWndAF::FormulaToLatex() {
    // The previous run may have replaced formulaText with an answered line. Starting again from
    // the constant keeps that answer from being sent as the next question.
    formulaText = kFormula;
    const BridgeAnswer answer = CallBridge(bridge ? *bridge : NumbridgeMath(), MathBridge::Operation::FormulaToLatex,
                                           {formulaText, formulaText + "*5"});
    if (!answer.ok()) {
        ShowBridgeError(answer.error);
        return false;
    }
    // Only answered lines are read: a short answer leaves the formula and no LaTeX.
    if (answer.answered[0]) formulaText = answer.lines[0];
    // The LaTeX belongs to the second line sent, the formula with "*5" appended. Without an answer
    // the text is cleared, so LaTeX from an earlier run does not stay beside the new formula.
    latexText = answer.answered[1] ? answer.lines[1] : std::string();
    return true;
}

void CNonLinSolverWndAF::ShowFormulaBanner() {
    const os::HBITMAP banner = RenderTextBannerBitmap(formulaText);
    if (!banner) return;
    // Images in a list share one fixed size, so the banner is first brought to exactly 400 x 44.
    // The rendered bitmap is ours to delete as soon as the copy has been attempted.
    const os::HBITMAP copy = CopyBitmapRect(os::Rect{0, 0, kBannerWidth, kBannerHeight}, banner);
    os::DeleteObject(banner);
    if (!copy) return;
    // The old pictures go only now that the new bitmap exists; the early returns above leave them
    // in place and still drawable.
    if (imageList) os::ImageList_Destroy(imageList);
    imageList = os::ImageList_Create(kBannerWidth, kBannerHeight, os::ILC_COLOR32, 4, 1);
    // The image list takes its own copy of the pixels on each add, so the one bitmap can be added
    // four times and deleted afterwards.
    for (int i = 0; i < 4; ++i) os::ImageList_Add(imageList, copy, nullptr);
    os::DeleteObject(copy);
}

bool CNonLinSolverWndAF::SolveSystem() {
    // Like the formula, the system is reset before each call, because the last successful answer
    // overwrote systemLines.
    unknownCount = 3;
    lineCount = 6;
    systemLines.assign(std::begin(kSystem), std::end(kSystem));
    const BridgeAnswer answer =
        CallBridge(bridge ? *bridge : NumbridgeMath(), MathBridge::Operation::SolveSystem, systemLines);
    if (!answer.ok()) {
        ShowBridgeError(answer.error);
        return false;
    }
    systemLines = answer.lines;  // unanswered slots hold what was sent
    return true;
}

void CNonLinSolverWndAF::FillDisplayList() { FillSolverList(Control(kNonLinDisplayListId), rowNames, rowCount); }

void CNonLinSolverWndAF::Run() {
    // A failed conversion keeps the banner and edits; the system still runs.
    if (FormulaToLatex()) {
        // The banner is drawn from formulaText, so it has to follow the conversion. SolveSystem
        // touches only the system lines and counts, not the texts set here.
        ShowFormulaBanner();
        os::SetWindowText(Control(kNonLinExpressionEditId), Utf8ToWide(formulaText).c_str());
        os::SetWindowText(Control(kNonLinRootsEditId), Utf8ToWide(latexText).c_str());
        SolveSystem();
    }
    // Refilling comes after the work on either path, because drawing reads the system lines and
    // the image list at paint time.
    FillDisplayList();
}

bool CNonLinSolverWndAF::Update(int tool) {
    Run();
    // The report goes out after the run, so a receiver that asks for the results gets the new
    // ones. An unbound callback is skipped.
    if (toolCallback) toolCallback(tool, 0);
    return true;
}

std::vector<std::string> CNonLinSolverWndAF::RowTexts(int row) const {
    std::vector<std::string> texts;
    if (row < 1 || row >= rowCount) return texts;
    // Row 1 takes unknowns 0 and 1, row 2 takes 2 and 3. With three unknowns, the second condition
    // ends row 2 after unknown 2, giving two texts instead of four.
    for (int d = 2 * row - 2; d <= 2 * row - 1 && d < unknownCount; ++d) {
        const std::size_t eq = static_cast<std::size_t>(3 + d);
        // Both lookups are bounded separately, so an answer with fewer than six lines yields empty
        // values rather than a read past the end.
        const std::string var = static_cast<std::size_t>(d) < systemLines.size() ? systemLines[d] : std::string();
        const std::string eqn = eq < systemLines.size() ? systemLines[eq] : std::string();
        texts.push_back("Var-" + std::to_string(d) + ": \"" + AnswerNumberText(var) + "\"; ");
        texts.push_back("Eqn-" + std::to_string(d) + ": \"" + AnswerNumberText(eqn) + "\"; ");
    }
    return texts;
}

void CNonLinSolverWndAF::DrawRow(const os::DRAWITEMSTRUCT& item) {
    // A long answer moves its equation right of it instead of over it.
    std::vector<std::u16string> texts;
    // An empty list box reports item -1, which the cast turns into row -1; RowTexts answers that
    // with nothing.
    if (item.itemID != 0)
        for (const std::string& text : RowTexts(static_cast<int>(item.itemID))) texts.push_back(Utf8ToWide(text));
    DrawSolverRow(item, imageList, 2, &texts, false);
}

os::LRESULT CNonLinSolverWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    if (msg == os::WM_PAINT)
        return AnswerToolPaint(frame, [this](os::HDC dc) {
            DrawToolSlogan(dc, os::Rect{0, 0, frame.width, frame.height}, frame.captionHeight);
        });
    // The list's own messages are tried before the shared ones, and 1 tells Windows they were
    // handled. Whatever neither helper takes falls through to the default procedure.
    if (AnswerSolverList(msg, lParam, kNonLinDisplayListId, kNonLinRowHeight,
                         [this](const os::DRAWITEMSTRUCT& item) { DrawRow(item); }))
        return 1;
    os::LRESULT result = 0;
    if (AnswerToolMessage(
            msg, wParam, lParam, labelBrush_, [this] { Run(); }, &result))
        return result;
    return os::DefWindowProc(frame.window, msg, wParam, lParam);
}

os::LRESULT CNonLinSolverWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CNonLinSolverWndAF>(hwnd, msg, wParam, lParam);
}
