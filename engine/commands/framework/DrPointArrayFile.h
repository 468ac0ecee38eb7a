// Points arrays from points text files the user picks: a new array in the
// window's block (plain command 236, PTARR), or an array's points read again
// (the property window's right click on the array's file rows).
#pragma once

class DrDbEntity;
class DrDbPtArray;
class DrWindow;

// Asks for a points text file (in the folder shared with the ECW placement,
// or the array's own folder and file) and loads its points under a progress
// box into array, or into a new array added to the block (reported, one
// undo step); the view then shows the array. False without a block or when
// the dialog is cancelled.
bool ImportPointsArray(DrWindow& window, DrDbPtArray* array);

// ImportPointsArray for an entity that is a points array; false for any
// other entity.
bool ReloadPointArrayFromFile(DrWindow& window, DrDbEntity* entity);
