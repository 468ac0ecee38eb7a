// CWvWinFont: the TrueType context of a font object. It opens a face through
// fontconfig and FreeType at a cell height of 10000 units and reads one
// character's outline at a time into fixed work buffers: points with
// on-curve flags (0 marks a quadratic control point) and contour sizes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CWvWinFont {
public:
    static constexpr int kCellHeight = 10000;
    static constexpr uint32_t kMaxPoints = 2000;
    static constexpr uint32_t kMaxContours = 200;

    struct OutlinePoint {
        int16_t x = 0;
        int16_t y = 0;
        uint8_t onCurve = 0;
    };

    CWvWinFont();
    ~CWvWinFont();
    CWvWinFont(const CWvWinFont&) = delete;
    CWvWinFont& operator=(const CWvWinFont&) = delete;

    // Opens the face: the file when fontFile names an existing file, else the
    // installed font fontconfig matches for the face name, weight and slant.
    // Reads the metrics and the cap height (highest point of "I").
    bool Open(const std::u16string& faceName, bool bold, bool italic,
              const std::u16string& fontFile = {});
    bool IsOpen() const { return m_face != nullptr; }
    // Reads the outline of a UTF-16 code unit into the work buffers; false
    // when the face lacks it or it exceeds the buffers.
    bool ReadOutline(uint16_t code);
    // True when the face maps the code to a glyph.
    bool HasChar(uint16_t code) const;
    // Loads fontconfig's configuration once; it is released at exit.
    static void InitFontconfig();
    // The file the face was opened from (UTF-8).
    const std::string& FilePath() const { return m_filePath; }

    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_internalLeading = 0;
    int32_t m_externalLeading = 0;
    double m_capHeight = kCellHeight;

    std::unique_ptr<uint16_t[]> m_contourSizes;
    std::unique_ptr<OutlinePoint[]> m_points;
    uint32_t m_pointCount = 0;
    uint32_t m_contourCount = 0;

    // Metrics of the last character read.
    int32_t m_rightExtent = 0;   // glyph origin x + black-box width
    int32_t m_cellIncX = 0;      // absolute advance
    int32_t m_originY = 0;
    int32_t m_blackBoxX = 0;
    int32_t m_blackBoxY = 0;

private:
    struct Face;
    Face* m_face = nullptr;
    std::string m_filePath;
};
