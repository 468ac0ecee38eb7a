// The terrain model stream: the content of a model file and of the drawing
// file's terrain section. Version 16 is written; versions 1 to 16 are read
// ("DRTIN" tags carry 1..4, "WVTIN" tags 5..16). Every count is checked
// against what was read before anything is made from it, so a damaged stream
// sets the stream's error flag and the read answers false.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "tin/CTinModel.h"

namespace {

// Versions of the stream at which its content changed.
constexpr int32_t kLastVersionLegacyObjects = 2;  // a list of legacy objects after the extents
constexpr int32_t kLastVersionPointIds = 3;       // points lead with an object id
constexpr int32_t kLastVersionShortComment = 4;   // the first comment as a plain counted text
constexpr int32_t kVersionPointSpare = 4;         // points carry an int32 no reader keeps
constexpr int32_t kVersionUnnamedSwitch = 6;
constexpr int32_t kVersionBoundary = 7;       // the boundary, its switch and colours, the step fill colour
constexpr int32_t kVersionIsoBase = 8;        // isoline base, bold step and bold colour
constexpr int32_t kVersionBoundaryMarks = 9;  // the boundary indices' switch and marks colour
constexpr int32_t kVersionPointFiles = 10;    // the point folder, point file names and user texts
constexpr int32_t kVersionColourTable = 11;   // point colours and the colour table
constexpr int32_t kVersionIsoHeightsSwitch = 12;
constexpr int32_t kVersionFillStep = 13;
constexpr int32_t kVersionSmooth = 14;
constexpr int32_t kVersionIsolines = 15;  // the isolines themselves
constexpr int32_t kVersionGrid = 16;      // the fill pixel size and the triangle grid

// Longest texts the reader takes, in UTF-16 units.
constexpr size_t kMaxOldComment = 255;
constexpr size_t kMaxComment = 1024;
constexpr size_t kMaxFolder = 1024;
constexpr size_t kMaxLegacyText = 510;
constexpr size_t kMaxPointName = 510;
// Descriptions, file names and user texts: the whole range of a count.
constexpr size_t kMaxPointText = 65535;
// Colour fields of the model in the stream.
constexpr int kStreamColours = 10;

// The read buffer of the stream's texts (GUI thread only).
std::vector<char16_t>& TextBuffer() {
    static std::vector<char16_t> buffer(kMaxPointText + 1);
    return buffer;
}

// A counted string of at most limit units into out; a longer one sets the
// stream's error flag.
bool ReadText(CWvStream& s, size_t limit, std::u16string& out) {
    out.clear();
    std::vector<char16_t>& buffer = TextBuffer();
    if (!s.ReadString(buffer.data(), limit + 1)) return false;
    out.assign(buffer.data());
    return true;
}

// A flagged string: false when absent (or on error).
bool ReadFlagged(CWvStream& s, size_t limit, std::u16string& out) {
    out.clear();
    if (s.ReadByte() == 0 || s.HasError()) return false;
    return ReadText(s, limit, out);
}

void WriteFlagged(CWvStream& s, std::u16string_view text) {
    if (text.empty()) {
        s.WriteByte(0);
        return;
    }
    s.WriteByte(1);
    s.WriteString(text);
}

// Reads a rectangle x1, y1, x2, y2 and keeps the minimum and maximum of
// each pair.
void ReadRect(CWvStream& s, double& xmin, double& ymin, double& xmax, double& ymax) {
    const double x1 = s.ReadDouble();
    const double y1 = s.ReadDouble();
    const double x2 = s.ReadDouble();
    const double y2 = s.ReadDouble();
    xmin = std::min(x1, x2);
    xmax = std::max(x1, x2);
    ymin = std::min(y1, y2);
    ymax = std::max(y1, y2);
}

// The version of a tag, or 0 when the tag is refused.
int32_t TagVersion(const char (&tag)[8]) {
    int digits = 0;
    for (int i = 5; i < 8; ++i) {
        if (tag[i] < '0' || tag[i] > '9') return 0;
        digits = digits * 10 + (tag[i] - '0');
    }
    if (std::memcmp(tag, "WVTIN", 5) == 0) return digits >= 5 && digits <= CTinModel::kStreamVersion ? digits : 0;
    if (std::memcmp(tag, "DRTIN", 5) == 0) return digits >= 1 && digits <= 4 ? digits : 0;
    return 0;
}

// Switches the vertex lists' duplicate suppression off while isolines are
// read, so they come back vertex for vertex.
class SuppressionOff {
public:
    SuppressionOff() : m_saved(VertexListSettings().suppressDuplicates) {
        VertexListSettings().suppressDuplicates = false;
    }
    ~SuppressionOff() { VertexListSettings().suppressDuplicates = m_saved; }
    SuppressionOff(const SuppressionOff&) = delete;
    SuppressionOff& operator=(const SuppressionOff&) = delete;

private:
    bool m_saved;
};

}  // namespace

