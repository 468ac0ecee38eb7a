// Large drawings end to end: 1,000,000 random lines and 100,000 mixed
// entities (polylines with bulges, circles, texts, hatches) written to the
// native file once, then loaded, regenerated and rendered whole into a
// 1920 x 1080 picture (GDI and anti-aliased) or an SVG document.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrUndoList.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/raster/CWvDib.h"
#include "view/DrBlockExport.h"
#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/recorder.h"
#include "view/DrEntityPainter.h"
#include "view/DrWindow.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowPictures.h"
#include "view/DrWindowPan.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kMixed = 100000;
constexpr double kPi = 3.14159265358979323846;

std::u16string Utf16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

void FillLines(DrDbBlock* model) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> d(0.0, 10000.0);
    for (int i = 0; i < kLines; ++i) {
        const double x = d(rng), y = d(rng);
        AddLine(model, {x, y}, {x + d(rng) * 0.01, y + d(rng) * 0.01});
    }
}

void AddSquareHatch(DrDbBlock* model, double x, double y, double side) {
    DrDbHatch* h = NewHatch(model);
    h->BeginBoundary();
    h->AddBoundaryPoint({x, y});
    h->AddBoundaryPoint({x + side, y});
    h->AddBoundaryPoint({x + side, y + side});
    h->AddBoundaryPoint({x, y + side});
    h->EndBoundaryLoop();
    h->EndBoundary();
    h->ParsePattern(u"45, 0,0, 0,2");
    h->Regen();
}

void FillMixed(DrDbBlock* model) {
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> d(0.0, 10000.0);
    for (int i = 0; i < kMixed; ++i) {
        const double x = d(rng), y = d(rng);
        switch (i % 4) {
            case 0: {
                const CGePoint pts[5] = {{x, y}, {x + 20, y}, {x + 20, y + 10}, {x + 5, y + 15}, {x, y + 8}};
                DrDbPolyline* p = AddPolylineFromPoints(model, pts, 5, (i & 4) != 0);
                if (p) {
                    p->AddVertex({x - 5, y + 4}, 0.5, 0.0, 0.0);
                    p->Regen();
                }
                break;
            }
            case 1:
                AddCircle(model, {x, y}, 1.0 + (i % 17));
                break;
            case 2:
                AddText(model, u"Beam IPE 300", {x, y});
                break;
            default:
                AddSquareHatch(model, x, y, 10.0 + (i % 11));
                break;
        }
    }
}

