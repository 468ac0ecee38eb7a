// The engine's Win32 helpers on the headless platform layer: dialog texts,
// markers drawn on a memory device context, resource bitmaps with and
// without the transparent blit, and help.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "base/win32/Win32Helpers.h"
#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

// Draws with the helpers on a small white bitmap and reads the pixels back. Outlines come from the
// black pen and fillings from the red brush, so a pixel's colour tells which tool set it. Where a
// shape must match exactly, the full set of pixels in one colour is compared, which also catches
// strays; elsewhere a few telling points are enough. The remaining tests format text into a child
// window and ask for help that is unavailable.
constexpr os::COLORREF kWhite = os::RGB(255, 255, 255);
constexpr os::COLORREF kBlack = os::RGB(0, 0, 0);
constexpr os::COLORREF kRed = os::RGB(255, 0, 0);

// A white memory device context with a black pen and a red brush.
class Canvas {
public:
    explicit Canvas(int width = 24, int height = 24) : m_width(width), m_height(height) {
        dc = os::CreateCompatibleDC(nullptr);
        m_bitmap = os::CreateCompatibleBitmap(dc, width, height);
        // The bitmap must be selected before anything is drawn, and the previous one is kept for
        // the destructor. No pen is selected, since a new device context starts with a black one.
        m_oldBitmap = dc->SelectObject(m_bitmap);
        const os::Rect all{0, 0, width, height};
        dc->FillRect(&all, static_cast<os::HBRUSH>(os::GetStockObject(os::WHITE_BRUSH)));
        m_brush = os::CreateSolidBrush(kRed);
        m_oldBrush = dc->SelectObject(m_brush);
    }
    // The original objects go back in first, because a GDI object must not be deleted while it is
    // selected into a device context.
    ~Canvas() {
        dc->SelectObject(m_oldBrush);
        dc->SelectObject(m_oldBitmap);
        os::DeleteDC(dc);
        os::DeleteObject(m_brush);
        os::DeleteObject(m_bitmap);
    }
    // A copy would delete the same handles a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Pixels Of(os::COLORREF color) const {
        Pixels p;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (dc->GetPixel(x, y) == color) p.insert({x, y});
        return p;
    }

    os::HDC dc;

private:
    int m_width, m_height;
    os::HBITMAP m_bitmap;
    os::HGDIOBJ m_oldBitmap;
    os::HBRUSH m_brush;
    os::HGDIOBJ m_oldBrush;
};

// The pixels of a closed outline of the box (l, t)-(r, b), edges included.
Pixels Ring(int l, int t, int r, int b) {
    // A set keeps each shared corner once: Ring(8, 8, 12, 12) holds 4 * 5 - 4 = 16 pixels.
    Pixels p;
    for (int x = l; x <= r; ++x) p.insert({x, t}), p.insert({x, b});
    for (int y = t; y <= b; ++y) p.insert({l, y}), p.insert({r, y});
    return p;
}

class Win32HelpersTest : public ::testing::Test {
protected:
    // Outlives the canvases, which are locals of the test bodies and release their GDI objects
    // before the fixture is destroyed.
    os::headless::Session session;
};

TEST_F(Win32HelpersTest, CrossMarkerReachesOnePixelFurtherRightAndDown) {
    Canvas c;
    DrawCrossMarker(c.dc, {10, 10}, 3);
    Pixels expected;
    // GDI lines leave out their end point, so a line to 13 would stop at 12. The arms must cover 7
    // to 13, both ends included.
    for (int i = 7; i <= 13; ++i) expected.insert({i, 10}), expected.insert({10, i});
    EXPECT_EQ(c.Of(kBlack), expected);
}

TEST_F(Win32HelpersTest, SquareMarkerOfHalfSizeZeroSetsOnePixelInThePenColour) {
    Canvas c;
    const os::HPEN red = os::CreatePen(os::PS_SOLID, 1, kRed);
    const os::HPEN old = c.dc->SelectObject(red);
    DrawSquareMarker(c.dc, {5, 6}, 0, true);
    EXPECT_EQ(c.Of(kRed), (Pixels{{5, 6}}));
    EXPECT_EQ(c.Of(kBlack).size(), 0u);
    // The old pen has to be selected again before the red one can be deleted.
    c.dc->SelectObject(old);
    os::DeleteObject(red);
}

