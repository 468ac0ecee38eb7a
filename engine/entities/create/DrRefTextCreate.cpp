/*
 * Puts new texts, attribute definitions, references and hatches into a block and fills in their
 * values. Unseeded entities pass through AddBare, while seeded texts come from NewTextIn and its
 * siblings. The text and block reference creators that receive a DrCreateContext set the values
 * first and only then report or finish the entity. Those given just a block make no report here.
 * The two Add functions for hatches also read the block's current selection, so what is selected
 * at the time of the call decides the boundary.
 */
#include "entities/create/DrRefTextCreate.h"

#include <cmath>

#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrTableType.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/DrDbXref.h"
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "entities/text/TextCreate.h"
#include "geometry/GeAngle.h"

namespace {

constexpr double kMaxOblique = 1.2217304763960306;  // 70 degrees

// Brings an angle into one positive turn. fmod keeps the sign of its argument, so a negative
// remainder needs a full turn added: -90 degrees stays -90 after fmod and becomes 270, while 450
// becomes 90.
double NormaliseAngle(double a) {
    // fmod of an infinity is NaN, which would then reach the entity, so non-finite input becomes
    // 0.
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, kGeTwoPi);
    return a < 0.0 ? a + kGeTwoPi : a;
}

// Zero passes as a special value beside the range 0.05 to 20. NaN fails each comparison and is
// refused.
bool WidthFactorAccepted(double w) { return w == 0.0 || (w >= 0.05 && w <= 20.0); }

// Callers must go on with the returned pointer, not the one they passed in, and allow for null.
template <class T>
T* AddBare(DrDbBlock* block, T* entity) {
    DrCreateSetup setup(block, entity, false);
    return static_cast<T*>(setup.Finish(false));
}

// Null when the block, its drawing, the style table or the current record is missing, or when that
// record is not a text style.
DrDbTextStyle* CurrentTextStyle(DrDbBlock* block) {
    DrDrawing* d = block ? block->GetDrawing() : nullptr;
    DrDbSymbolTable* styles = d ? d->GetTable(kTableTextStyle) : nullptr;
    return styles ? dynamic_cast<DrDbTextStyle*>(styles->GetCurrentRecord()) : nullptr;
}

// The block's selection holds a curve that can bound a hatch.
bool SelectionHasBoundary(DrDbBlock* block) {
    // One matching entry is enough, whatever else is selected. The block must not be null.
    for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next()) {
        const int t = p->entity ? p->entity->GetType() : 0;
        if (t == kEntPolyline || t == kEntCircle || t == kEntArc || t == kEntEllipse || t == kEntRectangle)
            return true;
    }
    return false;
}

// Has no type test of its own: with a circle and a text selected, both are passed to
// AddBoundaryEntity.
void TakeSelectionAsBoundary(DrDbBlock* block, DrDbHatch* hatch) {
    for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next())
        if (p->entity) hatch->AddBoundaryEntity(p->entity);
}

}  // namespace

// ---- Texts ----

DrDbText* NewText(DrDbBlock* block, bool seed) {
    if (seed) return NewTextIn(block);
    return AddBare(block, new DrDbText(block, 0));
}

DrDbMText* NewMText(DrDbBlock* block, bool seed) {
    if (seed) return NewMTextIn(block);
    return AddBare(block, new DrDbMText(block, 0));
}

DrDbArcText* NewArcText(DrDbBlock* block, bool seed) {
    if (seed) return NewArcTextIn(block);
    return AddBare(block, new DrDbArcText(block, 0));
}

DrDbTextWin* NewTextWin(DrDbBlock* block, bool seed) {
    if (seed) return NewTextWinIn(block);
    return AddBare(block, new DrDbTextWin(block, 0));
}

// Unlike the text creators, seeding happens here, after the bare definition is in the block.
// Without a current text style the definition is still returned, with the values it was
// constructed with.
DrDbAttdef* NewAttdef(DrDbBlock* block, bool seed) {
    auto* def = AddBare(block, static_cast<DrDbAttdef*>(DrDbAttdef::Create(block)));
    if (def && seed) {
        DrQuietScope quiet(block);
        if (DrDbTextStyle* style = CurrentTextStyle(block)) def->TakeStyleDefaults(style);
    }
    return def;
}

DrDbText* AddText(const DrCreateContext& at, const char16_t* text, const CGePoint& point) {
    DrDbText* t = NewText(at.block, true);
    if (!t) return nullptr;
    {
        // The inner braces end the quiet scope before ReportCreated, so the report is made outside
        // it and with position and text already set.
        DrQuietScope quiet(at.block);
        t->SetPosition(point);
        t->SetText(text);
    }
    ReportCreated(at, t);
    return t;
}

