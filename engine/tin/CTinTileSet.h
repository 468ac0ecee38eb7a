// CTinTileSet: the colour filling of the terrain model as raster tiles. The
// model's extents are cut into square tiles of 1350 x 1350 pixels at a chosen
// pixel size (level 1); levels 2 and 3 assemble reductions of 3 x 3 and 9 x 9
// level-1 tiles. A CAD window owns one set, draws the level that suits its
// zoom and keeps the set in a tiles file beside the model file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/CGeRect.h"

class CWvDib;

// The progress a build reports: the number of level-1 tiles, then one step
// per tile.
class TinTileProgress {
public:
    virtual ~TinTileProgress() = default;
    virtual void SetRange(int64_t tiles) = 0;
    virtual void Step() = 0;
};

class CTinTileSet {
public:
    static constexpr int32_t kTileSide = 1350;
    static constexpr int32_t kTileStride = 4052;  // 1350 pixels of 3 bytes, padded to 4
    static constexpr uint32_t kTileBytes = uint32_t(kTileSide) * kTileStride;
    // The compression buffer; a stored tile's compressed size stays below it.
    static constexpr uint32_t kCompressCapacity = 5472900;
    static constexpr int32_t kFileVersion = 1;
    // Most pixel bytes the tiles of a set hold together, all three levels
    // counted (a build makes every level-2 and level-3 tile): builds and
    // files whose columns and rows could need more are refused before any
    // tile is made or unpacked.
    static constexpr uint64_t kMaxSetBytes = uint64_t(1) << 30;
    static constexpr int64_t kMaxSetTiles = int64_t(kMaxSetBytes / kTileBytes);
    // Longest free text of a tiles file, in UTF-16 units.
    static constexpr int32_t kMaxText = 65535;

    // The colour of the surface at a world position: red, green, blue; false
    // when the position is not on the surface.
    using ColourFn = bool (*)(double x, double y, uint8_t rgb[3], void* user);
    // Draws one tile into its world rectangle.
    using TileFn = void (*)(const CWvDib& tile, const CGeRect& world, int level, void* user);

    struct Level {
        std::vector<std::unique_ptr<CWvDib>> tiles;  // row by row from the origin; null or no pixels: empty
        int64_t cols = 0;
        int64_t rows = 0;
        const CWvDib* At(int64_t c, int64_t r) const;
    };

    CTinTileSet();
    ~CTinTileSet();
    CTinTileSet(const CTinTileSet&) = delete;
    CTinTileSet& operator=(const CTinTileSet&) = delete;

    // Builds the tiles over the rectangle (the model's x, y extents) from the
    // engine's model; true when a level-1 tile received a pixel of the
    // surface.
    bool Build(const CGeRect& rect, double pixelSize, TinTileProgress* progress, ColourFn colour, void* user);
    // False when the file cannot be written whole (an old file then stays).
    bool Write(const char16_t* path) const;
    // True when the file was read whole; a failed read leaves the set empty.
    bool Read(const char16_t* path);
    // Draws the tiles of one level that meet the view; returns the level
    // (0 when nothing was drawn).
    int Draw(const CGeRect& view, TileFn draw, void* user) const;
    void Clear();

    // The tiles of all three levels of a set of these level-1 columns and
    // rows (both at most INT32_MAX).
    static int64_t TileCount(int64_t cols, int64_t rows);

    // The level Draw takes for a view of that size.
    int LevelFor(double viewWidth, double viewHeight) const;
    const Level& GetLevel(int level) const { return m_levels[level < 1 ? 0 : level > 3 ? 2 : level - 1]; }
    // World rectangle of tile (c, r) of a level.
    CGeRect TileRect(int level, int64_t c, int64_t r) const;

    std::u16string m_fileName;
    int32_t m_version = 0;
    std::u16string m_text;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_pixelSize = 0.0;
    int64_t m_width = 0;
    int64_t m_height = 0;
    uint8_t m_transparent = 1;
    uint32_t m_transparentColour = 0;
    double m_fillDz = 0.0;

private:
    std::unique_ptr<CWvDib> NewTile() const;
    std::unique_ptr<CWvDib> NewReadTile() const;
    Level m_levels[3];
};