TEST_F(Win32HelpersTest, SquareMarkerOutlineAndFill) {
    Canvas outline;
    DrawSquareMarker(outline.dc, {10, 10}, 2, false);
    EXPECT_EQ(outline.Of(kBlack), Ring(8, 8, 12, 12));
    EXPECT_TRUE(outline.Of(kRed).empty());

    Canvas filled;
    DrawSquareMarker(filled.dc, {10, 10}, 2, true);
    EXPECT_EQ(filled.Of(kBlack), Ring(8, 8, 12, 12));
    // The outline runs from 8 to 12, which leaves 9 to 11 each way inside it: 3 x 3 = 9 red
    // pixels.
    EXPECT_EQ(filled.Of(kRed).size(), 9u);
    EXPECT_EQ(filled.dc->GetPixel(10, 10), kRed);
}

TEST_F(Win32HelpersTest, DiamondAndCircleMarkersTouchTheirFourPoints) {
    for (const bool filled : {false, true}) {
        Canvas diamond;
        DrawDiamondMarker(diamond.dc, {10, 10}, 3, filled);
        for (const Pixel& p : {Pixel{7, 10}, Pixel{10, 7}, Pixel{13, 10}, Pixel{10, 13}})
            EXPECT_EQ(diamond.dc->GetPixel(p.first, p.second), kBlack) << filled;
        // The centre shows whether the brush was used: red when filled, untouched white otherwise.
        EXPECT_EQ(diamond.dc->GetPixel(10, 10), filled ? kRed : kWhite);
        EXPECT_EQ(diamond.dc->GetPixel(14, 10), kWhite);

        Canvas circle;
        DrawCircleMarker(circle.dc, {10, 10}, 3, filled);
        for (const Pixel& p : {Pixel{7, 10}, Pixel{10, 7}, Pixel{13, 10}, Pixel{10, 13}})
            EXPECT_EQ(circle.dc->GetPixel(p.first, p.second), kBlack) << filled;
        EXPECT_EQ(circle.dc->GetPixel(10, 10), filled ? kRed : kWhite);
        // The first four points lie one pixel beyond the radius. The last, (7, 7), is the corner
        // of the bounding box, which a square would have coloured.
        for (const Pixel& p : {Pixel{6, 10}, Pixel{14, 10}, Pixel{10, 6}, Pixel{10, 14}, Pixel{7, 7}})
            EXPECT_EQ(circle.dc->GetPixel(p.first, p.second), kWhite) << filled;
    }
}

TEST_F(Win32HelpersTest, ThickRectangleIsThreeOutlinesAtOffsetsMinusOneToOne) {
    Canvas c;
    DrawThickRectangle(c.dc, os::Rect{5, 5, 15, 12});
    // The outermost outline is one pixel larger on each side; with the two below it forms an
    // unbroken band three pixels wide.
    Pixels expected = Ring(4, 4, 16, 13);
    for (const Pixel& p : Ring(5, 5, 15, 12)) expected.insert(p);
    for (const Pixel& p : Ring(6, 6, 14, 11)) expected.insert(p);
    EXPECT_EQ(c.Of(kBlack), expected);
}

