/*
 * Checks the viewport entity, a paper rectangle with a view of the model given by centre, scale
 * and angle, plus a list of layer states that override layers inside it. The tests compare paper
 * and model points, the bytes of current and older records, and the property ids that reach the
 * spy. Layer commands can start a redirect, a global state that sends property access on layers to
 * one viewport's states; tests that start it also see it end. The rest covers grips, transforms,
 * cloning and the function that adds a viewport to a layout.
 */
#include <cmath>

#include "base/CWvStream.h"
#include "base/CWvLangTable.h"
#include "database/entity/CDispBuffer.h"
#include "database/tables/DrLayerPropRedirect.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/tests/viewport/ViewportTestSupport.h"
#include "entities/viewport/DrActVport.h"
#include "entities/viewport/DrVpLayer.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"

namespace {


using ViewportTest = VportFixture;

TEST_F(ViewportTest, NewViewportShowsModelOriginAtUnitScale) {
    DrDbViewport v(layout, 0);
    EXPECT_EQ(v.GetType(), kEntViewport);
    EXPECT_EQ(v.GetRight(), 10.0);
    EXPECT_EQ(v.GetTop(), 10.0);
    EXPECT_EQ(v.GetViewScale(), 1.0);
    EXPECT_TRUE(v.HasFrame());
    EXPECT_FALSE(v.IsActive());
    EXPECT_FALSE(v.IsFixedScale());
    CGeRect f;
    v.GetFrame(f);
    // Scale is model units per paper unit, so the 10 x 10 rectangle at scale 1 shows 5 units to
    // each side of the origin.
    EXPECT_EQ(f.xmin, -5.0);
    EXPECT_EQ(f.ymin, -5.0);
    EXPECT_EQ(f.xmax, 5.0);
    EXPECT_EQ(f.ymax, 5.0);
    ExpectPoint(v.PaperToModel({5, 5}), 0, 0);
}

TEST_F(ViewportTest, PaperPointsMapThroughCentreScaleAndAngle) {
    DrDbViewport* v = AddViewport(0, 0, 10, 10, {100, 50}, 2.0, 0.0);
    const CGePoint p{v->GetPaperCenter().x + 1.0, v->GetPaperCenter().y};
    // One paper unit right of the centre is 2 model units at scale 2, hence 100 + 2.
    ExpectPoint(v->PaperToModel(p), 102, 50);
    v->SetViewAngle(kGePi / 2.0, true);
    // The view angle is applied with its sign reversed: the offset (2, 0) turned by -pi/2 is (0,
    // -2).
    ExpectPoint(v->PaperToModel(p), 100, 48);
    // The inverse mapping has to lead back to the same paper point.
    ExpectPoint(v->ModelToPaper({100, 48}), p.x, p.y);

    CGePolyline frame;
    v->GetModelFrame(frame);
    ASSERT_EQ(frame.m_count, 4u);
    EXPECT_TRUE(frame.m_closed);
    // (left, bottom) of the 20 x 20 frame turned by -pi/2 about (100, 50).
    ExpectPoint(frame.GetFirst()->GetPoint(), 90, 60);
}

TEST_F(ViewportTest, EdgeSettersMoveOrSpanTheRectangle) {
    // Left and bottom move the whole rectangle, while right, top, width and height hold the left
    // or bottom edge and stretch. A right edge of -5 lies beyond the left edge 0, so the two are
    // swapped and the result spans -5 to 0. Width 0 and height -1 are refused.
    struct Case {
        void (DrDbViewport::*set)(double);
        double value;
        double l, b, r, t;
    } cases[] = {
        {&DrDbViewport::SetLeft, 20, 20, 0, 30, 10},   {&DrDbViewport::SetBottom, -4, 0, -4, 10, 6},
        {&DrDbViewport::SetRight, -5, -5, 0, 0, 10},   {&DrDbViewport::SetTop, 3, 0, 0, 10, 3},
        {&DrDbViewport::SetWidth, 4, 0, 0, 4, 10},     {&DrDbViewport::SetHeight, 2, 0, 0, 10, 2},
        {&DrDbViewport::SetWidth, 0, 0, 0, 10, 10},    {&DrDbViewport::SetHeight, -1, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        // Each case needs a new viewport, because the expected edges start from the default (0,
        // 0)-(10, 10).
        DrDbViewport v(layout, 0);
        (v.*c.set)(c.value);
        EXPECT_EQ(v.GetLeft(), c.l);
        EXPECT_EQ(v.GetBottom(), c.b);
        EXPECT_EQ(v.GetRight(), c.r);
        EXPECT_EQ(v.GetTop(), c.t);
    }
}

TEST_F(ViewportTest, ViewSettersRefuseScalesNotAboveZeroAndReportChanges) {
    DrDbViewport* v = AddViewport(0, 0, 10, 10);
    spy.reports.clear();
    v->SetViewScale(0.0, true);
    v->SetViewScale(-2.0, true);
    EXPECT_EQ(v->GetViewScale(), 1.0);
    EXPECT_TRUE(spy.reports.empty());

    // A refused scale does not stop the rest of the call: centre and angle are set, and 5715, the
    // scale, is absent from the reports. The angle is brought into one full turn, -pi/2 + 2 pi =
    // 1.5 pi.
    v->SetView({3, 4}, -1.0, -kGePi / 2.0);
    EXPECT_EQ(v->GetViewScale(), 1.0);
    EXPECT_NEAR(v->GetViewAngle(), 1.5 * kGePi, 1e-12);
    EXPECT_EQ(spy.Ids(), (std::vector<int>{5713, 5714, 5716}));

    // The angle of the text and record routes is stored as given.
    v->SetViewAngle(-1.0, false);
    EXPECT_EQ(v->GetViewAngle(), -1.0);
}

TEST_F(ViewportTest, UndoPutsRectangleViewAndFlagBack) {
    DrDbViewport* v = AddViewport(0, 0, 10, 10, {100, 50}, 2.0);
    // Done before the group opens, so the undo below does not switch the viewport off.
    SetVportActive(*model, v, true);
    Undo().BeginGroup();
    v->SetLeft(20);
    v->SetView({1, 2}, 4.0, 1.0);
    v->SetFixedScale(true);
    Undo().EndGroup();
    ASSERT_TRUE(Undo().Undo(layout));
    EXPECT_EQ(v->GetLeft(), 0.0);
    EXPECT_EQ(v->GetRight(), 10.0);
    ExpectPoint(v->GetViewCenter(), 100, 50);
    EXPECT_EQ(v->GetViewScale(), 2.0);
    EXPECT_EQ(v->GetViewAngle(), 0.0);
    EXPECT_FALSE(v->IsFixedScale());
    // The record follows the restored view.
    ExpectPoint(v->GetActVport()->GetPoint(2), 90, 40);
}

TEST_F(ViewportTest, FixedScaleMakesTheScaleRowReadOnly) {
    DrDbViewport* v = AddViewport(0, 0, 10, 10);
    DrPropRowDef def;
    // Row 9 holds the scale; whether it is read-only is worked out on each request, so the row is
    // fetched again after the flag changes.
    ASSERT_TRUE(v->GetPropRow(9, def));
    EXPECT_EQ(def.id, 5715);
    EXPECT_EQ(def.readOnly, 0);
    ASSERT_TRUE(v->SetPropText(5717, u"1"));
    EXPECT_TRUE(v->IsFixedScale());
    // The fixed scale is kept as a bit of the entity's flags.
    EXPECT_TRUE(v->HasFlag(0x1000000));
    v->GetPropRow(9, def);
    EXPECT_EQ(def.readOnly, 1);
    v->GetPropRow(11, def);
    EXPECT_EQ(def.id, 5717);
    EXPECT_EQ(def.kind, DrPropRowDef::kChoice);
    EXPECT_FALSE(v->GetPropRow(12, def));
    // Rows are counted from 0, so 11 is the last valid index.
    EXPECT_EQ(v->GetPropCount(), 12);
}

TEST_F(ViewportTest, PropertyTextsAndValues) {
    DrPropValue pv;
    DrDbViewport* v = AddViewport(0, 0, 10, 10, {100, 50}, 2.0);
    char16_t text[64];
    ASSERT_TRUE(v->GetPropText(5705, text, 64));
    EXPECT_EQ(std::u16string(text), u"10");
    // A scale of 0 is refused although the call returns true, as the id is known.
    ASSERT_TRUE(v->SetPropText(5715, u"0"));
    EXPECT_EQ(v->GetViewScale(), 2.0);
    ASSERT_TRUE(v->SetPropText(5715, u"2.5"));
    EXPECT_EQ(v->GetViewScale(), 2.5);
    // The text is in degrees, the stored angle in radians.
    ASSERT_TRUE(v->SetPropText(5716, u"90"));
    EXPECT_NEAR(v->GetViewAngle(), kGePi / 2.0, 1e-12);
    ASSERT_TRUE(v->SetPropText(5705, u"30"));
    EXPECT_EQ(v->GetRight(), 30.0);
    EXPECT_FALSE(v->SetPropText(5999, u"1"));

    DrPropValue& s = pv;
    ASSERT_TRUE(v->GetPropValue(5711, pv));
    EXPECT_EQ(s.doubleValue, 30.0);
    // 5705 can be read and set as text but has no value form.
    EXPECT_FALSE(v->GetPropValue(5705, pv));
    s.doubleValue = 5.0;
    EXPECT_EQ(v->SetPropValue(5712, AsPut(pv, kPropDouble)), 1);
    EXPECT_EQ(v->GetTop(), 5.0);
    // The centre can't be set through the value route, so 0 comes back.
    EXPECT_EQ(v->SetPropValue(5713, AsPut(pv, kPropDouble)), 0);
}

TEST_F(ViewportTest, RecordRoundTripsWithLayerStates) {
    DrDbLayer* walls = AddLayer(u"Walls", 3);
    DrDbLinetype* dashed = AddLinetype(u"Dashed");
    DrDbViewport* v = AddViewport(1, 2, 11, 7, {100, 50}, 2.0, 0.5);
    // A new state starts with the layer's own settings, which is why both colours in the record
    // below are 3.
    DrVpLayer* state = v->AddVpLayer(walls);
    ASSERT_NE(state, nullptr);
    state->SetOn(false);
    state->SetLinetype(dashed);
    state->SetWidth(50);

    const std::vector<uint8_t> bytes = ClassBytes(*v);
    Bytes expected;
    expected.F64(1).F64(2).F64(11).F64(7).F64(100).F64(50).F64(2).F64(0.5).I32(1);
    // Each state is the layer id, the on flag, two colours, the linetype id and the width. Ids are
    // written instead of names, so the layer must be found in the drawing when reading.
    expected.U64(walls->m_id).U8(0).I32(3).I32(3).U64(dashed->m_id).I16(50);
    EXPECT_EQ(bytes, expected.v);

    auto all = WriteToMemory([&](CWvStream& s) { v->WriteToStream(s); });
    // The copy lives in the same drawing, so the stored ids lead back to the same layer and
    // linetype objects.
    DrDbViewport copy(layout, 0);
    CWvStream s;
    OpenForReading(s, all, 140);
    ASSERT_TRUE(copy.ReadFromStream(s));
    EXPECT_EQ(copy.GetRight(), 11.0);
    EXPECT_EQ(copy.GetViewScale(), 2.0);
    EXPECT_EQ(copy.GetViewAngle(), 0.5);
    DrVpLayer* read = copy.FindVpLayer(walls);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsOn());
    EXPECT_EQ(read->GetLinetype(), dashed);
    EXPECT_EQ(read->GetWidth(), 50);
}

TEST_F(ViewportTest, OlderRecordsReadTheirViewForms) {
    // Version 40: an object id, then the model rectangle shown.
    Bytes b40 = BaseRecord(40);
    // The paper corners run from (0, 10) to (20, 0) and are sorted on reading. The model rectangle
    // (0, 0)-(200, 100) gives the centre (100, 50) and the scale 100 / 10 = 10.
    b40.F64(0).F64(10).F64(20).F64(0).U64(7).F64(0).F64(0).F64(200).F64(100).F64(0.25).I32(0);
    DrDbViewport v40(layout, 0);
    ASSERT_TRUE(ReadBytes(v40, b40, 40));
    EXPECT_EQ(v40.GetBottom(), 0.0);
    EXPECT_EQ(v40.GetTop(), 10.0);
    ExpectPoint(v40.GetViewCenter(), 100, 50);
    EXPECT_EQ(v40.GetViewScale(), 10.0);
    EXPECT_EQ(v40.GetViewAngle(), 0.25);

    // Version 31: centre and view height; layer ids before 65 are dropped.
    Bytes b31 = BaseRecord(31);
    // The view height 8 over the paper height 4 gives the scale 2.
    b31.F64(0).F64(0).F64(10).F64(4).U64(7).F64(5).F64(6).F64(8).F64(0).I32(2).U64(1).U64(2);
    DrDbViewport v31(layout, 0);
    ASSERT_TRUE(ReadBytes(v31, b31, 31));
    ExpectPoint(v31.GetViewCenter(), 5, 6);
    EXPECT_EQ(v31.GetViewScale(), 2.0);
    EXPECT_TRUE(v31.GetVpLayers().IsEmpty());

    // A paper rectangle without height keeps the default scale.
    Bytes flat = BaseRecord(40);
    // The widths alone would give 20 / 10 = 2. The scale comes from the heights, where the paper
    // height is 3 - 3 = 0, so no division takes place.
    flat.F64(0).F64(3).F64(10).F64(3).U64(7).F64(0).F64(0).F64(20).F64(10).F64(0).I32(0);
    DrDbViewport vf(layout, 0);
    ASSERT_TRUE(ReadBytes(vf, flat, 40));
    EXPECT_EQ(vf.GetViewScale(), 1.0);
}

TEST_F(ViewportTest, DamagedLayerStatesFailTheRecord) {
    DrDbLayer* walls = AddLayer(u"Walls", 3);
    // Writes one state whatever the count says, so the count can disagree with the bytes that
    // follow.
    auto record = [&](int32_t count, uint64_t layerId, uint64_t linetypeId) {
        Bytes b = BaseRecord(140);
        b.F64(0).F64(0).F64(10).F64(10).F64(0).F64(0).F64(1).F64(0).I32(count);
        b.U64(layerId).U8(1).I32(1).I32(1).U64(linetypeId).I16(0);
        return b;
    };
    // Linetype id 0 means none and is valid, whereas an id that leads to no object fails the read.
    // With the huge count the first state is read and kept, then the bytes run out, so one state
    // remains although the read fails.
    struct Case {
        int32_t count;
        uint64_t layer;
        uint64_t linetype;
        bool ok;
        int states;
    } cases[] = {
        {1, walls->m_id, 0, true, 1},   // no linetype
        {1, 999, 0, false, 0},          // unknown layer
        {1, walls->m_id, 999, false, 0},  // unknown linetype
        {-1, walls->m_id, 0, false, 0},   // negative count
        {100000000, walls->m_id, 0, false, 1},  // count beyond the bytes
    };
    for (const Case& c : cases) {
        Bytes b = record(c.count, c.layer, c.linetype);
        DrDbViewport v(layout, 0);
        EXPECT_EQ(ReadBytes(v, b, 140), c.ok) << c.count << " " << c.layer;
        EXPECT_EQ(v.GetVpLayers().GetCount(), c.states);
        // A failed layer list must not spoil the rectangle.
        EXPECT_EQ(v.GetRight(), 10.0);
    }
}

TEST_F(ViewportTest, LayerStatesOverrideTheLayerInsideTheViewport) {
    DrDbLayer* on = AddLayer(u"On", 1);
    DrDbLayer* off = AddLayer(u"Off", 2);
    off->SetOn(false);
    DrDbViewport* v = AddViewport(0, 0, 10, 10);

    EXPECT_TRUE(v->IsLayerOn(on));
    EXPECT_FALSE(v->IsLayerOn(off));
    DrVpLayer* offState = v->AddVpLayer(off);
    ASSERT_NE(offState, nullptr);
    EXPECT_EQ(offState->m_id, off->m_id);
    // The state copies the layer's off setting instead of starting switched on.
    EXPECT_FALSE(offState->IsOn());
    // A layer has at most one state in a viewport, so a second add returns null and the count
    // stays 1.
    EXPECT_EQ(v->AddVpLayer(off), nullptr);
    EXPECT_EQ(v->GetVpLayers().GetCount(), 1);

    // With a state present the change stays inside the viewport; the checks below show that the
    // layers themselves keep their settings.
    v->SetLayerOn(off, true);
    v->AddVpLayer(on);
    v->SetLayerOn(on, false);
    v->SetLayerColor(on, 5);
    EXPECT_TRUE(v->IsLayerOn(off));
    EXPECT_FALSE(v->IsLayerOn(on));
    EXPECT_FALSE(off->IsOn());
    EXPECT_TRUE(on->IsOn());
    EXPECT_EQ(v->GetLayerColor(on), 5);
    EXPECT_EQ(on->GetColor(), 1);

    // Without a state the layer itself changes.
    ASSERT_TRUE(v->RemoveLayerState(on));
    // A second removal finds no state and says so.
    EXPECT_FALSE(v->RemoveLayerState(on));
    v->SetLayerWidth(on, 70);
    v->SetLayerLinetype(on, nullptr);
    EXPECT_EQ(on->GetLineWeight(), 70);
    // The getter falls back to the layer in the same way as the setter.
    EXPECT_EQ(v->GetLayerWidth(on), 70);
    v->ClearVpLayers();
    // Without its state the layer counts as off again, which is its own setting.
    EXPECT_FALSE(v->IsLayerOn(off));
}

TEST_F(ViewportTest, LayerStatePropertiesUseTheLayerIds) {
    DrPropValue pv;
    DrDbLayer* walls = AddLayer(u"Walls", 3);
    DrDbLinetype* dashed = AddLinetype(u"Dashed");
    DrVpLayer state(*walls);
    DrPropValue& s = pv;

    // A colour number is stored with the top bit set: 256 is 0x100, which gives 0x80000100.
    s.intValue = 256;
    ASSERT_TRUE(state.SetProp(4102, AsPut(pv, kPropInt)));
    EXPECT_EQ(state.GetColor(), int32_t(0x80000100u));
    // 300 is out of range, so the colour stays at 256 although the call returns true.
    s.intValue = 300;
    ASSERT_TRUE(state.SetProp(4102, AsPut(pv, kPropInt)));
    EXPECT_EQ(state.GetColor(), int32_t(0x80000100u));
    // Only the low 24 bits are kept, so the leading 0x12 drops out.
    s.intValue = 0x12345678;
    ASSERT_TRUE(state.SetProp(4106, AsPut(pv, kPropInt)));
    EXPECT_EQ(state.GetFillColor(), 0x345678);
    ASSERT_TRUE(state.GetProp(4102, pv));
    EXPECT_TRUE(s.boolValue);
    // The number comes back without the top bit.
    EXPECT_EQ(s.intValue, 256);
    s.SetString(u"1, 2, 3");
    ASSERT_TRUE(state.SetProp(4101, AsPut(pv, kPropString)));
    ASSERT_TRUE(state.GetProp(4101, pv));
    EXPECT_EQ(std::u16string(s.stringValue), u"1, 2, 3");

    // The linetype is looked up by name without regard to case, so this finds "Dashed".
    s.SetString(u"dashed");
    ASSERT_TRUE(state.SetProp(4111, AsPut(pv, kPropString)));
    EXPECT_EQ(state.GetLinetype(), dashed);
    // The handle is an object of the drawing but a layer, so it is not accepted as a linetype.
    s.handleValue = walls;
    EXPECT_FALSE(state.SetProp(4111, AsPut(pv, kPropHandle)));
    // No linetype has this name; the call fails and the one set before stays, as the read below
    // shows.
    s.SetString(u"none");
    EXPECT_FALSE(state.SetProp(4111, AsPut(pv, kPropString)));
    ASSERT_TRUE(state.GetProp(4111, pv));
    EXPECT_EQ(s.handleValue, dashed);

    s.boolValue = false;
    ASSERT_TRUE(state.SetProp(4115, AsPut(pv, kPropBool)));
    EXPECT_FALSE(state.IsOn());
    // A state knows only some of the layer's property ids: 4113 can't be read and 4002 can't be
    // set.
    EXPECT_FALSE(state.GetProp(4113, pv));
    EXPECT_FALSE(state.SetProp(4002, AsPut(pv, kPropString)));
}

TEST_F(ViewportTest, LayerCommandsAndTheRedirect) {
    DrDbLayer* walls = AddLayer(u"Walls", 3);
    DrDbLayer* doors = AddLayer(u"Doors", 4);
    DrDbViewport* v = AddViewport(0, 0, 10, 10);
    // The layer record's properties travel in the value slots.
    DrPropValue s;

    // The target must be a viewport, the command a known one and the last argument a layer;
    // otherwise the result is 0.
    EXPECT_EQ(VportLayerCommand(walls, kVportLayerAdd, walls), 0);
    EXPECT_EQ(VportLayerCommand(v, 6, walls), 0);
    EXPECT_EQ(VportLayerCommand(v, kVportLayerAdd, v), 0);
    EXPECT_EQ(VportLayerCommand(v, kVportLayerAdd, walls), 1);
    // The layer is valid here, but it has no state to remove.
    EXPECT_EQ(VportLayerCommand(v, kVportLayerRemove, doors), 0);

    ASSERT_EQ(VportLayerCommand(v, kVportRedirectStart, nullptr), 1);
    EXPECT_EQ(GetLayerRedirectViewport(), v);
    s.intValue = 9;
    // Called on the layer, but the value lands in the viewport's state: the layer keeps 3 and the
    // state gets 9 with the top bit set.
    ASSERT_TRUE(walls->SetPropValue(4102, AsPut(s, kPropInt)));
    EXPECT_EQ(walls->GetColor(), 3);
    EXPECT_EQ(v->GetLayerColor(walls), int32_t(0x80000009u));
    // During a redirect a layer without a state fails instead of answering with its own value.
    EXPECT_FALSE(doors->GetPropValue(4101, s));
    // The layer has a state, but states do not carry this property.
    EXPECT_FALSE(walls->GetPropValue(4001, s));

    // Adding or removing a state ends the redirect.
    EXPECT_EQ(VportLayerCommand(v, kVportLayerAdd, doors), 1);
    EXPECT_EQ(GetLayerPropRedirect(), nullptr);
    // The same call as before now reaches the layer itself, since the redirect has ended.
    ASSERT_TRUE(walls->SetPropValue(4102, AsPut(s, kPropInt)));
    EXPECT_EQ(walls->GetColor(), int32_t(0x80000009u));

    VportLayerCommand(v, kVportRedirectStart, nullptr);
    EXPECT_EQ(VportLayerCommand(v, kVportRedirectEnd, nullptr), 1);
    EXPECT_EQ(GetLayerPropRedirect(), nullptr);
    // Succeeds because the state for this layer was added above.
    EXPECT_EQ(VportLayerCommand(v, kVportLayerRemove, doors), 1);
    VportLayerCommand(v, kVportRedirectStart, nullptr);
    EXPECT_EQ(VportLayerCommand(v, kVportLayersClear, nullptr), 1);
    EXPECT_TRUE(v->GetVpLayers().IsEmpty());
    EXPECT_EQ(GetLayerPropRedirect(), nullptr);
    // A refused add or remove ends it as well.
    for (int32_t command : {int32_t(kVportLayerAdd), int32_t(kVportLayerRemove)}) {
        VportLayerCommand(v, kVportRedirectStart, nullptr);
        // The viewport is passed where a layer belongs, so the command is refused.
        EXPECT_EQ(VportLayerCommand(v, command, v), 0);
        EXPECT_EQ(GetLayerPropRedirect(), nullptr) << command;
    }
}

TEST_F(ViewportTest, LayerOfAnotherDrawingGetsNoState) {
    DrDrawing other;
    NewBlock(other, kBlockModel);
    NewBlock(other, kBlockLayout);
    DrDbLayer* foreign = NewLayer(other, u"Walls", 3);
    DrDbViewport* v = AddViewport(0, 0, 10, 10);
    // A state refers to its layer by id, and ids mean something only within one drawing, so a
    // layer of another drawing is refused even with a usual name.
    EXPECT_EQ(VportLayerCommand(v, kVportLayerAdd, foreign), 0);
    EXPECT_TRUE(v->GetVpLayers().IsEmpty());
}

TEST_F(ViewportTest, RedirectEndsWhenTheViewportsDrawingIsDeleted) {
    DrPropValue pv;
    auto other = std::make_unique<DrDrawing>();
    NewBlock(*other, kBlockModel);
    DrDbBlock* otherLayout = NewBlock(*other, kBlockLayout);
    DrDbLayer* walls = NewLayer(*other, u"Walls", 3);
    auto* v = static_cast<DrDbViewport*>(otherLayout->AddEntity(DrDbViewport::Create(otherLayout)));
    VportLayerCommand(v, kVportLayerAdd, walls);
    VportLayerCommand(v, kVportRedirectStart, nullptr);
    // Deletes the viewport while the redirect still points to it. The global redirect has to be
    // dropped at this moment, or the next property access on any layer would go through a deleted
    // object.
    other.reset();
    EXPECT_EQ(GetLayerRedirectViewport(), nullptr);
    EXPECT_EQ(GetLayerPropRedirect(), nullptr);

    // Layers of other drawings answer for themselves again.
    DrDbLayer* mine = AddLayer(u"Mine", 2);
    EXPECT_TRUE(mine->GetPropValue(4115, pv));
}

TEST_F(ViewportTest, OutlineGripsAndPicking) {
    DrDbViewport* v = AddViewport(0, 0, 10, 5);
    CDispBuffer buffer;
    buffer.Alloc(100, 10);
    v->Tessellate(buffer);
    ASSERT_EQ(buffer.m_partCount, 1);
    // Four points for a closed outline: the closing edge is not stored as a repeated first point.
    ASSERT_EQ(buffer.m_partSizes[0], 4u);
    EXPECT_EQ(buffer.m_partKinds[0], 1);
    EXPECT_EQ(buffer.m_outlineParts, 1);
    ExpectPoint(buffer.m_points[1], 0, 5);
    ExpectPoint(buffer.m_points[3], 10, 0);

    // The centre is grip 0 here and the corners follow, unlike the camera, where the centre comes
    // last.
    const CGePoint grips[5] = {{5, 2.5}, {0, 0}, {0, 5}, {10, 5}, {10, 0}};
    for (int i = 0; i < 5; ++i) {
        DrGrip g;
        ASSERT_TRUE(v->GetGripPoint(i, g));
        ExpectPoint(g.point, grips[i].x, grips[i].y);
        ExpectPoint(g.refPoint, grips[i].x, grips[i].y);
    }
    DrGrip g;
    EXPECT_FALSE(v->GetGripPoint(5, g));

    EXPECT_TRUE(v->HitRect({-1, -1, 11, 6}, false, false));
    // The rectangle lies wholly inside and touches no edge; a viewport is picked by its outline
    // only.
    EXPECT_FALSE(v->HitRect({4, 1, 6, 3}, true, false));
    // Crosses the right edge at x = 10, which is enough for a crossing selection but not for an
    // enclosing one.
    EXPECT_TRUE(v->HitRect({9, 1, 11, 3}, true, false));
    EXPECT_FALSE(v->HitRect({9, 1, 11, 3}, false, false));
    DrSnapRequest q;
    // All mode bits are set, so the failure shows that a viewport offers no snap point of any
    // kind.
    q.modes = -1;
    EXPECT_FALSE(v->GetSnap(q));
}

TEST_F(ViewportTest, GripDragsAndTransformsKeepTheModelView) {
    DrDbViewport* v = AddViewport(0, 0, 10, 5, {100, 100}, 2.0);
    ASSERT_TRUE(v->MoveGrip(3, {-2, -1}, 0));  // (right, top) to beyond the opposite corner
    // The corner (0, 0) stays fixed and the dragged one passes it, so the edges are sorted again:
    // (-2, -1)-(0, 0).
    EXPECT_EQ(v->GetLeft(), -2.0);
    EXPECT_EQ(v->GetBottom(), -1.0);
    EXPECT_EQ(v->GetRight(), 0.0);
    EXPECT_EQ(v->GetTop(), 0.0);
    // Grip 0 puts the centre at (10, 10); the 2 x 1 rectangle then runs from 9 to 11 and from 9.5
    // to 10.5.
    ASSERT_TRUE(v->MoveGrip(0, {10, 10}, 0));
    EXPECT_EQ(v->GetLeft(), 9.0);
    EXPECT_EQ(v->GetTop(), 10.5);
    EXPECT_FALSE(v->MoveGrip(5, {0, 0}, 0));

    v->SetRect({0, 0}, {10, 4});
    // The two factors may differ, as a viewport keeps no aspect ratio: 10 x 4 becomes 20 x 12.
    v->Scale(nullptr, 2.0, 3.0);
    EXPECT_EQ(v->GetLeft(), 0.0);
    EXPECT_EQ(v->GetRight(), 20.0);
    EXPECT_EQ(v->GetTop(), 12.0);
    v->Rotate(nullptr, kGePi / 2.0);
    // The centre (10, 6) turns to (-6, 10) and the rectangle stays upright at 20 x 12, so left is
    // -6 - 10 and bottom 10 - 6.
    EXPECT_NEAR(v->GetLeft(), -16.0, 1e-9);
    EXPECT_NEAR(v->GetBottom(), 4.0, 1e-9);
    EXPECT_NEAR(v->GetWidth(), 20.0, 1e-9);
    v->Move(1, 2);
    EXPECT_NEAR(v->GetBottom(), 6.0, 1e-9);
    // Moving, scaling and turning on paper leave the view of the model as it was.
    ExpectPoint(v->GetViewCenter(), 100, 100);
    EXPECT_EQ(v->GetViewAngle(), 0.0);
    EXPECT_FALSE(v->Explode());
}

TEST_F(ViewportTest, CloneKeepsTheViewButNotTheLayerStates) {
    DrDbViewport* v = AddViewport(1, 2, 3, 4, {5, 6}, 7.0, 0.5);
    v->AddVpLayer(AddLayer(u"Walls", 3));
    // Switched on so that the last check proves that a copy doesn't take over the active state.
    SetVportActive(*model, v, true);
    auto* copy = static_cast<DrDbViewport*>(v->CloneInto(layout));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBlock(), layout);
    EXPECT_EQ(copy->GetTop(), 4.0);
    ExpectPoint(copy->GetViewCenter(), 5, 6);
    EXPECT_EQ(copy->GetViewScale(), 7.0);
    EXPECT_EQ(copy->GetViewAngle(), 0.5);
    EXPECT_TRUE(copy->HasFrame());
    EXPECT_TRUE(copy->GetVpLayers().IsEmpty());
    EXPECT_FALSE(copy->IsActive());
}

