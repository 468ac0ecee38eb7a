/*
 * Walks the records of a shapefile image and turns points, multipoints, polylines and polygons
 * into entities of a block. ImportShapefile reads the file into memory and passes the bytes on;
 * ImportShapefileBytes checks the header, makes the point style and layer current, and then loops
 * over the records. That order matters, because new entities take the current layer. Importer
 * creates the entities and keeps the running count. Record headers are big-endian while their
 * contents are little-endian, hence the two families of read functions.
 */
#include "entities/ops/ShapefileImport.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/IoFile.h"
#include "base/SnapshotBytes.h"
#include "base/TextHelpers.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/shapes/DrDbPoint.h"

namespace {

constexpr size_t kHeaderSize = 100;
constexpr int32_t kFileCode = 9994;
constexpr double kScale = 1000.0;
constexpr size_t kChunk = 15000;
// The longest file the header's length (a count of 16-bit words) can state.
constexpr size_t kMaxFileBytes = 2 * size_t(INT32_MAX);

// Decides about the point style alone; the record loop makes points from types 1 and 8.
bool IsPointType(int32_t type) {
    return type == 1 || type == 8 || type == 11 || type == 18 || type == 21 || type == 28;
}

// The point style named after the file, made when missing, becomes current.
void UsePointStyle(DrDrawing* drawing, const char16_t* fileName) {
    auto* table = drawing ? static_cast<DrDbPntStyleTable*>(drawing->GetTable(kTablePntStyle)) : nullptr;
    if (!table || !fileName) return;
    const char16_t* title = GetFileNamePart(fileName, false);
    if (!title || !*title) return;
    std::u16string name(title);
    DrDbTableRecord* style = table->FindByName(name.c_str());
    if (!style) style = table->AddSimple(name.c_str(), 32, -0.5);
    if (style) table->SetCurrent(style);
}

class Importer {
public:
    explicit Importer(DrDbBlock* block) : m_block(block) {}

    // Does not count the point: the record loop does that through Grow, whereas polylines are
    // counted in FinishPolyline.
    void AddPoint(double x, double y, int32_t key) {
        DrDbPoint* point = ::AddPoint(m_block, {x * kScale, y * kScale});
        if (!point) return;
        point->Regen();
        m_block->UpdateExtents(point);
        point->SetKey(key);
    }

    // One polyline or polygon part; points[n].
    void AddPart(const uint8_t* points, size_t n, bool polygon, int32_t key) {
        DrQuietScope quiet(m_block);
        if (polygon && n > 0) --n;  // the closing repeat of the first point
        // A closed triangle is stored as four points and arrives here with three; a part with
        // fewer than two points left makes no entity.
        if (n < 2) return;
        const bool split = n > kChunk;
        DrDbPolyline* last = nullptr;
        CGePoint previous{};
        // Long parts become several polylines. With n = 32000 the chunks are 0 to 15000, 15000 to
        // 30000 and 30000 to 32000.
        for (size_t begin = 0; begin < n; begin += kChunk) {
            const size_t end = begin + kChunk < n ? begin + kChunk : n;
            // A chunk of a split polygon must stay open, or it would close onto its own first
            // point instead of the polygon's.
            DrDbPolyline* pline = StartPolyline(polygon && !split);
            if (!pline) return;
            // Starting with the last vertex of the chunk before leaves no gap between the two
            // polylines.
            if (last) pline->AddVertex(previous, 0.0, 0.0, 0.0);
            bool first = true;
            for (size_t i = begin; i < end; ++i) {
                const CGePoint p{SnapDoubleAt(points + 16 * i) * kScale, SnapDoubleAt(points + 16 * i + 8) * kScale};
                // A repeat of the point just added is skipped, except as the
                // chunk's first point.
                if (!first && p.x == previous.x && p.y == previous.y) continue;
                pline->AddVertex(p, 0.0, 0.0, 0.0);
                previous = p;
                first = false;
            }
            FinishPolyline(pline, key);
            last = pline;
        }
        // The closing segment of a split polygon is added by hand. The last chunk has already been
        // finished by now, so it needs a second Regen and extents update.
        if (split && polygon && last) {
            const CGePoint p{SnapDoubleAt(points) * kScale, SnapDoubleAt(points + 8) * kScale};
            last->AddVertex(p, 0.0, 0.0, 0.0);
            last->Regen();
            m_block->UpdateExtents(last);
        }
    }

    int Count() const { return m_count; }
    void Grow(int n) { m_count += n; }

private:
    // Leaves the polyline in its building state; FinishPolyline must follow once the vertices are
    // in, to end that state, regenerate it and set its key.
    DrDbPolyline* StartPolyline(bool closed) {
        DrQuietScope quiet(m_block);
        auto* pline = static_cast<DrDbPolyline*>(m_block->AddEntity(new DrDbPolyline(m_block, 0)));
        if (!pline) return nullptr;
        pline->SetFitType(0);
        pline->SetClosed(closed);
        pline->SetBuilding(true);
        return pline;
    }

