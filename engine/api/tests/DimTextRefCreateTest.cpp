// The exported creators of dimensions, texts, attribute definitions, images,
// references, views and special entities.
#include <cmath>
#include <vector>

#include "CreateTestSupport.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/raster/DrDbECW.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/EcwLibrary.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/text/DrDbText.h"
#include "entities/viewport/DrDbCamera.h"
#include "entities/viewport/DrDbViewport.h"
#include "geometry/GeAngle.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/window.h"
#include "entities/civil/DrDbPtArray.h"
#include "sys/tests/temp_folder.h"

namespace {

// The event procedure is a plain function with no context argument, so the count has to live at
// file scope. SetUp zeroes it, and a test that wants to count from a later point zeroes it again.
int g_added = 0;
int32_t OnAdded(DrHandle) {
    ++g_added;
    return 0;
}

// Fixture that has OnAdded registered for event 132 during every test. It is registered after the
// base SetUp and taken out before the base TearDown, so the base class sets up and tears down
// without being counted.
class DimTextRefCreate : public CreateApiTest {
protected:
    void SetUp() override {
        CreateApiTest::SetUp();
        g_added = 0;
        drEventSetProc(132, OnAdded, 0, nullptr);
        drEventsEnable(1);
    }
    void TearDown() override {
        drEventSetProc(132, nullptr, 0, nullptr);
        CreateApiTest::TearDown();
    }
    // The cast gives null if the table is of another type.
    DrDbBlockTable* Blocks() { return dynamic_cast<DrDbBlockTable*>(drawing->GetTable(kTableBlock)); }
    DrDbImage* Picture(int32_t w, int32_t h) {
        // Rows of 8-bit pixels are padded to a multiple of four bytes: a width of 400 stays 400, a
        // width of 5 would take 8. The buffer is zero-filled, as only the size of the picture
        // matters to the tests.
        std::vector<uint8_t> pixels(size_t((w + 3) / 4 * 4) * size_t(h));
        return dynamic_cast<DrDbImage*>(
            drawing->GetImageTable()->AddImageFromPixels(u"picture", w, h, 8, pixels.data(), false));
    }
};

void ExpectPoint(const CGePoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST_F(DimTextRefCreate, DimensionPointsAndOverride) {
    // The last coordinate is the height of the dimension line, so the text sits at y 8 and midway
    // between the measured points, x = (0 + 10) / 2 = 5.
    auto* hor = static_cast<DrDbDimLin*>(drBlockAddDimHor(model, 0, 0, 10, 5, 8, nullptr));
    ASSERT_NE(hor, nullptr);
    ExpectPoint(hor->GetTextPoint(), 5, 8);
    EXPECT_DOUBLE_EQ(hor->GetAngle(), 0.0);
    // Here the last coordinate is an x: the text sits at x -3 and at y = (0 + 5) / 2 = 2.5.
    auto* ver = static_cast<DrDbDimLin*>(drBlockAddDimVer(model, 0, 0, 10, 5, -3, nullptr));
    ASSERT_NE(ver, nullptr);
    ExpectPoint(ver->GetTextPoint(), -3, 2.5);
    EXPECT_NEAR(ver->GetAngle(), kGeHalfPi, 1e-12);

    // The offset is signed. Looking from (0, 0) to (10, 0), a positive value lies to the left, y
    // 2, and a negative one to the right, y -2.
    auto* left = static_cast<DrDbDimAli*>(drBlockAddDimAli2(model, 0, 0, 10, 0, 2, nullptr));
    auto* right = static_cast<DrDbDimAli*>(drBlockAddDimAli2(model, 0, 0, 10, 0, -2, nullptr));
    ASSERT_TRUE(left && right);
    ExpectPoint(left->GetTextPoint(), 5, 2);
    ExpectPoint(right->GetTextPoint(), 5, -2);

    // The negative distance runs from (0, 0) away from (3, 0), which puts the text at (-5, 0).
    auto* dia = static_cast<DrDbDimDia*>(drBlockAddDimDia2(model, 0, 0, 3, 0, -5, nullptr));
    ASSERT_NE(dia, nullptr);
    ExpectPoint(dia->GetTextPoint(), -5, 0);

    auto* over = static_cast<DrDbDim*>(drBlockAddDimAli(model, 0, 0, 25, 0, 12, 3, u"%%c25"));
    ASSERT_NE(over, nullptr);
    // The code %%c is stored as the single character U+2205, so the override reads back converted
    // and not as it was passed.
    EXPECT_EQ(over->GetTextOverride(), u"\u220525");
    // Six dimensions have been made so far, with one event each.
    EXPECT_EQ(g_added, 6);

    // A null block is an error of the handle and sets code 1, unlike the refused values in the
    // tests below, which leave the code at 0.
    EXPECT_EQ(drBlockAddDimLin(nullptr, 0, 0, 1, 1, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(DimTextRefCreate, TextsAndAttributeDefinitions) {
    auto* plain = static_cast<DrDbText*>(drBlockAddText(model, u"a", 0, 0));
    ASSERT_NE(plain, nullptr);
    // A text made without any height argument gives the reference value, so the test depends on no
    // particular default.
    const double current = plain->GetHeight(true);
    auto* t = static_cast<DrDbText*>(drBlockAddText2(model, u"b", 0, 0, 0, -60, 1, 0, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->GetHeight(true), current);

    // The count is taken first to show that the two refused calls leave no half-made entity behind
    // in the block.
    const int before = model->CountEntities();
    EXPECT_EQ(drBlockAddText2(model, u"c", 0, 0, 11, 2, 1, 0, 0), nullptr);
    EXPECT_EQ(drBlockAddText3(model, u"c", 0, 0, 5, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(model->CountEntities(), before);
    // The same two points that were refused above with 0 in the seventh place are accepted with
    // 12.
    EXPECT_NE(drBlockAddText3(model, u"fit", 0, 0, 5, 0, 12, 2, 0), nullptr);

    DrDbBlock* def = Blocks()->AddBlock(u"DOOR", nullptr);
    ASSERT_NE(def, nullptr);
    // The texts above were counted too, so the count starts again before the attribute definition
    // is added.
    g_added = 0;
    auto* att = static_cast<DrDbAttdef*>(drBlockAddAttDef(def, 0, u"a b", u"Which?", u"1", 0, 0, 0, 2, 1, 0, 0));
    ASSERT_NE(att, nullptr);
    // The tag is normalised on creation: upper case, and the space becomes an underscore.
    EXPECT_EQ(att->GetTag(), u"A_B");
    // Adding the definition also marks the block that owns it as having attributes.
    EXPECT_NE(def->GetFlags() & kBlockFlagAttributes, 0u);
    EXPECT_EQ(g_added, 0);
}

TEST_F(DimTextRefCreate, ViewportsAndCameraViews) {
    // Model space takes no viewport: NULL, but code 0, since the handle itself is valid.
    EXPECT_EQ(drBlockAddViewport(model, 0, 0, 50, 40, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    DrDbBlock* layout = Blocks()->AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    model->ResetExtents();
    auto* vp = static_cast<DrDbViewport*>(drBlockAddViewport(layout, 10, 10, 50, 40, 0, 0, 0, 0));
    ASSERT_NE(vp, nullptr);
    ExpectPoint(vp->GetViewCenter(), 50, 50);
    // With a scale of 0 the view is fitted. The larger ratio wins so that the 100 by 100 area fits
    // both ways: max(2, 2.5) = 2.5, and 2 percent of margin gives 2.55.
    EXPECT_NEAR(vp->GetViewScale(), 1.02 * std::max(100.0 / 50.0, 100.0 / 40.0), 1e-9);

    EXPECT_EQ(drBlockAddCamview(model, 10, 10, 5, -5), nullptr);
    // The frame starts at the given point and grows by the size, so its top is 10 + 5 = 15. A
    // negative size is refused above.
    auto* cam = static_cast<DrDbCamera*>(drBlockAddCamview(model, 10, 10, 5, 5));
    ASSERT_NE(cam, nullptr);
    EXPECT_DOUBLE_EQ(cam->GetFrame().xmin, 10.0);
    EXPECT_DOUBLE_EQ(cam->GetFrame().ymax, 15.0);
}

TEST_F(DimTextRefCreate, ImageReferencesBarcodesAndBlockReferences) {
    DrDbImage* image = Picture(400, 100);
    ASSERT_NE(image, nullptr);
    // A height of 0 is derived from the picture: the scale is 200 / 400 = 0.5, so the height is
    // 100 * 0.5 = 50. The centre (100, 25) shows that (0, 0) is the lower left corner.
    auto* ref = static_cast<DrDbImageRef*>(drBlockAddImageRef(model, image, 0, 0, 200, 0, 0));
    ASSERT_NE(ref, nullptr);
    EXPECT_DOUBLE_EQ(ref->GetHeight(), 50.0);
    EXPECT_DOUBLE_EQ(ref->GetScaleX(), 0.5);
    ExpectPoint(ref->GetCentre(), 100, 25);
    // Giving both sizes overrides the proportions: 60 is kept instead of 50, and the keep-aspect
    // flag goes off.
    auto* free = static_cast<DrDbImageRef*>(drBlockAddImageRef(model, image, 0, 0, 200, 60, 0));
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(free->GetKeepAspect());
    EXPECT_DOUBLE_EQ(free->GetHeight(), 60.0);
    // A negative scale is replaced by 1.
    auto* uns = static_cast<DrDbImageRef*>(drBlockAddImageRefUns(model, image, 0, 0, -1, 0, 0));
    ASSERT_NE(uns, nullptr);
    EXPECT_DOUBLE_EQ(uns->GetPlacedScale(), 1.0);
    EXPECT_EQ(drBlockAddImageRef(model, model, 0, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);

    EXPECT_EQ(drBlockAddBarcode(model, 2, 0, 0, 10, 5, u"123"), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_NE(drBlockAddBarcode(model, 0, 0, 0, 10, 5, u"123"), nullptr);
    // Without the ECW library: NULL, code 0; with it a file it opens.
    UnbindEcwLibrary();
    EXPECT_EQ(drBlockAddEcw(model, u"plan.ecw", 0, nullptr), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
#ifdef FAKE_ECW_LIBRARY
    ASSERT_TRUE(BindEcwLibrary(FAKE_ECW_LIBRARY));
    EXPECT_EQ(drBlockAddEcw(model, u"xmissing.ecw", 0, nullptr), nullptr);
    int extra = 0;
    auto* ecw = static_cast<DrDbECW*>(drBlockAddEcw(model, u"plan.ecw", 0, &extra));
    ASSERT_NE(ecw, nullptr);
    {
        // The fourth argument reaches the library's opening call unchanged.
        void* lib = dlopen(FAKE_ECW_LIBRARY, RTLD_NOW);
        // Opening a library that is already loaded gives the same instance, so the symbol found
        // here reads what the bound library recorded. The close below only drops this extra
        // reference.
        ASSERT_NE(lib, nullptr);
        auto lastExtra = reinterpret_cast<void* (*)()>(dlsym(lib, "FakeEcwLastExtra"));
        ASSERT_NE(lastExtra, nullptr);
        EXPECT_EQ(lastExtra(), &extra);
        dlclose(lib);
    }
    EXPECT_EQ(ecw->GetWidth(), 500);
    // The view is closed through the library: the entity goes first.
    model->GetEntityList().Delete(ecw);
    UnbindEcwLibrary();
#endif

    DrDbBlock* def = Blocks()->AddBlock(u"BOX", nullptr);
    AddLine(def, {0, 0}, {1, 1});
    auto* br = static_cast<DrDbBlockRef*>(drBlockAddBlockRef(model, def, 5, 5, 2, 0));
    ASSERT_NE(br, nullptr);
    EXPECT_EQ(br->GetRefBlock(), def);
    // An id of 0 and an empty handle string both name no block and give NULL.
    EXPECT_EQ(drBlockAddBlockRefID(model, 0, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(drBlockAddBlockRefIDH(model, u"", 0, 0, 1, 0), nullptr);
    EXPECT_NE(drBlockAddBlockRefIDH(model, u"12345678901234567", 0, 0, 1, 0), nullptr);
    // A block never holds itself, directly or through another block.
    EXPECT_EQ(drBlockAddBlockRef(def, def, 0, 0, 1, 0), nullptr);
    DrDbBlock* outer = Blocks()->AddBlock(u"OUTER", nullptr);
    ASSERT_NE(drBlockAddBlockRef(outer, def, 0, 0, 1, 0), nullptr);
    // BOX already sits inside OUTER, so this reference would close the loop BOX, OUTER, BOX.
    EXPECT_EQ(drBlockAddBlockRef(def, outer, 0, 0, 1, 0), nullptr);
}

}  // namespace

namespace {

TEST_F(DimTextRefCreate, PointsArraysLoadUnderAProgressBox) {
    const os::testing::TempFolder temp;
    const std::string path = (temp / "ptarray_api.txt").string();
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 2500; ++i) std::fprintf(f, "%d %d %d\n", i, i % 50, i % 7);
        // The file must be closed before the load, or buffered lines could be missing from the
        // count.
        std::fclose(f);
    }
    // Each byte is widened to one UTF-16 unit, which is right for ASCII paths only.
    const std::u16string name(path.begin(), path.end());
    os::WNDCLASSEX wc;
    wc.lpfnWndProc = &os::DefWindowProc;
    wc.lpszClassName = u"PtArrayHost";
    os::RegisterClassEx(&wc);
    os::HWND host = os::CreateWindowEx(0, u"PtArrayHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0,
                                       400, 300, nullptr, nullptr, nullptr, nullptr);
    // The host takes the focus before the load, so that the check afterwards can tell whether it
    // was given back.
    os::SetFocus(host);
    auto* points = static_cast<DrDbPtArray*>(drBlockAddPtArray(model, name.c_str(), host));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->GetPointCount(), 2500u);
    EXPECT_EQ(drGetErrorCode(), 0);
    // The box is gone and the host has the focus again.
    EXPECT_EQ(os::GetFocus(), host);
    // The file and the window are good here, so code 1 comes from the null block alone.
    EXPECT_EQ(drBlockAddPtArray(nullptr, name.c_str(), host), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);
    os::DestroyWindow(host);
    std::remove(path.c_str());
}

}  // namespace
