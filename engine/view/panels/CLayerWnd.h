// CLayerWnd: the engine's one layer-order window. It lists the layers of
// the drawing shown in a CAD window, topmost first; dragging a layer to
// another row renumbers the layers' order values, sorts the layer table by
// them and regroups the entities of the window's current block layer by
// layer. The bulb icon switches a layer on and off (left click) or shows it
// alone (right click). The list does not capture the mouse.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/types.h"
#include "view/DrWindowGuard.h"

class DrDbLayer;
class DrDrawing;
class DrWindow;

class CLayerWnd {
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kIconColumn = 17;  // clicks at or left of it hit the bulb
    static constexpr const char16_t* kClassName = u"DrLayerWnd";

    struct Item {
        DrDbLayer* layer;
        int32_t key;
    };

    static CLayerWnd& Instance();

    // Command 502: closes an open window (forgetting its CAD window), or
    // shows the list for window.
    void Toggle(DrWindow* window);
    void Show(DrWindow* window);
    void Refresh();
    void UpdateScrollBar();
    void OnSize(int clientWidth, int clientHeight);
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int y);
    void OnDrop(int y);
    void OnRButtonDown(int x, int y);
    void OnVScroll(int code, int thumb);
    void Paint(os::HDC dc);
    bool IsOpen() const;
    bool IsDragging() const { return m_hDragDC != nullptr; }

    static os::LRESULT LayerWndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);
    // The layer listener's part: refills an open list.
    static void OnLayerEvent(DrDrawing* drawing, int32_t propId);

    os::HWND m_hWnd = nullptr;
    int32_t m_nClientWidth = 100, m_nClientHeight = 100;
    int32_t m_nX = 50, m_nY = 100;
    int32_t m_nWidth = 150, m_nHeight = 400;
    DrDrawing* m_pDrawing = nullptr;
    // The window the list was opened for, as a weak handle: a later window
    // at the same address is not taken for it.
    std::optional<DrWindowGuard> m_window;
    std::vector<Item> m_items;
    int32_t m_nFirstRow = 0;
    int32_t m_nVisibleRows = 5;
    os::Rect m_rcMarker{};
    bool m_bMarkerPending = false;
    os::HPEN m_hDragPen = nullptr;
    os::HDC m_hDragDC = nullptr;
    int32_t m_nDragged = -1;
    int32_t m_nHoverRow = 0;

private:
    CLayerWnd() = default;
    DrWindow* LiveWindow() const;
    DrDrawing* LiveDrawing() const;
    void DrawMarker();
    void EndDrag();
    void Regroup(DrDrawing& drawing);
    int ItemAt(int y) const;
};
