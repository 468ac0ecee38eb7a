// The open dialog shown on a folder of many drawings, as the program shows
// it (the Qt back-end, on Qt's offscreen platform): from the call until its
// list holds every name and the dialog is answered; and the dialog opened on
// an empty folder and taken to the large one (its path typed, OK).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/os.h"
#include "core/platform.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/script.h"

namespace {

namespace fs = std::filesystem;
using namespace os;

// A folder of `count` small drawings (made once a count, removed at exit).
const fs::path& FolderOf(int count) {
  static std::vector<std::pair<int, fs::path>> made;
  for (const auto& [n, path] : made)
    if (n == count) return path;
  const fs::path folder = fs::temp_directory_path() / ("ferro_open_bench_" + std::to_string(count));
  fs::remove_all(folder);
  fs::create_directories(folder);
  char name[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "plan-%05d.qdt", i);
    std::ofstream(folder / name) << "DRD0";
  }
  made.emplace_back(count, folder);
  static const bool cleanup = [] {
    std::atexit([] {
      for (const auto& [n, path] : made) {
        std::error_code ec;
        fs::remove_all(path, ec);
      }
    });
    return true;
  }();
  (void)cleanup;
  return made.back().second;
}

bool StartQt() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static const bool started = Initialize(BackendKind::Qt);
  return started;
}

// Runs the open dialog on a folder of state.range(0) drawings: started
// there, or (viaEmpty) in an empty folder and taken there by its path typed.
void RunOpenDialog(benchmark::State& state, bool viaEmpty) {
  if (!StartQt()) {
    state.SkipWithError("the Qt back-end did not start");
    return;
  }
  const int count = int(state.range(0));
  const std::u16string folder = fs::path(FolderOf(count)).u16string();
  const std::u16string start = viaEmpty ? fs::path(FolderOf(0)).u16string() : folder;
  LRESULT listed = 0;
  for (auto _ : state) {
    char16_t file[1024] = {};
    OPENFILENAME ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 1024;
    ofn.lpstrFilter = u"Drawings (*.qdt)\0*.qdt\0\0";
    ofn.lpstrInitialDir = start.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST;
    script::Answer& answer = script::on(kOpenFileTemplate);
    if (viaEmpty) answer.type(kFileNameEdit, folder).click(IDOK);
    answer.run([&](HWND dialog) { listed = SendDlgItemMessage(dialog, kFileList, LB_GETCOUNT, 0, 0); }).click(IDCANCEL);
    GetOpenFileName(&ofn);
  }
  if (listed != count + 1) state.SkipWithError("the list does not hold every drawing");
}

void BM_OpenDialogListsAFolder(benchmark::State& state) { RunOpenDialog(state, false); }
BENCHMARK(BM_OpenDialogListsAFolder)->Arg(1000)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenDialogGoesToAFolder(benchmark::State& state) { RunOpenDialog(state, true); }
BENCHMARK(BM_OpenDialogGoesToAFolder)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
