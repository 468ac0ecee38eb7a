// CWvCfgFile: the settings reader of the engine and the program. Reads a text file of KEY=value
// lines into memory and answers lookups with defaults. Lines are
// Windows-1252 text ending in "\n" or "\r\n"; keys and values are kept
// exactly as they stand. Keys are not checked: unknown ones are carried and
// ignored by the callers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CWvCfgFile {
public:
    static constexpr int kMaxEntries = 1000;
    // Longest line taken, in bytes without its line end; a longer line is
    // skipped whole.
    static constexpr size_t kMaxLineLength = 308;

    CWvCfgFile() = default;

    // The file Load reads when it is given no path.
    void SetFileName(const char16_t* path) { m_fileName = path ? path : u""; }
    const char16_t* GetFileName() const { return m_fileName.c_str(); }

    // Reads the file (a path of '\' or '/' separators; the one SetFileName
    // gave when path is null); false when it cannot be opened or read.
    // Entries read before a failure stay. At most kMaxEntries entries are
    // read; a last line without a line feed is not taken.
    bool Load(const char16_t* path = nullptr);
    // Whether the last Load took every line of its file: none too long, none
    // without '=', none past kMaxEntries, the last one ended, no failed read.
    // An empty file's lines are all taken; a file that was not there has none.
    bool TookEveryLine() const { return m_tookEveryLine; }

    // The value of the first entry whose key equals key ignoring ASCII case,
    // cut to capacity units with the terminator. False with an empty buffer
    // for a missing key or a capacity of 3 or less.
    bool GetValue(const char16_t* key, char16_t* buffer, size_t capacity) const;

    // The value's leading decimal integer; the default for a missing key, or
    // for a number outside [minimum, maximum] when minimum < maximum.
    int GetInt(const char16_t* key, int defaultValue, int minimum, int maximum) const;

    // The default for a missing key, else whether the value's integer is not 0.
    bool GetBool(const char16_t* key, bool defaultValue) const;

    // The value's leading decimal number ("." as the point, whatever the
    // locale; 0 when it has none); the default for a missing key, a value
    // that is not finite, or one outside [minimum, maximum] when
    // minimum < maximum.
    double GetDouble(const char16_t* key, double defaultValue, double minimum, double maximum) const;

    int GetCount() const { return int(m_entries.size()); }

private:
    struct Entry {
        std::u16string key;
        std::u16string value;
    };

    const Entry* Find(const char16_t* key) const;
    // Takes a KEY=value line; false for a line that is none (an empty one is
    // taken as nothing).
    bool AddLine(const std::string& line);

    std::vector<Entry> m_entries;
    bool m_tookEveryLine = true;
    std::u16string m_fileName;
};
