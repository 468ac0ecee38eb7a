// Built as libFuzzer programs with clang (FERRO_FUZZ, one per reader chosen
// by FERRO_FUZZ_TARGET); the environment tests feed them mutations.
#include "fuzz/EnvReaderFuzz.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/CWvLangTable.h"
#include "environment/DrEngineSettings.h"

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

#if defined(FERRO_FUZZ_TARGET)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FERRO_FUZZ_TARGET(data, size);
}
#endif
