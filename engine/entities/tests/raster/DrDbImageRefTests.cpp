/*
 * Tests references that show a picture record of the drawing. A reference holds a frame and
 * display settings, and Regen builds the shown picture from the record's bitmap and those
 * settings; when nothing has to be altered it shows the record's own bitmap. Besides the framed
 * form there is a placed form, sized by the window scale, and a placeholder that carries a number
 * instead of a record. The tests add a picture to the drawing, create a reference to it, change it
 * through setters, grips, transforms or properties, and compare the frame, the reports or the
 * shown pixels. Stored forms go through Read, which sets the file version.
 */
#include "entities/raster/DrDbImageRef.h"

#include <cmath>
#include <string>

#include "RasterEntityTestSupport.h"
#include "base/ObjectId.h"
#include "database/entity/CDispBuffer.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/undo/DrUndoList.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "entities/raster/CWvDib.h"
#include "database/drawing/DrDrawingLinks.h"
#include "entities/raster/RasterCreate.h"
#include "entities/raster/RasterEntities.h"
#include "geometry/GeAngle.h"

namespace {


class ImageRefTest : public RasterEntityFixture {
protected:
    // The buffer starts zeroed, so a failing property yields an empty text, and the id goes into
    // the failure message.
    std::u16string Text(DrDbImageRef& ref, int id) {
        char16_t out[128] = {};
        EXPECT_TRUE(ref.GetPropText(id, out, 128)) << id;
        return out;
    }
    // The version is set before reading because it selects the layout, here as old as 99. The
    // stream lives just for this call, so a test that needs its error state opens its own.
    bool Read(DrDbImageRef& ref, std::vector<uint8_t>& bytes, int32_t version) {
        CWvStream s;
        s.OpenMemory(bytes.data(), bytes.size());
        s.m_fileVersion = version;
        return ref.ReadFromStream(s);
    }
};

TEST_F(ImageRefTest, CreatorsSizeTheFrameByThePicture) {
    DrDbImage* image = AddPicture(u"plan", 400, 200);
    ASSERT_NE(image, nullptr);
    // A side of 0 is worked out from the other by the picture's 2 : 1 shape, so 100 x 0 becomes
    // 100 x 50. The last case has scales of 100 / 400 = 0.25 and 40 / 200 = 0.2; unequal scales
    // switch square pixels off.
    struct Case {
        double w, h;
        double expectW, expectH;
        bool square;
    } cases[] = {
        {200, 100, 200, 100, true},
        {100, 0, 100, 50, true},
        {0, 50, 100, 50, true},
        {100, 40, 100, 40, false},
    };
    for (const Case& c : cases) {
        DrDbImageRef* ref = AddImageRef(block.get(), image, {10, 20}, c.w, c.h, false);
        ASSERT_NE(ref, nullptr);
        EXPECT_DOUBLE_EQ(ref->GetWidth(), c.expectW);
        EXPECT_DOUBLE_EQ(ref->GetHeight(), c.expectH);
        EXPECT_EQ(ref->GetKeepAspect(), c.square);
        // The given point is the lower-left corner and the reference keeps its centre: 200 x 100
        // at (10, 20) is centred on (110, 70).
        EXPECT_DOUBLE_EQ(ref->GetCentre().x, 10 + c.expectW / 2);
        EXPECT_DOUBLE_EQ(ref->GetCentre().y, 20 + c.expectH / 2);
        EXPECT_FALSE(ref->GetBorder());
    }
    DrDbImageRef* first = AddImageRef(block.get(), image, {0, 0}, 200, 100, true);
    EXPECT_DOUBLE_EQ(first->GetScaleX(), 0.5);
    EXPECT_DOUBLE_EQ(first->GetScaleY(), 0.5);
    // With no setting that alters the pixels the record's bitmap is shown itself, not a copy.
    EXPECT_EQ(first->GetShownPicture(), image->GetDib());

    // With both sides 0 there is nothing to work a size out from.
    EXPECT_EQ(AddImageRef(block.get(), image, {0, 0}, 0, 0, true), nullptr);
    EXPECT_EQ(AddImageRef(block.get(), nullptr, {0, 0}, 10, 10, true), nullptr);
    // A placeholder needs a picture number other than 0 and positive sides, as it has no record to
    // take a size from.
    EXPECT_EQ(AddImagePlace(block.get(), 0, {0, 0}, 10, 10, true), nullptr);
    EXPECT_EQ(AddImagePlace(block.get(), 7, {0, 0}, 10, -1, true), nullptr);
    DrDbImageRef* place = AddImagePlace(block.get(), 7, {0, 0}, 10, 4, true);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->GetHostPicture(), 7);
    EXPECT_FALSE(place->GetKeepAspect());
    EXPECT_EQ(place->GetCentre().x, 5.0);

