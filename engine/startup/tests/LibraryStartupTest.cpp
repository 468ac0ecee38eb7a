// The shared library starts the engine when it is loaded: with nothing
// installed by hand, a polyline of a new drawing offsets; starting the engine
// again keeps it so. Stopping it frees what the host left behind.
#include <gtest/gtest.h>

#include <vector>

#include "DraftelCore.h"
#include "commands/framework/DrSettingsReach.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "entities/basic/DrDbPolyline.h"
#include "startup/DrInitialize.h"
#include "startup/EngineStartup.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvironment.h"
#include "view/DrWindowHooks.h"
#include "core/headless.h"
#include "core/window.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/script.h"

namespace {

DrDbPolyline* Square(DrDbBlock& model) {
    auto* p = static_cast<DrDbPolyline*>(model.AddEntity(DrDbPolyline::Create(&model)));
    for (CGePoint v : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}}) p->AddVertex(v, 0, 0, 0);
    p->SetClosed(true);
    p->Regen();
    return p;
}

int CountEntities(const DrDbBlock& block) {
    int n = 0;
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next()) ++n;
    return n;
}

TEST(LibraryStartup, APolylineOffsetsWithoutAnyHookInstalledByHand) {
    DrDrawing drawing;
    drawing.Reset();
    DrDbBlock* model = drawing.GetModelSpace();
    ASSERT_NE(model, nullptr);
    DrDbPolyline* square = Square(*model);

    int count = 0;
    DrDbEntity* made = nullptr;
    ASSERT_TRUE(square->Offset(1.0, count, made));
    ASSERT_EQ(count, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), square->GetType());
    EXPECT_EQ(CountEntities(*model), 2);
}

TEST(LibraryStartup, StartingAgainChangesNothing) {
    StartEngine();
    StartEngine();
    DrDrawing drawing;
    drawing.Reset();
    DrDbPolyline* square = Square(*drawing.GetModelSpace());
    int count = 0;
    DrDbEntity* made = nullptr;
    EXPECT_TRUE(square->Offset(-1.0, count, made));
    EXPECT_EQ(count, 1);
}

TEST(LibraryStartup, StoppingFreesTheObjectsTheHostLeft) {
    DrHandle buffer = drPaint_CreatePtbuf();
    DrHandle mpgon = drPaint_CreateMpgon();
    DrHandle grid = drGridCreate();
    DrHandle quad = drQuadCreate();
    ASSERT_EQ(drPaint_PtbufAddPoint2(buffer, 1, 2), 1);
    StopEngine();
    // Every handle is dead (and, under the sanitizer, never read).
    EXPECT_EQ(drPaint_PtbufAddPoint2(buffer, 1, 2), 0);
    EXPECT_EQ(drPaint_DeletePtbuf(buffer), 0);
    EXPECT_EQ(drPaint_DeleteMpgon(mpgon), 0);
    EXPECT_EQ(drGridDelete(grid), 0);
    EXPECT_EQ(drQuadDelete(quad), 0);
    StopEngine();
}

TEST(LibraryStartup, DrawingFilesAskThroughTheEngineFileDialogs) {
    os::headless::Session session;
    os::RegisterStandardControls();
    os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    DrHandle drawing = drCreateDrawing();
    os::script::on(os::kSaveFileTemplate).click(os::IDCANCEL);
    EXPECT_EQ(drDrwSave(drawing, u"<Origin>", 0, nullptr), 0);
    EXPECT_EQ(drGetErrorCode(), DR_ERR_CANCELLED);
    os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
    EXPECT_EQ(drDrwLoad(drawing, u"<Dialog>", nullptr), 0);
    EXPECT_EQ(drGetErrorCode(), DR_ERR_CANCELLED);
    EXPECT_TRUE(os::script::Unused().empty());
    os::script::Reset();
    drDeleteDrawing(drawing);
}

}  // namespace

// The host's start and end: the first reference starts, later ones only
// count; without the save flag the last one writes nothing.
TEST(LibraryStartup, WindowMessageBoxesCarryTheEngineCaption) {
    StartEngine();
    const auto caption = WindowHostHooks().engineCaption;
    ASSERT_NE(caption, nullptr);
    const std::u16string before = Environment().messageCaption;
    Environment().SetAppName(u"Ferrolux");
    EXPECT_EQ(std::u16string(caption()), u"Ferrolux");
    Environment().SetAppName(before.c_str());
}

// The commands read and write the folders and the clipboard-picture keys of
// the engine settings file.
TEST(LibraryStartup, CommandsReachTheEngineSettings) {
    StartEngine();
    DrEngineSettings& settings = EngineSettings();
    EXPECT_EQ(&LastFolder(), &settings.lastDir);
    EXPECT_EQ(&PointsFolder(), &settings.pointsDir);
    EXPECT_EQ(&ClipPictureBase(), &settings.clipPictureBase);
    EXPECT_EQ(&ClipPictureExt(), &settings.clipPictureExt);
    EXPECT_EQ(&ClipPictureNumber(), &settings.clipPictureNumber);
}

TEST(LibraryStartup, InitializeCountsReferences) {
    EXPECT_EQ(drUninitialize(0), 0);
    EXPECT_EQ(drInitialize(), 1);
    EXPECT_EQ(drInitialize(), 0);
    EXPECT_EQ(drUninitialize(0), 0);
    EXPECT_EQ(drUninitialize(0), 1);
    EXPECT_EQ(drUninitialize(0), 0);
}

// The host's one-value question is the engine's input dialog.
TEST(LibraryStartup, TheHostsValueQuestionOpensTheInputDialog) {
    os::headless::Session session;
    os::RegisterStandardControls();
    os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    os::script::on(1901)
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Beam");
            EXPECT_EQ(os::GetDlgItemTextString(d, 101), u"Length");
        })
        .type(102, u"4.5")
        .click(1);
    ASSERT_EQ(drDgGetValue(nullptr, -1, -1, u"Beam", u"Length"), 1);
    EXPECT_TRUE(os::script::Unused().empty());
    os::script::Reset();
}
