// The import of a DXF file through the engine's C interface. The records
// model space's entities refer to are made first, in the order the file
// lists them; while the file is read, each entity of model space is made as
// soon as the reader has it, up to the first that needs what the file gives
// after the entities (a multiline's style, an image's file), and the records
// are checked after the read for having stayed as they were when the first
// entity was made.
#include "DxfImport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DxfReader.h"
#include "support/PathBytes.h"
#include "support/TextForms.h"

namespace dxf {

ImportOptions& PluginOptions() {
    static ImportOptions options;
    return options;
}

}  // namespace dxf

namespace {

using dxf::kMessageCapacity;

constexpr double kPi = 3.14159265358979323846;
// The paper a layout takes when the file gives no size.
constexpr int32_t kPaperA4 = 5;
// Property ids of the records and entities the import fills beyond those
// DraftelCore.h names.
constexpr int32_t kPropDrawingLtScale = 3053;  // of new entities
constexpr int32_t kPropLayerLinetype = 4111;
constexpr int32_t kPropLayerWeight = 4112;
constexpr int32_t kPropLinetypeScale = 4146;
constexpr int32_t kPropMlStyleFlags = 4282;  // to 4286: joints, start line, start arc, end line, end arc
constexpr int32_t kPropMlStyleLines = 4287;
constexpr int32_t kPropMlineStyle = 5351;
constexpr int32_t kPropMlineJustification = 5352;
constexpr int32_t kPropMlineScale = 5353;
constexpr int32_t kPropColourByLayer = 5006;  // of an entity
constexpr int32_t kPropHidden = 5028;
constexpr int32_t kPropMTextOblique = 5461;
// The engine's text slant at most, either way (70 degrees), and its width
// factors.
constexpr double kMaxOblique = 70 * kPi / 180;
constexpr double kMinWidthFactor = 0.05, kMaxWidthFactor = 20;
// The engine's linetype scales and widths (thousandths of a millimetre).
constexpr double kMinLtScale = 0.001, kMaxLtScale = 1000;
constexpr int32_t kMaxWidth = 32500;

std::u16string Utf16(const std::string& s) { return Utf8ToWide(s); }

std::string Utf8(const char16_t* s) { return s ? WideToUtf8String(s) : std::string(); }

void CopyMessage(char16_t* out, const std::string& message) {
    if (!out) return;
    const std::u16string text = Utf16(message);
    const size_t n = std::min(text.size(), kMessageCapacity - 1);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
}

// A DXF colour that is the engine's "ByLayer".
bool IsByLayer(int32_t index, int32_t rgb) { return rgb < 0 && (index == dxf::kByLayer || index < 0 || index > 256); }

// The engine's colour text of a DXF colour.
std::u16string ColourText(int32_t index, int32_t rgb) {
    if (rgb >= 0)
        return Utf16(std::to_string((rgb >> 16) & 255) + "," + std::to_string((rgb >> 8) & 255) + "," +
                     std::to_string(rgb & 255));
    if (IsByLayer(index, rgb)) return u"ByLayer";
    if (index == dxf::kByBlock) return u"ByBlock";
    return Utf16(std::to_string(index));
}

DrHandle FindOrAddLayer(DrHandle drawing, const std::string& name, const std::u16string& colour) {
    const std::u16string wide = Utf16(name.empty() ? "0" : name);
    if (DrHandle layer = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, wide.c_str())) return layer;
    return drDrwAddLayer(drawing, wide.c_str(), colour.c_str(), nullptr, -3);
}

// Names compared as DXF compares them: without case.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return dxf::AsciiUpper(x) == dxf::AsciiUpper(y); });
}

