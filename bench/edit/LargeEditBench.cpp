// Edits of a million random lines shown in a window, the engine's part of
// each without a repaint: select all, erase the selection as one undo step,
// undo it and redo it; and the drawing's teardown after such an edit history,
// closed (the drawing destroyed) or made new (reset). Each iteration first
// brings the drawing to the state the action starts from (not timed); the
// time is the action's own CPU time. The edits run with the block unwatched
// and watched by a change log as the painter's index of a shown block
// watches it, emptied before each action as a paint empties it.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <random>

#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityChangeLog.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelTransform.h"
#include "edit/selection/DrSelection.h"
#include "entities/create/DrBlockCreate.h"
#include "startup/EngineStartup.h"
#include "view/DrWindow.h"

namespace {

constexpr int kLines = 1000000;

// The lines of the large-drawing benchmarks: short, random over 10,000 units.
void FillLines(DrDbBlock* model, int n) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> d(0.0, 10000.0);
    for (int i = 0; i < n; ++i) {
        const double x = d(rng), y = d(rng);
        AddLine(model, {x, y}, {x + d(rng) * 0.01, y + d(rng) * 0.01});
    }
}

// A drawing of n lines, its model space shown in a window, the engine
// started as the program starts it.
struct Shown {
    explicit Shown(int n) : drawing(std::make_unique<DrDrawing>()) {
        StartEngine();
        drawing->Reset();
        FillLines(Model(), n);
        window = DrWindow::Create(nullptr, 0, 0, 0, 1920, 1080, 0);
        window->SetBlock(Model(), false);
    }
    ~Shown() {
        window->SetBlock(nullptr, false);
        DrWindow::Delete(window);
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    DrDbBlock* Model() const { return drawing->GetModelSpace(); }
    // Watched (the painter index's limit for the block) or not, and the log
    // empty.
    void Watch(bool watched) {
        log.Watch(watched ? Model() : nullptr);
        log.SetLimit(size_t(kLines) / 32);
    }
    DrUndoList& Undo() const { return *drawing->GetUndoList(); }
    // The erase command's step: one undo group around the selection's erase.
    void Erase() const {
        DrUndoGroupScope group(drawing.get());
        SelErase(*Model());
    }

    std::unique_ptr<DrDrawing> drawing;
    DrWindow* window = nullptr;
    DrEntityChangeLog log;
};

Shown& MillionLines() {
    static Shown shown(kLines);
    return shown;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The action's CPU time on this thread (the program's GUI thread; only the
// object pool's pages taken ahead run on a worker meanwhile): what a loaded
// machine's other work leaves out of the wall time.
template <class Action>
void Time(benchmark::State& state, Action action) {
    const double start = ThreadSeconds();
    action();
    state.SetIterationTime(ThreadSeconds() - start);
}

// Every action starts from a history holding nothing but what it needs.
void BM_SelectAllMillionLines(benchmark::State& state) {
    Shown& s = MillionLines();
    for (auto _ : state) {
        UnselectAll(*s.Model());
        s.Watch(state.range(0) != 0);
        Time(state, [&] { benchmark::DoNotOptimize(SelectAll(*s.Model())); });
    }
    UnselectAll(*s.Model());
    s.Watch(false);
}

// The erase's step and the steps before and after it: 0 the erase, 1 its
// undo, 2 its redo. Each iteration starts from an empty history with every
// line shown and none selected, and leaves it so.
void EraseSteps(benchmark::State& state, int timed) {
    Shown& s = MillionLines();
    const bool watched = state.range(0) != 0;
    for (auto _ : state) {
        s.Undo().Clear();
        SelectAll(*s.Model());
        s.Watch(watched);
        if (timed == 0)
            Time(state, [&] { s.Erase(); });
        else
            s.Erase();
        s.Watch(watched);
        if (timed == 1)
            Time(state, [&] { benchmark::DoNotOptimize(s.Undo().Undo(s.Model())); });
        else
            s.Undo().Undo(s.Model());
        if (timed == 2) {
            s.Watch(watched);
            Time(state, [&] { benchmark::DoNotOptimize(s.Undo().Redo(s.Model())); });
            s.Undo().Undo(s.Model());
        }
    }
    s.Undo().Clear();
    s.Watch(false);
}

void BM_EraseMillionLines(benchmark::State& state) { EraseSteps(state, 0); }
void BM_UndoEraseMillionLines(benchmark::State& state) { EraseSteps(state, 1); }
void BM_RedoEraseMillionLines(benchmark::State& state) { EraseSteps(state, 2); }

// A drawing of its own per iteration: select all, erase, undo, then the
// window lets go of the block and the drawing is destroyed (closed) or reset
// (new, as the program's New does before it shows the new model space).
void Teardown(benchmark::State& state, int lines, bool reset) {
    for (auto _ : state) {
        Shown s(lines);
        SelectAll(*s.Model());
        s.Erase();
        s.Undo().Undo(s.Model());
        s.window->SetBlock(nullptr, true);
        Time(state, [&] {
            if (reset)
                s.drawing->Reset();
            else
                s.drawing.reset();
        });
        s.drawing = std::make_unique<DrDrawing>();
    }
}

void BM_CloseAfterUndo(benchmark::State& state) { Teardown(state, int(state.range(0)), false); }
void BM_NewAfterUndo(benchmark::State& state) { Teardown(state, int(state.range(0)), true); }

// The edits of the million lines, unwatched and watched (5 iterations), the teardowns at three
// sizes (3 each: every one builds its drawing).
void Edits(benchmark::internal::Benchmark* b) {
    b->ArgName("watched")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}
void Teardowns(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Arg(kLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_SelectAllMillionLines)->Apply(Edits);
BENCHMARK(BM_EraseMillionLines)->Apply(Edits);
BENCHMARK(BM_UndoEraseMillionLines)->Apply(Edits);
BENCHMARK(BM_RedoEraseMillionLines)->Apply(Edits);
BENCHMARK(BM_CloseAfterUndo)->Apply(Teardowns);
BENCHMARK(BM_NewAfterUndo)->Apply(Teardowns);

}  // namespace
