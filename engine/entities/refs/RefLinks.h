// The drawing document's links to the reference classes (DrDrawingLinks.h):
// records used by block references and attribute definitions, the block a
// reference inserts, the after-load link of block references, and the
// referenced-drawing cache. The native loader of referenced drawings loads
// each file into a new drawing document.
#pragma once

void RegisterRefLinks();
void InstallNativeXrefLoader();
