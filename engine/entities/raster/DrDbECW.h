// DrDbECW: a large geo-referenced picture in an ECW or JPEG 2000 file, shown
// by asking the ECW reader library, at every paint, for just the cells that
// lie in the window at the size they have on screen. The entity keeps the
// file's path, place and information; it cannot be copied or transformed,
// since the file places the picture.
#pragma once

#include <cstdint>

#include "core/surface.h"
#include "database/entity/DrDbEntity.h"

namespace os {
class Dc;
}  // namespace os

template <class E>
struct DrPropEntry;

class DrDbECW : public DrDbBoundedEntity {
public:
    static constexpr size_t kPathLength = 255;
    static constexpr size_t kTextLength = 15;
    // The largest pixel buffer a paint reads into (sides and pixels as the
    // device's DIB transfers take them).
    static constexpr int32_t kMaxOutputSide = os::Surface::kMaxSide;
    static constexpr int64_t kMaxOutputPixels = os::Surface::kMaxPixels;

    DrDbECW(DrDbBlock* block, uint64_t id);
    ~DrDbECW() override;
    static DrDbECW* Create(DrDbBlock* block) { return new DrDbECW(block, 0); }

    // Opens path through the library (or takes view) and places the picture
    // from the file's information; false when the file cannot be opened or
    // its information cannot be had.
    bool OpenView(const char16_t* path, void* view);
    bool HasView() const { return m_view != nullptr; }
    void* GetView() const { return m_view; }

    const char16_t* GetPath() const { return m_path; }
    double GetLeft() const { return m_left; }
    double GetBottom() const { return m_bottom; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    bool GetBorder() const { return m_border != 0; }
    bool SetBorder(bool on);
    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetBands() const { return m_bands; }
    double GetPixelSizeX() const { return m_columns ? m_width / m_columns : 0.0; }
    double GetPixelSizeY() const { return m_rows ? m_height / m_rows : 0.0; }
    const char16_t* GetDatum() const { return m_datum; }
    const char16_t* GetProjection() const { return m_projection; }
    // Left bottom, left top, right top, right bottom.
    void GetFrame(CGePoint out[4]) const;

    // Draws the cells of the view that lie in clip (device pixels, edges
    // inclusive; null: the target) into the target whose lower-left device
    // pixel is (x, bottom); false when nothing was drawn.
    static bool DrawView(void* view, os::Dc* dc, const int32_t* clip, int32_t x, int32_t bottom, int32_t width,
                         int32_t height, int32_t columns, int32_t rows);
    // Reads cells c0..c1 x r0..r1 at most wantWidth x wantHeight into a
    // bottom-up 24-bit buffer of wantHeight rows of stride bytes; the lines
    // fill its bottom rows. outWidth and outHeight receive the size read.
    static bool ReadWindow(void* view, uint32_t c0, uint32_t r0, uint32_t c1, uint32_t r1, uint32_t wantWidth,
                           uint32_t wantHeight, uint32_t stride, uint8_t* pixels, uint32_t& outWidth,
                           uint32_t& outHeight);

    const char16_t* GetTypeName() const override { return u"ECW image"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext&) override { return nullptr; }
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return 0; }
    void GetGeometry(uint8_t*) const override {}
    void SetGeometry(const uint8_t*) override {}
    bool GetGripPoint(int index, DrGrip& grip) override;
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

private:
    static const DrPropEntry<DrDbECW> kProps[];
    void ClearFileInfo();
    void CloseView();

    void* m_view = nullptr;
    char16_t m_path[kPathLength + 1] = {};
    double m_left = 0.0;
    double m_bottom = 0.0;
    double m_width = 1.0;
    double m_height = 1.0;
    uint8_t m_border = 1;
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_cellX = 0.0;
    double m_cellY = 0.0;
    int32_t m_cellUnits = 0;
    char16_t m_datum[kTextLength + 1] = {};
    char16_t m_projection[kTextLength + 1] = {};
    int32_t m_compression = 0;
    int32_t m_bands = 0;
};

void RegisterEcwClass();
