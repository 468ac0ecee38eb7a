// CTinPoint: one surveyed point of the terrain model: position and elevation,
// an optional name, description, referenced file and ten short user fields,
// plus the marks that boundary, region and triangulation passes leave on it.
//
// Points are records of 56 bytes in the model's point pages (TinPointStore),
// in list order: no object of its own per point. A point's address is its
// handle and stays while the point lives; a deleted point's record stays
// in its page, marked dead, until every record of the page is dead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CTinModel;
class CWvStream;

// Triangulation marks of a point.
enum TinTriMark : int8_t {
    kTinUnused = 0,
    kTinBoundaryVertex = 1,
    kTinInside = 2,
};

// The four texts of a point (name, description, referenced file, user
// fields): one pointer, null while every one is empty (most points of a
// survey have none), so a record without texts spends one word on them.
// The texts there are one block: which are set, their lengths, then their
// characters, so a point with a name of up to ten characters holds one
// small heap block of 24 bytes. A block may also lie in the point store's
// text pages (Adopt, for points read in bulk): the point then does not own
// it, and a change makes a heap block of its own.
class TinPointTexts {
public:
    enum Kind { kName, kDescription, kFileName, kUserText, kCount };

    TinPointTexts() = default;
    ~TinPointTexts() { Clear(); }
    TinPointTexts(const TinPointTexts&) = delete;
    TinPointTexts& operator=(const TinPointTexts& other);

    std::u16string_view Get(Kind kind) const;
    // An empty text clears it; the block goes with the last text.
    void Set(Kind kind, std::u16string_view text);
    void Clear() {
        if (!(m_word & kShared)) delete[] Block();
        m_word = 0;
    }

    // The units a block of one text takes, and that block written at out
    // (text not empty).
    static size_t BlockUnits(std::u16string_view text);
    static void WriteBlock(Kind kind, std::u16string_view text, char16_t* out);
    // Takes a block that lives as long as the point's store (the point's
    // texts were empty).
    void Adopt(const char16_t* block) {
        Clear();
        m_word = reinterpret_cast<uintptr_t>(block) | kShared;
    }

private:
    // Unit 0 has a bit for each text set; each set text's length follows in
    // kind order (one unit, or 0xFFFF and two units from 65535 on), then
    // their characters. Bit 0 of the word marks a block the point does not
    // own (blocks are aligned to two bytes).
    static constexpr uintptr_t kShared = 1;
    char16_t* Block() const { return reinterpret_cast<char16_t*>(m_word & ~kShared); }
    void Take(char16_t* block) {
        Clear();
        m_word = reinterpret_cast<uintptr_t>(block);
    }
    uintptr_t m_word = 0;
};

class CTinPoint {
public:
    static constexpr size_t kMaxNameLength = 99;
    static constexpr int kUserFieldCount = 10;
    static constexpr size_t kUserFieldLength = 31;

    CTinPoint(double px, double py, double pz) : x(px), y(py), z(pz) {}
    CTinPoint(const CTinPoint&) = delete;
    CTinPoint& operator=(const CTinPoint&) = delete;

    // The next live point of the model's list, or null.
    CTinPoint* Next() const;

    // The old name is dropped; a text of 1..99 characters becomes the name.
    void SetName(std::u16string_view text);
    void SetDescription(std::u16string_view text) { m_texts.Set(TinPointTexts::kDescription, text); }
    // An empty text clears the file name.
    void SetFileName(std::u16string_view text) { m_texts.Set(TinPointTexts::kFileName, text); }
    // The ten user fields joined by line feeds, as they are.
    void SetUserText(std::u16string_view text) { m_texts.Set(TinPointTexts::kUserText, text); }
    std::u16string_view Name() const { return m_texts.Get(TinPointTexts::kName); }  // empty: no name
    std::u16string_view Description() const { return m_texts.Get(TinPointTexts::kDescription); }
    std::u16string_view FileName() const { return m_texts.Get(TinPointTexts::kFileName); }
    std::u16string_view UserText() const { return m_texts.Get(TinPointTexts::kUserText); }
    void ClearTexts() { m_texts.Clear(); }
    // Accepted only below the terrain model's point colour count.
    bool SetColourIndex(int64_t index);

    // Splits the user text at line feeds into the ten fields; false when a
    // field would pass 31 characters or an eleventh field would begin.
    bool GetUserFields(std::u16string (&fields)[kUserFieldCount]) const;
    // Replaces one field (slot 0..9, at most 31 characters) and joins the ten
    // fields again; false, nothing changed, when refused.
    bool SetUserField(int slot, std::u16string_view text);
    // The field of slot cut to a buffer of size characters with its
    // terminator; false for a slot above 9, a buffer below 8 characters or a
    // user text that does not split.
    bool GetUserField(int slot, char16_t* buffer, size_t size) const;

    // Every field of other, texts duplicated, index included.
    void CopyFrom(const CTinPoint& other);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int64_t m_index = 0;
    TinPointTexts m_texts;
    int32_t m_mark = 0;   // work mark of copy, boundary and region passes
    uint32_t m_slot = 0;  // the record's place in its page
    int8_t m_triMark = kTinUnused;
    int8_t m_savedTriMark = kTinUnused;  // the mark before the triangulation's preparation
    uint8_t m_colour = 0;
    uint8_t m_visible = 0;   // written by the window's terrain drawing
    uint8_t m_live = 1;      // 0: deleted, the record waits for its page to go
    uint8_t m_dropMark = 0;  // set by deletion passes on the points they remove

    // The point record of the model stream (version gates the fields read).
    void WriteRecord(CWvStream& stream) const;
    bool ReadRecord(CWvStream& stream, int32_t version);
};

// The head of one page of point records; the records follow it. Pages are
// linked in list order; a page's records are in list order up to used.
struct TinPointPage {
    TinPointPage* prev = nullptr;
    TinPointPage* next = nullptr;
    size_t bytes = 0;
    uint32_t capacity = 0;
    uint32_t used = 0;
    uint32_t live = 0;
    uint32_t reserved = 0;

    CTinPoint* Records() { return reinterpret_cast<CTinPoint*>(this + 1); }
    // The first live record at slot or after it, this page's or a later
    // page's; null past the last.
    CTinPoint* LiveFrom(uint32_t slot) {
        for (TinPointPage* page = this; page; page = page->next, slot = 0) {
            CTinPoint* r = page->Records();
            for (; slot < page->used; ++slot)
                if (r[slot].m_live) return &r[slot];
        }
        return nullptr;
    }
    static TinPointPage* Of(const CTinPoint* p) {
        return reinterpret_cast<TinPointPage*>(const_cast<CTinPoint*>(p - p->m_slot)) - 1;
    }
};
static_assert(sizeof(TinPointPage) % alignof(CTinPoint) == 0);

inline CTinPoint* CTinPoint::Next() const {
    TinPointPage* page = TinPointPage::Of(this);
    if (m_slot + 1 < page->used && this[1].m_live) return const_cast<CTinPoint*>(this + 1);
    return page->LiveFrom(m_slot + 1);
}
