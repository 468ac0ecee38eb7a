// The bare block creators of 3D faces, road plans and points arrays (the
// rules of DrBlockCreate.h: no event and no undo record). The reporting
// adders of these classes are AddFace, AddFace4, AddRPlan and the
// loading NewPtArray of the civil folder.
#pragma once

class DrDbBlock;
class DrDbFace;
class DrDbPtArray;
class DrDbRPlan;
class DrProgressBox;
struct DrFaceCorner;

DrDbFace* NewFace(DrDbBlock* block);
// The fourth corner of a three-cornered face is its third.
DrDbFace* AddFace3(DrDbBlock* block, int edgeFlags, const DrFaceCorner corners[3]);
DrDbFace* AddFace4Bare(DrDbBlock* block, int edgeFlags, const DrFaceCorner corners[4]);
DrDbRPlan* NewRPlan(DrDbBlock* block);
DrDbPtArray* NewPtArray(DrDbBlock* block);
// Loads the points of the file (the array stays, empty, when that fails).
DrDbPtArray* AddPtArray(DrDbBlock* block, const char16_t* path, DrProgressBox* progress);
