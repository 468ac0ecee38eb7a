// The design-input window: creation, the design rows, edits and the page rule.
#include "panes/CPropGridWndAF.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "charts/ChartSettings.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "graphics/samples/TextBanner.h"
#include "graphics/window/WindowText.h"
#include "propgrid/PropGrid.h"
#include "support/CNumbers.h"
#include "tools/SectionOutlineGrid.h"
#include "ui/controls.h"

namespace {

constexpr char16_t kWindowClass[] = u"PropGridWndAF";
constexpr os::COLORREF kClassBackground = 0xF0FFF0;
constexpr int kOutlineRows = 500;

constexpr char16_t kCatEdit[] = u"Edit, Static, and Combos";
constexpr char16_t kCatShow[] = u"Show Symbols & Curves";
constexpr char16_t kCatDialogs[] = u"Dialogs";
constexpr char16_t kHelpEditable[] = u"This field is editable";
constexpr char16_t kHelpDropDown[] = u"Press F4 to view drop down.";
constexpr char16_t kHelpStatic[] = u"This field is not editable.";
constexpr char16_t kHelpCheck[] = u"Toggle flat style check boxes.";
constexpr char16_t kHelpDialog[] = u"Click button to launch dialog or <shift TAB> + Enter.";
// Choice lists: texts ended by an empty text.
constexpr char16_t kCodeChoices[] = u"DashLine\0Item2\0Item3\0Item4\0Item5\0";
constexpr char16_t kUnitChoices[] = u"Metric\0SI\0US Customary\0Imperial\0MKS\0CGS\0";
constexpr char16_t kImageFilter[] = u"PNG files (*.png)\0*.png\0";

// Two decimals, trailing zeros (and a bare point) trimmed, "." as the point.
std::u16string FormatDimension(double value) {
    char text[64];
    CFormat(text, sizeof text, "%.2f", value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return Utf8ToWide(s);
}

// The text's leading number, 0 when it does not start with one.
double ParseNumber(const char16_t* text) {
    if (!text) return 0;
    std::string narrow;
    for (const char16_t* p = text; *p && narrow.size() < 256; ++p)
        narrow.push_back(*p < 128 ? static_cast<char>(*p) : '?');
    return CStrToD(narrow.c_str(), nullptr);
}

std::string Utf8Of(const char16_t* text) { return text ? WideToUtf8String(text) : std::string(); }

// The window class's background after creation: one brush for the run.
os::HBRUSH ClassBrush() {
    static const os::HBRUSH brush = os::CreateSolidBrush(kClassBackground);
    return brush;
}

}  // namespace

void SetDesignInputDefaults(DesignHeaderSettings& d) {
    SetDesignHeaderDefaults(d);
    d.pierId = "{m2}C{m4}(x) = {m3p}v{m4}e{e}-t{r}t{e}x-1{r}dt{gdh0.4f-1}0{u1.4m3f3}l";
    d.floorLevel = "$\\Gamma(x) = \\int_0^\\infty e^{-t}t^{x-1}dt$";
    d.pierWidth = 3000.31;
}

void SetDesignBannerItems(BannerItemList& list) {
    list.count = 5;
    list.background = 0xFFF8F0;
    list.items = {
        {"$\\overline{x} = \\frac{1}{n} \\sum_{i=1}^n x_i$", 0x6400C8, 40, 25, 60},
        {"$\\cos \\phi = \\frac{x}{\\sqrt{x^2 + y^2}}$", 0x646400, 40, 25, 240},
        {"$\\lim_{x \\to \\infty} (1 + \\frac{1}{x})^x = e$", 0xF0000A, 40, 25, 420},
        {"$\\int \\frac{dx}{\\sqrt{1+x^2}} = {\\rm arsinh} x + C$", 0x0096C8, 40, 50, 600},
        {"$\\overline{P_1P_2} = \\sqrt{(x_2-x_1)^2 + (y_2-y_1)^2}$", 0x649600, 40, 25, 780},
    };
}

CPropGridWndAF::~CPropGridWndAF() {
    if (window && os::IsWindow(window)) os::SetWindowLongPtr(window, os::GWLP_USERDATA, 0);
}

os::HWND CPropGridWndAF::Create(os::HINSTANCE inst, os::HWND parentWindow, int x, int y, int w, int h) {
    if (headerSettings) SetDesignInputDefaults(*headerSettings);
    if (styleSettings) SetChartStyleDefaults(*styleSettings);
    if (bannerItems) SetDesignBannerItems(*bannerItems);
    instance = inst;
    parent = parentWindow;
    if (window && os::IsWindow(window)) return window;

    os::WNDCLASSEX wc;
    if (!os::GetClassInfoEx(inst, kWindowClass, &wc)) {
        wc = os::WNDCLASSEX{};
        wc.lpfnWndProc = &CPropGridWndAF::StaticWndProc;
        wc.hInstance = inst;
        wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
        wc.lpszClassName = kWindowClass;
        os::RegisterClassEx(&wc);
    }
    window = os::CreateWindowEx(os::WS_EX_CLIENTEDGE, kWindowClass, u"", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER,
                                x, y, w, h, parentWindow, nullptr, inst, nullptr);
    if (!window) return nullptr;
    width = w;
    height = h;
    os::SetWindowLongPtr(window, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));

