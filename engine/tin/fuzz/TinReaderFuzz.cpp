// Built as libFuzzer programs with clang (FERRO_FUZZ, one per reader chosen
// by FERRO_FUZZ_TARGET); the terrain tests feed them mutations.
#include "fuzz/TinReaderFuzz.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/CWvStream.h"
#include "tin/CTinModel.h"
#include "tin/CTinTileSet.h"

namespace {

// The input as a scratch file of its own; removed when it goes.
class ScratchFile {
public:
    // The process id keeps fuzzers running side by side apart. Within one process the name
    // repeats, and "wb" empties any old file.
    ScratchFile(const uint8_t* data, size_t size, const char* name)
        : m_path(std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))) {
        // If the file cannot be created, the reader simply meets a missing path.
        if (FILE* f = std::fopen(m_path.c_str(), "wb")) {
            if (size) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    ~ScratchFile() {
        // The error_code form keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    std::u16string Path() const { return m_path.u16string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace

int FuzzTinStream(const uint8_t* data, size_t size) {
    // Starts from a fresh model so that a result depends on this input alone and can be repeated.
    ResetTinModel();
    std::vector<uint8_t> copy(data, data + size);
    // The extra byte gives even an empty input a real buffer; for other sizes it lies outside the
    // length passed on.
    copy.push_back(0);
    CWvStream s;
    s.OpenMemory(copy.data(), size ? size : 1);
    // An empty input is presented as a stream already in error.
    if (size == 0) s.SetError();
    // Whatever was read successfully is also written, so the writer meets unusual content too.
    if (TinModel().ReadStream(s)) {
        CWvStream count;
        count.OpenMemory(nullptr, 1);
        TinModel().WriteStream(count);
    }
    return 0;
}

int FuzzTinTot(const uint8_t* data, size_t size) {
    ResetTinModel();
    const ScratchFile file(data, size, "ferro_fuzz_tot");
    TinModel().ReadTot(file.Path().c_str());
    return 0;
}

int FuzzTinPoints(const uint8_t* data, size_t size) {
    ResetTinModel();
    const ScratchFile file(data, size, "ferro_fuzz_pts");
    TinModel().LoadPoints(file.Path().c_str());
    return 0;
}

int FuzzTinTiles(const uint8_t* data, size_t size) {
    const ScratchFile file(data, size, "ferro_fuzz_bri");
    // A local set, so no reset is needed.
    CTinTileSet set;
    set.Read(file.Path().c_str());
    return 0;
}

#if defined(FERRO_FUZZ_TARGET)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FERRO_FUZZ_TARGET(data, size);
}
#endif
