// CTinModel: the engine's one terrain model (a triangulated irregular
// network): surveyed points, the triangles over them, a boundary polygon,
// isolines, elevation fill ranges, display switches, colours, settings and
// descriptive texts. TinModel() gives the one instance; every terrain
// operation of the engine works on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"
#include "tin/CTinPoint.h"
#include "tin/CTinTrian.h"
#include "tin/CTinTriangulator.h"
#include "tin/TinMemory.h"
#include "tin/TinPointStore.h"

class CGePolyline;
class CGeVertex;
class CItemPline;
class CWvStream;
struct DrPropValue;

constexpr uint32_t kTinMagic = 0x2DCAC578;

// Marks (CTinPoint::m_dropMark) that deletion passes give what they remove.
constexpr uint8_t kTinDeleteMark = 1;
constexpr uint8_t kTinDuplicateMark = 2;

// One elevation range of the colour filling.
class CFillRange : public CWvObject {
public:
    CFillRange(double from, double to, double rel) : CWvObject(0, 0, 0), m_from(from), m_to(to), m_rel(rel) {}
    CFillRange* Next() const { return static_cast<CFillRange*>(m_next); }
    double m_from;
    double m_to;
    double m_rel;  // (middle of the range - z min) / (z max - z min)
};

// One crossing of a query line with a triangle edge.
class CInterPnt : public CWvObject {
public:
    CInterPnt() : CWvObject(0, 0, 0) {}
    CInterPnt* Next() const { return static_cast<CInterPnt*>(m_next); }
    CTinPoint* m_a = nullptr;
    CTinPoint* m_b = nullptr;
    double x = 0.0, y = 0.0, z = 0.0;
    double m_dist = 0.0;
};

// One cell of the triangle grid: the triangles by list position.
struct CTinGridCell {
    std::vector<int32_t> trians;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;  // widened cell rectangle
};

// Display switches, in stored order.
enum TinSwitch : int {
    kTinShowPoints = 0,
    kTinShowNames,
    kTinShowUnnamed,       // kept and stored; nothing reads it
    kTinShowIndices,
    kTinShowZ,
    kTinShowTrians,
    kTinShowTrianIndices,
    kTinShowFill,
    kTinShowWaterflow,
    kTinShowIsolines,
    kTinShowIsoHeights,
    kTinShowBoundary,
    kTinShowBndIndices,
    kTinStoredSwitchCount,  // 13: the switches files keep
    kTinShowTiles = kTinStoredSwitchCount,
    kTinHoverZ,
    kTinStepSwitch,
    kTinSwitchCount,
};

// Colours, in order.
enum TinColour : int {
    kTinColTrian = 0,
    kTinColStepFill,
    kTinColTrianIndex,
    kTinColTrianVector,
    kTinColIsoline,
    kTinColBoldIsoline,
    kTinColBoundary,
    kTinColBndMarks,
    kTinColFrontCurrent,
    kTinColFront,
    kTinColourCount,
};

// Which descriptive text SetProjectText writes.
enum TinText : int {
    kTinPrjName = 0,
    kTinAppName,
    kTinDescr,
    kTinManuf,
    kTinVersion,
    kTinUrl,
    kTinTime,
    kTinPointFolder,
};

// The live records of the model's triangle array, in list order.
template <class T>
class TinTriRange {
public:
    class Iter {
    public:
        Iter(T* at, T* end) : m_at(at), m_end(end) { Skip(); }
        T& operator*() const { return *m_at; }
        T* operator->() const { return m_at; }
        Iter& operator++() {
            ++m_at;
            Skip();
            return *this;
        }
        bool operator!=(const Iter& o) const { return m_at != o.m_at; }

    private:
        void Skip() {
            while (m_at != m_end && !m_at->live) ++m_at;
        }
        T* m_at;
        T* m_end;
    };
    TinTriRange(T* first, T* end) : m_first(first), m_end(end) {}
    Iter begin() const { return Iter(m_first, m_end); }
    Iter end() const { return Iter(m_end, m_end); }

private:
    T* m_first;
    T* m_end;
};

class CTinModel {
public:
    using GridProgress = void (*)(int64_t value, bool isTotal, void* user);
    using IsoCallback = int (*)(double level, int64_t made, CTinModel* model, uint64_t user);

