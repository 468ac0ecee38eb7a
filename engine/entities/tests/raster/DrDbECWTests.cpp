/*
 * Tests the ECW picture entity and the loading of its library against small fake libraries, so no
 * real decoder is needed. The binding and the message hook are shared by the whole process; the
 * fixture therefore resets both around each test. A test binds a library first, then opens a
 * picture, then draws it or changes it. The fake counts its calls and keeps the last requested
 * window, which Stats reads back, while Canvas gives a bitmap whose pixels show which cells were
 * drawn where.
 */
#include "entities/DrEntitiesHooks.h"
#include "entities/raster/DrDbECW.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "RasterEntityTestSupport.h"
#include "core/headless.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/raster/EcwLibrary.h"
#include "entities/raster/RasterCreate.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

// The hook is given a plain function, which can't carry state, so the messages gather in a global
// that SetUp empties.
std::vector<std::u16string> g_messages;
void Collect(const char16_t* text) { g_messages.push_back(text); }

// The fake library's record of the last window and the calls made.
struct FakeStats {
    // The fake fills these through one pointer to the first field, so their order and type must
    // match what it writes. The first four are inclusive cell bounds: 1000 columns read in full
    // give c1 = 999.
    uint32_t c0, r0, c1, r1, w, h, bands, lines, closes, opens;
};

class EcwTest : public RasterEntityFixture {
protected:
    // Starts each test with no library bound, whatever an earlier one left behind.
    void SetUp() override {
        RasterEntityFixture::SetUp();
        UnbindEcwLibrary();
        g_messages.clear();
        EntitiesHooks().ecwMessage = &Collect;
    }
    // The base is torn down before the library is unbound, so that anything it releases can still
    // call into the library.
    void TearDown() override {
        RasterEntityFixture::TearDown();
        UnbindEcwLibrary();
        EntitiesHooks().ecwMessage = nullptr;
    }
    // Looks the function up in the bound library, so a test must bind one first. Without that
    // function the counts stay zero.
    FakeStats Stats() {
        FakeStats s{};
        auto* fn = reinterpret_cast<void (*)(uint32_t*)>(dlsym(GetEcwBinding().handle, "FakeEcwStats"));
        if (fn) fn(&s.c0);
        return s;
    }
    // Called just before the step under test, so that the counts cover that step alone.
    void ResetStats() {
        auto* fn = reinterpret_cast<void (*)()>(dlsym(GetEcwBinding().handle, "FakeEcwReset"));
        if (fn) fn();
    }
};

// A white memory DC.
struct Canvas {
    os::HDC dc;
    os::HBITMAP bitmap;
    os::HGDIOBJ old;
    // The bitmap has to be selected before the fill, since PatBlt paints into the selected one.
    // White marks the pixels a drawing left untouched.
    Canvas(int w, int h) {
        dc = os::CreateCompatibleDC(nullptr);
        bitmap = os::CreateCompatibleBitmap(dc, w, h);
        old = dc->SelectObject(bitmap);
        dc->PatBlt(0, 0, w, h, os::WHITENESS);
    }
    // The old bitmap goes back first, because GDI can't delete a bitmap that is still selected
    // into a DC.
    ~Canvas() {
        dc->SelectObject(old);
        os::DeleteDC(dc);
        os::DeleteObject(bitmap);
    }
};

TEST_F(EcwTest, BindingNeedsAllFiveFunctionsAndNamesTheMissingOne) {
    // A file that can't be opened fails without a message; messages are for functions missing from
    // a library that did open.
    EXPECT_FALSE(BindEcwLibrary("/nonexistent/libNCSEcw.so"));
    EXPECT_TRUE(g_messages.empty());
    EXPECT_FALSE(IsEcwUsable());
    EXPECT_EQ(std::u16string(EcwNotSupportedText()),
              u"ECW is not supported,\nprobably file NCSEcw.dll is missed in Draftel directory");

    EXPECT_FALSE(BindEcwLibrary(FAKE_ECW_PARTIAL_LIBRARY));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], u"Can't find function 'NCSSetFileView'");
    EXPECT_NE(GetEcwBinding().handle, nullptr);  // the library stays open
    // Even a failed binding keeps its handle, and a held handle blocks the next binding until
    // UnbindEcwLibrary releases it.
    EXPECT_FALSE(BindEcwLibrary(FAKE_ECW_LIBRARY));  // a library is already held
    UnbindEcwLibrary();
    EXPECT_EQ(GetEcwBinding().handle, nullptr);

    EXPECT_TRUE(BindEcwLibrary(FAKE_ECW_LIBRARY));
    EXPECT_TRUE(IsEcwUsable());
}

