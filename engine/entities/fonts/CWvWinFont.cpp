// TrueType outlines through FreeType. A face is found by its family's name
// (or opened from a given file), scaled so that its cell (ascent + descent) is
// 10000 units, and each outline is turned into contours of integer points
// whose flag is 0 for a quadratic control point and 1 otherwise.
#include "entities/fonts/CWvWinFont.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "base/TextHelpers.h"
#include "sys/faces.h"

namespace {

FT_Library FreeTypeLibrary() {
    // One library serves all faces and is made at first use. A failed start is kept as null, so
    // every later Open fails too.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

std::string ToUtf8(const std::u16string& text) {
    // A UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair takes 4 for two units); the
    // extra byte is for the terminator.
    std::string out(text.size() * 3 + 1, '\0');
    const int n = WideToUtf8(text.c_str(), out.data(), out.size());
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The installed file of a face name, weight and slant: a font whose family is
// the name itself, else the DejaVu face the name stands for (sys/faces.h),
// never the font fontconfig substitutes for a name it lacks, so that a
// drawing's text looks the same on every machine without that font.
std::string MatchFontFile(const std::string& family, bool bold, bool italic) {
    CWvWinFont::InitFontconfig();
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Both substitutions must come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* path = nullptr;
        FcChar8* matched = nullptr;
        // FcFontMatch returns the nearest font even for an unknown family, so the result counts
        // only if its first family name equals the requested one, ignoring case.
        if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
            strcasecmp(reinterpret_cast<const char*>(matched), family.c_str()) == 0 &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            // The string belongs to match, so it is copied before the pattern is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (file.empty()) file = os::FaceFile(os::FaceKindOf(std::string_view(family)), bold, italic);
    return file;
}

}  // namespace

void CWvWinFont::InitFontconfig() {
    static const bool done = [] {
        FcInit();
        std::atexit(FcFini);
        return true;
    }();
    (void)done;
}

struct CWvWinFont::Face {
    FT_Face face = nullptr;
    double scale = 1.0;  // font units to cell units
};

// The work buffers are allocated once at full size, and each ReadOutline reuses them.
CWvWinFont::CWvWinFont()
    : m_contourSizes(new uint16_t[kMaxContours]()), m_points(new OutlinePoint[kMaxPoints]()) {}

CWvWinFont::~CWvWinFont() {
    if (m_face) {
        FT_Done_Face(m_face->face);
        delete m_face;
    }
}

bool CWvWinFont::Open(const std::u16string& faceName, bool bold, bool italic,
                      const std::u16string& fontFile) {
    // The former face is closed first, so a failed Open leaves the object closed.
    if (m_face) {
        FT_Done_Face(m_face->face);
        delete m_face;
        m_face = nullptr;
    }
    FT_Library library = FreeTypeLibrary();
    if (!library) return false;
    std::string path = ToUtf8(fontFile);
    // The name is used only when fontFile is not a regular file. A file that exists but cannot be
    // opened as a font makes Open fail, with no fallback to the name.
    if (!IsRegularFile(path)) {
        // The face name is cut to 31 characters, as a font request holds.
        path = MatchFontFile(ToUtf8(faceName.substr(0, 31)), bold, italic);
    }
    FT_Face face = nullptr;
    if (path.empty() || FT_New_Face(library, path.c_str(), 0, &face) != 0) return false;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return false;
    }
    int32_t ascent = face->ascender;
    // FreeType gives the descender as negative below the base line, so it is negated to a positive
    // depth.
    int32_t descent = -face->descender;
    // The Windows ascent and descent of the OS/2 table take precedence as the cell; the face's own
    // values serve when the table is absent or both are zero.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    // Guards the division below, as a cell without height has no scale.
    if (ascent + descent <= 0) {
        FT_Done_Face(face);
        return false;
    }
    // An ascent of 1900 and a descent of 500 give a scale of 10000 / 2400, about 4.17 cell units
    // per font unit.
    m_face = new Face{face, static_cast<double>(kCellHeight) / (ascent + descent)};
    m_filePath = path;
    m_ascent = static_cast<int32_t>(std::lround(ascent * m_face->scale));
    // Taken as the remainder rather than rounded by itself, so ascent and descent add up to
    // exactly kCellHeight: 7917 and 2083 in the example above.
    m_descent = kCellHeight - m_ascent;
    m_internalLeading = static_cast<int32_t>(
        std::lround(kCellHeight - face->units_per_EM * m_face->scale));
    // The gap uses the face's own ascender and descender, even when the cell came from the OS/2
    // table; a negative gap counts as 0.
    const int32_t lineGap = face->height - (face->ascender - face->descender);
    m_externalLeading = static_cast<int32_t>(std::lround(std::max(0, lineGap) * m_face->scale));

    // ReadOutline needs m_face and its scale, so this comes last. It leaves the outline of "I" in
    // the work buffers. A top of 0 is replaced because glyph building divides by the cap height.
    if (ReadOutline(u'I')) {
        int32_t top = 0;
        for (uint32_t i = 0; i < m_pointCount; ++i) top = std::max<int32_t>(top, m_points[i].y);
        m_capHeight = top == 0 ? kCellHeight : top;
    }
    return true;
}

bool CWvWinFont::HasChar(uint16_t code) const {
    return m_face && FT_Get_Char_Index(m_face->face, code) != 0;
}

// Use the buffers and metrics only after a true result: a failure midway has already overwritten
// some of them, while the counts are still those of the previous character. A character without
// contours, such as a space, succeeds with both counts 0.
bool CWvWinFont::ReadOutline(uint16_t code) {
    if (!m_face) return false;
    FT_Face face = m_face->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 is the face's missing-glyph entry, so it counts as not found.
    if (index == 0) return false;
    // FT_LOAD_NO_SCALE keeps the coordinates in font units, which toCell relies on.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    const double scale = m_face->scale;
    // Truncation goes towards zero, so 100.9 becomes 100 and -100.9 becomes -100.
    auto toCell = [scale](FT_Pos v) { return static_cast<int32_t>(std::trunc(v * scale)); };
    const FT_Outline& outline = face->glyph->outline;
    FT_BBox box{};
    // The control box encloses the control points as well, so it can be larger than the visible
    // ink.
    FT_Outline_Get_CBox(&outline, &box);
    if (outline.n_points == 0) box = {};
    m_blackBoxX = toCell(box.xMax - box.xMin);
    m_blackBoxY = toCell(box.yMax - box.yMin);
    m_rightExtent = toCell(box.xMin) + m_blackBoxX;
    m_originY = toCell(box.yMax);
    m_cellIncX = std::abs(toCell(face->glyph->metrics.horiAdvance));

    uint32_t points = 0;
    uint32_t contours = 0;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        // FreeType stores the index of each contour's last point, so the next contour starts one
        // after it.
        const int last = outline.contours[c];
        const int n = last - first + 1;
        auto point = [&](int i) {
            // The double modulo wraps any index into the contour: with n = 4, 4 becomes 0 and -1
            // becomes 3.
            const FT_Vector& v = outline.points[first + (i % n + n) % n];
            return std::pair<int32_t, int32_t>{toCell(v.x), toCell(v.y)};
        };
        auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[first + (i % n + n) % n]); };
        // A contour starts on the outline: at its first on-curve point, or
        // at the midpoint of the first two controls when it has none.
        int start = -1;
        for (int i = 0; i < n; ++i) {
            if (tag(i) == FT_CURVE_TAG_ON) {
                start = i;
                break;
            }
        }
        std::pair<int32_t, int32_t> startPoint;
        int walkFrom = 0;
        int walkCount = n;
        if (start >= 0) {
            startPoint = point(start);
            // With n = 5 and start = 2, the walk visits 3, 4, 5, 6, which wrap to points 3, 4, 0,
            // 1.
            walkFrom = start + 1;
            walkCount = n - 1;
        } else {
            // Points 0 and n - 1 are neighbours across the closure, and TrueType implies an
            // on-curve point midway between two adjacent controls. All n points are then walked
            // from 0.
            const auto a = point(0);
            const auto b = point(n - 1);
            startPoint = {(a.first + b.first) / 2, (a.second + b.second) / 2};
        }
        const uint32_t contourStart = points;
        // Drops a point equal to the one before it in the same contour, which counts as success.
        // It fails when the buffer is full or a coordinate does not fit 16 bits, and that makes
        // the whole read fail.
        auto add = [&](std::pair<int32_t, int32_t> p, uint8_t on) {
            if (points > contourStart && m_points[points - 1].x == p.first &&
                m_points[points - 1].y == p.second) {
                return true;
            }
            if (points >= kMaxPoints || p.first < INT16_MIN || p.first > INT16_MAX ||
                p.second < INT16_MIN || p.second > INT16_MAX) {
                return false;
            }
            m_points[points++] = {static_cast<int16_t>(p.first), static_cast<int16_t>(p.second), on};
            return true;
        };
        if (!add(startPoint, 1)) return false;
        for (int k = 0; k < walkCount; ++k) {
            const int i = walkFrom + k;
            // Successive control points are stored as they come, without the implied points
            // between them, so a reader must allow for several 0 flags in a row.
            if (!add(point(i), tag(i) == FT_CURVE_TAG_CONIC ? 0 : 1)) return false;
        }
        // The contour closes back at its start point.
        if (!add(startPoint, 1)) return false;
        const uint32_t size = points - contourStart;
        // A contour whose points all fall together in cell units keeps only its start point;
        // resetting points discards it.
        if (size < 2) {
            points = contourStart;
        } else {
            if (contours >= kMaxContours) return false;
            // The cast cannot lose anything, since a size is at most kMaxPoints, 2000.
            m_contourSizes[contours++] = static_cast<uint16_t>(size);
        }
        first = last + 1;
    }
    // The counts are set only once every contour has fitted.
    m_pointCount = points;
    m_contourCount = contours;
    return true;
}