// ---- point record ----

void CTinPoint::WriteRecord(CWvStream& s) const {
    s.WriteInt32(static_cast<int32_t>(m_index));
    s.WriteDouble(x);
    s.WriteDouble(y);
    s.WriteDouble(z);
    s.WriteByte(m_colour);
    WriteFlagged(s, Name());
    WriteFlagged(s, Description());
    WriteFlagged(s, FileName());
    WriteFlagged(s, UserText());
}

bool CTinPoint::ReadRecord(CWvStream& s, int32_t v) {
    if (v <= kLastVersionPointIds) ReadObjectId(s);
    m_index = s.ReadInt32();
    x = s.ReadDouble();
    y = s.ReadDouble();
    z = s.ReadDouble();
    m_colour = 0;
    if (v >= kVersionColourTable) {
        m_colour = s.ReadByte();
    } else if (v >= kVersionPointSpare) {
        s.ReadInt32();
    }
    std::u16string text;
    if (ReadFlagged(s, kMaxPointName, text)) SetName(text);
    if (ReadFlagged(s, kMaxPointText, text)) SetDescription(text);
    if (v >= kVersionPointFiles) {
        if (ReadFlagged(s, kMaxPointText, text) && text.size() > 1) SetFileName(text);
        if (ReadFlagged(s, kMaxPointText, text) && text.size() > 1) SetUserText(text);
    }
    return !s.HasError();
}

// ---- the model ----

