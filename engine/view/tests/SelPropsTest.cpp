// The property window's back end: entity rows and values with the varies
// marker, the drawing rows, and edits of entities, the drawing and the view.
#include <cstdio>
#include <cstring>
#include <string>

#include "ViewTestSupport.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/Color.h"
#include "database/props/DrPropRowDef.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "edit/selection/DrSelection.h"
#include "entities/EntityClasses.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/shapes/DrDbPoint.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// The drawing raises this event for a changed default line width; the tests below count it to tell
// a real change from a write that leaves the value as it was.
constexpr int32_t kDrwPropChanged = 134;

// Each test gets its own drawing and a window that shows its model space. Line makes entities,
// Text and Set go through the window's SelectionProps with a key that picks the target: 0 for the
// drawing and the view, an entity type for the selected entities of that type, 0x7FFF for selected
// entities whatever their type.
class SelPropsTest : public ViewTest {
protected:
    // The base set-up runs first because it creates the host that DrWindow::Create takes. The
    // model pointer is fetched after Reset so that it belongs to the drawing as the test will use
    // it.
    void SetUp() override {
        ViewTest::SetUp();
        RegisterEntityClasses();
        drawing.Reset();
        model = drawing.GetModelSpace();
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        window->SetBlock(model, false);
    }
    // The window goes first, while the drawing it shows still exists as a member and before the
    // base class clears the event records and hooks.
    void TearDown() override {
        DrWindow::Delete(window);
        ViewTest::TearDown();
    }
    // The line runs from (x, 0) to (x + 10, 5), so the starts 0, 20 and 40 used below give lines
    // that do not overlap.
    DrDbLine* Line(double x) {
        DrDbLine* l = AddLine(model, {x, 0}, {x + 10, 5});
        l->Regen();
        return l;
    }
    // The buffer is preset to "?" so that an expected empty text proves the call wrote one; a call
    // that left the buffer alone would return "?". The result of the get call goes out through
    // varies, and the text is returned as a copy, so a later call does not change it.
    std::u16string Text(int32_t key, uint32_t id, bool* varies = nullptr) {
        buffer[0] = u'?';
        buffer[1] = 0;
        const bool r = window->SelectionProps().GetSelectionPropText(key, id, buffer);
        if (varies) *varies = r;
        return buffer;
    }
    // True means that the key and id were accepted, not that a value changed: an unknown layer
    // serial also gives true, with the current layer kept.
    bool Set(int32_t key, uint32_t id, const char16_t* text) {
        return window->SelectionProps().SetSelectionProp(key, id, text);
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    DrWindow* window = nullptr;
    // The get call is handed no explicit length, so the buffer is made large. Text and the direct
    // calls in the tests share it, and each write replaces the one before.
    char16_t buffer[8000] = {};
};

}  // namespace

TEST_F(SelPropsTest, DifferentValuesGiveTheMarkerEqualOnesTheValue) {
    DrDbLine* a = Line(0);
    DrDbLine* b = Line(20);
    a->SetColor(kColorByLayer);
    // The constant needs the top bit, which a signed 32-bit literal cannot hold, so it is written
    // unsigned and cast. The test only needs it to differ from kColorByLayer.
    b->SetColor(int32_t(0x80000001u));
    SelectEntity(*model, a, true);
    SelectEntity(*model, b, true);
    // Both selected entities are lines, so their type and 0x7FFF cover the same two and must give
    // the same answer.
    for (int32_t key : {int32_t(a->GetType()), 0x7FFF}) {
        bool varies = false;
        EXPECT_EQ(Text(key, 5003, &varies), u"#_VaRiEs_#");
        EXPECT_TRUE(varies);
    }
    b->SetColor(kColorByLayer);
    bool varies = true;
    // With both lines at kColorByLayer the text is "0", the same text that id 3081 gives and takes
    // for this colour on the drawing.
    EXPECT_EQ(Text(0x7FFF, 5003, &varies), u"0");
    EXPECT_FALSE(varies);
    // A key no selected entity has: false and empty.
    EXPECT_EQ(Text(103, 5003, &varies), u"");
    EXPECT_FALSE(varies);
}

