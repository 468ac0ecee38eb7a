// CSteelSecWnd: creation, layout, the catalogue, family, section and
// property lists (owner-drawn rows without data, painted from the model) and
// the reaction to each pick.
#include "tools/browser/CSteelSecWnd.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sections/loader/SectionCatalogue.h"
#include "support/CNumbers.h"
#include "sys/codepage.h"
#include "tools/ToolWndFrame.h"
#include "tools/browser/SectionIcons.h"
#include "ui/controls.h"

// Runs the steel-section browser window and keeps its three lists in step with one shared section
// model. Create makes the controls, loads the starting selection into the model and fills the
// lists; Resize then gives the controls their real places. A pick comes back through WndProc to
// OnCommand, which updates the selection, has the model load it and refills the lists that depend
// on it. The painters and the width measuring read their texts from the model at the time of the
// call, so the model must be loaded before a list is filled.
const char* const DatabaseChoices[kDatabaseChoiceCount] = {
    "AISC150 Imp.",   "AISC150 Metric",   "CISC_SST92", "Australian", "British", "EURO",
    "Custom Section", "Built-Up Section", "DrSample",   "Agg2D",      "sgCore",  "SVG_Ren"};

namespace {

constexpr const char16_t* kClassName = u"SteelSecWnd";
// Leaves one pixel above and below the 68-pixel icon, which DrawFamilyRow draws at the row's top +
// 1.
constexpr int kFamilyRowHeight = 70;
constexpr int kTextRowHeight = 16;
// Catalogue choices 0-2 load these catalogues; 8-11 switch the CAD view.
constexpr int32_t kChoiceStandards[3] = {kSectionStandardAisc15Us, kSectionStandardAisc15Metric, kSectionStandardCisc};
// A position in DatabaseChoices: the hook receives the choice minus this value, so entry 9 asks
// for kind 1. Inserting an entry before it moves the boundary.
constexpr int kFirstRenderChoice = 8;
// Names and designations are shown up to this many characters.
constexpr int kMaxRowText = 63;

// Reads the bytes in the ANSI code page. The length is passed explicitly, so no terminator is
// converted and the returned count is the length of the result; empty text gives an empty string.
std::u16string Widen(const std::string& text) {
    const int n = static_cast<int>(std::min<std::size_t>(text.size(), kMaxRowText));
    char16_t wide[kMaxRowText];
    const int written = os::MultiByteToWideChar(os::CP_ACP, 0, text.data(), n, wide, kMaxRowText);
    return std::u16string(wide, static_cast<std::size_t>(written));
}

// Widens each byte as it stands, without a code page, so it is right for 7-bit text only.
// Catalogue names and designations go through Widen instead.
std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// Checks the row against both the model's count and the vector's size, because the two can differ:
// the property vectors have a slot for every numeric column, while the count covers only the slots
// in use.
template <class T>
const T* Row(const std::vector<T>& items, int row, int count) {
    return row >= 0 && row < count && row < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(row)]
                                                                           : nullptr;
}

// "MS Sans Serif" is a raster face on Windows whose smallest size is 8
// points, so rows asking for 4 points show at 8 there. Here the name falls
// back to a scalable face, which would draw them 5 pixels high: the rows
// keep that smallest size.
constexpr int kSmallestRowFontPoints = 8;
constexpr int kPropertyRowPoints = 4, kPropertyRowWeight = 500;

// The rows' font: "MS Sans Serif" of `points` on the DC's vertical resolution.
os::HFONT RowFont(os::HDC dc, int points, int weight) {
    os::LOGFONT lf;
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch a request for 4 points is raised to 8 and gives -(8 * 96 / 72) = -10 after integer
    // division.
    lf.lfHeight = -(std::max(points, kSmallestRowFontPoints) * dc->GetDeviceCaps(os::LOGPIXELSY) / 72);
    lf.lfWeight = weight;
    lf.lfCharSet = os::DEFAULT_CHARSET;
    const std::u16string face = u"MS Sans Serif";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    // The caller owns the font and must delete it once it is no longer selected in a DC.
    return os::CreateFontIndirect(&lf);
}