bool CTinModel::WriteStream(CWvStream& s) {
    char tag[9];
    std::snprintf(tag, sizeof tag, "WVTIN%03d", static_cast<int>(kStreamVersion));
    s.Write(tag, 8, kWvBytes);
    WriteFlagged(s, m_comment1);
    WriteFlagged(s, m_comment2);
    s.WriteByte(1);
    s.WriteString(m_pointFolder);
    for (double v : m_storedRect) s.WriteDouble(v);
    for (int i = 0; i < kTinStoredSwitchCount; ++i) s.WriteByte(m_switches[i] ? 1 : 0);
    s.WriteInt32(m_storedSetting);
    s.WriteDouble(m_waterflowScale);
    s.WriteDouble(m_isoStep);
    s.WriteDouble(m_isoBase);
    s.WriteByte(static_cast<uint8_t>(m_boldStep));
    s.WriteByte(0);
    s.WriteByte(1);
    s.WriteByte(1);
    s.WriteDouble(m_fillDz);
    s.WriteDouble(m_fillPixel);
    s.WriteByte(m_smooth ? 1 : 0);
    s.WriteByte(static_cast<uint8_t>(m_colourCount));
    for (int64_t i = 0; i < m_colourCount; ++i) s.WriteInt32(static_cast<int32_t>(m_pointColours[i]));
    for (int i = 0; i < kStreamColours; ++i) s.WriteInt32(static_cast<int32_t>(m_colours[i]));
    for (double v : {m_xmin, m_ymin, m_xmax, m_ymax, m_zmin, m_zmax}) s.WriteDouble(v);

    // Points, renumbered in list order as they go, so the stored index is
    // the stream position.
    RenumPoints();
    s.WriteInt32(static_cast<int32_t>(m_pointCount));
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) p->WriteRecord(s);

    s.WriteInt32(static_cast<int32_t>(m_trianCount));
    for (const TinTriangle& t : Trians()) {
        s.WriteInt32(static_cast<int32_t>(t.index));
        for (const CTinPoint* p : t.p) s.WriteInt32(static_cast<int32_t>(p->m_index));
    }

    s.WriteInt32(m_isolines.GetCount());
    for (auto* item = static_cast<CItemPline*>(m_isolines.GetHead()); item; item = item->Next()) {
        const CGePolyline& pl = item->m_pline;
        if (pl.m_count == 0 || pl.m_count > static_cast<uint64_t>(kMaxIsoVertices)) {
            s.SetError();
            return false;
        }
        s.WriteInt32(static_cast<int32_t>(pl.m_count));
        s.WriteDouble(TinIsoHeight(*item));
        s.WriteByte(TinIsoBold(*item) ? 1 : 0);
        for (const CGeVertex* v = pl.GetFirst(); v; v = v->Next()) {
            s.WriteDouble(v->x);
            s.WriteDouble(v->y);
        }
    }

    s.WriteDouble(m_bndDistance);
    if (m_bndDefined) {
        s.WriteInt32(static_cast<int32_t>(m_bnd.size()));
        for (const CTinPoint* p : m_bnd) s.WriteInt32(static_cast<int32_t>(p->m_index));
    } else {
        s.WriteInt32(0);
    }

    // The grid names triangles by their position in the list (its slots: a
    // grid is built or read only over an array without deleted records).
    s.WriteDouble(m_grid.empty() ? 0.0 : m_gridSize);
    s.WriteInt32(m_grid.empty() ? 0 : static_cast<int32_t>(m_gridCols));
    s.WriteInt32(m_grid.empty() ? 0 : static_cast<int32_t>(m_gridRows));
    s.WriteInt32(static_cast<int32_t>(m_grid.size()));
    for (const CTinGridCell& cell : m_grid) {
        for (double v : {cell.xmin, cell.ymin, cell.xmax, cell.ymax}) s.WriteDouble(v);
        s.WriteInt32(static_cast<int32_t>(cell.trians.size()));
        for (int32_t slot : cell.trians) s.WriteInt32(slot);
    }
    return !s.HasError();
}

void CTinModel::CopyStreamSettings(const CTinModel& from) {
    m_fileVersion = from.m_fileVersion;
    m_comment1 = from.m_comment1;
    m_comment2 = from.m_comment2;
    m_pointFolder = from.m_pointFolder;
    std::copy(std::begin(from.m_storedRect), std::end(from.m_storedRect), m_storedRect);
    std::copy(std::begin(from.m_switches), std::end(from.m_switches), m_switches);
    m_storedSetting = from.m_storedSetting;
    m_waterflowScale = from.m_waterflowScale;
    m_isoStep = from.m_isoStep;
    m_isoBase = from.m_isoBase;
    m_boldStep = from.m_boldStep;
    m_fillDz = from.m_fillDz;
    m_fillPixel = from.m_fillPixel;
    m_smooth = from.m_smooth;
    m_colourCount = from.m_colourCount;
    std::copy(std::begin(from.m_pointColours), std::end(from.m_pointColours), m_pointColours);
    std::copy(std::begin(from.m_colours), std::end(from.m_colours), m_colours);
    m_xmin = from.m_xmin;
    m_ymin = from.m_ymin;
    m_xmax = from.m_xmax;
    m_ymax = from.m_ymax;
    m_zmin = from.m_zmin;
    m_zmax = from.m_zmax;
    m_bndDistance = from.m_bndDistance;
}