// A number of a definition text, the same in every locale.
std::string NumberText(double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

// The engine's width of a DXF lineweight (hundredths of a millimetre, or by
// layer, by block, default).
int32_t EngineWidth(int32_t weight) {
    if (weight < 0) return weight >= dxf::kWeightDefault ? weight : dxf::kWeightByLayer;
    return weight > kMaxWidth / 10 ? kMaxWidth : weight * 10;
}

// The drawing's records of the file's linetypes (index for index) and
// multiline styles (by name), made as the import needs them.
struct Records {
    DrHandle drawing = nullptr;
    std::vector<DrHandle> linetypes;
    std::map<std::string, DrHandle> mlineStyles;
    std::map<std::string, DrHandle> images;  // by file
    // Entities the engine would not make (a circle without a radius, a
    // text it refuses), by kind, for the load's message.
    std::map<std::string, uint64_t> refused;
    std::string folder;  // of the DXF file, for images named relative to it
    // What a new line comes with, the drawing's current layer and whether its
    // colour is by layer, read off the first line made (the import changes
    // neither): putting the same again would change nothing.
    struct {
        bool known = false;
        DrHandle layer = nullptr;
        bool byLayer = false;
    } newLine;

    // The linetype of an index, or the standard ByLayer and ByBlock.
    DrHandle Linetype(int32_t index) const {
        if (index == dxf::kLinetypeByBlock) return drDrwGetObjectByName(drawing, DR_TABLE_LINETYPE, u"ByBlock");
        if (index < 0 || size_t(index) >= linetypes.size()) return nullptr;
        return linetypes[size_t(index)];
    }
};

// The file's linetypes: its pattern as the engine's definition text ("A,"
// and the element lengths), scaled by $LTSCALE; a name the drawing has
// already (Continuous and the other standard ones) is the drawing's record.
void AddLinetypes(Records& records, const dxf::Document& doc) {
    for (const dxf::Linetype& linetype : doc.linetypes) {
        const std::u16string name = Utf16(linetype.name);
        DrHandle record = drDrwGetObjectByName(records.drawing, DR_TABLE_LINETYPE, name.c_str());
        if (!record) {
            std::string definition;
            if (!linetype.pattern.empty()) {
                definition = "A";
                for (double length : linetype.pattern) definition += "," + NumberText(length);
            }
            record = drDrwAddLinetype(records.drawing, name.c_str(), Utf16(definition).c_str());
            if (record && doc.ltScale > 0 && doc.ltScale != 1) drPropPutFloat(record, kPropLinetypeScale, doc.ltScale);
        }
        records.linetypes.push_back(record);
    }
}

// The multiline style of a name: the file's MLINESTYLE of that name (its
// lines, joints and caps) as a style of the drawing, made once; a name the
// file does not define is the drawing's style of that name, if any.
DrHandle MlineStyle(Records& records, const dxf::Document& doc, const std::string& name) {
    if (const auto found = records.mlineStyles.find(name); found != records.mlineStyles.end()) return found->second;
    const std::u16string wide = Utf16(name);
    DrHandle style = drDrwGetObjectByName(records.drawing, DR_TABLE_MLINE_STYLE, wide.c_str());
    const auto defined = std::find_if(doc.mlineStyles.begin(), doc.mlineStyles.end(),
                                      [&](const dxf::MlineStyle& s) { return SameName(s.name, name); });
    if (defined != doc.mlineStyles.end() && !defined->elements.empty()) {
        if (!style) style = drDrwAddMlineStyle(records.drawing, wide.c_str());
        if (style) {
            for (int32_t n = drPropGetInt(style, kPropMlStyleLines); n > 0; --n) drMLStyleDelLine(style, n - 1);
            for (const dxf::MlineStyle::Element& line : defined->elements)
                drMLStyleAddLine(style, line.offset, ColourText(line.colour, -1).c_str(),
                                 records.Linetype(line.linetype));
            drMLStyleSortLines(style);
            const int32_t flags[] = {2, 16, 64, 256, 1024};
            for (int k = 0; k < 5; ++k) drPropPutBool(style, kPropMlStyleFlags + k, (defined->flags & flags[k]) != 0);
        }
    }
    records.mlineStyles[name] = style;
    return style;
}

// The point style of the file's $PDMODE and $PDSIZE, which the engine's
// marks follow bit for bit: a shape (0 dot, 1 none, 2 plus, 3 cross, 4 tick)
// and a circle (32) and a square (64) around it; a size in drawing units, or
// negative, a percentage of the view's height (0: 5 %).
DrHandle AddPointStyle(DrHandle drawing, int32_t mode, double size) {
    const int32_t shape = mode & 0x1F;
    const int32_t kind = (shape <= 4 ? shape : 0) | (mode & (32 | 64));
    const std::u16string name = u"DXF points";
    DrHandle style = drDrwGetObjectByName(drawing, DR_TABLE_PNT_STYLE, name.c_str());
    if (!style) style = drDrwAddPntStyle(drawing, name.c_str(), nullptr, 0, nullptr, 0, 0);
    if (!style) return nullptr;
    drPropPutInt(style, DR_PROP_PNTSTYLE_KIND, kind);
    drPropPutFloat(style, DR_PROP_PNTSTYLE_SIZE, size != 0 ? size : -5.0);
    return style;
}

// A closed polyline of two vertices whose arcs are both half circles.
bool IsPolylineCircle(const dxf::Entity& e) {
    return e.closed && e.vertices.size() == 2 && std::fabs(std::fabs(e.vertices[0].bulge) - 1) < 1e-9 &&
           std::fabs(e.vertices[0].bulge - e.vertices[1].bulge) < 1e-9;
}

// The engine's polar angle of the point at eccentric parameter t of an
// ellipse of semi-axes a and b.
double PolarAngle(double a, double b, double t) { return std::atan2(b * std::sin(t), a * std::cos(t)); }

DrHandle AddEllipse(DrHandle model, const dxf::Entity& e) {
    if (!(e.radius > 0) || !(e.height > 0)) return nullptr;
    const double from = e.startDeg * kPi / 180, to = e.endDeg * kPi / 180;
    double sweep = std::fmod(to - from, 2 * kPi);
    if (sweep <= 1e-12) sweep += 2 * kPi;
    double start = 0, arc = 2 * kPi;
    if (sweep < 2 * kPi - 1e-9) {
        start = PolarAngle(e.radius, e.height, from);
        arc = std::fmod(PolarAngle(e.radius, e.height, from + sweep) - start, 2 * kPi);
        if (arc <= 0) arc += 2 * kPi;
    }
    return drBlockAddEllipse(model, e.cx, e.cy, e.radius, e.height, e.rotationDeg * kPi / 180, start, arc);
}

// The engine's width factor of a text, 0 (the style's) for one that is not
// positive, and its height with it: a text narrower than the engine draws
// any is drawn at the narrowest and lower by as much, so that it keeps its
// length and stays within its box (a reference stretched far one way makes
// such texts); a wider one is drawn at the widest.
double TextWidth(double widthFactor, double& height) {
    if (!(widthFactor > 0) || !std::isfinite(widthFactor)) return 0;
    if (widthFactor < kMinWidthFactor) {
        height *= widthFactor / kMinWidthFactor;
        return kMinWidthFactor;
    }
    return std::min(widthFactor, kMaxWidthFactor);
}

DrHandle AddHatch(DrHandle model, const dxf::Entity& e) {
    if (e.loops.empty()) return nullptr;
    DrHandle hatch = drBlockAddHatch(model, nullptr, u"SOLID", 1, 0);
    if (!hatch) return nullptr;
    drHatchBoundStart(hatch);
    size_t at = 0;
    for (uint32_t count : e.loops) {
        for (size_t k = at; k < at + count && k < e.vertices.size(); ++k)
            drHatchBoundPoint(hatch, e.vertices[k].x, e.vertices[k].y);
        at += count;
        drHatchBoundEndLoop(hatch);
    }
    drHatchBoundEnd(hatch);
    if (e.filled || e.pattern.empty()) return hatch;
    // The file's pattern lines; their offsets are in world directions, the
    // engine's along and across each line.
    drHatchPatStart(hatch);
    for (size_t i = 0; i + 6 <= e.pattern.size(); i += 6 + size_t(e.pattern[i + 5])) {
        const double* line = e.pattern.data() + i;
        const double angle = line[0] * kPi / 180;
        const double along = line[3] * std::cos(angle) + line[4] * std::sin(angle);
        const double across = -line[3] * std::sin(angle) + line[4] * std::cos(angle);
        double dashes[8] = {};
        const size_t n = std::min<size_t>({8, size_t(line[5]), e.pattern.size() - i - 6});
        for (size_t k = 0; k < n; ++k) dashes[k] = line[6 + k];
        drHatchPatLine(hatch, angle, line[1], line[2], along, across, int32_t(n), dashes[0], dashes[1], dashes[2],
                       dashes[3], dashes[4], dashes[5], dashes[6], dashes[7]);
    }
    drHatchPatEnd(hatch);
    return hatch;
}

// The image record of a file: one for each file, named after it. A file
// named relative to the DXF file is looked for beside it; a file that is not
// there gives a record without a picture, which its references show as the
// engine shows a missing image.
DrHandle ImageRecord(Records& records, const std::string& file) {
    if (const auto found = records.images.find(file); found != records.images.end()) return found->second;
    std::string path = file;
    const bool absolute = !file.empty() && (file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':'));
    if (!absolute && !records.folder.empty()) {
        std::replace(path.begin(), path.end(), '\\', '/');
        path = records.folder + "/" + path;
    }
    const std::u16string wide = Utf16(path);
    DrHandle image = drDrwAddImage(records.drawing, nullptr, wide.c_str());
    // Two files of one name part: the later one is numbered.
    for (size_t n = records.images.size() + 1; !image && n < records.images.size() + 100; ++n)
        image = drDrwAddImage(records.drawing, Utf16("Image " + std::to_string(n)).c_str(), wide.c_str());
    records.images[file] = image;
    return image;
}