TEST_F(ViewportTest, BlockAddViewportFitsTheModelOrTakesTheView) {
    model->SetViewRect({});
    // A viewport can only be added to a layout, so the model block gives null.
    EXPECT_EQ(BlockAddViewport(model, {0, 0, 100, 50}, {}, 1.0, 0.0), nullptr);

    // Scale 0 asks for a fit to the model; the given centre and the angle 1.0 are then ignored.
    DrDbViewport* fitted = BlockAddViewport(layout, {0, 0, 100, 50}, {}, 0.0, 1.0);
    ASSERT_NE(fitted, nullptr);
    // An empty model is taken as (0, 0)-(100, 100).
    ExpectPoint(fitted->GetViewCenter(), 50, 50);
    // The viewport is 100 x 50, so the height decides: 100 / 50 = 2, enlarged by 2 percent to
    // leave a margin.
    EXPECT_NEAR(fitted->GetViewScale(), 2.04, 1e-12);
    EXPECT_EQ(fitted->GetViewAngle(), 0.0);
    EXPECT_EQ(fitted->GetExtents().xmax, 100.0);
    EXPECT_EQ(fitted->GetBlock(), layout);

    // A scale above zero takes the view as given, with the angle brought into one turn: -pi
    // becomes pi.
    DrDbViewport* given = BlockAddViewport(layout, {0, 0, 10, 10}, {3, 4}, 2.0, -kGePi);
    ASSERT_NE(given, nullptr);
    ExpectPoint(given->GetViewCenter(), 3, 4);
    EXPECT_EQ(given->GetViewScale(), 2.0);
    EXPECT_NEAR(given->GetViewAngle(), kGePi, 1e-12);

    // Here scale 0 does not fit anything but keeps the present scale, while centre and angle still
    // change.
    EXPECT_TRUE(VportSetView(given, 1, 2, 0.0, 2 * kGePi + 1.0));
    ExpectPoint(given->GetViewCenter(), 1, 2);
    EXPECT_EQ(given->GetViewScale(), 2.0);
    EXPECT_NEAR(given->GetViewAngle(), 1.0, 1e-12);
    // The block is not a viewport, so the call is refused.
    EXPECT_FALSE(VportSetView(layout, 1, 2, 3, 4));
}

}  // namespace