TEST_F(EcwTest, OpeningPlacesThePictureFromTheFileInformation) {
    EXPECT_EQ(AddECW(block.get(), u"plan.ecw"), nullptr);  // no library yet
    ASSERT_TRUE(BindEcwLibrary(FAKE_ECW_LIBRARY));
    EXPECT_EQ(AddECW(block.get(), u"xmissing.ecw"), nullptr);
    DrDbECW* ecw = AddECW(block.get(), u"plan.ecw");
    ASSERT_NE(ecw, nullptr);
    EXPECT_TRUE(ecw->HasView());
    // The place follows from the file's origin and cell size: 1000 x 500 cells of 0.5 cover 500 x
    // 250 units, so the right edge lies at 600 and the top at 900.
    EXPECT_EQ(ecw->GetLeft(), 100);
    EXPECT_EQ(ecw->GetBottom(), 650);
    EXPECT_EQ(ecw->GetWidth(), 500);
    EXPECT_EQ(ecw->GetHeight(), 250);
    EXPECT_EQ(ecw->GetPixelSizeX(), 0.5);
    EXPECT_EQ(ecw->GetPixelSizeY(), 0.5);
    EXPECT_EQ(ecw->GetBands(), 3);
    EXPECT_EQ(std::u16string(ecw->GetDatum()), u"WGS84");
    EXPECT_EQ(std::u16string(ecw->GetProjection()), u"TRANSVERSE_MERC");  // 15 characters
    EXPECT_EQ(ecw->GetExtents().xmax, 600);
    char16_t out[64];
    ASSERT_TRUE(ecw->GetPropText(2, out, 64));
    EXPECT_EQ(std::u16string(out), u"1000 x 500 x 3");

    // An unreadable information record leaves the view but no place.
    DrDbECW other(block.get(), 0);
    // The result and HasView answer different questions: here the file was opened, yet its
    // information could not be read.
    EXPECT_FALSE(other.OpenView(u"noinfo.ecw", nullptr));
    EXPECT_TRUE(other.HasView());
    EXPECT_EQ(other.GetColumns(), 0);
}

TEST_F(EcwTest, WholeTargetReadsEveryCellAtMostAtTheCellCount) {
    ASSERT_TRUE(BindEcwLibrary(FAKE_ECW_LIBRARY));
    DrDbECW* ecw = AddECW(block.get(), u"plan.ecw");
    ASSERT_NE(ecw, nullptr);
    os::headless::Session session;
    Canvas canvas(200, 200);
    ResetStats();
    // The target is given by its left pixel, bottom pixel, width and height, so 10, 59, 100, 50
    // covers x 10 to 109 and y 10 to 59. The last two numbers are the columns and rows of the
    // picture.
    ASSERT_TRUE(DrDbECW::DrawView(ecw->GetView(), canvas.dc, nullptr, 10, 59, 100, 50, 1000, 500));
    FakeStats s = Stats();
    EXPECT_EQ(s.c0, 0u);
    EXPECT_EQ(s.c1, 999u);
    EXPECT_EQ(s.r0, 0u);
    EXPECT_EQ(s.r1, 499u);
    EXPECT_EQ(s.w, 100u);
    EXPECT_EQ(s.h, 50u);
    EXPECT_EQ(s.bands, 3u);
    EXPECT_EQ(s.lines, 50u);
    // The top-left target pixel shows cell (0, 0), the bottom-right one the
    // last cells sampled.
    EXPECT_EQ(canvas.dc->GetPixel(10, 10), os::RGB(7, 0, 0));
    // The fake colours a cell by its row in green and its column in blue, both modulo 256. At a
    // tenth of the size the last pixel samples column 99 * 10 = 990 and row 49 * 10 = 490.
    EXPECT_EQ(canvas.dc->GetPixel(109, 59), os::RGB(7, 490 % 256, 990 % 256));
    EXPECT_EQ(canvas.dc->GetPixel(110, 59), os::RGB(255, 255, 255));
    EXPECT_EQ(canvas.dc->GetPixel(10, 9), os::RGB(255, 255, 255));

    // Enlarged: no more output than cells.
    ResetStats();
    Canvas big(100, 100);
    // The target has two pixels per cell, but the library is asked for 1000 x 500 and the drawing
    // does the enlarging.
    ASSERT_TRUE(DrDbECW::DrawView(ecw->GetView(), big.dc, nullptr, 0, 99, 2000, 1000, 1000, 500));
    EXPECT_EQ(Stats().w, 1000u);
    EXPECT_EQ(Stats().h, 500u);

    // A target one pixel wide is refused.
    EXPECT_FALSE(DrDbECW::DrawView(ecw->GetView(), canvas.dc, nullptr, 0, 99, 1, 50, 1000, 500));
    // Clip bounds run left, right, top, bottom. This one begins at x = 500, past the target's last
    // pixel at 99, so there is nothing to draw.
    const int32_t away[4] = {500, 600, 0, 100};
    EXPECT_FALSE(DrDbECW::DrawView(ecw->GetView(), canvas.dc, away, 0, 99, 100, 50, 1000, 500));
}