    static constexpr int kMaxBoundary = 3000;
    static constexpr int kMaxColours = 30;
    // Places of the boundary array: what a stream may hold.
    static constexpr int kBoundaryPlaces = kMaxBoundary + 3;
    // Limits of the triangle grid: cells in all, triangles in one cell.
    static constexpr int64_t kMaxGridCells = 4'000'000;
    static constexpr int64_t kMaxCellTrians = 29999;
    // Vertices of one stored isoline.
    static constexpr int64_t kMaxIsoVertices = 333000;
    // Version of the model stream written; versions 1 to it are read.
    static constexpr int32_t kStreamVersion = 16;

    CTinModel();
    ~CTinModel();
    CTinModel(const CTinModel&) = delete;
    CTinModel& operator=(const CTinModel&) = delete;

    // ---- points ----
    CTinPoint* AddPoint(double x, double y, double z);
    CTinPoint* AddPoint2(std::u16string_view name, double x, double y, double z, int colour,
                         std::u16string_view description);
    CTinPoint* GetPointI(int64_t index) const;
    CTinPoint* GetNearPoint(double x, double y) const;
    CTinPoint* FindPointNear(double x, double y, double d) const;
    CTinPoint* FindPointInRect(const CGeRect& rect) const;
    bool DelPoint(CTinPoint* point);
    int64_t DelDupPoints(double delta);
    CTinPoint* FirstPoint() const { return m_points.First(); }
    int64_t PointCount() const { return m_pointCount; }

    // ---- triangles ----
    // The handle forms: what the API and the commands hold.
    CTinTrian* AddTrian(CTinPoint* a, CTinPoint* b, CTinPoint* c);
    CTinTrian* AddTrianI(int64_t i1, int64_t i2, int64_t i3, bool check);
    bool DelTrian(CTinTrian* trian);
    int64_t DelTriansOfPoint(CTinPoint* point);
    int64_t DelMarkedTrians();
    void ClearTrianMarks();
    CTinTrian* FindTrian(double x, double y) const;
    bool GetZ(double x, double y, double* z) const;
    int64_t InterLine(double x1, double y1, double x2, double y2);
    bool InterGetPoint(int64_t i, double& x, double& y, double& z) const;
    bool SwapEdge(CTinTrian* t1, CTinTrian* t2);
    bool FindEdgeInRect(const CGeRect& rect, CTinPoint*& pa, CTinPoint*& pb, CTinTrian*& t1, CTinTrian*& t2) const;
    void NormTrians();
    CTinTrian* FirstTrian() const { return HandleAfter(-1); }
    int64_t TrianCount() const { return m_trianCount; }

    // The records: the triangles in list order, each a slot of one array
    // (slots move only when deletions are compacted).
    TinTriRange<TinTriangle> Trians() { return {m_tris.data(), m_tris.data() + m_tris.size()}; }
    TinTriRange<const TinTriangle> Trians() const { return {m_tris.data(), m_tris.data() + m_tris.size()}; }
    int64_t SlotOf(const TinTriangle& t) const { return &t - m_tris.data(); }
    TinTriangle& TrianRecord(int64_t slot) { return m_tris[static_cast<size_t>(slot)]; }
    // The slot of the triangle strictly holding (x, y), or -1.
    int64_t FindTrianSlot(double x, double y) const;
    // The handle of a live slot, made on first use; of the first live slot
    // after slot; null past the last.
    CTinTrian* HandleAt(int64_t slot) const;
    CTinTrian* HandleAfter(int64_t slot) const;
    // A record appended (no handle made); its slot.
    int64_t AppendTrian(CTinPoint* a, CTinPoint* b, CTinPoint* c);
    void ReserveTrians(int64_t more);

    void Update();
    int64_t UpdatePoint(CTinPoint* point);
    void UpdateExtents();
    void RenumPoints();
    void RenumTrians();
    void Clear();
    void ClearTrians();

    // ---- fill ranges ----
    bool SetFillStep(double dz);
    const CFillRange* FindFillRange(double z) const;
    const CWvList& FillRanges() const { return m_fillRanges; }

    // ---- settings ----
    bool SetIsoStep(double s);
    bool SetBoldStep(int32_t n);
    void SetIsoBase(double z) { m_isoBase = z; }
    void SetSmooth(bool on) { m_smooth = on ? 1 : 0; }
    bool SetColourCount(int64_t n);
    bool GetColour(int64_t i, uint32_t& colour) const;
    bool SetColour(int64_t i, uint32_t colour);
    void SetProjectText(int which, std::u16string_view text);
    const std::u16string& GetProjectText(int which) const;

