// DrDbLayer: a record of the layer table. It gives the entities drawn by
// layer their colour, fill colour, linetype and line weight, and switches
// groups of entities off, locks them, keeps them off the printer or out of
// object snapping.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "database/tables/DrDbTableRecord.h"

class DrDbBlock;

// Layer flag bits (the low bits of the record flags word).
enum : uint32_t {
    kLayerFlagLocked = 0x2,
    kLayerFlagNoPrint = 0x4,
    kLayerFlagOff = 0x8,
    kLayerFlag10 = 0x10,
    kLayerFlag20 = 0x20,
    kLayerFlagStandard = 0x80,
    kLayerFlag400 = 0x400,
    kLayerFlagNoSnap = 0x800,
};

class DrDbLayer : public DrDbTableRecord {
public:
    // A blank layer: no drawing, foreground colours, no linetype, on; the
    // form that layer states keep as entries.
    DrDbLayer();
    DrDbLayer(DrDrawing* drawing, int32_t color, DrDbTableRecord* linetype, int32_t lineWeight);
    ~DrDbLayer() override;

    void OnRename(const char16_t* name) override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    bool IsStandard() const override { return (GetFlags() & kLayerFlagStandard) != 0; }
    bool GetPropValue(int id, DrPropValue& value) override;
    bool SetPropValue(int id, const DrPropValue& value) override;

    bool IsOn() const { return (GetFlags() & kLayerFlagOff) == 0; }
    // Switches the layer on or off and raises the layer event (4115).
    void SetOn(bool on);
    bool IsLocked() const { return (GetFlags() & kLayerFlagLocked) != 0; }
    void SetLocked(bool locked) { SetBit(kLayerFlagLocked, locked); }
    bool IsPrinted() const { return (GetFlags() & kLayerFlagNoPrint) == 0; }
    void SetPrint(bool printed) { SetBit(kLayerFlagNoPrint, !printed); }
    bool IsSnapping() const { return (GetFlags() & kLayerFlagNoSnap) == 0; }
    void SetSnap(bool snapping) { SetBit(kLayerFlagNoSnap, !snapping); }
    void SetFlag400Clear(bool clear) { SetBit(kLayerFlag400, !clear); }

    int32_t GetColor() const { return m_color; }
    int32_t GetFillColor() const { return m_fillColor; }
    // By layer and by block are stored as the foreground colour: a layer's
    // colour is what by-layer colours resolve to, so it never refers to a
    // layer itself.
    void SetColor(int32_t color);
    void SetFillColor(int32_t color);
    int32_t GetLineWeight() const { return m_lineWeight; }
    void SetLineWeight(int32_t weight) { m_lineWeight = weight; }
    DrDbTableRecord* GetLinetype() const { return m_linetype; }
    // A null linetype leaves the linetype unchanged.
    void SetLinetype(DrDbTableRecord* linetype) {
        if (linetype) m_linetype = linetype;
    }

    // Sets the linetype, null included.
    void ReplaceLinetype(DrDbTableRecord* linetype) { m_linetype = linetype; }

    double GetValueA() const { return m_valueA; }
    void SetValueA(double v) { m_valueA = v; }
    double GetValueB() const { return m_valueB; }
    void SetValueB(double v) { m_valueB = v; }

    // Entities filed by layer while a block is sorted.
    CSimList& GetBucket() { return m_bucket; }
    uint8_t GetSavedOn() const { return m_savedOn; }
    void SetSavedOn(uint8_t on) { m_savedOn = on; }
    int64_t GetScratchValue() const { return m_scratchValue; }
    void SetScratchValue(int64_t v) { m_scratchValue = v; }
    int32_t GetScratchCount() const { return m_scratchCount; }
    void SetScratchCount(int32_t v) { m_scratchCount = v; }

    bool IsCurrent() const;
    bool MakeCurrent();
    // Colour, fill colour, linetype, line weight and the two values.
    void CopyProps(const DrDbLayer& source);
    // Copies the base part and every layer field (layer-state entries).
    void CopyAll(const DrDbLayer& source);
    // Deletes every entity on the layer from block, or from every block of
    // the drawing when block is null.
    void Clear(DrDbBlock* block);

private:
    void SetBit(uint32_t bit, bool on) { SetFlags(on ? (GetFlags() | bit) : (GetFlags() & ~bit)); }
    void RaiseEvent(int32_t propId) const;
    bool GetColorProp(int which, int32_t color, DrPropValue& value);
    bool SetColorProp(int which, const DrPropValue& v, int32_t& color);

    int32_t m_color;
    int32_t m_fillColor;
    DrDbTableRecord* m_linetype;
    int32_t m_lineWeight;
    double m_valueA = 0.0;
    double m_valueB = 0.0;
    CSimList m_bucket;
    uint8_t m_savedOn;
    int64_t m_scratchValue = 0;
    int32_t m_scratchCount = 0;
};
