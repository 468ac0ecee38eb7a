// The DXF reader on a floor plan of many storeys as CAD programs write it
// (layers, blocks of fixtures placed by mirrored and turned references,
// walls as wide polylines with arcs, hatches, texts, mtexts, dimensions), and
// the import through the engine of one polyline of as many bulged vertices
// as the argument; a file of many random lines read alone, into a sink on
// one thread or two, and opened through the engine.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <unistd.h>

#include "DraftelCore.h"
#include "DxfReader.h"

namespace {

void Pair(std::string& out, int code, const std::string& value) {
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
}

std::string Num(double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6).ptr;
    return std::string(buffer, end);
}

// Storeys of rooms: each room four walls, a door arc, a fixture reference,
// a hatch, a label and a dimension.
std::string Plan(int rooms) {
    std::string s;
    Pair(s, 0, "SECTION");
    Pair(s, 2, "TABLES");
    for (int i = 0; i < 40; ++i) {
        Pair(s, 0, "LAYER");
        Pair(s, 2, "A-LAYER-" + std::to_string(i));
        Pair(s, 70, i % 7 == 0 ? "1" : "0");
        Pair(s, 62, std::to_string(i % 9 == 0 ? -(i + 1) : i + 1));
    }
    Pair(s, 0, "ENDSEC");
    Pair(s, 0, "SECTION");
    Pair(s, 2, "BLOCKS");
    Pair(s, 0, "BLOCK");
    Pair(s, 2, "SINK");
    Pair(s, 10, "0");
    Pair(s, 20, "0");
    for (int k = 0; k < 12; ++k) {
        Pair(s, 0, "LINE");
        Pair(s, 8, "0");
        Pair(s, 10, Num(k * 0.1));
        Pair(s, 20, "0");
        Pair(s, 11, Num(k * 0.1));
        Pair(s, 21, "0.6");
    }
    Pair(s, 0, "ARC");
    Pair(s, 10, "0.3");
    Pair(s, 20, "0.3");
    Pair(s, 40, "0.2");
    Pair(s, 50, "0");
    Pair(s, 51, "180");
    Pair(s, 0, "TEXT");
    Pair(s, 10, "0");
    Pair(s, 20, "0.7");
    Pair(s, 40, "0.1");
    Pair(s, 1, "Sink");
    Pair(s, 0, "ENDBLK");
    Pair(s, 0, "ENDSEC");
    Pair(s, 0, "SECTION");
    Pair(s, 2, "ENTITIES");
    for (int r = 0; r < rooms; ++r) {
        const double x = (r % 100) * 6.0, y = (r / 100) * 5.0;
        const std::string layer = "A-LAYER-" + std::to_string(r % 40);
        Pair(s, 0, "LWPOLYLINE");
        Pair(s, 8, layer);
        Pair(s, 90, "5");
        Pair(s, 70, "1");
        Pair(s, 43, "0.2");
        for (int k = 0; k < 5; ++k) {
            Pair(s, 10, Num(x + (k == 1 || k == 2 ? 5.8 : 0) + (k == 4 ? 2.9 : 0)));
            Pair(s, 20, Num(y + (k >= 2 ? 4.8 : 0)));
            if (k == 3) Pair(s, 42, "0.25");
        }
        Pair(s, 0, "ARC");
        Pair(s, 8, layer);
        Pair(s, 10, Num(x + 1));
        Pair(s, 20, Num(y));
        Pair(s, 40, "0.9");
        Pair(s, 50, "0");
        Pair(s, 51, "90");
        Pair(s, 230, r % 2 ? "-1" : "1");
        Pair(s, 0, "INSERT");
        Pair(s, 8, layer);
        Pair(s, 2, "SINK");
        Pair(s, 10, Num(x + 4));
        Pair(s, 20, Num(y + 1));
        Pair(s, 41, r % 3 ? "-1" : "1");
        Pair(s, 50, std::to_string(r % 4 * 90));
        Pair(s, 0, "HATCH");
        Pair(s, 8, layer);
        Pair(s, 2, "SOLID");
        Pair(s, 70, "1");
        Pair(s, 91, "1");
        Pair(s, 92, "2");
        Pair(s, 72, "0");
        Pair(s, 73, "1");
        Pair(s, 93, "4");
        for (int k = 0; k < 4; ++k) {
            Pair(s, 10, Num(x + 0.5 + (k == 1 || k == 2 ? 1 : 0)));
            Pair(s, 20, Num(y + 3 + (k >= 2 ? 1 : 0)));
        }
        Pair(s, 97, "0");
        Pair(s, 75, "0");
        Pair(s, 76, "1");
        Pair(s, 98, "0");
        Pair(s, 0, "TEXT");
        Pair(s, 8, layer);
        Pair(s, 10, Num(x + 2));
        Pair(s, 20, Num(y + 2));
        Pair(s, 40, "0.25");
        Pair(s, 1, "Room " + std::to_string(r));
        Pair(s, 72, "1");
        Pair(s, 11, Num(x + 3));
        Pair(s, 21, Num(y + 2));
        Pair(s, 0, "MTEXT");
        Pair(s, 8, layer);
        Pair(s, 10, Num(x + 0.2));
        Pair(s, 20, Num(y + 4.5));
        Pair(s, 40, "0.15");
        Pair(s, 71, "1");
        Pair(s, 1, "{\\fArial;Area}\\P29.1 m\\U+00B2");
    }
    Pair(s, 0, "ENDSEC");
    Pair(s, 0, "EOF");
    return s;
}

