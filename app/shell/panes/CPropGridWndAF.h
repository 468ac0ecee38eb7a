// The design-input window (class "PropGridWndAF"): an "Input" group box over
// two pages in the same place, the property grid of the design inputs and
// the section-outline coordinate table (grid 811). The selected tool picks
// the page; every edit in the grid is written back into the design header
// and handed to the application through onInputChanged.
#pragma once

#include <functional>

#include "core/types.h"

struct DesignHeaderSettings;
struct ChartStyleSettings;
struct BannerItemList;

inline constexpr int kInputGroupId = 5241;
inline constexpr int kCoordGridId = 811;
inline constexpr os::COLORREF kInputWindowBackground = 0xEAECED;

// The rows of the design-input grid, in store order.
enum DesignInputRow : int {
    kRowPierWidth = 0,
    kRowPierThickness,
    kRowDesignCode,
    kRowDesignUnit,
    kRowPierId,
    kRowFloorId,
    kRowShowSet1,
    kRowShowSet2,
    kRowShowSymbol2,
    kRowColour,
    kRowImageFile,
    kDesignInputRows
};

// Writes the design-input defaults into the header record and the five
// formula items of the design information's banner into the list.
void SetDesignInputDefaults(DesignHeaderSettings& header);
void SetDesignBannerItems(BannerItemList& items);

class CPropGridWndAF {
public:
    CPropGridWndAF() = default;
    ~CPropGridWndAF();
    CPropGridWndAF(const CPropGridWndAF&) = delete;
    CPropGridWndAF& operator=(const CPropGridWndAF&) = delete;

    // Writes the defaults into the records, then creates the window, its
    // group box and both pages. The existing window when there is one; null
    // when the window cannot be made. The records must be set first.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int x, int y, int width, int height);
    // (Re)fills the property grid with the design rows; a second call empties
    // the grid there is instead of making another.
    void FillDesignInputs();
    // Moves the window and shows the page inputPage selects: the property
    // grid for tools 2 and 3, the coordinate table otherwise.
    void Resize(int x, int y, int width, int height);
    // Releases the bound callback and destroys the window when it is still
    // there.
    void Destroy();
    os::HWND Window() const { return window; }

    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    // The records the grid edits (not owned); set before Create.
    void SetRecords(DesignHeaderSettings* header, ChartStyleSettings* style, BannerItemList* banner) {
        headerSettings = header;
        styleSettings = style;
        bannerItems = banner;
    }
    // Called with every edit written back.
    std::function<int(int, int, int)>& OnInputChanged() { return onInputChanged; }
    // The selected tool, which picks the page at the next Resize.
    void SetInputPage(int tool) { inputPage = tool; }
    int InputPage() const { return inputPage; }
    os::HWND PropGridWindow() const { return propGridWindow; }
    os::HWND CoordGridWindow() const { return coordGridWindow; }
    os::HWND InputGroupWindow() const { return inputGroupWindow; }

private:
    os::HINSTANCE instance = nullptr;
    os::HWND parent = nullptr;
    os::HWND window = nullptr;
    int width = 0, height = 0;
    os::HWND propGridWindow = nullptr;
    bool propGridCreated = false;
    os::HWND coordGridWindow = nullptr;
    bool coordGridCreated = false;
    os::COLORREF backgroundColour = kInputWindowBackground;
    os::HWND inputGroupWindow = nullptr;
    std::function<int(int, int, int)> onInputChanged;
    DesignHeaderSettings* headerSettings = nullptr;  // not owned
    ChartStyleSettings* styleSettings = nullptr;     // not owned
    BannerItemList* bannerItems = nullptr;           // not owned
    int inputPage = 0;                               // the selected tool

    os::LRESULT WndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    void OnItemChanged(os::HWND grid, int index);
    void Paint(os::HWND hwnd);
    os::HBRUSH classBrush_ = nullptr;
};
