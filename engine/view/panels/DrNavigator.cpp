/*
 * Runs the floating overview window of a CAD window. UpdatePicture reads the owner's extents and
 * visible rectangle, fits the extents to the client area and has the hook draw the picture; the
 * two rectangles and m_dScale then carry the conversions between pixels and world points. Painting
 * and dragging both go through Draw, which needs m_hPaintDC to be set beforehand. The window finds
 * its object through its user data, and the object is deleted either by its owner or by
 * WM_NCDESTROY, with each path disarming the other.
 */
#include "view/panels/DrNavigator.h"

#include <algorithm>

#include "base/CWvLangTable.h"
#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "entities/raster/CWvDib.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "view/DrEngineCursors.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowParts.h"

namespace {

// A wheel step up zooms by 1.3 and a step down by 1/1.3, so one of each cancels out.
constexpr double kWheelStep = 1.3;

void Line(os::HDC dc, int x0, int y0, int x1, int y1) {
    dc->MoveToEx(x0, y0, nullptr);
    dc->LineTo(x1, y1);
}

}  // namespace

DrNavigator::DrNavigator(DrWindow& owner)
    : m_pOwner(&owner), m_pPicture(std::make_unique<CWvDib>()), m_hArrow(os::LoadCursor(nullptr, os::IDC_ARROW)) {
    RegisterModuleClass(nullptr, kClassName, &DrNavigator::NavigatorWndProc);
    // Where the user last left a navigator (engine properties 201-204).
    const DrViewOptions& r = ViewOptions();
    os::HWND parent = owner.Frame().hwnd ? os::GetParent(owner.Frame().hwnd) : nullptr;
    m_hWnd = os::CreateWindowEx(0, kClassName, LangTable().GetText(u"NAV_TITLE"),
                                os::WS_POPUP | os::WS_VISIBLE | os::WS_CAPTION | os::WS_SYSMENU | os::WS_THICKFRAME,
                                r.navigatorLeft, r.navigatorTop, r.navigatorWidth, r.navigatorHeight, parent, nullptr,
                                nullptr, nullptr);
    if (!m_hWnd) return;
    // Reads back the rectangle the window really got, which may differ from the one asked for.
    StoreOuterRect(true, true);
    // Until this line the window procedure finds no object and leaves the messages sent during
    // creation to DefWindowProc. From ShowWindow on they reach OnMessage.
    os::SetWindowLongPtr(m_hWnd, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    os::ShowWindow(m_hWnd, os::SW_SHOW);
    UpdatePicture();
}

// The device context is released while m_hWnd is still known. The handle and the user data are
// then cleared before DestroyWindow, so the messages it sends find no object and WM_NCDESTROY
// cannot delete this one a second time.
DrNavigator::~DrNavigator() {
    m_nMagic = 0;
    if (m_hPaintDC && m_hWnd) os::ReleaseDC(m_hWnd, m_hPaintDC);
    m_hPaintDC = nullptr;
    if (os::HWND hwnd = m_hWnd) {
        m_hWnd = nullptr;
        if (os::IsWindow(hwnd)) {
            os::SetWindowLongPtr(hwnd, os::GWLP_USERDATA, 0);
            os::DestroyWindow(hwnd);
        }
    }
}

// Writes to the engine-wide options, from which the next navigator takes its starting rectangle.
// Each flag limits the update to the half that changed.
void DrNavigator::StoreOuterRect(bool position, bool size) {
    os::Rect r;
    if (!m_hWnd || !os::GetWindowRect(m_hWnd, &r)) return;
    DrViewOptions& n = ViewOptions();
    if (position) {
        n.navigatorLeft = r.left;
        n.navigatorTop = r.top;
    }
    if (size) {
        n.navigatorWidth = r.right - r.left;
        n.navigatorHeight = r.bottom - r.top;
    }
}

// Works without a window too, with the client size last stored. The client size is kept at 1 or
// more because the code below divides by it.
void DrNavigator::UpdatePicture() {
    if (m_hWnd) {
        os::Rect client;
        os::GetClientRect(m_hWnd, &client);
        m_nClientWidth = std::max(1, int(client.right));
        m_nClientHeight = std::max(1, int(client.bottom));
    }
    DrWindow& w = *m_pOwner;
    m_rcOverview = w.ExtentsRect();
    m_rcView = w.VisibleRect();

    // Fit the overview to the client's aspect, about its centre.
    CGeRect& o = m_rcOverview;
    const double ow = o.GetWidth(), oh = o.GetHeight();
    // A flat extent counts as extremely wide, which selects the branch that derives the scale from
    // the width and avoids dividing by zero.
    const double aspect = oh <= 0.0 ? 1e9 : ow / oh;
    const double cx = (o.xmin + o.xmax) / 2, cy = (o.ymin + o.ymax) / 2;
    // The overview may only grow, along the axis with room to spare. Extents of 100 x 100 in a
    // client of 200 x 100 have aspect 1 < 2, so the scale is 100 / 100 = 1 world unit per pixel,
    // and the width becomes 200, adding 50 on both sides.
    if (aspect < double(m_nClientWidth) / m_nClientHeight) {
        m_dScale = oh / m_nClientHeight;
        const double wide = m_dScale * m_nClientWidth;
        if (wide > 0.0) o.xmin = cx - wide / 2, o.xmax = cx + wide / 2;
    } else {
        m_dScale = ow / m_nClientWidth;
        const double high = m_dScale * m_nClientHeight;
        if (high > 0.0) o.ymin = cy - high / 2, o.ymax = cy + high / 2;
    }

    // While this is set, OnViewChanged ignores the owner's view changes, so a hook that moves the
    // view to draw does not disturb m_rcView.
    m_bUpdating = true;
    bool drawn = false;
    if (ViewHooks().navigator && m_dScale > 0.0)
        drawn = ViewHooks().navigator(w, o, m_dScale, m_nClientWidth, m_nClientHeight, *m_pPicture);
    // Plain background when there is no hook, the scale is not positive or the hook reports that
    // it drew nothing.
    if (!drawn && m_pPicture->Create(m_nClientWidth, m_nClientHeight, 32, nullptr, false)) {
        const os::COLORREF c = w.PaintOptions().backgroundColor;
        uint8_t* bits = m_pPicture->GetBits();
        // At 32 bits a pixel the rows have no padding, so one run covers the whole picture. The
        // bytes of a pixel go blue, green, red, unused; the count is 64-bit so that the product
        // cannot overflow.
        for (int64_t i = 0, n = int64_t(m_nClientWidth) * m_nClientHeight; i < n; ++i) {
            bits[4 * i] = os::GetBValue(c);
            bits[4 * i + 1] = os::GetGValue(c);
            bits[4 * i + 2] = os::GetRValue(c);
            bits[4 * i + 3] = 0;
        }
    }
    m_bUpdating = false;
    if (m_hWnd) os::InvalidateRect(m_hWnd, nullptr, false);
}

// Measures from the centres of client and overview; y is subtracted because pixel rows grow
// downwards. With an overview of 0..200 by 0..100 in a 200 x 100 client, pixel (150, 20) gives x =
// 100 + 50 = 150 and y = 50 + 30 = 80.
void DrNavigator::WorldOf(int px, int py, double& x, double& y) const {
    x = (m_rcOverview.xmin + m_rcOverview.xmax) / 2 + (px - m_nClientWidth / 2) * m_dScale;
    y = (m_rcOverview.ymin + m_rcOverview.ymax) / 2 - (py - m_nClientHeight / 2) * m_dScale;
}

bool DrNavigator::HitView(int px, int py) const {
    double x, y;
    WorldOf(px, py, x, y);
    return x > m_rcView.xmin && x < m_rcView.xmax && y > m_rcView.ymin && y < m_rcView.ymax;
}

// Centres the owner's view on the pixel's world point and keeps its present size, so a drag pans
// without zooming. Does nothing outside a drag or while the view is locked.
void DrNavigator::ApplyView(int px, int py) {
    if (!m_bLiveDrag || !m_bDragging || m_pOwner->IsViewLocked()) return;
    double x, y;
    WorldOf(px, py, x, y);
    const double hw = m_pOwner->VisibleRect().GetWidth() / 2, hh = m_pOwner->VisibleRect().GetHeight() / 2;
    m_pOwner->SetView({x - hw, y - hh, x + hw, y + hh}, true);
}

// The inverse of WorldOf for the view's centre. Adding 0.5 before the cut to int rounds to the
// nearest pixel inside the client area: 100.6 becomes 101.
os::Point DrNavigator::ViewPixel() const {
    const double vx = (m_rcView.xmin + m_rcView.xmax) / 2, vy = (m_rcView.ymin + m_rcView.ymax) / 2;
    const double ox = (m_rcOverview.xmin + m_rcOverview.xmax) / 2, oy = (m_rcOverview.ymin + m_rcOverview.ymax) / 2;
    return {int((vx - ox) / m_dScale + m_nClientWidth / 2 + 0.5), int(m_nClientHeight / 2 - (vy - oy) / m_dScale + 0.5)};
}

void DrNavigator::Draw(int x, int y) {
    os::HDC dc = m_hPaintDC;
    if (!dc) return;
    // The picture goes first, as it wipes out the cross and box drawn at the previous position.
    m_pPicture->DrawAt(dc, m_pPicture->GetWidth(), int32_t(m_pPicture->GetRowCount()));
    os::HPEN thin = os::CreatePen(os::PS_SOLID, 1, m_clrFrame);
    os::HGDIOBJ old = dc->SelectObject(thin);
    Line(dc, x - 3, y, x + 3, y);
    Line(dc, x, y - 3, x, y + 3);
    os::HPEN wide = os::CreatePen(os::PS_SOLID, 2, m_clrFrame);
    dc->SelectObject(wide);
    // Half the view's size in pixels: a view 60 units wide at scale 0.5 gives 60, a box 120 pixels
    // across.
    const int hw = int((m_rcView.xmax - m_rcView.xmin) / 2 / m_dScale);
    const int hh = int((m_rcView.ymax - m_rcView.ymin) / 2 / m_dScale);
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    const os::Point box[5] = {{x - hw, y - hh}, {x + hw, y - hh}, {x + hw, y + hh}, {x - hw, y + hh}, {x - hw, y - hh}};
    dc->Polyline(box, 5);
    // A pen must not be deleted while selected, so the old one goes back first.
    dc->SelectObject(old);
    os::DeleteObject(thin);
    os::DeleteObject(wide);
}

void DrNavigator::OnViewChanged() {
    if (m_bUpdating) return;
    m_rcView = m_pOwner->VisibleRect();
    if (m_hWnd) os::InvalidateRect(m_hWnd, nullptr, false);
}

// True means handled, and the window procedure answers 0; false passes the message on to
// DefWindowProc.
bool DrNavigator::OnMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    DrWindow& w = *m_pOwner;
    const int mx = os::GET_X_LPARAM(lParam), my = os::GET_Y_LPARAM(lParam);
    switch (message) {
    case os::WM_DESTROY:
        // The owner drops its pointer before the notification, which reports whether there still
        // is a navigator. The object itself lives on until WM_NCDESTROY.
        w.Navigation().ForgetNavigator();
        w.Navigation().NotifyNavigator();
        w.TakeFocus();
        return true;
    case os::WM_MOVE:
        StoreOuterRect(true, false);
        w.Navigation().NotifyNavigator();
        return true;
    case os::WM_SIZE:
        StoreOuterRect(false, true);
        // A minimised window reports size 0; at least 1 keeps later divisions valid.
        m_nClientWidth = std::max(1, int(os::LOWORD(lParam)));
        m_nClientHeight = std::max(1, int(os::HIWORD(lParam)));
        if (wParam == os::SIZE_RESTORED) UpdatePicture();
        w.Navigation().NotifyNavigator();
        return true;
    case os::WM_SETFOCUS: UpdatePicture(); return true;
    case os::WM_PAINT: {
        os::PAINTSTRUCT ps;
        m_hPaintDC = os::BeginPaint(m_hWnd, &ps);
        const os::Point c = ViewPixel();
        Draw(c.x, c.y);
        os::EndPaint(m_hWnd, &ps);
        m_hPaintDC = nullptr;
        return true;
    }
    case os::WM_MOUSEMOVE:
        if (!m_bDragging) {
            os::HCURSOR cursor = HitView(mx, my) ? EngineCursor(kCursorOpenHand) : m_hArrow;
            // The class cursor is changed as well, since the default handling of WM_SETCURSOR
            // would otherwise put the former one back at the next mouse move.
            os::SetClassLongPtr(m_hWnd, os::GCLP_HCURSOR, reinterpret_cast<os::LONG_PTR>(cursor));
            os::SetCursor(cursor);
        } else {
            // Taking off the grab offset keeps the box from jumping to the pointer. Pressed at x =
            // 110 with the centre at 100, the offset is 10; moving to 130 puts the centre at 120.
            Draw(mx - m_nDragDx, my - m_nDragDy);
            ApplyView(mx - m_nDragDx, my - m_nDragDy);
        }
        return true;
    case os::WM_LBUTTONDOWN:
        if (HitView(mx, my)) {
            os::SetCursor(EngineCursor(kCursorGrabHand));
            const os::Point c = ViewPixel();
            m_nDragDx = mx - c.x;
            m_nDragDy = my - c.y;
            // Held for the length of the drag, because the moves draw directly and not through
            // WM_PAINT; button-up releases it.
            if (!m_hPaintDC) m_hPaintDC = os::GetDC(m_hWnd);
            m_bDragging = true;
        } else {
            m_bDragging = false;
        }
        return true;
    case os::WM_LBUTTONUP:
        if (m_bDragging) {
            m_bDragging = false;
            if (m_hPaintDC) os::ReleaseDC(m_hWnd, m_hPaintDC);
            m_hPaintDC = nullptr;
            os::SetCursor(EngineCursor(kCursorOpenHand));
        }
        return true;
    case os::WM_MOUSEWHEEL: {
        // The high word is signed: 0xFF88 must be read as -120, not as 65416.
        const int delta = int16_t(os::HIWORD(wParam));
        const CGePoint c = w.VisibleRect().GetCenter();
        // Saved before the zoom, so that the history gets the view as it was. The zoom is about
        // the view's centre, not the pointer.
        w.PushViewHistory(kHistoryWheel);
        w.ZoomAt(delta > 0 ? kWheelStep : 1.0 / kWheelStep, true, c.x, c.y);
        w.UpdateScrollBars();
        w.Invalidate();
        return true;
    }
    case os::WM_SIZING: {
        auto* r = reinterpret_cast<os::Rect*>(lParam);
        if (!r) return false;
        // The side being dragged is the one corrected, so the opposite side stays put. Dragging
        // the left side to 200 with the right at 300 is 100 wide, and left becomes 300 - 149 =
        // 151.
        const bool leftSide = wParam == os::WMSZ_LEFT || wParam == os::WMSZ_TOPLEFT || wParam == os::WMSZ_BOTTOMLEFT;
        const bool topSide = wParam == os::WMSZ_TOP || wParam == os::WMSZ_TOPLEFT || wParam == os::WMSZ_TOPRIGHT;
        if (r->right - r->left < kMinOuterSize) {
            if (leftSide) r->left = r->right - kMinOuterSize;
            else r->right = r->left + kMinOuterSize;
        }
        if (r->bottom - r->top < kMinOuterSize) {
            if (topSide) r->top = r->bottom - kMinOuterSize;
            else r->bottom = r->top + kMinOuterSize;
        }
        return true;
    }
    default: return false;
    }
}

os::LRESULT DrNavigator::NavigatorWndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    auto* nav = reinterpret_cast<DrNavigator*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    // The object must carry its magic and name this very window; otherwise the message gets
    // default handling.
    if (nav && (nav->m_nMagic != kMagic || nav->m_hWnd != hwnd)) nav = nullptr;
    if (!nav) return os::DefWindowProc(hwnd, message, wParam, lParam);
    if (message == os::WM_NCDESTROY) {
        // The window is gone: the navigator goes with it.
        os::SetWindowLongPtr(hwnd, os::GWLP_USERDATA, 0);
        // With the handle cleared, the destructor does not try to destroy a window that is already
        // going. After the delete, just the parameters may be used.
        nav->m_hWnd = nullptr;
        delete nav;
        return os::DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (nav->OnMessage(message, wParam, lParam)) return 0;
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}