TEST_F(Win32HelpersTest, ResourceBitmapWithAndWithoutTheTransparentBlit) {
    // Resource 310 of this program: 4 x 2, magenta where the background shows.
    const os::COLORREF magenta = os::RGB(255, 0, 255);
    {
        Canvas c;
        // The bitmap's top left pixel lands on (2, 3), so its second column is read at x = 3.
        EXPECT_EQ(DrawResourceBitmap(nullptr, c.dc, 2, 3, 310, 4, 2, magenta), 1);
        EXPECT_EQ(c.dc->GetPixel(2, 3), kRed);
        EXPECT_EQ(c.dc->GetPixel(3, 3), kWhite);  // keyed out
        EXPECT_EQ(c.dc->GetPixel(5, 3), os::RGB(0, 0, 255));
        EXPECT_EQ(c.dc->GetPixel(2, 4), kWhite);
        EXPECT_EQ(c.dc->GetPixel(3, 4), os::RGB(0, 255, 0));
    }
    {
        // A system without the transparent blit still draws the bitmap: a plain copy.
        const TransparentBltFunction system = BindTransparentBlt();
        SetTransparentBltBinding(nullptr);
        Canvas c;
        EXPECT_EQ(DrawResourceBitmap(nullptr, c.dc, 2, 3, 310, 4, 2, magenta), 1);
        EXPECT_EQ(c.dc->GetPixel(3, 3), magenta);
        EXPECT_EQ(c.dc->GetPixel(2, 3), kRed);
        // So does a blit that fails.
        SetTransparentBltBinding([](os::HDC, int, int, int, int, os::HDC, int, int, int, int, os::UINT) -> os::BOOL {
            return false;
        });
        // Drawn away from the first copy, so the magenta read at (11, 10) can only come from this
        // call.
        EXPECT_EQ(DrawResourceBitmap(nullptr, c.dc, 10, 10, 310, 4, 2, magenta), 1);
        EXPECT_EQ(c.dc->GetPixel(11, 10), magenta);
        SetTransparentBltBinding(system);
    }
    {
        Canvas c;
        // The binding is restored by now, so it is the missing key colour alone that lets the
        // magenta through.
        EXPECT_EQ(DrawResourceBitmap(nullptr, c.dc, 2, 3, 310, 4, 2, kNoTransparentColor), 1);
        EXPECT_EQ(c.dc->GetPixel(3, 3), magenta);
        // Neither id 0 nor 311 yields a bitmap: the result is 0 and the canvas stays white.
        EXPECT_EQ(DrawResourceBitmap(nullptr, c.dc, 0, 0, 0, 4, 2, magenta), 0);
        EXPECT_EQ(DrawResourceBitmap(nullptr, c.dc, 0, 0, 311, 4, 2, magenta), 0);
        EXPECT_EQ(c.dc->GetPixel(0, 0), kWhite);
    }
}

os::LRESULT PlainProc(os::HWND h, os::UINT m, os::WPARAM w, os::LPARAM l) { return os::DefWindowProc(h, m, w, l); }

TEST_F(Win32HelpersTest, SetDlgItemTextFFormatsIntoTheItem) {
    os::WNDCLASS wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = u"HelperPlain";
    ASSERT_NE(os::RegisterClass(&wc), 0);
    const os::HWND dialog = os::CreateWindowEx(0, u"HelperPlain", u"", os::WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                               nullptr, nullptr, nullptr, nullptr);
    // The child's id, 102, is what the helper uses to find the item in its parent.
    const os::HWND item = os::CreateWindowEx(0, u"HelperPlain", u"", os::WS_CHILD, 0, 0, 50, 20, dialog,
                                             os::ChildId(102), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(SetDlgItemTextF(dialog, 102, u"%d x %.2f %s", 3, 2.5, u"m"));
    EXPECT_EQ(os::GetWindowTextString(item), u"3 x 2.50 m");
    // An empty text also returns false, although the item is cleared, so the result alone does not
    // tell this case from a missing item.
    EXPECT_FALSE(SetDlgItemTextF(dialog, 102, u"%s", u""));
    EXPECT_EQ(os::GetWindowTextString(item), u"");
    EXPECT_FALSE(SetDlgItemTextF(dialog, 999, u"lost"));  // no such item

    // The text is cut at 32,031 characters.
    std::u16string longText(40000, u'a');
    // Cutting the text does not count as a failure; the result is still true.
    EXPECT_TRUE(SetDlgItemTextF(dialog, 102, u"%s", longText.c_str()));
    EXPECT_EQ(os::GetWindowTextLength(item), 32031);
}

TEST_F(Win32HelpersTest, HelpIsUnavailableAndNotRetried) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ShowHelpTopic(u"/opt/draftel/Draftel.chm::/default.htm"));
    // A different topic, so the silence of the second call does not depend on asking for the same
    // page again.
    EXPECT_FALSE(ShowHelpTopic(u"/opt/draftel/Draftel.chm::/line.htm"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // When the first newline is also the last character, no second line can have followed it.
    EXPECT_EQ(said.find('\n'), said.size() - 1);  // said once
}

}  // namespace
