// Replacing a file whole, as every save by name does: the new file made
// beside the old one, the folder looked through for a killed save's
// leftovers, the owner and mode carried over and the rename; and the same
// over a file with a second hard link, written over in place after a copy
// of the old bytes. The folder holds 2,000 other files, as a project
// folder may.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/IoFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOtherFiles = 2000;
constexpr size_t kFileBytes = 1 << 20;

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "ferro_replace_XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    for (int i = 0; i < kOtherFiles; ++i) std::ofstream(folder / ("other" + std::to_string(i) + ".qdt")) << "x";
    return folder;
}

void Replace(benchmark::State& state, bool linked) {
    const fs::path folder = MakeFolder(), file = folder / "plan.qdt";
    const std::string bytes(kFileBytes, 'd');
    std::ofstream(file, std::ios::binary) << bytes;
    if (linked) fs::create_hard_link(file, folder / "shared.qdt");
    for (auto _ : state) {
        FileReplacement replacement;
        IoFile out(replacement.Begin(file.string()).c_str(), "wb");
        const bool written = out.Write(bytes) && out.Close();
        if (!replacement.Commit(written)) state.SkipWithError("the replacement failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
    fs::remove_all(folder);
}

void BM_ReplaceFile(benchmark::State& state) { Replace(state, false); }
BENCHMARK(BM_ReplaceFile)->Unit(benchmark::kMillisecond);

void BM_ReplaceLinkedFile(benchmark::State& state) { Replace(state, true); }
BENCHMARK(BM_ReplaceLinkedFile)->Unit(benchmark::kMillisecond);

}  // namespace
