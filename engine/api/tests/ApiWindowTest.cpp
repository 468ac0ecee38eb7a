// The CAD window functions, window properties, host commands and grips, on
// a headless window over a drawing, as a host drives them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "commands/draw/CCmd_XLINE.h"
#include "commands/framework/CCmd_CUSTOM.h"
#include "commands/DrCommandLayer.h"
#include "commands/inquire/CCmd_INSERT.h"
#include "commands/inquire/DrInsertDefaults.h"
#include "core/constants.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "entities/EntityClasses.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/refs/DrDbBlockRef.h"
#include "environment/DrDefaultStrings.h"
#include "ui/msgbox.h"
#include "ui/script.h"
#include "view/DrViewOptions.h"
#include "view/panels/DrNavigator.h"
#include "sys/tests/temp_folder.h"
#include "view/tests/WindowTestAccess.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The steps of event 155 the host saw, with what each carried.
struct StepLog {
    int32_t step = 0;
    int32_t commandId = 0;
    // Kept for comparison only: a discarded command is already destroyed when the test looks at
    // this pointer.
    void* command = nullptr;
    void* window = nullptr;
};

// The host window of ApiWindowTest holds a second CAD window made by
// drCreateWindow, showing a drawing at one unit per pixel.
class WindowApiTest : public ApiWindowTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override {
        ApiWindowTest::SetUp();
        RegisterCommandLayer();
        RegisterEntityClasses();
        SetDefaultStrings();
        // A failure reported by the message-box script becomes a failure of the running test.
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        drawing = drCreateDrawing();
        w = drCreateWindow(host, 0, 0, 0, kWidth, kHeight, 0, 0);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(drWndSetBlock(w, drawing), 1);
        // The view spans 400 by 300 units on 400 by 300 pixels, which gives the scale of one.
        wnd()->SetView({0.0, 0.0, double(kWidth), double(kHeight)}, true);
        // Both are static and would otherwise carry over from the test before. Clearing them last
        // also drops whatever was logged during the set-up.
        steps.clear();
        startAnswer = 0;
    }
    void TearDown() override {
        // A handler left by a test holds references to that test's locals, which are gone by now,
        // so it is removed before anything else runs.
        os::headless::SetIdleHandler(nullptr);
        os::script::Reset();
        // A test that deletes the window itself sets w to null, which skips the second delete. The
        // window goes before the drawing it shows.
        if (w) drDeleteWindow(w);
        drDeleteDrawing(drawing);
        ApiWindowTest::TearDown();
    }

    DrWindow* wnd() const { return static_cast<DrWindow*>(w); }
    DrDbBlock* model() const { return static_cast<DrDrawing*>(drawing)->GetModelSpace(); }

    // The host's procedure of event 155: logs every step, answers step 3
    // with startAnswer and ends the command at its first click.
    static int32_t OnStep(DrHandle event) {
        StepLog s;
        s.step = drPropGetInt(event, 12010);
        s.commandId = drPropGetInt(event, 12021);
        s.command = drPropGetHandle(event, 12008);
        s.window = drPropGetHandle(event, 12004);
        steps.push_back(s);
        // The answer to the engine travels through drEventReturnCode; the return value of this
        // procedure is 0 for every step.
        if (s.step == CCmd_CUSTOM::kStepStart) drEventReturnCode(startAnswer);
        if (s.step == CCmd_CUSTOM::kStepButtonDown) drCmdExit(s.command);
        return 0;
    }
    static std::vector<int32_t> StepCodes() {
        std::vector<int32_t> codes;
        for (const StepLog& s : steps) codes.push_back(s.step);
        return codes;
    }

    DrHandle drawing = nullptr;
    DrHandle w = nullptr;
    // Static because OnStep is handed over as a plain function pointer and has no fixture object
    // to write to.
    static inline std::vector<StepLog> steps;
    static inline int32_t startAnswer = 0;
};

