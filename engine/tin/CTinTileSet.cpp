/*
 * Renders the terrain into a grid of square 24-bit tiles at three scales, stores the set in a file
 * and picks the tiles for a view. Build colours level 1 pixel by pixel and assembles levels 2 and
 * 3 from reductions of those tiles by 3 and 9. Write saves the header and then one record per tile
 * slot, level by level and row by row, and Read takes them back in the same order. Read checks the
 * counts against the file size and the set's limits before it makes any tile. Draw chooses one
 * level by the size of the view and hands its tiles to a callback.
 */
#include "tin/CTinTileSet.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "support/IoFile.h"
#include "base/Win32Files.h"  // OpenReplacementOf for an engine path
#include "base/SnapshotBytes.h"
#include "base/TextHelpers.h"
#include "entities/raster/CWvDib.h"
#include "tin/CTinModel.h"

namespace {

constexpr char kTagPrefix[] = ">>BRI";
// Five prefix characters, four version digits and the terminating zero, which is written too.
constexpr size_t kTagSize = 10;
// Four doubles to byte 32, width and height to 40, three column and row pairs to 64, then the
// transparency flag, three colour bytes and the compression flag at 68; the last three bytes stay
// zero.
constexpr size_t kHeaderSize = 72;
// Side of the level-2 and level-3 reductions of one level-1 tile.
constexpr int32_t kReduced2 = CTinTileSet::kTileSide / 3;
constexpr int32_t kReduced3 = CTinTileSet::kTileSide / 9;

// Rounds up for a not negative and b positive: 10 tiles in groups of 3 give (10 + 2) / 3 = 4.
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

bool OpenForReading(const char16_t* path, IoFile& file) {
    if (!path || !path[0]) return false;
    char native[4 * 1024];
    return PathToNative(path, native, sizeof native) && file.Open(native, "rb");
}

bool WriteAll(IoFile& f, const void* data, size_t n) { return f.Write(data, n); }
// Reading nothing succeeds without touching data, which may be null for an empty vector.
bool ReadAll(IoFile& f, void* data, size_t n) { return n == 0 || f.Read(data, n) == n; }

bool WriteInt32(IoFile& f, int64_t v) {
    uint8_t b[4];
    PutLeBytes(b, static_cast<uint64_t>(v), 4);
    return WriteAll(f, b, 4);
}

// Bytes with the top bit set come out negative, so callers must check the sign before using the
// value as a count.
bool ReadInt32(IoFile& f, int32_t& v) {
    uint8_t b[4];
    if (!ReadAll(f, b, 4)) return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(GetLeBytes(b, 4)));
    return true;
}