// Rows texts start this far into their rows; the family names and their font.
constexpr int kFamilyTextLeft = 72, kSectionTextLeft = 2, kPropertyTextLeft = 2;
constexpr int kFamilyNamePoints = 8, kFamilyNameWeight = 700;
constexpr int kSectionRowPoints = 4, kSectionRowWeight = 500;

// Makes a list's rows (with WS_HSCROLL) as wide as the widest of its row
// texts drawn from `left` in that font, with a few pixels to spare.
template <class RowText>
void FitRowsToTexts(os::HWND list, int left, int points, int weight, int count, RowText rowText) {
    os::HDC dc = os::GetDC(list);
    if (!dc) return;
    // Must be the font the row painter uses, or the measured width would not match the drawn text.
    const os::HFONT font = RowFont(dc, points, weight);
    const os::HGDIOBJ old = dc->SelectObject(font);
    int widest = 0;
    for (int row = 0; row < count; ++row) {
        const std::u16string text = rowText(row);
        os::Size extent{};
        dc->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), &extent);
        widest = std::max(widest, extent.cx);
    }
    // The old font goes back first, since a font must not be deleted while it is selected in a DC.
    dc->SelectObject(old);
    os::DeleteObject(font);
    os::ReleaseDC(list, dc);
    // Sent for an empty list too, so the width of earlier rows does not linger: with no rows the
    // family list gets 72 + 0 + 4 = 76, with a widest name of 100 pixels 176.
    os::SendMessage(list, os::LB_SETHORIZONTALEXTENT, static_cast<os::WPARAM>(left + widest + 4), 0);
}

// A row's text from (x, y) in its list: the first of its forms (longest
// first) that the list shows whole, else the last one cut with the mark
// (FitRowText).
void DrawRowText(os::HDC dc, os::HWND list, int x, int y, std::span<const std::u16string> forms, int points, int weight,
                 os::COLORREF colour) {
    const os::HFONT font = RowFont(dc, points, weight);
    const os::HFONT oldFont = dc->SelectObject(font);
    dc->SetTextColor(colour);
    // Measured with the row font already selected in the DC, so the choice of form matches what
    // TextOut draws next.
    const std::u16string text = FitRowText(dc, ShownRowRoom(list, x, 2), forms);
    dc->TextOut(x, y, text.c_str(), static_cast<int>(text.size()));
    dc->SelectObject(oldFont);
    os::DeleteObject(font);
}

// The common part of the row painters: nothing for focus-only drawing or a
// row outside the list, else the row's background and the text state.
// Answers whether the row is selected, or nullopt when nothing is drawn.
std::optional<bool> BeginRow(const os::DRAWITEMSTRUCT& item) {
    // A selection change can arrive with ODA_SELECT alone and still needs the whole row again,
    // because both background and text colour change.
    if (!(item.itemAction & (os::ODA_DRAWENTIRE | os::ODA_SELECT)) || !item.hDC) return std::nullopt;
    const bool selected = (item.itemState & os::ODS_SELECTED) != 0;
    // The fill also wipes the row's former text, which the transparent text mode would otherwise
    // leave showing through. The system colour brush is shared and must not be deleted.
    item.hDC->FillRect(&item.rcItem, os::GetSysColorBrush(selected ? os::COLOR_HIGHLIGHT : os::COLOR_WINDOW));
    item.hDC->SetBkMode(os::TRANSPARENT);
    item.hDC->SetTextAlign(os::TA_LEFT | os::TA_TOP);
    return selected;
}

os::COLORREF TextColour(bool selected, os::COLORREF normal) {
    return selected ? os::GetSysColor(os::COLOR_HIGHLIGHTTEXT) : normal;
}

