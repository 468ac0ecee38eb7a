// Geometry snapshots byte for byte: each case builds an entity in a real
// drawing and spells out, field by field, the bytes its snapshot must hold
// (little-endian doubles, flag bytes, the zero padding the snapshot leaves).
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/tests/DatabaseTestSupport.h"
#include "entities/barcode/DrDbBarcode.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/curves/DrDbXline.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimAng.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/dims/DrDbDimOrd.h"
#include "entities/dims/DrDbLeader.h"
#include "entities/tests/UndoCaseSupport.h"
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"

using namespace undotest;

namespace {

// One row of a test table. The layout function receives the built entity because some expected
// fields are worked out by the entity itself. Reading those through getters pins their place and
// order in the snapshot, while fields written as plain numbers also pin the value.
struct LayoutCase {
    const char* name;
    std::function<DrDbEntity*(DrDbBlock*)> make;
    // The bytes the snapshot of the built entity holds.
    std::function<Bytes(DrDbEntity*)> layout;
};

// The cast is unchecked, so a case must name the same class in its make and layout functions.
template <class E>
E* As(DrDbEntity* e) {
    return static_cast<E*>(e);
}

// Appends x, then y, to the caller's buffer and returns that same buffer for chaining. It takes a
// non-const reference, which cannot bind to a temporary, so layouts that use it declare a named
// Bytes first.
Bytes& Pt(Bytes& b, const CGePoint& p) { return b.F64(p.x).F64(p.y); }

// Spells out padding as n zero bytes. This matches only because Check hands the entity a buffer
// already filled with zeros.
Bytes& Zeros(Bytes& b, int n) {
    for (int i = 0; i < n; ++i) b.U8(0);
    return b;
}

// Adds the entity and gives it the first record of the drawing's dimension style table before the
// case sets any points, so the cases of one test share one style.
template <class D>
D* AddStyled(DrDbBlock* b) {
    D* d = AddTo<D>(b);
    auto* table = static_cast<DrDbDimStyleTable*>(b->GetDrawing()->GetTable(kTableDimStyle));
    d->SetDimStyle(static_cast<DrDbDimStyle*>(table->GetFirstRecord()));
    return d;
}

// Borrows the undo fixture for its fresh drawing and model space; no undo group is opened here.
// The cases of one test build in the same drawing, so earlier entities are still in the model when
// later ones are checked.
class SnapshotLayoutTest : public UndoCaseTest {
protected:
    // Compares in three steps: size, bytes, then bytes again after reading them back. A failed
    // ASSERT returns from this method only, so the calling loop still runs the remaining cases,
    // and the trace names the one that failed.
    void Check(const LayoutCase& c) {
        SCOPED_TRACE(c.name);
        DrDbEntity* e = c.make(model);
        ASSERT_NE(e, nullptr);
        const std::vector<uint8_t> expected = c.layout(e).v;
        // The size has to agree before the snapshot is taken: GetGeometry is given no buffer
        // length, so a larger snapshot would write past the end of the vector.
        ASSERT_EQ(size_t(e->GetGeometrySize()), expected.size());
        // Bytes the snapshot leaves alone keep what the buffer held.
        std::vector<uint8_t> got(expected.size(), 0);
        e->GetGeometry(got.data());
        EXPECT_EQ(got, expected);
        // Read back into the entity and taken again: the very same bytes.
        e->SetGeometry(expected.data());
        // A second zeroed buffer, so that bytes left from the first snapshot cannot make this
        // comparison pass. The entity already held these values, so the step shows that reading
        // them in alters none of them.
        std::vector<uint8_t> again(expected.size(), 0);
        e->GetGeometry(again.data());
        EXPECT_EQ(again, expected);
    }
};

TEST_F(SnapshotLayoutTest, LinesAndCurves) {
    const std::vector<LayoutCase> cases = {
        {"line",
         [](DrDbBlock* b) {
             DrDbLine* l = AddTo<DrDbLine>(b);
             l->SetStart({1.5, -2});
             l->SetEnd({7.25, 3});
             return l;
         },
         [](DrDbEntity*) { return Bytes().F64(1.5).F64(-2).F64(7.25).F64(3); }},
        {"arc", [](DrDbBlock* b) { return AddArcTo(b, {1, 2}, 3, 0.5, 1.5); },
         [](DrDbEntity* e) {
             Bytes b = Bytes().F64(1).F64(2).F64(3).F64(0.5).F64(1.5);
             // The case passes no sector flag, so it is read from the arc and written as a single
             // byte after the five doubles. The lambda returns by value, so b is copied out before
             // it goes out of scope.
             return b.U8(As<DrDbArc>(e)->sector ? 1 : 0);
         }},
        {"circle", [](DrDbBlock* b) { return AddCircleTo(b, {-1, 2.5}, 4); },
         [](DrDbEntity*) { return Bytes().F64(-1).F64(2.5).F64(4); }},
        {"ray", [](DrDbBlock* b) { return AddXlineTo(b, {1, 2}, 0.75, true); },
         [](DrDbEntity*) {
             // The byte 1 stands for the true passed to AddXlineTo. It sits at offset 24, after
             // three doubles, and 24 zero bytes follow, giving 49 in all.
             Bytes b = Bytes().F64(1).F64(2).F64(0.75).U8(1);
             return Zeros(b, 24);
         }},
        {"ellipse", [](DrDbBlock* b) { return AddEllipseTo(b, {1, 2}, 3, 1, 0.2, 0.5, 1.5); },
         [](DrDbEntity* e) {
             auto* el = As<DrDbEllipse>(e);
             // All fields come from the entity, so this case fixes their order and width, not how
             // AddEllipseTo fills them from its arguments: seven doubles and a flag byte, 57
             // bytes.
             return Bytes()
                 .F64(el->cx).F64(el->cy).F64(el->a).F64(el->b).F64(el->rotation).F64(el->start).F64(el->included)
                 .U8(el->sector ? 1 : 0);
         }},
        {"spiral",
         [](DrDbBlock* b) {
             auto* s = AddTo<DrDbSpiral>(b);
             s->SetCenter({1, 2});
             s->SetRadius(3);
             s->SetRatio(0.5);
             s->SetRotation(0.25);
             return s;
         },
         [](DrDbEntity* e) {
             auto* s = As<DrDbSpiral>(e);
             Bytes b;
             return Pt(b, s->GetCenter()).F64(s->GetRadius()).F64(s->GetRatio()).F64(s->GetRotation());
         }},
        {"arrow",
         [](DrDbBlock* b) {
             auto* a = AddTo<DrDbArrow>(b);
             a->SetStart({1, 2});
             a->SetEnd({4, 6});
             // The four bytes of the tag all differ, so a changed byte order or a shifted field
             // shows up in the comparison.
             a->SetTag(0x01020304);
             a->SetSharpStart(true);
             return a;
         },
         [](DrDbEntity*) {
             Bytes b = Bytes().F64(1).F64(2).F64(4).F64(6).I32(0x01020304).U8(1);
             return Zeros(b, 8);
         }},
        {"polyline",
         [](DrDbBlock* b) {
             // Built with its constructor rather than through AddTo, and added to the block before
             // it has any vertices.
             auto* pl = static_cast<DrDbPolyline*>(b->AddEntity(new DrDbPolyline(b, 0)));
             pl->AddVertex({0, 0}, 0.25, 0, 0);
             pl->AddVertex({10, 0.5}, 0, 0, 0);
             pl->AddVertex({10, 5}, -0.5, 0, 0);
             return pl;
         },
         [](DrDbEntity*) {
             // Each vertex takes three doubles: x, y and the third argument of AddVertex. The last
             // two arguments and the vertex count have no bytes here, so three vertices give 72
             // bytes and the size grows by 24 with each one.
             return Bytes().F64(0).F64(0).F64(0.25).F64(10).F64(0.5).F64(0).F64(10).F64(5).F64(-0.5);
         }},
    };
    for (const LayoutCase& c : cases) Check(c);
}

TEST_F(SnapshotLayoutTest, Texts) {
    const std::vector<LayoutCase> cases = {
        {"text",
         [](DrDbBlock* b) {
             auto* t = AddTo<DrDbText>(b);
             t->SetText(u"abc");
             t->SetPosition({1, 2});
             t->SetHeight(2.5);
             t->SetRotation(0.5);
             t->SetWidthFactor(0.75);
             t->SetOblique(0.125);
             t->SetCharSpacing(0.25);
             t->SetBackward(true);
             return t;
         },
         [](DrDbEntity* e) {
             auto* t = As<DrDbText>(e);
             Bytes b;
             Pt(b, t->GetPosition());
             Pt(b, t->GetAlignPoint());
             Pt(b, t->GetSecondPoint());
             // Height, rotation, width factor, oblique and character spacing, in that order. The
             // five values differ from one another, so two swapped fields cannot go unnoticed.
             b.F64(2.5).F64(0.5).F64(0.75).F64(0.125).F64(0.25);
             b.U8(uint8_t(t->GetAlign())).U8(t->GetTextFlags());
             // Three points and five doubles take 88 bytes and the two single bytes bring it to
             // 90. Six zeros then put the text length at offset 96, a multiple of eight.
             return Zeros(b, 6).F64(t->GetTextLength());
         }},
        {"arc text",
         [](DrDbBlock* b) {
             auto* t = AddTo<DrDbArcText>(b);
             // The string has no bytes of its own in the snapshot, which holds just the five
             // numbers set below.
             t->SetText(u"abc");
             t->SetCenter({1, 2});
             t->SetRadius(5);
             t->SetAngle(0.5);
             t->SetHeight(1.5);
             return t;
         },
         [](DrDbEntity*) { return Bytes().F64(1).F64(2).F64(5).F64(0.5).F64(1.5); }},
        {"window text",
         [](DrDbBlock* b) {
             auto* t = AddTo<DrDbTextWin>(b);
             t->SetText(u"abc");
             t->SetPosition({1, 2});
             t->SetPixelOffsetX(-3);
             t->SetPixelOffsetY(7);
             t->SetHeight(2);
             t->SetRotation(0.25);
             t->SetWidthFactor(0.5);
             return t;
         },
         [](DrDbEntity* e) {
             auto* t = As<DrDbTextWin>(e);
             Bytes b;
             Pt(b, t->GetPosition());
             Pt(b, t->GetBasePoint());
             for (int i = 0; i < 4; ++i) Pt(b, t->GetCorners()[i]);
             // The pixel offsets are 32-bit integers, not doubles, and one is negative so that the
             // sign is checked too.
             b.I32(-3).I32(7).F64(2).F64(0.25).F64(0.5).U8(uint8_t(t->GetAlign()));
             // Six points, two integers, three doubles and the alignment byte end at 129; seven
             // zeros bring the text length to offset 136.
             return Zeros(b, 7).F64(t->GetTextLength());
         }},
        {"multiline text",
         [](DrDbBlock* b) {
             auto* t = AddTo<DrDbMText>(b);
             t->SetText(u"abc");
             t->SetPosition({1, 2});
             t->SetCharHeight(2.5);
             t->SetRotation(0.5);
             t->SetWidthFactor(0.75);
             t->SetOblique(0.125);
             t->SetAlign(5);
             t->SetMirror(true);
             t->SetWrapWidth(20);
             t->SetLineSpacing(1.5);
             t->SetCharSpacing(0.25);
             return t;
         },
         [](DrDbEntity*) {
             Bytes b = Bytes().F64(1).F64(2).F64(2.5).F64(0.5).F64(0.75).F64(0.125).U8(5).U8(1);
             // The snapshot ends with the cosine and sine of the rotation. The comparison is byte
             // for byte, so the entity must hold exactly what std::cos and std::sin give for 0.5;
             // a result off in the last bit fails.
             return Zeros(b, 6).F64(20).F64(1.5).F64(0.25).F64(std::cos(0.5)).F64(std::sin(0.5));
         }},
        {"barcode",
         [](DrDbBlock* b) {
             auto* c = AddTo<DrDbBarcode>(b);
             c->SetCenter({1, 2});
             c->SetRotation(0.5);
             return c;
         },
         [](DrDbEntity* e) {
             auto* c = As<DrDbBarcode>(e);
             // The case sets no box size, so width and height are read from the barcode; the
             // rotation comes after them, not next to the centre.
             return Bytes().F64(1).F64(2).F64(c->GetBoxWidth()).F64(c->GetBoxHeight()).F64(0.5);
         }},
    };
    for (const LayoutCase& c : cases) Check(c);
}

TEST_F(SnapshotLayoutTest, DimensionsAndLeader) {
    const std::vector<LayoutCase> cases = {
        {"linear",
         [](DrDbBlock* b) {
             auto* d = AddStyled<DrDbDimLin>(b);
             d->SetDefPoint1({0, 0});
             d->SetDefPoint2({10, 2});
             d->SetTextPoint({5, 4}, 0.0, false);
             return d;
         },
         [](DrDbEntity* e) {
             auto* d = As<DrDbDimLin>(e);
             Bytes b;
             // The case sets the first three points; the two line ends are read back from the
             // dimension, as are both angles below.
             for (const CGePoint& p : {d->GetDefPoint1(), d->GetDefPoint2(), d->GetTextPoint(), d->GetLineStart(),
                                       d->GetLineEnd()})
                 Pt(b, p);
             // The closing byte is a fixed 0, so a dimension built this way that stores anything
             // else there fails. It follows five points and two doubles, making 97 bytes.
             return b.F64(d->GetAngle()).F64(d->GetLineAngle()).U8(0);
         }},
        {"aligned",
         [](DrDbBlock* b) {
             auto* d = AddStyled<DrDbDimAli>(b);
             d->SetDefPoint1({0, 0});
             d->SetDefPoint2({8, 6});
             d->SetTextPoint({2, 5}, 0.0, false);
             return d;
         },
         [](DrDbEntity* e) {
             auto* d = As<DrDbDimAli>(e);
             Bytes b;
             for (const CGePoint& p : {d->GetDefPoint1(), d->GetDefPoint2(), d->GetTextPoint(), d->GetLineStart(),
                                       d->GetLineEnd()})
                 Pt(b, p);
             return b.F64(d->GetAngle()).F64(d->GetLineAngle()).U8(0);
         }},
        {"ordinate",
         [](DrDbBlock* b) {
             auto* d = AddStyled<DrDbDimOrd>(b);
             // The axis choice has no byte in the snapshot, which is just the two points, 32
             // bytes.
             d->SetXAxis(true);
             d->SetDefPoint({4, 1});
             d->SetTextPoint({6, 9}, 0.0);
             return d;
         },
         [](DrDbEntity* e) {
             auto* d = As<DrDbDimOrd>(e);
             Bytes b;
             Pt(b, d->GetDefPoint());
             return Pt(b, d->GetTextPoint());
         }},
        {"angular",
         [](DrDbBlock* b) {
             auto* d = AddStyled<DrDbDimAng>(b);
             d->SetThreePointMode(true);
             d->SetCenter({0, 0});
             d->SetDefPoint1({10, 0});
             d->SetDefPoint2({0, 10});
             d->SetArcPoint({5, 5});
             return d;
         },
         [](DrDbEntity* e) {
             auto* d = As<DrDbDimAng>(e);
             Bytes b;
             // Nine points, of which the case sets four: the centre, both definition points and
             // the arc point. The order matters, since the arc point comes after the arc's start
             // and end, not beside the other points that were set.
             for (const CGePoint& p : {d->GetCenter(), d->GetDefPoint1(), d->GetDefPoint2(), d->GetLine1End(),
                                       d->GetLine2End(), d->GetArcStart(), d->GetArcEnd(), d->GetArcPoint(),
                                       d->GetTextPoint()})
                 Pt(b, p);
             return b.F64(d->GetRadius()).F64(d->GetTextPosition());
         }},
        {"diameter",
         [](DrDbBlock* b) {
             auto* d = AddStyled<DrDbDimDia>(b);
             d->SetCenter({1, 1});
             d->SetChordPoint({6, 1});
             d->SetTextPoint({9, 1}, 0.0);
             return d;
         },
         [](DrDbEntity* e) {
             auto* d = As<DrDbDimDia>(e);
             Bytes b;
             // Three points and the angle, 56 bytes, with no padding or flag byte.
             for (const CGePoint& p : {d->GetCenter(), d->GetChordPoint(), d->GetTextPoint()}) Pt(b, p);
             return b.F64(d->GetAngle());
         }},
        {"leader",
         [](DrDbBlock* b) {
             auto* l = AddStyled<DrDbLeader>(b);
             l->SetText(u"Note");
             l->SetOriginPoint({0, 0});
             l->SetTextPoint({5, 3});
             l->SetLandingDist(1);
             return l;
         },
         [](DrDbEntity* e) {
             auto* l = As<DrDbLeader>(e);
             Bytes b;
             // The landing end and attach point are not set by the case, yet they lie between the
             // two points that are. The note's text is absent from the layout, so its bytes must
             // not appear in the snapshot.
             for (const CGePoint& p : {l->GetOriginPoint(), l->GetLandingEnd(), l->GetAttachPoint(), l->GetTextPoint()})
                 Pt(b, p);
             return b.F64(l->GetLandingDist()).F64(l->GetLeaderAngle());
         }},
    };
    for (const LayoutCase& c : cases) Check(c);
}

}  // namespace
