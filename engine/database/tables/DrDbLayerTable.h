// DrDbLayerTable: the drawing's layer table. Beside the layers it keeps the
// isolated layer and the named layer states.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "database/tables/DrDbSymbolTable.h"

class CWvStream;
class DrDbLayer;
class DrLayStates;

class DrDbLayerTable : public DrDbSymbolTable {
public:
    static constexpr int kMaxDefaultNames = 299;

    explicit DrDbLayerTable(DrDrawing* drawing);
    ~DrDbLayerTable() override;

    // A new layer, or null for a name in use or when "Layer1" to "Layer299"
    // are all taken (for an empty name). Without a linetype the drawing's
    // Continuous linetype is taken.
    DrDbLayer* AddLayer(const char16_t* name, int32_t color, DrDbTableRecord* linetype, int32_t lineWeight);
    // Layer "0" when the table has none; null otherwise.
    DrDbLayer* CreateStandardLayer();
    // Appends a layer without name, id or event.
    DrDbLayer* AddBlankLayer();
    // This table's layer of the source's name, added and copied when missing.
    DrDbLayer* ImportLayer(const DrDbLayer& source);
    // False for a null name, a standard layer or a name in use (the layer's
    // own name too, in any letter case).
    bool RenameLayer(DrDbLayer* layer, const char16_t* name);
    // False when the layer is not in the table or entities still use it.
    bool DeleteLayer(DrDbLayer* layer);
    // Deletes the layers marked as deleted that no entity uses.
    void PurgeDeleted();
    // Deletes every layer; entities left on them lose their layer.
    void ClearAll();

    DrDbLayer* SetCurrent(DrDbLayer* layer);
    // The layer of the name.
    bool SetCurrentByName(const char16_t* name);
    bool SetCurrentBySerial(int64_t serial);
    DrDbLayer* FindStandard() const;
    DrDbLayer* GetCurrentLayer() const;

    DrDbLayer* GetIsolated() const { return m_isolated; }
    // Shows only layer; the same layer again restores every on state; null
    // only restores.
    void IsolateLayer(DrDbLayer* layer);
    // The solo switch of the layer-order window: the solo layer again ends
    // solo, any other layer becomes the one shown (null does nothing).
    void ToggleSolo(DrDbLayer* layer) {
        if (layer) IsolateLayer(layer);
    }

    // Raises the table-level layer event.
    void RaiseTableEvent(int32_t a = 0, int32_t b = 0);

    // True when an entity of any block of the drawing is on layer.
    bool IsLayerUsed(const DrDbLayer* layer) const;

    // ---- Layer states ----
    DrLayStates* AddState();
    DrLayStates* FirstState() const;
    static DrLayStates* NextState(const DrLayStates* state);
    CWvList& GetStates() { return m_states; }
    // Drops states with a repeated or zero id, then resolves the entries of
    // the others against the layers.
    void ValidateStates();
    void WriteStates(CWvStream& stream) const;
    bool ReadStates(CWvStream& stream);

private:
    void DeleteRecord(DrDbLayer* layer);

    DrDbLayer* m_isolated = nullptr;
    CWvList m_states;
};
