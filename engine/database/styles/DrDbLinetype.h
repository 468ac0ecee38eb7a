// DrDbLinetype: a record of the linetype table, a dash pattern of at most 15
// elements (dashes, gaps and dots), each of which may carry a shape from a
// stroke font or a short text. Patterns are parsed from the comma-separated
// definitions of linetype files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/tables/DrDbTableRecord.h"
#include "geometry/CGePoint.h"

class DrStyleFont;

struct DrLinetypeElement {
    static constexpr size_t kTextCapacity = 16;    // 15 characters
    static constexpr size_t kStyleCapacity = 160;  // 159 characters
    static constexpr int kMaxParts = 20;
    static constexpr int kMaxPoints = 100;
    // Unit 2 of the text of a shape whose code is in unit 0.
    static constexpr char16_t kResolvedMark = 0xFEFE;

    double length = 0.0;
    char16_t text[kTextCapacity] = {};
    uint8_t isText = 0;
    char16_t styleName[kStyleCapacity] = {};
    int64_t styleId = 0;
    double scale = 1.0;
    double rotation = 0.0;
    uint8_t absoluteRotation = 0;
    double xOffset = 0.0;
    double yOffset = 0.0;
    uint32_t partCount = 0;
    int32_t partSizes[kMaxParts] = {};
    CGePoint points[kMaxPoints] = {};
    double strokeExtent = 0.0;

    bool HasShapeOrText() const { return text[0] != 0; }
    bool IsResolvedShape() const { return text[1] == 0 && text[2] == kResolvedMark; }
    void ClearStrokes();
    // Number of stroke points held.
    int PointCount() const;
};

// Standard-linetype bits of the flags word (flags & 3).
enum : uint32_t {
    kLinetypeContinuous = 1,
    kLinetypeByBlock = 2,
    kLinetypeByLayer = 3,
};

class DrDbLinetype : public DrDbTableRecord {
public:
    static constexpr int kMaxElements = 15;
    // Longest definition text a drawing file holds.
    static constexpr size_t kMaxDefinition = 511;

    explicit DrDbLinetype(DrDrawing* drawing);
    ~DrDbLinetype() override;

    void OnRename(const char16_t* name) override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    bool IsStandard() const override { return (GetFlags() & 3) != 0; }
    bool GetPropValue(int id, DrPropValue& value) override;
    bool SetPropValue(int id, const DrPropValue& value) override;

    bool IsContinuous() const { return (GetFlags() & 3) == kLinetypeContinuous; }
    bool IsByBlock() const { return (GetFlags() & 3) == kLinetypeByBlock; }
    bool IsByLayer() const { return (GetFlags() & 3) == kLinetypeByLayer; }

    // Replaces the pattern; false (pattern kept) when no length was found.
    // Elements past the 15th are dropped.
    bool ParseDefinition(const char16_t* text);
    // Texts under 4 characters are stored empty; longer ones are cut to the
    // 511 characters a drawing file holds.
    void SetDefinitionText(const char16_t* text);
    const std::u16string& GetDefinitionText() const { return m_definition; }
    // 0 gives 1.0; otherwise (0, 1000000] or false.
    bool SetScale(double scale);
    double GetScale() const { return m_scale; }
    void RebuildShapes();
    void CopyFrom(const DrDbLinetype& other);
    bool MakeCurrent();
    bool IsCurrent() const;

    int GetCount() const { return m_count; }
    const DrLinetypeElement& GetElement(int i) const { return m_elements[i]; }
    DrLinetypeElement& GetElement(int i) { return m_elements[i]; }
    double GetTotalLength() const { return m_totalLength; }
    double GetDashLength() const { return m_dashLength; }

    // Renderer-owned data, not saved.
    void* m_rendererPattern = nullptr;

private:
    void RecomputeTotals();
    void StrokesFromGlyph(DrLinetypeElement& e, DrStyleFont& font, uint16_t code);
    void StrokesFromText(DrLinetypeElement& e, DrStyleFont& font);

    DrLinetypeElement m_elements[kMaxElements];
    int32_t m_count = 0;
    double m_totalLength = 0.0;
    double m_dashLength = 0.0;
    double m_scale = 1.0;
    std::u16string m_definition;
};

// The engine-wide element that properties 4155-4165 read (4154 selects it).
DrLinetypeElement& CurrentLinetypeElement();