TEST_F(EcwTest, AQuarterInTheWindowReadsOnlyTheVisibleCells) {
    ASSERT_TRUE(BindEcwLibrary(FAKE_ECW_LIBRARY));
    DrDbECW* ecw = AddECW(block.get(), u"plan.ecw");
    ASSERT_NE(ecw, nullptr);
    os::headless::Session session;
    Canvas canvas(1000, 1000);
    // Target 2000 x 1000 pixels (2 per cell) from (0, 999); the window
    // shows its left half of the bottom half.
    const int32_t clip[4] = {0, 999, 500, 999};
    ResetStats();
    ASSERT_TRUE(DrDbECW::DrawView(ecw->GetView(), canvas.dc, clip, 0, 999, 2000, 1000, 1000, 500));
    FakeStats s = Stats();
    // At two pixels per cell the clip's x 0 to 999 becomes columns 0 to 499, and its y 500 to 999
    // becomes rows 250 to 499.
    EXPECT_EQ(s.c0, 0u);
    EXPECT_EQ(s.c1, 499u);
    EXPECT_EQ(s.r0, 250u);
    EXPECT_EQ(s.r1, 499u);
    EXPECT_EQ(s.w, 500u);
    EXPECT_EQ(s.h, 250u);
    EXPECT_EQ(s.lines, 250u);
    // Every device pixel shows its own cell.
    EXPECT_EQ(canvas.dc->GetPixel(0, 500), os::RGB(7, 250, 0));
    EXPECT_EQ(canvas.dc->GetPixel(999, 999), os::RGB(7, 499 % 256, 499 % 256));
    EXPECT_EQ(canvas.dc->GetPixel(421, 733), os::RGB(7, (733 / 2) % 256, (421 / 2) % 256));
    // One line above the clip, so still white although the target covers it.
    EXPECT_EQ(canvas.dc->GetPixel(500, 499), os::RGB(255, 255, 255));

    // Shrunk to a tenth: the window's cells from the clip's edges.
    ResetStats();
    const int32_t part[4] = {25, 1000, 0, 1000};
    ASSERT_TRUE(DrDbECW::DrawView(ecw->GetView(), canvas.dc, part, 0, 49, 100, 50, 1000, 500));
    s = Stats();
    // Ten cells per pixel: the clip starts at pixel 25, hence cell 250, and pixels 25 to 99 make
    // 75 columns of output.
    EXPECT_EQ(s.c0, 250u);
    EXPECT_EQ(s.c1, 999u);
    EXPECT_EQ(s.w, 75u);
    EXPECT_EQ(s.h, 50u);
}

