/*
 * Drives the clip rectangle entity through its public calls: guarded setters, stored forms,
 * transforms, grips, snaps, properties and hit tests. The fixture lends a block to create entities
 * in and a sink that records the ids of changed properties; Make returns a sized rectangle and
 * empties that record. Stored forms are tested by writing an entity, or putting bytes together by
 * hand, and reading them into a second entity after the stream has been told the file version.
 */
#include "entities/raster/DrDbClipRect.h"

#include <cmath>
#include <string>

#include "RasterEntityTestSupport.h"
#include "database/entity/CDispBuffer.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/raster/RasterCreate.h"
#include "geometry/GeAngle.h"

namespace {


// The entity base of a version-106 file: id, layer, linetype, colour,
// linetype scale, flags, width, elevation, a spare int16, filling, fill
// colour and alpha, key and the end marker.
std::vector<uint8_t> Base106() {
    // The reader takes the fields by position, so the order and byte widths here must stay as they
    // are; a test appends the entity's own data right after the end marker.
    std::vector<uint8_t> b;
    PutLeBytes(b, 77, 8);
    PutLeBytes(b, 0, 8);
    PutLeBytes(b, 0, 8);
    PutLeBytes(b, 7, 4);
    // 0x3F800000 is the bit pattern of the 32-bit float 1.0.
    PutLeBytes(b, 0x3F800000, 4);
    PutLeBytes(b, 0, 4);
    PutLeBytes(b, 0xFFFF, 2);
    PutDoubleBytes(b, 0);
    PutLeBytes(b, 0, 2);
    PutLeBytes(b, 0, 8);
    PutLeBytes(b, 7, 4);
    b.push_back(255);
    PutLeBytes(b, 0, 4);
    PutLeBytes(b, 123456789, 4);
    return b;
}

class ClipRectTest : public RasterEntityFixture {
protected:
    // The setters report their changes, so the record is emptied last and a test sees just the
    // reports of its own calls.
    DrDbClipRect* Make(double w, double h) {
        DrDbClipRect* c = NewClipRect(block.get());
        EXPECT_NE(c, nullptr);
        c->SetWidth(w);
        c->SetHeight(h);
        sink.reports.clear();
        return c;
    }
};

TEST_F(ClipRectTest, SidesAtTheMinimumAreRefusedAndOnlyModelSpaceGetsOne) {
    DrDbClipRect* c = Make(4, 2);
    EXPECT_FALSE(c->HasFlag(kEntFlagClosed));
    EXPECT_EQ(c->GetWidth(), 4);
    // The limit itself is refused: 0.00001 fails here while 0.00002 passes below. A refused set
    // leaves no report.
    for (double bad : {0.0, 0.00001, -3.0}) {
        EXPECT_FALSE(c->SetWidth(bad));
        EXPECT_FALSE(c->SetHeight(bad));
    }
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_TRUE(c->SetWidth(0.00002));
    EXPECT_EQ(c->GetWidth(), 0.00002);
    EXPECT_EQ(sink.Ids(), (std::vector<int32_t>{5394}));
    // Setting the angle it already has returns false. Larger angles are wrapped into one turn, so
    // 2 pi + 1 is kept as 1.
    EXPECT_FALSE(c->SetAngle(0.0));
    EXPECT_TRUE(c->SetAngle(2 * kGePi + 1));
    EXPECT_NEAR(c->GetAngle(), 1.0, 1e-12);

    DrDbBlock other(&drawing, 0);
    EXPECT_EQ(NewClipRect(&other), nullptr);
    // Nothing to draw.
    CDispBuffer buffer;
    buffer.Alloc(16, 4);
    c->Tessellate(buffer);
    EXPECT_EQ(buffer.m_partCount, 0);
}

TEST_F(ClipRectTest, OldFilesCarryTheIdentifierAsTextAndNewOnesANameOfFifteen) {
    DrDbClipRect* c = Make(4, 2);
    c->SetIdentifier(33);
    // Nineteen letters go in; the first fifteen, a to o, stay.
    c->SetName(u"abcdefghijklmnopqrs");
    EXPECT_EQ(std::u16string(c->GetName()), u"abcdefghijklmno");
    c->SetCentre({1, 2});
    c->SetAngle(0.25);
    std::vector<uint8_t> bytes = RasterWrite([&](CWvStream& s) { c->WriteToStream(s); });
    DrDbClipRect back(block.get(), 0);
    {
        CWvStream s;
        s.OpenMemory(bytes.data(), bytes.size());
        // The version selects the layout to read, so it has to be set before ReadFromStream.
        s.m_fileVersion = 160;
        ASSERT_TRUE(back.ReadFromStream(s));
    }
    EXPECT_EQ(back.GetIdentifier(), 33);
    EXPECT_EQ(std::u16string(back.GetName()), u"abcdefghijklmno");
    EXPECT_EQ(back.GetCentre().y, 2);
    EXPECT_EQ(back.GetAngle(), 0.25);

    // Version 106: the identifier as the text "12", no name.
    std::vector<uint8_t> old = Base106();
    // A 16-bit character count comes before the UTF-16 units.
    PutLeBytes(old, 2, 2);
    PutLeBytes(old, u'1', 2);
    PutLeBytes(old, u'2', 2);
    // Centre x and y, width, height and angle, in stored order.
    for (double v : {5.0, 6.0, 3.0, 4.0, 0.0}) PutDoubleBytes(old, v);
    DrDbClipRect legacy(block.get(), 0);
    // The name is filled beforehand so that the check below proves the read empties it.
    legacy.SetName(u"x");
    CWvStream s;
    s.OpenMemory(old.data(), old.size());
    s.m_fileVersion = 106;
    ASSERT_TRUE(legacy.ReadFromStream(s));
    EXPECT_EQ(legacy.GetIdentifier(), 12);
    EXPECT_EQ(std::u16string(legacy.GetName()), u"");
    EXPECT_EQ(legacy.GetWidth(), 3);
    EXPECT_EQ(legacy.GetCentre().x, 5);

    // A text longer than 16 characters fails the read.
    std::vector<uint8_t> longer = Base106();
    PutLeBytes(longer, 17, 2);
    for (int i = 0; i < 17; ++i) PutLeBytes(longer, u'7', 2);
    CWvStream t;
    t.OpenMemory(longer.data(), longer.size());
    t.m_fileVersion = 106;
    EXPECT_FALSE(legacy.ReadFromStream(t));
}

TEST_F(ClipRectTest, ScaleRotateMirrorAndCopies) {
    DrDbClipRect* c = Make(4, 2);
    c->SetCentre({1, 1});
    c->SetIdentifier(5);
    c->SetName(u"frame");
    sink.reports.clear();
    // A null base scales about the origin. The centre takes each factor on its own axis, (1, 1) to
    // (2, 3), but both sides take the x factor, 4 x 2 to 8 x 4.
    c->Scale(nullptr, 2, 3);
    EXPECT_EQ(c->GetWidth(), 8);
    EXPECT_EQ(c->GetHeight(), 4);
    EXPECT_EQ(c->GetCentre().y, 3);
    EXPECT_EQ(sink.Ids(), (std::vector<int32_t>{5392, 5393, 5394, 5395}));
    // Sides grow by the size of a negative factor, 8 to 16, while the centre takes its sign, 2 to
    // -4.
    c->Scale(nullptr, -2, -2);
    EXPECT_EQ(c->GetWidth(), 16);
    EXPECT_EQ(c->GetCentre().x, -4);
    // A zero factor would collapse the frame, so the call changes nothing.
    c->Scale(nullptr, 0, 2);
    EXPECT_EQ(c->GetWidth(), 16);
    c->Rotate(nullptr, kGePi / 2);
    EXPECT_NEAR(c->GetAngle(), kGePi / 2, 1e-12);
    // Mirroring at the x axis turns pi / 2 into -pi / 2, which is kept as 1.5 pi.
    c->Mirror(CGeLine{0, 0, 1, 0});
    EXPECT_NEAR(c->GetAngle(), 1.5 * kGePi, 1e-12);

    // A copy keeps size and angle but starts with no identifier and no name.
    DrDbEntity* copy = c->CloneInto(block.get());
    auto* clip = dynamic_cast<DrDbClipRect*>(copy);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetIdentifier(), 0);
    EXPECT_EQ(std::u16string(clip->GetName()), u"");
    EXPECT_EQ(clip->GetWidth(), 16);
    EXPECT_NEAR(clip->GetAngle(), 1.5 * kGePi, 1e-12);
}