    // 400 pixels at 254 dpi are 40 mm.
    DrDbImageRef* byDpi = AddImageRefPixels(block.get(), image, 254.0, {0, 0}, true);
    ASSERT_NE(byDpi, nullptr);
    // Dots per inch go through 25.4 mm: 400 / 254 * 25.4 = 40, and the 200 rows give 20.
    EXPECT_NEAR(byDpi->GetWidth(), 40.0, 1e-9);
    EXPECT_NEAR(byDpi->GetHeight(), 20.0, 1e-9);
}

TEST_F(ImageRefTest, SettersRefuseBadValuesAndKeepSquarePixels) {
    DrDbImage* image = AddPicture(u"plan", 400, 200);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {0, 0}, 200, 100, true);
    sink.reports.clear();
    EXPECT_FALSE(ref->SetWidth(0));
    // Setting both sides at once could break square pixels, so it is refused while they are on,
    // even before the values matter.
    EXPECT_FALSE(ref->SetSize(10, 10));  // square pixel set
    EXPECT_FALSE(ref->SetTransparency(3));
    EXPECT_FALSE(ref->SetAlpha(256));
    EXPECT_FALSE(ref->SetScale(-1));
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_TRUE(ref->SetWidth(100));
    // The height follows the width by the picture's shape, and both changes are reported.
    EXPECT_DOUBLE_EQ(ref->GetHeight(), 50);
    EXPECT_EQ(sink.Ids(), (std::vector<int32_t>{5554, 5555}));
    // A scale is units per pixel: 200 rows at 1.0 give a height of 200, and the width follows to
    // 400.
    EXPECT_TRUE(ref->SetScaleY(1.0));
    EXPECT_DOUBLE_EQ(ref->GetWidth(), 400);
    EXPECT_DOUBLE_EQ(ref->GetHeight(), 200);
    ref->SetKeepAspect(false);
    // With square pixels off one axis moves alone: 400 columns at 2.0 give 800 and the height
    // stays.
    EXPECT_TRUE(ref->SetScaleX(2.0));
    EXPECT_DOUBLE_EQ(ref->GetWidth(), 800);
    EXPECT_DOUBLE_EQ(ref->GetHeight(), 200);
    // Switching square pixels on takes the height to the width's scale.
    ref->SetKeepAspect(true);
    EXPECT_DOUBLE_EQ(ref->GetHeight(), 400);
    EXPECT_TRUE(ref->SetAngle(-kGePi / 2));
    EXPECT_NEAR(ref->GetAngle(), 1.5 * kGePi, 1e-12);
    // Once placed, the reference is sized by its placed scale, so the frame's scale can no longer
    // be set.
    ref->SetPlaced(true);
    EXPECT_FALSE(ref->SetScale(1.0));
}

TEST_F(ImageRefTest, PixelSizeOfFewerThanFivePixelsMeansThePicturesOwn) {
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {0, 0}, 40, 20, true);
    // The third value is the filter, and 6 is outside the accepted range.
    EXPECT_FALSE(ref->SetPixelSize(20, 10, 6));
    // The optional last two values set the frame along with the pixels, so both change in one
    // call.
    EXPECT_TRUE(ref->SetPixelSize(20, 10, 1, 80, 40));
    EXPECT_EQ(ref->GetPixelWidth(), 20u);
    EXPECT_EQ(ref->GetFilter(), 1);
    EXPECT_EQ(ref->GetWidth(), 80);
    // The setter just stores the request; the resampled picture appears with the regeneration.
    ref->Regen();
    ASSERT_NE(ref->GetShownPicture(), nullptr);
    EXPECT_EQ(ref->GetShownPicture()->GetWidth(), 20);
    EXPECT_EQ(ref->GetShownPicture()->GetRowCount(), 10u);
    // The scale counts the pixels of the shown picture, not of the record: 80 / 20 = 4.
    EXPECT_DOUBLE_EQ(ref->GetScaleX(), 4.0);

    // One side under five pixels drops the whole request, the 1000 included: both sizes go back to
    // 0, which stands for the picture's own size, and the filter to 3. The frame is left at 80.
    EXPECT_TRUE(ref->SetPixelSize(4, 1000, 1));
    EXPECT_EQ(ref->GetPixelWidth(), 0u);
    EXPECT_EQ(ref->GetPixelHeight(), 0u);
    EXPECT_EQ(ref->GetFilter(), 3);
    EXPECT_EQ(ref->GetWidth(), 80);
    ref->Regen();
    EXPECT_EQ(ref->GetShownPicture(), image->GetDib());

    DrImageSize size;
    // This gives the record's own pixels, whatever size the reference was resampled to before.
    ASSERT_TRUE(ref->GetImageSize(size));
    EXPECT_EQ(size.pixelWidth, 40);
    EXPECT_EQ(size.pixelHeight, 20);
}

