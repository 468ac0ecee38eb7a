// Plugin_DXF: the engine's import plug-in for DXF drawings. It reads the file
// with our own reader and adds layers and entities to the drawing the engine
// hands it through the engine's C interface, whose functions the library
// takes from the process that loaded it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "DxfReader.h"
#include "support/TextForms.h"

#define DRPLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr double kPi = 3.14159265358979323846;
// The capacity of the message buffer the engine hands an import.
constexpr size_t kMessageCapacity = 256;
constexpr char16_t kPlineCircleOption[] = u"IMP_PLINECIRCLE";
// The paper a layout takes when the file gives no size.
constexpr int32_t kPaperA4 = 5;

struct Options {
    // A closed polyline of two half-circle arcs comes in as a circle.
    bool polylineCircles = true;
    int32_t lastUnits = 0;  // $INSUNITS of the last file read
};

Options& PluginOptions() {
    static Options options;
    return options;
}

std::u16string Utf16(const std::string& s) { return Utf8ToWide(s); }

std::string Utf8(const char16_t* s) { return s ? WideToUtf8String(s) : std::string(); }

bool Equals(const char16_t* a, const char16_t* b) {
    for (; a && *a && *a == *b; ++a, ++b) {
    }
    return a && *a == *b;
}

void CopyMessage(char16_t* out, const std::string& message) {
    if (!out) return;
    const std::u16string text = Utf16(message);
    const size_t n = std::min(text.size(), kMessageCapacity - 1);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
}

// The engine's colour text of a DXF colour.
std::u16string ColourText(int32_t index, int32_t rgb) {
    if (rgb >= 0)
        return Utf16(std::to_string((rgb >> 16) & 255) + "," + std::to_string((rgb >> 8) & 255) + "," +
                     std::to_string(rgb & 255));
    if (index == dxf::kByLayer || index < 0 || index > 256) return u"ByLayer";
    if (index == dxf::kByBlock) return u"ByBlock";
    return Utf16(std::to_string(index));
}

DrHandle FindOrAddLayer(DrHandle drawing, const std::string& name, const std::u16string& colour) {
    const std::u16string wide = Utf16(name.empty() ? "0" : name);
    if (DrHandle layer = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, wide.c_str())) return layer;
    return drDrwAddLayer(drawing, wide.c_str(), colour.c_str(), nullptr, -3);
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

DrHandle AddEntity(DrHandle model, const dxf::Entity& e, DrHandle pointStyle) {
    switch (e.kind) {
    case dxf::Kind::Point: {
        DrHandle point = drBlockAddPoint(model, e.vertices[0].x, e.vertices[0].y);
        if (point && pointStyle) drPropPutHandle(point, DR_PROP_POINT_STYLE, pointStyle);
        return point;
    }
    case dxf::Kind::Line:
        return drBlockAddLine(model, e.vertices[0].x, e.vertices[0].y, e.vertices[1].x, e.vertices[1].y);
    case dxf::Kind::Polyline: {
        if (e.vertices.size() < 2) return nullptr;
        if (PluginOptions().polylineCircles && e.fit == dxf::kFitLines && IsPolylineCircle(e) && e.widths.empty()) {
            const dxf::Vertex &a = e.vertices[0], &b = e.vertices[1];
            // Halves first, so that ends near the largest numbers keep a
            // finite centre and radius.
            const double cx = a.x / 2 + b.x / 2, cy = a.y / 2 + b.y / 2;
            const double radius = std::hypot(b.x / 2 - a.x / 2, b.y / 2 - a.y / 2);
            return drBlockAddCircle(model, cx, cy, radius, 0);
        }
        drPlineAddVer(nullptr, DR_VERTEX_CLEAR, 0, 0);
        const bool wide = e.widths.size() >= 2 * e.vertices.size();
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
        const double width = e.widthFactor >= 0.05 && e.widthFactor <= 20 ? e.widthFactor : 0;
        if ((e.alignment == 11 || e.alignment == 12) && e.vertices.size() >= 2) {
            // Aligned: the height follows from the span, fit: the width.
            const double value = e.alignment == 11 ? (width > 0 ? width : 1) : e.height;
            if (DrHandle t = drBlockAddText3(model, text.c_str(), e.vertices[0].x, e.vertices[0].y, e.vertices[1].x,
                                             e.vertices[1].y, e.alignment, value, 0))
                return t;
        }
        return drBlockAddText2(model, text.c_str(), e.vertices[0].x, e.vertices[0].y,
                               e.alignment >= 0 && e.alignment <= 8 ? e.alignment : 0, e.height > 0 ? e.height : 0,
                               width, e.rotationDeg * kPi / 180, 0);
    }
    case dxf::Kind::MText: {
        const std::u16string text = Utf16(e.text);
        const double width = e.widthFactor >= 0.05 && e.widthFactor <= 20 ? e.widthFactor : 1;
        return drBlockAddMText(model, text.c_str(), e.vertices[0].x, e.vertices[0].y, e.wrapWidth > 0 ? e.wrapWidth : 0,
                               e.alignment, e.rotationDeg * kPi / 180, e.height > 0 ? e.height : 0, width);
    }
    case dxf::Kind::Hatch: return AddHatch(model, e);
    case dxf::Kind::Viewport: {
        // Its scale: model units a paper unit; without one it fits model space.
        const double w = e.wrapWidth, h = e.height, scale = e.radius / h;
        return drBlockAddViewport(model, e.vertices[0].x - w / 2, e.vertices[0].y - h / 2, w, h, e.cx, e.cy,
                                  scale > 0 && std::isfinite(scale) ? scale : 0, e.rotationDeg * kPi / 180);
    }
    // 3D faces have no place in a drawing of lines and curves.
    case dxf::Kind::Face: return nullptr;
    }
    return nullptr;
}

