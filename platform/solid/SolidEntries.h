// The table the kernel's library hands to the program: every function of
// SolidKernel.h that needs OpenCASCADE, by address. The library exports one
// C function that returns it (kEntriesFunction); the program's side of
// FerroSolid calls through it. Private to platform/solid.
#pragma once

#include <cstddef>

#include "solid/SolidKernel.h"

#define FERRO_SOLID_FUNCTIONS(X) \
    X(MakeBox)                   \
    X(MakeSphere)                \
    X(MakeCylinder)              \
    X(MakeCone)                  \
    X(MakeLine)                  \
    X(MakeCircle)                \
    X(MakeArc)                   \
    X(MakeSpline)                \
    X(MakeContour)               \
    X(MakeGroup)                 \
    X(MakeLineList)              \
    X(IsClosedCurve)             \
    X(MakePlanarFace)            \
    X(MakeExtrusion)             \
    X(ExtrudeCurve)              \
    X(SpiralSweep)               \
    X(PipeSweep)                 \
    X(MakeLoft)                  \
    X(MakeMeshBody)              \
    X(Subtract)                  \
    X(WriteSceneText)            \
    X(ReadSceneText)

#define FERRO_SOLID_OBJECT_FUNCTIONS(X) \
    X(Type)                             \
    X(GetAttribute)                     \
    X(SetAttribute)                     \
    X(GetBodyKind)                      \
    X(GetBounds)                        \
    X(GetTriangles)                     \
    X(GetEdges)                         \
    X(GetPoints)                        \
    X(FaceCount)                        \
    X(IsClosed)                         \
    X(Translate)                        \
    X(Rotate)                           \
    X(Clone)

namespace solid::detail {

struct Entries {
    // The table's size as the library was built: a library of another
    // build is refused.
    std::size_t size = sizeof(Entries);
    void (*deleteImpl)(Object::Impl*) = nullptr;
#define FERRO_SOLID_ENTRY(name) decltype(&solid::name) name = nullptr;
    FERRO_SOLID_FUNCTIONS(FERRO_SOLID_ENTRY)
#undef FERRO_SOLID_ENTRY
#define FERRO_SOLID_OBJECT_ENTRY(name) decltype(&Object::name) Object##name = nullptr;
    FERRO_SOLID_OBJECT_FUNCTIONS(FERRO_SOLID_OBJECT_ENTRY)
#undef FERRO_SOLID_OBJECT_ENTRY
};

using EntriesFunction = const Entries* (*)();
inline constexpr const char* kEntriesFunction = "FerroSolidKernelEntries";
inline constexpr const char* kKernelLibrary = "libFerroSolidKernel.so";

}  // namespace solid::detail
