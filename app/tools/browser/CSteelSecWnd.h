// CSteelSecWnd: the steel-section browser, the child window on the left of
// the main window: a catalogue choice and owner-drawn lists of the
// catalogue's families (with their icons), the family's sections and the
// section's properties, every row drawn from the browser's section model.
// The shell owns the object and creates the window with Create.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/types.h"
#include "tools/browser/SectionIcons.h"
#include "tools/browser/SectionModel.h"
#include "ui/imagelist.h"

namespace os {
struct DRAWITEMSTRUCT;
}

// What entries 8-11 of the catalogue choice ask of the main CAD view: its
// rendering kind 0-3. The program gives it to its browser at start-up
// (CSteelSecWnd::SetRenderModeHook); while there is none those entries do
// nothing.
using CadViewRenderModeHook = void (*)(int32_t kind);

// The entries of the catalogue choice, in order.
inline constexpr int kDatabaseChoiceCount = 12;
extern const char* const DatabaseChoices[kDatabaseChoiceCount];

// Control ids of the browser's children.
enum SteelSecControl : int {
    kProfileGroupId = 5242,
    kDatabaseLabelId = 5243,
    kDatabaseComboId = 5244,
    kFamilyListId = 5245,
    kSectionGroupId = 5246,
    kSectionListId = 5249,
    kPropertyGroupId = 5251,
    kPropertyListId = 5252,
};

class CSteelSecWnd {
public:
    // A child's place for a browser of width W and height H.
    struct Placement {
        int id;
        os::Rect rect;  // left, top, right, bottom
    };
    static std::array<Placement, 8> Layout(int32_t width, int32_t height);

    CSteelSecWnd();
    ~CSteelSecWnd();
    CSteelSecWnd(const CSteelSecWnd&) = delete;
    CSteelSecWnd& operator=(const CSteelSecWnd&) = delete;

    // Renders the family icons, then creates the window at (0, top) with its
    // controls, loads the selection and fills the lists. Returns the window
    // (the existing one when called again), null when it cannot be made.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int32_t top, int32_t width, int32_t height);
    // Moves the window to (0, top) at that size and lays out its controls.
    void Resize(int32_t top, int32_t width, int32_t height);

    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp);
    os::LRESULT WndProc(os::UINT msg, os::WPARAM wp, os::LPARAM lp);

    void FillDatabaseCombo();
    void FillFamilyList();
    void FillSectionList();
    void FillPropertyList();
    void SelectIconList();
    void DrawFamilyRow(const os::DRAWITEMSTRUCT& item);
    void DrawSectionRow(const os::DRAWITEMSTRUCT& item);
    void DrawPropertyRow(const os::DRAWITEMSTRUCT& item);

    // What the rows show: a family's table name, a section's designation, a
    // property as name=value with two decimals ("Mass=335.00"; fewer for a
    // shorter form of the row). Empty for a row the model does not hold. A
    // row the list cannot show whole shows a shorter form that fits, or its
    // start with "\u2026" (FitRowText).
    std::u16string FamilyRowText(int row) const;
    std::u16string SectionRowText(int row) const;
    std::u16string PropertyRowText(int row, int decimals = 2) const;

    os::HWND Window() const { return window; }
    os::HWND DatabaseCombo() const { return databaseCombo; }
    os::HWND DatabaseLabel() const { return databaseLabel; }
    os::HWND PropertyGroup() const { return propertyGroup; }
    os::HWND FamilyList() const { return familyList; }
    os::HWND SectionList() const { return sectionList; }
    os::HWND PropertyList() const { return propertyList; }
    os::HIMAGELIST IconList() const { return iconList; }
    int32_t ClientWidth() const { return clientWidth; }
    int32_t ClientHeight() const { return clientHeight; }
    os::COLORREF BackgroundColour() const { return backgroundColour; }
    int32_t DatabaseIndex() const { return databaseIndex; }
    int32_t DatabaseStandard() const { return databaseStandard; }
    int32_t SelectedSection() const { return selectedSection; }
    const SectionModel& Model() const { return model; }
    // Set by the shell; the browser never calls it.
    std::function<int32_t(int32_t, int32_t, int32_t)>& PageChangedCallback() { return pageChangedCallback; }

    // The family icons of the three catalogues, made at each Create.
    const SectionIconLists& IconLists() const { return iconLists_; }
    void SetRenderModeHook(CadViewRenderModeHook hook) { renderModeHook_ = hook; }

private:
    os::HINSTANCE instance = nullptr;
    os::HWND window = nullptr;
    os::HWND parentWindow = nullptr;
    os::HWND databaseCombo = nullptr;
    os::HWND profileGroup = nullptr;
    os::HWND sectionGroup = nullptr;
    os::HWND propertyGroup = nullptr;
    os::HWND databaseLabel = nullptr;
    os::HWND familyList = nullptr;
    os::HWND sectionList = nullptr;
    os::HWND propertyList = nullptr;
    int32_t clientWidth = 0, clientHeight = 0;
    os::COLORREF backgroundColour = 0xEAECED;
    std::function<int32_t(int32_t, int32_t, int32_t)> pageChangedCallback;
    os::HIMAGELIST iconList = nullptr;
    int32_t databaseIndex = 0;
    int32_t databaseStandard = 0;
    int32_t selectedFamily = 0;
    int32_t selectedSection = 0;
    SectionModel model;

    os::LRESULT OnCommand(os::WPARAM wp, os::LPARAM lp);
    // Loads the selected catalogue, family and section and picks its icons.
    void LoadCatalogue();
    void FillLists();

    SectionIconLists iconLists_{};
    CadViewRenderModeHook renderModeHook_ = nullptr;
};
