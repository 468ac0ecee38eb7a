// Table-driven undo and redo of entity property changes: each case builds an
// entity in the model space of a real drawing, changes one property inside an
// undo group, and the test checks that the group recorded that property and
// that undo puts the state back and redo brings the change again.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"

namespace undotest {

struct UndoCase {
    const char* name;
    // The property the change must leave a record of.
    int32_t propId;
    // Builds the entity (nothing is recorded: no group is open).
    std::function<DrDbEntity*(DrDbBlock*)> make;
    std::function<void(DrDbEntity*)> change;
    // The state compared before, after, undone and redone.
    std::function<std::string(DrDbEntity*)> read;
};

// Numbers written exactly, so that a restore must give the very same value.
inline std::string Nums(std::initializer_list<double> values) {
    std::string s;
    char buf[40];
    for (double v : values) {
        std::snprintf(buf, sizeof buf, "%.17g ", v);
        s += buf;
    }
    return s;
}

inline std::string Utf8(const std::u16string& text) {
    std::string s;
    for (char16_t c : text) s += c < 0x80 ? char(c) : '?';
    return s;
}

// A new entity of class E added to block.
template <class E>
E* AddTo(DrDbBlock* block) {
    return static_cast<E*>(block->AddEntity(E::Create(block)));
}

// The entity's geometry snapshot, byte for byte.
inline std::string Geometry(DrDbEntity* e) {
    std::vector<uint8_t> bytes(size_t(e->GetGeometrySize()) + 1);
    e->GetGeometry(bytes.data());
    std::string s;
    char buf[4];
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        s += buf;
    }
    return s;
}

// The property text of id ("-" when the class has none).
inline std::string PropText(DrDbEntity* e, int id) {
    char16_t buf[1024] = {};
    if (!e->GetPropText(id, buf, 1024)) return "-";
    return Utf8(buf);
}

// A reader of the geometry and the text of property id.
inline std::function<std::string(DrDbEntity*)> StateOf(int id) {
    return [id](DrDbEntity* e) { return Geometry(e) + " / " + PropText(e, id); };
}

// True when the history holds a property record of propId for e.
inline bool HasPropRecord(DrUndoList& undo, const DrDbEntity* e, int32_t propId) {
    for (CWvObject* o = undo.GetRecords().GetHead(); o; o = o->m_next) {
        if (o->m_type != kUndoEntProp) continue;
        const auto* r = static_cast<const CUndoEntPropVar*>(o);
        if (r->entity == e && r->propId == propId) return true;
    }
    return false;
}

// A new drawing (Reset) whose model space the cases build in.
class UndoCaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawing.Reset();
        model = drawing.GetModelSpace();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(drawing.GetUndoList(), nullptr);
    }

    void Run(const UndoCase& c) {
        SCOPED_TRACE(c.name);
        DrUndoList& undo = *drawing.GetUndoList();
        DrDbEntity* e = c.make(model);
        ASSERT_NE(e, nullptr);
        e->Regen();
        const std::string before = c.read(e);
        undo.BeginGroup();
        c.change(e);
        undo.EndGroup();
        // Undo and redo regenerate; so does the state compared with theirs.
        e->Regen();
        const std::string after = c.read(e);
        ASSERT_NE(before, after) << "the change changed nothing";
        EXPECT_TRUE(HasPropRecord(undo, e, c.propId)) << "no record of property " << c.propId;
        ASSERT_TRUE(undo.Undo(model));
        e->Regen();
        EXPECT_EQ(c.read(e), before);
        ASSERT_TRUE(undo.Redo(model));
        e->Regen();
        EXPECT_EQ(c.read(e), after);
    }

    void RunAll(const std::vector<UndoCase>& cases) {
        for (const UndoCase& c : cases) Run(c);
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
};

}  // namespace undotest