    void FinishPolyline(DrDbPolyline* pline, int32_t key) {
        pline->SetBuilding(false);
        pline->Regen();
        m_block->UpdateExtents(pline);
        pline->SetKey(key);
        ++m_count;
    }

    DrDbBlock* m_block;
    int m_count = 0;
};

}  // namespace

int ImportShapefileBytes(DrDbBlock* block, const uint8_t* bytes, size_t size, const char16_t* fileName,
                         DrDbTableRecord* layer) {
    if (!block || !bytes || size < kHeaderSize) return 0;
    if (SnapBeInt32At(bytes) != kFileCode) return 0;
    // The header's length (16-bit words) bounds every record's content; the
    // records are read up to the end of the bytes at hand, so a cut file
    // keeps the records before the cut.
    const int64_t declared = int64_t(SnapBeInt32At(bytes + 24)) * 2;
    // A zero or negative declared length gives a bound of 0, so the first record with content ends
    // the import.
    const uint64_t buffer = declared > 0 ? uint64_t(declared) : 0;
    const size_t end = size;
    const int32_t fileType = SnapInt32At(bytes + 32);

    DrDrawing* drawing = block->GetDrawing();
    if (IsPointType(fileType)) UsePointStyle(drawing, fileName);
    if (layer && drawing) {
        if (auto* layers = static_cast<DrDbLayerTable*>(drawing->GetTable(kTableLayer)))
            layers->SetCurrent(static_cast<DrDbLayer*>(layer));
    }

    Importer importer(block);
    size_t pos = kHeaderSize;
    // The subtraction cannot wrap: size is at least the header's 100 bytes, and pos moves on only
    // after a check against what is left.
    while (end - pos >= 8) {
        const int32_t key = SnapBeInt32At(bytes + pos);
        // Lengths count 16-bit words, so a point record states 10 for its 20 bytes: 4 for the type
        // and 16 for two doubles.
        const int64_t length = int64_t(SnapBeInt32At(bytes + pos + 4)) * 2;
        pos += 8;
        if (length < 0 || uint64_t(length) > buffer || uint64_t(length) > end - pos) break;
        const uint8_t* c = bytes + pos;
        const size_t n = size_t(length);
        // Moving on before the content is looked at lets records of other types be skipped by
        // simply continuing the loop.
        pos += n;
        if (n < 4) continue;
        const int32_t type = SnapInt32At(c);
        if (type == 1) {
            if (n < 20) break;
            importer.AddPoint(SnapDoubleAt(c + 4), SnapDoubleAt(c + 12), key);
            importer.Grow(1);
        } else if (type == 8) {
            if (n < 40) break;
            const int32_t count = SnapInt32At(c + 36);
            // Dividing the space instead of multiplying the count avoids overflow; n = 72 leaves
            // room for (72 - 40) / 16 = 2 points.
            if (count < 0 || uint64_t(count) > (n - 40) / 16) break;
            importer.Grow(count);
            for (int32_t i = 0; i < count; ++i)
                importer.AddPoint(SnapDoubleAt(c + 40 + 16 * size_t(i)), SnapDoubleAt(c + 48 + 16 * size_t(i)), key);
        } else if (type == 3 || type == 5) {
            if (n < 44) break;
            const int32_t parts = SnapInt32At(c + 36);
            const int32_t points = SnapInt32At(c + 40);
            if (parts < 0 || points < 0) break;
            // The points follow the table of part starts: two parts put them at 44 + 8 = 52. The
            // 64-bit sum cannot wrap for a huge part count.
            const uint64_t index = 44 + 4 * uint64_t(parts);
            if (index > n || uint64_t(points) > (n - index) / 16) break;
            const uint8_t* pts = c + index;
            bool damaged = false;
            for (int32_t i = 0; i < parts && !damaged; ++i) {
                const int32_t first = SnapInt32At(c + 44 + 4 * size_t(i));
                // A part ends where the next one starts, and the last ends at the point count.
                // Starts 0 and 5 with 9 points give parts of 5 and 4 points.
                const int32_t last = i + 1 < parts ? SnapInt32At(c + 48 + 4 * size_t(i)) : points;
                if (first < 0 || last > points) { damaged = true; break; }
                if (last <= first) continue;
                importer.AddPart(pts + 16 * size_t(first), size_t(last - first), type == 5, key);
            }
            // The break inside the part loop leaves that loop alone, so the flag carries the stop
            // out to the record loop.
            if (damaged) break;
        }
    }
    return importer.Count();
}

int ImportShapefile(DrDbBlock* block, const char16_t* fileName, DrDbTableRecord* layer) {
    char path[4096];
    if (!block || !fileName || !PathToNative(fileName, path, sizeof path)) return 0;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, kMaxFileBytes, bytes) != FileReadResult::kRead) return 0;
    return ImportShapefileBytes(block, bytes.data(), bytes.size(), fileName, layer);
}
