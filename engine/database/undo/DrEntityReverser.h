// The editing layer's reversal of one entity (a line, circle, arc or
// rectangle run the other way), installed at start-up. A reversal record
// (`DrUndoList::RecordPlineReverse`) of an entity that is no polyline is
// undone and redone through it, since each reversal is its own inverse.
#pragma once

class DrDbEntity;

using DrEntityReverser = bool (*)(DrDbEntity& entity);
void SetEntityReverser(DrEntityReverser reverser);
DrEntityReverser GetEntityReverser();
