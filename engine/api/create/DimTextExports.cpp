// Exported creators of dimensions, leaders, texts and attribute
// definitions: the block check, the typed creators of dims/ and create/,
// the values set after the report (reported as property changes), the text
// override and the flow's ending.
#include <cmath>

#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "api/create/ApiCreateState.h"
#include "api/create/CreateFlow.h"
#include "database/entity/DrDbBlock.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimAng.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/dims/DrDbDimOrd.h"
#include "entities/dims/DrDbDimRad.h"
#include "entities/dims/DrDbLeader.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "geometry/GeAngle.h"

namespace {

// These two alignments need a second point, so drBlockAddText2 refuses them and drBlockAddText3
// accepts nothing else.
constexpr int32_t kAlignAligned = 11;
constexpr int32_t kAlignFit = 12;

// A dimension made by make (the notified typed creator, given the notifying
// context), then the override and the ending of the flow.
template <class Make>
DrHandle MakeDim(DrHandle hBlock, const char16_t* text, Make make) {
    // The typed creator reports the dimension inside make, so whatever is set afterwards, the
    // override included, changes an entity already reported. A null from make ends the call with
    // nothing to finish.
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbDim* dim = make(Notifying(block));
        if (!dim) return nullptr;
        // Null and empty text both leave the override unset. It is set before FinishNotified so
        // that the regeneration there takes it in.
        if (text && *text) dim->SetTextOverride(text);
        return FinishNotified(dim);
    });
}

// The point at a distance and an angle in radians from (x, y). A negative distance lands on the
// opposite side: from (0, 0), distance -8 at angle 0 gives (-8, 0).
CGePoint Polar(double x, double y, double distance, double angle) {
    return {x + distance * std::cos(angle), y + distance * std::sin(angle)};
}

}  // namespace

