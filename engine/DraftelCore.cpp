// DraftelCore: the shared library that carries the engine. Its content comes
// from the engine's static libraries, linked whole; this file starts the
// engine when the library is loaded, so that a host finds every layer's hooks
// installed as the tests do, and stops it when the library is unloaded.
#include "startup/EngineStartup.h"

namespace {

// The hook slots StartEngine fills are function-local statics or constant
// initialised, so they are ready before any other object of the library is.
[[maybe_unused]] const bool g_started = [] {
    StartEngine();
    return true;
}();

// Made after the start-up's objects, so it goes before them.
struct Unload {
    ~Unload() { StopEngine(); }
} g_unload;

}  // namespace