// Empties a list without data and adds `count` rows "<prefix><i>" with item
// data i, then selects `selected`.
void FillRows(os::HWND list, const char* prefix, int count, int selected) {
    os::SendMessage(list, os::LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // Long enough for the prefixes in use: the longest, "SecDesign# - ", has 13 characters and
        // an int adds at most 11.
        char text[64];
        std::snprintf(text, sizeof text, "%s%d", prefix, i);
        const std::u16string row = Ascii(text);
        const os::LRESULT index = os::SendMessage(list, os::LB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(row.c_str()));
        // An owner-drawn list without LBS_HASSTRINGS keeps the pointer passed to LB_ADDSTRING as
        // the item data. Overwriting it with the row number leaves no pointer to the local string
        // behind. A negative index means that the row was not added.
        if (index >= 0) os::SendMessage(list, os::LB_SETITEMDATA, static_cast<os::WPARAM>(index), i);
    }
    // LB_SETCURSEL sends no selection notification, so filling a list does not lead back into
    // OnCommand.
    os::SendMessage(list, os::LB_SETCURSEL, static_cast<os::WPARAM>(selected), 0);
}

}  // namespace

// The left column has a fixed width; the right one takes the rest and is split at 60% of the
// height. For 500 x 604, w2 is 306 and h2 is 362: the section group spans y 6 to 356, the property
// group 362 to 596, and the profile group also ends at 596.
std::array<CSteelSecWnd::Placement, 8> CSteelSecWnd::Layout(int32_t width, int32_t height) {
    const int w2 = width - 180 - 4 - 10;
    const int h2 = static_cast<int>(height * 0.6);
    const auto at = [](int id, int x, int y, int w, int h) { return Placement{id, {x, y, x + w, y + h}}; };
    // The ids must be those given to the controls in Create, because Resize finds each child by
    // its id. The combo's height of 370 includes its dropped-down list.
    return {at(kDatabaseLabelId, 12, 24, 58, 20),
            at(kDatabaseComboId, 12, 44, 158, 370),
            at(kProfileGroupId, 6, 6, 170, height - 14),
            at(kFamilyListId, 12, 70, 158, height - 84),
            at(kSectionGroupId, 184, 6, w2, h2 - 12),
            at(kSectionListId, 190, 28, w2 - 12, h2 - 40),
            at(kPropertyGroupId, 184, h2, w2, height - h2 - 8),
            at(kPropertyListId, 190, h2 + 22, w2 - 12, height - h2 - 36)};
}

CSteelSecWnd::CSteelSecWnd() = default;
CSteelSecWnd::~CSteelSecWnd() = default;

os::HWND CSteelSecWnd::Create(os::HINSTANCE inst, os::HWND parent, int32_t top, int32_t width, int32_t height) {
    instance = inst;
    parentWindow = parent;
    const os::HGDIOBJ guiFont = os::GetStockObject(os::DEFAULT_GUI_FONT);
    // Runs the shared model through the families of three catalogues and leaves it on the last
    // one, so LoadCatalogue has to come later to bring it to the browser's own selection.
    iconLists_ = BuildSectionIconLists(model);
    if (os::IsWindow(window)) return window;
    os::RegisterStandardControls();
    ToolWndFrame frame;
    if (!CreateToolWindow(frame, instance, kClassName, StaticWndProc, parent, 0, top, width, height, this))
        return nullptr;
    // Set before any child is made: the children take it as their parent, and WndProc uses it when
    // it passes on messages that arrive during their creation.
    window = frame.window;
    clientWidth = clientHeight = 100;

    // Position and size are placeholders until Resize applies Layout.
    const auto child = [this](os::DWORD exStyle, const char16_t* cls, const char16_t* text, os::DWORD style, int id) {
        return os::CreateWindowEx(exStyle, cls, text, os::WS_CHILD | os::WS_VISIBLE | style, 0, 0, 10, 10, window,
                                  os::ChildId(id), instance, nullptr);
    };
    databaseCombo = child(0, u"COMBOBOX", u"", os::WS_VSCROLL | os::CBS_DROPDOWNLIST, kDatabaseComboId);
    if (databaseCombo) {
        os::SendMessage(databaseCombo, os::WM_SETFONT, reinterpret_cast<os::WPARAM>(guiFont), 0);
        FillDatabaseCombo();
    }
    profileGroup = child(0, u"button", u"Profile", os::BS_GROUPBOX, kProfileGroupId);
    familyList = child(os::WS_EX_CLIENTEDGE, u"LISTBOX", u"", kToolListStyle | os::WS_HSCROLL, kFamilyListId);
    databaseLabel = child(0, u"static", u"Sec. DB:", os::SS_CENTERIMAGE, kDatabaseLabelId);
    sectionGroup = child(0, u"button", u"Section", os::BS_GROUPBOX, kSectionGroupId);
    sectionList = child(os::WS_EX_CLIENTEDGE, u"LISTBOX", u"", kToolListStyle | os::WS_HSCROLL, kSectionListId);
    propertyGroup = child(0, u"button", u"Sec. Props.", os::BS_GROUPBOX, kPropertyGroupId);
    propertyList = child(os::WS_EX_CLIENTEDGE, u"LISTBOX", u"", kToolListStyle | os::WS_HSCROLL, kPropertyListId);

    // Comes before FillLists, which takes its row counts and texts from the model.
    LoadCatalogue();
    FillLists();
    return window;
}

