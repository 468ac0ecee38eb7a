/*
 * Each creator makes an entity of its class and hands it, with a lambda that copies style values,
 * to AddSeeded, which does the shared work. AddSeeded puts the entity in the block, finds the
 * current style by way of block, drawing and style table, and runs the lambda on the two. Without
 * a current style the lambda is skipped and the text is still added. Callers must allow for null,
 * which a null block or a failed setup gives.
 */
#include "entities/text/TextCreate.h"

#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrTableType.h"
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"

namespace {

// A missing drawing, table or current record, or a record of another class, ends in null, which
// AddSeeded takes as nothing to seed.
DrDbTextStyle* CurrentStyle(DrDbBlock* block) {
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableTextStyle) : nullptr;
    return table ? dynamic_cast<DrDbTextStyle*>(table->GetCurrentRecord()) : nullptr;
}

// Adds the entity with events off, seeds it while they are off, and hands
// it out unreported.
template <class T, class Seed>
T* AddSeeded(DrDbBlock* block, T* entity, Seed seed) {
    DrCreateSetup setup(block, entity, false);
    auto* made = static_cast<T*>(setup.Entity());
    if (!made) return nullptr;
    // The block records nothing while the setters seed the new text.
    const bool suppressed = block->GetEventsSuppressed();
    block->SetEventsSuppressed(true);
    if (DrDbTextStyle* style = CurrentStyle(block)) seed(*made, *style);
    // The earlier state goes back, not plain false, so events stay suppressed for a caller that
    // had already turned them off.
    block->SetEventsSuppressed(suppressed);
    made->MarkRegen();
    return static_cast<T*>(setup.Finish(false));
}

bool StyleFlag(const DrDbTextStyle& s, uint32_t bit) { return (s.GetFlags() & bit) != 0; }

}  // namespace

DrDbText* NewTextIn(DrDbBlock* block) {
    if (!block) return nullptr;
    return AddSeeded(block, DrDbText::Create(block), [](DrDbText& t, DrDbTextStyle& s) {
        t.SetTextStyle(&s);
        t.SetHeight(s.GetHeight());
        t.SetWidthFactor(s.GetWidthFactor());
        t.SetOblique(s.GetOblique());
        t.SetUpsideDown(StyleFlag(s, kTextStyleUpsideDown));
        t.SetBackward(StyleFlag(s, kTextStyleBackward));
        t.SetRotation(s.GetRotation());
        t.SetAlign(s.GetAlign());
    });
}

DrDbTextWin* NewTextWinIn(DrDbBlock* block) {
    if (!block) return nullptr;
    return AddSeeded(block, DrDbTextWin::Create(block), [](DrDbTextWin& t, DrDbTextStyle& s) {
        t.SetTextStyle(&s);
        t.SetHeight(s.GetHeight());
        t.SetWidthFactor(s.GetWidthFactor());
        t.SetRotation(s.GetRotation());
        t.SetAlign(s.GetAlign());
    });
}

DrDbArcText* NewArcTextIn(DrDbBlock* block) {
    if (!block) return nullptr;
    DrDbArcText* t = AddSeeded(block, DrDbArcText::Create(block), [](DrDbArcText& a, DrDbTextStyle& s) {
        a.SetTextStyle(&s);
        a.SetHeight(s.GetHeight());
        a.SetWidthFactor(s.GetWidthFactor());
    });
    // AddSeeded only marks the text for regeneration; this one is regenerated at once, after the
    // events are restored and the setup is finished. AddSeeded can return null, hence the test.
    if (t) t->Regen();
    return t;
}

DrDbMText* NewMTextIn(DrDbBlock* block) {
    if (!block) return nullptr;
    return AddSeeded(block, DrDbMText::Create(block), [](DrDbMText& m, DrDbTextStyle& s) {
        m.SetTextStyle(&s);
        m.SetCharHeight(s.GetHeight());
        m.SetWidthFactor(s.GetWidthFactor());
        m.SetOblique(s.GetOblique());
        m.SetRotation(s.GetRotation());
        m.SetAlign(s.GetAlign());
        m.SetLineSpacing(s.GetLineSpacing());
        m.SetCharSpacing(s.GetCharSpacing());
        m.SetMirror(StyleFlag(s, kTextStyleBackward));
    });
}
