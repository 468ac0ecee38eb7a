// DrDbBlockTable: the drawing's table of blocks: one model space, any number
// of paper layouts and ordinary blocks; the naming rules that keep their
// names unique, the current block and the walks over layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "database/tables/DrDbSymbolTable.h"

class DrDbBlock;

// What the entities of a drawing's blocks keep of data they derive at
// regeneration (hatch dashes), summed over the drawing so that a small file
// cannot make it hold gigabytes. Shared: an entity keeps the tally it added
// to and takes its pieces off it when it drops them, also after the table is
// gone.
struct DrDerivedTally {
    uint64_t held = 0;
};

class DrDbBlockTable : public DrDbSymbolTable {
public:
    static constexpr int kMaxNameNumber = 999;
    // Room for every generated name.
    static constexpr size_t kNameCapacity = 256;

    explicit DrDbBlockTable(DrDrawing* drawing);

    // Only on an empty table: model space, current, "*Model_Space".
    DrDbBlock* CreateModelSpace();
    // An ordinary block without id or name, for its reader.
    DrDbBlock* AddEmptyBlock();
    // The block of that name (existed := true; without existed: null), or a
    // new ordinary block.
    DrDbBlock* AddBlock(const char16_t* name, bool* existed);
    DrDbBlock* AddLayout(const char16_t* name);

    bool SetBlockName(DrDbBlock* block, const char16_t* name);
    bool SetLayoutName(DrDbBlock* block, const char16_t* name);
    DrDbBlock* FindLayoutByName(const char16_t* name) const;
    DrDbBlock* FindBlock(const char16_t* name) const;
    // out holds at least kNameCapacity characters.
    bool NewPaperSpaceName(char16_t* out) const;
    bool NewLayoutDisplayName(char16_t* out) const;
    int MaxLayoutNumber() const;

    bool SetCurrent(DrDbBlock* block);
    // By name, ignoring case.
    bool SetCurrentByName(const char16_t* name);

    DrDbBlock* FirstBlock() const;
    DrDbBlock* FirstLayout(bool paper) const;
    static DrDbBlock* NextLayout(const DrDbBlock* block);
    static DrDbBlock* PrevLayout(const DrDbBlock* block);
    int CountLayouts(bool withDeleted) const;
    int CountSaved() const;
    int CountOrdinaryBlocks() const;
    int64_t CountEntitiesToSave() const;
    uint64_t GetMaxEntityId() const;

    bool RemoveBlock(DrDbBlock* block);

    // Block import from another drawing (DrDbBlockTableImport.cpp). A block
    // of the same name that exists here is returned as it is when its
    // no-reload flag is set; else mode 1 refills it, mode 2 refills it when
    // the user agrees (AskReloadBlock), any other mode keeps it. New or
    // refilled blocks get copies of the source's entities; every block is
    // regenerated after a copy.
    DrDbBlock* CopyBlockFrom(DrDbBlock* source, int32_t mode, void* window);
    // The other drawing's model space as a block named name.
    DrDbBlock* AddDrawingAsBlock(DrDrawing& other, const char16_t* name, int32_t mode, void* window);
    void PurgeDeleted();
    void Clear();

    static DrDbBlock* Next(const DrDbBlock* block);

    // The tally of the derived pieces the blocks' entities hold; it moves
    // with the table when a loaded drawing is moved in.
    const std::shared_ptr<DrDerivedTally>& GetDerivedTally() const { return m_derived; }

private:
    DrDbBlock* NewBlock(uint8_t kind, bool withId);
    bool LayoutShows(const char16_t* displayName) const;

    std::shared_ptr<DrDerivedTally> m_derived = std::make_shared<DrDerivedTally>();
};

// Asks through DatabaseHooks().askReloadBlock; false without one.
bool AskReloadBlock(void* window, const char16_t* blockName);