// Does nothing until the window exists. The size is remembered because WM_PAINT paints its buffer
// at that size.
void CSteelSecWnd::Resize(int32_t top, int32_t width, int32_t height) {
    if (!os::IsWindow(window)) return;
    os::MoveWindow(window, 0, top, width, height, true);
    clientWidth = width;
    clientHeight = height;
    for (const Placement& p : Layout(width, height))
        os::MoveWindow(os::GetDlgItem(window, p.id), p.rect.left, p.rect.top, p.rect.Width(), p.rect.Height(), true);
}

os::LRESULT CSteelSecWnd::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp) {
    return ToolStaticWndProc<CSteelSecWnd>(hwnd, msg, wp, lp);
}

os::LRESULT CSteelSecWnd::WndProc(os::UINT msg, os::WPARAM wp, os::LPARAM lp) {
    switch (msg) {
    case os::WM_PAINT: {
        os::PAINTSTRUCT ps;
        const os::HDC dc = os::BeginPaint(window, &ps);
        PaintBuffered(dc, clientWidth, clientHeight, backgroundColour);
        os::EndPaint(window, &ps);
        return 0;
    }
    case os::WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<os::MEASUREITEMSTRUCT*>(lp);
        if (!measure) break;
        // Windows asks for the height of fixed-height owner-drawn rows while the list is being
        // created, so these answers cannot depend on the list handles, which are assigned only
        // afterwards. The control id identifies the list instead.
        if (measure->CtlID == kFamilyListId) {
            measure->itemHeight = kFamilyRowHeight;
            return 1;
        }
        if (measure->CtlID == kSectionListId || measure->CtlID == kPropertyListId) {
            measure->itemHeight = kTextRowHeight;
            return 1;
        }
        break;
    }
    case os::WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const os::DRAWITEMSTRUCT*>(lp);
        if (item && item->CtlID == kFamilyListId) DrawFamilyRow(*item);
        if (item && item->CtlID == kSectionListId) DrawSectionRow(*item);
        if (item && item->CtlID == kPropertyListId) DrawPropertyRow(*item);
        break;
    }
    case os::WM_COMMAND:
        // Notification code 1 is both CBN_SELCHANGE and LBN_SELCHANGE, so one test covers the
        // combo and the lists.
        if (os::HIWORD(wp) == 1) {
            const os::LRESULT handled = OnCommand(wp, lp);
            if (handled) return handled;
        }
        break;
    default: break;
    }
    return os::DefWindowProc(window, msg, wp, lp);
}