// Sizes a buffer by a count read from the file; false when it cannot be had.
bool SizeBuffer(std::vector<uint8_t>& buffer, size_t n) {
    try {
        // Inside the try, so that a bad_alloc thrown here is handled like one from resize.
        IoFaultBufferAllocation();
        buffer.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Box reduction of a 24-bit tile by an integer factor: each output pixel
// is the mean of factor x factor source pixels.
bool BoxReduce(const CWvDib& source, int32_t factor, CWvDib& out) {
    const int32_t side = CTinTileSet::kTileSide / factor;
    if (!out.Create(side, side, 24, nullptr, false)) return false;
    const uint8_t* src = source.GetBits();
    uint8_t* dst = out.GetBits();
    // The largest sum, 81 pixels of 255 at factor 9, is 20655, far within 32 bits.
    const uint32_t area = uint32_t(factor) * uint32_t(factor);
    for (int32_t r = 0; r < side; ++r) {
        for (int32_t c = 0; c < side; ++c) {
            uint32_t sum[3] = {0, 0, 0};
            for (int32_t j = 0; j < factor; ++j) {
                const uint8_t* row = src + size_t(r * factor + j) * source.m_stride + size_t(c * factor) * 3;
                for (int32_t i = 0; i < factor; ++i) {
                    for (int k = 0; k < 3; ++k) sum[k] += row[3 * i + k];
                }
            }
            uint8_t* px = dst + size_t(r) * out.m_stride + size_t(c) * 3;
            // Adding half the area rounds to nearest: with 9 pixels a sum of 13 gives 17 / 9 = 1
            // and a sum of 14 gives 18 / 9 = 2.
            for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>((sum[k] + area / 2) / area);
        }
    }
    return true;
}

// The reduction of a tile: the bitmap resampling first, a box reduction
// where it cannot reduce a 24-bit picture.
std::unique_ptr<CWvDib> Reduce(const CWvDib& tile, int32_t factor) {
    auto out = std::make_unique<CWvDib>();
    const int32_t side = CTinTileSet::kTileSide / factor;
    // The result is checked as well as the return value, since Paste copies three bytes per pixel
    // and relies on the part having exactly this side.
    if (out->Resize(tile, side, side, 3) && out->GetBitCount() == 24 && out->GetWidth() == side &&
        out->GetRowCount() == uint32_t(side)) {
        return out;
    }
    if (BoxReduce(tile, factor, *out)) return out;
    return nullptr;
}

// Copies a reduction into a tile at a pixel offset (rows bottom-up).
void Paste(CWvDib& tile, const CWvDib& part, int32_t x, int32_t y) {
    const int32_t w = part.GetWidth();
    const int32_t h = static_cast<int32_t>(part.GetRowCount());
    for (int32_t r = 0; r < h; ++r) {
        std::memcpy(tile.GetBits() + size_t(y + r) * tile.m_stride + size_t(x) * 3,
                    part.GetBits() + size_t(r) * part.m_stride, size_t(w) * 3);
    }
}

}  // namespace

// Tiles lie row by row. Null covers a place outside the grid, an empty slot and a bitmap without
// pixels, so callers need one test only.
const CWvDib* CTinTileSet::Level::At(int64_t c, int64_t r) const {
    if (c < 0 || r < 0 || c >= cols || r >= rows) return nullptr;
    const CWvDib* tile = tiles[static_cast<size_t>(r * cols + c)].get();
    return tile && tile->HasPixels() ? tile : nullptr;
}

// Adds up all three levels: a grid of 10 by 4 has 40 tiles, then 4 by 2 and 2 by 1, together 50.
int64_t CTinTileSet::TileCount(int64_t cols, int64_t rows) {
    int64_t count = 0;
    for (int k = 0; k < 3; ++k) {
        count += cols * rows;
        cols = CeilDiv(cols, 3);
        rows = CeilDiv(rows, 3);
    }
    return count;
}

CTinTileSet::CTinTileSet() = default;
CTinTileSet::~CTinTileSet() = default;

// Origin, pixel size and the transparency settings stay, so Build, which clears first, still makes
// its tiles with the transparency set before.
void CTinTileSet::Clear() {
    for (Level& level : m_levels) level = Level{};
    m_text.clear();
    m_fileName.clear();
    m_width = m_height = 0;
}

std::unique_ptr<CWvDib> CTinTileSet::NewTile() const {
    auto tile = std::make_unique<CWvDib>();
    if (!tile->Create(kTileSide, kTileSide, 24, nullptr, false)) return nullptr;
    tile->m_transparency = m_transparent ? kDibTransparentColor : kDibOpaque;
    tile->m_transparentColor = static_cast<int32_t>(m_transparentColour & 0xFFFFFF);
    return tile;
}

std::unique_ptr<CWvDib> CTinTileSet::NewReadTile() const {
    // A tile read is a buffer the file's counts ask for.
    return IoFaultHit(IoFaultKind::kBuffer) ? nullptr : NewTile();
}

// Levels count from 1 here, while m_levels counts from 0. A tile of level 2 covers 3 by 3 tiles of
// level 1, so its column 1 starts where level-1 column 3 does.
CGeRect CTinTileSet::TileRect(int level, int64_t c, int64_t r) const {
    const double scale = level <= 1 ? 1.0 : level == 2 ? 3.0 : 9.0;
    const double s = kTileSide * m_pixelSize * scale;
    return CGeRect{m_originX + double(c) * s, m_originY + double(r) * s, m_originX + double(c + 1) * s,
                   m_originY + double(r + 1) * s};
}

bool CTinTileSet::Build(const CGeRect& rect, double pixelSize, TinTileProgress* progress, ColourFn colour,
                        void* user) {
    // Comes before the checks, so a refused build leaves no tiles of an earlier one.
    Clear();
    m_originX = rect.xmin;
    m_originY = rect.ymin;
    m_pixelSize = pixelSize;
    // Written as a negated comparison so that NaN is refused too.
    if (!(pixelSize > 0.0) || !colour) return false;
    // The half makes the later cast round to nearest: 333.3 pixels become 333.8 and then 333. It
    // also counts in the lower limit, so 7.5 pixels are enough.
    const double wd = (rect.xmax - rect.xmin) / pixelSize + 0.5;
    const double hd = (rect.ymax - rect.ymin) / pixelSize + 0.5;
    if (!(wd >= 8.0 && hd >= 8.0)) return false;
    const double maxSide = double(kMaxSetTiles) * kTileSide;
    // Tested as doubles because casting one beyond the integer's range is undefined; NaN fails
    // here as well.
    if (!(wd < maxSide && hd < maxSide)) return false;
    const int64_t W = static_cast<int64_t>(wd);
    const int64_t H = static_cast<int64_t>(hd);
    const int64_t cols = CeilDiv(W, kTileSide), rows = CeilDiv(H, kTileSide);
    // Every set a build makes can be read back.
    if (TileCount(cols, rows) > kMaxSetTiles) return false;
    Level& l1 = m_levels[0];
    l1.cols = cols;
    l1.rows = rows;
    const CTinModel& model = TinModel();
    m_fillDz = model.m_fillDz;
    l1.tiles.resize(static_cast<size_t>(l1.cols * l1.rows));
    // Both are indexed like l1.tiles. Despite its name, half holds the reductions by 3; ninth
    // holds those by 9.
    std::vector<std::unique_ptr<CWvDib>> half(l1.tiles.size()), ninth(l1.tiles.size());
    if (progress) progress->SetRange(l1.cols * l1.rows);
    bool any = false;
    for (int64_t r = 0; r < l1.rows; ++r) {
        for (int64_t c = 0; c < l1.cols; ++c) {
            const size_t at = static_cast<size_t>(r * l1.cols + c);
            const CGeRect box = TileRect(1, c, r);
            bool under = false;
            // Looks for the first triangle that meets the tile's box. Without one the slot stays
            // null and the colour function is not called for that tile.
            for (const TinTriangle& t : model.Trians()) {
                under = t.BoxMeets(box.xmin, box.ymin, box.xmax, box.ymax);
                if (under) break;
            }
            if (under) {
                std::unique_ptr<CWvDib> tile = NewTile();
                bool surface = false;
                if (tile) {
                    uint8_t* bits = tile->GetBits();
                    for (int32_t j = 0; j < kTileSide; ++j) {
                        uint8_t* row = bits + size_t(j) * tile->m_stride;
                        // Samples at pixel centres, row 0 at the bottom: with pixels of 0.5 the
                        // first sample lies 0.25 inside the edge.
                        const double y = box.ymin + (j + 0.5) * pixelSize;
                        for (int32_t i = 0; i < kTileSide; ++i) {
                            uint8_t rgb[3] = {0, 0, 0};
                            // One pixel with surface keeps the whole tile. Where the function
                            // returns false, whatever it left in rgb is stored, black if it wrote
                            // nothing.
                            if (colour(box.xmin + (i + 0.5) * pixelSize, y, rgb, user)) surface = true;
                            // Bitmap pixels are stored blue, green, red.
                            row[3 * i] = rgb[2];
                            row[3 * i + 1] = rgb[1];
                            row[3 * i + 2] = rgb[0];
                        }
                    }
                }
                if (surface) {
                    // The reductions must be made before the move below, which leaves tile null.
                    // One that fails stays null and is skipped when the upper levels are
                    // assembled.
                    half[at] = Reduce(*tile, 3);
                    ninth[at] = Reduce(*tile, 9);
                    l1.tiles[at] = std::move(tile);
                    any = true;
                }
            }
            // Steps for empty tiles too, so the count reaches the range set above.
            if (progress) progress->Step();
        }
    }
    // Levels 2 and 3 assemble the reductions of the level-1 tiles they cover.
    for (int k = 1; k < 3; ++k) {
        Level& lv = m_levels[k];
        const Level& below = m_levels[k - 1];
        lv.cols = CeilDiv(below.cols, 3);
        lv.rows = CeilDiv(below.rows, 3);
        lv.tiles.resize(static_cast<size_t>(lv.cols * lv.rows));
        // Both levels draw on level 1 directly, level 3 with 9 by 9 parts, so no picture is
        // reduced twice.
        const int64_t span = k == 1 ? 3 : 9;
        const int32_t side = k == 1 ? kReduced2 : kReduced3;
        const auto& parts = k == 1 ? half : ninth;
        for (int64_t r = 0; r < lv.rows; ++r) {
            for (int64_t c = 0; c < lv.cols; ++c) {
                std::unique_ptr<CWvDib> tile = NewTile();
                if (!tile) continue;
                for (int64_t j = 0; j < span; ++j) {
                    for (int64_t i = 0; i < span; ++i) {
                        const int64_t c1 = c * span + i, r1 = r * span + j;
                        // The last column or row may reach past the grid: with 10 columns, level-2
                        // column 3 spans columns 9 to 11 and only 9 exists.
                        if (c1 >= l1.cols || r1 >= l1.rows) continue;
                        const CWvDib* part = parts[static_cast<size_t>(r1 * l1.cols + c1)].get();
                        if (part && part->HasPixels()) {
                            Paste(*tile, *part, static_cast<int32_t>(i) * side, static_cast<int32_t>(j) * side);
                        }
                    }
                }
                lv.tiles[static_cast<size_t>(r * lv.cols + c)] = std::move(tile);
            }
        }
    }
    // No pixel had surface: the width and height are still the zeros Clear set.
    if (!any) return false;
    m_width = W;
    m_height = H;
    return true;
}

bool CTinTileSet::Write(const char16_t* path) const {
    if (!path || !path[0]) return false;
    IoFile f;
    if (!OpenReplacementOf(path, f)) return false;
    char tag[kTagSize + 1];
    std::snprintf(tag, sizeof tag, ">>BRI%04d", static_cast<int>(kFileVersion));
    // The length counts 16-bit units, not bytes. From here a failed step only turns ok false, so
    // control still reaches CommitReplacementOf, which gets the result.
    bool ok = WriteAll(f, tag, kTagSize) && WriteInt32(f, static_cast<int64_t>(m_text.size()));
    for (char16_t c : m_text) {
        uint8_t b[2] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)};
        ok = ok && WriteAll(f, b, 2);
    }
    uint8_t h[kHeaderSize] = {};
    SnapSetDoubleAt(h + 0, m_originX);
    SnapSetDoubleAt(h + 8, m_originY);
    SnapSetDoubleAt(h + 16, m_pixelSize);
    SnapSetDoubleAt(h + 24, m_fillDz);
    PutLeBytes(h + 32, static_cast<uint64_t>(m_width), 4);
    PutLeBytes(h + 36, static_cast<uint64_t>(m_height), 4);
    for (int k = 0; k < 3; ++k) {
        PutLeBytes(h + 40 + 8 * k, static_cast<uint64_t>(m_levels[k].cols), 4);
        PutLeBytes(h + 44 + 8 * k, static_cast<uint64_t>(m_levels[k].rows), 4);
    }
    h[64] = m_transparent ? 1 : 0;
    PutLeBytes(h + 65, m_transparentColour, 3);
    // Marks the tile records as compressed; Read chooses its branch by this byte.
    h[68] = 1;
    ok = ok && WriteAll(f, h, kHeaderSize);
    std::vector<uint8_t> packed(kCompressCapacity);
    for (const Level& level : m_levels) {
        for (const auto& tile : level.tiles) {
            if (!ok) break;
            if (!tile || !tile->HasPixels()) {
                // An empty slot is a single zero, so the records need no positions: a tile's place
                // follows from its order alone.
                ok = WriteInt32(f, 0);
                continue;
            }
            const uint32_t n = tile->GetImageSize();
            // Must be set afresh for each tile: compress2 takes the buffer's capacity in it and
            // returns the packed size in it. A tile that does not fit fails the write.
            uLongf length = static_cast<uLongf>(packed.size());
            if (compress2(packed.data(), &length, tile->GetBits(), n, 9) != Z_OK) {
                ok = false;
                break;
            }
            // The record is the unpacked size, the packed size and the packed bytes. Read accepts
            // only kTileBytes as the first.
            ok = WriteInt32(f, n) && WriteInt32(f, static_cast<int64_t>(length)) && WriteAll(f, packed.data(), length);
        }
    }
    return CommitReplacementOf(path, f, ok);
}