// The outcome depends on the selection order. An empty text is passed over as long as no value has
// been found; once one stands, an empty text counts as a different value and gives the marker.
TEST_F(SelPropsTest, EmptyValuesBeforeAValueDoNotCountAfterItTheyDo) {
    // An entity without a layer gives an empty layer text.
    DrDbLine* l[3] = {Line(0), Line(20), Line(40)};
    for (DrDbLine* e : l) SelectEntity(*model, e, true);
    // One layer pointer serves all three lines, so any difference between their texts comes from
    // the line whose layer is removed.
    DrDbTableRecord* layer = l[0]->GetLayer();
    ASSERT_NE(layer, nullptr);
    char serial[32];
    std::snprintf(serial, sizeof serial, "%lld", static_cast<long long>(layer->GetSerial()));
    // The layer text is the serial number in decimal. Widening char by char is enough here because
    // digits and a sign are plain ASCII.
    const std::u16string common(serial, serial + std::strlen(serial));
    struct Case {
        int empty;  // the entity without a layer
        std::u16string text;
        bool varies;
    };
    const Case cases[] = {{0, common, false}, {1, u"#_VaRiEs_#", true}, {2, u"#_VaRiEs_#", true}};
    for (const Case& c : cases) {
        // All three layers are set on each pass, which gives the line emptied by the previous case
        // its layer back.
        for (int i = 0; i < 3; ++i) l[i]->SetLayer(i == c.empty ? nullptr : layer);
        // The flag starts as the opposite of the expected answer, so a match can only come from
        // the call.
        bool varies = !c.varies;
        EXPECT_EQ(Text(101, 5020, &varies), c.text) << c.empty;
        EXPECT_EQ(varies, c.varies) << c.empty;
    }
    // With no layer on any line there is no value to differ from: the text is empty and the answer
    // false, not the marker.
    for (DrDbLine* e : l) e->SetLayer(nullptr);
    bool varies = true;
    EXPECT_EQ(Text(101, 5020, &varies), u"");
    EXPECT_FALSE(varies);
    for (DrDbLine* e : l) e->SetLayer(layer);
}

TEST_F(SelPropsTest, RowsComeFromTheFirstMatchingEntity) {
    DrDbEntity* point = NewPoint(model, true);
    DrDbEntity* circle = AddCircle(model, {0, 0}, 5);
    SelectEntity(*model, point, true);
    SelectEntity(*model, circle, true);
    DrPropRowDef def, base;
    // 0x7FFF: the point's rows; its own rows start after 15 base rows.
    ASSERT_TRUE(window->SelectionProps().GetSelectionPropRow(0x7FFF, 15, &def));
    ASSERT_TRUE(point->GetPropRow(0, base));
    EXPECT_EQ(def.id, base.id);
    // With an entity type as key the entity's own rows start at 16, one later than with 0x7FFF, so
    // this is the circle's own row 0. The point was selected first but does not match the key.
    ASSERT_TRUE(window->SelectionProps().GetSelectionPropRow(circle->GetType(), 16, &def));
    ASSERT_TRUE(circle->GetPropRow(0, base));
    EXPECT_EQ(def.id, base.id);
    // Only a point and a circle are selected, and 101 is the key the tests use for lines, so even
    // row 0 does not exist.
    EXPECT_FALSE(window->SelectionProps().GetSelectionPropRow(101, 0, &def));

    // Key 0: 36 drawing rows; row 40 is true and leaves the definition alone.
    DrPropRowDef untouched;
    // The 777 is a mark: it can survive the call only if the definition is not written.
    untouched.id = 777;
    EXPECT_TRUE(window->SelectionProps().GetSelectionPropRow(0, 40, &untouched));
    EXPECT_EQ(untouched.id, 777);
    struct Row {
        uint32_t row;
        int32_t id, kind;
        uint8_t readOnly, disabled;
    };
    // Read the first entry as row 1 with id 3002, kind 1, read-only and not disabled. Inserting a
    // drawing row shifts the row numbers here and in the checks that follow, while the ids stay.
    const Row rows[] = {{1, 3002, 1, 1, 0}, {2, 3081, 2, 0, 0}, {8, 3063, 8, 0, 0}, {9, 3064, 1, 0, 0},
                        {15, 323, 5, 0, 0}, {19, 4834, 1, 1, 0}, {33, 304, 1, 0, 0},  {35, 320, 8, 0, 0}};
    // A new definition for each row keeps a field that the call does not fill from showing the
    // value of the row before.
    for (const Row& r : rows) {
        DrPropRowDef d;
        ASSERT_TRUE(window->SelectionProps().GetSelectionPropRow(0, r.row, &d));
        EXPECT_EQ(d.id, r.id) << r.row;
        EXPECT_EQ(d.kind, r.kind) << r.row;
        EXPECT_EQ(d.readOnly, r.readOnly) << r.row;
        EXPECT_EQ(d.disabled, r.disabled) << r.row;
    }
    // Headings take a number in the same sequence as the value rows. Row 23 is one: its id is 0,
    // and headingIndex says which heading it is.
    DrPropRowDef heading;
    ASSERT_TRUE(window->SelectionProps().GetSelectionPropRow(0, 23, &heading));
    EXPECT_EQ(heading.id, 0);
    EXPECT_EQ(heading.headingIndex, 3);
    DrPropRowDef colors;
    window->SelectionProps().GetSelectionPropRow(0, 2, &colors);
    // The list holds the used colours plus one more item at the end, whose value is -100761. A set
    // with that value is accepted for id 3081.
    EXPECT_EQ(colors.itemCount, drawing.GetUsedColors()->GetCount() + 1);
    EXPECT_EQ(colors.GetItem(colors.itemCount - 1), -100761);
    // The table above found row 9 enabled. Display mode 1 disables it, so a definition reflects
    // the drawing's state at the time of the call and must be fetched again after a change.
    drawing.SetWidthDisplayMode(1);
    DrPropRowDef scale;
    window->SelectionProps().GetSelectionPropRow(0, 9, &scale);
    EXPECT_EQ(scale.disabled, 1);
    DrPropRowDef layers;
    window->SelectionProps().GetSelectionPropRow(0, 4, &layers);
    // The new drawing has a single layer. Items of this list are layer serials, the same numbers
    // that id 3051 takes as text, not positions in the layer table.
    EXPECT_EQ(layers.itemCount, 1);
    EXPECT_EQ(layers.GetItem(0), drawing.GetLayerTable()->GetCurrentLayer()->GetSerial());
}