// Each pick refreshes only what lies below it: a catalogue all three lists, a family the sections
// and properties, a section the properties. Returns 1 when the command is dealt with and 0 to let
// default handling follow.
os::LRESULT CSteelSecWnd::OnCommand(os::WPARAM wp, os::LPARAM) {
    switch (os::LOWORD(wp)) {
    case kDatabaseComboId: {
        const os::LRESULT choice = os::SendMessage(databaseCombo, os::CB_GETCURSEL, 0, 0);
        if (choice >= 0 && choice < kDatabaseChoiceCount) {
            databaseIndex = static_cast<int32_t>(choice);
            // Family and section numbers mean something only within their own catalogue, so a new
            // choice starts at the first of each.
            selectedFamily = selectedSection = 0;
            if (databaseIndex < 3) databaseStandard = kChoiceStandards[databaseIndex];
            os::InvalidateRect(databaseCombo, nullptr, true);
        }
        // Returns before the lists are touched, so a view choice leaves their rows as they are.
        if (databaseIndex >= kFirstRenderChoice) {
            if (renderModeHook_) renderModeHook_(databaseIndex - kFirstRenderChoice);
            return 1;
        }
        // Choices 3 to 7 load nothing; the lists are refilled from the family already in the
        // model.
        if (databaseIndex < 3) LoadCatalogue();
        FillLists();
        return 1;
    }
    case kFamilyListId: {
        const os::LRESULT row = os::SendMessage(familyList, os::LB_GETCURSEL, 0, 0);
        // A result of -1 means that no row is selected, and the earlier pick stands.
        if (row >= 0) {
            selectedFamily = static_cast<int32_t>(row);
            selectedSection = 0;
        }
        model.familyIndex = selectedFamily;
        model.sectionIndex = selectedSection;
        model.fitToIconBox = false;
        // Replaces the model's sections and properties, so both lists are refilled after it. The
        // family list keeps its rows, as the catalogue is the same.
        model.LoadFamily();
        FillSectionList();
        FillPropertyList();
        return 1;
    }
    case kSectionListId: {
        const os::LRESULT row = os::SendMessage(sectionList, os::LB_GETCURSEL, 0, 0);
        if (row >= 0) selectedSection = static_cast<int32_t>(row);
        model.sectionIndex = selectedSection;
        model.fitToIconBox = true;
        // Works on the rows LoadFamily has already copied, so picking a section does not read the
        // catalogue again.
        model.SelectSection();
        FillPropertyList();
        return 1;
    }
    case kPropertyListId: return 1;
    default: return 0;
    }
}

// Hands the browser's selection to the model. If LoadFamily refuses it, the model goes back to its
// last loaded indices and the lists show that family.
void CSteelSecWnd::LoadCatalogue() {
    model.standardCode = databaseStandard;
    model.familyIndex = selectedFamily;
    model.sectionIndex = selectedSection;
    model.fitToIconBox = false;
    model.LoadFamily();
    SelectIconList();
}

void CSteelSecWnd::FillLists() {
    FillFamilyList();
    FillSectionList();
    FillPropertyList();
}

// The entries must stay in array order, since OnCommand takes the combo's position as the index
// into DatabaseChoices; the combo is therefore created without CBS_SORT. CB_SETCURSEL sends no
// notification, so this loads nothing.
void CSteelSecWnd::FillDatabaseCombo() {
    os::SendMessage(databaseCombo, os::CB_RESETCONTENT, 0, 0);
    for (const char* choice : DatabaseChoices) {
        const std::u16string text = Ascii(choice);
        os::SendMessage(databaseCombo, os::CB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(text.c_str()));
    }
    os::SendMessage(databaseCombo, os::CB_SETCURSEL, static_cast<os::WPARAM>(databaseIndex), 0);
}

// The family rows show the icon and the name beside it: they are as wide as
// the widest name from its place, so the horizontal bar reaches every name
// past the vertical bar ("DblL_Imp_10").
void CSteelSecWnd::FillFamilyList() {
    // Selects the model's index rather than selectedFamily, so the highlighted row is the family
    // really loaded.
    FillRows(familyList, "ProfUpdate# - ", model.familyCount, model.familyIndex);
    FitRowsToTexts(familyList, kFamilyTextLeft, kFamilyNamePoints, kFamilyNameWeight, model.familyCount,
                   [this](int row) { return FamilyRowText(row); });
}

// The section and property rows are as wide as their widest text, so that
// the lists' horizontal bars reach the end of every designation and value
// ("2L12X12X1-3/8X1-1/2", "Wno=108000.00").
void CSteelSecWnd::FillSectionList() {
    FillRows(sectionList, "Section# - ", model.sectionCount, 0);
    FitRowsToTexts(sectionList, kSectionTextLeft, kSectionRowPoints, kSectionRowWeight, model.sectionCount,
                   [this](int row) { return SectionRowText(row); });
}