extern "C" {

// ---- Dimensions and leader ----

DrHandle drBlockAddDimLin(DrHandle hBlock, double x1, double y1, double x2, double y2, double xd, double yd,
                          double angle, const char16_t* text) {
    return MakeDim(hBlock, text, [&](const DrCreateContext& at) -> DrDbDim* {
        DrDbDimLin* dim = AddDimLin(at, {x1, y1}, {x2, y2}, {xd, yd}, 0.0);
        // The rotation is a change of the reported dimension.
        if (dim && angle != 0.0) dim->SetAngle(angle);
        return dim;
    });
}

DrHandle drBlockAddDimHor(DrHandle hBlock, double x1, double y1, double x2, double y2, double y,
                          const char16_t* text) {
    // Only the height of the dimension line is the caller's; its x is taken midway. Points (0, 0)
    // and (10, 4) with y = 8 place it through (5, 8) at angle 0.
    return drBlockAddDimLin(hBlock, x1, y1, x2, y2, (x1 + x2) / 2.0, y, 0.0, text);
}

DrHandle drBlockAddDimVer(DrHandle hBlock, double x1, double y1, double x2, double y2, double x,
                          const char16_t* text) {
    // The upright counterpart: points (0, 0) and (4, 10) with x = 8 place the line through (8, 5).
    // The quarter turn is nonzero, so it goes through SetAngle in drBlockAddDimLin.
    return drBlockAddDimLin(hBlock, x1, y1, x2, y2, x, (y1 + y2) / 2.0, kGeHalfPi, text);
}

DrHandle drBlockAddDimAli(DrHandle hBlock, double x1, double y1, double x2, double y2, double xd, double yd,
                          const char16_t* text) {
    return MakeDim(hBlock, text, [&](const DrCreateContext& at) {
        return AddDimAli(at, {x1, y1}, {x2, y2}, {xd, yd});
    });
}

DrHandle drBlockAddDimAli2(DrHandle hBlock, double x1, double y1, double x2, double y2, double offset,
                           const char16_t* text) {
    // The line's point lies off the midpoint, a quarter turn counterclockwise from the direction
    // of point 1 to point 2. For (0, 0) to (10, 0) and offset 3 it is (5, 3); swapping the points
    // or negating the offset gives (5, -3). Equal points have direction 0, so the offset then runs
    // along +y.
    const CGePoint p = Polar((x1 + x2) / 2.0, (y1 + y2) / 2.0, offset, DirectionAngle(x1, y1, x2, y2) + kGeHalfPi);
    return drBlockAddDimAli(hBlock, x1, y1, x2, y2, p.x, p.y, text);
}

DrHandle drBlockAddDimRad(DrHandle hBlock, double xc, double yc, double xr, double yr, double xt, double yt,
                          const char16_t* text) {
    return MakeDim(hBlock, text, [&](const DrCreateContext& at) {
        return AddDimRad(at, {xc, yc}, {xr, yr}, {xt, yt});
    });
}

DrHandle drBlockAddDimRad2(DrHandle hBlock, double xc, double yc, double r, double angle, double dist,
                           const char16_t* text) {
    // The sign of dist is dropped, which keeps the text point on the same ray as the chord point.
    // Centre (0, 0), r = 5, angle 0 and dist = -8 give chord (5, 0) and text (8, 0).
    const CGePoint chord = Polar(xc, yc, r, angle), tp = Polar(xc, yc, std::fabs(dist), angle);
    return drBlockAddDimRad(hBlock, xc, yc, chord.x, chord.y, tp.x, tp.y, text);
}

DrHandle drBlockAddDimDia(DrHandle hBlock, double xc, double yc, double xr, double yr, double xt, double yt,
                          const char16_t* text) {
    return MakeDim(hBlock, text, [&](const DrCreateContext& at) {
        return AddDimDia(at, {xc, yc}, {xr, yr}, {xt, yt});
    });
}

DrHandle drBlockAddDimDia2(DrHandle hBlock, double xc, double yc, double r, double angle, double dist,
                           const char16_t* text) {
    // Unlike in drBlockAddDimRad2, dist keeps its sign, so the text can go across the centre: r =
    // 5, angle 0 and dist = -8 give chord (5, 0) and text (-8, 0).
    const CGePoint chord = Polar(xc, yc, r, angle), tp = Polar(xc, yc, dist, angle);
    return drBlockAddDimDia(hBlock, xc, yc, chord.x, chord.y, tp.x, tp.y, text);
}

DrHandle drBlockAddDimOrd(DrHandle hBlock, double x, double y, double xt, double yt, int32_t xAxis,
                          const char16_t* text) {
    return MakeDim(hBlock, text, [&](const DrCreateContext& at) {
        return AddDimOrd(at, {x, y}, {xt, yt}, xAxis != 0);
    });
}

DrHandle drBlockAddDimAng(DrHandle hBlock, double xc, double yc, double x1, double y1, double x2, double y2,
                          double xa, double ya, double tpos, const char16_t* text) {
    return MakeDim(hBlock, text, [&](const DrCreateContext& at) {
        return AddDimAng(at, {xc, yc}, {x1, y1}, {x2, y2}, {xa, ya}, tpos);
    });
}

DrHandle drBlockAddDimAng2(DrHandle hBlock, double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4, double xa, double ya, double tpos, const char16_t* text) {
    // Each line runs from its second point to its first.
    return MakeDim(hBlock, text, [&](const DrCreateContext& at) {
        return AddDimAng2(at, {x2, y2}, {x1, y1}, {x4, y4}, {x3, y3}, {xa, ya}, tpos);
    });
}

DrHandle drBlockAddLeader(DrHandle hBlock, const char16_t* text, double xt, double yt, double landing, double x0,
                          double y0, int32_t flags, int32_t align) {
    // The text is the leader's own content and goes to AddLeader, so MakeDim gets null and sets no
    // override on top of it.
    return MakeDim(hBlock, nullptr, [&](const DrCreateContext& at) -> DrDbDim* {
        DrDbLeader* leader = AddLeader(at, {x0, y0}, {xt, yt}, landing, text ? text : u"");
        if (!leader) return nullptr;
        // Reported as changes of the finished leader.
        if (align >= 0 && align <= 2 && align != leader->GetJustify()) leader->SetJustify(align);
        // Bit 1 of flags is the vertical landing and bit 2 the corner attachment. A clear bit
        // switches its property off rather than leaving it: flags = 2 gives a landing that is not
        // vertical, with corner attachment on.
        if (((flags & 1) != 0) != leader->IsLandingVertical()) leader->SetLandingVertical((flags & 1) != 0);
        if (((flags & 2) != 0) != leader->IsCornerAttach()) leader->SetCornerAttach((flags & 2) != 0);
        return leader;
    });
}

// ---- Texts and attribute definitions ----

DrHandle drBlockAddText(DrHandle hBlock, const char16_t* text, double x, double y) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // A null text is created as an empty one. Notified supplies the reporting context and then
        // regenerates, and a null from the creator comes back as a null handle.
        return Notified(block, [&](const DrCreateContext& at) { return AddText(at, text ? text : u"", {x, y}); });
    });
}

