// Plugin_DXF: the engine's import plug-in for DXF drawings. It reads the file
// with our own reader and adds layers and entities to the drawing the engine
// hands it through the engine's C interface (DxfImport.h), whose functions the
// library takes from the process that loaded it.
#include <cstdint>
#include <cstring>
#include <string>

#include "DraftelCore.h"
#include "DxfImport.h"
#include "support/TextForms.h"

#define DRPLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr char16_t kPlineCircleOption[] = u"IMP_PLINECIRCLE";

bool Equals(const char16_t* a, const char16_t* b) {
    for (; a && *a && *a == *b; ++a, ++b) {
    }
    return a && *a == *b;
}

}  // namespace

DRPLUG_EXPORT const char DrPlug_Marker[] = "DRAFTEL_PLUGIN";

DRPLUG_EXPORT int32_t DrPlug_CountIfaces() { return 1; }
DRPLUG_EXPORT int32_t DrPlug_GetIType(int32_t) { return 2; }

DRPLUG_EXPORT int32_t DrPlug_GetIName(int32_t, char name[64], char description[256], char author[64]) {
    std::strcpy(name, "DXF import");
    std::strcpy(description,
                "Reads ASCII DXF drawings: layers, linetypes, points, lines, polylines, circles, arcs, ellipses, "
                "splines, texts, hatches, construction lines, multilines and images");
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
    dxf::PluginOptions().polylineCircles = !(value[0] == u'0' && value[1] == 0);
    return 1;
}

DRPLUG_EXPORT int32_t DrPlug_GetOption(const char16_t* name, char16_t* buffer) {
    if (!buffer) return 0;
    std::u16string value;
    if (Equals(name, kPlineCircleOption))
        value = dxf::PluginOptions().polylineCircles ? u"1" : u"0";
    else if (Equals(name, u"INSUNITS"))
        value = Utf8ToWide(std::to_string(dxf::PluginOptions().lastUnits));
    else
        return 0;
    std::memcpy(buffer, value.c_str(), (value.size() + 1) * sizeof(char16_t));
    return 1;
}

DRPLUG_EXPORT int32_t DrPlug_Import(int32_t, DrHandle drawing, const char16_t* fileName,
                                    int32_t (*progress)(int32_t, int64_t, DrHandle), char16_t* message) {
    return dxf::ImportDxfFile(drawing, fileName, progress, message) ? 1 : 0;
}