// A native file written once per process and removed at exit.
class DrawingFile {
public:
    // The drawing is built and saved in a child process, so its memory never
    // counts in this one.
    explicit DrawingFile(void (*fill)(DrDbBlock*), const char* tag) {
        path_ = std::filesystem::temp_directory_path() /
                ("ferro-bench-" + std::to_string(getpid()) + "-" + tag + ".qdt");
        name_ = Utf16(path_.string());
        RegisterEntityClasses();
        const pid_t child = fork();
        if (child == 0) {
            DrDrawing source;
            source.Reset();
            fill(source.GetModelSpace());
            char16_t message[512] = {};
            _exit(source.SaveFile(name_.c_str(), nullptr, 0, message, nullptr) ? 0 : 1);
        }
        int status = 1;
        ok_ = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~DrawingFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    bool ok() const { return ok_; }
    const char16_t* name() const { return name_.c_str(); }

private:
    std::filesystem::path path_;
    std::u16string name_;
    bool ok_ = false;
};

const DrawingFile& LinesFile() {
    static const DrawingFile file(FillLines, "lines");
    return file;
}

const DrawingFile& MixedFile() {
    static const DrawingFile file(FillMixed, "mixed");
    return file;
}

// What a run does after loading: 0 nothing, 1 a GDI picture, 2 an
// anti-aliased picture, 3 an anti-aliased picture with its SVG document.
// Answers 0 when it worked.
int Run(const DrawingFile& file, int what) {
    DrDrawing d;
    char16_t text[DrDrawing::kErrorTextCapacity] = {};
    if (!d.LoadFile(file.name(), text, nullptr, false)) return 1;
    DrBlockExportRect rect;
    rect.width = 1920;
    rect.height = 1080;
    int32_t error = 0;
    if (what == 1) {
        const int32_t bytes = BlockRasterizeToMemory(d.GetModelSpace(), nullptr, rect, error);
        std::vector<uint8_t> dib(size_t(bytes > 0 ? bytes : 0));
        if (bytes <= 0 || BlockRasterizeToMemory(d.GetModelSpace(), dib.data(), rect, error) != bytes) return 2;
    } else if (what == 2) {
        // The anti-aliased renderer alone, without an SVG document.
        DrDbBlock* model = d.GetModelSpace();
        CGeRect view = model->GetExtentsOrDefault();
        view.Scale(1.01);
        auto* window = new DrWindow(nullptr, nullptr, 0, 0, 0, rect.width, rect.height, 10, false);
        window->SetBlock(model, true);
        CWvDib picture;
        const bool rendered = window->Pictures().RenderAtScale(view, (view.xmax - view.xmin) / rect.width, picture);
        window->SetBlock(nullptr, false);
        delete window;
        if (!rendered) return 2;
    } else if (what == 3) {
        if (BlockRasterizeSvg(d.GetModelSpace(), "Do_Not_Save", rect, 10, 1, 1.0, error) <= 0)
            return 2;
        std::string svg(size_t(BlockGetSvgText(nullptr)), '\0');
        BlockGetSvgText(svg.data());
        if (svg.size() < 2) return 3;
    }
    return 0;
}

// Every iteration runs in a process of its own: its time is that process's
// CPU time, and "peak_MiB" its peak resident memory, which is what a user
// opening and showing the drawing would see. FERRO_BENCH_IN_PROCESS=1
// runs them in this process instead, for profilers that do not follow
// child processes (engine objects live in the object pool, not on the heap:
// massif with --pages-as-heap=yes sees them, heaptrack does not).
void LoadAndRender(benchmark::State& state, const DrawingFile& file, int what) {
    if (!file.ok()) {
        state.SkipWithError("writing the drawing failed");
        return;
    }
    if (const char* inProcess = std::getenv("FERRO_BENCH_IN_PROCESS"); inProcess && *inProcess == '1') {
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            if (Run(file, what) != 0) state.SkipWithError("load or render failed");
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) _exit(Run(file, what));
        int status = 1;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("load or render failed");
            break;
        }
        const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        state.SetIterationTime(cpu);
        peak = std::max(peak, double(usage.ru_maxrss) / 1024.0);
    }
    state.counters["peak_MiB"] = peak;
}

