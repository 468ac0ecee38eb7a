// DrDbRect: the rectangle entity, kept as centre, width, height and rotation
// with a common corner radius (rounded or chamfered corners), an outline that
// starts at a chosen corner and runs either way round, and an optional cell
// grid whose nodes are drawn, snapped and picked.
#pragma once

#include <cstdint>

#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrTableEntity.h"

class CGePolyline;
class CWvList;
template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

// Snap mode of grid nodes.
constexpr int32_t kRectSnapNode = 0x1;

class DrDbRect : public DrTableEntity<DrDbRect> {
public:
    // Property ids.
    enum : int {
        kIdCx = 5371,
        kIdCy = 5372,
        kIdWidth = 5374,
        kIdHeight = 5375,
        kIdAngle = 5376,
        kIdRadius = 5377,
        kIdChamfer = 5378,
        kIdClockwise = 5379,
        kIdStartCorner = 5380,
        kIdPerimeter = 5381,
        kIdArea = 5382,
        kIdGrid = 5384,
        kIdGridColumns = 5385,
        kIdGridRows = 5386,
        kIdCellWidth = 5387,
        kIdCellHeight = 5388,
    };

    // Geometry snapshot: six doubles and the chamfer byte.
    static constexpr int kGeometrySize = 49;
    static constexpr double kMinSide = 1e-5;
    // Points of the shared outline buffer (4 corners of 66 points and one).
    static constexpr int kOutlineCapacity = 514;

    DrDbRect(DrDbBlock* block, uint64_t id);
    static DrDbRect* Create(DrDbBlock* block) { return new DrDbRect(block, 0); }

    // ---- Fields ----
    CGePoint GetCenter() const { return m_center; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    double GetAngle() const { return m_angle; }
    double GetCornerRadius() const { return m_radius; }
    bool GetChamfer() const { return m_chamfer != 0; }
    bool GetClockwise() const { return m_clockwise != 0; }
    uint8_t GetStartCorner() const { return m_startCorner; }
    bool GetGridShown() const { return m_grid != 0; }
    uint16_t GetCellsAcross() const { return m_cellsX; }
    uint16_t GetCellsUp() const { return m_cellsY; }

    // ---- Reporting setters (ids 5371-5378) ----
    bool SetCenter(const CGePoint& p);
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // False unless above 1e-5; the radius is clamped to the smaller half side.
    bool SetWidth(double w);
    bool SetHeight(double h);
    bool SetAngle(double a);
    bool SetCornerRadius(double r);
    bool SetChamfer(bool on);
    // Direction and start corner (0-3): no report, regen mark.
    void SetClockwise(bool on);
    bool SetStartCorner(int corner);
    void SetGridShown(bool on) { m_grid = on ? 1 : 0; }
    bool SetCellsAcross(int n);
    bool SetCellsUp(int n);

    // Everything at once (the rectangle command and the block's adder).
    void SetParams(const CGePoint& centre, double width, double height, double radius, double angle, bool chamfer,
                   bool record);
    // The placement an operation records (DrRecordedChange); then the bounded
    // hatches are regenerated and the rectangle marked for regen.
    static const DrRecordedFields<DrDbRect> kRecorded;

    // ---- Derived values ----
    double GetPerimeter() const;
    double GetArea() const;
    // Corners and edge midpoints: lower-left, left, upper-left, top,
    // upper-right, right, lower-right, bottom (own frame), placed.
    void GetKeyPoints(CGePoint out[8]) const;
    // The outline into points (room for kOutlineCapacity); returns the
    // count: 4 sharp, 8 corner points, 4 * (n / 4 + 1) rounded; 0 when none.
    int ComputeOutline(CGePoint* points, bool cornerPointsOnly, int resolution) const;
    // The outline closed by a repeated first point; false (list untouched)
    // when there are no points.
    bool GetOutline(CGePolyline& list, int resolution) const;
    // Strictly inside the outline.
    bool ContainsPoint(const CGePoint& p) const;
    // Grid nodes as CItemPoint items; their count (0 when the grid is off).
    int GetGridPoints(CWvList& list) const;
    // Calls visit(point) for each grid node, row by row from the first
    // corner, without building a list, until it answers false; nothing when
    // the grid is off. False when stopped.
    template <class Visit>
    bool ForEachGridPoint(Visit visit) const {
        if (!m_grid || m_cellsX == 0 || m_cellsY == 0) return true;
        const double w = m_width / 2.0, h = m_height / 2.0;
        const double cw = m_width / m_cellsX, ch = m_height / m_cellsY;
        for (int i = 0; i <= m_cellsY; ++i)
            for (int j = 0; j <= m_cellsX; ++j)
                if (!visit(Place(-w + j * cw, -h + i * ch))) return false;
        return true;
    }
    // The exploded form: corner points with the quarter-arc bulges of a
    // rounded rectangle as vertex values. False below 4 points.
    bool GetExplodeVertices(CGePolyline& list) const;

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Rectangle"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    double GetCurveLength() const override { return GetPerimeter(); }
    bool PointAtLength(double s, CGePoint& point, double& angle) const override;
    bool ReverseDirection() override {
        SetClockwise(!GetClockwise());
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
    void Mirror(const CGeLine& line) override;
    bool Explode() override;
    bool Offset(double distance, int& count, DrDbEntity*& made) override;
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override { return 15; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    friend class DrTableEntity<DrDbRect>;
    static const DrPropEntry<DrDbRect> kProps[];

    void ClampRadius();
    void AfterReport();
    CGePoint Place(double x, double y) const;

    CGePoint m_center;
    double m_width = 1.0;
    double m_height = 1.0;
    double m_angle = 0.0;
    double m_radius = 0.0;
    uint8_t m_chamfer = 0;
    uint8_t m_clockwise = 1;
    uint8_t m_startCorner = 0;
    uint8_t m_grid = 0;
    uint16_t m_cellsX = 3;
    uint16_t m_cellsY = 3;
};

extern template class DrTableEntity<DrDbRect>;

// Registers the class with the block reader.
void RegisterRectClass();
