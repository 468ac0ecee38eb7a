// DrDbLine: the straight segment entity (type 101). Besides its two end
// points it carries an elevation per end, an optional width per end (a
// tapered band, filled when the solid flag is set) and an optional arrowhead
// per end taken from a dimension style of its drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "database/entity/DrDbEntity.h"
#include "geometry/CGeLine.h"

class CGePartSink;
struct CGeInsXform;
class DrDbDimStyle;
template <class E>
struct DrRecordedFields;

// Solid band of a wide line (a common entity flag).
constexpr uint32_t kEntFlagSolidBand = 0x08000000;

// Property ids of the line.
enum : int {
    kPropLineStartX = 5131,
    kPropLineStartY = 5132,
    kPropLineStartZ = 5133,
    kPropLineEndX = 5134,
    kPropLineEndY = 5135,
    kPropLineEndZ = 5136,
    kPropLineDeltaX = 5137,
    kPropLineDeltaY = 5138,
    kPropLineDeltaZ = 5139,
    kPropLineAngle = 5140,
    kPropLineLength = 5141,
    kPropLineStartArrow = 5142,
    kPropLineEndArrow = 5143,
    kPropLineStartWidth = 5144,
    kPropLineEndWidth = 5145,
    kPropLineSolid = 5146,
};

class DrDbLine : public DrDbEntity, public CGeLine {
public:
    static constexpr int kPropRowCount = 17;
    static constexpr int kGeometrySize = 32;
    // Split makes 2 to this many pieces.
    static constexpr int kMaxSplitPieces = 1000;
    // First file version with the current record layout.
    static constexpr int32_t kVersionCurrentRecord = 144;
    // Older layouts: end elevations from 59, a spare byte in 111 only, a
    // spare 16-bit field from 112, the arrowhead ids from 123.
    static constexpr int32_t kVersionEndZ = 59;
    static constexpr int32_t kVersionSpareByte = 111;
    static constexpr int32_t kVersionSpareShort = 112;
    static constexpr int32_t kVersionArrowIds = 123;

    DrDbLine(DrDbBlock* block, uint64_t id);
    // The factory the block reader and the API use.
    static DrDbEntity* Create(DrDbBlock* block);
    // Registers the class with the block reader.
    static void Register();

    // ---- Fields ----
    double GetStartZ() const { return Extras().startZ; }
    double GetEndZ() const { return Extras().endZ; }
    double GetStartWidth() const { return Extras().startWidth; }
    double GetEndWidth() const { return Extras().endWidth; }
    bool IsSolid() const { return HasFlag(kEntFlagSolidBand); }
    DrDbDimStyle* GetArrow(int end) const { return end == 0 ? Extras().startArrow : Extras().endArrow; }
    // Angle of start -> end in [0, 2 pi).
    double GetAngle() const;

    // ---- Setters: true when the value changed ----
    bool SetStartX(double v);
    bool SetStartY(double v);
    bool SetStartZ(double v);
    bool SetEndX(double v);
    bool SetEndY(double v);
    bool SetEndZ(double v);
    bool SetStart(const CGePoint& p);
    bool SetEnd(const CGePoint& p);
    // Refused when negative or NaN.
    bool SetStartWidth(double w);
    bool SetEndWidth(double w);
    bool SetSolid(bool on);
    // end 0 start, 1 end; style may be none.
    bool SetArrow(int end, DrDbDimStyle* style);
    bool SetArrowByName(int end, const char16_t* name);
    bool SetArrowByKey(int end, int64_t key);
    // Absolute angle in radians; the start and the length stay.
    bool SetAngle(double angle);
    // Refused when not greater than 0; the start and the angle stay.
    bool SetLength(double length);

    // ---- End moves of the editing operations (each regenerates) ----
    void MoveClosestEnd(const CGePoint& p);
    // which: 0 when p1 was used, 1 for p2.
    void MoveClosestEndOfTwo(const CGePoint& p1, const CGePoint& p2, int& which);
    void SetEndByDirection(const CGePoint& p, double angleP, const CGePoint& q, double angleQ);
    // The end coordinates an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbLine> kRecorded;

    // n pieces of equal length, each added to the block and reported.
    bool Split(int n, int& count, DrDbEntity*& first) override;
    // "L=... A=..." while an end grip is dragged.
    bool GetGripReadout(int grip, char16_t* out, size_t capacity) const;
    // The band of the widths: 0, 3 or 4 points; returns the count.
    int GetWidthOutline(CGePoint* out) const;
    // The line's parts as Tessellate writes them, mapped through chain.
    void DrawParts(CGePartSink& sink, const CGeInsXform* chain) const;

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    void RegenOnly() override { ClearRegenMark(); }
    // The extents follow from the end points and the width band, so a line
    // stores none: SetExtents only answers the diagonal.
    CGeRect GetExtents() const override;
    bool GetExtentsNoSize(CGeRect& x) const override;
    double SetExtents(const CGeRect& rect) override;
    using CGeLine::GetLength;
    double GetCurveLength() const override { return CGeLine::GetLength(); }
    double MeasureDistance(const CGePoint& p, CGePoint& nearest, double& along) const override;
    bool PointAtLength(double s, CGePoint& point, double& angle) const override;
    bool ReverseDirection() override {
        std::swap(x1, x2);
        std::swap(y1, y2);
        NoteChange();
        return true;
    }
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
    void Mirror(const CGeLine& axis) override;
    bool Explode() override { return false; }
    bool Offset(double distance, int& count, DrDbEntity*& made) override;
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return kPropRowCount; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;
    bool GetSegment(CGeLine& out) const override;
    bool SetSegment(const CGeLine& line) override;

private:
    bool SetCoord(double& field, double v, int id);
    bool SetWidthField(double& field, double w, int id);
    DrDbDimStyle* FindDimStyle(uint64_t id) const;
    // A new line in the block (id, regen mark) with the source's common
    // properties, or null.
    DrDbLine* MakeDerived(const CGePoint& a, const CGePoint& b) const;

    // End elevations, widths and arrowheads: most lines have none, so they
    // live in the entity's record apart, made only for lines that have one.
    struct LineExtras : ClassRare {
        double startZ = 0.0;
        double endZ = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
        DrDbDimStyle* startArrow = nullptr;
        DrDbDimStyle* endArrow = nullptr;
    };
    // Null for a line without them.
    LineExtras* ExtrasIfAny() const { return static_cast<LineExtras*>(GetClassRare()); }
    const LineExtras& Extras() const;
    LineExtras& EditExtras();
};
