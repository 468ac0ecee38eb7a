#include "startup/EngineStartup.h"

// One include and one call per layer that has hooks to install.
#include "api/DrApiStartup.h"
#include "base/DrLiveHandlesRelease.h"
#include "base/win32/EngineClasses.h"
#include "commands/DrCommandLayer.h"
#include "dialogs/DrEngineDialogs.h"
#include "edit/EditLayer.h"
#include "entities/EntityClasses.h"
#include "environment/DrEnvHooks.h"
#include "environment/DrEnvStartup.h"
#include "tin/TinFiles.h"
#include "view/panels/ViewPanels.h"
// The platform's hook the view installs.
#include "sys/print.h"
// The base layer's: the object pool's fresh pages taken on a worker; the
// database's: the workers its walks of large blocks are split over.
#include "base/DrObjectPool.h"
#include "core/workers.h"
#include "database/DrDatabaseHooks.h"

#include <new>

#include <sys/mman.h>

namespace {

// The one range being populated on a worker; the next waits for it (the
// pool asks for a megabyte while it hands out the one before). Made by the
// first start-up in static storage and never destroyed, as the pool is:
// objects made during the exit may still ask.
alignas(os::WorkGroup) unsigned char g_prefaultStorage[sizeof(os::WorkGroup)];
os::WorkGroup* g_prefault = nullptr;

void PrefaultOnWorker(void* start, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    g_prefault->Start(1, [start, bytes](size_t) { madvise(start, bytes, MADV_POPULATE_WRITE); });
#else
    (void)start;
    (void)bytes;
#endif
}

}  // namespace

void StartEngine() {
    if (!g_prefault) g_prefault = new (g_prefaultStorage) os::WorkGroup;
    DrObjectPool::Objects().SetPrefault(PrefaultOnWorker);
    DatabaseHooks().parallelFor = &os::ParallelFor;
    RegisterEntityClasses();
    RegisterEditLayer();
    RegisterViewPanels();
    RegisterCommandLayer();
    RegisterEnvironmentHooks();
    RegisterEngineDialogs();
    RegisterApiHooks();
    RegisterTinLayer();
}

void StopEngine() {
    ReleaseApiObjects();
    UnloadEnvironment();
    // The platform outlives the engine: no class of it may point at its
    // code, nor its writer of PDF files.
    UnregisterEngineClasses();
    os::SetPdfOutputOpener(nullptr);
    // Nor a task of the worker that takes the pool's pages.
    DrObjectPool::Objects().SetPrefault(nullptr);
    if (g_prefault) g_prefault->Wait();
    // Last: everything above may still look handles up.
    ReleaseLiveHandles();
}
