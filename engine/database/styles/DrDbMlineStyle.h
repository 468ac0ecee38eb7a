// DrDbMlineStyle: a record of the multiline-style table. It describes the
// parallel element lines of multilines (up to 16, each with an offset, a
// colour and a linetype, kept sorted by decreasing offset), the joint and
// cap switches, and keeps a backup for a dialog's cancel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "database/tables/DrDbTableRecord.h"

class DrDbMlineStyle : public DrDbTableRecord {
public:
    static constexpr int kMaxLines = 16;
    // An index from this value on addresses the selected line.
    static constexpr int kSelectedIndex = 100;

    static constexpr uint32_t kFlagJoints = 0x2;
    static constexpr uint32_t kFlagStartLine = 0x10;
    static constexpr uint32_t kFlagStartArc = 0x40;
    static constexpr uint32_t kFlagEndLine = 0x100;
    static constexpr uint32_t kFlagEndArc = 0x400;
    static constexpr uint32_t kFlagStandard = 0x1000;

    struct Line {
        double offset = 0.0;
        int32_t color = 0;
        DrDbTableRecord* linetype = nullptr;
    };

    explicit DrDbMlineStyle(DrDrawing* drawing);
    ~DrDbMlineStyle() override;

    void OnRename(const char16_t* name) override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    bool IsStandard() const override { return (GetFlags() & kFlagStandard) != 0; }
    bool GetPropValue(int id, DrPropValue& value) override;
    bool SetPropValue(int id, const DrPropValue& value) override;

    // Appends a line (colour by layer and the drawing's Continuous linetype
    // when not given); false at 16 lines. Selects line 0.
    bool AddLine(double offset, std::optional<int32_t> color = {}, DrDbTableRecord* linetype = nullptr);
    // Appends a line at offset 0 like the last one; false without lines or
    // at 16 lines.
    bool AddLineLikeLast();
    // Removes a line while more than two remain; an index from 100 on resets
    // the style to its two default lines.
    bool DelLine(int index);
    // Sorts by decreasing offset and sets the lowest and highest offsets;
    // answers the line count.
    int SortLines();
    // All lines back to the two default ones (+1 and -1, by layer,
    // Continuous), sorted.
    void ResetToDefaultLines();

    double GetLineOffset(int index) const;
    int32_t GetLineColor(int index) const;
    DrDbTableRecord* GetLineLinetype(int index) const;
    bool SetLineOffset(int index, double offset);
    bool SetLineColor(int index, int32_t color);
    bool SetLineLinetype(int index, DrDbTableRecord* linetype);
    // Out of range selects 0 and answers false.
    bool SetSelectedLine(int32_t index);
    int GetSelectedLine() const { return m_selected; }
    // The colour of the selected line from its text.
    bool SetSelectedColorFromText(const char16_t* text);

    void ResetLines();
    void Clear();
    void CopyFrom(const DrDbMlineStyle& other);

    void SetJoints(bool on) { SetFlag(kFlagJoints, on); }
    void SetStartLine(bool on) { SetFlag(kFlagStartLine, on); }
    void SetStartArc(bool on) { SetFlag(kFlagStartArc, on); }
    void SetEndLine(bool on) { SetFlag(kFlagEndLine, on); }
    void SetEndArc(bool on) { SetFlag(kFlagEndArc, on); }

    // With keep, saves the base part and the style's fields; without it,
    // drops the saved copy.
    void SaveBackup(bool keep);
    void RestoreBackup();
    bool HasBackup() const { return m_backup != nullptr; }

    int GetLineCount() const { return m_v.count; }
    double GetLowestOffset() const { return m_v.lowest; }
    double GetHighestOffset() const { return m_v.highest; }
    bool NeedsSorting() const { return m_v.needsSorting != 0; }
    int32_t GetStyleColor() const { return m_v.styleColor; }
    void SetStyleColor(int32_t color) { m_v.styleColor = color; }
    double GetStyleValue(int i) const { return i == 0 ? m_v.value1 : m_v.value2; }
    void SetStyleValue(int i, double v) { (i == 0 ? m_v.value1 : m_v.value2) = v; }

    // The linetypes of the lines become this drawing's linetypes of the
    // same names (imported when missing, Continuous when none can be had).
    void MapLinetypesToDrawing();

    // The drawing's Continuous linetype (the first with flags & 3 == 1).
    static DrDbTableRecord* FindContinuous(DrDrawing* drawing);

private:
    struct Values {
        int32_t styleColor = int32_t(0x80000100u);  // by layer
        double value1 = 0.0;
        double value2 = 0.0;
        Line lines[kMaxLines] = {};
        int32_t count = 0;
        double lowest = 0.0;
        double highest = 0.0;
        uint8_t needsSorting = 0;
    };

    void SetFlag(uint32_t flag, bool on) { SetFlags(on ? GetFlags() | flag : GetFlags() & ~flag); }
    // The line an index names (100 and more: the selected one), or null.
    Line* LineAt(int index);
    const Line* LineAt(int index) const;

    Values m_v;
    int32_t m_selected = 0;
    std::unique_ptr<Values> m_backup;
};
