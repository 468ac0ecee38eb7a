// A picture of the tab strips and the grid drawn under the Qt back-end
// (offscreen), saved into the test build folder for people to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "base/win32/CWvCtrlGrid.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "tabstrip/CWvCtrlTabs.h"

namespace {

class PictureTabs : public CWvCtrlTabs {
public:
    void OnRemoveTab(CWvBaseTab*) override {}
    bool OnCloseTab(CWvBaseTab*) override { return false; }
    bool OnSelectTab(CWvBaseTab*) override { return true; }
    bool OnCloseButton(CWvBaseTab*) override { return false; }
    void OnTabMenu(CWvBaseTab*, os::Point) override {}
    void OnCommand(int) override {}
};

class PictureRow : public CWvTRow {
public:
    PictureRow(const char16_t* name, const char16_t* weight) : name(name), weight(weight) {}
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        const std::u16string& text = column == 1 ? name : weight;
        const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(capacity));
        text.copy(buffer, n);
        buffer[n] = 0;
        return true;
    }
    bool SetText(CWvCtrlGrid*, int32_t, const char16_t*) override { return true; }
    int32_t Compare(CWvTRow* other, int32_t, bool ascending) override {
        const int order = name.compare(static_cast<PictureRow*>(other)->name);
        return (order < 0 ? -1 : order > 0 ? 1 : 0) * (ascending ? 1 : -1);
    }
    std::u16string name, weight;
};

TEST(ControlsPicture, DrawsUnderTheQtBackEnd) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    os::WNDCLASS wc;
    wc.lpfnWndProc = os::DefWindowProc;
    wc.hbrBackground = reinterpret_cast<os::HBRUSH>(static_cast<intptr_t>(os::COLOR_BTNFACE + 1));
    wc.lpszClassName = u"ControlsPicture";
    os::RegisterClass(&wc);
    const os::HWND parent = os::CreateWindowEx(0, u"ControlsPicture", u"Controls", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE,
                                               0, 0, 420, 260, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    const auto module = reinterpret_cast<os::HINSTANCE>(0x3000);

    PictureTabs layouts;
    layouts.SetDefaultMetrics();
    layouts.SetFrame(false);
    for (const char16_t* caption : {u"Model", u"Sheet 1", u"Sheet 2", u"Details", u"Sections", u"Elevations"})
        layouts.AddTab(new CWvBaseTab(layouts.Tabs().Count() + 1, caption, caption, nullptr));
    layouts.Tabs().At(1)->m_modified = 1;
    layouts.Tabs().Last()->m_hover = 1;
    ASSERT_TRUE(layouts.Create(module, 10, 10, 400, parent));
    layouts.Select(layouts.Tabs().First(), false);

    PictureTabs tools;
    tools.m_margin = 0;
    tools.m_tabHeight = 19;
    tools.m_selectedExtra = 1;
    tools.m_fontHeight = 15;
    tools.m_tabsBelow = 1;
    tools.m_closeButtonShown = 0;
    for (const char16_t* caption : {u"Beams", u"Columns", u"Slabs"})
        tools.AddTab(new CWvBaseTab(tools.Tabs().Count() + 1, caption, nullptr, nullptr));
    ASSERT_TRUE(tools.Create(module, 10, 50, 300, parent));
    tools.Select(tools.Tabs().Last(), false);

    CWvCtrlGrid grid;
    grid.AddColumn(1, u"Section", 150, CWvGridColumn::kTextLeft, true);
    grid.AddColumn(2, u"kg/m", 80, CWvGridColumn::kTextRight, false);
    for (auto [name, weight] : {std::pair{u"IPE 200", u"22.4"}, {u"HEB 160", u"42.6"}, {u"UPN 120", u"13.4"},
                                {u"IPE 300", u"42.2"}})
        grid.AddRow(new PictureRow(name, weight));
    ASSERT_TRUE(grid.Create(10, 90, 300, 140, parent, 1200, module));
    grid.SetSortColumn(0);
    grid.Refresh();
    grid.SelectRow(grid.GetRowOfItem(1));
    grid.GetRowOfItem(3)->m_marked = 1;

    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        os::Msg msg;
        while (os::PeekMessage(&msg, nullptr, 0, 0, os::PM_REMOVE)) {
            os::TranslateMessage(&msg);
            os::DispatchMessage(&msg);
        }
    }

    // The window's back buffer with each control's copied in at its place.
    const os::HDC canvas = os::CreateCompatibleDC(nullptr);
    const os::HBITMAP bitmap = os::CreateCompatibleBitmap(canvas, 420, 260);
    const os::HGDIOBJ old = canvas->SelectObject(bitmap);
    const auto copy = [canvas](os::HWND window, os::HWND relativeTo) {
        os::Rect r;
        os::GetWindowRect(window, &r);
        os::Point origin{r.left, r.top};
        os::ScreenToClient(relativeTo, &origin);
        const os::HDC dc = os::GetDC(window);
        canvas->BitBlt(origin.x, origin.y, r.Width(), r.Height(), dc, 0, 0, os::SRCCOPY);
        os::ReleaseDC(window, dc);
    };
    copy(parent, parent);
    copy(layouts.GetWindow(), parent);
    copy(tools.GetWindow(), parent);
    copy(grid.m_list, parent);
    copy(grid.m_header, parent);
    const os::Surface& s = *canvas->GetSurface();
    const QImage image(s.Bits(), s.Width(), s.Height(), static_cast<qsizetype>(s.Stride()), QImage::Format_RGB32);
    EXPECT_TRUE(image.save(QDir(QStringLiteral(FERRO_CONTROLS_PICTURE_DIR)).filePath("controls-test.png")));
    canvas->SelectObject(old);
    os::DeleteDC(canvas);
    os::DeleteObject(bitmap);
    os::Shutdown();
}

}  // namespace