DrHandle AddEntity(DrHandle model, const dxf::Entity& e, DrHandle pointStyle, Records& records,
                   const dxf::Document& doc) {
    switch (e.kind) {
    case dxf::Kind::Point: {
        DrHandle point = drBlockAddPoint(model, e.vertices[0].x, e.vertices[0].y);
        if (point && pointStyle) drPropPutHandle(point, DR_PROP_POINT_STYLE, pointStyle);
        return point;
    }
    case dxf::Kind::Line:
        return drBlockAddLine(model, e.vertices[0].x, e.vertices[0].y, e.vertices[1].x, e.vertices[1].y);
    case dxf::Kind::Polyline: {
        if (e.vertices.empty()) return nullptr;
        if (dxf::PluginOptions().polylineCircles && e.fit == dxf::kFitLines && IsPolylineCircle(e) &&
            e.widths.empty()) {
            const dxf::Vertex &a = e.vertices[0], &b = e.vertices[1];
            // Halves first, so that ends near the largest numbers keep a
            // finite centre and radius.
            const double cx = a.x / 2 + b.x / 2, cy = a.y / 2 + b.y / 2;
            const double radius = std::hypot(b.x / 2 - a.x / 2, b.y / 2 - a.y / 2);
            return drBlockAddCircle(model, cx, cy, radius, 0);
        }
        drPlineAddVer(nullptr, DR_VERTEX_CLEAR, 0, 0);
        const bool wide = e.widths.size() >= 2 * e.vertices.size();
        if (e.vertices.size() == 1) {
            // A polyline of one vertex, which the engine keeps (and draws
            // nothing of): begun empty, given its vertex, ended.
            DrHandle pline = drBlockAddPolyline(model, dxf::kFitLines, 0, 0);
            if (!pline) return nullptr;
            drPlineAddVer2(pline, nullptr, e.vertices[0].x, e.vertices[0].y, 0, wide ? e.widths[0] : 0,
                           wide ? e.widths[1] : 0);
            drPlineEnd(pline);
            return pline;
        }
        for (size_t i = 0; i < e.vertices.size(); ++i) {
            const dxf::Vertex& v = e.vertices[i];
            drPlineAddVer2(nullptr, nullptr, v.x, v.y, v.bulge, wide ? e.widths[2 * i] : 0,
                           wide ? e.widths[2 * i + 1] : 0);
        }
        if (e.fit == dxf::kFitSpline) {
            DrHandle spline = drBlockAddSpline(model, e.closed ? 1 : 0, 0);
            // The end tangents of an open one.
            if (spline && !e.closed && (e.alignment & 1)) {
                drPropPutBool(spline, DR_PROP_PLINE_HAS_START_ANGLE, 1);
                drPropPutFloat(spline, DR_PROP_PLINE_START_ANGLE, e.startDeg * kPi / 180);
            }
            if (spline && !e.closed && (e.alignment & 2)) {
                drPropPutBool(spline, DR_PROP_PLINE_HAS_END_ANGLE, 1);
                drPropPutFloat(spline, DR_PROP_PLINE_END_ANGLE, e.endDeg * kPi / 180);
            }
            return spline;
        }
        return drBlockAddPolyline(model, e.fit == dxf::kFitBezier ? dxf::kFitBezier : dxf::kFitLines, e.closed ? 1 : 0,
                                  e.filled ? 1 : 0);
    }
    case dxf::Kind::Circle: return e.radius > 0 ? drBlockAddCircle(model, e.cx, e.cy, e.radius, 0) : nullptr;
    case dxf::Kind::Arc: {
        if (!(e.radius > 0)) return nullptr;
        double sweep = std::fmod(e.endDeg - e.startDeg, 360.0);
        if (sweep <= 0) sweep += 360;
        return drBlockAddArc(model, e.cx, e.cy, e.radius, e.startDeg * kPi / 180, sweep * kPi / 180);
    }
    case dxf::Kind::Ellipse: return AddEllipse(model, e);
    case dxf::Kind::Text: {
        const std::u16string text = Utf16(e.text);
        double height = e.height;
        const double width = TextWidth(e.widthFactor, height);
        const double oblique = std::clamp(e.obliqueDeg * kPi / 180, -kMaxOblique, kMaxOblique);
        if ((e.alignment == 11 || e.alignment == 12) && e.vertices.size() >= 2) {
            // Aligned: the height follows from the span, fit: the width.
            const double value = e.alignment == 11 ? (width > 0 ? width : 1) : height;
            if (DrHandle t = drBlockAddText3(model, text.c_str(), e.vertices[0].x, e.vertices[0].y, e.vertices[1].x,
                                             e.vertices[1].y, e.alignment, value, oblique))
                return t;
        }
        return drBlockAddText2(model, text.c_str(), e.vertices[0].x, e.vertices[0].y,
                               e.alignment >= 0 && e.alignment <= 8 ? e.alignment : 0, height > 0 ? height : 0, width,
                               e.rotationDeg * kPi / 180, oblique);
    }
    case dxf::Kind::MText: {
        const std::u16string text = Utf16(e.text);
        double height = e.height;
        const double width = TextWidth(e.widthFactor, height);
        DrHandle mtext =
            drBlockAddMText(model, text.c_str(), e.vertices[0].x, e.vertices[0].y, e.wrapWidth > 0 ? e.wrapWidth : 0,
                            e.alignment, e.rotationDeg * kPi / 180, height > 0 ? height : 0, width > 0 ? width : 1);
        if (mtext && e.obliqueDeg != 0)
            drPropPutFloat(mtext, kPropMTextOblique, std::clamp(e.obliqueDeg * kPi / 180, -kMaxOblique, kMaxOblique));
        return mtext;
    }
    case dxf::Kind::Hatch: return AddHatch(model, e);
    case dxf::Kind::Viewport: {
        // Its scale: model units a paper unit; without one it fits model space.
        const double w = e.wrapWidth, h = e.height, scale = e.radius / h;
        return drBlockAddViewport(model, e.vertices[0].x - w / 2, e.vertices[0].y - h / 2, w, h, e.cx, e.cy,
                                  scale > 0 && std::isfinite(scale) ? scale : 0, e.rotationDeg * kPi / 180);
    }
    case dxf::Kind::Xline:
    case dxf::Kind::Ray: {
        const dxf::Vertex &base = e.vertices[0], &direction = e.vertices[1];
        if (direction.x == 0 && direction.y == 0) return nullptr;
        return drBlockAddXline(model, base.x, base.y, std::atan2(direction.y, direction.x),
                               e.kind == dxf::Kind::Ray ? 1 : 0);
    }
    case dxf::Kind::Mline: {
        DrHandle mline = drBlockAddMline(model, 0, e.closed ? 1 : 0);
        if (!mline) return nullptr;
        if (DrHandle style = MlineStyle(records, doc, e.text)) drPropPutHandle(mline, kPropMlineStyle, style);
        drPropPutInt(mline, kPropMlineJustification, e.alignment);
        if (e.widthFactor > 0) drPropPutFloat(mline, kPropMlineScale, e.widthFactor);
        for (const dxf::Vertex& v : e.vertices) drMlineAddVer(mline, nullptr, v.x, v.y);
        return mline;
    }
    case dxf::Kind::Image: {
        DrHandle image = e.text.empty() ? nullptr : ImageRecord(records, e.text);
        if (!image) return nullptr;
        // Its box; the engine's image references stand upright.
        const dxf::Vertex &a = e.vertices[0], &b = e.vertices[1], &c = e.vertices[2];
        const double x = std::min({a.x, b.x, c.x, b.x + c.x - a.x}), y = std::min({a.y, b.y, c.y, b.y + c.y - a.y});
        return drBlockAddImageRef(model, image, x, y, std::hypot(b.x - a.x, b.y - a.y),
                                  std::hypot(c.x - a.x, c.y - a.y), 0);
    }
    // A 3D face is the lines of its visible edges (AddEntities).
    case dxf::Kind::Face: return nullptr;
    }
    return nullptr;
}

