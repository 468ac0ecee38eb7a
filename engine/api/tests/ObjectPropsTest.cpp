// The docked panels' functions and properties, the extended-data builder,
// the fillet calculator, the user data of a drawing file and the properties
// of status bars, multipolygons and grid transforms through the C interface.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "commands/framework/DrCommandLine.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/EntityClasses.h"
#include "environment/DrDefaultStrings.h"
#include "environment/panels/DrCmdwin.h"
#include "environment/panels/DrPropWnd.h"
#include "tin/CTinModel.h"
#include "sys/tests/temp_folder.h"

namespace {

class PanelApiTest : public ApiWindowTest {
protected:
    void SetUp() override {
        ApiWindowTest::SetUp();
        // The tests compare texts such as the idle prompt "Command: ", so the default strings are
        // put in place for each of them.
        SetDefaultStrings();
    }
};

// Gives a child window's rectangle in its parent's client coordinates, the ones the resize
// functions take. The window rectangle comes in screen coordinates, so the screen position of the
// parent's client origin is subtracted: a left edge at 610 with the origin at 100 gives 510.
os::Rect ChildRect(os::HWND child, os::HWND parent) {
    os::Rect r;
    os::GetWindowRect(child, &r);
    os::Point origin{0, 0};
    os::ClientToScreen(parent, &origin);
    return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

}  // namespace

TEST_F(PanelApiTest, PropertyWindowFunctionsCheckTheirHandleAndRespectTheShownState) {
    DrHandle props = drCreateProps(host);
    DrHandle cmdwin = drCreateCmdwin(host, 0, 600, 500, 80);
    ASSERT_TRUE(props && cmdwin);
    // Each function is handed the other kind of panel. Both are valid handles, so a test for null
    // alone would not be enough.
    EXPECT_EQ(drDeleteProps(cmdwin), 0);
    EXPECT_EQ(drPropsUpdate(cmdwin, 1), 0);
    EXPECT_EQ(drCmdwinUpdate(props), 0);

    auto* p = static_cast<DrPropWnd*>(props);
    EXPECT_EQ(drPropsResize(props, 510, 0, 250, 400), 1);
    EXPECT_EQ(ChildRect(p->m_hWnd, host).left, 510);
    EXPECT_EQ(drPropGetBool(props, 11002), 1);
    EXPECT_EQ(drPropPutBool(props, 11002, 0), 1);
    // While property 11002 is 0 the resize still answers 1 but moves nothing: the left edge stays
    // at 510. The same call after the property is set back to 1 moves it to 600.
    EXPECT_EQ(drPropsResize(props, 600, 10, 200, 300), 1);
    EXPECT_EQ(ChildRect(p->m_hWnd, host).left, 510);
    EXPECT_EQ(drPropPutBool(props, 11002, 1), 1);
    EXPECT_EQ(drPropsResize(props, 600, 10, 200, 300), 1);
    EXPECT_EQ(ChildRect(p->m_hWnd, host).left, 600);

    // A value that is too large is limited, not refused: 0.9 is accepted and reads back as 0.5.
    EXPECT_EQ(drPropPutFloat(props, 11003, 0.9), 1);
    EXPECT_DOUBLE_EQ(drPropGetFloat(props, 11003), 0.5);
    EXPECT_EQ(drPropPutFloat(props, 11003, 0.3), 1);
    EXPECT_DOUBLE_EQ(drPropGetFloat(props, 11003), 0.3);
    EXPECT_EQ(drPropPutBool(cmdwin, 11003, 1), 0);

    EXPECT_EQ(drDeleteProps(props), 1);
    // The handle is stale now, and the functions must recognise that without reading the deleted
    // panel.
    EXPECT_EQ(drDeleteProps(props), 0);
    EXPECT_EQ(drPropsUpdate(props, 0), 0);
    // The command window is still owned by the test, which deletes it as a C++ object after the
    // last use of its handle.
    delete static_cast<DrCmdwin*>(cmdwin);
}

TEST_F(PanelApiTest, CommandLineFunctionsResetTheLineAndMoveOnlyWhileShown) {
    DrHandle h = drCreateCmdwin(host, 0, 600, 500, 80);
    auto* c = static_cast<DrCmdwin*>(h);
    c->SetPrompt(u"Next point:");
    // The update drops the pending prompt "Next point:" and returns to the idle one.
    EXPECT_EQ(drCmdwinUpdate(h), 1);
    EXPECT_EQ(c->GetLineText(), u"Command: ");

    EXPECT_EQ(drCmdwinResize(h, 5, 550, 400, 90), 1);
    EXPECT_EQ(ChildRect(c->m_hFrame, host).top, 550);
    EXPECT_EQ(drPropPutBool(h, 11001, 0), 1);
    EXPECT_EQ(drPropGetBool(h, 11001), 0);
    EXPECT_FALSE(os::IsWindowVisible(c->m_hFrame));
    // The panel is hidden, so this size is accepted but dropped. When it is shown again it has its
    // former place, top 550 and width 400.
    EXPECT_EQ(drCmdwinResize(h, 0, 0, 100, 30), 1);
    EXPECT_EQ(drPropPutBool(h, 11001, 1), 1);
    EXPECT_EQ(ChildRect(c->m_hFrame, host).top, 550);
    EXPECT_EQ(ChildRect(c->m_hFrame, host).Width(), 400);

    // A window gone with its parent fails the window check.
    os::DestroyWindow(c->m_hFrame);
    EXPECT_EQ(drCmdwinUpdate(h), 0);
    EXPECT_EQ(drCmdwinResize(h, 0, 0, 10, 10), 0);
    delete c;
}

TEST_F(ApiTest, TheBuilderWritesAndReadsBackUnalignedValuesWithinItsLimits) {
    RegisterApiHooks();
    // The extended-data properties want a handle that is not null but do not use what it points
    // to, so the address of any local will do.
    int marker = 0;
    DrHandle any = &marker;
    ASSERT_TRUE(drXDataBegin());
    EXPECT_EQ(drXDataBegin(), nullptr);  // a second begin fails and clears the data pointer
    EXPECT_EQ(drXDataEnd(), 0);
    // With the data pointer cleared there is nowhere to write, so the put fails. drXDataClear has
    // to come before the next begin.
    EXPECT_EQ(drPropPutInt(any, 10902, 1), 0);
    EXPECT_EQ(drXDataClear(), 1);

    ASSERT_TRUE(drXDataBegin());
    EXPECT_EQ(drPropPutBool(any, 10901, 1), 1);
    EXPECT_EQ(drPropPutInt(any, 10902, -123456), 1);
    EXPECT_EQ(drPropPutFloat(any, 10903, 2.75), 1);
    EXPECT_EQ(drPropPutStr(any, 10907, u"abc"), 1);
    // The values are packed without gaps or type marks: 1 byte for the bool, 4 for the int, 8 for
    // the double, then 2 bytes and four 16-bit characters, the terminator included, for the
    // string. That makes 23.
    EXPECT_EQ(drXDataEnd(), 1 + 4 + 8 + 2 + 2 * 4);
    EXPECT_EQ(drPropPutBool(nullptr, 10901, 1), 0);  // the handle must not be NULL

    // Read back from position 0 of a copy of the block.
    std::vector<uint8_t> block(64);
    auto* own = static_cast<uint8_t*>(drXDataBegin());
    // drXDataEnd reports the size but does not finish the builder, so a new begin fails until
    // drXDataClear is called.
    EXPECT_EQ(own, nullptr);
    ASSERT_EQ(drXDataClear(), 1);
    ASSERT_TRUE(own = static_cast<uint8_t*>(drXDataBegin()));
    drPropPutBool(any, 10901, 1);
    drPropPutInt(any, 10902, -123456);
    drPropPutFloat(any, 10903, 2.75);
    drPropPutStr(any, 10907, u"abc");
    // Copies 64 bytes although only 23 were written. The builder's own buffer is far larger, as
    // the limit checks below show, so the copy stays inside it.
    std::copy(own, own + block.size(), block.begin());
    EXPECT_EQ(block[1], 0xC0);  // -123456 little-endian, unaligned at byte 1
    // Switches the builder to the caller's block and starts at position 0. Each get then moves the
    // position on, so values have to be read in the order and with the types they were written.
    EXPECT_EQ(drXDataSet(block.data(), int32_t(block.size())), 1);
    EXPECT_EQ(drPropGetBool(any, 10901), 1);
    EXPECT_EQ(drPropGetInt(any, 10902), -123456);
    EXPECT_DOUBLE_EQ(drPropGetFloat(any, 10903), 2.75);
    EXPECT_EQ(std::u16string(drPropGetStr(any, 10907)), u"abc");
    // The caller's block ends here: nothing is read or written past it.
    EXPECT_EQ(drXDataEnd(), 23);
    EXPECT_EQ(drXDataSet(block.data(), 24), 1);
    // Six ints of 4 bytes fill the 24 bytes exactly. After that even a single byte is refused.
    for (int i = 0; i < 6; ++i) drPropPutInt(any, 10902, 7);
    EXPECT_EQ(drXDataEnd(), 24);
    EXPECT_EQ(drPropPutBool(any, 10901, 1), 0);
    EXPECT_EQ(drXDataSet(nullptr, 10), 0);

    // The position limit of the builder's own buffer.
    drXDataClear();
    ASSERT_TRUE(drXDataBegin());
    // 16374 ints take 65496 bytes and the three bools bring the position to 65499, just below the
    // limit of 65500.
    for (int i = 0; i < 16374; ++i) ASSERT_EQ(drPropPutInt(any, 10902, i), 1);
    for (int i = 0; i < 3; ++i) drPropPutBool(any, 10901, 0);
    ASSERT_EQ(drXDataEnd(), 65499);
    // A number is judged by where it starts, not where it ends: the int at 65499 is accepted and
    // ends at 65503, and the next one is refused. A string is judged by its end, as the last
    // checks show.
    EXPECT_EQ(drPropPutInt(any, 10902, 1), 1);
    EXPECT_EQ(drPropPutInt(any, 10902, 1), 0);
    EXPECT_EQ(drXDataEnd(), 65503);
    drXDataClear();
    ASSERT_TRUE(drXDataBegin());
    for (int i = 0; i < 16374; ++i) drPropPutInt(any, 10902, i);
    EXPECT_EQ(drPropPutStr(any, 10907, u"x"), 0);  // 65496 + 6 > 65500
    EXPECT_EQ(drPropPutStr(any, 10907, u""), 1);   // 65496 + 4
    // The builder is shared by all callers, so it is cleared for the next test.
    drXDataClear();
}

TEST_F(ApiTest, TheFilletCalculatorRoundsTheCornerOfTwoLines) {
    double x = 5, y = 5;
    // The lines y = 0 and y = 1 are parallel and have no corner. The call fails, no point is
    // available, and the outputs keep their old value of 5.
    EXPECT_EQ(drFilletSetLines(0, 0, 10, 0, 0, 1, 10, 1), 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(drFilletGetPoint(i, &x, &y), 0) << i;
    EXPECT_EQ(x, 5);

    ASSERT_EQ(drFilletSetLines(10, 0, 0, 0, 0, 0, 0, 10), 1);
    // With all three measures 0 there is no rounding, and the arc's start, middle and end fall
    // together on the corner at the origin.
    EXPECT_EQ(drFillet(0, 0, 0), 1);
    for (int i : {1, 2, 3}) {
        ASSERT_EQ(drFilletGetPoint(i, &x, &y), 1);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    struct Case {
        double radius, distance, tangent;
    };
    // The same fillet of radius 1 by each of the three measures.
    for (const Case& c : {Case{1, 0, 0}, Case{0, std::sqrt(2.0) - 1, 0}, Case{0, 0, 1}}) {
        ASSERT_EQ(drFillet(c.radius, c.distance, c.tangent), 1);
        double x1, y1, x2, y2, x3, y3;
        drFilletGetPoint(1, &x1, &y1);
        drFilletGetPoint(2, &x2, &y2);
        drFilletGetPoint(3, &x3, &y3);
        // The corner is the origin, so a point's distance from it is simply hypot(x, y). Points 1
        // and 3 are the ends of the arc and 2 is its middle.
        EXPECT_NEAR(std::hypot(x1, y1), 1.0, 1e-9);
        EXPECT_NEAR(std::hypot(x3, y3), 1.0, 1e-9);
        EXPECT_NEAR(std::hypot(x2, y2), std::sqrt(2.0) - 1, 1e-9);
    }
    // Points 0 and 4 are the far ends of the two lines, (10, 0) and (0, 10), which the fillet
    // leaves in place.
    ASSERT_EQ(drFilletGetPoint(0, &x, &y), 1);
    EXPECT_EQ(x, 10);
    ASSERT_EQ(drFilletGetPoint(4, &x, &y), 1);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(drFilletGetPoint(7, &x, &y), 0);
    EXPECT_EQ(drFilletGetPoint(-1, &x, &y), 0);
}

TEST_F(ApiTest, TheUserDataOfASavedDrawingIsReadWithoutOpeningIt) {
    RegisterEntityClasses();
    const os::testing::TempFolder temp;
    const std::string path = (temp / "api_xdata_test.qdt").string();
    const std::u16string name(path.begin(), path.end());
    {
        // The drawing lives only in this block. It is gone before the file is read, so the values
        // checked below can come only from the file.
        DrDrawing drawing;
        drawing.Reset();
        drawing.SetDescription(u"Bridge deck");
        const uint8_t bytes[] = {1, 2, 3, 250, 0, 7};
        // SetBlobData takes no length, so the size must be set first; it decides how many bytes
        // are taken from the array.
        ASSERT_TRUE(drawing.SetBlobSize(sizeof bytes));
        drawing.SetBlobData(bytes);
        char16_t message[DrDrawing::kErrorTextCapacity] = {};
        ASSERT_TRUE(drawing.SaveFile(name.c_str(), nullptr, 0, message, nullptr));
    }
    EXPECT_EQ(drGetDrwXData(name.c_str()), 1);
    EXPECT_EQ(ResultText(), u"Bridge deck");
    // The data read belongs to no object, so its size and address are asked for with a null
    // handle.
    ASSERT_EQ(drPropGetInt(nullptr, 3251), 6);
    const auto* data = static_cast<const uint8_t*>(drPropGetHandle(nullptr, 3252));
    ASSERT_TRUE(data);
    // The byte 250 is above the signed range and is followed by a 0. Reading 7 at index 5 shows
    // that the block is kept by its size and does not end at the zero.
    EXPECT_EQ(data[3], 250);
    EXPECT_EQ(data[5], 7);

    EXPECT_EQ(drGetDrwXData(u""), 1);
    EXPECT_EQ(ResultText(), u"");
    EXPECT_EQ(drPropGetInt(nullptr, 3251), 0);
    EXPECT_EQ(drGetDrwXData(u"/no/such/drawing.qdt"), 0);
    std::remove(path.c_str());
}

TEST_F(ApiTest, StatusBarsMultipolygonsAndGridsAnswerTheirProperties) {
    // This fixture brings no window, so the test opens its own window session and host. The
    // session has to exist before the first window call and, being declared first, ends last.
    os::headless::Session session;
    os::WNDCLASSEX wc;
    wc.lpfnWndProc = &os::DefWindowProc;
    wc.lpszClassName = u"ObjectPropsHost";
    os::RegisterClassEx(&wc);
    os::HWND host = os::CreateWindowEx(0, u"ObjectPropsHost", u"", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, 400,
                                       300, nullptr, nullptr, nullptr, nullptr);
    RegisterApiHooks();
    DrHandle bar = drCreateStatbar(host);
    ASSERT_TRUE(bar);
    struct Put {
        int32_t id, value, result;
    };
    // Values that are too small are refused, not limited: for 501 the boundary lies between 5 and
    // 6. Accepted values must read back unchanged.
    for (const Put& p : {Put{503, 5, 0}, Put{503, 12, 1}, Put{501, 5, 0}, Put{501, 6, 1}, Put{505, 0xFF, 1}}) {
        EXPECT_EQ(drPropPutInt(bar, p.id, p.value), p.result) << p.id << " " << p.value;
        if (p.result) {
            EXPECT_EQ(drPropGetInt(bar, p.id), p.value);
        }
    }
    EXPECT_EQ(drPropGetInt(bar, 501), 6);
    EXPECT_EQ(drPropPutStr(bar, 502, u"DejaVu Sans"), 1);
    EXPECT_EQ(std::u16string(drPropGetStr(bar, 502)), u"DejaVu Sans");
    // A name of 32 characters is one too many where 32 includes the terminating zero, as it does
    // for Windows font face names.
    EXPECT_EQ(drPropPutStr(bar, 502, std::u16string(32, u'f').c_str()), 0);
    drDeleteStatbar(bar);

    DrHandle square = drPaint_CreatePtbuf();
    // The rectangle spans x 1 to 5 and y 2 to 8: width 4, height 6, centre (3, 5). After the move
    // by (10, -2) the centre is (13, 3).
    for (auto [x, y] : {std::pair{1.0, 2.0}, {5.0, 2.0}, {5.0, 8.0}, {1.0, 8.0}}) drPaint_PtbufAddPoint2(square, x, y);
    DrHandle mpgon = drPaint_CreateMpgon();
    drPaint_MpgonAddPgon(mpgon, square);
    EXPECT_DOUBLE_EQ(drPropGetFloat(mpgon, 637), 4.0);
    EXPECT_DOUBLE_EQ(drPropGetFloat(mpgon, 638), 6.0);
    EXPECT_DOUBLE_EQ(drPropGetFloat(mpgon, 635), 3.0);
    drPaint_MpgonMove(mpgon, 10, -2);
    EXPECT_DOUBLE_EQ(drPropGetFloat(mpgon, 635), 13.0);
    EXPECT_DOUBLE_EQ(drPropGetFloat(mpgon, 636), 3.0);
    drPaint_DeleteMpgon(mpgon);
    drPaint_DeletePtbuf(square);

    DrHandle grid = drGridCreate();
    // The grid covers 30 by 30 units in 3 by 3 cells, which explains the 3, 3 and 30 read back.
    ASSERT_EQ(drGridSet(grid, 0, 0, 30, 30, 3, 3), 1);
    EXPECT_EQ(drPropGetInt(grid, 1888), 3);
    EXPECT_EQ(drPropGetInt(grid, 1889), 3);
    EXPECT_DOUBLE_EQ(drPropGetFloat(grid, 1886), 30.0);
    drGridDelete(grid);
    os::DestroyWindow(host);
}

TEST_F(PanelApiTest, AttachingAPropertyWindowShowsTheSelectionAtOnce) {
    RegisterEntityClasses();
    RegisterPropWndHooks();
    DrDrawing drawing;
    drawing.Reset();
    DrDbLine* line = AddLine(drawing.GetModelSpace(), {0, 0}, {10, 10});
    // The line is selected before any property window exists, so the panel has to fetch the
    // selection when it is attached and cannot rely on a later change.
    SelectEntity(*drawing.GetModelSpace(), line, true);
    window->SetBlock(drawing.GetModelSpace(), false);

    DrHandle props = drCreateProps(host);
    DrHandle cmdwin = drCreateCmdwin(host, 0, 600, 500, 80);
    // Each attach function refuses the other kind of panel, as the panel functions themselves do.
    EXPECT_EQ(drWndSetProps(window, cmdwin), 0);
    EXPECT_EQ(drWndSetCmdwin(window, props), 0);
    ASSERT_EQ(drWndSetProps(window, props), 1);
    auto* p = static_cast<DrPropWnd*>(props);
    EXPECT_EQ(p->GetShownType(), line->GetType());
    // The list has 16 rows that do not depend on the line, followed by one row for each property
    // of its own.
    EXPECT_EQ(p->GetRowCount(), 16 + line->GetPropCount());

    ASSERT_EQ(drWndSetCmdwin(window, cmdwin), 1);
    auto* c = static_cast<DrCmdwin*>(cmdwin);
    // The window keeps the panel's link object, so the panel has to be detached before it is
    // deleted, as happens at the end.
    EXPECT_EQ(GetCommandWindow(*window), &c->Link());
    // Attaching shows the idle prompt and the window's history.
    EXPECT_EQ(c->GetLineText(), u"Command: ");
    AddHistoryLine(*window, u"Command: LINE");
    char16_t history[64] = {};
    os::GetWindowText(c->m_hHistory, history, 64);
    EXPECT_EQ(std::u16string(history), u"Command: LINE");

    // Passing null detaches the panel and clears its pointer back to the drawing window.
    EXPECT_EQ(drWndSetProps(window, nullptr), 1);
    EXPECT_EQ(p->GetCadWindow(), nullptr);
    EXPECT_EQ(drWndSetCmdwin(window, nullptr), 1);
    // The window outlives the local drawing, so it has to let go of the drawing's block before the
    // drawing is destroyed at the end of the test.
    window->SetBlock(nullptr, false);
    EXPECT_EQ(drDeleteProps(props), 1);
    delete c;
}

TEST_F(ApiTest, TerrainTrianglesAndRoadPlanVerticesAnswerTheirProperties) {
    RegisterApiHooks();
    // The functions work on one shared terrain model, which is emptied here and again after the
    // checks so that no points pass from test to test.
    ResetTinModel();
    DrHandle a = drTIN_AddPoint(0, 0, 1), b = drTIN_AddPoint(4, 0, 2), c = drTIN_AddPoint(0, 3, 3);
    DrHandle t = drTIN_AddTrian(a, b, c);
    ASSERT_TRUE(t);
    // Property 733 answers the second of the three points, so the order given to drTIN_AddTrian is
    // kept.
    EXPECT_EQ(drPropGetHandle(t, 733), b);
    // Another model's triangle and an address inside a handle answer nothing.
    CTinModel other;
    // This is a well formed triangle, only in another model. It must be refused because the shared
    // model does not hold it, not because its contents look wrong.
    void* foreign = other.AddTrian(other.AddPoint(0, 0, 0), other.AddPoint(1, 0, 0), other.AddPoint(0, 1, 0));
    for (void* h : {foreign, static_cast<void*>(static_cast<char*>(t) + 4)}) {
        EXPECT_EQ(drPropGetHandle(h, 733), nullptr);
        EXPECT_EQ(drPropPutInt(h, 760, 1), 0);
    }
    EXPECT_DOUBLE_EQ(drPropGetFloat(t, 738), 4.0);  // the second point's x
    EXPECT_DOUBLE_EQ(drPropGetFloat(t, 743), 3.0);  // the third point's z
    // The plane through the first point: z = z0 + A (y - y0) - B (x - x0).
    const double plane[5] = {0, 0, 1, 2.0 / 3.0, -0.25};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(drPropGetFloat(t, 744 + i), plane[i], 1e-12) << 744 + i;
    // The normal's x and y (its z follows from them): across the slopes.
    const double nx = drPropGetFloat(t, 749), ny = drPropGetFloat(t, 750);
    // The slopes are 1/4 along x and 2/3 along y, and the normal's x and y must stand in the same
    // ratio. The next check fixes their length after dividing by that of the full normal, sqrt(1 +
    // 1/16 + 4/9); the overall sign is left open.
    EXPECT_NEAR(nx * (2.0 / 3.0), ny * 0.25, 1e-12);
    EXPECT_NEAR(std::hypot(nx, ny), std::hypot(0.25, 2.0 / 3.0) / std::sqrt(1 + 0.0625 + 4.0 / 9.0), 1e-12);
    // The extents x, y and z, then their sizes.
    const double extents[9] = {0, 0, 4, 3, 1, 3, 4, 3, 2};
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(drPropGetFloat(t, 751 + i), extents[i]) << 751 + i;
    EXPECT_EQ(drPropPutBool(t, 761, 1), 1);
    EXPECT_EQ(drPropGetBool(t, 761), 1);
    // Setting property 760 also clears the flag 761 that was set just before. Code that wants both
    // has to set the flag last.
    EXPECT_EQ(drPropPutInt(t, 760, 6), 1);
    EXPECT_EQ(drPropGetInt(t, 760), 6);
    EXPECT_EQ(drPropGetBool(t, 761), 0);
    EXPECT_EQ(drPropPutFloat(t, 735, 1.0), 0);  // coordinates are read only
    // A point's class only below the number of colour ranges.
    const int32_t ranges = drPropGetInt(nullptr, 1841);
    EXPECT_EQ(drPropPutInt(a, 707, ranges), 0);
    EXPECT_EQ(drPropPutInt(a, 707, ranges - 1), 1);
    EXPECT_EQ(drPropGetInt(a, 707), ranges - 1);
    ResetTinModel();

    RegisterEntityClasses();
    DrDrawing drawing;
    drawing.Reset();
    DrHandle plan = drBlockAddRPlan(drawing.GetModelSpace());
    ASSERT_TRUE(plan);
    DrHandle first = drRPlanAddVer(plan, 0, 0);
    // The direction of the first vertex needs a second one to point to, so this vertex is added
    // before 10044 is read.
    drRPlanAddVer(plan, 100, 0);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(drPropGetFloat(first, 10041), 0.0);
    EXPECT_DOUBLE_EQ(drPropGetFloat(first, 10044), 0.0);  // towards the next vertex along x
    EXPECT_EQ(drPropPutFloat(first, 10041, 5.0), 0);
}

TEST_F(ApiTest, FontsAndCatalogueEntriesAnswerTheirProperties) {
    RegisterApiHooks();
    // This font is filled in by hand and is in no catalogue; the property functions answer for it
    // all the same.
    CWvFont font;
    font.m_name = u"simplex";
    font.m_path = u"/fonts/simplex.drf";
    font.m_glyphCount = 96;
    EXPECT_EQ(std::u16string(drPropGetStr(&font, 601)), u"/fonts/simplex.drf");
    EXPECT_EQ(std::u16string(drPropGetStr(&font, 602)), u"simplex");
    EXPECT_EQ(drPropGetBool(&font, 603), 1);  // a stroke font
    EXPECT_DOUBLE_EQ(drPropGetFloat(&font, 604), 1.0);
    EXPECT_EQ(drPropGetInt(&font, 607), 96);
    EXPECT_EQ(drPropPutInt(&font, 607, 1), 0);

    // A built-in stroke font: its header's units per text height, no outline
    // (fill) flag, points of 4 bytes (without an on-curve flag).
    DrFontCatalogue::Get().Init();
    ASSERT_TRUE(LoadBuiltInFonts());
    // The font belongs to the catalogue, so the pointer is good only until Destroy below and must
    // not be used after it.
    CWvFont* simplex = FindLoadedFont(u"simplex");
    ASSERT_NE(simplex, nullptr);
    EXPECT_DOUBLE_EQ(drPropGetFloat(simplex, 604), 10000.0);
    EXPECT_EQ(drPropGetBool(simplex, 605), 0);
    EXPECT_EQ(drPropGetBool(simplex, 606), 0);
    EXPECT_GT(drPropGetInt(simplex, 607), 90);
    DrFontCatalogue::Get().Destroy();

    // A catalogue entry answers the same property numbers as a loaded font. As a TrueType font it
    // gives 0 for 603, where the stroke font gave 1, and 1 for 606, where the stroke font gave 0.
    DrAvaFont entry(1, 1, u"Arial", u"arial.ttf", 1000);
    EXPECT_EQ(std::u16string(drPropGetStr(&entry, 601)), u"arial.ttf");
    EXPECT_EQ(drPropGetBool(&entry, 603), 0);
    EXPECT_EQ(drPropGetBool(&entry, 606), 1);
    EXPECT_EQ(drPropGetInt(&entry, 607), 0);  // no glyph count for an entry
}

TEST_F(ApiTest, PaintImagesAnswerTheirIdNameAndSize) {
    RegisterApiHooks();
    DrHandle image = drPaint_ImageAdd(42);
    ASSERT_TRUE(image);
    EXPECT_EQ(drPropGetInt(image, 4001), 42);
    // Only an id was given, so the size of 100 by 100 is what a new image starts with.
    EXPECT_EQ(drPropGetInt(image, 4404), 100);
    EXPECT_EQ(drPropGetInt(image, 4406), 100);
    EXPECT_EQ(std::u16string(drPropGetStr(image, 4401)), u"");
    EXPECT_EQ(drPropPutInt(image, 4001, 7), 0);
    drPaint_ImageDelete(image);
    // The handle is stale after the deletion, and the property must answer 0 without reading the
    // freed image.
    EXPECT_EQ(drPropGetInt(image, 4001), 0);
}

TEST_F(PanelApiTest, HostCommandsKeepTheHostsValues) {
    DrHandle command = drCreateCommand(window, 30001, u"CMD_TEST");
    ASSERT_TRUE(command);
    // Property 2001 is the id given at creation and can only be read, as the last check shows.
    // Property 2010 is a value the host may set, and it reads back unchanged.
    EXPECT_EQ(drPropGetInt(command, 2001), 30001);
    EXPECT_EQ(drPropPutInt(command, 2010, 5), 1);
    EXPECT_EQ(drPropGetInt(command, 2010), 5);
    EXPECT_EQ(drPropPutInt(command, 2001, 7), 0);
}
