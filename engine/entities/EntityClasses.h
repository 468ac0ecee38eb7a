// The start-up of the entity layer: registers every entity class with the
// block reader and installs the hooks the lower layers call (style fonts,
// image records, block reference access of block copies, the block
// reader's fix-ups, point labels).
// The engine's start-up calls it once, before any drawing is read.
#pragma once

void RegisterEntityClasses();

// The records the entity classes refer to (text, point, multiline and
// dimension styles, line arrowheads) and the after-load links of hatches and
// points arrays; part of RegisterEntityClasses.
void RegisterEntityRecordLinks();
