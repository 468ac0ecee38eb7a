// Where a new entity goes and whether and how its addition is reported. The
// typed creators take it in place of a bare block: a block converts to the
// usual context (the entity joins the block and the complete creator reports
// it once, finished: event 132 and an undo record inside an open group).
#pragma once

#include "database/undo/DrEntReport.h"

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
};

// The context of a creation whose caller reports the entity itself.
inline DrCreateContext Unreported(DrDbBlock* block) { return {block, false}; }

// The report of a complete creator: the entity reported as added as at says
// (nothing with report off). Answers entity.
DrDbEntity* ReportCreated(const DrCreateContext& at, DrDbEntity* entity);
