// FreeType faces of the plot, opened once per process on first use.
#include "plot/glyph_outlines.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "sys/faces.h"

namespace plot {
namespace {

struct Faces {
    FT_Library library = nullptr;
    FT_Face faces[3] = {};

    Faces() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return;
        }
        const std::string files[3] = {os::FaceFile(os::FaceKind::Sans, false, false),
                                      os::FaceFile(os::FaceKind::Serif, false, false),
                                      os::FaceFile(os::FaceKind::Serif, false, true)};
        for (int i = 0; i < 3; ++i)
            if (FT_New_Face(library, files[i].c_str(), 0, &faces[i]) != 0) faces[i] = nullptr;
    }
    ~Faces() {
        for (FT_Face f : faces)
            if (f) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
};

Faces& AllFaces() {
    static Faces faces;
    return faces;
}

// The face and glyph index that draw the character: the asked face, else Sans.
bool Find(Face face, char32_t code, FT_Face* out, FT_UInt* index) {
    Faces& all = AllFaces();
    for (FT_Face f : {all.faces[int(face)], all.faces[int(Face::Sans)]}) {
        if (!f) continue;
        const FT_UInt i = FT_Get_Char_Index(f, code);
        if (i != 0 && FT_Load_Glyph(f, i, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
            f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            *out = f;
            *index = i;
            return true;
        }
    }
    return false;
}

struct PathSink {
    std::string* out;
    double x, y, sx, sy;  // sx, sy: page units per font unit

    void Point(const FT_Vector* v) {
        AppendNumber(*out, x + v->x * sx);
        *out += ' ';
        AppendNumber(*out, y - v->y * sy);
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<PathSink*>(user);
    *sink->out += 'M';
    sink->Point(to);
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<PathSink*>(user);
    *sink->out += 'L';
    sink->Point(to);
    return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* sink = static_cast<PathSink*>(user);
    *sink->out += 'Q';
    sink->Point(control);
    *sink->out += ' ';
    sink->Point(to);
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* sink = static_cast<PathSink*>(user);
    *sink->out += 'C';
    sink->Point(c1);
    *sink->out += ' ';
    sink->Point(c2);
    *sink->out += ' ';
    sink->Point(to);
    return 0;
}

}  // namespace

GlyphMetrics MeasureGlyph(Face face, char32_t code) {
    GlyphMetrics m;
    FT_Face f = nullptr;
    FT_UInt index = 0;
    if (!Find(face, code, &f, &index)) return m;
    const double em = f->units_per_EM;
    FT_BBox box;
    FT_Outline_Get_CBox(&f->glyph->outline, &box);
    m.advance = f->glyph->metrics.horiAdvance / em;
    if (f->glyph->outline.n_points > 0) {
        m.xMin = box.xMin / em;
        m.yMin = box.yMin / em;
        m.xMax = box.xMax / em;
        m.yMax = box.yMax / em;
    }
    m.present = true;
    return m;
}

void AppendGlyphPath(std::string& out, Face face, char32_t code, double x, double y, double sx, double sy) {
    FT_Face f = nullptr;
    FT_UInt index = 0;
    if (!Find(face, code, &f, &index)) return;
    const double em = f->units_per_EM;
    PathSink sink{&out, x, y, sx / em, sy / em};
    FT_Outline_Funcs funcs = {};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    FT_Outline_Decompose(&f->glyph->outline, &funcs, &sink);
    if (f->glyph->outline.n_contours > 0) out += 'Z';
}

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0;
    value = std::round(value * 10.0) / 10.0;
    if (value == 0) value = 0;  // no "-0"
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    std::string_view s(text, size_t(result.ptr - text));
    if (s.size() > 2 && s.substr(s.size() - 2) == ".0") s.remove_suffix(2);
    out += s;
}

}  // namespace plot