// The DXF name of a kind of entity.
const char* KindName(dxf::Kind kind) {
    switch (kind) {
    case dxf::Kind::Point: return "POINT";
    case dxf::Kind::Line: return "LINE";
    case dxf::Kind::Polyline: return "POLYLINE";
    case dxf::Kind::Circle: return "CIRCLE";
    case dxf::Kind::Arc: return "ARC";
    case dxf::Kind::Text: return "TEXT";
    case dxf::Kind::Face: return "3DFACE";
    case dxf::Kind::Ellipse: return "ELLIPSE";
    case dxf::Kind::MText: return "MTEXT";
    case dxf::Kind::Hatch: return "HATCH";
    case dxf::Kind::Viewport: return "VIEWPORT";
    case dxf::Kind::Xline: return "XLINE";
    case dxf::Kind::Ray: return "RAY";
    case dxf::Kind::Mline: return "MLINE";
    case dxf::Kind::Image: return "IMAGE";
    }
    return "other";
}

// The layer, colour, linetype, linetype scale and width of an entity made
// of e; what is by layer the engine's new entities are already. A line is
// given no layer and colour that it has already.
void Style(DrHandle entity, const dxf::Entity& e, DrHandle layer, Records& records, bool line) {
    auto& made = records.newLine;
    if (line && !made.known) {
        made.layer = drPropGetHandle(entity, DR_PROP_LAYER);
        made.byLayer = drPropGetBool(entity, kPropColourByLayer) != 0;
        made.known = true;
    }
    if (layer && !(line && layer == made.layer)) drPropPutHandle(entity, DR_PROP_LAYER, layer);
    if (!(line && made.byLayer && IsByLayer(e.colour, e.rgb)))
        drPropPutStr(entity, DR_PROP_COLOR, ColourText(e.colour, e.rgb).c_str());
    if (e.linetype != dxf::kLinetypeByLayer)
        if (DrHandle linetype = records.Linetype(e.linetype)) drPropPutHandle(entity, DR_PROP_LINETYPE, linetype);
    if (e.linetypeScale != 1)
        drPropPutFloat(entity, DR_PROP_LTSCALE, std::clamp(e.linetypeScale, kMinLtScale, kMaxLtScale));
    if (e.lineweight != dxf::kWeightByLayer) drPropPutInt(entity, DR_PROP_LWIDTH, EngineWidth(e.lineweight));
    if (e.hidden) drPropPutBool(entity, kPropHidden, 1);
}