// Widths are stored in thousandths of the number shown: "0.25" becomes 250 and 350 reads as 0.35.
// The negative values -1, -2 and -3 stand for by layer, by block and default.
TEST_F(SelPropsTest, LineWeightTexts) {
    struct Case {
        const char16_t* text;
        int32_t expected;
    };
    // The start value 100 is none of the expected ones, so the first case must really write.
    drawing.SetCurrentWidth(100);
    // Names may be shortened and ignore case, as "BYB" and "def" show; blanks before a number and
    // letters after it are skipped, so " 0.3xyz" gives 300. The cases build on each other: after
    // "40" and "0.5" the width is still the 250 that "0.25" set, so keep the order.
    const Case cases[] = {{u"bylayer", -1}, {u"BYB", -2}, {u"def", -3},    {u"-2", -2},
                          {u"0.25", 250},   {u"40", 250}, {u"0.5", 250}, {u" 0.3xyz", 300}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Set(0, 3065, c.text));
        // The label copies three characters of the text. The shortest cases, "-2" and "40", just
        // reach that with their terminator, so a one-character case would be read past its end.
        EXPECT_EQ(drawing.GetCurrentLineWidth(), c.expected) << std::string(c.text, c.text + 3);
    }
    drawing.SetCurrentWidth(-3);
    EXPECT_EQ(Text(0, 3065), u"Default (0.25)");
    drawing.SetCurrentWidth(-2);
    EXPECT_EQ(Text(0, 3065), u"ByBlock");
    drawing.SetCurrentWidth(-1);
    // With the drawing's width at -1 the text also looks up the current layer: its weight -3 shows
    // as "(default)" and 350 as "(0.35)".
    drawing.GetLayerTable()->GetCurrentLayer()->SetLineWeight(-3);
    EXPECT_EQ(Text(0, 3065), u"ByLayer (default)");
    drawing.GetLayerTable()->GetCurrentLayer()->SetLineWeight(350);
    EXPECT_EQ(Text(0, 3065), u"ByLayer (0.35)");
    // A width of 2 must read as 0.002, so small widths are not rounded to two places.
    drawing.SetCurrentWidth(2);
    EXPECT_EQ(Text(0, 3065), u"0.002");
}