// The entities of model space or of a layout, on their layers.
void AddEntities(DrHandle drawing, DrHandle block, const std::vector<dxf::Entity>& entities, DrHandle pointStyle,
                 int32_t (*progress)(int32_t, int64_t, DrHandle)) {
    std::string lastLayerName;
    DrHandle lastLayer = nullptr;
    for (size_t i = 0; i < entities.size(); ++i) {
        const dxf::Entity& e = entities[i];
        if (!lastLayer || e.layer != lastLayerName) {
            lastLayer = FindOrAddLayer(drawing, e.layer, u"7");
            lastLayerName = e.layer;
        }
        if (DrHandle entity = AddEntity(block, e, pointStyle)) {
            if (lastLayer) drPropPutHandle(entity, DR_PROP_LAYER, lastLayer);
            drPropPutStr(entity, DR_PROP_COLOR, ColourText(e.colour, e.rgb).c_str());
        }
        if (progress && (i & 1023) == 1023) progress(3, int64_t(i), drawing);
    }
}

}  // namespace

DRPLUG_EXPORT const char DrPlug_Marker[] = "DRAFTEL_PLUGIN";

DRPLUG_EXPORT int32_t DrPlug_CountIfaces() { return 1; }
DRPLUG_EXPORT int32_t DrPlug_GetIType(int32_t) { return 2; }

DRPLUG_EXPORT int32_t DrPlug_GetIName(int32_t, char name[64], char description[256], char author[64]) {
    std::strcpy(name, "DXF import");
    std::strcpy(description,
                "Reads ASCII DXF drawings: layers, points, lines, polylines, circles, arcs, ellipses, splines, texts "
                "and hatches");
    std::strcpy(author, "Ferrolux");
    return 1;
}

DRPLUG_EXPORT int32_t DrPlug_GetFileExt(int32_t, char extensions[16], char description[64]) {
    std::strcpy(extensions, "dxf");
    std::strcpy(description, "DXF Files (*.dxf)|*.dxf|");
    return 1;
}

// The plug-in has no dialog of its own; its one option is set through
// DrPlug_SetOption, which the engine offers only to plug-ins with options.
DRPLUG_EXPORT int32_t DrPlug_DlgOptions(int32_t, void*, uint8_t) { return 0; }

DRPLUG_EXPORT int32_t DrPlug_SetOption(const char16_t* name, const char16_t* value, bool) {
    if (!Equals(name, kPlineCircleOption) || !value) return 0;
    PluginOptions().polylineCircles = !(value[0] == u'0' && value[1] == 0);
    return 1;
}

DRPLUG_EXPORT int32_t DrPlug_GetOption(const char16_t* name, char16_t* buffer) {
    if (!buffer) return 0;
    std::u16string value;
    if (Equals(name, kPlineCircleOption))
        value = PluginOptions().polylineCircles ? u"1" : u"0";
    else if (Equals(name, u"INSUNITS"))
        value = Utf16(std::to_string(PluginOptions().lastUnits));
    else
        return 0;
    std::memcpy(buffer, value.c_str(), (value.size() + 1) * sizeof(char16_t));
    return 1;
}

DRPLUG_EXPORT int32_t DrPlug_Import(int32_t, DrHandle drawing, const char16_t* fileName,
                                    int32_t (*progress)(int32_t, int64_t, DrHandle), char16_t* message) {
    dxf::Document doc;
    std::string error;
    if (!dxf::ReadDxfFile(Utf8(fileName), doc, error)) {
        CopyMessage(message, error);
        return 0;
    }
    PluginOptions().lastUnits = doc.insUnits;
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    if (!model) {
        CopyMessage(message, "The drawing takes no entities.");
        return 0;
    }
    for (const dxf::Layer& layer : doc.layers) {
        DrHandle record = FindOrAddLayer(drawing, layer.name, ColourText(layer.colour, layer.rgb));
        // The engine has no frozen layers: a frozen one is off.
        if (record && (layer.off || layer.frozen)) drPropPutBool(record, DR_PROP_LAYER_ON, 0);
    }
    // The point style, when the file sets one and has points to take it.
    const auto isPoint = [](const dxf::Entity& e) { return e.kind == dxf::Kind::Point; };
    bool points = std::any_of(doc.entities.begin(), doc.entities.end(), isPoint);
    for (const dxf::Layout& layout : doc.layouts)
        points = points || std::any_of(layout.entities.begin(), layout.entities.end(), isPoint);
    DrHandle pointStyle = doc.pointMode >= 0 && points ? AddPointStyle(drawing, doc.pointMode, doc.pointSize) : nullptr;
    if (progress) progress(2, int64_t(doc.entities.size()), drawing);
    AddEntities(drawing, model, doc.entities, pointStyle, progress);
    // Paper space into the drawing's layouts of the same names.
    for (const dxf::Layout& layout : doc.layouts) {
        const std::u16string name = Utf16(layout.name);
        DrHandle sheet = drDrwGetObjectByName(drawing, DR_TABLE_LAYOUTS, name.c_str());
        if (!sheet)
            sheet = drDrwAddBlockPaper(drawing, name.c_str(), kPaperA4, 0, layout.paperWidth, layout.paperHeight);
        else if (layout.paperWidth > 0 && layout.paperHeight > 0)
            drBlockSetPaperSize(sheet, kPaperA4, 0, layout.paperWidth, layout.paperHeight);
        if (sheet) AddEntities(drawing, sheet, layout.entities, pointStyle, nullptr);
    }
    return 1;
}
