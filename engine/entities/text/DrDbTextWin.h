// DrDbTextWin: the single-line TrueType text (type 111). It measures its
// contents with the style's TrueType face and keeps the text cell as four
// corners; the window painter draws the characters. Inside the engine's own
// geometry (hit tests, snaps, exports) a window text is its cell.
#pragma once

#include <cstdint>
#include <string>

#include "entities/text/DrDbTextEntity.h"

class DrDbTextStyle;

// The font a window text is measured with: the face name, the cell height
// and average character width in device units (0 width: the face's own),
// weight and character set.
struct DrWinTextFont {
    std::u16string faceName;
    int32_t height = 0;
    int32_t width = 0;
    int32_t weight = 400;
    int32_t charSet = 1;
};

// Measures the advance width of a text in the font's device units; false
// when the font cannot be had or the measure fails.
class DrWinTextMeasurer {
public:
    virtual ~DrWinTextMeasurer() = default;
    virtual bool Measure(const DrWinTextFont& font, const char16_t* text, size_t count, double& width) = 0;
};
// The measurer window texts use (null: none, the cells stay as they were);
// the default measures with the face's TrueType advances. Returns the one
// before.
DrWinTextMeasurer* SetWinTextMeasurer(DrWinTextMeasurer* measurer);
DrWinTextMeasurer* GetWinTextMeasurer();

template <class E>
struct DrPropEntry;

class DrDbTextWin : public DrDbTextEntity {
public:
    // Longest contents kept: what the file reader accepts.
    static constexpr size_t kMaxContents = 2045;
    static constexpr int kGeometrySize = 144;

    DrDbTextWin(DrDbBlock* block, uint64_t id);
    static DrDbTextWin* Create(DrDbBlock* block) { return new DrDbTextWin(block, 0); }
    static void Register();

    bool SetText(const char16_t* text) override;
    bool SetAlign(int code);
    bool SetHeight(double h);
    bool SetWidthFactor(double w);
    bool SetRotation(double a);
    bool SetTextStyle(DrDbTextStyle* style) override;
    bool SetPosition(const CGePoint& p);
    bool SetPosX(double x) { return SetPosition({x, m_ins.y}); }
    bool SetPosY(double y) { return SetPosition({m_ins.x, y}); }
    bool SetPixelOffsetX(int v);
    bool SetPixelOffsetY(int v);

    DrDbTextStyle* GetTextStyle() const override { return m_style; }
    const std::u16string& GetText() const override { return m_text; }
    CGePoint GetPosition() const { return m_ins; }
    CGePoint GetBasePoint() const { return m_base; }
    int GetAlign() const { return m_alignCode; }
    double GetRotation() const { return m_rotation; }
    double GetTextLength() const { return m_length; }
    int GetPixelOffsetX() const { return m_pixelX; }
    int GetPixelOffsetY() const { return m_pixelY; }
    double GetHeight(bool raw = false) const;
    double GetWidthFactor(bool raw = false) const;
    bool IsPixelHeight() const { return m_height < 0.0; }
    const CGePoint* GetCorners() const { return m_corners; }
    // The font the contents are measured with (see Regen).
    DrWinTextFont MeasureFont() const;
    // Measures the contents and recomputes the cell; false when nothing could
    // be measured (the length is then the height, the cell unchanged).
    bool Measure();
    void ComputeBox();

    const char16_t* GetTypeName() const override { return u"WinText"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pointPick) override;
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
    int GetPropCount() override { return 9; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    // Undo and redo: the value goes back through the property's setter.
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    static const DrPropEntry<DrDbTextWin> kProps[];
    TextRowIds GetTextRowIds() const override;
    DrDbTextStyle* m_style = nullptr;
    std::u16string m_text;
    CGePoint m_ins;
    CGePoint m_base;
    int32_t m_pixelX = 0;
    int32_t m_pixelY = 0;
    double m_height = 1.0;
    double m_rotation = 0.0;
    double m_widthFactor = 1.0;
    uint8_t m_alignCode = 0;
    double m_length = 0.0;
    CGePoint m_corners[4];
};
