// DrDbHatch: the hatch entity (type 124). It fills one or more closed loops,
// solid or with a line pattern. The loops are plain points (given through
// the engine API, copied or read from a file) or rebuilt at every
// regeneration from linked boundary entities of the same block
// (associative), so that the hatch follows its boundary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/CWvList.h"
#include "database/entity/DrDbEntity.h"
#include "entities/hatch/DrHatchPattern.h"

struct DrDerivedTally;

class DrDbHatch : public DrDbBoundedEntity {
public:
    static constexpr int kNameCapacity = 64;        // 63 characters
    static constexpr int kMaxApiPoints = 32000;
    static constexpr int kMaxApiLoops = 1000;
    static constexpr int kCirclePoints = 64;
    // What the reader accepts: every count a hatch can be written with.
    static constexpr int32_t kMaxStoredPoints = 16000000;
    static constexpr int32_t kMaxStoredLoops = 1000000;
    // The record field before this version held the entity's Z.
    static constexpr int32_t kVersionNoZ = 54;
    // Marker the painter reads in the buffer's spare value: draw the dash
    // lines of the hatch itself.
    static constexpr int64_t kDashMarker = 123123;

    DrDbHatch(DrDbBlock* block, uint64_t id);
    ~DrDbHatch() override;
    static DrDbHatch* Create(DrDbBlock* block) { return new DrDbHatch(block, 0); }
    static void Register();

    // ---- Pattern ----
    void SetSolid();
    bool IsSolid() const { return m_solid != 0; }
    void SetPatternName(const char16_t* name);
    // The name; "CUSTOM" for a patterned hatch without one.
    const char16_t* GetPatternName() const;
    bool HasCustomPattern() const;
    bool SetScale(double scale);
    double GetScale() const { return m_scale; }
    void SetAngle(double angle);
    double GetAngle() const { return m_angle; }
    double GetPatternSize() const { return m_patternSize; }
    int GetPatternLineCount() const { return int(m_lines.size()); }
    const DrHatchPatLine* GetPatternLines() const { return m_lines.data(); }

    bool ParsePattern(const char16_t* text);
    bool LoadPattern(const char16_t* fileName, const char16_t* patternName, bool solidOnFailure);
    bool SetPattern(const char16_t* fileName, const char16_t* nameOrText, double scale, double angle);
    void BeginPatternLines();
    // n is cut to the 8 dash slots.
    bool AddPatternLine(double angle, double x, double y, double dx, double dy, int n, const double* dashes);
    bool EndPatternLines();
    // The definition text (at most 7999 characters); false when it does not fit.
    bool GetPatternText(std::u16string& text) const;
    bool SelectPatternLine(int index);
    // The engine-wide exchange record SelectPatternLine fills.
    static DrHatchPatLine& SelectedPatternLine();

    // ---- Generation ----
    bool GenerateLines();
    void GeneratePatternLine(const DrHatchPatLine& line);
    void AddDashes(const CGePoint& p, const CGePoint& q, const double* e, int n, double offset);
    int GetDashCount() const { return m_dashCount; }
    // The last generation ran out of its budget (DrHatchBudget): the pattern
    // is too dense to draw, or the drawing's other hatches hold all the
    // dashes a drawing may, and the hatch shows its boundary only.
    bool IsTooDense() const { return m_tooDense; }
    const DrHatchDash* GetFirstDash() const { return static_cast<const DrHatchDash*>(m_dashes.GetHead()); }
    // One two-point CItemPline per dash into out.
    void ExportDashes(CWvList& out) const;

    // ---- Associative boundary ----
    bool AddBoundaryEntity(DrDbEntity* entity);
    void RebuildBoundary();
    bool ResolveLinks();
    void DropAssociation() override;
    bool IsAssociative() const override { return m_assoc != 0; }
    bool ListsBoundary(const DrDbEntity* entity) const override { return IsLinkedTo(entity); }
    bool IsLinkedTo(const DrDbEntity* entity) const;
    int GetLinkCount() const { return m_links.GetCount(); }
    // The entity of the link at index (in link order), or null.
    DrDbEntity* GetLinkedEntity(int index) const;
    // Entity ids read from a file, resolved after loading.
    const std::vector<uint64_t>& GetPendingIds() const { return m_pendingIds; }