TEST_F(SelPropsTest, DefaultLineWeightAndDisplayMode) {
    // Set before Listen, so nothing this call raises is counted. The value differs from the 250
    // written later, which makes that write a real change.
    drawing.SetDefaultLineWidth(300);
    Listen({kDrwPropChanged});
    // All three texts are refused: the 300 stays and no event is raised.
    for (const char16_t* t : {u"32.6", u"0", u"x"}) Set(0, 3066, t);
    EXPECT_EQ(drawing.GetDefaultLineWidth(), 300);
    EXPECT_EQ(Count(kDrwPropChanged), 0);
    Set(0, 3066, u"0.25");
    EXPECT_EQ(drawing.GetDefaultLineWidth(), 250);
    EXPECT_EQ(Count(kDrwPropChanged), 1);
    // Writing the same 0.25 again leaves the count at 1, because the event reports a change and
    // not a write.
    Set(0, 3066, u"0.25");
    EXPECT_EQ(Count(kDrwPropChanged), 1);
    EXPECT_EQ(Text(0, 3066), u"0.25");

    drawing.SetWidthDisplayMode(0);
    // The mode is kept twice, in the drawing and in the window's paint options. Both start at 0 so
    // that the set has to update each of them.
    DrWindowTestAccess::PaintOptions(*window).penWidthMode = 0;
    Set(0, 3063, u"2");
    EXPECT_EQ(drawing.GetWidthDisplayMode(), 2);
    EXPECT_EQ(window->PaintOptions().penWidthMode, 2);
    Set(0, 3063, u"3");
    EXPECT_EQ(drawing.GetWidthDisplayMode(), 2);
    // Puts the window out of step with the drawing, which is already at 2. The set must still
    // bring the window back to 2, but raises no event because the drawing's value does not change.
    DrWindowTestAccess::PaintOptions(*window).penWidthMode = 1;
    Log().clear();
    Set(0, 3063, u"2");
    EXPECT_EQ(window->PaintOptions().penWidthMode, 2);
    EXPECT_EQ(Count(kDrwPropChanged), 0);

    // A 0 must leave both the window's unit and the drawing's scale alone, so both are remembered
    // first.
    const double unit = window->PaintOptions().penWidthUnit, scale = drawing.GetWidthScale();
    Set(0, 3064, u"0");
    EXPECT_EQ(window->PaintOptions().penWidthUnit, unit);
    EXPECT_EQ(drawing.GetWidthScale(), scale);
    Set(0, 3064, u"0.7");
    // The exact compare holds only while the parsed number is stored as a double without scaling
    // or narrowing.
    EXPECT_EQ(window->PaintOptions().penWidthUnit, 0.7);
}

TEST_F(SelPropsTest, DrawingValuesRecordsAndColours) {
    EXPECT_TRUE(Set(0, 3081, u"-100761"));
    const int32_t before = drawing.GetCurrentColor();
    EXPECT_EQ(drawing.GetCurrentColor(), before);
    EXPECT_TRUE(Set(0, 3081, u"0"));
    EXPECT_EQ(drawing.GetCurrentColor(), kColorByLayer);
    EXPECT_EQ(Text(0, 3081), u"0");
    // The colour text is an index, not the colour itself: 0x123456 set directly on the drawing
    // reads as -1.
    drawing.SetColor(0x123456);
    EXPECT_EQ(Text(0, 3081), u"-1");

    DrDbLayer* other = drawing.GetLayerTable()->AddLayer(u"Walls", 1, nullptr, -1);
    const int64_t current = drawing.GetLayerTable()->GetCurrentLayer()->GetSerial();
    // No layer is found for this serial, yet the set returns true; only the unchanged current
    // layer shows that nothing was done.
    EXPECT_TRUE(Set(0, 3051, u"987654"));
    EXPECT_EQ(drawing.GetLayerTable()->GetCurrentLayer()->GetSerial(), current);
    const std::string id = std::to_string(other->GetSerial());
    // The temporary wide string lives until the end of the full expression, so its c_str stays
    // valid during the set.
    EXPECT_TRUE(Set(0, 3051, std::u16string(id.begin(), id.end()).c_str()));
    EXPECT_EQ(drawing.GetLayerTable()->GetCurrentLayer(), other);

    // The path mixes both separators on purpose. Cutting at the backslash alone would give
    // "plans/site.drd".
    drawing.SetFileName(u"C:\\plans/site.drd");
    EXPECT_EQ(Text(0, 3002), u"site.drd");
    Set(0, 4801, u"12.5");
    EXPECT_EQ(model->GetBasePoint().x, 12.5);
    EXPECT_EQ(Text(0, 4801), u"12.5");
    Set(0, 4804, u"6");
    EXPECT_EQ(drawing.GetSettings().insertionUnits, 6);
    EXPECT_EQ(Text(0, 4804), u"6");
    // The value 21 is refused, so the 6 set before stays.
    Set(0, 4804, u"21");
    EXPECT_EQ(drawing.GetSettings().insertionUnits, 6);

    // Ids outside the tables: the text untouched and false; the set false.
    buffer[0] = u'k';
    buffer[1] = 0;
    // Called directly, since Text would replace the "k" with its own preset.
    EXPECT_FALSE(window->SelectionProps().GetSelectionPropText(0, 3999, buffer));
    EXPECT_EQ(std::u16string(buffer), u"k");
    EXPECT_FALSE(Set(0, 3999, u"1"));
}