TEST_F(ImageRefTest, PixelSizeAndFrameChangesUndoAndRedo) {
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {0, 0}, 40, 20, true);
    DrUndoList* undo = drawing.GetUndoList();
    ASSERT_NE(undo, nullptr);
    // All changes between BeginGroup and EndGroup are taken back or repeated as one step.
    undo->BeginGroup();
    ASSERT_TRUE(ref->SetPixelSize(20, 10, 1, 80, 40));
    undo->EndGroup();
    undo->BeginGroup();
    ASSERT_TRUE(ref->SetAlpha(30));
    ref->Move(5, 0);
    undo->EndGroup();
    // The last group goes first, and both of its changes with it: alpha returns to 120 and the
    // centre from 25 to 20.
    ASSERT_TRUE(undo->Undo(block.get()));
    EXPECT_EQ(ref->GetAlpha(), 120);
    EXPECT_EQ(ref->GetCentre().x, 20);
    ASSERT_TRUE(undo->Undo(block.get()));
    EXPECT_EQ(ref->GetPixelWidth(), 0u);
    EXPECT_EQ(ref->GetFilter(), 3);
    EXPECT_EQ(ref->GetWidth(), 40);
    // Redo brings back the group undone last, the pixel size with its filter and frame.
    ASSERT_TRUE(undo->Redo(block.get()));
    EXPECT_EQ(ref->GetPixelWidth(), 20u);
    EXPECT_EQ(ref->GetFilter(), 1);
    EXPECT_EQ(ref->GetWidth(), 80);
}

TEST_F(ImageRefTest, VersionNinetyNineFrameGetsItsPixelSizeAtTheFirstRegeneration) {
    DrDbImage* image = AddPicture(u"plan", 200, 100);
    // The entity base of a version-99 file: id, layer, linetype, colour,
    // linetype scale, flags, width, elevation, a spare byte and the key.
    std::vector<uint8_t> bytes;
    // Shorter than the version-106 base: no fill fields, no alpha and no end marker, and one spare
    // byte in place of two. The reader goes by position, so each width counts.
    PutLeBytes(bytes, 55, 8);
    PutLeBytes(bytes, 0, 8);
    PutLeBytes(bytes, 0, 8);
    PutLeBytes(bytes, 7, 4);
    PutLeBytes(bytes, 0x3F800000, 4);
    PutLeBytes(bytes, 0, 4);
    PutLeBytes(bytes, 0xFFFF, 2);
    PutDoubleBytes(bytes, 0);
    bytes.push_back(0);
    PutLeBytes(bytes, 0, 4);
    // Image id, lower-left corner, width, height, angle, border, reserved.
    PutLeBytes(bytes, image->m_id, 8);
    // This layout stores the lower-left corner, while the entity keeps the centre: 10 + 100 / 2 =
    // 60 and 20 + 100 / 2 = 70.
    PutDoubleBytes(bytes, 10);
    PutDoubleBytes(bytes, 20);
    PutDoubleBytes(bytes, 100);
    PutDoubleBytes(bytes, 100);
    PutDoubleBytes(bytes, 0);
    bytes.push_back(1);
    bytes.push_back(0);
    DrDbImageRef ref(block.get(), 0);
    ASSERT_TRUE(Read(ref, bytes, 99));
    EXPECT_EQ(ref.GetImage(), image);
    EXPECT_EQ(ref.GetCentre().x, 60);
    EXPECT_EQ(ref.GetCentre().y, 70);
    // The read can't finish the conversion by itself. It leaves this marker in the transparency,
    // and the first Regen acts on it and puts it back to 0.
    EXPECT_EQ(ref.GetTransparency(), DrDbImageRef::kLegacyTransparency);
    EXPECT_EQ(ref.GetAlpha(), 120);
    ref.Regen();
    EXPECT_EQ(ref.GetTransparency(), 0);
    // The 200 columns across a width of 100 give 0.5 units per pixel, so the height of 100 needs
    // 200 rows. The 100 x 100 frame thus shows the 200 x 100 picture stretched to square pixels.
    EXPECT_EQ(ref.GetPixelWidth(), 200u);
    EXPECT_EQ(ref.GetPixelHeight(), 200u);
    ASSERT_NE(ref.GetShownPicture(), nullptr);
    EXPECT_EQ(ref.GetShownPicture()->GetRowCount(), 200u);
}

