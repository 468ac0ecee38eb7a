// The property routes of the classes on a table (DrTableEntity): for each
// class a value set through SetPropValue reads back, is recorded under its
// id, shows as a text that another entity takes back to the same value, and
// undo and redo restore it through the table; read-only and value-only rows
// refuse; the common ids below the class range reach the common properties.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "database/entity/DrEntPropIds.h"
#include "database/props/DrPropValue.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/curves/DrDbXline.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/tests/UndoCaseSupport.h"
#include "geometry/GeAngle.h"

using namespace undotest;

namespace {

using Maker = std::function<DrDbEntity*(DrDbBlock*)>;

template <class E>
DrDbEntity* Make(DrDbBlock* b) {
    return AddTo<E>(b);
}

const std::vector<std::pair<const char*, Maker>> kClasses = {
    {"rectangle", Make<DrDbRect>}, {"bezier", Make<DrDbBezier>}, {"spiral", Make<DrDbSpiral>},
    {"xline", Make<DrDbXline>},    {"arc", Make<DrDbArc>},       {"ellipse", Make<DrDbEllipse>},
    {"circle", Make<DrDbCircle>},  {"arrow", Make<DrDbArrow>},
};

enum class Kind { kDouble, kInt, kFlag };

struct RowCase {
    const char* name;
    Maker make;
    int id;
    Kind kind;
    double value;
};

DrPropValue Put(Kind kind, double v) {
    switch (kind) {
    case Kind::kInt: return DrPropValue::Int(int32_t(v));
    case Kind::kFlag: return DrPropValue::Bool(v != 0.0);
    case Kind::kDouble: break;
    }
    return DrPropValue::Double(v);
}

// The value of id as a double (false when the class has none).
bool Read(DrDbEntity* e, int id, Kind kind, double& out) {
    DrPropValue v;
    if (!e->GetPropValue(id, v)) return false;
    out = kind == Kind::kDouble ? v.doubleValue : kind == Kind::kInt ? double(v.intValue) : double(v.boolValue);
    return true;
}

class DrTableEntityTest : public UndoCaseTest {
protected:
    void RoundTrip(const RowCase& c) {
        SCOPED_TRACE(c.name);
        DrUndoList& undo = *drawing.GetUndoList();
        DrDbEntity* e = c.make(model);
        double before = 0.0, now = 0.0;
        ASSERT_TRUE(Read(e, c.id, c.kind, before));
        ASSERT_NE(before, c.value) << "the case changes nothing";

        undo.BeginGroup();
        EXPECT_EQ(e->SetPropValue(c.id, Put(c.kind, c.value)), 1);
        undo.EndGroup();
        ASSERT_TRUE(Read(e, c.id, c.kind, now));
        EXPECT_NEAR(now, c.value, 1e-12);
        EXPECT_TRUE(HasPropRecord(undo, e, c.id));

        // The text another entity of the class takes back to the same value.
        const std::string text = PropText(e, c.id);
        ASSERT_NE(text, "-");
        DrDbEntity* other = c.make(model);
        EXPECT_TRUE(other->SetPropText(c.id, std::u16string(text.begin(), text.end()).c_str()));
        ASSERT_TRUE(Read(other, c.id, c.kind, now));
        EXPECT_NEAR(now, c.value, 1e-9) << text;

        ASSERT_TRUE(undo.Undo(model));
        ASSERT_TRUE(Read(e, c.id, c.kind, now));
        EXPECT_EQ(now, before);
        ASSERT_TRUE(undo.Redo(model));
        ASSERT_TRUE(Read(e, c.id, c.kind, now));
        EXPECT_NEAR(now, c.value, 1e-12);
    }
};

TEST_F(DrTableEntityTest, EachClassRoundTripsValueTextAndUndo) {
    const std::vector<RowCase> cases = {
        {"rectangle width", Make<DrDbRect>, DrDbRect::kIdWidth, Kind::kDouble, 2.5},
        {"rectangle angle", Make<DrDbRect>, DrDbRect::kIdAngle, Kind::kDouble, kGePi / 4},
        {"rectangle chamfer", Make<DrDbRect>, DrDbRect::kIdChamfer, Kind::kFlag, 1},
        {"spiral centre y", Make<DrDbSpiral>, 5822, Kind::kDouble, -3.5},
        {"spiral turns", Make<DrDbSpiral>, 5827, Kind::kDouble, 4},
        {"spiral outer circle", Make<DrDbSpiral>, 5830, Kind::kFlag, 0},
        {"xline base x", Make<DrDbXline>, 5151, Kind::kDouble, 6.25},
        {"xline ray", Make<DrDbXline>, 5157, Kind::kFlag, 1},
        {"arc centre x", Make<DrDbArc>, DrDbArc::kIdCx, Kind::kDouble, 4.5},
        {"arc start", Make<DrDbArc>, DrDbArc::kIdStart, Kind::kDouble, kGePi / 3},
        {"arc sector", Make<DrDbArc>, DrDbArc::kIdSector, Kind::kFlag, 1},
        {"ellipse radius 2", Make<DrDbEllipse>, 5265, Kind::kDouble, 0.25},
        {"ellipse rotation", Make<DrDbEllipse>, 5267, Kind::kDouble, kGePi / 6},
        {"circle centre y", Make<DrDbCircle>, DrDbCircle::kIdCy, Kind::kDouble, -2.5},
        {"circle radius", Make<DrDbCircle>, DrDbCircle::kIdRadius, Kind::kDouble, 3.5},
        {"arrow end x", Make<DrDbArrow>, 5803, Kind::kDouble, 7.5},
        {"arrow spike length", Make<DrDbArrow>, 5809, Kind::kDouble, 0.4},
        {"arrow tag", Make<DrDbArrow>, 5810, Kind::kInt, 4},
        {"arrow sharp start", Make<DrDbArrow>, 5811, Kind::kFlag, 1},
    };
    for (const RowCase& c : cases) RoundTrip(c);
}

TEST_F(DrTableEntityTest, ReadOnlyAndValueOnlyRowsRefuse) {
    struct Refusal {
        const char* name;
        Maker make;
        int id;
        bool hasText;
    };
    const std::vector<Refusal> cases = {
        {"bezier closed (value only)", Make<DrDbBezier>, 5302, false},
        {"rectangle area", Make<DrDbRect>, DrDbRect::kIdArea, true},
        {"xline direction x", Make<DrDbXline>, 5155, true},
        {"arc end angle", Make<DrDbArc>, DrDbArc::kIdEndAngle, true},
        {"arc counter-clockwise (value only)", Make<DrDbArc>, DrDbArc::kIdCcw, false},
        {"ellipse length", Make<DrDbEllipse>, DrDbEllipse::kIdLength, true},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        DrDbEntity* e = c.make(model);
        DrPropValue v;
        ASSERT_TRUE(e->GetPropValue(c.id, v));
        const std::string geometry = Geometry(e);
        EXPECT_EQ(e->SetPropValue(c.id, DrPropValue::Double(2.0)), 0);
        EXPECT_EQ(e->RestoreUndoProp(c.id, DrUndoValue::Double(2.0), 0), false);
        EXPECT_EQ(PropText(e, c.id) != "-", c.hasText);
        EXPECT_FALSE(e->SetPropText(c.id, u"2"));
        EXPECT_EQ(Geometry(e), geometry);
    }
}

TEST_F(DrTableEntityTest, CommonIdsReachTheCommonPropertiesAndUnknownIdsNothing) {
    for (const auto& [name, make] : kClasses) {
        SCOPED_TRACE(name);
        DrDbEntity* e = make(model);
        EXPECT_EQ(e->SetPropValue(kEntPropLtScale, DrPropValue::Double(2.5)), 1);
        DrPropValue v;
        ASSERT_TRUE(e->GetPropValue(kEntPropLtScale, v));
        EXPECT_EQ(v.doubleValue, 2.5);
        EXPECT_FALSE(e->GetPropValue(5999, v));
        EXPECT_EQ(e->SetPropValue(5999, DrPropValue::Double(1.0)), 0);
        EXPECT_EQ(PropText(e, 5999), "-");
        EXPECT_FALSE(e->SetPropText(5999, u"1"));
        EXPECT_FALSE(e->SetPropText(5301, nullptr));
        EXPECT_FALSE(e->RestoreUndoProp(5999, DrUndoValue::Double(1.0), 0));
    }
}

}  // namespace
