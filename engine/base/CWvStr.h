// String-holding list items: CWvStr (one text), CStrWord (one numbered word),
// the word list that collects numbered words, and the string cursor list that
// the API's string enumeration walks.
#pragma once

#include <cstdint>
#include <string>

#include "base/CWvList.h"

class CWvStr : public CWvObject {
public:
    explicit CWvStr(const char16_t* text, uint64_t id = 0);

    const char16_t* GetText() const { return m_text.c_str(); }
    void SetText(const char16_t* text);

private:
    std::u16string m_text;
};

// A word; the object id carries the word's number.
class CStrWord : public CWvObject {
public:
    CStrWord(const char16_t* text, uint64_t id);

    const char16_t* GetText() const { return m_text.c_str(); }

private:
    std::u16string m_text;
};

// A list of CStrWord with the count of words added.
class CStrWordList : public CWvList {
public:
    // Appends a word and returns the new count; an id below 1 is replaced by
    // that count.
    int AddWord(const char16_t* text, int64_t id);

    // Adds the patterns of a file-dialog filter ("Drawings (*.qdt)|*.qdt|..."),
    // every second '|'-separated field without its first two characters, so
    // the words are the filter's default extensions in order. An empty
    // description field ends the filter.
    void AddFilterExtensions(const char16_t* filter);

    // Destroys all words and zeroes the count.
    void Clear();

    int GetAddedCount() const { return m_added; }

private:
    int m_added = 0;
};

// A list of CWvStr walked with a cursor of its own.
class CWvStrList : public CWvList {
public:
    // Each reports whether the cursor is on an item afterwards.
    bool First();
    bool Next();
    // Destroys all items; the cursor becomes null.
    void Clear();
    // The cursor item's text, or "?" without one.
    const char16_t* GetText() const;

private:
    CWvStr* m_cursor = nullptr;
};