// The visible edges of a 3D face as lines, as those of a polyface mesh: each
// edge once (a triangle's fourth corner is its third).
void AddFaceEdges(DrHandle block, const dxf::Entity& e, DrHandle layer, Records& records) {
    for (size_t k = 0; k < 4; ++k) {
        if (e.alignment & (1 << k)) continue;
        const dxf::Vertex &a = e.vertices[k], &b = e.vertices[(k + 1) % 4];
        if (a.x == b.x && a.y == b.y) continue;
        if (DrHandle line = drBlockAddLine(block, a.x, a.y, b.x, b.y)) Style(line, e, layer, records, true);
    }
}

// The entities of model space or of a layout, one after the other, on their
// layers; model space's step the load's progress every 1024.
class EntityAdder {
public:
    EntityAdder(Records& records, DrHandle block, DrHandle pointStyle, dxf::ImportProgress progress)
        : records_(records), block_(block), pointStyle_(pointStyle), progress_(progress) {}

    void Add(const dxf::Document& doc, const dxf::Entity& e) {
        if (!lastLayer_ || e.layer != lastLayerName_) {
            lastLayer_ = FindOrAddLayer(records_.drawing, e.layer, u"7");
            lastLayerName_ = e.layer;
        }
        if (e.kind == dxf::Kind::Face)
            AddFaceEdges(block_, e, lastLayer_, records_);
        else if (DrHandle entity = AddEntity(block_, e, pointStyle_, records_, doc))
            Style(entity, e, lastLayer_, records_, e.kind == dxf::Kind::Line);
        else
            ++records_.refused[KindName(e.kind)];
        if (progress_ && (count_ & 1023) == 1023) progress_(3, int64_t(count_), records_.drawing);
        ++count_;
    }