bool CTinModel::ReadStream(CWvStream& s) {
    char tag[8] = {};
    if (!s.Read(tag, sizeof tag)) return false;
    const int32_t v = TagVersion(tag);
    if (v == 0) return false;

    // The stream is read into a scratch model that starts with this model's
    // settings, and taken over only when it was read whole: a damaged
    // stream leaves the model as it was.
    auto scratch = std::make_unique<CTinModel>();
    scratch->CopyStreamSettings(*this);
    scratch->m_fileVersion = v;
    if (!scratch->ReadStreamBody(s, v)) return false;

    AbortStep();
    const bool merging = m_trianCount > 0;
    // Room for the triangles read before anything is taken over.
    scratch->DropTrianHandles();
    CompactTrians();
    ReserveTrians(static_cast<int64_t>(scratch->m_tris.size()));
    CopyStreamSettings(*scratch);
    auto take = [](CWvList& from, auto each) {
        std::vector<CWvObject*> items;
        for (CWvObject* o = from.GetHead(); o; o = o->m_next) items.push_back(o);
        from.DetachAll();
        for (CWvObject* o : items) each(o);
    };
    m_points.TakeAll(scratch->m_points);
    m_pointCount += scratch->m_pointCount;
    // The records name the points just taken over; the read ones follow the
    // live ones already here.
    m_tris.insert(m_tris.end(), scratch->m_tris.begin(), scratch->m_tris.end());
    m_trianCount += scratch->m_trianCount;
    scratch->m_tris.clear();
    scratch->m_pointCount = scratch->m_trianCount = 0;
    ClearIsolines();
    take(scratch->m_isolines, [this](CWvObject* o) { AddIsoline(static_cast<CItemPline*>(o)); });
    m_bnd = std::move(scratch->m_bnd);
    scratch->m_bnd.clear();
    m_bndDefined = scratch->m_bndDefined;
    DropDerived();
    // A grid of the stream does not cover triangles that were there before.
    if (!merging && !scratch->m_grid.empty()) {
        m_grid = std::move(scratch->m_grid);
        m_gridSize = scratch->m_gridSize;
        m_gridCols = scratch->m_gridCols;
        m_gridRows = scratch->m_gridRows;
    }
    // Indices as list positions; the grid stays valid over them.
    RenumPoints();
    RenumTrians();
    return true;
}

