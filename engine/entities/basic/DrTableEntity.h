// A bounded entity class whose property routes are its property table. The
// class names its rows once, as its kProps (DrPropEntry<E> rows,
// entities/basic/DrPropTable.h), and this base serves GetPropValue,
// SetPropValue, GetPropText, SetPropText and undo restore from them. A class
// that does something differently for an id overrides that route and hands
// the other ids on to this one.
//
// The routes need the table's length, which only the class's source knows:
// they are defined in entities/basic/DrPropTable.h and made once, in the
// class's source after its table (`template class DrTableEntity<E>;`); the
// class's header says so to every other user
// (`extern template class DrTableEntity<E>;`).
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/entity/DrDbEntity.h"

template <class E>
class DrTableEntity : public DrDbBoundedEntity {
public:
    using DrDbBoundedEntity::DrDbBoundedEntity;

    // Ids below the class range are the common entity properties; texts
    // follow the drawing's unit settings.
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;
};
