// DrDbMText: the multiline text entity (type 122). The formatter DrMText
// lays its contents out in the text's own frame; the entity adds the
// insertion point and the rotation, draws one laid-out character at a time
// (DrawChar), and implements the entity operations on the records.
#pragma once

#include <cstdint>

#include "entities/text/DrDbTextEntity.h"
#include "entities/text/DrMText.h"

class DrDbTextStyle;
struct CWvTextParams;

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbMText : public DrDbTextEntity, public DrMText {
public:
    static constexpr int kGeometrySize = 96;

    DrDbMText(DrDbBlock* block, uint64_t id);
    static DrDbMText* Create(DrDbBlock* block) { return new DrDbMText(block, 0); }
    static void Register();

    // ---- Setters with change reports (false: refused) ----
    bool SetText(const char16_t* text) override;
    bool SetTextStyle(DrDbTextStyle* style) override;
    bool SetPosition(const CGePoint& p);
    bool SetPosX(double x) { return SetPosition({x, m_ins.y}); }
    bool SetPosY(double y) { return SetPosition({m_ins.x, y}); }
    bool SetCharHeight(double h);
    bool SetRotation(double a);
    bool SetWidthFactor(double w);
    bool SetOblique(double a);
    bool SetAlign(int code);
    bool SetWrapWidth(double w);
    bool SetLineSpacing(double f);
    bool SetCharSpacing(double s);
    bool SetMirror(bool on);

    DrDbTextStyle* GetTextStyle() const override { return m_style; }
    const std::u16string& GetText() const override { return m_contents; }
    CGePoint GetPosition() const { return m_ins; }
    double GetRotation() const { return m_rotation; }
    // The four frame corners (left-bottom, left-top, right-top, right-bottom);
    // false without a positive wrap width.
    bool GetFrame(CGePoint out[4]) const;
    // Draws laid-out record index into the buffer's main arrays and gives
    // its colour code (257: the entity's own). False only past the last
    // record: a record that draws nothing (height 0 or less, a gap, a line
    // end) answers true with nothing drawn, so callers go on to the next.
    bool DrawChar(size_t index, CDispBuffer& buffer, int& colour);
    // The placement of record index (base point and glyph parameters).
    CWvTextParams PlaceRecord(const DrMTextChar& record) const;
    void GetCharExtents(CGeRect& out) const;
    // What an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbMText> kRecorded;
    bool ExplodeToPolylines(int& count, DrDbEntity*& first) override;

    const char16_t* GetTypeName() const override { return u"MText"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    // Drawing goes through DrawChar.
    void Tessellate(CDispBuffer&) override {}
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pointPick) override;
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    int GetPropCount() override { return 18; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    // Undo and redo: the value goes back through the property's setter.
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    static const DrPropEntry<DrDbMText> kProps[];
    TextRowIds GetTextRowIds() const override;
    void UpdateSinCos();
    bool ReportDouble(int id, double& field, double value);

    CGePoint m_ins;
    double m_cos = 1.0;
    double m_sin = 0.0;
};
