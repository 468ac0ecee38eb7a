// DrDbImage: one record of a drawing's image table. It owns one CWvDib
// picture, which image references show, and stores it in the drawing file
// as a path (linked), a zlib-compressed BMP image (embedded) or a size and
// depth (created by the program).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "database/tables/DrDbTableRecord.h"
#include "entities/raster/CWvDib.h"

enum DrImageFlag : uint32_t {
    kImageFound = 0x1,
    kImageLoaded = 0x2,
    kImageEmbedded = 0x10,
    kImageCreated = 0x20,
    kImageChanged = 0x80,
};

class DrDbImage : public DrDbTableRecord {
public:
    static constexpr size_t kPathCapacity = 256;  // 255 characters
    static constexpr int kCompressionLevel = 7;
    // Files of these versions carry one byte and one int32 after the record.
    static constexpr int32_t kFirstLegacyVersion = 61;
    static constexpr int32_t kLastLegacyVersion = 64;

    // A linked picture named by path (may be null); no picture yet.
    DrDbImage(DrDrawing* drawing, const char16_t* path);
    // A blank picture made by the program.
    DrDbImage(DrDrawing* drawing, int32_t width, int32_t height, int32_t bitCount, const void* pixels, bool topDown);
    // A deep copy of bitmap (may be null).
    DrDbImage(DrDrawing* drawing, const CWvDib* bitmap);
    // A picture decoded from a BMP file image of length bytes.
    DrDbImage(DrDrawing* drawing, const void* bmpImage, size_t length);
    ~DrDbImage() override;

    void OnRename(const char16_t* name) override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    bool IsStandard() const override { return false; }
    bool GetPropValue(int id, DrPropValue& value) override;
    bool SetPropValue(int id, const DrPropValue& value) override;

    // Reloads a linked picture: found along the engine's search path (the
    // drawing's folder as the extra one), its path then the full path found.
    // A created or embedded record reads nothing. True when the record has
    // pixels afterwards.
    bool LoadFile();
    // The record found by its id in its drawing's image table becomes
    // current; true when that is this record.
    bool MakeCurrent();
    bool IsCurrent() const;
    bool Unload();
    bool SetFromDib(const CWvDib& bitmap);
    void SetEmbedded(bool on);
    void SetChanged(bool on);
    void SetPath(const char16_t* path);
    void CopyFrom(const DrDbImage& other);

    bool HasFlag(uint32_t flag) const { return (GetFlags() & flag) != 0; }
    const char16_t* GetPath() const { return m_path; }
    CWvDib* GetDib() const { return m_dib.get(); }
    int32_t GetStoredWidth() const { return m_storedWidth; }
    int32_t GetStoredHeight() const { return m_storedHeight; }

    // Palette entries of 1-, 4- and 8-bit pictures and pixels of 8- and
    // 24-bit pictures; rows in buffer order. False without a picture, for
    // other depths and for indices outside the picture.
    bool GetPalColor(int i, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    bool SetPalColor(int i, uint8_t red, uint8_t green, uint8_t blue);
    bool GetPixelI(int x, int y, uint8_t& value) const;
    bool SetPixelI(int x, int y, uint8_t value);
    bool GetPixelRGB(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    bool SetPixelRGB(int x, int y, uint8_t red, uint8_t green, uint8_t blue);

private:
    void SetFlag(uint32_t flag, bool on) { SetFlags(on ? GetFlags() | flag : GetFlags() & ~flag); }
    // The byte of pixel (x, y) of a picture of bitCount bits, or null.
    uint8_t* PixelAt(int x, int y, int bitCount) const;
    bool NameTakenInTable(const char16_t* name) const;
    bool ReadEmbedded(CWvStream& stream);

    char16_t m_path[kPathCapacity] = {};
    std::unique_ptr<CWvDib> m_dib;
    int32_t m_storedWidth = 0;
    int32_t m_storedHeight = 0;
};