// Angles and width factor go to the setters as given. NormaliseAngle and WidthFactorAccepted are
// applied only for window texts, attribute definitions and, for the angle, hatches.
DrDbText* AddText2(const DrCreateContext& at, const char16_t* text, const CGePoint& point, int align, double height,
                   double widthFactor, double rotation, double oblique) {
    DrDbText* t = NewText(at.block, true);
    if (!t) return nullptr;
    {
        DrQuietScope quiet(at.block);
        t->SetText(text);
        t->SetPosition(point);
        t->SetAlign(align);
        t->SetRotation(rotation);
        t->SetHeight(height);
        t->SetWidthFactor(widthFactor);
        t->SetOblique(oblique);
    }
    ReportCreated(at, t);
    return t;
}

DrDbMText* AddMText(const DrCreateContext& at, const char16_t* text, const CGePoint& position, double wrapWidth,
                    int align, double rotation, double height, double widthFactor, double oblique) {
    DrDbMText* t = NewMText(at.block, true);
    if (!t) return nullptr;
    {
        DrQuietScope quiet(at.block);
        t->SetPosition(position);
        t->SetText(text);
        t->SetWrapWidth(wrapWidth);
        t->SetAlign(align);
        t->SetRotation(rotation);
        t->SetCharHeight(height);
        t->SetWidthFactor(widthFactor);
        t->SetOblique(oblique);
    }
    ReportCreated(at, t);
    return t;
}

DrDbArcText* AddArcText(const DrCreateContext& at, const char16_t* text, const CGePoint& centre, double radius,
                        double startAngle, bool clockwise, double height, double widthFactor, int align) {
    DrDbArcText* t = NewArcText(at.block, true);
    if (!t) return nullptr;
    {
        DrQuietScope quiet(at.block);
        t->SetText(text);
        t->SetCenter(centre);
        t->SetRadius(radius);
        t->SetAngle(startAngle);
        t->SetClockwise(clockwise);
        t->SetHeight(height);
        t->SetWidthFactor(widthFactor);
        t->SetAlign(align);
        // Follows the last setter, so the regeneration sees the complete geometry, and still runs
        // inside the quiet scope.
        t->Regen();
    }
    ReportCreated(at, t);
    return t;
}

DrDbTextWin* AddTextWin(DrDbBlock* block, const char16_t* text, const CGePoint& point) {
    DrDbTextWin* t = NewTextWin(block, true);
    if (!t) return nullptr;
    DrQuietScope quiet(block);
    t->SetText(text);
    t->SetPosition(point);
    return t;
}

DrDbTextWin* AddTextWin2(DrDbBlock* block, const char16_t* text, const CGePoint& point, int align, double height,
                         double widthFactor, double angle) {
    DrDbTextWin* t = AddTextWin(block, text, point);
    if (!t) return nullptr;
    // The scope opened in AddTextWin ended when it returned, so the remaining setters need one of
    // their own.
    DrQuietScope quiet(block);
    t->SetAlign(align);
    t->SetHeight(height);
    // A refused factor is dropped, not clamped: 0.04 or 25 leaves the seeded width in place.
    if (WidthFactorAccepted(widthFactor)) t->SetWidthFactor(widthFactor);
    t->SetRotation(NormaliseAngle(angle));
    return t;
}

DrDbAttdef* AddAttdef(DrDbBlock* block, int32_t flags, const char16_t* tag, const char16_t* prompt,
                      const char16_t* defaultValue, const CGePoint& position, int align, double height,
                      double widthFactor, double rotation, double oblique) {
    DrDbAttdef* def = NewAttdef(block, true);
    if (!def) return nullptr;
    DrQuietScope quiet(block);
    def->SetModeFlags(flags);
    def->SetTag(tag);
    def->SetPrompt(prompt);
    def->SetValue(defaultValue);
    // The alignment point moves with the position.
    const CGePoint p0 = def->GetPosition(), a0 = def->GetAlignPoint();
    // Both old points are read before this call, since reading the position afterwards would give
    // a shift of zero. With the position at (2, 3) and the alignment point at (5, 3), a move to
    // (10, 10) puts the alignment point at (13, 10).
    def->SetPosition(position);
    def->SetAlignPoint({a0.x + position.x - p0.x, a0.y + position.y - p0.y});
    def->SetAlign(align);
    def->SetAngle(NormaliseAngle(rotation));
    // A negative or NaN height keeps the seeded one; zero is passed on.
    if (height >= 0.0) def->SetHeight(height);
    if (WidthFactorAccepted(widthFactor)) def->SetWidthFactor(widthFactor);
    // Slants up to 70 degrees either way are accepted, limits included. A steeper one or NaN
    // leaves the oblique angle unchanged.
    if (std::fabs(oblique) <= kMaxOblique) def->SetOblique(oblique);
    // Added to the existing flags so the others survive, and reached only once a definition
    // exists.
    block->SetFlags(block->GetFlags() | kBlockFlagAttributes);
    return def;
}

