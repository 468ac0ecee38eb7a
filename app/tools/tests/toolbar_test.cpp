// The framework toolbar: definitions and the button table, the image list
// from bitmap resources (keyed pixels, a missing bitmap), tooltips, and a
// click reaching the owner as message 1026.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/headless.h"
#include "core/os.h"
#include "core/platform.h"
#include "gdi/gdi.h"
#include "tools/CWvCtrlToolbar.h"

namespace tools_test {
namespace {

// Bitmap resources of this program (CMakeLists.txt): 1301 keyed pixels on
// red, 1303 blue; 1302 does not exist.
constexpr int kKeyed = 1301, kMissing = 1302, kBlue = 1303;

// A surface pixel carries red in bits 16-23 and blue in the low byte, while a COLORREF has red
// lowest. The bytes are therefore taken apart and packed again before comparing: 0xFF0000 becomes
// RGB(255, 0, 0). Comparing the raw values would swap red and blue.
os::COLORREF Rgb(uint32_t surfacePixel) {
    return os::RGB((surfacePixel >> 16) & 255, (surfacePixel >> 8) & 255, surfacePixel & 255);
}

TEST(Toolbar, DefinitionsAndTheButtonTable) {
    CTbButtonSet set;
    set.Add(10, u"Ten", 0);
    set.Add(10, u"Second ten", 0);
    set.Add(20, std::u16string(70, u'x').c_str(), 0);
    CWvCtrlToolbar bar;
    bar.SetButtonDefs(&set);
    bar.AddButton(0);  // no separator definition yet
    EXPECT_EQ(bar.count, 0u);
    bar.AddButton(99);
    EXPECT_EQ(bar.count, 0u);
    bar.AddButton(10);
    ASSERT_EQ(bar.count, 1u);
    EXPECT_EQ(std::u16string(bar.tips[0]), u"Ten");  // the first definition wins
    EXPECT_EQ(bar.table[0].idCommand, 10);
    EXPECT_EQ(bar.table[0].fsState, os::TBSTATE_ENABLED);
    // The definition's text has 70 characters and the tip keeps the first 63 of them.
    bar.AddButton(20);
    EXPECT_EQ(std::u16string(bar.tips[1]), std::u16string(63, u'x'));
    // This definition is added after SetButtonDefs, yet AddButton(0) finds it, so the bar looks in
    // the set itself and not in a snapshot of it. Neither the text nor the bitmap number matters
    // for id 0: the entry becomes a separator with an empty tip.
    set.Add(0, u"ignored", 300);
    bar.AddButton(0);
    EXPECT_EQ(bar.table[2].fsStyle, os::TBSTYLE_SEP);
    EXPECT_EQ(std::u16string(bar.tips[2]), u"");
    // Three entries are already in the table, so 101 more would make 104; the table stops at 100
    // and further calls add nothing.
    for (int i = 0; i < 101; ++i) bar.AddButton(10);
    EXPECT_EQ(bar.count, 100u);
    // Setting definitions, even the same set again, empties the table: the count drops to 0 and
    // the old entries are zeroed.
    bar.SetButtonDefs(&set);
    EXPECT_EQ(bar.count, 0u);
    EXPECT_EQ(bar.table[0].idCommand, 0);
}

TEST(Toolbar, ImageListKeysTheGreyAndKeepsEachPictureInItsPlace) {
    os::headless::Session session;
    CTbButtonSet set;
    set.Add(1, u"keyed", kKeyed);
    set.Add(2, u"missing", kMissing);
    set.Add(3, u"blue", kBlue);
    // A missing bitmap gets an empty picture, so the blue one stays third.
    EXPECT_FALSE(CWvCtrlToolbar::BuildImageList(&set, nullptr));
    ASSERT_NE(set.imageList, nullptr);
    EXPECT_EQ(os::ImageList_GetImageCount(set.imageList), 3);
    // Image indices follow the order of the definitions, 0, 1, 2, with the missing bitmap's entry
    // counted too.
    int index = 0;
    for (CWvObject* o = set.buttons.GetHead(); o; o = o->m_next)
        EXPECT_EQ(static_cast<CTbButton*>(o)->imageIndex, index++);
    const os::COLORREF face = os::GetSysColor(os::COLOR_BTNFACE);
    const auto keyed = os::ui::ImageListPicture(set.imageList, 0, nullptr);
    ASSERT_TRUE(keyed);
    // Two colours are keyed and show the button face. The match is exact: white at (2, 0) and
    // (192, 192, 193) at (3, 0), one step away in blue, keep their own colours.
    EXPECT_EQ(Rgb(keyed->Get(0, 0)), face);  // (192, 192, 192)
    EXPECT_EQ(Rgb(keyed->Get(1, 0)), face);  // (255, 254, 253)
    EXPECT_EQ(Rgb(keyed->Get(2, 0)), os::RGB(255, 255, 255));
    EXPECT_EQ(Rgb(keyed->Get(3, 0)), os::RGB(192, 192, 193));
    EXPECT_EQ(Rgb(keyed->Get(8, 8)), os::RGB(255, 0, 0));
    EXPECT_EQ(Rgb(os::ui::ImageListPicture(set.imageList, 1, nullptr)->Get(5, 5)), face);
    EXPECT_EQ(Rgb(os::ui::ImageListPicture(set.imageList, 2, nullptr)->Get(5, 5)), os::RGB(0, 0, 255));
    EXPECT_EQ(os::ImageList_GetBkColor(set.imageList), os::RGB(192, 192, 192));

    // The same set without the missing bitmap returns true, so the earlier false came from that
    // bitmap alone.
    CTbButtonSet complete;
    complete.Add(1, u"keyed", kKeyed);
    complete.Add(3, u"blue", kBlue);
    EXPECT_TRUE(CWvCtrlToolbar::BuildImageList(&complete, nullptr));
}

// A window procedure is a plain function without an object, so the recorded commands are static.
// They outlast a single check, which is why the list is cleared before each one.
struct Owner {
    static inline std::vector<std::pair<os::WPARAM, os::LPARAM>> commands;
    static os::LRESULT Proc(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp) {
        if (msg == kToolbarCommandMessage) commands.push_back({wp, lp});
        return os::DefWindowProc(hwnd, msg, wp, lp);
    }
};

TEST(Toolbar, AClickReachesTheOwnerAndTheTooltipComesFromTheTable) {
    os::headless::Session session;
    os::WNDCLASS host;
    host.lpfnWndProc = &Owner::Proc;
    host.lpszClassName = u"ToolbarOwner";
    os::RegisterClass(&host);
    os::HWND owner =
        os::CreateWindowEx(0, u"ToolbarOwner", u"", os::WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    CTbButtonSet set;
    set.Add(0, u"", 0);
    set.Add(32792, u"Open File", kKeyed);
    set.Add(117, u"Open DXF File", kBlue);
    CWvCtrlToolbar::BuildImageList(&set, nullptr);
    CWvCtrlToolbar bar;
    bar.SetButtonDefs(&set);
    // The order here fixes the button indices used below: 32792 is button 0, the separator 1 and
    // 117 button 2.
    for (int64_t id : {32792, 0, 117}) bar.AddButton(id);
    ASSERT_NE(bar.Create(nullptr, owner), nullptr);
    EXPECT_EQ(bar.height, 26);
    // A second Create returns the existing window and makes no new one.
    EXPECT_EQ(bar.Create(nullptr, owner), bar.window);
    EXPECT_EQ(os::SendMessage(bar.control, os::TB_BUTTONCOUNT, 0, 0), 3);

    os::Rect third{};
    ASSERT_TRUE(os::SendMessage(bar.control, os::TB_GETITEMRECT, 2, reinterpret_cast<os::LPARAM>(&third)));
    Owner::commands.clear();
    // The click goes to the middle of the third button, and pumping lets queued messages arrive
    // before the commands are counted.
    os::headless::Click(bar.control, (third.left + third.right) / 2, (third.top + third.bottom) / 2);
    os::headless::PumpMessages();
    ASSERT_EQ(Owner::commands.size(), 1u);
    EXPECT_EQ(Owner::commands[0].first, 117u);
    EXPECT_EQ(Owner::commands[0].second, 0);

    os::NMTTDISPINFO info{};
    info.hdr.code = os::TTN_GETDISPINFOW;
    info.hdr.idFrom = 117;
    os::SendMessage(bar.window, os::WM_NOTIFY, 0, reinterpret_cast<os::LPARAM>(&info));
    EXPECT_EQ(std::u16string(info.lpszText), u"Open DXF File");
    // The structure is reused and still points to the previous text, so the null result shows that
    // an unknown id clears the pointer.
    info.hdr.idFrom = 5;
    os::SendMessage(bar.window, os::WM_NOTIFY, 0, reinterpret_cast<os::LPARAM>(&info));
    EXPECT_EQ(info.lpszText, nullptr);

    // ResetButtons leaves exactly the table; an empty table, none.
    bar.Refresh(bar.control);
    // Refresh adds the table's three buttons to the three already in the control, which gives 6.
    EXPECT_EQ(os::SendMessage(bar.control, os::TB_BUTTONCOUNT, 0, 0), 6);
    bar.ResetButtons();
    EXPECT_EQ(os::SendMessage(bar.control, os::TB_BUTTONCOUNT, 0, 0), 3);
    bar.SetButtonDefs(&set);
    bar.ResetButtons();
    EXPECT_EQ(os::SendMessage(bar.control, os::TB_BUTTONCOUNT, 0, 0), 0);
    EXPECT_EQ(bar.height, 0);

    // A toolbar that goes before its windows leaves them to the default procedure.
    auto early = std::make_unique<CWvCtrlToolbar>();
    early->SetButtonDefs(&set);
    early->AddButton(117);
    os::HWND outer = early->Create(nullptr, owner);
    ASSERT_NE(outer, nullptr);
    early.reset();
    Owner::commands.clear();
    os::SendMessage(outer, os::WM_COMMAND, 117, 0);
    EXPECT_TRUE(Owner::commands.empty());
    // Destroying the owner also destroys the toolbar windows created under it, while bar, set and
    // the session still exist.
    os::DestroyWindow(owner);
}

}  // namespace
}  // namespace tools_test