void BM_LoadLines(benchmark::State& state) { LoadAndRender(state, LinesFile(), 0); }
BENCHMARK(BM_LoadLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadRenderLines(benchmark::State& state) { LoadAndRender(state, LinesFile(), int(state.range(0))); }
BENCHMARK(BM_LoadRenderLines)->ArgName("what")->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadRenderMixed(benchmark::State& state) { LoadAndRender(state, MixedFile(), int(state.range(0))); }
BENCHMARK(BM_LoadRenderMixed)->ArgName("what")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

namespace {

// Repaints of a window over the million random lines, loaded once in this
// process: the whole drawing in view (zoom extents) and a view holding a
// tenth of its area, into a 1920 x 1080 memory bitmap. Wall time: the
// picture is painted in bands on several threads.
struct MillionLines {
    MillionLines() {
        RegisterEntityClasses();
        drawing.Reset();
        FillLines(drawing.GetModelSpace());
    }
    DrDrawing drawing;
};

// The one copy the repaint and pan benchmarks share.
MillionLines& Lines() {
    static MillionLines lines;
    return lines;
}

// Takes every call and keeps none: a DC with a recorder is painted one
// entity at a time, as before the batch of thin segments (plus the cost of
// reporting each call).
struct IgnoredCalls : os::DcRecorder {
    void Record(const os::DcCall&) override {}
};

// The block in the window, the view about its middle holding that fraction
// of its extents' area.
void ShowPart(DrWindow& window, DrDbBlock* model, double fraction) {
    window.SetBlock(model, false);
    CGeRect view = model->GetExtentsOrDefault();
    const double side = std::sqrt(fraction), cx = (view.xmin + view.xmax) / 2, cy = (view.ymin + view.ymax) / 2;
    const double w = (view.xmax - view.xmin) * side / 2, h = (view.ymax - view.ymin) * side / 2;
    window.SetView({cx - w, cy - h, cx + w, cy + h}, true);
}

// A window of 1920 x 1080 over the lines and a memory DC of that size.
struct RepaintTarget {
    explicit RepaintTarget(double fraction) {
        window = DrWindow::Create(nullptr, 0, 0, 0, 1920, 1080, 0);
        ShowPart(*window, Lines().drawing.GetModelSpace(), fraction);
        os::HDC screen = os::GetDC(nullptr);
        dc = os::CreateCompatibleDC(screen);
        bitmap = os::CreateCompatibleBitmap(screen, 1920, 1080);
        old = dc->SelectObject(bitmap);
        os::ReleaseDC(nullptr, screen);
    }
    ~RepaintTarget() {
        dc->SetRecorder(nullptr);
        dc->SelectObject(old);
        os::DeleteObject(bitmap);
        os::DeleteDC(dc);
        window->SetBlock(nullptr, false);
        DrWindow::Delete(window);
    }
    // A window that has painted the drawing before, as one that is zoomed or
    // panned has: the painter made its index of the block (after the first
    // paints, which regenerate the new lines).
    void PaintUntilIndexed() {
        for (int i = 0; i < 5 && window->EntityPainter().IndexedPasses() < 3; ++i) Paint();
    }
    void Paint() { window->PaintGdi(dc, 0); }

    DrWindow* window = nullptr;
    os::HDC dc = nullptr;
    os::HBITMAP bitmap = nullptr;
    os::HBITMAP old = nullptr;
};

// The CPU time of every thread of the process, in seconds.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Repaint(benchmark::State& state, double fraction, bool oneByOne = false) {
    RepaintTarget target(fraction);
    IgnoredCalls ignored;
    if (oneByOne) target.dc->SetRecorder(&ignored);
    target.PaintUntilIndexed();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) target.Paint();
    state.counters["cpu"] =
        benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1e3 / double(std::max<int64_t>(1, state.iterations())));
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_RepaintMillionLinesExtents(benchmark::State& state) { Repaint(state, 1.0); }
BENCHMARK(BM_RepaintMillionLinesExtents)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepaintMillionLinesZoomed(benchmark::State& state) { Repaint(state, 0.1); }
BENCHMARK(BM_RepaintMillionLinesZoomed)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first repaint at zoom extents after an edit of the first lines (lines:
// 1, an undo group of 70,000, or all of them): a change of colour (edit 0),
// a move (1), an erase in an undo group (2), its undo (3), its redo (4) and
// a selection (5: the selected lines are painted again with the selection
// pen). Only the repaint is timed; between iterations the lines are shown
// again and the undo history is cleared, untimed. The counter cpu is the CPU time
// of all the process's threads a repaint, the workers' included.
void BM_RepaintMillionLinesAfterEdit(benchmark::State& state) {
    const int edit = int(state.range(0));
    const size_t count = size_t(state.range(1));
    RepaintTarget target(1.0);
    target.PaintUntilIndexed();
    DrDbBlock* model = Lines().drawing.GetModelSpace();
    DrUndoList* undo = Lines().drawing.GetUndoList();
    std::vector<DrDbEntity*> edited;
    for (DrDbEntity* e = model->GetFirstEntity(); e && edited.size() < count; e = e->Next()) edited.push_back(e);
    auto erase = [&] {
        undo->BeginGroup();
        for (DrDbEntity* e : edited) e->SetErased(true);
        undo->EndGroup();
    };
    int64_t step = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const double sign = step++ % 2 ? -1.0 : 1.0;
        switch (edit) {
        case 0:
            for (DrDbEntity* e : edited) e->SetColor(sign > 0 ? 0x0000FF : 0x00FF00);
            break;
        case 1:
            for (DrDbEntity* e : edited) e->Move(sign * 25.0, 0.0);
            break;
        case 5:
            for (DrDbEntity* e : edited) e->SetFlag(kEntFlagSelected, true);
            break;
        default:
            erase();
            if (edit >= 3) {
                target.Paint();
                undo->Undo(model);
            }
            if (edit == 4) {
                target.Paint();
                undo->Redo(model);
            }
            break;
        }
        const double cpuBefore = ProcessCpuSeconds();
        state.ResumeTiming();
        target.Paint();
        state.PauseTiming();
        cpu += ProcessCpuSeconds() - cpuBefore;
        if (edit == 2 || edit == 4) {
            undo->Undo(model);
            target.Paint();
        }
        if (edit == 5) {
            for (DrDbEntity* e : edited) e->SetFlag(kEntFlagSelected, false);
            target.Paint();
        }
        undo->Clear();
        state.ResumeTiming();
    }
    state.counters["cpu"] = benchmark::Counter(cpu * 1e3 / double(std::max<int64_t>(1, state.iterations())));
}
BENCHMARK(BM_RepaintMillionLinesAfterEdit)
    ->ArgNames({"edit", "lines"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 70000, kLines}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RepaintMillionLinesExtentsOneByOne(benchmark::State& state) { Repaint(state, 1.0, true); }
BENCHMARK(BM_RepaintMillionLinesExtentsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepaintMillionLinesZoomedOneByOne(benchmark::State& state) { Repaint(state, 0.1, true); }
BENCHMARK(BM_RepaintMillionLinesZoomedOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// Pans of a shown window over the million lines, each followed by its paint
// as the window's message gives it: a scroll bar step (16 pixels across,
// moved 0) or a drag step (13 and 7 pixels, moved 1), over the whole drawing
// (tenths 10) or a tenth of its area (tenths 1). With keep 1 the window moves
// its last picture and paints the strips that came into view; with keep 0
// it paints the whole view each time, as before.
void BM_PanMillionLines(benchmark::State& state) {
    MillionLines& lines = Lines();
    const double fraction = double(state.range(0)) / 10.0;
    const bool drag = state.range(1) != 0, keep = state.range(2) != 0;
    os::headless::Session session;
    os::WNDCLASSEX wc;
    wc.lpfnWndProc = &os::DefWindowProc;
    wc.lpszClassName = u"PanBenchHost";
    os::RegisterClassEx(&wc);
    os::HWND host = os::CreateWindowEx(0, u"PanBenchHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0,
                                       1960, 1120, nullptr, nullptr, nullptr, nullptr);
    DrDbBlock* model = lines.drawing.GetModelSpace();
    DrWindow* window = DrWindow::Create(host, 0, 0, 0, 1920, 1080, 0);
    ShowPart(*window, model, fraction);
    const os::HWND area = window->Frame().hwnd;
    window->Invalidate();
    os::UpdateWindow(area);
    const int dx = drag ? 13 : 16, dy = drag ? 7 : 0;
    int64_t step = 0;
    for (auto _ : state) {
        // Back and forth, so that the view stays over the same lines.
        const double sign = step++ % 2 ? -1.0 : 1.0;
        {
            DrPanScope pan(*window);
            window->Pan(sign * dx * window->ScaleX(), sign * dy * window->ScaleY());
            window->Invalidate();
        }
        if (!keep) window->Pictures().ForgetKeptPicture();
        os::UpdateWindow(area);
    }
    window->SetBlock(nullptr, false);
    DrWindow::Delete(window);
    os::DestroyWindow(host);
}
BENCHMARK(BM_PanMillionLines)
    ->ArgNames({"tenths", "drag", "keep"})
    ->ArgsProduct({{10, 1}, {0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
