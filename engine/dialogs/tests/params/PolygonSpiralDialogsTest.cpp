// The regular polygon, block scale and spiral parameter dialogs: ranges that
// keep the old value, plain degrees, the base point menus and the scaling of
// a block about its base point.
#include <numbers>

#include "tests/DialogTestSupport.h"
#include "commands/framework/DrPolygonParams.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrDbBlock.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/params/DrPolygonDialogs.h"
#include "dialogs/params/DrSpiralDialog.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "ui/menu.h"
#include "view/DrWindow.h"

namespace {

// Runs the polygon, block scale and spiral dialogs from queued scripts and checks their targets: a
// params struct, the lines of model space and the drawing's settings. A field with a value out of
// range does not stop the polygon or spiral dialog; OK still succeeds and that field keeps its old
// value. The scale dialog instead returns false and changes nothing when the scale is unusable.
// The fixture clears the dialog state before each test, because the scale dialog starts from the
// scale typed last.
class PolygonSpiralDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        RegisterEntityClasses();
        dlg::ResetPolygonDialogsState();
        OpenWindow();
    }
    // Regen and UpdateExtents follow the insertion so that the block's extents cover the new line,
    // as the base point menus and the zoom need them. The returned pointer lets a test read the
    // line's ends after the dialog has moved them.
    DrDbLine* AddLine(CGePoint a, CGePoint b) {
        DrDbBlock* model = drawing.GetModelSpace();
        auto* line = new DrDbLine(model, 0);
        line->SetStart(a);
        line->SetEnd(b);
        model->AddEntity(line);
        model->Regen();
        model->UpdateExtents(nullptr);
        return line;
    }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)); }
};

}  // namespace

TEST_F(PolygonSpiralDialogsTest, PolygonTakesValuesOnlyInTheirRanges) {
    struct Case {
        const char16_t* vertices;
        const char16_t* radius;
        int32_t wantVertices;
        double wantRadius;
    };
    // The defaults are 5 vertices and radius 1. The cases sit on both sides of the limits: 3 and
    // 60 vertices are accepted, 2 and 61 are not, and a radius of 0.0001 is accepted while 0.00005
    // is not.
    for (const Case& c : {Case{u"2", u"0.00005", 5, 1.0}, Case{u"61", u"abc", 5, 1.0}, Case{u"3", u"0.0001", 3, 0.0001},
                          Case{u"60", u"12.5", 60, 12.5}}) {
        DrPolygonParams params;
        // The radius field is disabled while the radius is to be picked on screen, so the switch
        // is turned off before typing.
        params.radiusOnScreen = false;
        os::script::on(kPolygonTemplate).type(101, c.vertices).type(109, c.radius).click(kDlgOk);
        EXPECT_TRUE(RunPolygonDialog(window, &params));
        EXPECT_EQ(params.vertices, c.wantVertices);
        EXPECT_EQ(params.radius, c.wantRadius);
    }
}

TEST_F(PolygonSpiralDialogsTest, PolygonSwitchesAnglesInDegreesAndCancel) {
    DrPolygonParams params;
    // The three switches start on and keep their fields disabled, so they are clicked off before
    // the values are typed. Button 102 is checked at first, and clicking 103 is what clears
    // inscribed.
    os::script::on(kPolygonTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 109), u"1.0");
            EXPECT_FALSE(Enabled(d, 105) || Enabled(d, 106) || Enabled(d, 109) || Enabled(d, 111));
            EXPECT_TRUE(os::IsDlgButtonChecked(d, 102));
        })
        .click(104)
        .click(108)
        .click(110)
        .run([](os::HWND d) { EXPECT_TRUE(Enabled(d, 105) && Enabled(d, 106) && Enabled(d, 109) && Enabled(d, 111)); })
        .type(105, u"2.5")
        .type(106, u"y")
        .type(111, u"90")
        .click(103)
        .click(kDlgOk);
    EXPECT_TRUE(RunPolygonDialog(window, &params));
    EXPECT_FALSE(params.centreOnScreen || params.radiusOnScreen || params.angleOnScreen || params.inscribed);
    EXPECT_DOUBLE_EQ(params.angle, 1.5707963267948966);  // 90 degrees, a quarter turn
    EXPECT_EQ(params.centre.x, 2.5);
    // "y" does not parse, so the coordinate keeps its default 0 while x takes the 2.5.
    EXPECT_EQ(params.centre.y, 0.0);

    // Reference for the two runs below, which both type 7 vertices and leave without OK.
    const DrPolygonParams before = params;
    os::script::on(kPolygonTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 111), u"90.0"); })
        .type(101, u"7")
        .click(kDlgCancel);
    EXPECT_FALSE(RunPolygonDialog(window, &params));
    os::script::on(kPolygonTemplate).type(101, u"7").close();
    EXPECT_FALSE(RunPolygonDialog(window, &params));
    EXPECT_EQ(params.vertices, before.vertices);

    ListenForHelp();
    os::script::on(kPolygonTemplate).click(kDlgHelp).click(kDlgCancel);
    RunPolygonDialog(window, &params);
    ASSERT_EQ(HelpLog().size(), 1u);
    EXPECT_EQ(HelpLog()[0].topic, 69);
}

