// The exported hatch, shape, attribute, viewport, image-reference,
// rectangle and construction-line functions.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "database/tables/DrDbBlockTable.h"
#include "edit/join/DrJoin.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrLayerPropRedirect.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbXline.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/shapes/DrDbShape.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVportCmd.h"
#include "geometry/GeAngle.h"
#include "sys/tests/temp_folder.h"

namespace {

// Absolute tolerance for results that come out of arithmetic, such as an angle wrapped to 1.5 *
// kGePi. Coordinates that are stored and handed back unchanged are compared with EXPECT_EQ
// instead.
constexpr double kTol = 1e-9;

class HatchShapeApi : public CreateApiTest {
protected:
    // The base fixture is set up first and torn down last, so the hatch chaining and the layer
    // redirection of this class live inside the base's lifetime.
    void SetUp() override {
        CreateApiTest::SetUp();
        RegisterHatchChaining();
    }
    void TearDown() override {
        // The redirection is read through a free function, not through the fixture, so it would
        // outlive a test that started one and stopped at a failed ASSERT. Ending it here gives the
        // next test a clean start.
        EndLayerRedirect();
        CreateApiTest::TearDown();
    }
    // Adds a solid hatch with scale 1 and angle 0 to the model block. The cast checks nothing and
    // leaves a null handle null, so a test that must not go on without a hatch asserts the result
    // itself.
    DrDbHatch* Hatch() { return static_cast<DrDbHatch*>(drBlockAddHatch(model, nullptr, u"SOLID", 1, 0)); }
};

TEST_F(HatchShapeApi, BoundaryFromPointsLinesAndCircles) {
    DrDbHatch* h = Hatch();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(drHatchBoundStart(h), 1);
    // A closed chain of lines given out of order and direction.
    DrHandle lines[] = {drBlockAddLine(model, 0, 0, 4, 0), drBlockAddLine(model, 4, 3, 0, 3),
                        drBlockAddLine(model, 4, 0, 4, 3), drBlockAddLine(model, 0, 0, 0, 3)};
    // A line closes nothing by itself, so it only waits for drHatchBoundEndLoop and the answer is
    // 0. The error code stays 0, which tells this case apart from a handle that is no entity (see
    // the call with model below).
    for (DrHandle l : lines) EXPECT_EQ(drHatchBoundEntity(h, l), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
    // Chaining follows shared end points: (0,0)-(4,0), (4,0)-(4,3), (4,3)-(0,3), then (0,3)-(0,0),
    // turning lines around where needed. Each corner is stored once, so loop 0 has 4 points.
    EXPECT_EQ(drHatchBoundEndLoop(h), 1);
    EXPECT_EQ(drHatchGetLoopSize(h, 0), 4);
    // Points: a repeated one is refused and counted once.
    EXPECT_EQ(drHatchBoundPoint(h, 10, 10), 1);
    EXPECT_EQ(drHatchBoundPoint(h, 10, 10), 0);
    // A point 1e-8 away still counts as a repeat, so the comparison works with a tolerance, not
    // with exact equality.
    EXPECT_EQ(drHatchBoundPoint(h, 10 + 1e-8, 10), 0);
    EXPECT_EQ(drHatchBoundPoint(h, 12, 10), 1);
    EXPECT_EQ(drHatchBoundPoint(h, 12, 12), 1);
    // The answer reports chaining, not closing: 0 comes back, yet the three points have become
    // loop 1.
    EXPECT_EQ(drHatchBoundEndLoop(h), 0);  // nothing waiting to chain
    EXPECT_EQ(drHatchGetLoopSize(h, 1), 3);
    double x = 0, y = 0;
    // Point indexes run from 0 across the loops: 0 to 3 are the corners of loop 0, 4 to 6 the
    // points of loop 1. Index 5 is therefore (12, 10), and 7 is one past the end.
    ASSERT_EQ(drHatchGetPoint(h, 5, &x, &y), 1);
    EXPECT_EQ(x, 12.0);
    EXPECT_EQ(drHatchGetPoint(h, 7, &x, &y), 0);
    EXPECT_EQ(drHatchBoundEntity(h, model), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(drHatchBoundEnd(h), 1);
    // The line loop reaches only x = 4, so a maximum above 11 shows that the loop of points, which
    // reaches x = 12, is part of the extents.
    EXPECT_GT(h->GetBoundaryExtents().xmax, 11.0);

    // Two circles: the first loop, an empty one, the second.
    ASSERT_EQ(drHatchBoundStart(h), 1);
    // A circle is closed in itself, so it answers 1 at once, where a line answered 0.
    EXPECT_EQ(drHatchBoundEntity(h, drBlockAddCircle(model, 0, 0, 1, 0)), 1);
    EXPECT_EQ(drHatchBoundEntity(h, drBlockAddCircle(model, 5, 0, 1, 0)), 1);
    EXPECT_EQ(h->GetLoopCount(), 3);
    EXPECT_EQ(drHatchGetLoopSize(h, 0), 64);
    EXPECT_EQ(drHatchGetLoopSize(h, 1), 0);
    EXPECT_EQ(drHatchGetLoopSize(h, 2), 64);
    // Index 3 lies past the last loop and gives 0 just like the empty loop 1, so a size of 0 does
    // not say whether the loop exists. GetLoopCount does.
    EXPECT_EQ(drHatchGetLoopSize(h, 3), 0);
    // A line is a valid entity but no hatch, and the call must refuse it by its kind.
    EXPECT_EQ(drHatchBoundStart(lines[0]), 0);

    // A rectangle closes a loop of its corners; a waiting line that has been
    // freed meanwhile is left out of the chaining, never read.
    ASSERT_EQ(drHatchBoundStart(h), 1);
    EXPECT_EQ(drHatchBoundEntity(h, drBlockAddRect(model, 0, 0, 4, 2, 0, 0)), 1);
    EXPECT_EQ(drHatchGetLoopSize(h, 0), 4);
    DrHandle gone = drBlockAddLine(model, 0, 0, 1, 0);
    EXPECT_EQ(drHatchBoundEntity(h, gone), 0);
    EXPECT_EQ(drHatchBoundEntity(h, lines[1]), 0);
    // Erasing only marks an entity, which can still be read afterwards; the purge is what removes
    // it from the block. After both, gone is a dangling handle that the hatch had put on its
    // waiting list.
    drEntErase(gone, 1);
    drBlockPurge(model);
    // What remains is the single line (4,3)-(0,3), which cannot form a closed chain, so the answer
    // is 0.
    EXPECT_EQ(drHatchBoundEndLoop(h), 0);
}

TEST_F(HatchShapeApi, BoundaryAndPatternLimits) {
    DrDbHatch* h = Hatch();
    drHatchBoundStart(h);
    // Each point differs from the one before by 1 in x, so none is refused as a repeat. The same
    // goes for (-1, -1) below: its refusal can come only from the limit of 32000 points.
    for (int i = 0; i < 32000; ++i) ASSERT_EQ(drHatchBoundPoint(h, i, i % 2), 1) << i;
    EXPECT_EQ(drHatchBoundPoint(h, -1, -1), 0);
    EXPECT_EQ(h->GetPointCount(), 32000);
    drHatchBoundStart(h);
    // Empty loops count towards the limit too, so 1000 calls without a point fill it. The answers
    // are not checked here because there is nothing to chain; the loop count is the measure.
    for (int i = 0; i < 1000; ++i) drHatchBoundEndLoop(h);
    EXPECT_EQ(h->GetLoopCount(), 1000);
    EXPECT_EQ(drHatchBoundEndLoop(h), 0);
    EXPECT_EQ(h->GetLoopCount(), 1000);

    ASSERT_EQ(drHatchPatStart(h), 1);
    // Equal pattern lines are not merged: a hundred copies of one line use up the limit of 100,
    // and the next copy is refused while the pattern can still be finished.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(drHatchPatLine(h, 0.5, 0, 0, 0, 1, 2, 1, -0.5, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(drHatchPatLine(h, 0.5, 0, 0, 0, 1, 2, 1, -0.5, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(drHatchPatEnd(h), 1);
    // The hatch was created solid, so this shows that finishing a pattern definition replaces the
    // solid fill.
    EXPECT_FALSE(h->IsSolid());
    EXPECT_EQ(h->GetPatternLineCount(), 100);
    EXPECT_DOUBLE_EQ(h->GetPatternSize(), 1.0);
}

TEST_F(HatchShapeApi, PatternsFromFilesNamesAndDefinitions) {
    const os::testing::TempFolder temp;
    const std::filesystem::path file = temp / "ferro_api_hatch.pat";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the hatch reads it.
    std::ofstream(file) << "*LINES, parallel lines\n45, 0,0, 0,1\n";
    const std::u16string name = file.u16string();

    DrDbHatch* h = Hatch();
    // Without a file the text is taken as the pattern definition itself. Scale 3 and angle 0.25
    // are odd values on purpose of the checks below, which look for them after later calls.
    ASSERT_EQ(drHatchSetPattern(h, nullptr, u"0, 0,0, 0,2", 3.0, 0.25), 1);
    EXPECT_FALSE(h->IsSolid());
    EXPECT_DOUBLE_EQ(h->GetScale(), 3.0);
    // "solid" in any case: solid at once, scale and angle kept.
    EXPECT_EQ(drHatchSetPattern(h, nullptr, u"solid", 2.0, 0.5), 1);
    EXPECT_TRUE(h->IsSolid());
    EXPECT_DOUBLE_EQ(h->GetScale(), 3.0);
    EXPECT_DOUBLE_EQ(h->GetAngle(), 0.25);
    // A pattern of the file; one missing from it changes nothing.
    EXPECT_EQ(drHatchSetPattern(h, name.c_str(), u"LINES", 0.0, 1.0), 1);
    EXPECT_FALSE(h->IsSolid());
    EXPECT_EQ(std::u16string(h->GetPatternName()), u"LINES");
    EXPECT_DOUBLE_EQ(h->GetScale(), 3.0);  // 0 keeps the scale
    EXPECT_EQ(drHatchSetPattern(h, name.c_str(), u"MISSING", 5.0, 2.0), 0);
    EXPECT_EQ(std::u16string(h->GetPatternName()), u"LINES");
    EXPECT_DOUBLE_EQ(h->GetScale(), 3.0);
    EXPECT_DOUBLE_EQ(h->GetAngle(), 1.0);
    // A file without a pattern name: solid.
    EXPECT_EQ(drHatchSetPattern(h, name.c_str(), u"", 1.0, 0.0), 1);
    EXPECT_TRUE(h->IsSolid());
    std::filesystem::remove(file);
}

TEST_F(HatchShapeApi, BoundaryLinksWalkOneHatchAndEndWhenTheyChange) {
    DrDbHatch* h = Hatch();
    DrDbHatch* other = Hatch();
    DrHandle c1 = drBlockAddCircle(model, 0, 0, 1, 0);
    DrHandle c2 = drBlockAddCircle(model, 5, 0, 1, 0);
    // The second argument drives the walk: 0 starts at the first linked entity, 1 steps to the
    // next. A step without a start gives null.
    EXPECT_EQ(drHatchGetEnt(h, 1), nullptr);  // next before a first call
    EXPECT_EQ(drHatchGetEnt(h, 0), nullptr);  // no links
    ASSERT_TRUE(h->AddBoundaryEntity(static_cast<DrDbEntity*>(c1)));
    ASSERT_TRUE(h->AddBoundaryEntity(static_cast<DrDbEntity*>(c2)));
    EXPECT_EQ(drHatchGetEnt(h, 0), c1);
    EXPECT_EQ(drHatchGetEnt(h, 1), c2);
    EXPECT_EQ(drHatchGetEnt(h, 1), nullptr);
    // Stepping again after the end stays at null and does not wrap around to c1.
    EXPECT_EQ(drHatchGetEnt(h, 1), nullptr);
    // The cursor belongs to its hatch.
    EXPECT_EQ(drHatchGetEnt(h, 0), c1);
    EXPECT_EQ(drHatchGetEnt(other, 1), nullptr);
    // Only c1 has been handed out, so c2 would be next. The step asked of the other hatch has
    // ended the walk, which means that two hatches cannot be walked in turns.
    EXPECT_EQ(drHatchGetEnt(h, 1), nullptr);
    // A new boundary drops the links: the walk ends, no stale link is read.
    EXPECT_EQ(drHatchGetEnt(h, 0), c1);
    drHatchBoundStart(h);
    EXPECT_EQ(drHatchGetEnt(h, 1), nullptr);
    EXPECT_EQ(drHatchGetEnt(h, 0), nullptr);
}

TEST_F(HatchShapeApi, ShapeMembers) {
    DrHandle shape = NewShape(model);
    DrHandle line = drBlockAddLine(model, 0, 0, 2, 0);
    DrHandle circle = drBlockAddCircle(model, 0, 0, 1, 0);
    // This handle is a point entity, a kind that a shape does not take. It is the third add below,
    // which answers 1 although the member count stays at 2.
    DrHandle text = drBlockAddPoint(model, 1, 1);
    // The last argument decides about the original: with 1 the line is erased after the add, with
    // 0 the circle stays. The shape is not affected, since it holds copies.
    EXPECT_EQ(drShapeAddEnt(shape, line, 1), 1);
    EXPECT_EQ(drShapeAddEnt(shape, circle, 0), 1);
    EXPECT_EQ(drShapeAddEnt(shape, text, 0), 1);  // not a member kind: nothing added
    EXPECT_EQ(drShapeAddEnt(line, circle, 0), 0);
    EXPECT_TRUE(static_cast<DrDbEntity*>(line)->IsErased());
    EXPECT_FALSE(static_cast<DrDbEntity*>(circle)->IsErased());
    EXPECT_EQ(drShapeEnd(shape), 1);
    auto* s = static_cast<DrDbShape*>(shape);
    EXPECT_EQ(s->GetMemberCount(), 2);
    // Finishing the shape leaves its direction point 100 units to the right of its base point.
    EXPECT_NEAR(s->GetDirectionPoint().x - s->GetBasePoint().x, 100.0, kTol);
    DrHandle first = drShapeGetFirstEnt(shape);
    DrHandle last = drShapeGetLastEnt(shape);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, line);  // members are copies
    EXPECT_EQ(drShapeGetNextEnt(shape, first), last);
    EXPECT_EQ(drShapeGetPrevEnt(shape, last), first);
    EXPECT_EQ(drShapeGetNextEnt(shape, last), nullptr);
    EXPECT_EQ(drShapeGetNextEnt(shape, circle), nullptr);  // not a member
}

TEST_F(HatchShapeApi, AttributesOfReferences) {
    bool existed = false;
    DrDbBlock* block = drawing->GetBlockTable()->AddBlock(u"B", &existed);
    DrHandle ref = drBlockAddBlockRef(model, block, 0, 0, 1, 0);
    ASSERT_NE(ref, nullptr);
    DrHandle a = drBlkRefAddAtt(ref, u"part no", u"A-1");
    DrHandle b = drBlkRefAddAtt(ref, u"Mass", u"12");
    ASSERT_NE(a, nullptr);
    // The attribute was added as "part no" and is found as "PART_NO", so a lookup ignores case and
    // treats a space and an underscore alike.
    EXPECT_EQ(drBlkRefGetAtt(ref, u"PART_NO"), a);
    EXPECT_EQ(drBlkRefGetFirstAtt(ref), a);
    EXPECT_EQ(drBlkRefGetNextAtt(ref, a), b);
    EXPECT_EQ(drBlkRefGetNextAtt(ref, b), nullptr);
    EXPECT_EQ(drBlkRefGetNextAtt(model, b), b);  // a bad reference gives the attribute back
    EXPECT_EQ(drBlkRefGetNextAtt(ref, nullptr), nullptr);
    EXPECT_EQ(std::u16string(drBlkRefGetAttVal(ref, u"mass")), u"12");
    // The text "#" stands for "no such attribute". The same answer comes back when the handle is
    // no block reference, so a caller cannot tell the two apart.
    EXPECT_EQ(std::u16string(drBlkRefGetAttVal(ref, u"none")), u"#");
    EXPECT_EQ(std::u16string(drBlkRefGetAttVal(model, u"mass")), u"#");
    EXPECT_EQ(drBlkRefPutAttVal(ref, u"MASS", u"14"), 1);
    // A changed attribute value alters what the reference draws, so the reference has to be marked
    // for regeneration.
    EXPECT_TRUE(static_cast<DrDbEntity*>(ref)->NeedsRegen());
    EXPECT_EQ(std::u16string(drBlkRefGetAttVal(ref, u"mass")), u"14");
    EXPECT_EQ(drBlkRefPutAttVal(ref, u"MASS", nullptr), 0);
    EXPECT_EQ(std::u16string(drBlkRefGetAttVal(ref, u"mass")), u"");
    EXPECT_EQ(drBlkRefPutAttVal(ref, u"other", u"1"), 0);
    EXPECT_EQ(drBlkRefAddAtt(model, u"X", u"1"), nullptr);
}

TEST_F(HatchShapeApi, ViewportViewLayersAndTheirRedirect) {
    DrDbBlock* layout = drawing->GetBlockTable()->AddLayout(u"Sheet");
    auto* v = static_cast<DrDbViewport*>(drBlockAddViewport(layout, 10, 10, 100, 50, 0, 0, 1, 0));
    ASSERT_NE(v, nullptr);
    // Values out of range are corrected, not refused: the scale of -1 becomes 1, and the angle
    // -pi/2 is wrapped to 1.5 pi, while the call still answers 1.
    EXPECT_EQ(drVportSetView(v, 5, 6, -1, -kGePi / 2), 1);
    EXPECT_EQ(v->GetViewCenter().x, 5.0);
    EXPECT_DOUBLE_EQ(v->GetViewScale(), 1.0);
    EXPECT_NEAR(v->GetViewAngle(), 1.5 * kGePi, kTol);
    EXPECT_EQ(drVportSetView(model, 0, 0, 1, 0), 0);

    DrDbLayer* walls = drawing->GetLayerTable()->AddLayer(u"Walls", 3, nullptr, -1);
    EXPECT_EQ(drVportLayerCmd(v, 4, nullptr), 1);
    EXPECT_NE(GetLayerPropRedirect(), nullptr);
    DrHandle style = drawing->GetTextStyleTable()->GetFirstRecord();
    ASSERT_NE(style, nullptr);
    // A text style is a table record too, but no layer, so the command fails. The redirection
    // started by command 4 is gone all the same: a refused command ends it as well.
    EXPECT_EQ(drVportLayerCmd(v, 2, style), 0);
    EXPECT_EQ(GetLayerPropRedirect(), nullptr);
    EXPECT_EQ(drVportLayerCmd(v, 2, walls), 1);
    EXPECT_NE(v->FindVpLayer(walls), nullptr);
    // Command 2 has made an entry for the layer in this viewport and command 3 takes it away, so
    // repeating command 3 finds nothing and answers 0. Command 9 is unknown.
    EXPECT_EQ(drVportLayerCmd(v, 3, walls), 1);
    EXPECT_EQ(drVportLayerCmd(v, 3, walls), 0);
    EXPECT_EQ(drVportLayerCmd(v, 9, walls), 0);

    // The redirection ends with its viewport.
    drVportLayerCmd(v, 4, nullptr);
    // Erase and purge together destroy the viewport while its redirection is active. The
    // redirection must not be left pointing at the freed viewport.
    drEntErase(v, 1);
    drBlockPurge(layout);
    EXPECT_EQ(GetLayerPropRedirect(), nullptr);
}

TEST_F(HatchShapeApi, ViewportLayersDialogNeedsAWindow) {
    DrDbBlock* layout = drawing->GetBlockTable()->AddLayout(u"Sheet");
    DrHandle v = drBlockAddViewport(layout, 10, 10, 100, 50, 0, 0, 1, 0);
    // The block is passed where the window belongs, so the call has to stop at its handle check,
    // with error code 1, before a dialog opens.
    EXPECT_EQ(drVportLayerDlg(v, model), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(HatchShapeApi, ImagePixelsAndResize) {
    // A 2 x 2 picture of 24 bits: rows of 8 bytes (blue, green, red).
    const uint8_t pixels[16] = {10, 20, 30, 40, 50, 60, 0, 0, 70, 80, 90, 100, 110, 120, 0, 0};
    DrHandle image = drawing->GetImageTable()->AddImageFromPixels(u"px", 2, 2, 24, pixels, false);
    ASSERT_NE(image, nullptr);
    DrHandle ref = drBlockAddImageRef(model, image, 0, 0, 20, 20, 0);
    ASSERT_NE(ref, nullptr);
    double x = -1, y = -1;
    int32_t colour = -1;
    ASSERT_EQ(drImgRefGetPixel(ref, 1, 0, &x, &y, &colour), 1);
    // Column 1 of row 0 holds the bytes 40, 50, 60, that is blue, green, red. The colour packs
    // blue highest and red lowest.
    EXPECT_EQ(colour, 40 << 16 | 50 << 8 | 60);
    // The position is the pixel's centre: 20 units over 2 columns make 10 per pixel, so column 1
    // spans 10 to 20 and its centre is 15.
    EXPECT_NEAR(x, 15.0, kTol);
    EXPECT_EQ(drImgRefGetPixel(ref, 1, 0, nullptr, nullptr, nullptr), 1);
    // A pixel outside the picture answers 0 and sets the outputs to 0 but is no error. A handle of
    // the wrong kind also sets error code 1.
    EXPECT_EQ(drImgRefGetPixel(ref, 2, 0, &x, &y, &colour), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(drImgRefGetPixel(model, 0, 0, &x, &y, &colour), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(drImgRefResize(drBlockAddLine(model, 0, 0, 1, 1), 10, 10, 0), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(drImgRefResize(ref, 2, 2, 9), 1);
}

TEST_F(HatchShapeApi, RectangleVerticesFitTheCallersArrays) {
    DrHandle plain = drBlockAddRect(model, 0, 0, 4, 2, 0, 0);
    double xs[8], ys[8], bulges[8];
    // The marker 9 shows how far the call writes: four entries become 0 and bulges[4] must still
    // be 9.
    std::fill(bulges, bulges + 8, 9.0);
    EXPECT_EQ(drRectGetPolyline(plain, xs, ys, bulges, 8), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bulges[i], 0.0);
    EXPECT_EQ(bulges[4], 9.0);
    DrHandle rounded = drBlockAddRect2(model, 0, 0, 4, 2, 0.5, 0);
    ASSERT_NE(rounded, nullptr);
    std::fill(xs, xs + 8, 7.0);
    EXPECT_EQ(drRectGetPolyline(rounded, xs, ys, bulges, 4), 8);  // too small: untouched
    EXPECT_EQ(xs[0], 7.0);
    // With no arrays and a capacity of 0 the call just reports the count. A caller can ask for the
    // size first and then pass arrays of 8.
    EXPECT_EQ(drRectGetPolyline(rounded, nullptr, nullptr, nullptr, 0), 8);
    EXPECT_EQ(drRectGetPolyline(rounded, xs, ys, bulges, 8), 8);
    // A bulge is the tangent of a quarter of the arc's angle, so a 90 degree corner has tan(22.5
    // degrees) = 0.41421356. The sign depends on the direction of travel and is left open; the
    // straight side that follows has bulge 0.
    EXPECT_NEAR(std::fabs(bulges[0]), 0.41421356, 1e-8);
    EXPECT_EQ(bulges[1], 0.0);
    EXPECT_EQ(drRectGetPolyline(model, xs, ys, bulges, 8), 0);
}

TEST_F(HatchShapeApi, ConstructionLineDirection) {
    auto* xl = static_cast<DrDbXline*>(drBlockAddXline(model, 0, 0, 0.3, 0));
    ASSERT_NE(xl, nullptr);
    struct Case {
        double dx, dy, angle;
    } cases[] = {{-2, 0, kGePi}, {0, 3, kGePi / 2}, {0, -3, 1.5 * kGePi}, {1, 1, kGePi / 4}, {1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(drXlinePutDir(xl, c.dx, c.dy), 1);
        EXPECT_NEAR(xl->angle, c.angle, kTol) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(drXlinePutDir(model, 1, 0), 0);
}

}  // namespace
