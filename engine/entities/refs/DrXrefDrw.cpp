/*
 * Keeps one record per referenced drawing file in a list shared by the whole engine, and loads,
 * reloads and deletes the drawings behind those records. A path leads to its record through
 * FindByPath or FindOrAdd; Load and LoadFrom then fill it through the installed loader. The use
 * count decides which records Purge and Remove may delete. The functions at the end tie the cache
 * to a drawing's life: opening reloads the records before the references are regenerated, and
 * teardown releases the references before unused records are purged.
 */
#include "entities/refs/DrXrefDrw.h"

#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextHelpers.h"
#include "base/Win32Files.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "entities/refs/DrDbXref.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// The slot is returned by reference so that callers can assign through it. As a local static it is
// ready at its first use, whichever file asks first.
DrXrefLoader*& Loader() {
    static DrXrefLoader* loader = nullptr;
    return loader;
}

DrXrefMessageHook& MessageHook() {
    static DrXrefMessageHook hook = nullptr;
    return hook;
}

DrXrefDrw*& Current() {
    static DrXrefDrw* current = nullptr;
    return current;
}

// Native paths are at most this many bytes (259 characters of 3 bytes).
constexpr size_t kNativePathCapacity = 1024;

// Stored paths and lookup keys both pass through here, so they are cut alike: a path of 300 units
// is stored and sought as its first 259. Null gives the empty path.
std::u16string Cut(const char16_t* text) {
    std::u16string s = text ? text : u"";
    if (s.size() > DrXrefDrw::kPathMax) s.resize(DrXrefDrw::kPathMax);
    return s;
}

// Visits the external references block by block; a null drawing or one without a block table has
// none. The next entity is read after the visit, so visit must not delete or unlink the entity it
// is given.
template <class Visit>
void ForEachXref(DrDrawing* drawing, Visit visit) {
    DrDbSymbolTable* blocks = drawing ? drawing->GetTable(kTableBlock) : nullptr;
    if (!blocks) return;
    for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
        for (DrDbEntity* e = static_cast<DrDbBlock*>(r)->GetFirstEntity(); e; e = e->Next()) {
            if (EntityTypeHas(e->GetType(), kTraitXref)) visit(*static_cast<DrDbXref*>(e));
        }
    }
}

}  // namespace

DrXrefLoader* SetXrefLoader(DrXrefLoader* loader) {
    DrXrefLoader* before = Loader();
    Loader() = loader;
    return before;
}

DrXrefLoader* GetXrefLoader() { return Loader(); }

DrXrefMessageHook SetXrefMessageHook(DrXrefMessageHook hook) {
    DrXrefMessageHook before = MessageHook();
    MessageHook() = hook;
    return before;
}

DrXrefDrw::DrXrefDrw(const char16_t* path) : CWvObject(0, 0, 0), m_path(Cut(path)) {}
DrXrefDrw::~DrXrefDrw() = default;

// ---- The cache ----

CWvList& DrXrefDrw::Cache() {
    // Never destroyed with the other statics: the drawings of its records
    // hold external references that still ask the cache while they go. In
    // static storage, not on the heap, so nothing of it is lost when the
    // library is unloaded (its records go with the drawings that use them).
    alignas(CWvList) static unsigned char storage[sizeof(CWvList)];
    static CWvList* cache = new (storage) CWvList();
    return *cache;
}

DrXrefDrw* DrXrefDrw::FindByPath(const char16_t* path) {
    const std::u16string key = Cut(path);
    for (CWvObject* o = Cache().GetHead(); o; o = o->m_next) {
        auto* r = static_cast<DrXrefDrw*>(o);
        if (NamesEqualNoCase(r->m_path.c_str(), key.c_str())) return r;
    }
    return nullptr;
}

DrXrefDrw* DrXrefDrw::FindOrAdd(const char16_t* path) {
    // A record that is found is returned as it is and does not become the current one; that
    // happens just for a new record.
    if (DrXrefDrw* r = FindByPath(path)) return r;
    auto* r = new DrXrefDrw(path);
    Cache().Add(r);
    Current() = r;
    return r;
}

bool DrXrefDrw::IsInCache(const DrXrefDrw* record) { return record && Cache().Contains(record); }