    void AddAll(const dxf::Document& doc, const std::vector<dxf::Entity>& entities) {
        for (const dxf::Entity& e : entities) Add(doc, e);
    }

private:
    Records& records_;
    DrHandle block_;
    DrHandle pointStyle_;
    dxf::ImportProgress progress_;
    std::string lastLayerName_;
    DrHandle lastLayer_ = nullptr;
    size_t count_ = 0;
};

// What the message of a load says of the entities left out, by the reader
// and by the engine: how many of which kinds, most first, as many kinds as
// the message holds.
std::string SkippedMessage(const dxf::Document& doc, const std::map<std::string, uint64_t>& refused) {
    std::vector<std::pair<std::string, uint64_t>> skipped = doc.skipped;
    for (const auto& [kind, count] : refused) {
        const auto same = std::find_if(skipped.begin(), skipped.end(), [&](const auto& s) { return s.first == kind; });
        if (same != skipped.end())
            same->second += count;
        else
            skipped.push_back({kind, count});
    }
    std::stable_sort(skipped.begin(), skipped.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    uint64_t total = 0;
    for (const auto& [kind, count] : skipped) total += count;
    if (total == 0) return {};
    std::string text = std::to_string(total) +
                       (total == 1 ? " entity of the DXF file was" : " entities of the DXF file were") + " left out:";
    for (size_t k = 0; k < skipped.size(); ++k) {
        const std::string item = " " + std::to_string(skipped[k].second) + " " + skipped[k].first;
        const bool last = k + 1 == skipped.size();
        if (text.size() + item.size() + (last ? 1 : 6) >= kMessageCapacity) {
            text += " ...";
            break;
        }
        text += item + (last ? "." : ",");
    }
    return text;
}

bool IsPoint(const dxf::Entity& e) { return e.kind == dxf::Kind::Point; }

// The file has points besides those of model space it made already.
bool HasPoints(const dxf::Document& doc) {
    bool points = std::any_of(doc.entities.begin(), doc.entities.end(), IsPoint);
    for (const dxf::Layout& layout : doc.layouts)
        points = points || std::any_of(layout.entities.begin(), layout.entities.end(), IsPoint);
    return points;
}

bool SameLinetypes(const std::vector<dxf::Linetype>& a, const std::vector<dxf::Linetype>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const dxf::Linetype& x, const dxf::Linetype& y) {
        return x.name == y.name && x.pattern == y.pattern;
    });
}