bool CTinTileSet::Read(const char16_t* path) {
    // Every failure empties the set: tiles of another file are never kept.
    auto fail = [&] {
        Clear();
        return false;
    };
    IoFile f;
    if (!OpenForReading(path, f)) return fail();
    char tag[kTagSize];
    // Compares the prefix without its terminator; the four digits after it are parsed below.
    if (!ReadAll(f, tag, kTagSize) || std::memcmp(tag, kTagPrefix, 5) != 0) return fail();
    int version = 0;
    for (int i = 5; i < 9; ++i) {
        if (tag[i] < '0' || tag[i] > '9') return fail();
        version = version * 10 + (tag[i] - '0');
    }
    if (version != kFileVersion) return fail();
    // What the file holds bounds every count.
    const int64_t fileSize = f.Size();

    // Needed before the text is read, since its characters are appended to m_text.
    Clear();
    m_version = version;
    int32_t textLength = 0;
    // The product is taken in 64 bits, so doubling a large length cannot overflow before it is
    // compared.
    if (!ReadInt32(f, textLength) || textLength < 0 || textLength > kMaxText ||
        int64_t(textLength) * 2 > fileSize) {
        return fail();
    }
    std::vector<uint8_t> text;
    if (!SizeBuffer(text, size_t(textLength) * 2) || !ReadAll(f, text.data(), text.size())) return fail();
    for (int32_t i = 0; i < textLength; ++i) m_text.push_back(static_cast<char16_t>(GetLeBytes(&text[size_t(2 * i)], 2)));

    uint8_t h[kHeaderSize];
    if (!ReadAll(f, h, kHeaderSize)) return fail();
    m_originX = SnapDoubleAt(h + 0);
    m_originY = SnapDoubleAt(h + 8);
    m_pixelSize = SnapDoubleAt(h + 16);
    m_fillDz = SnapDoubleAt(h + 24);
    m_width = static_cast<int32_t>(GetLeBytes(h + 32, 4));
    m_height = static_cast<int32_t>(GetLeBytes(h + 36, 4));
    int64_t cols[3], rows[3];
    for (int k = 0; k < 3; ++k) {
        // The cast to 32 bits with sign turns a count with the top bit set negative, and the check
        // below refuses it.
        cols[k] = static_cast<int32_t>(GetLeBytes(h + 40 + 8 * k, 4));
        rows[k] = static_cast<int32_t>(GetLeBytes(h + 44 + 8 * k, 4));
    }
    m_transparent = h[64] ? 1 : 0;
    m_transparentColour = static_cast<uint32_t>(GetLeBytes(h + 65, 3));
    const bool compressed = h[68] != 0;
    // The levels must be the ones a build makes, within what a set may hold,
    // and each tile record needs at least its four bytes.
    int64_t records = 0;
    for (int k = 0; k < 3; ++k) {
        if (cols[k] < 0 || rows[k] < 0) return fail();
        // Level 1 with 10 columns must be followed by 4 and then 2. Draw and TileRect depend on
        // this ratio of 3.
        if (k > 0 && (cols[k] != CeilDiv(cols[k - 1], 3) || rows[k] != CeilDiv(rows[k - 1], 3))) return fail();
        records += cols[k] * rows[k];
    }
    // What the tiles may unpack to is bounded before any is read.
    if (TileCount(cols[0], rows[0]) > kMaxSetTiles || records * 4 > int64_t(fileSize)) return fail();

    std::vector<uint8_t> packed;
    for (int k = 0; k < 3; ++k) {
        Level& level = m_levels[k];
        level.cols = cols[k];
        level.rows = rows[k];
        level.tiles.resize(static_cast<size_t>(cols[k] * rows[k]));
        for (auto& slot : level.tiles) {
            int32_t raw = 0;
            if (!ReadInt32(f, raw)) return fail();
            if (raw == 0) continue;
            // A tile is the bitmap's pixel rows, nothing else.
            if (raw != static_cast<int32_t>(kTileBytes)) return fail();
            // The bitmap is made only once its bytes are in.
            std::unique_ptr<CWvDib> tile;
            if (compressed) {
                int32_t m = 0;
                if (!ReadInt32(f, m) || m <= 0 || uint32_t(m) >= kCompressCapacity) return fail();
                if (!SizeBuffer(packed, static_cast<size_t>(m)) || !ReadAll(f, packed.data(), packed.size()))
                    return fail();
                tile = NewReadTile();
                if (!tile) return fail();
                // Passes the room for the output and returns the size unpacked. Data that ends
                // early can still give Z_OK, so the size is compared as well.
                uLongf length = kTileBytes;
                if (uncompress(tile->GetBits(), &length, packed.data(), static_cast<uLong>(m)) != Z_OK ||
                    length != kTileBytes) {
                    return fail();
                }
            } else {
                tile = NewReadTile();
                if (!tile || !ReadAll(f, tile->GetBits(), kTileBytes)) return fail();
            }
            // Tiles enter the set as they are read; if a later record fails, fail() drops them
            // all.
            slot = std::move(tile);
        }
    }
    if (!f.Close()) return fail();
    // Set only after everything has succeeded, so a set that failed to load has no file name.
    m_fileName = path;
    return true;
}