TEST_F(ImageRefTest, StoredFormRoundTripsAndUnknownRecordsFailTheRead) {
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {1, 2}, 40, 20, true);
    // Each setting gets a value other than its default, so a field the stream skipped or swapped
    // would show up below.
    ref->SetAngle(0.5);
    ref->SetTransparency(1);
    ref->SetTransColor(0x123456);
    ref->SetAlpha(77);
    ref->SetGrey(true);
    ref->SetPixelSize(30, 15, 2);
    ref->SetPlaced(true);
    ref->SetPlacedScale(2.5);
    ref->SetAlignment(3);
    std::vector<uint8_t> bytes = RasterWrite([&](CWvStream& s) { ref->WriteToStream(s); });
    DrDbImageRef back(block.get(), 0);
    ASSERT_TRUE(Read(back, bytes, 160));
    EXPECT_EQ(back.GetImage(), image);
    EXPECT_EQ(back.GetCentre().x, ref->GetCentre().x);
    EXPECT_EQ(back.GetAngle(), 0.5);
    EXPECT_EQ(back.GetTransparency(), 1);
    EXPECT_EQ(back.GetTransColor(), 0x123456);
    EXPECT_EQ(back.GetAlpha(), 77);
    EXPECT_TRUE(back.GetGrey());
    EXPECT_EQ(back.GetPixelWidth(), 30u);
    EXPECT_EQ(back.GetFilter(), 2);
    EXPECT_TRUE(back.IsPlaced());
    EXPECT_EQ(back.GetPlacedScale(), 2.5);
    EXPECT_EQ(back.GetAlignment(), 3);
    // The shown picture isn't stored, so an entity just read has to build it anew.
    EXPECT_TRUE(back.NeedsRegen());

    // The same bytes in a drawing whose table lacks the record.
    DrDrawing other;
    other.RecomputeNextId(100);
    DrDbBlock otherBlock(&other, kBlockModel);
    DrDbImageRef orphan(&otherBlock, 0);
    // The stream is opened here and not through Read, because its error state is checked after the
    // call.
    CWvStream s;
    s.OpenMemory(bytes.data(), bytes.size());
    s.m_fileVersion = 160;
    // The stored record id finds no match in this drawing's table, which fails the read and marks
    // the stream as well.
    EXPECT_FALSE(orphan.ReadFromStream(s));
    EXPECT_TRUE(s.HasError());

    // A placeholder stores its number and no record.
    DrDbImageRef* place = AddImagePlace(block.get(), 9, {0, 0}, 10, 4, true);
    bytes = RasterWrite([&](CWvStream& w) { place->WriteToStream(w); });
    DrDbImageRef placeBack(&otherBlock, 0);
    // The same drawing that failed above accepts a placeholder, since there is no record to look
    // up.
    ASSERT_TRUE(Read(placeBack, bytes, 160));
    EXPECT_EQ(placeBack.GetHostPicture(), 9);
    EXPECT_EQ(placeBack.GetImage(), nullptr);
}

