// Edit-control readers, text conversions, named colours and bitmap helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/constants.h"
#include "core/headless.h"
#include "core/window.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "graphics/window/BitmapUtilities.h"
#include "graphics/window/WindowText.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/script.h"

namespace {

class WindowTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::script::Reset();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        os::RegisterStandardControls();
        edit = os::CreateWindowEx(0, u"EDIT", u"", os::WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override {
        os::DestroyWindow(edit);
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
    }
    int Int(const std::u16string& text) {
        os::SetWindowText(edit, text.c_str());
        return GetWindowInt(edit);
    }
    double Double(const std::u16string& text) {
        os::SetWindowText(edit, text.c_str());
        return GetWindowDouble(edit);
    }

    os::headless::Session session;
    os::HWND edit = nullptr;
};

TEST_F(WindowTextTest, IntegersReadLikeTheCConversion) {
    const struct {
        std::u16string text;
        int value;
    } cases[] = {{u"  -42", -42},
                 {u"+7x", 7},
                 {u"x7", 0},
                 {u"99999999999", 2147483647},
                 {u"-99999999999", -2147483647 - 1},
                 {u"12abc", 12},
                 {u"", 0},
                 {u"\t3", 3},
                 {u"-", 0}};
    for (const auto& c : cases) EXPECT_EQ(Int(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    // 200 digits: only the first 126 are read, so 125 zeros and a one give 1
    // and the digits after them are not seen.
    std::u16string longText(125, u'0');
    longText += u'1';
    longText += std::u16string(74, u'9');
    EXPECT_EQ(Int(longText), 1);
}

TEST_F(WindowTextTest, DoublesUseThePointWhateverTheLocale) {
    const struct {
        std::u16string text;
        double value;
    } cases[] = {{u"1e3", 1000.0}, {u"2,5", 2.0},        {u"", 0.0},    {u"3.5 m", 3.5},    {u" -0.25", -0.25},
                 {u"0x10", 16.0},  {u"1e999", INFINITY}, {u"abc", 0.0}, {u"2.5\u00b2", 2.5}};
    for (const auto& c : cases) EXPECT_EQ(Double(c.text), c.value);
    EXPECT_TRUE(std::isnan(Double(u"NaN")));
    std::u16string longText(125, u'0');
    longText += u"1";
    longText += std::u16string(74, u'7');
    EXPECT_EQ(Double(longText), 1.0);
}

TEST_F(WindowTextTest, Utf8TextsOfWindowsAndMalformedInput) {
    os::SetWindowText(edit, u"M\u00fc \U0001F600");
    EXPECT_EQ(GetWindowTextUtf8(edit), "M\xc3\xbc \xf0\x9f\x98\x80");
    os::SetWindowText(edit, std::u16string(600, u'a').c_str());
    EXPECT_EQ(GetWindowTextUtf8(edit).size(), 510u);
    os::SetWindowText(edit, u"");
    EXPECT_EQ(GetWindowTextUtf8(edit), "");

    EXPECT_EQ(Utf8ToWide("\xf0\x9f\x98\x80"), u"\U0001F600");
    EXPECT_EQ(WideToUtf8String(Utf8ToWide("a\xe2\x82\xac")), "a\xe2\x82\xac");
    // Broken sequences, overlong forms, encoded surrogates and unpaired
    // surrogates become U+FFFD instead of failing.
    EXPECT_EQ(Utf8ToWide("a\xff"
                         "b"),
              u"a\ufffdb");
    EXPECT_EQ(Utf8ToWide("a\xe2\x82"), u"a\ufffd");
    EXPECT_EQ(Utf8ToWide("\xc0\xaf"), u"\ufffd\ufffd");
    EXPECT_EQ(Utf8ToWide("\xed\xa0\x80"), u"\ufffd");
    EXPECT_EQ(WideToUtf8String(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x\xef\xbf\xbdy");
    EXPECT_EQ(WideToUtf8String(std::u16string(1, char16_t(0xDC00))), "\xef\xbf\xbd");
}

TEST(TextConversionsTest, LocaleTextsCaseAndFiles) {
    char* narrow = WideToNarrowAlloc(u"caf\u00e9\u20acx");
    EXPECT_STREQ(narrow, "caf\xe9");  // ends at the first character beyond 255
    delete[] narrow;
    char16_t* wide = NarrowToWideAlloc("\xe9t\xe9");
    EXPECT_EQ(std::u16string(wide), u"\u00e9t\u00e9");
    delete[] wide;

    EXPECT_TRUE(EqualsNoCase(u"PDF", u"pdf"));
    EXPECT_FALSE(EqualsNoCase(u"pdf", u"pdf "));
    EXPECT_FALSE(EqualsNoCase(u"", u"a"));

    std::uint8_t pixels[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    SwapPixelRedBlue(pixels, 9);
    EXPECT_EQ(std::vector<int>(pixels, pixels + 9), (std::vector<int>{3, 2, 1, 4, 7, 6, 5, 8, 9}));
    SwapPixelRedBlue(pixels, -4);

    const std::string path = ::testing::TempDir() + "media_delete_me";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_EQ(DeleteFileIfPresent(path), 0);
    EXPECT_FALSE(FileExists(path.c_str()));
    EXPECT_NE(DeleteFileIfPresent(path), 0);
}

TEST(NamedColourTest, EntriesAsComponentsAndColourReference) {
    std::uint8_t r = 9, g = 9, b = 9;
    std::string name;
    EXPECT_EQ(PaletteColourToRgb(0, &r, &g, &b, &name), 0u);
    EXPECT_EQ(name, "black (Safe 16 SVG Hex3)");
    EXPECT_EQ(r + g + b, 0);
    EXPECT_EQ(PaletteColourToRgb(1109, &r, &g, &b, &name), 0u);
    EXPECT_EQ(name, "black (Safe 16 SVG Hex3)");
    EXPECT_EQ(PaletteColourToRgb(81, &r, &g, &b, &name), 0x384017u);
    EXPECT_EQ(std::vector<int>({r, g, b}), (std::vector<int>{23, 64, 56}));
    for (int i : {67, 500, 1108, 1116}) {
        const std::uint32_t colour = PaletteColourToRgb(i, &r, &g, &b, &name);
        EXPECT_EQ(colour, b * 65536u + g * 256u + r);
        EXPECT_FALSE(name.empty());
    }
}

TEST_F(WindowTextTest, BitmapsCopiedAndShrunk) {
    os::HDC screen = os::GetDC(nullptr);
    os::HBITMAP big = os::CreateCompatibleBitmap(screen, 500, 300);
    os::HDC paint = os::CreateCompatibleDC(screen);
    os::HBITMAP old = paint->SelectObject(big);
    os::HBRUSH red = os::CreateSolidBrush(os::RGB(255, 0, 0));
    os::Rect corner{0, 0, 10, 10};
    paint->FillRect(&corner, red);
    paint->SelectObject(old);

    os::HBITMAP part = CopyBitmapRect(os::Rect{0, 0, 400, 280}, big);
    ASSERT_NE(part, nullptr);
    os::BITMAP record;
    ASSERT_NE(os::GetObject(part, sizeof record, &record), 0);
    EXPECT_EQ(record.bmWidth, 400);
    EXPECT_EQ(record.bmHeight, 280);
    paint->SelectObject(part);
    EXPECT_EQ(paint->GetPixel(5, 5), os::RGB(255, 0, 0));
    EXPECT_EQ(paint->GetPixel(15, 5), os::RGB(0, 0, 0));
    paint->SelectObject(old);

    os::DcRecording recording;
    os::HBITMAP target = os::CreateCompatibleBitmap(screen, 300, 300);
    os::SetRecorderForNewDcs(&recording);
    os::HDC dc = os::CreateCompatibleDC(screen);
    os::SetRecorderForNewDcs(nullptr);
    os::HBITMAP oldTarget = dc->SelectObject(target);
    EXPECT_TRUE(StretchDrawBitmap(dc, big, 2.0, 30, 80, 401, 280));
    auto blits = recording.Of(os::DcOp::StretchBlt);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0]->rect.left, 30);
    EXPECT_EQ(blits[0]->rect.top, 80);
    EXPECT_EQ(blits[0]->rect.right - blits[0]->rect.left, 200);
    EXPECT_EQ(blits[0]->rect.bottom - blits[0]->rect.top, 140);
    EXPECT_EQ(dc->GetPixel(32, 82), os::RGB(255, 0, 0));

    // A bitmap without a record: one warning, nothing drawn.
    recording.Clear();
    os::script::on(u"Error")
        .run([](os::HWND box) { EXPECT_EQ(os::GetDlgItemTextString(box, os::kMessageBoxText), u"Get object failed"); })
        .click(os::IDOK);
    EXPECT_FALSE(StretchDrawBitmap(dc, nullptr, 1.0, 0, 0, 10, 10));
    EXPECT_TRUE(recording.Of(os::DcOp::StretchBlt).empty());
    // A factor of 0 gives no size: the blit fails.
    os::script::on(u"Error").click(os::IDOK);
    EXPECT_FALSE(StretchDrawBitmap(dc, big, 0.0, 0, 0, 10, 10));

    dc->SelectObject(oldTarget);
    os::DeleteDC(dc);
    os::DeleteDC(paint);
    os::DeleteObject(red);
    os::DeleteObject(part);
    os::DeleteObject(big);
    os::DeleteObject(target);
    os::ReleaseDC(nullptr, screen);
}

}  // namespace
