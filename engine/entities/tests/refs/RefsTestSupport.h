// The entities fixture with model space, a stroke-font text style "Standard"
// and helpers that build lines and references for the reference entity
// tests.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "../basic/BasicTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "entities/tests/EntitiesFixture.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/fonts/CWvStyleFont.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/RefKit.h"

// Intersections of line pairs for the snap tests.
class LinePairIntersector : public DrEntityIntersector {
public:
    int Intersect(const DrDbEntity& a, const DrDbEntity& b, int) override;
};

// Sets up a drawing with a model space block, one text style and the line intersector, and offers
// helpers that return entities already added to a block.
class RefsFixture : public EntitiesFixture {
protected:
    // The fonts are loaded and catalogued before the style asks for its font. If loading fails,
    // the ASSERT leaves here with model and style still null, and gtest then skips the test body.
    void SetUp() override {
        DrFontCatalogue::Get().Init();
        ASSERT_TRUE(LoadBuiltInFonts());
        BuildFontCatalogue();
        RegisterStyleFontLink();
        model = AddBlock(kBlockModel, u"*Model_Space");
        style = new DrDbTextStyle(&drawing);
        style->SetName(u"Standard");
        style->UpdateFont();
        JoinTable(drawing, kTableTextStyle, style, nullptr);
        DatabaseHooks().entityIntersector = &intersector;
    }
    // The hook points at a member of this fixture, so it is cleared before the fixture goes away.
    // The font services and the catalogue are global and are put back for the next test.
    void TearDown() override {
        DatabaseHooks().entityIntersector = nullptr;
        drawing.ClearAll(true);
        DatabaseHooks().fonts = DrFontServices();
        DrFontCatalogue::Get().Init();
    }

    DrDbLine* AddLine(DrDbBlock* block, double x1, double y1, double x2, double y2) {
        auto* line = static_cast<DrDbLine*>(block->AddEntity(new DrDbLine(block, 0)));
        line->SetSegment(CGeLine{x1, y1, x2, y2});
        line->Regen();
        return line;
    }
    DrDbAttdef* AddAttdef(DrDbBlock* block, const char16_t* tag, const char16_t* value, CGePoint at = {}) {
        auto* def = static_cast<DrDbAttdef*>(block->AddEntity(new DrDbAttdef(block, 0)));
        // The style defaults are taken first, so the settings that follow are not overwritten by
        // them. Regen comes last, once the text and position are known.
        def->TakeStyleDefaults(style);
        def->SetTag(tag);
        def->SetValue(value);
        def->SetPosition(at);
        def->Regen();
        return def;
    }
    // Unlike the other helpers this one does not regenerate the entity; tests that need its drawn
    // state use Settle or call Regen.
    DrDbBlockRef* AddRef(DrDbBlock* holder, DrDbBlock* block, CGePoint at = {}) {
        auto* ref = static_cast<DrDbBlockRef*>(holder->AddEntity(new DrDbBlockRef(holder, 0)));
        ref->SetRefBlock(block);
        ref->SetInsPoint(at, true);
        return ref;
    }
    // Settles the definitions, then the references that show them.
    static void Settle(std::initializer_list<DrDbBlock*> blocks) {
        // Repeating the round makes the order of the list less critical. If an outer block is
        // listed before the inner one it shows, it sees the old inner state in the first round and
        // the new one in the second.
        for (int pass = 0; pass < 3; ++pass) {
            for (DrDbBlock* b : blocks) b->Regen();
        }
    }

    DrDbBlock* model = nullptr;
    DrDbTextStyle* style = nullptr;
    LinePairIntersector intersector;
};