TEST_F(ClipRectTest, CornerGripWithControlKeepsTheProportions) {
    DrDbClipRect* c = Make(4, 2);  // centre (0, 0): corners (-2, -1) .. (2, 1)
    // Grip 2 is the lower-left corner. Dragged to x = -6 it makes the width 2 - (-6) = 8, and Ctrl
    // raises the height from 2 to 4 to hold the 2 : 1 ratio.
    ASSERT_TRUE(c->MoveGrip(2, {-6, -1}, kGripKeyCtrl));
    EXPECT_DOUBLE_EQ(c->GetWidth(), 8);
    EXPECT_DOUBLE_EQ(c->GetHeight(), 4);
    CGePoint g[8];
    c->GetGripPoints(g);
    EXPECT_DOUBLE_EQ(g[4].x, 2);  // the opposite corner stays
    EXPECT_DOUBLE_EQ(g[4].y, 1);
    // Without Ctrl both sides follow the cursor from the fixed corner (2, 1): 2 - (-2) = 4 and 1 -
    // (-5) = 6.
    ASSERT_TRUE(c->MoveGrip(2, {-2, -5}, 0));
    EXPECT_DOUBLE_EQ(c->GetWidth(), 4);
    EXPECT_DOUBLE_EQ(c->GetHeight(), 6);
    // An edge grip keeps the opposite edge.
    ASSERT_TRUE(c->MoveGrip(9, {0, -9}, 0));
    // The lower edge moved to -9 and the upper one stayed at 1, hence 10.
    EXPECT_DOUBLE_EQ(c->GetHeight(), 10);
    c->GetGripPoints(g);
    EXPECT_DOUBLE_EQ(g[3].y, 1);
    EXPECT_FALSE(c->MoveGrip(10, {0, 0}, 0));
}

