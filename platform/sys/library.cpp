// Dynamic libraries through dlopen, and the table of modules the layer knows:
// the program, libraries found by address, and libraries loaded as code or
// as data.

#include "sys/library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "sys/error.h"
#include "sys/files.h"
#include "sys/internal.h"

namespace os {

using namespace sys;

namespace {

// Keeps a record for each known module in a table behind one lock, and answers handles, functions,
// paths and resources from it. A load tries the names from Candidates in turn, then finds or adds
// the record of the library's load address, so loading the same code twice gives the same handle,
// while a data-only load gets a new record each time. Each successful load raises a count that
// FreeLibrary lowers, and DynamicLibrary wraps that pair for one owner.
struct ModuleTable {
  std::recursive_mutex mutex;  // library destructors run by dlclose may call back in
  std::map<HMODULE, std::unique_ptr<ModuleRecord>> records;
  // The counter only goes up, so a freed handle cannot come to mean another module.
  std::uintptr_t nextHandle = 0x4D000010;
  HMODULE program = nullptr;
};

ModuleTable& Table() {
  static ModuleTable* table = new ModuleTable;  // lives until exit; libraries may unload late
  return *table;
}

// The caller holds the lock. The record lives behind a unique_ptr, so the reference stays good
// while other records come and go.
ModuleRecord& AddRecord(ModuleTable& t) {
  auto record = std::make_unique<ModuleRecord>();
  record->handle = reinterpret_cast<HMODULE>(t.nextHandle);
  t.nextHandle += 0x10;
  ModuleRecord& r = *record;
  t.records.emplace(r.handle, std::move(record));
  return r;
}

// The load address of the object that holds an address, and its file name.
const void* ObjectBase(const void* address, std::string* fileName) {
  Dl_info info{};
  if (!address || !::dladdr(address, &info) || !info.dli_fbase) return nullptr;
  if (fileName && info.dli_fname) *fileName = info.dli_fname;
  return info.dli_fbase;
}

// Takes an address inside the object, its dynamic section, and asks for the base from there. The
// l_addr of link_map is an offset, 0 for a program linked at a fixed address, and would not
// compare equal to the bases that ObjectBase gives.
const void* HandleBase(void* dl) {
  link_map* map = nullptr;
  if (::dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return ObjectBase(map->l_ld, nullptr);
}

// Made on first need. Its load count starts at 0, which FreeLibrary refuses.
ModuleRecord& ProgramRecord(ModuleTable& t) {
  if (t.program) return *t.records.at(t.program);
  ModuleRecord& r = AddRecord(t);
  r.path = ToUtf8(GetProgramPath());
  r.pinned = true;
  if (void* self = ::dlopen(nullptr, RTLD_NOW)) {
    r.base = HandleBase(self);
    ::dlclose(self);
  }
  t.program = r.handle;
  return r;
}

// Data-only records have no base and are passed over, so a library open both as data and as code
// has two handles.
ModuleRecord* RecordByBase(ModuleTable& t, const void* base) {
  for (auto& [handle, record] : t.records)
    if (!record->dataOnly && record->base == base) return record.get();
  return nullptr;
}

ModuleRecord* Lookup(ModuleTable& t, HMODULE module) {
  if (!module) return &ProgramRecord(t);
  const auto it = t.records.find(module);
  return it == t.records.end() ? nullptr : it->second.get();
}

// A name with a folder is tried only there. A bare "NCSEcw.dll" gives libNCSEcw.so in the
// program's folder first, then plain libNCSEcw.so, which dlopen looks up along its search path
// because it has no slash.
std::vector<std::string> Candidates(const char16_t* name) {
  if (!name || !*name) return {};
  const std::string mapped = NativePath(MapLibraryName(name).c_str());
  if (mapped.find('/') != std::string::npos) return {mapped};
  std::vector<std::string> out;
  const std::string folder = ToUtf8(GetProgramFolder());
  if (!folder.empty()) out.push_back(folder + "/" + mapped);
  out.push_back(mapped);
  return out;
}

// The text must be longer than the tail, so a file called just ".dll" is not cut down to an empty
// name.
bool EndsWithIgnoringCase(std::u16string_view s, std::u16string_view tail) {
  return s.size() > tail.size() && EqualsIgnoringAsciiCase(s.substr(s.size() - tail.size()), tail);
}

HMODULE AddDataRecord(std::string path, ResourceTable resources) {
  ModuleTable& t = Table();
  std::lock_guard lock(t.mutex);
  ModuleRecord& r = AddRecord(t);
  r.path = std::move(path);
  r.dataOnly = true;
  r.loads = 1;
  r.resources = std::move(resources);
  return r.handle;
}

// Writes all bytes to a file descriptor; false when any write fails.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  // write may take only part of the bytes, so the loop goes on with the rest. Taking 0 bytes
  // counts as failure, which keeps the loop from spinning.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

HMODULE LoadAsData(const char16_t* name) {
  bool sawFile = false;
  for (const std::string& path : Candidates(name)) {
    if (::access(path.c_str(), R_OK) != 0) continue;
    sawFile = true;
    std::optional<ResourceTable> resources = ReadResourceSection(path);
    // A file that is no usable ELF does not end the search; sawFile only picks the final error. A
    // library without resources gives an empty table, not nullopt, and so it loads.
    if (!resources) continue;
    return AddDataRecord(path, std::move(*resources));
  }
  SetLastError(sawFile ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
  return nullptr;
}

}  // namespace

namespace sys {

// The lock ends with the call, but the pointer stays good until the module's last FreeLibrary
// erases the record.
ModuleRecord* FindModule(HMODULE module) {
  ModuleTable& t = Table();
  std::lock_guard lock(t.mutex);
  return Lookup(t, module);
}

const ResourceTable* ModuleResources(HMODULE module) {
  ModuleTable& t = Table();
  std::lock_guard lock(t.mutex);
  ModuleRecord* r = Lookup(t, module);
  if (!r) return nullptr;
  // Read once and kept: a file that cannot be read leaves an empty table and is not tried again.
  // Data-only modules got theirs on loading, so their path need not name a real file.
  if (!r->resources) r->resources = ReadResourceSection(r->path).value_or(ResourceTable{});
  return &*r->resources;
}

}  // namespace sys

std::u16string MapLibraryName(std::u16string_view name) {
  std::u16string path(name);
  std::replace(path.begin(), path.end(), u'\\', u'/');
  const auto slash = path.find_last_of(u'/');
  const std::u16string folder = slash == std::u16string::npos ? u"" : path.substr(0, slash + 1);
  std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
  // Only these two endings are cut: "a.b.dll" becomes "a.b" and then "liba.b.so". Other names with
  // a dot come back with just their separators changed.
  if (EndsWithIgnoringCase(file, u".dll") || EndsWithIgnoringCase(file, u".ocx")) {
    file.resize(file.size() - 4);
  } else if (file.find(u'.') != std::u16string::npos || file.empty()) {
    return path;
  }
  // Both tests want more than the bare prefix: "libpng.dll" gives "libpng.so", but "lib.dll" gives
  // "liblib.so".
  const bool plugin = file.size() > 7 && EqualsIgnoringAsciiCase(std::u16string_view(file).substr(0, 7), u"Plugin_");
  const bool prefixed = file.size() > 3 && EqualsIgnoringAsciiCase(std::u16string_view(file).substr(0, 3), u"lib");
  return folder + (plugin || prefixed ? u"" : u"lib") + file + u".so";
}

HMODULE LoadLibrary(const char16_t* name) { return LoadLibraryEx(name, 0); }

HMODULE LoadLibraryEx(const char16_t* name, DWORD flags) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) return LoadAsData(name);
  for (const std::string& path : Candidates(name)) {
    void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) continue;
    const void* base = HandleBase(dl);
    ModuleTable& t = Table();
    std::lock_guard lock(t.mutex);
    // dlopen returns the same object for a library already in memory, so the base also finds a
    // record that GetModuleHandleFromAddress made earlier.
    ModuleRecord* r = RecordByBase(t, base);
    if (!r) {
      r = &AddRecord(t);
      r->base = base;
      std::string file;
      link_map* map = nullptr;
      // The path the loader found is preferred to the name tried, because the record's path later
      // serves to read the resources.
      if (::dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) file = map->l_name;
      r->path = file.empty() ? path : file;
    }
    // The table keeps one dlopen reference for all outstanding loads.
    if (r->dl) ::dlclose(r->dl);
    r->dl = dl;
    ++r->loads;
    return r->handle;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE LoadLibraryFromBytes(std::span<const std::uint8_t> bytes, const char16_t* name) {
  if (bytes.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The ELF reader works on a file: an anonymous one in memory serves.
  const int fd = ::memfd_create("ferro-module", MFD_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::optional<ResourceTable> resources;
  // A failed write leaves resources empty and ends as ERROR_BAD_EXE_FORMAT. The table keeps its
  // own copy of the section, so the descriptor is not needed afterwards.
  if (WriteAll(fd, bytes)) resources = ReadResourceSection(fd);
  ::close(fd);
  if (!resources) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  return AddDataRecord(name ? NativePath(name) : std::string(), std::move(*resources));
}

BOOL FreeLibrary(HMODULE module) {
  ModuleTable& t = Table();
  std::lock_guard lock(t.mutex);
  // Null stands for the program in the lookups, but here it is refused, as is a module known only
  // by address, whose count is 0.
  const auto it = module ? t.records.find(module) : t.records.end();
  if (it == t.records.end() || it->second->loads == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  ModuleRecord& r = *it->second;
  // The count falls before dlclose, so a library destructor that calls GetModuleHandle no longer
  // finds this module by name. A pinned record outlives its last load, which keeps handles given
  // out for an address valid.
  --r.loads;
  if (r.loads == 0) {
    if (r.dl) ::dlclose(r.dl);
    r.dl = nullptr;
    if (!r.pinned) t.records.erase(it);
  }
  return true;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  ModuleTable& t = Table();
  std::lock_guard lock(t.mutex);
  ModuleRecord* r = Lookup(t, module);
  if (!r || r->dataOnly) {
    SetLastError(r ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!name || !*name) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* dl = r->dl;
  void* temporary = nullptr;
  // The program and modules found by address hold no dlopen handle, so they borrow one for the
  // lookup. RTLD_NOLOAD succeeds only for a library already in memory, so nothing new is loaded.
  if (!dl) {
    temporary = r->handle == t.program ? ::dlopen(nullptr, RTLD_NOW)
                                       : ::dlopen(r->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    dl = temporary;
  }
  void* symbol = dl ? ::dlsym(dl, name) : nullptr;
  // dlsym also searches the library's dependencies; only the module's own
  // functions count.
  if (symbol && ObjectBase(symbol, nullptr) != r->base) symbol = nullptr;
  if (temporary) ::dlclose(temporary);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandle(const char16_t* name) {
  ModuleTable& t = Table();
  std::lock_guard lock(t.mutex);
  if (!name) return ProgramRecord(t).handle;
  // Only the file name counts: a folder in the request is dropped, and the first record with a
  // matching name wins.
  std::u16string mapped = MapLibraryName(name);
  const auto slash = mapped.find_last_of(u'/');
  if (slash != std::u16string::npos) mapped = mapped.substr(slash + 1);
  for (auto& [handle, record] : t.records) {
    // The program and modules known only by address have a count of 0 and are not found by name.
    if (record->dataOnly || record->loads == 0) continue;
    std::u16string file = FromUtf8(record->path);
    const auto s = file.find_last_of(u'/');
    if (s != std::u16string::npos) file = file.substr(s + 1);
    if (EqualsIgnoringAsciiCase(file, mapped)) return handle;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE GetModuleHandleFromAddress(const void* address) {
  std::string file;
  const void* base = ObjectBase(address, &file);
  ModuleTable& t = Table();
  std::lock_guard lock(t.mutex);
  ModuleRecord& program = ProgramRecord(t);
  if (!base) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (base == program.base) return program.handle;
  if (ModuleRecord* r = RecordByBase(t, base)) return r->handle;
  // The caller did not load this module and cannot free it, so its count stays 0 and the record is
  // pinned.
  ModuleRecord& r = AddRecord(t);
  r.base = base;
  r.path = file;
  r.pinned = true;
  return r.handle;
}

std::u16string GetModuleFilePath(HMODULE module) {
  ModuleTable& t = Table();
  std::lock_guard lock(t.mutex);
  const ModuleRecord* r = Lookup(t, module);
  return r ? FromUtf8(r->path) : std::u16string();
}

DWORD GetModuleFileName(HMODULE module, char16_t* buffer, DWORD size) {
  const std::u16string path = GetModuleFilePath(module);
  if (path.empty() || !buffer || size == 0) {
    SetLastError(path.empty() ? ERROR_MOD_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // One unit is kept for the terminator: a path of 10 units with size 5 copies 4, puts the 0 in
  // buffer[4] and returns 5, while a path of 4 units fits and returns 4.
  const DWORD n = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
  std::copy_n(path.begin(), n, buffer);
  buffer[n] = 0;
  if (n < path.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return n;
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : module_(std::exchange(other.module_, nullptr)), missing_(std::move(other.missing_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  // Without this check, Close would free the very module that is about to be kept.
  if (this != &other) {
    Close();
    module_ = std::exchange(other.module_, nullptr);
    missing_ = std::move(other.missing_);
  }
  return *this;
}

// The earlier module and its missing names go first, so Missing() speaks of the current library
// only. The view is copied because LoadLibrary needs terminated text.
bool DynamicLibrary::Open(std::u16string_view name) {
  Close();
  module_ = LoadLibrary(std::u16string(name).c_str());
  return module_ != nullptr;
}

void DynamicLibrary::Close() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  missing_.clear();
}

FARPROC DynamicLibrary::Find(const char* name) {
  FARPROC f = module_ ? GetProcAddress(module_, name) : nullptr;
  // With no library open, each name asked for lands here, and a repeated failure is listed again.
  if (!f) missing_.emplace_back(name ? name : "");
  return f;
}

bool ReadLibraryData(const char16_t* path, const char* name, std::string* out, std::size_t maxBytes) {
  if (!path || !name || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::optional<std::string> bytes = ReadExportedObject(NativePath(path), name, maxBytes);
  if (!bytes) {
    // Tell a readable library without the object from a file that is none.
    SetLastError(ReadResourceSection(NativePath(path)) ? ERROR_PROC_NOT_FOUND : ERROR_BAD_EXE_FORMAT);
    return false;
  }
  *out = std::move(*bytes);
  return true;
}

}  // namespace os
