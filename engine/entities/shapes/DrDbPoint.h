// DrDbPoint: a single point of the drawing. Without a point style it carries
// its own marker (display mode and size, drawn by the renderer); with a style
// it may show the style's block turned by its block angle and a text label
// at an offset with its own angle.
#pragma once

#include <cstdint>
#include <string>

#include "database/entity/DrDbEntity.h"

class CDispBuffer;
class DrDbPntStyle;

// Draws a point's label: the stroke fonts come with the font layer, which
// installs its painter here. Without one no label is drawn.
struct DrPointLabel {
    const char16_t* text = nullptr;
    size_t length = 0;
    CGePoint start;             // position + label offset
    double height = 0.0;        // the style's label height
    double widthFactor = 1.0;   // the style's width factor
    double angle = 0.0;         // the label angle
    DrDbTableRecord* textStyle = nullptr;
    int quality = 0;            // glyph detail level 0-7
};
class DrPointLabelPainter {
public:
    virtual ~DrPointLabelPainter() = default;
    // Adds the label's strokes to buffer (points as drawn, before the
    // insertion chain, which the point applies afterwards).
    virtual void AddLabel(CDispBuffer& buffer, const DrPointLabel& label) = 0;
};
void SetPointLabelPainter(DrPointLabelPainter* painter);

class DrDbPoint : public DrDbBoundedEntity {
public:
    static constexpr int kGeometrySize = 48;
    // Longest label the file record holds.
    static constexpr size_t kMaxFileLabel = 254;
    // Display mode bits.
    static constexpr int32_t kModeShapeMask = 0x1F;
    static constexpr int32_t kModeCircle = 0x20;
    static constexpr int32_t kModeSquare = 0x40;
    static constexpr int32_t kModeRhomb = 0x80;
    static constexpr int32_t kModeFilled = 0x100;

    DrDbPoint(DrDbBlock* block, uint64_t id);
    static DrDbPoint* Create(DrDbBlock* block) { return new DrDbPoint(block, 0); }

    CGePoint GetPosition() const { return m_pos; }
    DrDbPntStyle* GetStyle() const { return m_style; }
    double GetBlockAngle() const { return m_blockAngle; }
    CGePoint GetLabelOffset() const { return m_labelOffset; }
    double GetTextAngle() const { return m_textAngle; }
    const std::u16string& GetText() const { return m_text; }
    int32_t GetMode() const { return m_mode; }
    double GetPointSize() const { return m_size; }
    void SetModeRaw(int32_t mode) { m_mode = mode; MarkRegen(); }
    void SetPointSizeRaw(double size) { m_size = size; MarkRegen(); }

    // ---- Reporting setters (ids 5101-5110) ----
    bool SetX(double x);
    bool SetY(double y);
    bool SetPosition(const CGePoint& p);
    bool SetStyle(DrDbPntStyle* style);
    bool SetBlockAngle(double a);
    bool SetLabelDX(double dx);
    bool SetLabelDY(double dy);
    bool SetLabelOffset(const CGePoint& d);
    bool SetTextAngle(double a);
    bool SetText(const char16_t* text);

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Point"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override { return 10; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    bool HasLabel() const;
    bool HasBlockGrip() const;
    DrDbPntStyle* FirstStyle() const;

    CGePoint m_pos;
    DrDbPntStyle* m_style = nullptr;
    double m_blockAngle = 0.0;
    CGePoint m_labelOffset{1.0, 1.0};
    double m_textAngle = 0.0;
    std::u16string m_text;
    int32_t m_mode = 3;
    double m_size = -0.5;
};

void RegisterPointClass();