// Measures the view in level-1 tile areas. A view of 4 by 3 tiles gives 12 and so level 2, where
// it covers about 1.3 tiles; from 80 on, level 3 is used. The pixel size must not be zero, which
// Draw checks first.
int CTinTileSet::LevelFor(double viewWidth, double viewHeight) const {
    const double tile = kTileSide * m_pixelSize;
    const double r = (viewWidth * viewHeight) / (tile * tile);
    return r < 8.0 ? 1 : r < 80.0 ? 2 : 3;
}

int CTinTileSet::Draw(const CGeRect& view, TileFn draw, void* user) const {
    if (!draw || !(m_pixelSize > 0.0)) return 0;
    const int level = LevelFor(view.xmax - view.xmin, view.ymax - view.ymin);
    const Level& lv = GetLevel(level);
    int drawn = 0;
    for (int64_t r = 0; r < lv.rows; ++r) {
        for (int64_t c = 0; c < lv.cols; ++c) {
            const CWvDib* tile = lv.At(c, r);
            if (!tile) continue;
            const CGeRect box = TileRect(level, c, r);
            // The comparisons are strict, so a tile that only touches the edge of the view is
            // still drawn.
            if (box.xmax < view.xmin || box.xmin > view.xmax || box.ymax < view.ymin || box.ymin > view.ymax) continue;
            draw(*tile, box, level, user);
            ++drawn;
        }
    }
    // Returns the level used, or 0 when no tile of it met the view; another level is not tried.
    return drawn ? level : 0;
}