// ---- References ----

DrDbBlockRef* NewBlockRef(DrDbBlock* block) {
    return AddBare(block, static_cast<DrDbBlockRef*>(DrDbBlockRef::Create(block)));
}

DrDbBlockRef* AddBlockRef(const DrCreateContext& at, DrDbBlock* definition, const CGePoint& insertion, double sx,
                          double sy, double angle) {
    DrCreateSetup setup(at, DrDbBlockRef::Create(at.block));
    auto* ref = static_cast<DrDbBlockRef*>(setup.Entity());
    if (!ref) return nullptr;
    // Set even when null, unlike in AddBlockRefXY.
    ref->SetRefBlock(definition);
    ref->SetInsPoint(insertion, true);
    ref->SetScale(sx, sy);
    ref->SetAngle(angle);
    // Needs the definition, insertion point, scale and angle above, and comes before Finish so
    // that the reference is finished in its regenerated state.
    ref->Regen();
    return static_cast<DrDbBlockRef*>(setup.Finish(true));
}

DrDbBlockRef* AddBlockRefUniform(const DrCreateContext& at, DrDbBlock* definition, const CGePoint& insertion,
                                 double scale, double angle) {
    return AddBlockRef(at, definition, insertion, scale, scale, angle);
}

DrDbBlockRef* AddBlockRefXY(const DrCreateContext& at, DrDbBlock* definition, const CGePoint& insertion, double sx,
                            double sy, double angle) {
    DrCreateSetup setup(at, DrDbBlockRef::Create(at.block));
    auto* ref = static_cast<DrDbBlockRef*>(setup.Entity());
    if (!ref) return nullptr;
    // A null definition leaves the reference as Create made it. The other values are still set,
    // and no Regen is called here.
    if (definition) ref->SetRefBlock(definition);
    ref->SetInsPoint(insertion, true);
    ref->SetScale(sx, sy);
    ref->SetAngle(angle);
    return static_cast<DrDbBlockRef*>(setup.Finish(true));
}

DrDbBlockRef* AddBlockRefById(const DrCreateContext& at, DrDbBlock* definition, const CGePoint& insertion, double scale,
                              double angle) {
    // Goes through AddBlockRefXY, whereas AddBlockRefUniform goes through AddBlockRef and
    // therefore regenerates.
    return AddBlockRefXY(at, definition, insertion, scale, scale, angle);
}

DrDbXref* NewXref(DrDbBlock* block) { return AddBare(block, new DrDbXref(block, 0)); }

DrDbXref* AddXref(const DrCreateContext& at, const char16_t* fileName, const CGePoint& insertion, double sx, double sy,
                  double angle) {
    return DrDbXref::AddToBlock(at, fileName, insertion.x, insertion.y, sx, sy, angle);
}

// ---- Hatches ----

DrDbHatch* NewHatch(DrDbBlock* block) { return AddBare(block, new DrDbHatch(block, 0)); }

DrDbHatch* AddHatch(DrDbBlock* block, const char16_t* patternName, const char16_t* patternSource, double scale,
                    double angle) {
    if (!block) return nullptr;
    auto* hatch = static_cast<DrDbHatch*>(block->AddEntity(new DrDbHatch(block, 0)));
    if (!hatch) return nullptr;
    // With neither a name nor a source, the hatch keeps the pattern it was constructed with.
    if (patternName && *patternName) hatch->LoadPattern(patternSource, patternName, true);
    else if (patternSource) hatch->ParsePattern(patternSource);
    // Zero, negative and NaN scales are ignored, so the hatch keeps its own.
    if (scale > 0.0) hatch->SetScale(scale);
    hatch->SetAngle(NormaliseAngle(angle));
    // Without a suitable curve in the selection, the hatch is still returned with its pattern,
    // scale and angle, but has no boundary from here and is not regenerated.
    if (SelectionHasBoundary(block)) {
        TakeSelectionAsBoundary(block, hatch);
        hatch->Regen();
    }
    return hatch;
}

DrDbHatch* AddHatchFromFile(DrDbBlock* block, const DrHatchFileDesc& desc) {
    if (!block) return nullptr;
    auto* hatch = static_cast<DrDbHatch*>(block->AddEntity(new DrDbHatch(block, 0)));
    if (!hatch) return nullptr;
    hatch->LoadPattern(desc.fileName, desc.patternName, true);
    // Takes the selection without asking SelectionHasBoundary, so Regen below runs even when
    // nothing is selected.
    TakeSelectionAsBoundary(block, hatch);
    if (desc.scale > 0.0) hatch->SetScale(desc.scale);
    hatch->SetAngle(NormaliseAngle(desc.angle));
    hatch->Regen();
    return hatch;
}