TEST_F(PolygonSpiralDialogsTest, BlockScaleMenusAndScaling) {
    DrDbLine* line = AddLine({0, 0}, {10, 4});
    // Differs from the points the menus choose, so a changed field shows that the menu worked.
    drawing.GetModelSpace()->SetBasePoint({1, 1});
    // "Center" for x, "Top" for y, then dismiss the x menu: the value stays.
    os::script::on(kScaleBlockTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 101), u"Block \"*Model_Space\"");
            EXPECT_EQ(ItemText(d, 103), u"1.0");
            EXPECT_EQ(ItemText(d, 106), u"1.0");
            // The choice has to be armed before the click, because the menu opens and is answered
            // inside that click. Item 2 gives the middle of 0 to 10, which is 5.
            os::script::ChooseFromNextMenu(2);
        })
        .click(107)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 106), u"5.0");
            // Item 3 of the y menu gives the upper edge of the line's extents, 4.
            os::script::ChooseFromNextMenu(3);
        })
        .click(110)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 109), u"4.0");
            // Put in behind the dialog's back. After the dismissed menu the field reads 5.0 again,
            // so the value chosen before is written back and the 8 is lost.
            os::SetDlgItemText(d, 106, u"8");
            os::script::ChooseFromNextMenu(0);
        })
        .click(107)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 106), u"5.0"); })
        .type(103, u"2")
        .click(kDlgOk);
    EXPECT_TRUE(RunScaleBlockDialog(window));
    // Scaling by 2 about (5, 4) doubles each distance from that point: x goes from 0 to 5 - 10 =
    // -5 and from 10 to 5 + 10 = 15, y goes from 0 to 4 - 8 = -4, and the end at y = 4 stays.
    EXPECT_EQ(line->x1, -5.0);
    EXPECT_EQ(line->y1, -4.0);
    EXPECT_EQ(line->x2, 15.0);
    EXPECT_EQ(line->y2, 4.0);
    // The block's extents must follow the scaling, since the zoom checked below relies on them.
    EXPECT_EQ(drawing.GetModelSpace()->GetExtents().xmax, 15.0);
    // Zoomed to the new extents: centred on them, all of them shown.
    const CGeRect& v = window->VisibleRect();
    EXPECT_NEAR((v.xmin + v.xmax) / 2, 5.0, 1e-6);
    EXPECT_NEAR((v.ymin + v.ymax) / 2, 0.0, 1e-6);
    EXPECT_TRUE(v.xmin < -5 && v.xmax > 15 && v.ymin < -4 && v.ymax > 4);

    // The next run starts from the last scale and the block's base point.
    for (const char16_t* scale : {u"1", u"-2", u"0"}) {
        os::script::on(kScaleBlockTemplate)
            .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 106), u"1.0"); })
            .type(103, scale)
            .click(kDlgOk);
        EXPECT_FALSE(RunScaleBlockDialog(window));
        EXPECT_EQ(line->x2, 15.0);
    }
    // The 0.0 shown here is the last refused entry, so a scale is remembered even when it was not
    // applied.
    os::script::on(kScaleBlockTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 103), u"0.0"); })
        .type(103, u"3")
        .click(kDlgCancel);
    EXPECT_FALSE(RunScaleBlockDialog(window));
    EXPECT_EQ(line->x2, 15.0);
}

TEST_F(PolygonSpiralDialogsTest, SpiralWritesBackOnlyValuesInRange) {
    // A reference into the drawing, so the checks below read what the dialog wrote without
    // fetching the settings again.
    DrDrawingSettings& s = drawing.Settings();
    s.spiralRadius = 2.0;
    s.spiralTurns = 4.0;
    s.spiralClockwise = 0;
    os::script::on(kSpiralTemplate)
        .run([](os::HWND d) {
            // The point passed to RunSpiralDialog is the upper left corner of the dialog on the
            // screen.
            EXPECT_EQ(WindowRect(d).left, 300);
            EXPECT_EQ(WindowRect(d).top, 200);
            EXPECT_EQ(ItemText(d, 102), u"2");
            EXPECT_EQ(os::GetDlgItem(d, kDlgHelp), nullptr);
        })
        .type(102, u"-5")
        .type(105, u"3")
        .check(108)
        .check(109, false)
        .check(103, false)
        .click(kDlgOk);
    EXPECT_TRUE(RunSpiralDialog(host, {300, 200}, &drawing));
    // The -5 is out of range and keeps 2, while the 3 turns and the check boxes of the same OK are
    // taken.
    EXPECT_EQ(s.spiralRadius, 2.0);
    EXPECT_EQ(s.spiralTurns, 3.0);
    EXPECT_EQ(s.spiralClockwise, 1);
    EXPECT_EQ(s.spiralOuterCircle, 0);
    EXPECT_EQ(s.spiralRadiusOnScreen, 0);

    // The reverse mix: the radius is now good, and 150 turns are too many, so the 3 from the first
    // run stays.
    os::script::on(kSpiralTemplate).type(102, u"7.5").type(105, u"150").click(kDlgOk);
    EXPECT_TRUE(RunSpiralDialog(host, {0, 0}, &drawing));
    EXPECT_EQ(s.spiralRadius, 7.5);
    EXPECT_EQ(s.spiralTurns, 3.0);

    // Check boxes, like the fields, reach the settings only on OK.
    os::script::on(kSpiralTemplate).type(102, u"9").check(108, false).click(kDlgCancel);
    EXPECT_FALSE(RunSpiralDialog(host, {0, 0}, &drawing));
    EXPECT_EQ(s.spiralRadius, 7.5);
    EXPECT_EQ(s.spiralClockwise, 1);
}