// One import into a cleared drawing.
class Import {
public:
    Import(DrHandle drawing, const std::string& folder, dxf::ImportProgress progress) : progress_(progress) {
        records_.drawing = drawing;
        records_.folder = folder;
        model_ = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    }

    DrHandle ModelSpace() const { return model_; }
    const std::map<std::string, uint64_t>& Refused() const { return records_.refused; }
    bool Begun() const { return modelEntities_.has_value(); }
    bool HasPointStyle() const { return pointStyle_ != nullptr; }

    // The records made before model space's entities, of what doc holds:
    // its linetypes, its layers, and its point style where the file sets one
    // and points takes it. With stepped, model space's entities step the
    // load's progress over their count, which doc holds.
    void Begin(const dxf::Document& doc, bool points, bool stepped) {
        AddLinetypes(records_, doc);
        for (const dxf::Layer& layer : doc.layers) {
            DrHandle record = FindOrAddLayer(records_.drawing, layer.name, ColourText(layer.colour, layer.rgb));
            if (!record) continue;
            // The engine has no frozen layers: a frozen one is off.
            if (layer.off || layer.frozen) drPropPutBool(record, DR_PROP_LAYER_ON, 0);
            if (DrHandle linetype = records_.Linetype(layer.linetype))
                drPropPutHandle(record, kPropLayerLinetype, linetype);
            if (layer.lineweight != dxf::kWeightDefault)
                drPropPutInt(record, kPropLayerWeight, EngineWidth(layer.lineweight));
        }
        if (doc.pointMode >= 0 && points) pointStyle_ = AddPointStyle(records_.drawing, doc.pointMode, doc.pointSize);
        made_.linetypes = doc.linetypes;
        made_.layers = doc.layers.size();
        made_.ltScale = doc.ltScale;
        made_.pointMode = doc.pointMode;
        made_.pointSize = doc.pointSize;
        if (stepped && progress_) progress_(2, int64_t(doc.entities.size()), records_.drawing);
        modelEntities_.emplace(records_, model_, pointStyle_, stepped ? progress_ : nullptr);
    }

    void AddToModel(const dxf::Document& doc, const dxf::Entity& e) { modelEntities_->Add(doc, e); }

    // The whole file read after Begin, with points already made or not: its
    // records are those Begin made, as the import of the file held whole
    // would have made them.
    bool Unchanged(const dxf::Document& doc, bool pointsMade) const {
        const bool pointStyle = doc.pointMode >= 0 && (pointsMade || HasPoints(doc));
        return SameLinetypes(made_.linetypes, doc.linetypes) && made_.layers == doc.layers.size() &&
               made_.ltScale == doc.ltScale && pointStyle == HasPointStyle() &&
               (!pointStyle || (made_.pointMode == doc.pointMode && made_.pointSize == doc.pointSize));
    }