    // ---- triangle grid ----
    bool BuildTrianGrid(GridProgress progress = nullptr, void* user = nullptr);
    void DropTrianGrid();
    const CTinGridCell* GetGridCell(int64_t i) const;
    bool HasGrid() const { return !m_grid.empty(); }

    // ---- boundary and region operations ----
    bool BndSetFromPline(const CGePolyline& pline);
    bool BndAuto(double distance);
    void BndClear();
    CTinPoint* GetBndPoint(int64_t i) const;
    bool IsBndPoint(const CTinPoint* point) const;
    bool IsInsideBnd(double x, double y) const;
    // The boundary polygon (closed, consecutive repeats dropped); false below
    // 3 boundary points.
    bool BuildBndPolygon(CGePolyline& out) const;
    int64_t DelPointsInBnd();
    int64_t DelTriansInBnd();
    int64_t DelTriansByPline(const CGePolyline& pline);
    int64_t BndOffset(double dx, double dy, double dz);
    bool CopyTo(CTinModel& target, bool insideOnly);
    int64_t BndCount() const { return static_cast<int64_t>(m_bnd.size()); }

    // ---- triangulation ----
    bool Triangulate(int64_t* pointsUsed, int64_t* trianglesMade, CTinTriangulator::Callback progress,
                     uint64_t user);
    bool StepStart();
    bool StepNext();
    bool StepFinish();
    bool InStepMode() const { return m_stepMode != 0; }
    const CTinTriangulator& StepTriangulator() const { return m_stepTri; }

    // ---- isolines ----
    int64_t GenIsolines(IsoCallback callback, uint64_t user);
    const CWvList& Isolines() const { return m_isolines; }

    // ---- model stream (the model file and the drawing file's terrain section) ----
    bool WriteStream(CWvStream& stream);
    // Adds the stream's points and triangles to those present and replaces
    // the isolines, boundary, grid and most settings.
    bool ReadStream(CWvStream& stream);
    // An empty text leaves none.
    void SetComment1(std::u16string_view text) { m_comment1.assign(text); }
    void SetComment2(std::u16string_view text) { m_comment2.assign(text); }

    // ---- files by extension: "xml" LandXML, "tot" TOT text, else the stream ----
    bool FileSave(const char16_t* path, bool boundaryOnly);
    bool FileLoad(const char16_t* path);
    // A failed write keeps an old file as it was.
    bool WriteLandXml(const char16_t* path) const;
    // Both change nothing when the file brings no point or cannot be read to
    // its end.
    bool ReadTot(const char16_t* path);
    bool LoadPoints(const char16_t* path);

    // ---- membership: what the API may hand out and take back ----
    bool Owns(const CTinPoint* point) const { return m_points.Find(point) != nullptr; }
    // The live point of this model at the address a handle gives, else null
    // (the address is compared with the point pages, never read first).
    CTinPoint* PointOf(const void* handle) const { return m_points.Find(handle); }
    // The live triangle handle of this model at the address, else null
    // (the address is compared with the handle pages, never read first).
    CTinTrian* TrianOf(const void* handle) const;
    // The address is an isoline item (a vertex of one) of the engine's model.
    static bool IsLiveIsoline(const void* address);
    static bool IsLiveIsoVertex(const void* address);
    // The engine's model named by a host handle: live as the terrain model
    // and carrying the check word; null for anything else.
    static CTinModel* FromHandle(const void* handle);

    // ---- properties (ids 1801-1870) ----
    bool GetPropValue(int id, DrPropValue& value) const;
    int SetPropValue(int id, const DrPropValue& value);