int DrXrefDrw::ChangeFolder(const char16_t* oldFolder, const char16_t* newFolder) {
    int loaded = 0;
    for (CWvObject* o = Cache().GetHead(); o; o = o->m_next) {
        auto* r = static_cast<DrXrefDrw*>(o);
        const std::u16string folder = GetDirPart(r->m_path.c_str(), false);
        if (!NamesEqualNoCase(folder.c_str(), oldFolder)) continue;
        std::u16string path = newFolder ? newFolder : u"";
        // The separator is added here, so newFolder is expected without one at its end: "D:\new"
        // and "plan.dwg" give "D:\new\plan.dwg".
        path += u'\\';
        path += GetFileNamePart(r->m_path.c_str(), true);
        // The old drawing goes before the new file is looked for. The path changes in LoadFrom
        // after a successful load, so a record that is skipped or fails below keeps its old path
        // but has no drawing.
        r->Unload();
        if (!FileExists(path.c_str())) continue;
        if (r->LoadFrom(path)) ++loaded;
    }
    return loaded;
}

int DrXrefDrw::ReloadAll() {
    int failed = 0;
    for (CWvObject* o = Cache().GetHead(); o; o = o->m_next) {
        // Load drops the drawing before it looks for the file, so a record whose file has gone
        // ends up unloaded and is counted as failed.
        if (!static_cast<DrXrefDrw*>(o)->Load()) ++failed;
    }
    return failed;
}

int DrXrefDrw::ReloadChanged() {
    int reloaded = 0;
    for (CWvObject* o = Cache().GetHead(); o; o = o->m_next) {
        auto* r = static_cast<DrXrefDrw*>(o);
        uint64_t time = 0;
        // Records without a drawing are passed over, so a file that failed to load is not tried
        // again at each tick. A file whose time can't be read keeps the drawing it has.
        if (!r->m_drawing || !GetFileWriteTime(r->m_path.c_str(), &time)) continue;
        // A record whose time could not be read at loading holds 0, so the first readable time
        // above that reloads it. A reload that fails leaves the record unloaded and is not
        // counted.
        if (r->m_fileTime < time && r->Load()) ++reloaded;
    }
    return reloaded;
}

void DrXrefDrw::Purge() {
    // Unloading may release further records (external references inside a
    // loaded drawing), so the marking repeats until nothing changes.
    bool marked = true;
    while (marked) {
        marked = false;
        for (CWvObject* o = Cache().GetHead(); o; o = o->m_next) {
            auto* r = static_cast<DrXrefDrw*>(o);
            // The mark keeps a record from being handled twice and makes the outer loop end, since
            // each further round needs a newly marked record. If unloading A frees B and B stands
            // earlier in the list, the next round catches B. Deletion waits until the loops are
            // done, so the links being followed stay valid.
            if (r->m_useCount != 0 || r->m_id == kPurgeMark) continue;
            r->Unload();
            r->m_id = kPurgeMark;
            marked = true;
        }
    }
    Cache().DeleteById(kPurgeMark);
    // The current record may have been among those just deleted.
    if (!IsInCache(Current())) Current() = nullptr;
}

bool DrXrefDrw::Remove(DrXrefDrw* record) {
    // A record still counted as used is refused, since whoever counted it may still hold the
    // pointer.
    if (!IsInCache(record) || record->m_useCount != 0) return false;
    if (Current() == record) Current() = nullptr;
    record->Unload();
    Cache().Delete(record);
    return true;
}

DrXrefDrw* DrXrefDrw::GetCurrent() {
    if (!IsInCache(Current())) Current() = nullptr;
    return Current();
}

bool DrXrefDrw::SetCurrent(DrXrefDrw* record) {
    // Null is accepted and means that there is no current record.
    if (record && !IsInCache(record)) return false;
    Current() = record;
    return true;
}

bool DrXrefDrw::IsCurrent(const DrXrefDrw* record) { return record && GetCurrent() == record; }

void DrXrefDrw::ClearAll() {
    // Records leave the cache before they go, so that the references inside
    // their drawings no longer find them.
    std::vector<DrXrefDrw*> records;
    // Use counts are not looked at here, unlike in Purge and Remove, so a record pointer held
    // elsewhere is invalid after this call.
    for (CWvObject* o = Cache().GetHead(); o; o = o->m_next) records.push_back(static_cast<DrXrefDrw*>(o));
    Cache().DetachAll();
    Current() = nullptr;
    for (DrXrefDrw* r : records) delete r;
}

// ---- One record ----

bool DrXrefDrw::FileExists(const char16_t* path) {
    // A path of 259 characters takes at most 259 * 3 = 777 bytes and a terminator, which fits.
    char native[kNativePathCapacity];
    if (!path || !*path || !PathToNative(path, native, sizeof native)) return false;
    std::error_code ec;
    // With the error code given, a missing or unreadable file answers false instead of throwing. A
    // folder is not a regular file and answers false too.
    return std::filesystem::is_regular_file(std::filesystem::path(native), ec);
}