TEST_F(ClipRectTest, SnapsToTheNearestTurnedCornerOrEdgeMiddle) {
    DrDbClipRect* c = Make(4, 2);
    c->SetAngle(kGePi / 2);  // corners now at (+-1, +-2)
    DrSnapRequest q;
    q.modes = kSnapEnd | kSnapMiddle;
    // The corner (1, 2) is about 0.36 away and the nearest edge middle, (0, 2), about 1.24, so the
    // corner wins.
    q.cursor = {1.2, 1.7};
    ASSERT_TRUE(c->GetSnap(q));
    EXPECT_EQ(q.resultMode, kSnapEnd);
    EXPECT_NEAR(q.resultPoint.x, 1, 1e-12);
    EXPECT_NEAR(q.resultPoint.y, 2, 1e-12);
    q.cursor = {0.1, 2.2};
    ASSERT_TRUE(c->GetSnap(q));
    EXPECT_EQ(q.resultMode, kSnapMiddle);
    EXPECT_NEAR(q.resultPoint.x, 0, 1e-12);
    EXPECT_NEAR(q.resultPoint.y, 2, 1e-12);
    // The nearest mode takes the closest point on an edge: from (1.5, 0.5) straight across to the
    // edge x = 1.
    q.modes = kSnapNearest;
    q.cursor = {1.5, 0.5};
    ASSERT_TRUE(c->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.x, 1, 1e-12);
    q.modes = 0;
    EXPECT_FALSE(c->GetSnap(q));
}

TEST_F(ClipRectTest, PropertiesAndPicking) {
    DrPropValue pv;
    DrDbClipRect* c = Make(4, 2);
    c->Regen();
    pv.Clear();
    pv.doubleValue = 0.00001;
    EXPECT_EQ(c->SetPropValue(5394, AsPut(pv, kPropDouble)), 0);
    pv.doubleValue = 3;
    EXPECT_EQ(c->SetPropValue(5394, AsPut(pv, kPropDouble)), 1);
    ASSERT_TRUE(c->GetPropValue(5399, pv));
    // Property 5399 is worked out from the sides: 3 x 2.
    EXPECT_EQ(pv.doubleValue, 6);
    EXPECT_TRUE(c->SetPropText(5391, u"door"));
    EXPECT_FALSE(c->SetPropText(5390, u"7"));
    EXPECT_EQ(c->SetPropValue(5397, AsPut(pv, kPropDouble)), 0);
    char16_t out[32];
    ASSERT_TRUE(c->GetPropText(5391, out, 32));
    EXPECT_EQ(std::u16string(out), u"door");
    c->Regen();
    // With both switches off the box must hold the whole frame. The last switch marks a click,
    // which selects from inside; the one before it marks a crossing box, which must touch an edge.
    // The edges now lie at x = +-1.5 and y = +-1, so the small middle box touches none.
    EXPECT_TRUE(c->HitRect(CGeRect{-10, -10, 10, 10}, false, false));
    EXPECT_TRUE(c->HitRect(CGeRect{-0.1, -0.1, 0.1, 0.1}, false, true));
    EXPECT_FALSE(c->HitRect(CGeRect{-0.1, -0.1, 0.1, 0.1}, true, false));
    EXPECT_TRUE(c->HitRect(CGeRect{1, -0.1, 2, 0.1}, true, false));
}

}  // namespace