DrHandle drBlockAddText2(DrHandle hBlock, const char16_t* text, double x, double y, int32_t align, double height,
                         double widthFactor, double angle, double oblique) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        // Aligned and fitted text cannot be described by one point, so these are turned away
        // before anything is created; drBlockAddText3 makes them.
        if (!block || align == kAlignAligned || align == kAlignFit) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) {
            return AddText2(at, text ? text : u"", {x, y}, align, height, widthFactor, angle, oblique);
        });
    });
}

DrHandle drBlockAddText3(DrHandle hBlock, const char16_t* text, double x1, double y1, double x2, double y2,
                         int32_t align, double value, double oblique) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block || (align != kAlignAligned && align != kAlignFit)) return nullptr;
        // The text starts at the first point with the creator's own defaults, and the lines below
        // turn it into a fitted one. Since it is already reported by then, each setter acts on an
        // entity the host knows about.
        DrDbText* t = AddText(Notifying(block), text ? text : u"", {x1, y1});
        if (!t) return nullptr;
        // The fitting values change the reported text.
        t->SetOblique(oblique);
        t->SetAlignOffset({x2, y2});
        // The meaning of value depends on align: with 11 it is the width factor, with 12 the
        // height. The other of the two is not set here.
        if (align == kAlignAligned) t->SetWidthFactor(value);
        else t->SetHeight(value);
        // The alignment is switched last, when the second point and the fitting value are already
        // in place. FinishNotified then regenerates the text with all of them.
        t->SetAlign(align);
        return FinishNotified(t);
    });
}

DrHandle drBlockAddTextWin(DrHandle hBlock, const char16_t* text, double x, double y) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // AddTextWin takes the bare block and not a notifying context, so the plain ending is
        // used: it regenerates and reports the text without event 132.
        return FinishPlain(block, AddTextWin(block, text ? text : u"", {x, y}));
    });
}

DrHandle drBlockAddTextWin2(DrHandle hBlock, const char16_t* text, double x, double y, int32_t align, double height,
                            double widthFactor, double angle) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // Ends the same way as drBlockAddTextWin; align is handed on without the test for 11 and
        // 12 that drBlockAddText2 makes.
        return FinishPlain(block, AddTextWin2(block, text ? text : u"", {x, y}, align, height, widthFactor, angle));
    });
}

DrHandle drBlockAddMText(DrHandle hBlock, const char16_t* text, double x, double y, double wrapWidth,
                         int32_t align, double rotation, double height, double widthFactor) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) {
            // The last argument has no counterpart among this function's parameters and is always
            // passed as 0.0.
            return AddMText(at, text ? text : u"", {x, y}, wrapWidth, align, rotation, height, widthFactor, 0.0);
        });
    });
}

DrHandle drBlockAddArcText(DrHandle hBlock, const char16_t* text, double xc, double yc, double radius, double angle,
                           int32_t clockwise, double height, double widthFactor, int32_t align) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) {
            // Any nonzero clockwise counts as true, and a null text becomes an empty one.
            return AddArcText(at, text ? text : u"", {xc, yc}, radius, angle, clockwise != 0, height, widthFactor,
                              align);
        });
    });
}

DrHandle drBlockAddAttDef(DrHandle hBlock, int32_t mode, const char16_t* tag, const char16_t* prompt,
                          const char16_t* value, double x, double y, int32_t align, double height, double widthFactor,
                          double angle, double oblique) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // Tag, prompt and value are each replaced by an empty string when null, so a caller may
        // leave out any of them. The creator gets the block itself, and its result is returned
        // directly, without either ending from CreateFlow.
        return AddAttdef(block, mode, tag ? tag : u"", prompt ? prompt : u"", value ? value : u"", {x, y}, align,
                         height, widthFactor, angle, oblique);
    });
}

}  // extern "C"