TEST_F(ImageRefTest, LeftMiddleGripDraggedAcrossTheRightEdgeKeepsThatEdge) {
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {-100, -50}, 200, 100, true);
    ASSERT_TRUE(ref->GetKeepAspect());
    // Grip 3 is the middle of the left edge. The right edge stays at x = 100 and the cursor is at
    // 150, so the width is the distance 50, and square pixels give a height of 25.
    ASSERT_TRUE(ref->MoveGrip(3, {150, 7}, 0));
    EXPECT_DOUBLE_EQ(ref->GetWidth(), 50);
    EXPECT_DOUBLE_EQ(ref->GetHeight(), 25);
    // The frame doesn't turn over to the cursor's side: it ends at 100 and spans 50 to 100,
    // centred on 75.
    EXPECT_DOUBLE_EQ(ref->GetCentre().x + ref->GetWidth() / 2, 100);
    // An edge grip ignores the cursor's offset along the edge, here y = 7.
    EXPECT_DOUBLE_EQ(ref->GetCentre().y, 0);

    // A free corner grip keeps the opposite corner.
    ref->SetKeepAspect(false);
    CGePoint before[9];
    ref->GetGripPoints(before);
    // Grip 2 lies opposite grip 4. Put 30 to the left of it and 10 below, it makes the frame 30 x
    // 10.
    ASSERT_TRUE(ref->MoveGrip(2, {before[4].x - 30, before[4].y - 10}, 0));
    CGePoint after[9];
    ref->GetGripPoints(after);
    EXPECT_NEAR(after[4].x, before[4].x, 1e-9);
    EXPECT_NEAR(after[4].y, before[4].y, 1e-9);
    EXPECT_NEAR(ref->GetWidth(), 30, 1e-9);
    EXPECT_NEAR(ref->GetHeight(), 10, 1e-9);
    EXPECT_FALSE(ref->MoveGrip(10, {0, 0}, 0));
}

TEST_F(ImageRefTest, TransformsScaleWithoutMirroringAndMirrorTwiceRestores) {
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {10, 20}, 40, 20, true);  // centre (30, 30)
    ref->SetAngle(0.3);
    sink.reports.clear();
    // The centre (30, 30) is scaled about the origin to (-60, -60) and the sides by the size of
    // the factor. Scaling by -2 on both axes sets no flip.
    ref->Scale(nullptr, -2, -2);
    EXPECT_DOUBLE_EQ(ref->GetCentre().x, -60);
    EXPECT_DOUBLE_EQ(ref->GetCentre().y, -60);
    EXPECT_DOUBLE_EQ(ref->GetWidth(), 80);
    EXPECT_DOUBLE_EQ(ref->GetHeight(), 40);
    EXPECT_FALSE(ref->GetFlipVer());
    EXPECT_EQ(sink.Ids(), (std::vector<int32_t>{5552, 5553, 5554, 5555}));

    // A turn alone can't express a mirror image, so the vertical flip is switched as well; the
    // second mirror takes back both the flip and the angle.
    ref->Mirror(CGeLine{0, 0, 1, 1});
    EXPECT_TRUE(ref->GetFlipVer());
    ref->Mirror(CGeLine{0, 0, 1, 1});
    EXPECT_FALSE(ref->GetFlipVer());
    EXPECT_NEAR(ref->GetAngle(), 0.3, 1e-12);

    sink.reports.clear();
    // Suppressed events silence the report but not the move: -60 + 5 = -55. The switch belongs to
    // the block and must be put back for later calls.
    block->SetEventsSuppressed(true);
    ref->Move(5, 0);
    block->SetEventsSuppressed(false);
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_DOUBLE_EQ(ref->GetCentre().x, -55);
}