// Follows one window through the stages of validity: a bad parent makes none, a destroyed native
// window makes calls fail, and a deleted window is no longer known at all.
TEST_F(WindowApiTest, CreationChecksTheParentAndHandlesAreCheckedLive) {
    EXPECT_EQ(drCreateWindow(nullptr, 0, 0, 0, 100, 100, 0, 0), nullptr);
    int notAWindow = 0;
    EXPECT_EQ(drCreateWindow(&notAWindow, 0, 0, 0, 100, 100, 0, 0), nullptr);

    // A window whose native window is gone is refused with code 1.
    DrHandle other = drCreateWindow(host, 0, 0, 0, 100, 100, 0, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    os::DestroyWindow(static_cast<DrWindow*>(other)->Frame().hwnd);
    EXPECT_EQ(drWndRedraw(other), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    // The engine's window object outlives its native window, so it can still be deleted, but just
    // once.
    EXPECT_EQ(drDeleteWindow(other), 1);
    EXPECT_EQ(drDeleteWindow(other), 0);

    EXPECT_EQ(drWndRedraw(w), 1);
    EXPECT_EQ(drGetErrorCode(), 0);
    // The result and the error code are separate here: an invalid window answers 1 and still
    // leaves code 1.
    EXPECT_EQ(drWndOnClose(&notAWindow), 1);
    EXPECT_EQ(drGetErrorCode(), 1);

    // An invalid window for drWndSetBlock says so in a message box.
    os::script::on(u"ERROR").click(os::IDOK);
    EXPECT_EQ(drWndSetBlock(&notAWindow, drawing), 0);
    EXPECT_TRUE(os::script::Unused().empty());
    // Neither block nor drawing: no block shown, code 1, result 1.
    EXPECT_EQ(drWndSetBlock(w, nullptr), 1);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(wnd()->GetBlock(), nullptr);
    EXPECT_EQ(drPropGetHandle(w, 324), nullptr);
    // A block is accepted as well as a drawing, but 324 reads back the drawing that owns the
    // block.
    EXPECT_EQ(drWndSetBlock(w, model()), 1);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(drPropGetHandle(w, 324), drawing);
}

TEST_F(WindowApiTest, CoordinatesRoundTripAndPolarHelpers) {
    // An uneven scale and an offset centre make rounding errors show. The pixels tried include one
    // outside the client area, since the conversion isn't limited to it.
    ASSERT_EQ(drWndZoomPos(w, 12.5, -40.0, 0.37), 1);
    for (const auto& [px, py] : std::vector<std::pair<int, int>>{{0, 0}, {17, 233}, {399, 299}, {-5, 1000}}) {
        double x = 0, y = 0;
        int32_t bx = 0, by = 0;
        ASSERT_EQ(drWndCoordToDrw(w, px, py, &x, &y), 1);
        ASSERT_EQ(drCoordDrwToWnd(w, x, y, &bx, &by), 1);
        EXPECT_EQ(bx, px);
        EXPECT_EQ(by, py);
    }
    double a = -1, d = -1;
    EXPECT_EQ(drGetPolarPrm(0, 0, 0, -1, &a, &d), 1);
    // Straight down comes back as 3π/2 rather than -π/2, so the angle is given as a positive turn.
    EXPECT_DOUBLE_EQ(a, 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(d, 1.0);
    // Coinciding points have no direction and give angle 0. The distance pointer may be null when
    // it isn't wanted.
    EXPECT_EQ(drGetPolarPrm(2, 2, 2, 2, &a, nullptr), 1);
    EXPECT_EQ(a, 0.0);
    double x = 0, y = 0;
    // Two units from (1, 1) at a quarter turn is (1, 3). The x is compared with a tolerance
    // because the cosine of the rounded π/2 isn't exactly 0.
    drGetPolarPoint(1, 1, kPi / 2, 2, &x, &y);
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(y, 3.0);
}

TEST_F(WindowApiTest, PropertiesFollowTheResize) {
    ASSERT_EQ(drWndResize(w, 5, 6, 300, 200), 1);
    EXPECT_EQ(drPropGetInt(w, 302), 300);
    EXPECT_EQ(drPropGetInt(w, 303), 200);
    EXPECT_EQ(drPropGetInt(w, 496), 5);
    EXPECT_EQ(drPropGetInt(w, 497), 6);
    EXPECT_EQ(drPropGetInt(w, 498), 300);
    EXPECT_EQ(drPropGetInt(w, 499), 200);
    EXPECT_EQ(drPropGetHandle(w, 325), wnd()->Frame().hwnd);
    // 318 is the difference of 314 and 312, so it must follow the resize along with them.
    EXPECT_DOUBLE_EQ(drPropGetFloat(w, 318), drPropGetFloat(w, 314) - drPropGetFloat(w, 312));

    // 304: units per pixel about the same centre.
    const double cx = drPropGetFloat(w, 316), cy = drPropGetFloat(w, 317);
    EXPECT_EQ(drPropPutFloat(w, 304, 0.5), 1);
    EXPECT_NEAR(drPropGetFloat(w, 304), 0.5, 1e-9);
    EXPECT_NEAR(drPropGetFloat(w, 316), cx, 1e-9);
    EXPECT_NEAR(drPropGetFloat(w, 317), cy, 1e-9);
    // A scale of zero units per pixel is refused.
    EXPECT_EQ(drPropPutFloat(w, 304, 0.0), 0);
    EXPECT_EQ(drPropPutInt(w, 429, 1), 0);  // beyond the setter's range
}

TEST_F(WindowApiTest, RefusedAndAcceptedPropertyValues) {
    // The cursor and crosshair may not both be off.
    ASSERT_EQ(drPropPutBool(w, 338, 0), 1);
    // With 338 already off, switching 339 off as well would leave neither, so the put is refused.
    // The lines below try it the other way round and end with 339 back on.
    EXPECT_EQ(drPropPutBool(w, 339, 0), 0);
    EXPECT_EQ(drPropPutBool(w, 338, 1), 1);
    EXPECT_EQ(drPropPutBool(w, 339, 0), 1);
    EXPECT_EQ(drPropPutBool(w, 338, 0), 0);
    EXPECT_EQ(drPropPutBool(w, 339, 1), 1);

    struct Case {
        int id;
        int32_t value;
        int32_t result;
    };
    // The rows for 340 sit on both sides of its limits: 3 to 100 and -5 to -1000 are taken, while
    // 2, -4 and 101 are refused. Their order matters, because the value stored last is read back
    // afterwards.
    for (const Case& c : std::vector<Case>{{340, 2, 0},
                                           {340, -4, 0},
                                           {340, 3, 1},
                                           {340, 100, 1},
                                           {340, -5, 1},
                                           {340, -1000, 1},
                                           {340, 101, 0},
                                           {412, 11, 0},
                                           {412, 10, 1},
                                           {413, 4, 0},
                                           {413, 51, 0},
                                           {413, -12, 1},
                                           {345, 3, 0},
                                           {345, 1, 1},
                                           {376, 4, 0},
                                           {376, 5, 1},
                                           {361, 0, 0}})
        EXPECT_EQ(drPropPutInt(w, c.id, c.value), c.result) << c.id << " " << c.value;
    // -1000 was the last value accepted; the refused 101 that followed did not replace it.
    EXPECT_EQ(drPropGetInt(w, 340), -1000);
    EXPECT_FALSE(drPropGetBool(w, 361));  // stored, though the put answers 0

    // 364 is stored only inside its range; both answer 0.
    const double before = drPropGetFloat(w, 364);
    EXPECT_EQ(drPropPutFloat(w, 364, 0.08), 0);
    EXPECT_DOUBLE_EQ(drPropGetFloat(w, 364), before);
    EXPECT_EQ(drPropPutFloat(w, 364, 0.5), 0);
    EXPECT_DOUBLE_EQ(drPropGetFloat(w, 364), 0.5);
    // 365 holds a flag and a number apart from each other: the flag still reads true after 2.5 is
    // stored. Both puts answer 0 although they store, so the getters are what shows the effect.
    EXPECT_EQ(drPropPutBool(w, 365, 1), 0);
    EXPECT_EQ(drPropPutFloat(w, 365, 2.5), 0);
    EXPECT_DOUBLE_EQ(drPropGetFloat(w, 365), 2.5);
    EXPECT_TRUE(drPropGetBool(w, 365));

    // The snap rectangle's right edge must lie right of its left edge.
    ASSERT_EQ(drPropPutFloat(w, 384, 10.0), 1);
    EXPECT_EQ(drPropPutFloat(w, 386, 10.0), 0);
    EXPECT_EQ(drPropPutFloat(w, 386, 9.0), 0);
    EXPECT_EQ(drPropPutFloat(w, 386, 10.5), 1);
    // 388 is the width that follows from the two edges: 10.5 - 10.0 = 0.5.
    EXPECT_DOUBLE_EQ(drPropGetFloat(w, 388), 0.5);

    // Keyboard steps.
    EXPECT_EQ(drPropPutFloat(w, 419, kPi / 4), 1);
    EXPECT_EQ(drPropPutFloat(w, 419, kPi / 4 + 1e-9), 0);
    EXPECT_EQ(drPropPutFloat(w, 420, 1.0), 0);
    EXPECT_EQ(drPropPutFloat(w, 420, 2.0), 1);
    EXPECT_EQ(drPropPutFloat(w, 418, 0.0), 0);
}

TEST_F(WindowApiTest, TheNavigatorOpensWhereTheEnginePropertiesPlaceIt) {
    // Static because the event procedure is a lambda without captures, as a plain function pointer
    // requires. It is cleared at once so that a repeated run of the test starts empty.
    static std::vector<std::vector<int32_t>> raised;  // 12021 (shown), 12022-12025 (place)
    raised.clear();
    ASSERT_NE(drEventSetProc(116, [](DrHandle e) -> int32_t {
        raised.push_back({drPropGetInt(e, 12021), drPropGetInt(e, 12022), drPropGetInt(e, 12023),
                          drPropGetInt(e, 12024), drPropGetInt(e, 12025)});
        return 0;
    }, 0, nullptr), nullptr);
    // The place is given as left, top, width and height, and is set before the navigator is
    // opened.
    for (auto [id, value] : {std::pair{201, 20}, {202, 30}, {203, 260}, {204, 180}})
        ASSERT_EQ(drPropPutInt(nullptr, id, value), 1) << id;
    ASSERT_EQ(drPropPutBool(w, 331, 1), 1);
    ASSERT_NE(wnd()->Navigation().Navigator(), nullptr);
    os::Rect r;
    ASSERT_TRUE(os::GetWindowRect(wnd()->Navigation().Navigator()->m_hWnd, &r));
    // The window rectangle has edges where the properties have sizes: 20 + 260 = 280 and 30 + 180
    // = 210.
    EXPECT_EQ(r, (os::Rect{20, 30, 280, 210}));
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back(), (std::vector<int32_t>{1, 20, 30, 260, 180}));

    // The user moves it; the engine properties read the new place.
    os::MoveWindow(wnd()->Navigation().Navigator()->m_hWnd, 50, 60, 300, 200, true);
    EXPECT_EQ(drPropGetInt(nullptr, 201), 50);
    EXPECT_EQ(drPropGetInt(nullptr, 202), 60);
    EXPECT_EQ(drPropGetInt(nullptr, 203), 300);
    EXPECT_EQ(drPropGetInt(nullptr, 204), 200);

    // Hidden through the window property: 116 twice, both with 12021 = 0.
    raised.clear();
    ASSERT_EQ(drPropPutBool(w, 331, 0), 1);
    EXPECT_EQ(wnd()->Navigation().Navigator(), nullptr);
    ASSERT_EQ(raised.size(), 2u);
    for (const auto& e : raised) EXPECT_EQ(e[0], 0);
    drEventSetProc(116, nullptr, 0, nullptr);
    // The place was put with a null handle and so belongs to the whole engine, not to this window;
    // it is reset for the tests that follow.
    ResetViewOptions();
}

TEST_F(WindowApiTest, ConstructionLineAngleIsTheCommandsAndStoredNormalised) {
    auto* window = DrWindow::FromHandle(w);
    ASSERT_NE(window, nullptr);
    auto* xline = dynamic_cast<CCmd_XLINE*>(window->FindCommand(CCmd_XLINE::kId));
    ASSERT_NE(xline, nullptr);
    // The angle is brought to a positive turn on the way in: -π/2 + 2π = 3π/2.
    EXPECT_EQ(drPropPutFloat(w, 424, -std::numbers::pi / 2), 1);
    EXPECT_NEAR(xline->angle, 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(drPropGetFloat(w, 424), 3 * std::numbers::pi / 2, 1e-12);
    // Changing the command's own field is seen through the property, so the window keeps no
    // separate copy that could go stale.
    xline->angle = 0.25;
    EXPECT_DOUBLE_EQ(drPropGetFloat(w, 424), 0.25);
}

TEST_F(WindowApiTest, CursorShapeAsIntTakesTheIntSlot) {
    // A stale 64-bit slot must not be taken as a cursor handle.
    PropSlots().int64Value = 0x12345678;
    ASSERT_EQ(drPropPutInt(w, 338, 2), 1);
    EXPECT_EQ(wnd()->Frame().cursor, os::LoadCursor(nullptr, os::IDC_CROSS));
    // 12 is no accepted shape and is refused, while 0 is valid and leaves the window without a
    // cursor.
    EXPECT_EQ(drPropPutInt(w, 338, 12), 0);
    EXPECT_EQ(drPropPutInt(w, 338, 0), 1);
    EXPECT_EQ(wnd()->Frame().cursor, nullptr);
}

TEST_F(WindowApiTest, PickingByPixelFillsTheResultArray) {
    // One line runs level at y = 10 and the other upright at x = 50, so they cross at (50, 10). At
    // (30, 10) there is just the first one to hit.
    DrHandle line = drBlockAddLine(model(), 10, 10, 100, 10);
    DrHandle other = drBlockAddLine(model(), 50, 0, 50, 20);
    ASSERT_NE(line, nullptr);
    int32_t px = 0, py = 0;
    drWndCoordFromDrw(w, 30, 10, &px, &py);
    EXPECT_EQ(drWndGetEntByPoint(w, px, py), line);
    drWndCoordFromDrw(w, 50, 10, &px, &py);
    EXPECT_EQ(drWndGetEntByPoint(w, px, py), other);  // the topmost
    // The array lists the entities in the order they were added, lowest first, whereas the single
    // pick above returns the topmost.
    ASSERT_EQ(drWndGetEntsByPoint(w, px, py, 5), 2);
    EXPECT_EQ(drWndGetEntity(0), line);
    EXPECT_EQ(drWndGetEntity(1), other);
    EXPECT_EQ(drWndGetEntity(2), nullptr);
    // The maximum cuts the list at its end, so the one entity kept is the lower line, not the
    // topmost.
    ASSERT_EQ(drWndGetEntsByPoint(w, px, py, 1), 1);
    EXPECT_EQ(drWndGetEntity(0), line);
    EXPECT_EQ(drWndGetEntity(1), nullptr);

    // A maximum of 0 frees the previous result.
    EXPECT_EQ(drWndGetEntsByPoint(w, px, py, 0), 0);
    EXPECT_EQ(drWndGetEntity(0), nullptr);
    // The rectangle pick reports both lines by its count, but the array read by drWndGetEntity
    // stays empty after it.
    ASSERT_EQ(drWndGetEntsByRect(w, 0, 0, 200, 30, 0, 10), 2);
    EXPECT_EQ(drWndGetEntity(-1), nullptr);
    EXPECT_EQ(drWndGetEntity(0), nullptr);
    // The picked flag is left clear.
    EXPECT_EQ(static_cast<DrDbEntity*>(line)->GetFlags() & kEntFlagPicked, 0u);

    EXPECT_EQ(drWndGetEntByID(w, int32_t(static_cast<DrDbEntity*>(other)->GetId())), other);
    // With no block shown, the same pixel that hit a line before finds nothing.
    drWndSetBlock(w, nullptr);
    EXPECT_EQ(drWndGetEntByPoint(w, px, py), nullptr);
}

// The window's open and open-recent commands: a file that cannot be read
// leaves the drawing, what the window shows and the undo history as they were.
TEST_F(WindowApiTest, OpeningAFileThatFailsKeepsTheDrawing) {
    // Undo works on the drawing's current layout.
    ASSERT_TRUE(static_cast<DrDrawing*>(drawing)->SetCurrentLayout(model(), true));
    // The line is added between the two undo-record calls, which makes it one step that the undo
    // at the end must still find.
    ASSERT_EQ(drDrwUndoRecord(drawing, 0), 1);
    ASSERT_NE(drBlockAddLine(model(), 0, 0, 1, 1), nullptr);
    ASSERT_EQ(drDrwUndoRecord(drawing, 1), 1);
    // Cleared so that no question about unsaved changes joins the two boxes expected below.
    static_cast<DrDrawing*>(drawing)->SetModified(false);
    const std::vector<uint8_t> before = SavedBytes(drawing);
    // Takes the place of the file dialog: answering true with a path acts as if the user had
    // picked that file.
    const auto missing = [](os::HWND, std::u16string& file) {
        file = u"/nonexistent/ferro_wnd_open.qdt";
        return true;
    };
    ApiHooks().openDrawing = missing;
    ApiHooks().recentFile = missing;
    for (int32_t command : {DR_CMD_OPEN, DR_CMD_OPEN_RECENT}) {
        os::script::on(os::kMessageBoxTemplate).click(os::IDOK);  // the file cannot be loaded
        os::script::on(os::kMessageBoxTemplate).click(os::IDOK);  // the command's report
        EXPECT_EQ(drWndExeCommand(w, command, 0), 0);
        EXPECT_EQ(drGetErrorCode(), DR_ERR_LOAD);
        // Equal images show that the failed load left no trace in the document.
        EXPECT_EQ(SavedBytes(drawing), before);
        EXPECT_EQ(wnd()->GetBlock(), model());
    }
    EXPECT_TRUE(os::script::Unused().empty());
    // Undoing takes back the line added at the start, so neither failed command emptied or
    // replaced the history.
    EXPECT_EQ(drDrwUndo(drawing, 0), 1);
    EXPECT_EQ(model()->CountEntities(), 0);
}

TEST_F(WindowApiTest, NewDrawingAsksToSaveChanges) {
    const os::testing::TempFolder temp;
    const std::filesystem::path file = temp / "ferro_wnd_new.qdt";
    std::filesystem::remove(file);
    DrDrawing& d = *static_cast<DrDrawing*>(drawing);
    // Gives the drawing the path that answering Yes is expected to write to.
    d.SetFileName(file.u16string().c_str());
    ASSERT_NE(drBlockAddLine(model(), 0, 0, 1, 1), nullptr);
    d.SetModified(true);

    // Cancelling stops the command before anything is saved or cleared: the line and the modified
    // flag both remain.
    os::script::on(os::kMessageBoxTemplate).click(os::IDCANCEL);
    EXPECT_EQ(drWndExeCommand(w, DR_CMD_NEW, 0), 0);
    EXPECT_EQ(model()->CountEntities(), 1);
    EXPECT_TRUE(d.IsModified());

    // Yes saves first and then empties the drawing. The window goes on showing the model space.
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);
    EXPECT_EQ(drWndExeCommand(w, DR_CMD_NEW, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(model()->CountEntities(), 0);
    EXPECT_EQ(wnd()->GetBlock(), model());
    EXPECT_TRUE(os::script::Unused().empty());
    std::filesystem::remove(file);
    std::filesystem::path backup = file;
    // Removing a file that doesn't exist is no error for this function, so no check is needed
    // whether a backup was made.
    std::filesystem::remove(backup.replace_extension(".bak"));

    // The layer-order window toggles, yet the answer is 0.
    EXPECT_EQ(drWndExeCommand(w, DR_CMD_LAYER_ORDER, 0), 0);
    EXPECT_EQ(drWndExeCommand(w, DR_CMD_LAYER_ORDER, 0), 0);
}

TEST_F(WindowApiTest, HostCommandReportsItsSteps) {
    ASSERT_NE(drEventSetProc(CCmd_CUSTOM::kEventId, &OnStep, 0, nullptr), nullptr);
    // 30000 is refused and 30001 accepted, so host ids start above 30000. This refusal leaves the
    // error code at 0, unlike that of an invalid window, which sets 1.
    EXPECT_EQ(drCreateCommand(w, 30000, u"X"), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    int notAWindow = 0;
    EXPECT_EQ(drCreateCommand(&notAWindow, 30001, u"X"), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);

    DrHandle cmd = drCreateCommand(w, 30001, u"CMD_HOST");
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].step, CCmd_CUSTOM::kStepCreated);
    EXPECT_EQ(steps[0].command, cmd);
    EXPECT_EQ(steps[0].commandId, 30001);
    EXPECT_EQ(steps[0].window, w);
    // Its flag bytes (no-repeat, recordable, snap, interrupted) read as one
    // little-endian word: 0x10100.
    {
        // The handle holds a pointer to the CWvObject base, so it is cast to that type first and
        // then down. Casting straight from the untyped pointer would be wrong if the base didn't
        // lie at the start of the object.
        const auto* host = static_cast<const CCmd_CUSTOM*>(static_cast<const CWvObject*>(cmd));
        const uint8_t bytes[4] = {host->IsNoRepeat(), host->IsRecordable(), host->TakesSnap(), host->IsInterrupted()};
        // The second and third bytes are 1 and the others 0: 0x100 + 0x10000 = 0x10100, hence
        // recordable and taking snap.
        EXPECT_EQ(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24,
                  0x10100u);
        EXPECT_EQ(host->Name(), u"CUSTOM");
        EXPECT_EQ(host->PromptKey(), u"CMD_HOST");
    }

    // A second one of the same id is discarded: created, then destroyed.
    steps.clear();
    EXPECT_EQ(drCreateCommand(w, 30001, u"CMD_HOST"), nullptr);
    EXPECT_EQ(StepCodes(), (std::vector<int32_t>{1, 2}));
    // The log shows the discarded newcomer, not the first command, which stays in place and is run
    // below.
    EXPECT_NE(steps[0].command, cmd);

    // Refused at step 3: it ends at once.
    steps.clear();
    startAnswer = 0;
    // Running the command answers 1 even though the host refused it; the refusal shows in the
    // steps, and in 358 naming no running command.
    EXPECT_EQ(drWndExeCommand(w, 30001, 7), 1);
    EXPECT_EQ(StepCodes(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(drPropGetInt(w, 358), 0);

    // Taken at step 3: it runs until the host ends it at the first click.
    steps.clear();
    startAnswer = 1;
    bool clicked = false;
    // drWndExeCommand returns only when the command has ended, so the click must come from inside
    // its message loop, through the idle handler. The flag is set before the click so that a
    // nested idle call doesn't click again.
    os::headless::SetIdleHandler([&] {
        if (clicked || !wnd()->Commands().current) return false;
        clicked = true;
        // 358 read as a number gives the running command's id, and read as a handle the command
        // itself.
        EXPECT_EQ(drPropGetInt(w, 358), 30001);
        EXPECT_EQ(drPropGetHandle(w, 358), cmd);
        os::headless::Click(wnd()->Frame().hwnd, 20, 20);
        return true;
    });
    EXPECT_EQ(drWndExeCommand(w, 30001, 0), 1);
    const std::vector<int32_t> codes = StepCodes();
    // Only the first step, the last step and the presence of 5 are pinned, which leaves room for
    // other steps in between.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), 3);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 5), codes.end());
    EXPECT_EQ(codes.back(), 4);

    // Deleting the window destroys the command; its handle is then refused.
    steps.clear();
    ASSERT_EQ(drDeleteWindow(w), 1);
    EXPECT_EQ(StepCodes(), (std::vector<int32_t>{2}));
    // Tells TearDown that the window is already gone.
    w = nullptr;
    EXPECT_EQ(drCmdExit(cmd), 0);
    EXPECT_EQ(drCmdCursorText(cmd, u"x"), 0);
}

TEST_F(WindowApiTest, CommandTextsAndLastPoint) {
    DrHandle cmd = drCreateCommand(w, 30002, u"");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(drCmdCursorText(cmd, u"Pick a point"), 1);
    EXPECT_EQ(std::u16string(wnd()->Cursor().text), u"Pick a point");
    EXPECT_EQ(drCmdCursorText(cmd, nullptr), 1);
    EXPECT_EQ(wnd()->Cursor().text[0], 0);
    const std::u16string longText(300, u'a');
    EXPECT_EQ(drCmdCursorText(cmd, longText.c_str()), 1);
    // The 300 units are cut to 255, so an overlong text is shortened rather than refused.
    EXPECT_EQ(std::u16string(wnd()->Cursor().text).size(), 255u);

    // The command's properties: its id, window and drawing, and the host
    // command's own value slots.
    EXPECT_EQ(drPropGetInt(cmd, 2001), 30002);
    EXPECT_EQ(drPropGetHandle(cmd, 2004), w);
    EXPECT_EQ(drPropPutInt(cmd, 2012, 42), 1);
    EXPECT_EQ(drPropGetInt(cmd, 2012), 42);
    EXPECT_EQ(drPropPutFloat(cmd, 2021, 2.5), 1);
    EXPECT_EQ(drPropGetFloat(cmd, 2021), 2.5);
    EXPECT_EQ(drPropPutStr(cmd, 2040, u"note"), 1);
    EXPECT_EQ(std::u16string(drPropGetStr(cmd, 2040)), u"note");
    EXPECT_EQ(drPropPutInt(cmd, 2001, 5), 0);  // the id is read-only

    // Plants a real last point, so that the reset has something to replace.
    DrWindowTestAccess::View(*wnd()).lastInput = {1, 2};
    EXPECT_EQ(drCmdResetLastPt(cmd), 1);
    // The reset stores fixed values instead of zeros, because (0, 0) could be a point the user
    // entered.
    EXPECT_EQ(wnd()->View().lastInput.x, -12345.678);
    EXPECT_EQ(wnd()->View().lastInputPx.y, -12345678);
    int notACommand = 0;
    // An odd code is set beforehand to show that this refusal leaves the error code alone; it
    // neither clears it nor sets 1.
    DrApiError::SetCode(7);
    EXPECT_EQ(drCmdResetLastPt(&notACommand), 0);
    EXPECT_EQ(drGetErrorCode(), 7);
}

TEST_F(WindowApiTest, GripsKeepTheirBaseAndAngle) {
    int owner = 0;
    // The fourth argument is the grip's kind, and 7 is refused.
    EXPECT_EQ(drGripAdd(w, &owner, 1, 7, 0, 0, 0, 0, 0), 0);
    // For kind 2 the angle is worked out from base to point and the 1.0 passed in is ignored. Here
    // the two coincide, which gives 0.
    ASSERT_EQ(drGripAdd(w, &owner, 1, 2, 5, 5, 1.0, 5, 5), 1);
    EXPECT_EQ(wnd()->HostOptions().hostGrips.back().angle, 0.0);
    // Kind 1 works the other way: it keeps the given angle of 0.3 and takes its own point as base,
    // so the 9, 9 is dropped.
    ASSERT_EQ(drGripAdd(w, &owner, 2, 1, 5, 5, 0.3, 9, 9), 1);
    EXPECT_EQ(wnd()->HostOptions().hostGrips.back().base.x, 5.0);
    EXPECT_EQ(wnd()->HostOptions().hostGrips.back().angle, 0.3);

    // No grip of this owner has id 9, so there is nothing to change.
    EXPECT_EQ(drGripSet(w, &owner, 9, 0, 0, 0, 0, 0), 0);
    // Seen from the base (5, 5), the new point (5, 2) lies straight down, so the angle becomes
    // 3π/2 whatever was passed.
    ASSERT_EQ(drGripSet(w, &owner, 1, 5, 2, 1.0, 5, 5), 1);
    EXPECT_DOUBLE_EQ(wnd()->HostOptions().hostGrips[0].angle, 3 * kPi / 2);
    // The base moves along with the point to (7, 8), and the 0, 0 given for it is again ignored.
    ASSERT_EQ(drGripSet(w, &owner, 2, 7, 8, 0.7, 0, 0), 1);
    EXPECT_EQ(wnd()->HostOptions().hostGrips[1].base.x, 7.0);
    EXPECT_EQ(wnd()->HostOptions().hostGrips[1].angle, 0.7);
    EXPECT_EQ(drGripClear(w), 1);
    EXPECT_TRUE(wnd()->HostOptions().hostGrips.empty());
}

TEST_F(WindowApiTest, DisplayBufferIsLimitedToTheClient) {
    ASSERT_EQ(DrWnd_Set_Rendering_Parameters(w, DR_RENDER_HOST, 1), 1);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4, 0);
    // The pattern shifts from row to row: 40 bytes further on, the value differs by 280 mod 256 =
    // 24, so swapped rows can't pass for each other.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
    // One pixel wider than the client area is already too much.
    EXPECT_EQ(DrWnd_Set_Display_Buffer(w, pixels.data(), kWidth + 1, kHeight), 0);
    ASSERT_EQ(DrWnd_Set_Display_Buffer(w, pixels.data(), 10, 4), 1);
    // Filled with a marker value so that bytes the call fails to write stand out in the
    // comparison.
    std::vector<uint8_t> back(10 * 4 * 4, 0xEE);
    ASSERT_EQ(DrWnd_Get_Display_Buffer(w, back.data(), 10, 4), 1);
    // Rows come in bottom-up and read back top-down.
    for (int y = 0; y < 4; ++y)
        EXPECT_TRUE(std::equal(back.begin() + y * 40, back.begin() + (y + 1) * 40, pixels.begin() + (3 - y) * 40))
            << "row " << y;

    // GDI mode reads the back buffer: the host's pixels went there too.
    ASSERT_EQ(DrWnd_Set_Rendering_Parameters(w, DR_RENDER_GDI, 0), 1);
    std::vector<uint8_t> gdi(10 * 4 * 4, 0);
    ASSERT_EQ(DrWnd_Get_Display_Buffer(w, gdi.data(), 10, 4), 1);
    // Compares the first byte of each four-byte pixel, so the other three are left open here.
    for (size_t i = 0; i < gdi.size(); i += 4) EXPECT_EQ(gdi[i], back[i]) << i;

    EXPECT_EQ(drGbrLoad(), 0);
    EXPECT_EQ(drWndEmulator(), 0);
}

}  // namespace

namespace {

// Writes a changed point whatever the input but answers 1 just for a positive x. This lets the
// test tell the written values from the answer that puts them into force.
int32_t MovePoint(DrHandle event) {
    if (drPropGetInt(event, 12010) != CCmd_CUSTOM::kStepAdjustPoint) return 0;
    const double x = drPropGetFloat(event, 12031);
    drPropPutFloat(event, 12031, x + 1.0);
    drPropPutFloat(event, 12032, 42.0);
    drEventReturnCode(x > 0.0 ? 1 : 0);
    return 0;
}

TEST_F(WindowApiTest, HostAdjustsThePointOnlyWhenItAnswers) {
    ASSERT_NE(drEventSetProc(CCmd_CUSTOM::kEventId, &MovePoint, 0, nullptr), nullptr);
    auto* cmd = static_cast<CCmd_CUSTOM*>(static_cast<CWvObject*>(drCreateCommand(w, 30003, u"")));
    ASSERT_NE(cmd, nullptr);
    // Starts from values that the accepted case can't produce: (2, 3) must come back as (3, 42).
    CGePoint out{-1, -1};
    ASSERT_TRUE(cmd->AdjustPoint({2, 3}, out, 1));
    EXPECT_EQ(out.x, 3.0);
    EXPECT_EQ(out.y, 42.0);
    // Answered 0: the point is left as it was.
    out = {-1, -1};
    EXPECT_FALSE(cmd->AdjustPoint({-2, 3}, out, 1));
    EXPECT_EQ(out.x, -1.0);
    // With events off nothing is raised.
    drEventsEnable(0);
    EXPECT_FALSE(cmd->AdjustPoint({2, 3}, out, 1));
    // The switch names no window or drawing, so it is turned back on for the tests that follow.
    drEventsEnable(1);
}

TEST_F(WindowApiTest, InsertDefaultsPlaceTheBlockAtOnceWhenNothingIsOnScreen) {
    // These defaults are shared by the whole engine; they are reset here and again at the end so
    // that no values leak in or out.
    InsertDefaults() = DrInsertDefaults{};
    DrHandle door = drDrwAddBlock(drawing, u"Door", 0, 0);
    ASSERT_NE(door, nullptr);
    AddLine(static_cast<DrDbBlock*>(door), {0, 0}, {10, 5});
    // The null handle addresses the engine-wide defaults. 5531 names the block, 5532 and 5533 its
    // place, 5534 and 5536 the scales and 5538 the angle, as the checks on the new reference show.
    ASSERT_EQ(drPropPutHandle(nullptr, 5531, door), 1);
    ASSERT_EQ(drPropPutFloat(nullptr, 5532, 30.0), 1);
    ASSERT_EQ(drPropPutFloat(nullptr, 5533, 40.0), 1);
    ASSERT_EQ(drPropPutFloat(nullptr, 5534, 2.0), 1);
    ASSERT_EQ(drPropPutFloat(nullptr, 5536, 3.0), 1);
    ASSERT_EQ(drPropPutFloat(nullptr, 5538, 0.5), 1);
    // With these three switched off, the command has nothing to ask on screen and places the block
    // at once.
    for (int id : {5545, 5546, 5547}) ASSERT_EQ(drPropPutBool(nullptr, id, 0), 1);
    // Empty beforehand, so the reference read from 5548 afterwards must come from this command.
    EXPECT_EQ(drPropGetHandle(nullptr, 5548), nullptr);
    // The repeat form of INSERT takes the stored values without a dialog.
    EXPECT_EQ(drWndExeCommand(w, CCmd_INSERT::kId, 2), 1);
    auto* ref = static_cast<DrDbBlockRef*>(drPropGetHandle(nullptr, 5548));
    ASSERT_NE(ref, nullptr);
    // The two blocks differ: the reference lies in the model space and points to the door it
    // draws.
    EXPECT_EQ(ref->GetBlock(), model());
    EXPECT_EQ(ref->GetRefBlock(), door);
    EXPECT_DOUBLE_EQ(ref->GetInsPoint().x, 30.0);
    EXPECT_DOUBLE_EQ(ref->GetInsPoint().y, 40.0);
    EXPECT_DOUBLE_EQ(ref->GetScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(ref->GetScaleY(), 3.0);
    EXPECT_DOUBLE_EQ(ref->GetAngle(), 0.5);
    EXPECT_FALSE(ref->IsHidden());
    InsertDefaults() = DrInsertDefaults{};
}

}  // namespace
