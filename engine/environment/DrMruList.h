// The recent-files list: the drawings opened and saved, most recent first,
// each with the time of its last use, a compressed preview picture and the
// view rectangle last shown. It is kept in a binary file:
//   "DRMRU003", int16 count (at most 50 written), then per entry the path
//   (uint16 unit count and UTF-16 units), FILETIME, int32 preview size and
//   the zlib-compressed picture, four doubles (x min, y min, x max, y max;
//   from version 2) and a flag byte (from version 3).
// Files of versions 1 to 3 are read, and files without the tag as version 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CWvList.h"

class CItemFile : public CWvObject {
public:
    explicit CItemFile(std::u16string name);

    std::u16string fileName;
    uint8_t exists = 1;
    uint64_t time = 0;             // FILETIME, UTC
    std::vector<uint8_t> preview;  // zlib stream of a BMP file
    double viewRect[4] = {};       // all 0: none
    uint8_t flag = 0;

    bool HasViewRect() const;
};

class DrMruList {
public:
    static constexpr int kMaxSavedEntries = 50;
    static constexpr int kVersion = 3;
    static constexpr size_t kMaxNameLength = 254;
    static constexpr size_t kMaxPreviewBytes = 512000;
    static constexpr size_t kMaxListFileLength = 255;
    static constexpr size_t kMaxShownExtensions = 1023;
    static constexpr size_t kMaxExtensionLength = 8;
    // Number that marks entries for removal.
    static constexpr uint64_t kDeleteMark = 102030405;

    // Moves the entry of name to the front with a new time, or adds one.
    CItemFile* AddFile(const char16_t* name, bool flag);
    // Null when no entry has the name (paths compare ignoring case, '\'
    // equal to '/').
    CItemFile* Find(const char16_t* name) const;
    CItemFile* FindByNumber(uint64_t number) const;

    // Reads the file and remembers its path: at most its first 50 entries.
    // The entries read before damage stay (false); the damaged file is kept
    // as "<path>.bad" at the next save.
    bool Load(const char16_t* path);
    // Writes the 50 most recent entries to the path of the last load. A list
    // that was never loaded or changed writes nothing while it is empty.
    bool Save();

    // Null or empty clears the shown extensions; else appends ext and ";".
    bool EnableFileExt(const char16_t* ext);
    bool IsExtensionShown(const char16_t* ext) const;
    bool IsShown(const CItemFile& item) const;

    bool SetViewRect(const char16_t* name, double x1, double y1, double x2, double y2);
    bool GetViewRect(const char16_t* name, double out[4]) const;
    bool HasImage(const char16_t* name) const;
    // Stores the picture compressed (level 6); false, and no preview, when
    // the compressed form is not smaller than the picture.
    bool SetImage(const char16_t* name, const void* bytes, int32_t size);

    int RemoveMissing();
    int RemoveUnsupported();

    const CWvList& Entries() const { return m_entries; }
    int Count() const { return m_entries.GetCount(); }
    const std::u16string& ListFile() const { return m_listFile; }
    const std::u16string& ShownExtensions() const { return m_shown; }
    // Drops every entry and the remembered path (tests; engine unload).
    void Reset();

private:
    void Renumber();
    template <class Predicate>
    int RemoveWhere(Predicate remove);
    bool ReadEntries(class CWvStream& stream, int version, uint64_t fileSize);

    std::u16string m_listFile;
    CWvList m_entries;
    std::u16string m_shown;
    bool m_touched = false;  // loaded or changed: an empty list is written
    bool m_damaged = false;
};

// The engine's one list (GUI thread only).
DrMruList& MruList();
