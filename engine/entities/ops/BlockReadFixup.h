// The fix-ups the block reader applies to each entity it reads: a polyline
// of several parts becomes a shape of one polyline per part, and a nearly
// circular ellipse becomes a circle or an arc. The engine start-up installs
// them once.
#pragma once

class DrDbBlock;
class DrDbEntity;

// The replacement of entity (appended to block), or null when it stays.
DrDbEntity* FixUpReadEntity(DrDbBlock& block, DrDbEntity& entity);

// Installs FixUpReadEntity as the block reader's fix-up.
void RegisterBlockReadFixups();
