// The one drawing of the database and entity tests: a real DrDrawing (its
// tables created empty, as a reader starts one, ids counted from 1, its own
// settings, current values and undo history) and builders that add records of
// each table's own kind to it.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/Color.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"

// Records added to a drawing: each gets the drawing's next id and joins its
// table.
template <class R>
R* JoinTable(DrDrawing& d, int32_t table, R* r, const char16_t* name, uint32_t flags = 0) {
    r->SetId(d.NewId());
    if (name) r->SetName(name);
    if (flags) r->SetFlags(flags);
    d.GetTable(table)->Add(r);
    return r;
}
inline DrDbBlock* NewBlock(DrDrawing& d, uint8_t kind, const char16_t* name = nullptr) {
    return JoinTable(d, kTableBlock, new DrDbBlock(&d, kind), name);
}
inline DrDbLayer* NewLayer(DrDrawing& d, const char16_t* name, int32_t color) {
    return JoinTable(d, kTableLayer, new DrDbLayer(&d, color, nullptr, 25), name);
}
inline DrDbLinetype* NewLinetype(DrDrawing& d, const char16_t* name) {
    return JoinTable(d, kTableLinetype, new DrDbLinetype(&d), name);
}
inline DrDbDimStyle* NewDimStyle(DrDrawing& d, const char16_t* name) {
    return JoinTable(d, kTableDimStyle, new DrDbDimStyle(&d), name);
}

// A plain record of the table's own kind (a layer of colour 7, a linetype
// without dashes, a text style, an ordinary block, a filling of kind 0),
// named and flagged; null for a table without such records here.
inline DrDbTableRecord* NewRecord(DrDrawing& d, int32_t table, const char16_t* name, uint32_t flags = 0) {
    DrDbTableRecord* r = nullptr;
    switch (table) {
        case kTableLayer: r = new DrDbLayer(&d, 7, nullptr, 25); break;
        case kTableLinetype: r = new DrDbLinetype(&d); break;
        case kTableTextStyle: r = new DrDbTextStyle(&d); break;
        case kTableBlock: r = new DrDbBlock(&d, kBlockOrdinary); break;
        case kTableFilling: r = new DrDbFilling(&d, 0); break;
        case kTableDimStyle: r = new DrDbDimStyle(&d); break;
        default: return nullptr;
    }
    return JoinTable(d, table, r, name, flags);
}

class DrawingFixture : public ::testing::Test {
protected:
    DrDbBlock* AddBlock(uint8_t kind, const char16_t* name = nullptr) { return NewBlock(drawing, kind, name); }
    DrDbLayer* AddLayer(const char16_t* name, int32_t color) { return NewLayer(drawing, name, color); }
    DrDbLinetype* AddLinetype(const char16_t* name) { return NewLinetype(drawing, name); }
    DrDbDimStyle* AddDimStyle(const char16_t* name) { return NewDimStyle(drawing, name); }
    DrDbTableRecord* AddRecord(int32_t table, const char16_t* name, uint32_t flags = 0) {
        return NewRecord(drawing, table, name, flags);
    }
    DrUndoList& Undo() { return *drawing.GetUndoList(); }

    DrDrawing drawing;
};