TEST_F(ImageRefTest, PlacedFormCoversItsScreenSizeFromTheAlignmentCorner) {
    DrDbImage* image = AddPicture(u"plan", 64, 32);
    // The last numbers are the placed scale 2.0 and the alignment 1, which puts the lower-left
    // corner at the given point.
    DrDbImageRef* ref = AddImageRefScaled(block.get(), image, {5, 7}, 2.0, 1, true);
    ASSERT_NE(ref, nullptr);
    EXPECT_TRUE(ref->IsPlaced());
    // The covered size is pixels times placed scale times window scale: 64 * 2.0 * 0.5 = 64 and 32
    // * 2.0 * 0.5 = 32. It changes with the window, so it has to be asked for with a scale.
    const CGeRect r = ref->GetPlacedRect(0.5);
    EXPECT_DOUBLE_EQ(r.xmin, 5);
    EXPECT_DOUBLE_EQ(r.ymin, 7);
    EXPECT_DOUBLE_EQ(r.xmax - r.xmin, 64);
    EXPECT_DOUBLE_EQ(r.ymax - r.ymin, 32);
    EXPECT_EQ(ref->GetPropCount(), 10);
    // The extents start at the point and the size is 0, because the covered area depends on the
    // window.
    EXPECT_EQ(ref->GetExtents().xmin, 5);
    EXPECT_EQ(ref->GetSize(), 0.0);
    DrGrip grip;
    EXPECT_TRUE(ref->GetGripPoint(0, grip));
    EXPECT_FALSE(ref->GetGripPoint(1, grip));

    // HitRect has no parameter for the window scale and takes this shared value, so it is set
    // before the tests and put back to 0 after them. At 0.5 the picture covers x 5 to 69 and y 7
    // to 39.
    SetImageWindowScale(0.5);
    EXPECT_TRUE(ref->HitRect(CGeRect{0, 0, 100, 100}, false, false));
    EXPECT_TRUE(ref->HitRect(CGeRect{30, 20, 40, 24}, false, true));
    // The box reaches into the upper-right part of the picture, enough for a crossing box but not
    // for one that must hold it all.
    EXPECT_TRUE(ref->HitRect(CGeRect{60, 30, 200, 200}, true, false));
    EXPECT_FALSE(ref->HitRect(CGeRect{60, 30, 200, 200}, false, false));
    SetImageWindowScale(0.0);

    DrDbEntity* copy = ref->CloneInto(block.get());
    auto* placed = dynamic_cast<DrDbImageRef*>(copy);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->IsPlaced());
    EXPECT_EQ(placed->GetPlacedScale(), 2.0);
    EXPECT_EQ(placed->GetAlignment(), 1);
    EXPECT_EQ(placed->GetImage(), image);
}

TEST_F(ImageRefTest, PipelineKeepsTheLastGoodPictureWhenALibraryStepFails) {
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {0, 0}, 40, 20, true);
    ref->SetGrey(true);
    ref->Regen();
    // Grey needs pixels of its own, so the shown picture is a separate 8-bit one and the record's
    // bitmap stays as it was.
    const CWvDib* grey = ref->GetShownPicture();
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, image->GetDib());
    EXPECT_EQ(grey->GetBitCount(), 8);
    // Without the image library flipping and rotating fail.
    ref->SetFlipHor(true);
    ref->Regen();
    ASSERT_NE(ref->GetShownPicture(), nullptr);
    // The failed flip neither empties the shown picture nor changes its size.
    EXPECT_EQ(ref->GetShownPicture()->GetWidth(), 40);
    ref->SetFlipHor(false);
    ref->SetPixelSize(20, 10, 1);
    ref->SetAngle(1.0);
    ref->Regen();
    ASSERT_NE(ref->GetShownPicture(), nullptr);
    // The resampling to 20 columns succeeded and the turn by 1.0 failed, so the result of the
    // resampling is what stays on show.
    EXPECT_EQ(ref->GetShownPicture()->GetWidth(), 20);

    DrDbImageRef bare(block.get(), 0);
    bare.Regen();
    EXPECT_EQ(bare.GetShownPicture(), nullptr);
}

