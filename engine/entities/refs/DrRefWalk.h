// The drawing walk of block and external references for the window's
// painter: every entity a reference shows is handed to a visitor with the
// insertion chain to draw it through. Nested references are walked one
// level deeper; attribute definitions come with the reference's value
// substituted; a block or referenced drawing that is already being walked
// (a block containing itself, external references naming each other) ends
// the walk at the repeated level.
#pragma once

#include "geometry/CGeInsXform.h"

class DrDbBlockRef;
class DrDbEntity;
class DrDbXref;

class DrRefVisitor {
public:
    virtual ~DrRefVisitor() = default;
    // An entity to draw through the chain; an attribute definition carries
    // the value to show until the call returns.
    virtual void Draw(DrDbEntity& entity, const CGeInsXform* chain) = 0;
    // An external reference without a loaded drawing: the '+' mark and
    // "XREF" at its insertion point (through the outer chain).
    virtual void DrawXrefMarker(DrDbXref& xref, const CGePoint& insertion) {
        (void)xref;
        (void)insertion;
    }
};

struct DrRefWalkOptions {
    // Hidden entities and entities on layers that are off are drawn too
    // (block previews).
    bool showAll = false;
};

// A reference at the top (no outer chain) is drawn once per array instance,
// one inside another's definition once at its insertion point.
void WalkBlockRef(DrDbBlockRef& ref, const CGeInsXform* outer, const DrRefWalkOptions& options,
                  DrRefVisitor& visitor);
void WalkXref(DrDbXref& xref, const CGeInsXform* outer, const DrRefWalkOptions& options, DrRefVisitor& visitor);
// References are walked, any other entity goes to the visitor.
void WalkEntity(DrDbEntity& entity, const CGeInsXform* chain, const DrRefWalkOptions& options,
                DrRefVisitor& visitor);
