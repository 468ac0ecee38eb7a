// Undo and redo of arc, circle, construction line, ellipse, spiral and arrow
// property changes in a real drawing.
#include <gtest/gtest.h>

#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/curves/DrDbXline.h"
#include "entities/tests/UndoCaseSupport.h"

using namespace undotest;

namespace {

// Lists single changes to curve entities as table rows and hands them to RunAll, which takes each
// through undo and redo. A row holds a label, a property id, a function that makes the entity, the
// change itself and a reader for the state to compare. As and Make must name the same class within
// a row, because the cast in As is not checked. The three tests differ only in the entities they
// cover.
template <class E>
E* As(DrDbEntity* e) { return static_cast<E*>(e); }

// Gives the maker one plain signature for every class, so that Make<DrDbArc> can be put into a row
// as it stands, without a lambda.
template <class E>
DrDbEntity* Make(DrDbBlock* b) { return AddTo<E>(b); }

// The axis is slanted and misses the origin, so mirroring an arc in it changes the start angle
// that the mirror row compares.
const CGeLine kAxis{0, 2, 1, 3};

class CurveUndoTest : public UndoCaseTest {};

// A new arc has radius 1, start 0 and included angle 1, so each value set here differs from the
// default. Setting an equal value would leave nothing to undo. In the mirror and scale rows the
// property id and the compared state differ, since one such call changes several properties.
TEST_F(CurveUndoTest, ArcAndCirclePropertiesUndoAndRedo) {
    RunAll({
        {"arc centre x", 5231, Make<DrDbArc>, [](DrDbEntity* e) { As<DrDbArc>(e)->SetCenterX(4); }, StateOf(5231)},
        {"arc radius", 5234, Make<DrDbArc>, [](DrDbEntity* e) { As<DrDbArc>(e)->SetRadius(2.5); }, StateOf(5234)},
        {"arc start", 5235, Make<DrDbArc>, [](DrDbEntity* e) { As<DrDbArc>(e)->SetStartAngle(0.7); }, StateOf(5235)},
        {"arc sweep", 5236, Make<DrDbArc>, [](DrDbEntity* e) { As<DrDbArc>(e)->SetArcAngle(2.0); }, StateOf(5236)},
        {"arc sector", 5250, Make<DrDbArc>, [](DrDbEntity* e) { As<DrDbArc>(e)->SetSector(true); }, StateOf(5250)},
        {"arc mirror", 5232, Make<DrDbArc>, [](DrDbEntity* e) { e->Mirror(kAxis); }, StateOf(5235)},
        {"circle centre y", 5202, Make<DrDbCircle>, [](DrDbEntity* e) { As<DrDbCircle>(e)->SetCenterY(-2); },
         StateOf(5202)},
        {"circle radius", 5204, Make<DrDbCircle>, [](DrDbEntity* e) { As<DrDbCircle>(e)->SetRadius(3); },
         StateOf(5204)},
        {"circle scale", 5204, Make<DrDbCircle>,
         [](DrDbEntity* e) {
             // Scaling by 2 about (1, 1) takes a point (x, y) to (2x - 1, 2y - 1), so a centre at
             // the origin would move to (-1, -1) while the radius doubles.
             const CGePoint base{1, 1};
             e->Scale(&base, 2, 2);
         },
         StateOf(5201)},
    });
}

TEST_F(CurveUndoTest, XlineAndEllipsePropertiesUndoAndRedo) {
    RunAll({
        {"xline base x", 5151, Make<DrDbXline>, [](DrDbEntity* e) { As<DrDbXline>(e)->SetBaseX(6); }, StateOf(5151)},
        {"xline angle", 5154, Make<DrDbXline>, [](DrDbEntity* e) { As<DrDbXline>(e)->SetAngle(1.2); }, StateOf(5154)},
        {"xline ray", 5157, Make<DrDbXline>, [](DrDbEntity* e) { As<DrDbXline>(e)->SetRay(true); }, StateOf(5157)},
        {"ellipse radius 1", 5264, Make<DrDbEllipse>, [](DrDbEntity* e) { As<DrDbEllipse>(e)->SetRadius1(4); },
         StateOf(5264)},
        {"ellipse radius 2", 5265, Make<DrDbEllipse>, [](DrDbEntity* e) { As<DrDbEllipse>(e)->SetRadius2(0.5); },
         StateOf(5265)},
        {"ellipse rotation", 5267, Make<DrDbEllipse>, [](DrDbEntity* e) { As<DrDbEllipse>(e)->SetRotation(0.4); },
         StateOf(5267)},
        {"ellipse start", 5268, Make<DrDbEllipse>, [](DrDbEntity* e) { As<DrDbEllipse>(e)->SetStartAngle(1); },
         StateOf(5268)},
        {"ellipse sweep", 5269, Make<DrDbEllipse>, [](DrDbEntity* e) { As<DrDbEllipse>(e)->SetArcAngle(3); },
         StateOf(5269)},
        {"ellipse sector", 5282, Make<DrDbEllipse>, [](DrDbEntity* e) { As<DrDbEllipse>(e)->SetSector(true); },
         StateOf(5282)},
        {"ellipse rotate", 5262, Make<DrDbEllipse>,
         [](DrDbEntity* e) {
             // Turning about (3, 0) moves a centre lying elsewhere and adds to the ellipse's own
             // rotation; the state compared is that of 5267, the rotation row's id.
             const CGePoint base{3, 0};
             e->Rotate(&base, 0.5);
         },
         StateOf(5267)},
    });
}

// The outer circle is switched off while the other flags are switched on. A flag set to the value
// it already has would not test anything, so the choice of value depends on the default.
TEST_F(CurveUndoTest, SpiralAndArrowPropertiesUndoAndRedo) {
    RunAll({
        {"spiral centre x", 5821, Make<DrDbSpiral>, [](DrDbEntity* e) { As<DrDbSpiral>(e)->SetCenterX(2); },
         StateOf(5821)},
        {"spiral radius", 5823, Make<DrDbSpiral>, [](DrDbEntity* e) { As<DrDbSpiral>(e)->SetRadius(5); },
         StateOf(5823)},
        {"spiral ratio", 5825, Make<DrDbSpiral>, [](DrDbEntity* e) { As<DrDbSpiral>(e)->SetRatio(0.25); },
         StateOf(5825)},
        {"spiral turns", 5827, Make<DrDbSpiral>, [](DrDbEntity* e) { As<DrDbSpiral>(e)->SetTurns(5); },
         StateOf(5827)},
        {"spiral clockwise", 5829, Make<DrDbSpiral>, [](DrDbEntity* e) { As<DrDbSpiral>(e)->SetClockwise(true); },
         StateOf(5829)},
        {"spiral outer circle", 5830, Make<DrDbSpiral>,
         [](DrDbEntity* e) { As<DrDbSpiral>(e)->SetOuterCircle(false); }, StateOf(5830)},
        {"arrow end y", 5804, Make<DrDbArrow>, [](DrDbEntity* e) { As<DrDbArrow>(e)->SetEndY(3); }, StateOf(5804)},
        {"arrow width", 5807, Make<DrDbArrow>, [](DrDbEntity* e) { As<DrDbArrow>(e)->SetWidth(0.3); }, StateOf(5807)},
        {"arrow spike length", 5809, Make<DrDbArrow>, [](DrDbEntity* e) { As<DrDbArrow>(e)->SetSpikeLength(0.4); },
         StateOf(5809)},
        {"arrow tag", 5810, Make<DrDbArrow>, [](DrDbEntity* e) { As<DrDbArrow>(e)->SetTag(7); }, StateOf(5810)},
        {"arrow sharp", 5811, Make<DrDbArrow>, [](DrDbEntity* e) { As<DrDbArrow>(e)->SetSharpStart(true); },
         StateOf(5811)},
    });
}

}  // namespace