TEST_F(ImageRefTest, PixelLookupGivesColourGreyAndPosition) {
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    CWvDib* dib = image->GetDib();
    dib->m_palette[9] = DibRgbQuad{30, 20, 10, 0};  // blue 30, green 20, red 10
    // An 8-bit row takes stride bytes, so a pixel lies at row * stride + column and holds an index
    // into the palette.
    dib->GetBits()[2 * dib->m_stride + 7] = 9;       // column 7, buffer row 2
    DrDbImageRef* ref = AddImageRef(block.get(), image, {100, 200}, 80, 40, true);
    CGePoint at;
    int32_t colour = 0;
    ASSERT_TRUE(ref->GetPixel(7, 2, at, colour));
    // The palette entry lists blue first, but the colour is packed with red in the lowest byte.
    EXPECT_EQ(colour, 10 | 20 << 8 | 30 << 16);
    // The position is the middle of the pixel, hence the half: 40 columns over 80 units make 2
    // units each, so 100 + 7.5 * 2 = 115. Buffer rows count upwards from the lower edge, which
    // puts row 2 at 205.
    EXPECT_DOUBLE_EQ(at.x, 100 + 7.5 * 2);
    EXPECT_DOUBLE_EQ(at.y, 200 + 2.5 * 2);
    uint8_t grey = 0;
    ASSERT_TRUE(ref->GetPixelGrey(7, 2, at, grey));
    // The weighted sum 2.99 + 11.74 + 3.42 is 18.15; adding 0.5 and cutting off rounds it to 18.
    EXPECT_EQ(grey, uint8_t(0.299 * 10 + 0.587 * 20 + 0.114 * 30 + 0.5));
    ASSERT_TRUE(ref->GetPixelGrey(3, 1, at, grey));
    EXPECT_EQ(grey, 4);  // grey palette entry: the index itself
    // Columns run from 0 to 39 and rows from 0 to 19; the three calls step just past these bounds.
    EXPECT_FALSE(ref->GetPixel(40, 0, at, colour));
    EXPECT_FALSE(ref->GetPixel(-1, 0, at, colour));
    EXPECT_FALSE(ref->GetPixel(0, 20, at, colour));

    // With this switch on PickPixel gives the grey value in place of the packed colour.
    ref->SetGreyPick(true);
    int32_t value = 0;
    ASSERT_TRUE(ref->PickPixel(3, 1, at, value));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(ref->PickPixel(99, 1, at, value));
    // After a failed pick the kept position reads 0, not the place of the earlier hit.
    EXPECT_EQ(ref->GetPickedPosition().x, 0.0);
}

TEST_F(ImageRefTest, PickingByExtentsInsideTheFrameAndEdgeCrossing) {
    DrDbImage* image = AddPicture(u"plan", 40, 40);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {-10, -10}, 20, 20, true);
    // The turned square has its corners on the axes, 10 * sqrt(2) or about 14.14 from the centre.
    ref->SetAngle(kGePi / 4);
    ref->Regen();
    EXPECT_TRUE(ref->HitRect(CGeRect{-20, -20, 20, 20}, false, false));
    // A click at the centre selects it only with the pick-in-images option.
    SelSettings().pickInImage = false;
    EXPECT_FALSE(ref->HitRect(CGeRect{-1, -1, 1, 1}, false, true));
    SelSettings().pickInImage = true;
    EXPECT_TRUE(ref->HitRect(CGeRect{-1, -1, 1, 1}, false, true));
    // A corner of the extents outside the turned frame.
    EXPECT_FALSE(ref->HitRect(CGeRect{12, 12, 14, 14}, true, true));
    // The right-hand corner at about (14.14, 0) lies inside this box, so its edges cross it.
    EXPECT_TRUE(ref->HitRect(CGeRect{13, -1, 15, 1}, true, false));
}

TEST_F(ImageRefTest, PropertyTextsAndColourParsing) {
    DrPropValue pv;
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {0, 0}, 40, 20, true);
    EXPECT_EQ(ref->GetPropCount(), 20);
    // Columns, rows and bits per pixel.
    EXPECT_EQ(Text(*ref, 1), u"40 x 20 x 8");
    EXPECT_EQ(Text(*ref, 5551), u"plan");
    EXPECT_EQ(Text(*ref, 5567), u"255, 255, 255");
    EXPECT_TRUE(ref->SetPropText(5567, u"10, 20, 30"));
    EXPECT_EQ(ref->GetTransColor(), 10 | 20 << 8 | 30 << 16);
    // A text with a part missing or above 255 is still taken as handled, so the call returns true,
    // but the colour stays as it was.
    EXPECT_TRUE(ref->SetPropText(5567, u"10, 20"));
    EXPECT_TRUE(ref->SetPropText(5567, u"300, 0, 0"));
    EXPECT_EQ(ref->GetTransColor(), 10 | 20 << 8 | 30 << 16);
    DrPropRowDef def;
    ASSERT_TRUE(ref->GetPropRow(6, def));
    // Row 6 is greyed out while transparency is 0 and opens with mode 1.
    EXPECT_EQ(def.disabled, 1);
    ref->SetTransparency(1);
    // The row is set up afresh, so that the flag read next can't be left over from the first call.
    def.Init();
    ASSERT_TRUE(ref->GetPropRow(6, def));
    EXPECT_EQ(def.disabled, 0);

    DrDbImageRef none(block.get(), 0);
    EXPECT_EQ(Text(none, 5551), u"None");
    EXPECT_EQ(Text(none, 5573), u"-");

    // A record of this drawing by name or handle; a foreign handle is refused.
    DrDbImage* other = AddPicture(u"second", 10, 10);
    pv.Clear();
    // The record is called "second"; names are matched without regard to case.
    pv.SetString(u"SECOND");
    EXPECT_EQ(ref->SetPropValue(5551, AsPut(pv, kPropString)), 1);
    EXPECT_EQ(ref->GetImage(), other);
    DrDrawing foreignDrawing;
    foreignDrawing.RecomputeNextId(100);
    // A record with another drawing as its owner. Accepting it would tie the reference to a
    // picture that isn't in its own drawing.
    DrDbImage foreign(&foreignDrawing, 10, 10, 8, nullptr, false);
    pv.handleValue = &foreign;
    EXPECT_EQ(ref->SetPropValue(5551, AsPut(pv, kPropHandle)), 0);
    pv.handleValue = image;
    EXPECT_EQ(ref->SetPropValue(5551, AsPut(pv, kPropHandle)), 1);
    EXPECT_EQ(ref->GetImage(), image);
}