    inputGroupWindow = os::CreateWindowEx(0, u"button", u"Input", os::WS_CHILD | os::WS_VISIBLE | os::BS_GROUPBOX, 10,
                                          10, 150, 250, window, os::ChildId(kInputGroupId), inst, nullptr);
    FillDesignInputs();
    if (propGridWindow) os::SendMessage(propGridWindow, PGM_SHOWDESCRIPTION, 1, 0);

    coordGridWindow =
        os::CreateWindowEx(0, u"ZeeGrid", u"Provide X & Y Coordinates", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER,
                           0, 0, 100, 100, window, os::ChildId(kCoordGridId), inst, nullptr);
    coordGridCreated = true;
    if (coordGridWindow) FillSectionOutlineGrid(coordGridWindow, kOutlineRows, "Demo_Title");

    os::SetClassLongPtr(window, os::GCLP_HBRBACKGROUND, reinterpret_cast<os::LONG_PTR>(ClassBrush()));
    os::ShowWindow(window, os::SW_SHOW);
    return window;
}

void CPropGridWndAF::FillDesignInputs() {
    if (propGridCreated && propGridWindow && os::IsWindow(propGridWindow)) {
        os::SendMessage(propGridWindow, os::LB_RESETCONTENT, 0, 0);
    } else {
        propGridWindow = PropGridCreate(instance, window, width, height);
        propGridCreated = propGridWindow != nullptr;
    }
    if (!propGridWindow || !headerSettings) return;
    const DesignHeaderSettings& d = *headerSettings;

    // The grid copies every text it is given, so these may go at the end.
    const std::u16string pierWidth = FormatDimension(d.pierWidth);
    const std::u16string pierThickness = FormatDimension(d.pierThickness);
    const std::u16string code = Utf8ToWide(d.designCode);
    const std::u16string unit = Utf8ToWide(d.designUnit);
    const std::u16string pierId = Utf8ToWide(d.pierId);
    const std::u16string floorId = Utf8ToWide(d.floorLevel);
    const std::u16string imagePath = Utf8ToWide(d.imagePaths[2]);
    PropGridFileSpec file;
    file.title = u"Choose Image File";
    file.path = imagePath.c_str();
    file.filter = kImageFilter;
    file.defaultExtension = u"png";

    auto text = [](const std::u16string& s) {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(s.c_str()));
    };
    const PropGridEntry rows[kDesignInputRows] = {
        {kCatEdit, u"Pier Width", nullptr, kHelpEditable, text(pierWidth), 0, PGK_EDIT},
        {kCatEdit, u"Pier Thickness", nullptr, kHelpEditable, text(pierThickness), 0, PGK_EDIT},
        {kCatEdit, u"Design Code", kCodeChoices, kHelpDropDown, text(code), 0, PGK_COMBO},
        {kCatEdit, u"Design Unit", kUnitChoices, kHelpDropDown, text(unit), 0, PGK_EDITCOMBO},
        {kCatEdit, u"PierID", nullptr, kHelpStatic, text(pierId), 0, PGK_STATIC},
        {kCatEdit, u"Static Field", nullptr, kHelpStatic, text(floorId), 0, PGK_STATIC},
        {kCatShow, u"Show Set1", nullptr, kHelpCheck, d.showSet1 ? 1u : 0u, 0, PGK_CHECK},
        {kCatShow, u"Show Set2", nullptr, kHelpCheck, d.showSet2 ? 1u : 0u, 0, PGK_CHECK},
        {kCatShow, u"Show Symbol2", nullptr, kHelpCheck, d.showSymbols2 ? 1u : 0u, 0, PGK_CHECK},
        {kCatDialogs, u"Choose color", nullptr, kHelpDialog, static_cast<std::uint32_t>(d.colours[0]), 0, PGK_COLOR},
        {kCatDialogs, u"Choose file", nullptr, kHelpDialog, reinterpret_cast<std::uintptr_t>(&file), 0, PGK_FILE},
    };
    for (const PropGridEntry& row : rows)
        os::SendMessage(propGridWindow, os::LB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(&row));

    os::SendMessage(propGridWindow, PGM_SHOWTOOLTIPS, 1, 0);
    os::SendMessage(propGridWindow, PGM_EXPANDCATEGORIES, 0, 0);
    os::SendMessage(propGridWindow, os::LB_SETCURSEL, 0, 0);
    os::ShowWindow(propGridWindow, os::SW_SHOW);
}

