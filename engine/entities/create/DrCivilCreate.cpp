/*
 * Creates faces, road plans and points arrays for a block in one pattern: a DrCreateSetup takes
 * the new entity, any geometry or points are filled in, and Finish gives the pointer to return.
 * Creators that fill in data first return null if the setup holds no entity.
 */
#include "entities/create/DrCivilCreate.h"

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityCreate.h"
#include "entities/civil/DrDbFace.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/civil/DrDbRPlan.h"

namespace {

template <class T>
T* AddBare(DrDbBlock* block, T* entity) {
    DrCreateSetup setup(block, entity, false);
    return static_cast<T*>(setup.Finish(false));
}

DrDbFace* BareFace(DrDbBlock* block, int edgeFlags, const DrFaceCorner* corners, int count) {
    DrCreateSetup setup(block, DrDbFace::Create(block));
    auto* face = static_cast<DrDbFace*>(setup.Entity());
    if (!face) return nullptr;
    face->SetEdgeFlags(edgeFlags);
    // The count must match the caller's array, whose size is lost in the pointer: with 3, corner 3
    // becomes a copy of corner 2.
    face->SetCorners(corners, count);
    face->Regen();
    return static_cast<DrDbFace*>(setup.Finish(false));
}

}  // namespace

DrDbFace* NewFace(DrDbBlock* block) { return AddBare(block, DrDbFace::Create(block)); }

DrDbFace* AddFace3(DrDbBlock* block, int edgeFlags, const DrFaceCorner corners[3]) {
    return BareFace(block, edgeFlags, corners, 3);
}

DrDbFace* AddFace4Bare(DrDbBlock* block, int edgeFlags, const DrFaceCorner corners[4]) {
    return BareFace(block, edgeFlags, corners, 4);
}

DrDbRPlan* NewRPlan(DrDbBlock* block) { return AddBare(block, DrDbRPlan::Create(block)); }

DrDbPtArray* NewPtArray(DrDbBlock* block) { return AddBare(block, DrDbPtArray::Create(block)); }

DrDbPtArray* AddPtArray(DrDbBlock* block, const char16_t* path, DrProgressBox* progress) {
    DrCreateSetup setup(block, DrDbPtArray::Create(block), false);
    auto* array = static_cast<DrDbPtArray*>(setup.Entity());
    if (!array) return nullptr;
    // The result is dropped, so an unreadable file still yields an array, empty and not loaded.
    array->LoadPoints(path, progress);
    return static_cast<DrDbPtArray*>(setup.Finish(false));
}