TEST_F(ImageRefTest, TheDrawingFindsTheRecordAReferenceShows) {
    // The links are looked up by entity type, so the raster entities are registered first.
    RegisterRasterEntities();
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {0, 0}, 40, 20, true);
    const DrEntityLinks* links = FindEntityLinks(kEntImageRef);
    ASSERT_NE(links, nullptr);
    ASSERT_NE(links->usedRecords, nullptr);
    DrDbTableRecord* used[4] = {};
    // The call fills the array up to the given size and returns how many records it wrote, 0 for a
    // reference that shows none.
    ASSERT_EQ(links->usedRecords(*ref, used, 4), 1);
    EXPECT_EQ(used[0], image);
    DrDbImageRef none(block.get(), 0);
    EXPECT_EQ(links->usedRecords(none, used, 4), 0);
}

TEST_F(ImageRefTest, CopiesIntoAnotherDrawingTakeARecordOfTheSameName) {
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {0, 0}, 40, 20, true);
    DrDrawing other;
    other.RecomputeNextId(100);
    DrDbBlock otherBlock(&other, kBlockModel);
    // The copy can't point to a record of the source drawing, so the target's table gets one of
    // the same name, pixels included.
    auto* copy = dynamic_cast<DrDbImageRef*>(ref->CopyToDrawing(&otherBlock));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetImage(), nullptr);
    EXPECT_NE(copy->GetImage(), image);
    EXPECT_TRUE(other.GetImageTable()->Contains(copy->GetImage()));
    EXPECT_EQ(std::u16string(copy->GetImage()->GetName()), u"plan");
    ASSERT_NE(copy->GetImage()->GetDib(), nullptr);
    EXPECT_EQ(copy->GetImage()->GetDib()->GetWidth(), 40);
    // A second copy shows the same record there.
    auto* again = dynamic_cast<DrDbImageRef*>(ref->CopyToDrawing(&otherBlock));
    ASSERT_NE(again, nullptr);
    // The name is now found in the target's table, so no second record is added.
    EXPECT_EQ(again->GetImage(), copy->GetImage());
}

TEST_F(ImageRefTest, TessellationIsTheClosedFrame) {
    DrDbImage* image = AddPicture(u"plan", 40, 20);
    DrDbImageRef* ref = AddImageRef(block.get(), image, {0, 0}, 40, 20, true);
    CDispBuffer buffer;
    buffer.Alloc(16, 4);
    ref->Tessellate(buffer);
    ASSERT_EQ(buffer.m_partCount, 1);
    // The corner list isn't closed by a fifth point. It starts at the lower left and goes up
    // first: (0, 0), (0, 20), (40, 20), (40, 0).
    ASSERT_EQ(buffer.m_pointCount, 4);
    EXPECT_EQ(buffer.m_points[0].x, 0);
    EXPECT_EQ(buffer.m_points[1].y, 20);
    EXPECT_EQ(buffer.m_points[2].x, 40);
    EXPECT_EQ(buffer.m_points[3].y, 0);
}

}  // namespace
