// The UI string table: every text the engine shows is looked up by its key
// in one engine-wide CWvLangTable. A language file ("DRLNG%02d") replaces the
// texts of known keys; the table can be written out as such a file. A key
// the table does not hold is shown as the key itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/CWvList.h"

// One UI string: its key (exact, case-sensitive) and its displayed text.
class CWvLangStr : public CWvObject {
public:
    CWvLangStr(uint64_t id, const char16_t* key, const char16_t* text);

    const char16_t* GetKey() const { return m_key.c_str(); }
    const char16_t* GetText() const { return m_text.c_str(); }
    void SetKey(const char16_t* key);
    void SetText(const char16_t* text);

private:
    std::u16string m_key;
    std::u16string m_text;
};

class CWvLangTable {
public:
    static constexpr size_t kFileNameCapacity = 260;
    static constexpr size_t kNameCapacity = 32;
    // Limits of the language file, in UTF-16 units.
    static constexpr size_t kHeaderBytes = 16;
    static constexpr size_t kMaxFileNameCount = 99;
    static constexpr size_t kMaxKeyLength = 40;
    static constexpr size_t kMaxTextLength = 250;
    static constexpr uint16_t kEndMarker = 31333;

    CWvLangTable() = default;
    CWvLangTable(const CWvLangTable&) = delete;
    CWvLangTable& operator=(const CWvLangTable&) = delete;

    // The text of key; without such a string, key itself (the same pointer).
    // found, when given, tells which.
    const char16_t* GetText(const char16_t* key, bool* found = nullptr) const;
    CWvLangStr* Find(const char16_t* key) const;

    // Appends a string without looking for an existing key.
    CWvLangStr* Add(const char16_t* key, const char16_t* text);
    CWvLangStr* Add(uint64_t id, const char16_t* key, const char16_t* text);
    // Replaces the text of an existing key; false when the key is unknown.
    bool SetText(const char16_t* key, const char16_t* text);

    // At most 31 characters are kept.
    void SetName(const char16_t* name);
    const char16_t* GetName() const { return m_name; }
    int32_t GetNumber() const { return m_number; }
    const char16_t* GetFileName() const { return m_fileName; }
    const CWvList& GetStrings() const { return m_strings; }

    // Destroys all strings and empties the file name.
    void Clear();

    // Writes the table as a language file. A table the file cannot carry (an
    // empty name, a key over 40 or a text over 250 units) is refused before
    // anything is written. False when the file cannot be written completely.
    bool SaveFile(const char16_t* path);

    // Reads a language file and replaces the texts of the keys the table
    // holds; true when the end marker was reached. A damaged file is refused
    // at its first fault; entries before it have taken effect.
    bool LoadFile(const char16_t* path);

private:
    bool CanSave() const;
    void SetFileName(const char16_t* path);

    char16_t m_fileName[kFileNameCapacity] = {};
    int32_t m_number = 1;
    char16_t m_name[kNameCapacity] = {};
    CWvList m_strings;
};

// The engine-wide UI string table, built empty on first use.
CWvLangTable& LangTable();
