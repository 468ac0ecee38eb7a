// DrDbPtArray: the points-array entity (type 304), a large cloud of survey
// points kept in an outside text file (see DrPointsFile). The drawing keeps
// the file's path, the display settings and the cloud's extents; the points
// are read into a point set with a cell grid when the entity is created and
// again after every drawing load. The window draws the points in view as
// point markers, thinned when zoomed far out, with their z values beside them
// when zoomed in. The entity is not transformed and has no grips or snaps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/entity/DrDbEntity.h"
#include "geometry/CGePointSet.h"

class DrDbPtArray;
class DrProgressBox;

// What the window's painter offers the points array.
class DrPtArrayPainter {
public:
    virtual ~DrPtArrayPainter() = default;
    // Before the first point: transparent background, the default GUI font,
    // text centred and aligned at its bottom, the entity's colour.
    virtual void BeginPoints(const DrDbPtArray& array) = 0;
    // The window's point marker of the given form and size at p.
    virtual void DrawPointMarker(const CGePoint& p, int32_t mode, double size) = 0;
    // A value text centred on p's x pixel with its bottom 4 pixels above p.
    virtual void DrawValueText(const CGePoint& p, const char16_t* text) = 0;
};

class DrDbPtArray : public DrDbBoundedEntity {
public:
    // The path buffer holds 255 characters; the stored record reads back at
    // most 254, so that is what a path keeps.
    static constexpr size_t kPathCapacity = 256;
    static constexpr size_t kMaxPathLength = 254;
    // Points between two steps of the progress box.
    static constexpr uint64_t kProgressStep = 1000;

    DrDbPtArray(DrDbBlock* block, uint64_t id);
    // A new empty array; the caller adds it to a block.
    static DrDbPtArray* Create(DrDbBlock* block) { return new DrDbPtArray(block, 0); }
    static void Register();

    // Reads the points of the file (the stored path when none is given).
    // False when no point could be read or a read failed (the entity stays
    // empty and not loaded) and when the points were loaded but no grid could be built
    // (all points on one line).
    bool LoadPoints(const char16_t* path, DrProgressBox* progress);
    // LoadPoints, then the path reported as changed (also when it is the
    // same), so that undo reads the former file again and redo this one.
    bool ReloadPoints(const char16_t* path, DrProgressBox* progress);

    // ---- Fields ----
    const char16_t* GetPath() const { return m_path; }
    // Stores at most 254 characters of the path.
    void SetPath(const char16_t* path);
    // The part after the last '\' or '/'.
    const char16_t* GetFileName() const;
    bool IsLoaded() const { return m_loaded != 0; }
    int32_t GetPointMode() const { return m_pointMode; }
    void SetPointMode(int32_t mode) { m_pointMode = mode; }
    double GetPointSize() const { return m_pointSize; }
    void SetPointSize(double size) { m_pointSize = size; }
    double GetTextViewLimit() const { return m_textLimit; }
    double GetLimit10() const { return m_limit10; }
    double GetLimit100() const { return m_limit100; }
    // Below 0 is refused.
    bool SetTextViewLimit(double limit);
    // Below 0 is refused; 0 clears the limit; another value is taken only
    // while it stays below limit 1/100 (when that is set). True when taken.
    bool SetLimit10(double limit);
    // Below 0 is refused; 0 clears; another value only above limit 1/10.
    bool SetLimit100(double limit);
    const CGePointSet& GetPoints() const { return m_points; }
    uint64_t GetPointCount() const { return m_points.m_pointCount; }
    int32_t GetVisibleCount() const { return m_visible; }

    // The window's drawing of the points in the visible rectangle at the
    // given world units per pixel (see the painter). Nothing for an array
    // that is not loaded or for an outline-only paint.
    void Paint(DrPtArrayPainter& painter, const CGeRect& view, double unitsPerPixel, bool outlineOnly);

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Points array"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer&) override {}
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return 0; }
    void GetGeometry(uint8_t*) const override {}
    void SetGeometry(const uint8_t*) override {}
    bool GetGripPoint(int, DrGrip&) override { return false; }
    bool MoveGrip(int, const CGePoint&, uint32_t) override { return false; }
    void Move(double, double) override {}
    void Scale(const CGePoint*, double, double) override {}
    double Rotate(const CGePoint*, double) override { return 0.0; }
    void Mirror(const CGeLine&) override {}
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override { return 9; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    // The path (5112): stored and the points read again from it.
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    char16_t m_path[kPathCapacity] = {};
    uint8_t m_loaded = 0;
    int32_t m_pointMode = 0;
    double m_pointSize = 1.0;
    double m_textLimit = 0.0;
    double m_limit10 = 0.0;
    double m_limit100 = 0.0;
    CGePointSet m_points;
    int32_t m_visible = 0;
};

// The block's points-array adder: a new array added to block and loaded
// from the file with the progress box; the array also when loading failed,
// null without a block.
DrDbPtArray* NewPtArray(DrDbBlock* block, const char16_t* path, DrProgressBox* progress);

// The after-load pass of the drawing loader: every points array of the
// block is read again from its stored path.
void ReloadPointsArrays(DrDbBlock* block, DrProgressBox* progress);
