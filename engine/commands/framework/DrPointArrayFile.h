// Reloading a points array from a points text file the user picks: the
// property window's right click on the array's file rows.
#pragma once

class DrDbEntity;
class DrWindow;

// Asks for a points text file (starting at the array's own file) and loads
// the array's points from it; false when the entity is not a points array,
// the user cancelled or the file gave no points.
bool ReloadPointArrayFromFile(DrWindow& window, DrDbEntity* entity);
