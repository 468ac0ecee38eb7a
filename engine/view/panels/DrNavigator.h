// DrNavigator: the floating overview of a CAD window's current block ("Aerial
// View"): the whole extent as a picture with a red rectangle on the part the
// window shows. Dragging the rectangle moves the window's view, the wheel
// zooms it. One per window at most (DrWindow::m_pNavigator); the object lives
// as long as its window: it is freed when the window goes, and the CAD
// window's destructor frees it and destroys its window.
#pragma once

#include <cstdint>
#include <memory>

#include "core/types.h"
#include "geometry/CGeRect.h"

class CWvDib;
class DrWindow;

// The picture comes from ViewHooks().navigator (view/DrWindowHooks.h).

class DrNavigator {
public:
    static constexpr uint32_t kMagic = 0x3BEF7CAD;
    static constexpr int kMinOuterSize = 149;
    static constexpr const char16_t* kClassName = u"DrNavigator";

    // Makes the window from the engine-wide rectangle; without a window the
    // object stays windowless.
    explicit DrNavigator(DrWindow& owner);
    ~DrNavigator();
    DrNavigator(const DrNavigator&) = delete;
    DrNavigator& operator=(const DrNavigator&) = delete;

    void UpdatePicture();
    // Strictly inside the view rectangle.
    bool HitView(int px, int py) const;
    void ApplyView(int px, int py);
    void Draw(int x, int y);
    // The pixel of the view rectangle's centre.
    os::Point ViewPixel() const;
    // The window's view changed: the rectangle follows, the picture stays.
    void OnViewChanged();

    static os::LRESULT NavigatorWndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

    uint32_t m_nMagic = kMagic;
    os::HWND m_hWnd = nullptr;
    int32_t m_nClientWidth = 1, m_nClientHeight = 1;
    DrWindow* m_pOwner;
    std::unique_ptr<CWvDib> m_pPicture;
    os::COLORREF m_clrFrame = 0x0000FF;
    bool m_bLiveDrag = true;
    bool m_bDragging = false;
    bool m_bUpdating = false;
    CGeRect m_rcOverview{0.0, 0.0, 100.0, 100.0};
    CGeRect m_rcView{0.0, 0.0, 100.0, 100.0};
    double m_dScale = 1.0;
    int32_t m_nDragDx = 0, m_nDragDy = 0;
    os::HDC m_hPaintDC = nullptr;
    os::HCURSOR m_hArrow = nullptr;

private:
    bool OnMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam);
    void WorldOf(int px, int py, double& x, double& y) const;
    void StoreOuterRect(bool position, bool size);
};