    // ---- Plain boundary ----
    void BeginBoundary();
    bool AddBoundaryPoint(const CGePoint& p);
    bool AddBoundaryGeometry(DrDbEntity* entity);
    bool EndBoundaryLoop();
    void EndBoundary();
    bool GetBoundaryPoint(int index, CGePoint& out) const;
    int GetLoopSize(int index) const;
    int GetPointCount() const { return int(m_points.size()); }
    int GetLoopCount() const { return m_loopCount; }
    // The preview hatch's one loop, with its extents, area and dashes
    // recomputed from it; false below 3 points.
    bool SetPreviewHatchBoundary(const std::vector<CGePoint>& points);

    const CGeRect& GetBoundaryExtents() const { return m_bounds; }
    CGePoint GetReferencePoint() const { return m_ref; }
    double GetArea() const { return m_area; }

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Hatch"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pointPick) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return int(m_points.size() * 16); }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    // The caller's buffer holds size bytes; a smaller one leaves the copy in
    // the hatch's own snapshot, which SetGeometry then takes.
    void GetGeometrySized(uint8_t* buffer, size_t size);
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    // The final step of a grip drag: recomputes and records the move.
    bool MoveGripFinal(int index, const CGePoint& point);
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override;
    // The block reference the dash lines were exploded into, or false.
    bool ExplodeToBlock(DrDbEntity*& made);
    bool Offset(double, int& count, DrDbEntity*& made) override { count = 0; made = nullptr; return false; }
    void MoveUnused(double dx, double dy) override {
        if (!IsAssociative()) Move(dx, dy);
    }
    int GetPropCount() override { return 7; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;

private:
    void ClearDashes();
    // The generation budget with the dashes the drawing has room for, and
    // the count of the dashes held added to the drawing's tally.
    DrHatchBudget DashBudget();
    void ChargeDashes(uint64_t count);
    void GiveBackDashes();
    // The tally of the drawing the hatch is in; null outside one.
    std::shared_ptr<DrDerivedTally> DrawingTally() const;
    // A hash of what decides the dashes: points, loops, extents, lines,
    // scale, angle.
    uint64_t GenerationKey() const;
    // The dashes held are what a generation of key would lay now.
    bool LaidFor(uint64_t key) const;
    void ComputeExtents();
    void ComputeReferencePoint();
    void ComputeArea();
    void AfterTransform();
    DrHatchBoundaryView BoundaryView() const;
    template <class F> void TransformPoints(F f);

    CGeRect m_bounds;
    double m_diagonal = 0.0;
    char16_t m_name[kNameCapacity] = {};
    uint8_t m_assoc = 1;
    uint8_t m_solid = 1;
    int32_t m_reserved1 = 0;
    int32_t m_reserved2 = 1;
    double m_patternSize = 0.0;
    double m_angle = 0.0;
    double m_scale = 1.0;
    std::vector<DrHatchPatLine> m_lines;
    std::vector<CGePoint> m_points;
    std::vector<int32_t> m_loops;  // room for the loop being built; m_loopCount used
    int m_loopCount = 0;
    CGePoint m_ref;
    double m_area = 0.0;
    CWvList m_dashes;
    int m_dashCount = 0;
    bool m_tooDense = false;
    std::shared_ptr<DrDerivedTally> m_tally;  // the drawing's, when the dashes were counted
    uint64_t m_charged = 0;                   // dashes counted in it
    // The last generation: laid (the dashes held, kept while nothing else
    // changes them), with its key and the room it needed; or ran out, with
    // its key and the room it had.
    enum : uint8_t { kGenNone, kGenLaid, kGenRefused };
    uint8_t m_gen = kGenNone;
    uint64_t m_genKey = 0;
    uint64_t m_genRoom = 0;
    CWvList m_links;
    std::vector<uint64_t> m_pendingIds;
    CWvList m_pendingEdges;
    std::vector<uint8_t> m_snapshot;
    bool m_hasSnapshot = false;
};

// The current pattern file the hatch pattern dialog publishes when it
// closes; empty until then (the pattern-name row then ignores its text).
void SetCurrentHatchPatternFile(const std::u16string& path);
const std::u16string& GetCurrentHatchPatternFile();

// The process-wide flag of an interactive grip drag: while it is set the
// regeneration of a hatch waits for the end of the drag.
void SetHatchGripDragActive(bool on);
