// Built as libFuzzer programs with clang (FERRO_FUZZ, one per reader chosen
// by FERRO_FUZZ_TARGET); the dialog tests feed them mutations.
#include "fuzz/DialogReaderFuzz.h"

#include <cstdio>

#include "dialogs/tables/DrHatchDialogs.h"
#include "dialogs/tables/DrLoadLinetypesDialog.h"

namespace {

// The bytes in an anonymous temporary file, positioned at its start.
FILE* OpenMemory(const uint8_t* data, size_t size) {
    FILE* f = std::tmpfile();
    if (!f) return nullptr;
    if (size) std::fwrite(data, 1, size, f);
    std::rewind(f);
    return f;
}

}  // namespace

int FuzzLinetypeFileReader(const uint8_t* data, size_t size) {
    if (FILE* f = OpenMemory(data, size)) {
        ReadLinetypeEntries(f);
        std::fclose(f);
    }
    return 0;
}

int FuzzHatchPatternListReader(const uint8_t* data, size_t size) {
    if (FILE* f = OpenMemory(data, size)) {
        ReadHatchPatternEntries(f);
        std::fclose(f);
    }
    return 0;
}

#ifdef FERRO_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FERRO_FUZZ_TARGET(data, size); }
#endif
