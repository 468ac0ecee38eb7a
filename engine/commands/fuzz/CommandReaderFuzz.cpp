// Built as libFuzzer programs with clang (FERRO_FUZZ, one per reader chosen
// by FERRO_FUZZ_TARGET); the commands tests feed them mutations.
#include "fuzz/CommandReaderFuzz.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/tools/DrClipboard.h"
#include "commands/tools/DrEditTools.h"
#include "geometry/CGePointSet.h"

// The result is dropped: a run counts by whether the reader crashes.
int FuzzClipboardPolylines(const uint8_t* data, size_t size) {
    std::vector<std::vector<CGePoint>> lines;
    ReadClipboardPolylines(data, size, lines);
    return 0;
}

int FuzzPointsFile(const uint8_t* data, size_t size) {
    // The process id keeps fuzzing processes that run side by side out of each other's file.
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("ferro_fuzz_points" + std::to_string(::getpid()));
    // An empty input still creates the file, so the reader also meets a file of length 0.
    if (FILE* f = std::fopen(p.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CGePointSet points;
    ReadPointsFile(p.u16string().c_str(), points);
    std::filesystem::remove(p);
    return 0;
}

#if defined(FERRO_FUZZ_TARGET)
// The macro names the entry function that this program calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FERRO_FUZZ_TARGET(data, size);
}
#endif
