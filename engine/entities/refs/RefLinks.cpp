// What the drawing document needs of the reference classes: the records
// they use, the block a reference inserts, their link after loading, the
// cache of referenced drawings and the loader of referenced drawing files.
#include "entities/refs/RefLinks.h"

#include <memory>

#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingLinks.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrXrefDrw.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// The entity's type is not checked: the cast relies on this function being registered for
// kEntBlockRef. out is written just when there is a block and room for it.
int BlockRefRecords(const DrDbEntity& e, DrDbTableRecord** out, int capacity) {
    DrDbBlock* block = static_cast<const DrDbBlockRef&>(e).GetRefBlock();
    if (!block || capacity < 1) return 0;
    out[0] = block;
    return 1;
}

DrDbTableRecord* InsertedBlock(const DrDbEntity& e) { return static_cast<const DrDbBlockRef&>(e).GetRefBlock(); }

bool LinkAfterLoad(DrDbEntity& e) { return static_cast<DrDbBlockRef&>(e).LinkBlock(); }

// Registered for kEntAttDef, on which the cast depends; an attribute definition without a text
// style reports no record.
int AttdefRecords(const DrDbEntity& e, DrDbTableRecord** out, int capacity) {
    DrDbTextStyle* style = static_cast<const DrDbAttdef&>(e).GetTextStyle();
    if (!style || capacity < 1) return 0;
    out[0] = style;
    return 1;
}

// Unlike the link functions above, this class takes entities of other types and checks for an
// external reference before each cast. The shown entry is the cache record itself, handed out as
// an untyped pointer, so references that share a record give the same answer.
class RefXrefCache : public DrXrefCache {
public:
    const void* GetShownEntry(const DrDbEntity& xref) override {
        return EntityTypeHas(xref.GetType(), kTraitXref) ? static_cast<const DrDbXref&>(xref).GetXrefDrw() : nullptr;
    }
    void Detach(DrDbEntity& xref) override {
        if (EntityTypeHas(xref.GetType(), kTraitXref)) static_cast<DrDbXref&>(xref).ReleaseXrefDrw();
    }
    void PurgeUnused() override { DrXrefDrw::Purge(); }
};

class NativeXrefLoader : public DrXrefLoader {
public:
    // The drawing is held locally until it has loaded, so a failure destroys it and out receives
    // just the message.
    bool Load(const char16_t* path, DrXrefLoadResult& out) override {
        auto drawing = std::make_unique<DrDrawing>();
        drawing->Reset();
        // Zeroed, so a failure that writes no message gives an empty error.
        char16_t text[DrDrawing::kErrorTextCapacity] = {};
        if (!drawing->LoadFile(path, text, nullptr, false)) {
            out.error = text;
            return false;
        }
        // The name must be read before the move, which leaves drawing null.
        out.fileName = drawing->GetFileName();
        out.drawing = std::move(drawing);
        return true;
    }
};

}  // namespace

void RegisterRefLinks() {
    DrEntityLinks blockRef;
    blockRef.usedRecords = &BlockRefRecords;
    blockRef.insertedBlock = &InsertedBlock;
    blockRef.afterLoad = &LinkAfterLoad;
    RegisterEntityLinks(kEntBlockRef, blockRef);
    DrEntityLinks attdef;
    attdef.usedRecords = &AttdefRecords;
    RegisterEntityLinks(kEntAttDef, attdef);
    // The hooks keep just the address, so the object must outlive this call; being static, it
    // does. Registering again reuses it.
    static RefXrefCache cache;
    DatabaseHooks().xrefCache = &cache;
}

void InstallNativeXrefLoader() {
    // Static because SetXrefLoader stores the pointer and takes no ownership.
    static NativeXrefLoader loader;
    SetXrefLoader(&loader);
}