void CSteelSecWnd::FillPropertyList() {
    FillRows(propertyList, "SecDesign# - ", model.propertyCount, 0);
    FitRowsToTexts(propertyList, kPropertyTextLeft, kPropertyRowPoints, kPropertyRowWeight, model.propertyCount,
                   [this](int row) { return PropertyRowText(row); });
}

void CSteelSecWnd::SelectIconList() {
    // Limits the index to the three icon lists: 7 gives 2 and -1 gives 0.
    iconList = iconLists_[static_cast<std::size_t>(databaseIndex > 2 ? 2 : std::max(databaseIndex, 0))];
}

std::u16string CSteelSecWnd::FamilyRowText(int row) const {
    const std::string* name = Row(model.tableNames, row, model.familyCount);
    return name ? Widen(*name) : std::u16string();
}

std::u16string CSteelSecWnd::SectionRowText(int row) const {
    const std::string* designation = Row(model.designations, row, model.sectionCount);
    return designation ? Widen(*designation) : std::u16string();
}

// Builds the text from the name and value at the same position; if either is absent the row is
// empty. The decimals are held to 0 to 2, so 12.5 gives "12.50" with 2 or more and "12.5" with 1.
std::u16string CSteelSecWnd::PropertyRowText(int row, int decimals) const {
    const std::string* name = Row(model.propertyNames, row, model.propertyCount);
    const float* value = Row(model.propertyValues, row, model.propertyCount);
    if (!name || !value) return {};
    char text[96];
    CFormat(text, sizeof text, "%s=%.*f", name->c_str(), std::clamp(decimals, 0, 2), static_cast<double>(*value));
    return Ascii(text);
}

void CSteelSecWnd::DrawFamilyRow(const os::DRAWITEMSTRUCT& item) {
    const std::optional<bool> selected = BeginRow(item);
    if (!selected) return;
    // itemID is unsigned, and an empty list reports it as all ones. The cast turns that into -1,
    // for which FamilyRowText returns an empty string.
    const int row = static_cast<int>(static_cast<int32_t>(item.itemID));
    const os::Rect& r = item.rcItem;
    // Image j was rendered from family j, so the row number is also the image index.
    os::ImageList_Draw(iconList, row, item.hDC, r.left + 2, r.top + 1, os::ILD_NORMAL);
    const std::u16string name = FamilyRowText(row), all = u"All Sec";
    // Uses the same left edge and font as the measuring in FillFamilyList; change them together,
    // or the horizontal bar no longer matches the names.
    DrawRowText(item.hDC, item.hwndItem, r.left + kFamilyTextLeft, r.top + 1, {&name, 1}, kFamilyNamePoints,
                kFamilyNameWeight, TextColour(*selected, os::RGB(0, 0, 220)));
    // Keeps its colour in a selected row too, unlike the name above it.
    DrawRowText(item.hDC, item.hwndItem, r.left + kFamilyTextLeft, r.top + 20, {&all, 1}, 4, 500, os::RGB(150, 0, 220));
}

void CSteelSecWnd::DrawSectionRow(const os::DRAWITEMSTRUCT& item) {
    const std::optional<bool> selected = BeginRow(item);
    if (!selected) return;
    const int row = static_cast<int>(static_cast<int32_t>(item.itemID));
    const std::u16string designation = SectionRowText(row);
    DrawRowText(item.hDC, item.hwndItem, item.rcItem.left + kSectionTextLeft, item.rcItem.top + 2, {&designation, 1},
                kSectionRowPoints, kSectionRowWeight, TextColour(*selected, os::RGB(255, 0, 255)));
}

void CSteelSecWnd::DrawPropertyRow(const os::DRAWITEMSTRUCT& item) {
    const std::optional<bool> selected = BeginRow(item);
    if (!selected) return;
    const int row = static_cast<int>(static_cast<int32_t>(item.itemID));
    // A value the list cannot show whole shows with fewer decimals.
    const std::u16string forms[] = {PropertyRowText(row, 2), PropertyRowText(row, 1), PropertyRowText(row, 0)};
    DrawRowText(item.hDC, item.hwndItem, item.rcItem.left + kPropertyTextLeft, item.rcItem.top + 2, forms,
                kPropertyRowPoints, kPropertyRowWeight, TextColour(*selected, os::RGB(0, 100, 100)));
}