TEST_F(EcwTest, StoredRectangleStaysWithoutTheLibraryAndTheFileWinsWithIt) {
    DrPropValue pv;
    // An entity can be created with no library bound; it then has no view.
    DrDbECW* ecw = NewECW(block.get());
    ASSERT_NE(ecw, nullptr);
    pv.Clear();
    pv.boolValue = false;
    EXPECT_EQ(ecw->SetPropValue(5594, AsPut(pv, kPropBool)), 1);
    EXPECT_FALSE(ecw->GetBorder());
    EXPECT_EQ(sink.Ids(), (std::vector<int32_t>{5594}));
    // These two properties refuse a change, the first by value and the second by text.
    EXPECT_EQ(ecw->SetPropValue(5587, AsPut(pv, kPropDouble)), 0);
    EXPECT_FALSE(ecw->SetPropText(5581, u"other.ecw"));

    // A record: path, left, bottom, width, height, border.
    std::vector<uint8_t> bytes = RasterWrite([&](CWvStream& s) { ecw->WriteBase(s); });
    const std::u16string path = u"plan.ecw";
    PutLeBytes(bytes, path.size(), 2);
    for (char16_t c : path) PutLeBytes(bytes, c, 2);
    for (double v : {1.0, 2.0, 3.0, 4.0}) PutDoubleBytes(bytes, v);
    bytes.push_back(1);

    // Both entities read the same bytes, so any difference between them comes from the library
    // being bound or not.
    auto read = [&](DrDbECW& target) {
        CWvStream s;
        s.OpenMemory(bytes.data(), bytes.size());
        s.m_fileVersion = 160;
        return target.ReadFromStream(s);
    };
    DrDbECW offline(block.get(), 0);
    ASSERT_TRUE(read(offline));
    EXPECT_FALSE(offline.HasView());
    EXPECT_EQ(offline.GetLeft(), 1);
    EXPECT_EQ(offline.GetHeight(), 4);
    EXPECT_TRUE(offline.GetBorder());
    EXPECT_EQ(std::u16string(offline.GetPath()), path);
    // Writing the unopened entity gives back the same bytes, so saving a drawing without the
    // library loses nothing of the record.
    std::vector<uint8_t> again = RasterWrite([&](CWvStream& s) { offline.WriteToStream(s); });
    EXPECT_EQ(again, bytes);

    ASSERT_TRUE(BindEcwLibrary(FAKE_ECW_LIBRARY));
    {
        DrDbECW online(block.get(), 0);
        ASSERT_TRUE(read(online));
        EXPECT_TRUE(online.HasView());
        // The stored 1, 2, 3, 4 give way to the place in the picture file.
        EXPECT_EQ(online.GetLeft(), 100);
        EXPECT_EQ(online.GetHeight(), 250);
        // Reset while the entity is still alive, so the one close counted below comes from its
        // destructor at the end of this block.
        ResetStats();
    }
    EXPECT_EQ(Stats().closes, 1u);  // the view closes with the entity
}

TEST_F(EcwTest, CopiesTransformsAndGrips) {
    ASSERT_TRUE(BindEcwLibrary(FAKE_ECW_LIBRARY));
    DrDbECW* ecw = AddECW(block.get(), u"plan.ecw");
    ASSERT_NE(ecw, nullptr);
    // This entity can't be cloned, and the four transforms below leave it where the file puts it.
    EXPECT_EQ(ecw->CloneInto(block.get()), nullptr);
    ecw->Move(10, 10);
    ecw->Scale(nullptr, 2, 2);
    ecw->Rotate(nullptr, 1.0);
    ecw->Mirror(CGeLine{0, 0, 1, 0});
    EXPECT_EQ(ecw->GetLeft(), 100);
    EXPECT_EQ(ecw->GetBottom(), 650);
    DrGrip grip;
    // Grip 2 is the upper-right corner: 100 + 500 and 650 + 250.
    ASSERT_TRUE(ecw->GetGripPoint(2, grip));
    EXPECT_EQ(grip.point.x, 600);
    EXPECT_EQ(grip.point.y, 900);
    EXPECT_FALSE(ecw->GetGripPoint(4, grip));
    EXPECT_FALSE(ecw->MoveGrip(0, {0, 0}, 0));
    // A click inside the frame selects it.
    EXPECT_TRUE(ecw->HitRect(CGeRect{300, 700, 301, 701}, false, true));
    // Without the click switch the box would have to hold the whole frame, 100 to 600 by 650 to
    // 900.
    EXPECT_FALSE(ecw->HitRect(CGeRect{300, 700, 301, 701}, false, false));
}

}  // namespace
