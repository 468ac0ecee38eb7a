/*
 * Copies a shape's members into a block as ordinary entities, then collects the block's entities
 * back into the shape. The block carries the state between the two calls: BeginShapeEdit stores
 * the shape and its base point there, and EndShapeEdit returns false until that has happened.
 */
#include "entities/ops/ShapeEdit.h"

#include "database/entity/DrDbBlock.h"
#include "entities/shapes/DrDbShape.h"

bool BeginShapeEdit(DrDbBlock* block, DrDbShape* shape) {
    if (!shape || shape->GetMemberCount() == 0) return false;
    int copied = 0;
    for (CWvObject* o = shape->GetMembers().GetHead(); o; o = o->m_next) {
        auto* member = static_cast<DrDbEntity*>(o);
        DrDbBlock* target = block ? block : member->GetBlock();
        if (!target) continue;
        if (DrDbEntity* copy = member->CloneTransformed(target, nullptr)) {
            copy->Regen();
            ++copied;
        }
    }
    if (copied == 0) return false;
    DrDbBlock* owner = block ? block : shape->GetBlock();
    if (!owner) return true;
    owner->SetEditedShape(shape, shape->GetBasePoint());
    owner->Regen();
    return true;
}

bool EndShapeEdit(DrDbBlock* block) {
    auto* shape = block ? dynamic_cast<DrDbShape*>(block->GetEditedShape()) : nullptr;
    if (!shape) return false;
    shape->GetMembers().RemoveAll();
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased() || !DrDbShape::IsMemberType(e->GetType())) continue;
        shape->AddEntityCopy(e);
    }
    shape->Regen();
    // The base point has to be read before the next call, which overwrites it along with the
    // remembered shape.
    shape->SetBasePoint(block->GetEditedShapeBase());
    block->SetEditedShape(nullptr, CGePoint{});
    return true;
}
