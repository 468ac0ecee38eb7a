// DrDbPntStyle: a record of the point-style table. It says how point
// entities are shown: the point symbol's kind and size, a block drawn at the
// point with its scale, and the text style, height and width factor of the
// point's label.
#pragma once

#include <cstdint>

#include "database/tables/DrDbTableRecord.h"

class DrDbPntStyle : public DrDbTableRecord {
public:
    static constexpr uint32_t kFlagSnap = 0x1;
    static constexpr uint32_t kFlagFixed = 0x2;
    static constexpr uint32_t kFlagStandard = 0x80;
    static constexpr uint32_t kFlagHasBlock = 0x1000;
    static constexpr uint32_t kFlagHasTextStyle = 0x2000;
    static constexpr double kMinWidthFactor = 0.1;
    static constexpr double kMaxWidthFactor = 10.0;

    // The point kind and size come from the drawing's point display mode
    // and point size. Out-of-range values are not stored (see the setters).
    DrDbPntStyle(DrDrawing* drawing, DrDbTableRecord* block, double blockScale, DrDbTableRecord* textStyle,
                 double textHeight, double widthFactor);
    ~DrDbPntStyle() override;

    void OnRename(const char16_t* name) override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    bool IsStandard() const override { return (GetFlags() & kFlagStandard) != 0; }
    bool GetPropValue(int id, DrPropValue& value) override;
    bool SetPropValue(int id, const DrPropValue& value) override;

    DrDbTableRecord* GetBlock() const { return m_block; }
    uint64_t GetBlockId() const { return m_blockId; }
    double GetBlockScale() const { return m_blockScale; }
    DrDbTableRecord* GetTextStyle() const { return m_textStyle; }
    uint64_t GetTextStyleId() const { return m_textStyleId; }
    double GetTextHeight() const { return m_textHeight; }
    double GetWidthFactor() const { return m_widthFactor; }
    int32_t GetKind() const { return m_kind; }
    double GetSize() const { return m_size; }
    bool IsSnap() const { return (GetFlags() & kFlagSnap) != 0; }
    bool IsFixed() const { return (GetFlags() & kFlagFixed) != 0; }

    // Block and text style with their ids and has-bits; null clears them.
    void SetBlock(DrDbTableRecord* block);
    void SetTextStyle(DrDbTableRecord* textStyle);
    // Stored when >= 0.
    void SetBlockScale(double value);
    void SetTextHeight(double value);
    // Stored when 0.1 <= value <= 10.
    void SetWidthFactor(double value);
    void SetKind(int32_t kind) { m_kind = kind; }
    // 0 is stored as -1.
    void SetSize(double value) { m_size = value == 0.0 ? -1.0 : value; }
    void SetSnap(bool on) { SetFlag(kFlagSnap, on); }
    void SetFixed(bool on) { SetFlag(kFlagFixed, on); }

    // By name: empty clears the reference; else the record of that name in
    // the drawing's block or text-style table, false when none.
    bool SetBlockByName(const char16_t* name);
    bool SetTextStyleByName(const char16_t* name);

    // After loading: the block and text style by their ids; a reference
    // that is not found is cleared with its id and has-bit.
    void ResolveRefs();

    // The current record of the drawing's point-style table.
    bool MakeCurrent();
    bool IsCurrent() const;

private:
    void SetFlag(uint32_t flag, bool on) { SetFlags(on ? GetFlags() | flag : GetFlags() & ~flag); }
    bool SetRefProp(const DrPropValue& value, int32_t tableType, bool (DrDbPntStyle::*byName)(const char16_t*),
                    void (DrDbPntStyle::*set)(DrDbTableRecord*));

    DrDbTableRecord* m_block = nullptr;
    uint64_t m_blockId = 0;
    double m_blockScale = 1.0;
    DrDbTableRecord* m_textStyle = nullptr;
    uint64_t m_textStyleId = 0;
    double m_textHeight = 2.5;
    double m_widthFactor = 1.0;
    int32_t m_kind = 3;
    double m_size = -0.5;
};