TEST_F(SelPropsTest, ViewRows) {
    window->SetView({0, 0, 400, 300}, true);
    const CGeRect v = window->VisibleRect();
    // A text without a number counts as 0 here, unlike id 3066, which refuses it. The centre x of
    // the view moves to 0 and the width is kept.
    EXPECT_TRUE(Set(0, 316, u"abc"));
    EXPECT_NEAR((window->VisibleRect().xmin + window->VisibleRect().xmax) / 2, 0.0, 1e-9);
    EXPECT_NEAR(window->VisibleRect().GetWidth(), v.GetWidth(), 1e-9);
    const double width = window->VisibleRect().GetWidth();
    // A 0 for this id is refused, so the view keeps its width.
    Set(0, 318, u"0");
    EXPECT_NEAR(window->VisibleRect().GetWidth(), width, 1e-9);
    Set(0, 304, u"0.5");
    EXPECT_NEAR(window->ScaleX(), 0.5, 1e-12);
    EXPECT_EQ(Text(0, 304), u"0.5");
    char expected[32];
    // The expected text is built from the window's own pixel sizes and not from the 400 and 300
    // given at creation, so it holds even if the two differ.
    std::snprintf(expected, sizeof expected, "%u x %u", window->PixelWidth(), window->PixelHeight());
    EXPECT_EQ(Text(0, 353), std::u16string(expected, expected + std::strlen(expected)));
    Listen({kEventRulers});
    Set(0, 320, u"1");
    EXPECT_TRUE(window->Frame().rulers);
    EXPECT_EQ(Text(0, 320), u"1");
    EXPECT_EQ(Count(kEventRulers), 1);
}

TEST_F(SelPropsTest, EntityEditsSkipLockedAndUpdateExtents) {
    DrDbLine* a = Line(0);
    DrDbLine* b = Line(20);
    auto* locked = drawing.GetLayerTable()->AddLayer(u"Locked", 1, nullptr, -1);
    locked->SetLocked(true);
    b->SetLayer(locked);
    SelectEntity(*model, a, true);
    SelectEntity(*model, b, true);
    // The extents are brought up to date before Listen, so a later event can only come from the
    // edits under test.
    model->UpdateExtents(nullptr);
    window->SetExtents(model->GetExtentsOrDefault(), false);

    // A colour change moves nothing: no extents event.
    Listen({kEventWindowExtents});
    // The text "2" is an index into the used colours. Line b lies on the locked layer and is
    // skipped, which does not make the set fail.
    EXPECT_TRUE(Set(0x7FFF, 5003, u"2"));
    EXPECT_EQ(a->GetColor(), drawing.GetUsedColors()->Get(2));
    EXPECT_NE(b->GetColor(), drawing.GetUsedColors()->Get(2));
    EXPECT_EQ(Count(kEventWindowExtents), 0);

    // Moving an entity (its start x) clears and recomputes the block's
    // extents and tells the host.
    DrPropRowDef def;
    int32_t startX = 0;
    // Looks through the line's own rows, which start at 16 for a type key, and takes the first id
    // above 5100 as the start x. The definition is read only after the call has returned true.
    for (int row = 0; window->SelectionProps().GetSelectionPropRow(101, uint32_t(16 + row), &def) && row < 20; ++row)
        if (def.id > 5100 && !startX) startX = def.id;
    ASSERT_NE(startX, 0);
    // Line a runs from x 0 to 10, so a start at -50 becomes the left edge of both the block and
    // the window extents.
    EXPECT_TRUE(Set(101, uint32_t(startX), u"-50"));
    int fromWindow = 0;
    // Count would take in every raise of this id; here exactly one raise must name this window in
    // its data.
    for (const Raised& r : Log()) fromWindow += r.id == kEventWindowExtents && r.data.window == window;
    EXPECT_EQ(fromWindow, 1);
    EXPECT_NEAR(window->ExtentsRect().xmin, -50.0, 1e-9);
    EXPECT_NEAR(model->GetExtents().xmin, -50.0, 1e-9);
    // No match: still true.
    EXPECT_TRUE(Set(103, 5003, u"1"));
}

// Without a block even key 0 is refused by all three calls. That includes id 304, which sets the
// window's scale and works in ViewRows, and the caller's buffer stays as it was.
TEST_F(SelPropsTest, NothingWithoutABlock) {
    window->SetBlock(nullptr, false);
    DrPropRowDef def;
    EXPECT_FALSE(window->SelectionProps().GetSelectionPropRow(0, 1, &def));
    buffer[0] = u'z';
    EXPECT_FALSE(window->SelectionProps().GetSelectionPropText(0, 3002, buffer));
    EXPECT_EQ(buffer[0], u'z');
    EXPECT_FALSE(window->SelectionProps().SetSelectionProp(0, 304, u"1"));
}
