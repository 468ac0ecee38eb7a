/*
 * Opens the ECW library at run time and keeps its handle and function addresses in one binding
 * shared by the whole program. Callers reach the functions through GetEcwBinding and have to test
 * usable first, because a failed lookup leaves null pointers in it. UnbindEcwLibrary has to run
 * before another library can be tried.
 */
#include "entities/raster/EcwLibrary.h"

#include <dlfcn.h>

#include <string>

#include "base/CWvLangTable.h"
#include "entities/DrEntitiesHooks.h"

namespace {

EcwBinding g_binding;

template <class Fn>
Fn Lookup(void* handle, const char* name) {
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

}  // namespace

bool BindEcwLibrary(const char* path) {
    // A held library that lacked a function answers false again here, with no new lookup and no
    // second message.
    if (g_binding.handle) return g_binding.usable;
    g_binding = EcwBinding{};
    if (!path) return false;
    g_binding.handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!g_binding.handle) return false;
    void* h = g_binding.handle;
    // In the library's order; the message names the first one missing.
    const char16_t* missing = nullptr;
    if (!(g_binding.openFileView = Lookup<EcwOpenFileViewFn>(h, "NCSOpenFileViewW")))
        missing = u"Can't find function 'NCSOpenFileView'";
    else if (!(g_binding.closeFileView = Lookup<EcwCloseFileViewFn>(h, "NCSCloseFileViewEx")))
        missing = u"Can't find function 'NCSCloseFileViewEx'";
    else if (!(g_binding.getViewFileInfo = Lookup<EcwGetViewFileInfoFn>(h, "NCSGetViewFileInfo")))
        missing = u"Can't find function 'NCSGetViewFileInfo'";
    else if (!(g_binding.setFileView = Lookup<EcwSetFileViewFn>(h, "NCSSetFileView")))
        missing = u"Can't find function 'NCSSetFileView'";
    else if (!(g_binding.readViewLineBgr = Lookup<EcwReadViewLineBgrFn>(h, "NCSReadViewLineBGR")))
        missing = u"Can't find function 'NCSReadViewLineBGR'";
    if (missing) {
        if (const EcwMessageHandler show = EntitiesHooks().ecwMessage) show(missing);
        return false;
    }
    g_binding.usable = true;
    return true;
}

bool BindEcwLibraryInFolder(const char* folder) {
    std::string path = folder ? folder : "";
    // Folders "/opt/x" and "/opt/x/" give the same path; a null or empty folder leaves the bare
    // name, which dlopen seeks on its own search path.
    if (!path.empty() && path.back() != '/') path += '/';
    path += kEcwLibraryName;
    return BindEcwLibrary(path.c_str());
}

void UnbindEcwLibrary() {
    if (g_binding.handle) dlclose(g_binding.handle);
    // The function addresses go too, since they point into the closed library.
    g_binding = EcwBinding{};
}

const EcwBinding& GetEcwBinding() { return g_binding; }
bool IsEcwUsable() { return g_binding.usable; }

const char16_t* EcwNotSupportedText() {
    bool found = false;
    const char16_t* text = LangTable().GetText(u"ECW_NOINIT", &found);
    return found ? text : u"ECW is not supported,\nprobably file NCSEcw.dll is missed in Draftel directory";
}