    // ---- data ----
    uint32_t m_reserved = 0;
    uint32_t m_magic = kTinMagic;
    std::u16string m_fileName;
    std::u16string m_pointFolder;
    int32_t m_fileVersion = 0;
    std::u16string m_comment1;
    std::u16string m_comment2;
    double m_xmin = 0.0, m_ymin = 0.0, m_xmax = 0.0, m_ymax = 0.0, m_zmin = 0.0, m_zmax = 0.0;
    int64_t m_nextPoint = 0;
    int64_t m_nextTrian = 0;
    double m_isoStep = 1.0;
    double m_isoBase = 0.0;
    int32_t m_boldStep = 5;
    double m_fillStep = 1.0;
    uint8_t m_smooth = 0;
    std::u16string m_texts[7];
    uint32_t m_pointColours[kMaxColours];
    int64_t m_colourCount = 1;
    uint8_t m_palette[3][256];  // red, green, blue
    // The fill palette as blue, green, red, 0 entries: the colour table of
    // the model's 8-bit pictures and of its fill colours. Built with the
    // palette; whatever changes the palette builds it again.
    uint8_t m_fillColours[256][4];
    void BuildFillColourTable();
    double m_storedRect[4] = {};
    uint8_t m_switches[kTinSwitchCount];
    int32_t m_storedSetting = 10;
    double m_waterflowScale = 30.0;
    double m_fillDz = 1.0;
    double m_fillPixel = 1.0;
    uint32_t m_colours[kTinColourCount];
    std::vector<CTinPoint*> m_bnd;
    uint8_t m_bndDefined = 0;
    double m_bndDistance = 0.0;

    // Set on the engine's one model: its isolines join the live-handle set
    // while they are in the model, and their vertices are handles the API
    // may name (IsLiveIsoVertex).
    bool m_publishes = false;

private:
    friend class CTinPoint;
    void DropDerived();
    // The isoline list changes only here, so the live-handle entries of
    // isolines and vertices follow it.
    void AddIsoline(CItemPline* item);
    void ClearIsolines();
    // The isoline vertices by address, for IsLiveIsoVertex; empty until
    // first asked after the isolines changed.
    mutable std::vector<const void*> m_isoVertexIndex;
    CTinPoint* NewPoint(double x, double y, double z);
    // The fields the model stream carries besides points, triangles,
    // isolines, boundary and grid.
    void CopyStreamSettings(const CTinModel& from);
    bool ReadStreamBody(CWvStream& stream, int32_t version);
    // Deletes every triangle for which pred holds (their handles with
    // them); drops the derived data when any went; returns the count.
    template <class Pred>
    int64_t DeleteTriansWhere(Pred pred) {
        int64_t n = 0;
        for (TinTriangle& t : Trians()) {
            if (pred(t)) {
                KillTrian(t);
                ++n;
            }
        }
        if (n == 0) return 0;
        CompactTrians();
        DropDerived();
        return n;
    }
    // A live handle of this model (a stale address is never followed).
    bool IsLiveHandle(const CTinTrian* trian) const;
    // Marks a record deleted and destroys its handle.
    void KillTrian(TinTriangle& t);
    // Closes the gaps of deleted records, moving the handles' slots.
    void CompactTrians();
    void DropTrianHandles();
    void ClearTrianArray();
    void AbortStep();
    int64_t RemoveMarkedPoints(uint8_t mark);
    void CommitTriangles(const CTinTriangulator& tri, int64_t* made);
    // Marks the points (each keeps its mark before in m_savedTriMark) and
    // starts tri; a refused start restores the marks.
    bool Prepare(CTinTriangulator& tri, bool withReach, int64_t& used);
    void RestoreMarks();

    TinPointStore m_points;
    TinBigVector<TinTriangle> m_tris;  // live and deleted records
    int64_t m_deadTrians = 0;
    // The handles made; a record's handle field is its place there.
    mutable TinTrianHandles m_handles{this};
    CWvList m_fillRanges;
    CWvList m_isolines;
    CWvList m_inter;
    int64_t m_pointCount = 0;
    int64_t m_trianCount = 0;
    int64_t m_interCount = 0;

    double m_gridSize = 0.0;
    int64_t m_gridCols = 0;
    int64_t m_gridRows = 0;
    std::vector<CTinGridCell> m_grid;

    uint8_t m_stepMode = 0;
    CTinTriangulator m_stepTri;
    int64_t m_stepUsed = 0;
    int64_t m_stepMade = 0;
    int64_t m_stepStart = 0;
};

// The engine's one terrain model.
CTinModel& TinModel();
// Replaces the model by a freshly constructed one (engine unload; tests).
void ResetTinModel();
// The engine-wide current point colour slot (property 1842).
int32_t& TinCurrentColourSlot();
// The engine-wide terrain file type of the save dialog (property 1870): 1
// LandXML only, 2 model files only, else both.
int32_t& TinFileType();

// Height and bold flag of an isoline item (the trailing value and flag of its
// vertex list).
double TinIsoHeight(const CItemPline& item);
bool TinIsoBold(const CItemPline& item);
void TinSetIsoHeight(CItemPline& item, double height, bool bold);