bool CTinModel::ReadStreamBody(CWvStream& s, int32_t v) {
    std::u16string text;
    if (v <= kLastVersionShortComment) {
        if (ReadText(s, kMaxOldComment, text)) SetComment1(text);
    } else if (ReadFlagged(s, kMaxComment, text)) {
        SetComment1(text);
    }
    if (ReadFlagged(s, kMaxComment, text)) SetComment2(text);
    if (v >= kVersionPointFiles && ReadFlagged(s, kMaxFolder, text)) SetProjectText(kTinPointFolder, text);

    ReadRect(s, m_storedRect[0], m_storedRect[1], m_storedRect[2], m_storedRect[3]);

    auto flag = [&s] { return static_cast<uint8_t>(s.ReadByte() != 0 ? 1 : 0); };
    m_switches[kTinShowPoints] = flag();
    m_switches[kTinShowNames] = flag();
    m_switches[kTinShowUnnamed] = v >= kVersionUnnamedSwitch ? flag() : 0;
    m_switches[kTinShowIndices] = flag();
    m_switches[kTinShowZ] = flag();
    m_switches[kTinShowTrians] = flag();
    m_switches[kTinShowTrianIndices] = flag();
    m_switches[kTinShowFill] = flag();
    m_switches[kTinShowWaterflow] = flag();
    m_switches[kTinShowIsolines] = flag();
    m_switches[kTinShowIsoHeights] = v >= kVersionIsoHeightsSwitch ? flag() : 0;
    m_switches[kTinShowBoundary] = v >= kVersionBoundary ? flag() : 1;
    m_switches[kTinShowBndIndices] = v >= kVersionBoundaryMarks ? flag() : 1;

    m_storedSetting = s.ReadInt32();
    m_waterflowScale = s.ReadDouble();
    SetIsoStep(s.ReadDouble());
    if (v >= kVersionIsoBase) {
        m_isoBase = s.ReadDouble();
        SetBoldStep(s.ReadByte());
    } else {
        m_isoBase = 0.0;
        m_boldStep = 5;
    }
    m_fillDz = 1.0;
    if (v >= kVersionFillStep) {
        for (int i = 0; i < 3; ++i) s.ReadByte();
        m_fillDz = s.ReadDouble();
    }
    m_fillPixel = v >= kVersionGrid ? s.ReadDouble() : 1.0;
    m_smooth = v >= kVersionSmooth ? flag() : 0;

    if (v >= kVersionColourTable) {
        const uint8_t n = s.ReadByte();
        if (n > kMaxColours) s.SetError();
        if (s.HasError()) return false;
        m_colourCount = n;
        for (int i = 0; i < n; ++i) m_pointColours[i] = static_cast<uint32_t>(s.ReadInt32());
        for (int i = 0; i < kStreamColours; ++i) m_colours[i] = static_cast<uint32_t>(s.ReadInt32());
    } else {
        auto colour = [&s] { return static_cast<uint32_t>(s.ReadInt32()); };
        m_colours[kTinColTrian] = colour();
        m_colours[kTinColStepFill] = v >= kVersionBoundary ? colour() : 0x646464;
        m_colours[kTinColTrianIndex] = colour();
        m_colours[kTinColTrianVector] = colour();
        m_colours[kTinColIsoline] = colour();
        m_colours[kTinColBoldIsoline] = v >= kVersionIsoBase ? colour() : m_colours[kTinColIsoline];
        if (v >= kVersionBoundary) {
            m_colours[kTinColBoundary] = colour();
            m_colours[kTinColBndMarks] = v >= kVersionBoundaryMarks ? colour() : m_colours[kTinColBoundary];
        } else {
            m_colours[kTinColBoundary] = m_colours[kTinColBndMarks] = 0x00FFFF;
        }
    }

    ReadRect(s, m_xmin, m_ymin, m_xmax, m_ymax);
    m_zmin = s.ReadDouble();
    m_zmax = s.ReadDouble();

    if (v <= kLastVersionLegacyObjects) {
        const int32_t n = s.ReadInt32();
        if (n < 0) s.SetError();
        for (int32_t i = 0; i < n && !s.HasError(); ++i) {
            ReadObjectId(s);
            ReadText(s, kMaxLegacyText, text);
            ReadFlagged(s, kMaxLegacyText, text);
            s.ReadInt32();
            s.ReadInt16();
            s.ReadInt16();
            s.ReadInt32();
        }
    }
    if (s.HasError()) return false;

    // Points.
    const int32_t np = s.ReadInt32();
    if (np < 0) s.SetError();
    std::vector<CTinPoint*> read;
    for (int32_t i = 0; i < np && !s.HasError(); ++i) {
        CTinPoint* p = NewPoint(0.0, 0.0, 0.0);
        p->ReadRecord(s, v);
        read.push_back(p);
    }
    if (s.HasError()) return false;

    // Triangles over the points just read.
    const int32_t nt = s.ReadInt32();
    if (nt < 0) s.SetError();
    for (int32_t i = 0; i < nt && !s.HasError(); ++i) {
        const int32_t index = s.ReadInt32();
        int32_t at[3];
        for (int32_t& k : at) k = s.ReadInt32();
        if (s.HasError()) break;
        CTinPoint* pts[3];
        for (int k = 0; k < 3; ++k) {
            if (at[k] < 0 || static_cast<size_t>(at[k]) >= read.size()) {
                s.SetError();
                return false;
            }
            pts[k] = read[static_cast<size_t>(at[k])];
        }
        m_tris[static_cast<size_t>(AppendTrian(pts[0], pts[1], pts[2]))].index = index;
    }
    const int64_t trians = static_cast<int64_t>(m_tris.size());
    if (s.HasError()) return false;

    if (v >= kVersionIsolines) {
        const SuppressionOff keepEveryVertex;
        const int32_t ni = s.ReadInt32();
        if (ni < 0) s.SetError();
        for (int32_t i = 0; i < ni && !s.HasError(); ++i) {
            const int32_t n = s.ReadInt32();
            const double height = s.ReadDouble();
            const bool bold = s.ReadByte() != 0;
            if (s.HasError()) break;
            if (n < 1 || n > kMaxIsoVertices) {
                s.SetError();
                break;
            }
            auto* item = new CItemPline;
            for (int32_t k = 0; k < n && !s.HasError(); ++k) {
                const double x = s.ReadDouble();
                const double y = s.ReadDouble();
                item->m_pline.AddVertex({x, y}, 0, 0.0, nullptr);
            }
            if (s.HasError()) {
                delete item;
                break;
            }
            TinSetIsoHeight(*item, height, bold);
            AddIsoline(item);
        }
        if (s.HasError()) return false;
    }

    // The boundary names points by their index among the points just read.
    if (v >= kVersionBoundary) {
        m_bndDistance = s.ReadDouble();
        const int32_t nb = s.ReadInt32();
        if (nb < 0 || nb > kBoundaryPlaces) s.SetError();
        if (s.HasError()) return false;
        std::unordered_map<int64_t, CTinPoint*> byIndex;
        byIndex.reserve(read.size());
        for (CTinPoint* p : read) byIndex.emplace(p->m_index, p);
        for (int32_t i = 0; i < nb; ++i) {
            const int32_t index = s.ReadInt32();
            if (s.HasError()) return false;
            const auto it = byIndex.find(index);
            if (it == byIndex.end()) {
                s.SetError();
                return false;
            }
            m_bnd.push_back(it->second);
        }
        m_bndDefined = nb > 0 ? 1 : 0;
    }

    // The triangle grid names triangles by their position among those read.
    if (v >= kVersionGrid) {
        const double size = s.ReadDouble();
        const int32_t cols = s.ReadInt32();
        const int32_t rows = s.ReadInt32();
        const int32_t nc = s.ReadInt32();
        if (s.HasError()) return false;
        if (nc != 0) {
            const bool fits = cols > 0 && rows > 0 && int64_t(cols) * rows == nc && nc <= kMaxGridCells &&
                              size > 0.0 && size < 1e300;
            if (!fits) {
                s.SetError();
                return false;
            }
            const int64_t cellMax = std::min<int64_t>(kMaxCellTrians, trians);
            std::vector<CTinGridCell> grid;
            for (int32_t c = 0; c < nc; ++c) {
                CTinGridCell cell;
                cell.xmin = s.ReadDouble();
                cell.ymin = s.ReadDouble();
                cell.xmax = s.ReadDouble();
                cell.ymax = s.ReadDouble();
                const int32_t n = s.ReadInt32();
                if (s.HasError()) return false;
                if (n < 0 || n > cellMax) {
                    s.SetError();
                    return false;
                }
                cell.trians.reserve(static_cast<size_t>(n));
                for (int32_t k = 0; k < n; ++k) {
                    const int32_t at = s.ReadInt32();
                    if (s.HasError()) return false;
                    if (at < 0 || at >= trians) {
                        s.SetError();
                        return false;
                    }
                    cell.trians.push_back(at);
                }
                grid.push_back(std::move(cell));
            }
            m_grid = std::move(grid);
            m_gridSize = size;
            m_gridCols = cols;
            m_gridRows = rows;
        }
    }
    return !s.HasError();
}
