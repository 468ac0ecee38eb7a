// Registers the attribute definition, block reference and external
// reference classes with the block reader, their links with the drawing
// document and, unless a loader is installed, the native loader of
// referenced drawings; the engine start-up calls it.
#pragma once

void RegisterRefEntities();
