// Where a new entity goes and whether and how its addition is reported. The
// typed creators take it in place of a bare block: a block converts to the
// usual context (the entity joins the block and the complete creator reports
// it once, finished: event 132 and an undo record inside an open group).
#pragma once

#include "database/undo/DrEntReport.h"

class CWvList;
class DrDbBlock;
class DrDbEntity;

struct DrCreateContext {
    // Implicit: a bare block is the usual context.
    DrCreateContext(DrDbBlock* target) : block(target) {}
    DrCreateContext(DrDbBlock* target, bool reported, DrAddedReport reportHow = {})
        : block(target), report(reported), how(reportHow) {}

    // The block the entity joins.
    DrDbBlock* block = nullptr;
    // Whether the complete creator reports the addition, and how; a caller
    // that reports the entity itself (once it is committed or the operation
    // is done) creates with report off.
    bool report = true;
    DrAddedReport how{};
    // A shape being assembled: the clones of its member classes join this
    // list, owned by memberOwner, instead of block (PlaceClone); the clones
    // of other classes still join block.
    CWvList* members = nullptr;
    DrDbBlock* memberOwner = nullptr;

    // The block a clone of a member class belongs to.
    DrDbBlock* Owner() const { return members ? memberOwner : block; }
};

// The context of a creation whose caller reports the entity itself.
inline DrCreateContext Unreported(DrDbBlock* block) { return {block, false}; }
// The context of copying a shape's members: member clones join members,
// owned by owner; the others join holder. A member is no entity of the
// drawing: its making is not reported.
inline DrCreateContext IntoShape(DrDbBlock* holder, CWvList* members, DrDbBlock* owner) {
    DrCreateContext at = Unreported(holder);
    at.members = members;
    at.memberOwner = owner;
    return at;
}

// The report of a complete creator: the entity reported as added as at says
// (nothing with report off). Answers entity.
DrDbEntity* ReportCreated(const DrCreateContext& at, DrDbEntity* entity);
