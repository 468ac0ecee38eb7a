// Registers the attribute definition, block reference and external
// reference classes with the block reader; the engine start-up calls it.
#pragma once

void RegisterRefEntities();
