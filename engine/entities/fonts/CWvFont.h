// CWvFont: a font object of the engine. It is either a stroke font read from
// a KTFONT02 image (memory, or a .drf file with glyphs read at once or on
// demand) or a TrueType font whose glyph outlines are read and cached one
// character at a time. Both give CWvGlyph records in text heights; the
// layout operations place one glyph at a time as strokes.
//
// KTFONT02 image, little-endian: a 100-byte header ("KTFONT", two version
// digits "00".."02", name at 8, glyph count at 56, units at 58, flags at 60,
// data offset at 64, point format at 68), an index of 6-byte entries sorted by
// code (u16 code, u32 offset from the data offset), then the glyph records.
// Every offset and count is checked against the size of the image or file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/CWvObject.h"
#include "support/IoFile.h"
#include "entities/fonts/CWvGlyph.h"
#include "entities/fonts/CWvTextParams.h"
#include "entities/fonts/CWvWinFont.h"

class CGePolyline;

class CWvFont : public CWvObject {
public:
    static constexpr uint16_t kTag = 3241;
    static constexpr size_t kHeaderSize = 100;
    static constexpr size_t kIndexEntrySize = 6;
    static constexpr size_t kNameCapacity = 64;
    static constexpr size_t kPathCapacity = 256;
    static constexpr int kHeaderNameChars = 30;
    static constexpr int kGlyphNameChars = 59;
    static constexpr int kTableNameChars = 62;

    struct IndexEntry {
        uint16_t code = 0;
        uint32_t offset = 0;              // absolute offset of the glyph record
        std::unique_ptr<CWvGlyph> glyph;  // none while not read
    };

    explicit CWvFont(uint64_t id = 0);
    ~CWvFont() override;

    void Clear();
    // Loads a stroke font image of size bytes; a damaged image is refused.
    bool LoadFromMemory(const uint8_t* image, size_t size);
    bool LoadFromMemory(std::span<const uint8_t> image) {
        return LoadFromMemory(image.data(), image.size());
    }
    // Loads a .drf file; without loadAll the file stays open and glyphs are
    // read when first asked for.
    bool LoadFromFile(const std::u16string& path, bool loadAll);
    // Opens a TrueType font by face name (weight and slant from the bold and
    // italic flags); path is kept as the font's path and, when it names an
    // existing file, that file is opened.
    bool LoadWinFont(const std::u16string& faceName, const char16_t* path);
    bool CopyFrom(const CWvFont& source);
    // The glyph of a code unit; with placeholder the missing-character box
    // in place of none.
    const CWvGlyph* GetGlyph(uint16_t code, bool placeholder);
    // Reads index entry i's glyph from record (the bytes from the record to
    // the end of the image), or from the open file when record is empty.
    bool LoadGlyph(size_t i, std::span<const uint8_t> record = {});

    // Layout of one glyph (see CWvTextParams); contour operations fail for a
    // contour index at or beyond the glyph's contour count.
    static bool BuildTextStrokes(const CWvGlyph& glyph, const CWvTextParams& params, uint32_t contour,
                                 std::vector<CGePoint>& out, int quality);
    static void AddTextToDispBuffer(const CWvGlyph& glyph, const CWvTextParams& params,
                                    CWvDispTarget& target, uint32_t kindFlags, int quality);
    static bool TextToPolylines(const CWvGlyph& glyph, const CWvTextParams& params, uint32_t contour,
                                CGePolyline& out, int quality);
    static bool ContourToRawPolyline(const CWvGlyph& glyph, const CWvTextParams& params,
                                     uint32_t contour, CGePolyline& out);
    // Moves the base point past one glyph.
    static void AdvanceBase(const CWvGlyph& glyph, CWvTextParams& params);

    const std::vector<IndexEntry>& Index() const { return m_index; }
    bool IsFileOpen() const { return m_file.IsOpen(); }

    std::u16string m_name;
    std::u16string m_path;
    uint8_t m_outline = 0;
    uint8_t m_pointFlags = 0;
    uint8_t m_winFont = 0;
    uint8_t m_bold = 0;
    uint8_t m_italic = 0;
    double m_fixedAdvance = 0.0;
    uint32_t m_glyphCount = 0;
    int m_version = 0;
    double m_units = 1.0;

private:
    struct Header;
    bool ParseHeader(const uint8_t* bytes, Header& out);
    void ApplyHeader(const Header& header);
    bool ReadGlyphFromFile(IndexEntry& entry);
    bool ParseGlyph(const uint8_t* record, size_t available, std::unique_ptr<CWvGlyph>& out) const;
    const CWvGlyph* ApplyFixedAdvance(CWvGlyph* glyph) const;
    void SetPlaceholder(bool innerBox) { m_placeholder.SetMissingBox(innerBox); }

    IoFile m_file;
    uint64_t m_fileSize = 0;
    std::vector<IndexEntry> m_index;
    std::vector<std::unique_ptr<CWvGlyph>> m_winCache;  // 65536 slots for TrueType fonts
    std::unique_ptr<CWvWinFont> m_winContext;
    CWvGlyph m_placeholder;
};

// The font name in a font file's header without loading it; false when the
// file cannot be opened or is shorter than the header. The magic is not checked.
bool ReadFontFileName(const std::u16string& path, std::u16string& out);
