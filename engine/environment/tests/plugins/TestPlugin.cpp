// The plug-in libraries of the environment tests, one source built four ways
// (CMakeLists.txt beside it):
//   Plugin_TestIO   interface 0 imports abc and xyz, 1 is of kind 5, 2 exports
//                   tio; options dialog, options, previews, version resource
//   Plugin_Zone     one import interface; options but no options dialog
//   plugin_lower    as Plugin_TestIO, named with the prefix in lower case
//   Plugin_NoMarker as Plugin_TestIO, without the marker
// Loading a library runs its constructor, which leaves FERRO_PLUGIN_RAN_<name>
// in the environment, so a test can tell which libraries were loaded; the
// entry points leave their calls in FERRO_PLUGIN_CALL_<entry>.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Mark {
    Mark() { setenv("FERRO_PLUGIN_RAN_" PLUGIN_NAME, "1", 1); }
} mark;

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) out += char(*text);
    return out;
}

void Record(const char* entry, const std::string& value) {
    setenv((std::string("FERRO_PLUGIN_CALL_") + entry).c_str(), value.c_str(), 1);
}

}  // namespace

#if PLUGIN_MARKER
EXPORT const char DrPlug_Marker[] = "DRAFTEL_PLUGIN";
#endif

#if PLUGIN_ZONE
EXPORT int32_t DrPlug_CountIfaces() { return 1; }
EXPORT int32_t DrPlug_GetIType(int32_t) { return 2; }
EXPORT int32_t DrPlug_GetFileExt(int32_t, char ext[16], char description[64]) {
    std::strcpy(ext, "zon");
    std::strcpy(description, "Zone files (*.zon)|*.zon|");
    return 1;
}
#else
EXPORT int32_t DrPlug_CountIfaces() { return 3; }
EXPORT int32_t DrPlug_GetIType(int32_t iface) { return iface == 0 ? 2 : iface == 1 ? 5 : 3; }

EXPORT int32_t DrPlug_GetIName(int32_t iface, char name[64], char description[256], char author[64]) {
    std::strcpy(name, iface == 0 ? "Test import" : "Test export");
    std::strcpy(description, "Reads and writes test files \xe9");  // e acute in Windows-1252
    // Not terminated: the host cuts the text itself.
    std::memset(author, 'A', 64);
    return 1;
}

EXPORT int32_t DrPlug_LoadOptions(const char16_t* folder) {
    Record("LoadOptions", Narrow(folder));
    return 1;
}

EXPORT int32_t DrPlug_GetFileExt(int32_t iface, char ext[16], char description[64]) {
    if (iface == 0) {
        std::strcpy(ext, "abc,xyz");
        std::strcpy(description, "Test files  (*.abc;*.xyz)|*.abc;*.xyz|");
    } else {
        std::strcpy(ext, "tio");
        std::strcpy(description, "Test output (*.tio)|*.tio|");
    }
    return 1;
}

EXPORT int32_t DrPlug_DlgOptions(int32_t iface, void*, uint8_t writable) {
    Record("DlgOptions", std::to_string(iface) + " " + std::to_string(writable));
    return 1;
}

EXPORT int32_t DrPlug_GetPreview(const char16_t* fileName, void* buffer, int32_t capacity) {
    Record("GetPreview", Narrow(fileName) + " " + std::to_string(capacity));
    std::memcpy(buffer, "PICTURE", 7);
    return 7;
}

EXPORT int32_t DrPlug_Import(int32_t iface, void* drawing, const char16_t* fileName,
                             int32_t (*progress)(int32_t, int64_t, void*), char16_t*) {
    Record("Import", std::to_string(iface) + " " + Narrow(fileName));
    if (progress) progress(2, 10, drawing);
    return 1;
}

EXPORT int32_t DrPlug_Export(int32_t iface, void*, const char16_t* fileName, const void*, int32_t,
                             int32_t (*)(int32_t, int64_t, void*), char16_t*) {
    Record("Export", std::to_string(iface) + " " + Narrow(fileName));
    if (FILE* f = std::fopen(Narrow(fileName).c_str(), "wb")) {
        std::fputs("exported", f);
        std::fclose(f);
    }
    return 1;
}

EXPORT int32_t DrPlug_GetOption(const char16_t* name, char16_t* buffer) {
    if (Narrow(name) == "MODE") std::memcpy(buffer, u"fast", 5 * sizeof(char16_t));
    return 1;
}
#endif

EXPORT int32_t DrPlug_SetOption(const char16_t* name, const char16_t* value, bool flag) {
    Record("SetOption", Narrow(name) + "=" + Narrow(value) + (flag ? " 1" : " 0"));
    return 7;
}