    // The rest of the file once it is read: what model space holds of it
    // still, the layouts and the drawing's scale.
    void Finish(const dxf::Document& doc) {
        if (!Begun()) Begin(doc, HasPoints(doc), true);
        modelEntities_->AddAll(doc, doc.entities);
        // Paper space into the drawing's layouts of the same names.
        for (const dxf::Layout& layout : doc.layouts) {
            const std::u16string name = Utf16(layout.name);
            DrHandle sheet = drDrwGetObjectByName(records_.drawing, DR_TABLE_LAYOUTS, name.c_str());
            if (!sheet)
                sheet = drDrwAddBlockPaper(records_.drawing, name.c_str(), kPaperA4, 0, layout.paperWidth,
                                           layout.paperHeight);
            else if (layout.paperWidth > 0 && layout.paperHeight > 0)
                drBlockSetPaperSize(sheet, kPaperA4, 0, layout.paperWidth, layout.paperHeight);
            if (sheet) EntityAdder(records_, sheet, pointStyle_, nullptr).AddAll(doc, layout.entities);
        }
        // New entities take $CELTSCALE; the file's have their own scales.
        if (doc.celtScale >= kMinLtScale && doc.celtScale <= kMaxLtScale)
            drPropPutFloat(records_.drawing, kPropDrawingLtScale, doc.celtScale);
    }

private:
    // What Begin made its records of.
    struct Made {
        std::vector<dxf::Linetype> linetypes;
        size_t layers = 0;
        double ltScale = 1;
        int32_t pointMode = -1;
        double pointSize = 0;
    };

    Records records_;
    DrHandle model_ = nullptr;
    dxf::ImportProgress progress_;
    DrHandle pointStyle_ = nullptr;
    Made made_;
    std::optional<EntityAdder> modelEntities_;
};

// Model space's entities made as the reader has them, until one needs what
// the file gives after the entities.
class ModelSink : public dxf::EntitySink {
public:
    explicit ModelSink(Import& import) : import_(import) {}

    bool Take(const dxf::Document& doc, const dxf::Entity& e) override {
        // A multiline takes its style of OBJECTS, after the entities.
        if (e.kind == dxf::Kind::Mline) return false;
        // The count of the entities is not known until the end: the progress
        // box keeps its title.
        if (!import_.Begun()) import_.Begin(doc, IsPoint(e), false);
        // A file that sets a point style and whose first entity is no point:
        // whether the style is made before the entities is known at the end.
        if (IsPoint(e) && doc.pointMode >= 0 && !import_.HasPointStyle()) return false;
        import_.AddToModel(doc, e);
        points_ = points_ || IsPoint(e);
        return true;
    }

    bool PointsMade() const { return points_; }

private:
    Import& import_;
    bool points_ = false;
};

}  // namespace

namespace dxf {

bool ImportDxfFile(DrHandle drawing, const char16_t* fileName, ImportProgress progress, char16_t* message,
                   bool stream) {
    // The file name keeps its bytes that are no UTF-8 (support/PathBytes.h).
    const std::string path = PathBytesOfText(fileName ? fileName : u"");
    const std::string file = Utf8(fileName);
    const std::string folder = file.substr(0, file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/'));
    std::optional<Import> import;
    import.emplace(drawing, folder, progress);
    Document doc;
    std::string error;
    ModelSink sink(*import);
    bool read = ReadDxfFile(path, doc, error, stream && import->ModelSpace() ? &sink : nullptr);
    if (read && import->Begun() && !import->Unchanged(doc, sink.PointsMade())) {
        // The file gave records after entities were made that come before
        // them: the drawing starts again cleared and the file is read whole.
        drDrwNew(drawing, fileName, nullptr);
        import.emplace(drawing, folder, progress);
        read = ReadDxfFile(path, doc, error);
    }
    if (!read) {
        CopyMessage(message, error);
        return false;
    }
    PluginOptions().lastUnits = doc.insUnits;
    if (!import->ModelSpace()) {
        CopyMessage(message, "The drawing takes no entities.");
        return false;
    }
    import->Finish(doc);
    // The load tells what it left out.
    CopyMessage(message, SkippedMessage(doc, import->Refused()));
    return true;
}

}  // namespace dxf