void CPropGridWndAF::Resize(int x, int y, int w, int h) {
    width = w;
    height = h;
    const bool exists = window && os::IsWindow(window);
    if (exists) os::MoveWindow(window, x, y, width, height, true);
    const bool gridPage = inputPage == 2 || inputPage == 3;
    if (exists) {
        if (inputGroupWindow) os::MoveWindow(inputGroupWindow, 6, 4, width - 15, height - 13, true);
        if (gridPage && propGridWindow) os::MoveWindow(propGridWindow, 12, 24, width - 27, height - 34, true);
        if (!gridPage && coordGridWindow) os::MoveWindow(coordGridWindow, 12, 24, width - 27, height - 39, true);
    }
    if (propGridWindow) os::ShowWindow(propGridWindow, gridPage ? os::SW_SHOW : os::SW_HIDE);
    if (coordGridWindow) os::ShowWindow(coordGridWindow, gridPage ? os::SW_HIDE : os::SW_SHOW);
}

void CPropGridWndAF::Destroy() {
    onInputChanged = nullptr;
    // A run that ended before its main window was destroyed (start-up's own
    // quit) would keep the grid's entries: the window goes now with them.
    if (window && os::IsWindow(window)) os::DestroyWindow(window);
    window = propGridWindow = coordGridWindow = inputGroupWindow = nullptr;
    propGridCreated = coordGridCreated = false;
}

void CPropGridWndAF::OnItemChanged(os::HWND grid, int index) {
    const auto* entry = reinterpret_cast<const PropGridEntry*>(
        os::SendMessage(grid, os::LB_GETITEMDATA, static_cast<os::WPARAM>(index), 0));
    if (entry && reinterpret_cast<os::LRESULT>(entry) != os::LB_ERR && headerSettings) {
        DesignHeaderSettings& d = *headerSettings;
        const auto* text = reinterpret_cast<const char16_t*>(static_cast<std::uintptr_t>(entry->value));
        switch (index) {
        case kRowPierWidth: d.pierWidth = ParseNumber(text); break;
        case kRowPierThickness: d.pierThickness = ParseNumber(text); break;
        case kRowDesignCode: d.designCode = Utf8Of(text); break;
        case kRowDesignUnit: d.designUnit = Utf8Of(text); break;
        case kRowShowSet1: d.showSet1 = entry->value != 0; break;
        case kRowShowSet2: d.showSet2 = entry->value != 0; break;
        case kRowShowSymbol2: d.showSymbols2 = entry->value != 0; break;
        case kRowColour: d.colours[0] = static_cast<int>(static_cast<os::COLORREF>(entry->value)); break;
        case kRowImageFile: {
            const auto* desc = reinterpret_cast<const PropGridFileSpec*>(static_cast<std::uintptr_t>(entry->value));
            if (desc) d.imagePaths[2] = Utf8Of(desc->path);
            break;
        }
        default: break;  // static rows and unknown rows store nothing
        }
    }
    if (onInputChanged) onInputChanged(0, 0, 0);
}

void CPropGridWndAF::Paint(os::HWND hwnd) {
    os::PAINTSTRUCT ps;
    const os::HDC dc = os::BeginPaint(hwnd, &ps);
    if (dc && width > 0 && height > 0) {
        const os::HDC memory = os::CreateCompatibleDC(dc);
        const os::HBITMAP bitmap = os::CreateCompatibleBitmap(dc, width, height);
        const os::HGDIOBJ oldBitmap = memory->SelectObject(bitmap);
        const os::HBRUSH brush = os::CreateSolidBrush(backgroundColour);
        const os::Rect all{0, 0, width, height};
        memory->FillRect(&all, brush);
        dc->BitBlt(0, 0, width, height, memory, 0, 0, os::SRCCOPY);
        memory->SelectObject(oldBitmap);
        os::DeleteObject(brush);
        os::DeleteObject(bitmap);
        os::DeleteDC(memory);
    }
    os::EndPaint(hwnd, &ps);
}

os::LRESULT CPropGridWndAF::WndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    switch (msg) {
    case os::WM_NOTIFY: {
        const auto* n = reinterpret_cast<const PropGridNotify*>(lParam);
        if (n && n->hdr.code == PGN_ITEMCHANGED && n->hdr.hwndFrom && n->hdr.hwndFrom == propGridWindow)
            OnItemChanged(n->hdr.hwndFrom, n->index);
        break;
    }
    case os::WM_PAINT: Paint(hwnd); return 0;
    default: break;
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

os::LRESULT CPropGridWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    auto* self = reinterpret_cast<CPropGridWndAF*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (self) return self->WndProc(hwnd, msg, wParam, lParam);
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}