bool DrXrefDrw::Exists() const { return FileExists(m_path.c_str()); }

void DrXrefDrw::Unload() { m_drawing.reset(); }

void DrXrefDrw::SetPath(const std::u16string& path) { m_path = Cut(path.c_str()); }

bool DrXrefDrw::Load(const char16_t* path) {
    Unload();
    // A copy is taken even of the record's own path, so the text handed to LoadFrom does not
    // change when SetPath rewrites m_path.
    const std::u16string from = path ? Cut(path) : m_path;
    if (!FileExists(from.c_str())) {
        // A file that is not there leaves no message, so an old loader error is not shown for it.
        m_loadError.clear();
        return false;
    }
    return LoadFrom(from);
}

bool DrXrefDrw::LoadFrom(const std::u16string& path) {
    Unload();
    m_loadError.clear();
    DrXrefLoader* loader = Loader();
    DrXrefLoadResult result;
    // No loader, a refusal and a success without a drawing all count as failure. The record then
    // keeps its path and file time; without a loader the error text is empty.
    if (!loader || !loader->Load(path.c_str(), result) || !result.drawing) {
        // A failed load leaves no drawing: the record counts as unloaded.
        m_loadError = result.error;
        return false;
    }
    m_drawing = std::move(result.drawing);
    // The loader's resolved name replaces the path, so later lookups must match that name. The
    // file time below is read from this final path, which is also the one ReloadChanged asks
    // about.
    SetPath(result.fileName.empty() ? path : result.fileName);
    uint64_t time = 0;
    m_fileTime = GetFileWriteTime(m_path.c_str(), &time) ? time : 0;
    return true;
}

DrDbBlock* DrXrefDrw::GetModelSpace() const {
    DrDbSymbolTable* blocks = m_drawing ? m_drawing->GetTable(kTableBlock) : nullptr;
    return blocks ? static_cast<DrDbBlock*>(blocks->GetFirstRecord()) : nullptr;
}

const char16_t* DrXrefDrw::GetStatusKey() const {
    // A loaded record is reported as loaded even if its file has since been removed; the disk is
    // asked just for unloaded ones.
    if (m_drawing) return u"DG_XREF_LOADED";
    return Exists() ? u"DG_XREF_UNLOADED" : u"DG_XREF_NOTFOUND";
}

// ---- Opening, file check and teardown ----

std::u16string XrefNotLoadedText(int n, int total) {
    std::u16string text = LangTable().GetText(u"XREF_NOTLOAD");
    // Only the two counts are put in; any other '%' stays as it is.
    const std::u16string values[2] = {[](int v) {
                                          char16_t buffer[24];
                                          IntToText(v, buffer, 24);
                                          return std::u16string(buffer);
                                      }(n),
                                      [](int v) {
                                          char16_t buffer[24];
                                          IntToText(v, buffer, 24);
                                          return std::u16string(buffer);
                                      }(total)};
    // The search goes on behind the inserted number. With 2 and 5, "%d of %d" becomes "2 of %d",
    // the search resumes at 1, and the result is "2 of 5". A text with fewer places takes fewer
    // numbers.
    size_t from = 0;
    for (const std::u16string& value : values) {
        const size_t at = text.find(u"%d", from);
        if (at == std::u16string::npos) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

int XrefAfterDrawingOpen(DrDrawing* opened) {
    const int total = DrXrefDrw::Cache().GetCount();
    const int failed = DrXrefDrw::ReloadAll();
    // Regeneration has to follow the reload, because the reload replaced the drawings the
    // references show.
    RegenXrefsOf(opened);
    if (failed > 0 && MessageHook()) MessageHook()(XrefNotLoadedText(failed, total).c_str());
    return failed;
}

bool XrefCheckWanted() { return !DrXrefDrw::Cache().IsEmpty(); }

bool XrefCheckTick(DrDrawing* shown) {
    // When no file was reloaded, both the regeneration and the window's redraw are spared.
    if (DrXrefDrw::ReloadChanged() == 0) return false;
    RegenXrefsOf(shown);
    return true;
}

void RegenXrefsOf(DrDrawing* drawing) {
    ForEachXref(drawing, [](DrDbXref& x) { x.Regen(); });
}

void ReleaseXrefsOf(DrDrawing* drawing) {
    // The references must let go first, as Purge deletes just records with a use count of zero.
    // Records that another drawing still uses stay.
    ForEachXref(drawing, [](DrDbXref& x) { x.ReleaseXrefDrw(); });
    DrXrefDrw::Purge();
}