void BM_ReadPlan(benchmark::State& state) {
    const std::string file = Plan(int(state.range(0)));
    for (auto _ : state) {
        dxf::Document doc;
        std::string error;
        if (!dxf::ReadDxf(file.data(), file.size(), doc, error)) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc.entities.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_ReadPlan)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

bool StartEngine() {
    static const bool started = [] {
        setenv("DRAFTEL_UI", "headless", 1);
        setenv("XDG_CONFIG_HOME", "/tmp/dxf_bench_config", 1);
        return drInitialize() == 1;
    }();
    return started;
}

// A file of this process's own in /tmp, so that runs side by side do not
// read each other's files.
std::string ScratchPath(const char* name) {
    return "/tmp/dxf_bench_" + std::string(name) + "_" + std::to_string(getpid()) + ".dxf";
}

bool WriteFile(const std::string& path, const std::string& s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(s.data(), 1, s.size(), f) == s.size();
    return std::fclose(f) == 0 && written;
}

// One polyline of n vertices, each with a bulge, loaded through the engine.
void BM_ImportBulgedPolyline(benchmark::State& state) {
    if (!StartEngine()) return state.SkipWithError("the engine did not start");
    std::string s;
    Pair(s, 0, "SECTION");
    Pair(s, 2, "ENTITIES");
    Pair(s, 0, "LWPOLYLINE");
    Pair(s, 90, std::to_string(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i) {
        Pair(s, 10, Num(double(i)));
        Pair(s, 20, Num(double(i % 2)));
        Pair(s, 42, "0.3");
    }
    Pair(s, 0, "ENDSEC");
    Pair(s, 0, "EOF");
    const std::string path = ScratchPath("bulged");
    if (!WriteFile(path, s)) return state.SkipWithError("no file");
    const std::u16string wide(path.begin(), path.end());
    for (auto _ : state) {
        DrHandle drawing = drCreateDrawing();
        if (drDrwLoad(drawing, wide.c_str(), nullptr) != 1) state.SkipWithError("the load failed");
        drDeleteDrawing(drawing);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ImportBulgedPolyline)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

// A file of n random lines in a square of 1000 units, as CAD programs write
// them (layer, both ends with their heights, six decimals), made once.
const std::string& LinesFile(int64_t n) {
    static int64_t made = -1;
    static const std::string path = ScratchPath("lines");
    static const struct Remove {
        ~Remove() { std::remove(path.c_str()); }
    } remove;
    if (made == n) return path;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 1000);
    std::string s;
    s.reserve(size_t(n) * 84 + 64);
    Pair(s, 0, "SECTION");
    Pair(s, 2, "ENTITIES");
    for (int64_t i = 0; i < n; ++i) {
        Pair(s, 0, "LINE");
        Pair(s, 8, "0");
        Pair(s, 10, Num(at(rng)));
        Pair(s, 20, Num(at(rng)));
        Pair(s, 30, "0.0");
        Pair(s, 11, Num(at(rng)));
        Pair(s, 21, Num(at(rng)));
        Pair(s, 31, "0.0");
    }
    Pair(s, 0, "ENDSEC");
    Pair(s, 0, "EOF");
    made = WriteFile(path, s) ? n : -1;
    return path;
}

// The reader alone on the lines' file, from the disk as a plug-in reads it.
void BM_ReadLines(benchmark::State& state) {
    const std::string& path = LinesFile(state.range(0));
    for (auto _ : state) {
        dxf::Document doc;
        std::string error;
        if (!dxf::ReadDxfFile(path, doc, error)) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc.entities.data());
        state.PauseTiming();
        doc = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadLines)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

// A sink that takes every entity and does nothing with it.
class IdleSink : public dxf::EntitySink {
public:
    bool Take(const dxf::Document&, const dxf::Entity& e) override {
        benchmark::DoNotOptimize(&e);
        return true;
    }
};

// The reader handing the lines' entities to a sink, on the calling thread
// (ahead:0) or on a thread of its own ahead of the sink (ahead:1): the
// reader's own work, and what handing over costs.
void BM_ReadLinesIntoSink(benchmark::State& state) {
    const std::string& path = LinesFile(state.range(0));
    const dxf::ReadAhead ahead{state.range(1) ? 0 : UINT64_MAX};
    for (auto _ : state) {
        dxf::Document doc;
        std::string error;
        IdleSink sink;
        if (!dxf::ReadDxfFile(path, doc, error, &sink, ahead)) return state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_ReadLinesIntoSink)
    ->ArgsProduct({{1000000}, {0, 1}})
    ->ArgNames({"lines", "ahead"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The open of the lines' file through the plug-in: reading, the entities
// made through the API and the drawing's extents.
void BM_OpenLines(benchmark::State& state) {
    if (!StartEngine()) return state.SkipWithError("the engine did not start");
    const std::string& path = LinesFile(state.range(0));
    const std::u16string wide(path.begin(), path.end());
    for (auto _ : state) {
        DrHandle drawing = drCreateDrawing();
        if (drDrwLoad(drawing, wide.c_str(), nullptr) != 1) state.SkipWithError("the load failed");
        state.PauseTiming();
        drDeleteDrawing(drawing);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLines)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
