// DrXrefDrw: one record of the engine-wide cache of referenced drawings. A
// record holds one drawing file per path (compared ignoring case), shared by
// every external reference to that file in every open drawing, with the
// file's last-write time so that a changed file is reloaded.
//
// Loading goes through the installed DrXrefLoader (the drawing document
// installs the native drawing loader); without one nothing loads. A failed
// load leaves the record without a drawing and keeps the loader's message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/CWvList.h"
#include "base/CWvObject.h"

class DrDbBlock;
class DrDrawing;

// What a load answers: the drawing, the file name as the loader resolved it
// (empty: the path given) and, on failure, the loader's message.
struct DrXrefLoadResult {
    std::unique_ptr<DrDrawing> drawing;
    std::u16string fileName;
    std::u16string error;
};

// Loads a drawing file into a new drawing; false (and error) on failure.
class DrXrefLoader {
public:
    virtual ~DrXrefLoader() = default;
    virtual bool Load(const char16_t* path, DrXrefLoadResult& out) = 0;
};

// Installs the loader (null: none); returns the one before.
DrXrefLoader* SetXrefLoader(DrXrefLoader* loader);
DrXrefLoader* GetXrefLoader();

// Shows an information box with the text; installed by the environment, no
// box while none is installed.
using DrXrefMessageHook = void (*)(const char16_t* text);
DrXrefMessageHook SetXrefMessageHook(DrXrefMessageHook hook);

class DrXrefDrw : public CWvObject {
public:
    static constexpr size_t kPathMax = 259;
    // The id that marks a record for deletion during a purge.
    static constexpr uint64_t kPurgeMark = 1230321;
    // The window timer of the file check and its interval.
    static constexpr uint32_t kCheckTimerId = 18224;
    static constexpr uint32_t kCheckIntervalMs = 5000;

    explicit DrXrefDrw(const char16_t* path);
    ~DrXrefDrw() override;

    // ---- The cache ----
    static CWvList& Cache();
    // The record of the path (ignoring case), or a new unloaded one, which
    // becomes the current record.
    static DrXrefDrw* FindOrAdd(const char16_t* path);
    static DrXrefDrw* FindByPath(const char16_t* path);
    static bool IsInCache(const DrXrefDrw* record);
    // Records whose folder equals oldFolder (ignoring case) are loaded from
    // newFolder; a record whose file is not there keeps its old path,
    // unloaded. Returns the number loaded.
    static int ChangeFolder(const char16_t* oldFolder, const char16_t* newFolder);
    // Loads every record again; returns the number that failed.
    static int ReloadAll();
    // Reloads every loaded record whose file is newer than when it was
    // loaded; returns the number reloaded.
    static int ReloadChanged();
    // Deletes the records that no entity uses.
    static void Purge();
    // Deletes an unused record of the cache.
    static bool Remove(DrXrefDrw* record);
    static DrXrefDrw* GetCurrent();
    static bool SetCurrent(DrXrefDrw* record);
    static bool IsCurrent(const DrXrefDrw* record);
    // Deletes every record (engine shutdown and tests).
    static void ClearAll();

    // ---- One record ----
    // Loads from path (none: the record's own path); false for a path that
    // does not exist, names a folder or fails to load.
    bool Load(const char16_t* path = nullptr);
    void Unload();
    // The record's path names an existing file.
    bool Exists() const;
    static bool FileExists(const char16_t* path);
    void AddRef() { ++m_useCount; }
    void Release() {
        if (m_useCount > 0) --m_useCount;
    }

    const char16_t* GetPath() const { return m_path.c_str(); }
    int32_t GetUseCount() const { return m_useCount; }
    uint64_t GetFileTime() const { return m_fileTime; }
    DrDrawing* GetDrawing() const { return m_drawing.get(); }
    bool IsLoaded() const { return m_drawing != nullptr; }
    // The message of the last failed load (empty after a success).
    const std::u16string& GetLoadError() const { return m_loadError; }
    // The first block of the loaded drawing, or null.
    DrDbBlock* GetModelSpace() const;
    // The key of the dialog's status column: "DG_XREF_LOADED",
    // "DG_XREF_NOTFOUND" (the file is not there) or "DG_XREF_UNLOADED".
    const char16_t* GetStatusKey() const;

private:
    bool LoadFrom(const std::u16string& path);
    void SetPath(const std::u16string& path);

    std::u16string m_path;
    int32_t m_useCount = 0;
    uint64_t m_fileTime = 0;
    std::unique_ptr<DrDrawing> m_drawing;
    std::u16string m_loadError;
};

// After a drawing was opened: every record is loaded again, the external
// references of the drawing are regenerated and, when n of the N records
// failed, the text of "XREF_NOTLOAD" with n and N goes to the message hook.
// Returns n.
int XrefAfterDrawingOpen(DrDrawing* opened);
// The text of "XREF_NOTLOAD" with its two "%d" replaced by n and total.
std::u16string XrefNotLoadedText(int n, int total);

// The file check of a window that shows a drawing: the window runs timer
// kCheckTimerId every kCheckIntervalMs while XrefCheckWanted() is true and
// calls XrefCheckTick at each tick; on true it redraws.
bool XrefCheckWanted();
bool XrefCheckTick(DrDrawing* shown);

// Regenerates every external reference in the drawing's blocks.
void RegenXrefsOf(DrDrawing* drawing);
// The teardown of a drawing: its external references release their records,
// then unused records are purged.
void ReleaseXrefsOf(DrDrawing* drawing);
