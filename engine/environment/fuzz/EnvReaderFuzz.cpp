// Built as libFuzzer programs with clang (FERRO_FUZZ, one per reader chosen
// by FERRO_FUZZ_TARGET); the environment tests feed them mutations.
#include "fuzz/EnvReaderFuzz.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/CWvLangTable.h"
#include "environment/DrEngineSettings.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "environment/DrMruList.h"
#include "environment/DrPlugHost.h"
#include "environment/DrPlugin.h"
#include "sys/library.h"

namespace {

std::u16string ScratchFile(const uint8_t* data, size_t size, const char* name) {
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
    if (FILE* f = std::fopen(p.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return p.u16string();
}

}  // namespace

int FuzzSettingsReader(const uint8_t* data, size_t size) {
    const std::u16string path = ScratchFile(data, size, "ferro_fuzz_cfg");
    DrEngineSettings settings;
    settings.Read(path.c_str());
    settings.Format();
    std::filesystem::remove(std::filesystem::path(path));
    return 0;
}

int FuzzLanguageReader(const uint8_t* data, size_t size) {
    const std::u16string path = ScratchFile(data, size, "ferro_fuzz_lng");
    LangTable().LoadFile(path.c_str());
    std::filesystem::remove(std::filesystem::path(path));
    return 0;
}

int FuzzRecentFilesReader(const uint8_t* data, size_t size) {
    const std::u16string path = ScratchFile(data, size, "ferro_fuzz_mru");
    DrMruList list;
    list.Load(path.c_str());
    for (const CWvObject* o = list.Entries().GetHead(); o; o = o->m_next) {
        const auto* item = static_cast<const CItemFile*>(o);
        if (item->fileName.size() > DrMruList::kMaxNameLength || item->preview.size() > DrMruList::kMaxPreviewBytes)
            __builtin_trap();
    }
    std::filesystem::remove(std::filesystem::path(path));
    return 0;
}

int FuzzPluginMarkerReader(const uint8_t* data, size_t size) {
    const std::u16string path = ScratchFile(data, size, "ferro_fuzz_plugin");
    std::string marker;
    if (os::ReadLibraryData(path.c_str(), drplug::kMarkerSymbol, &marker, drplug::kMarkerLimit) &&
        marker.size() > drplug::kMarkerLimit)
        __builtin_trap();
    std::filesystem::remove(std::filesystem::path(path));
    return 0;
}

int FuzzNativePreviewReader(const uint8_t* data, size_t size) {
    const std::u16string path = ScratchFile(data, size, "ferro_fuzz_preview");
    static uint8_t buffer[drplug::kPreviewCapacity];
    if (ReadNativePreview(path.c_str(), buffer, drplug::kPreviewCapacity) > drplug::kPreviewCapacity)
        __builtin_trap();
    std::filesystem::remove(std::filesystem::path(path));
    return 0;
}

int FuzzFontMapReader(const uint8_t* data, size_t size) {
    const std::u16string path = ScratchFile(data, size, "ferro_fuzz_fmp");
    ReadReplacementMap(path);
    for (const CWvObject* o = DrFontCatalogue::Get().m_replacements.GetHead(); o; o = o->m_next) {
        const auto* rep = static_cast<const DrRepFont*>(o);
        if (rep->m_fontName.empty() || rep->m_replacement.empty()) __builtin_trap();
    }
    ClearReplacementFonts();
    std::filesystem::remove(std::filesystem::path(path));
    return 0;
}

int FuzzPluginStateReader(const uint8_t* data, size_t size) {
    const std::u16string path = ScratchFile(data, size, "ferro_fuzz_plc");
    PlugHost().ReadStateFile(path.c_str());
    std::filesystem::remove(std::filesystem::path(path));
    return 0;
}

#if defined(FERRO_FUZZ_TARGET)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FERRO_FUZZ_TARGET(data, size);
}
#endif
