// CTinPoint: one surveyed point of the terrain model: position and elevation,
// an optional name, description, referenced file and ten short user fields,
// plus the marks that boundary, region and triangulation passes leave on it.
//
// Points are records of 80 bytes in the model's point pages (TinPointStore),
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

constexpr uint16_t kTinObjectType = 2206;
constexpr uint16_t kTinPointTag = 11351;
constexpr uint16_t kTinTrianTag = 11352;

// Triangulation marks of a point.
enum TinTriMark : int32_t {
    kTinUnused = 0,
    kTinBoundaryVertex = 1,
    kTinInside = 2,
};

// A text of a point: one pointer, null while the text is empty (most
// points of a survey have none).
class TinPointText {
public:
    TinPointText() = default;
    ~TinPointText() { delete m_text; }
    TinPointText(const TinPointText& other) { assign(other.View()); }
    TinPointText& operator=(const TinPointText& other) {
        if (this != &other) assign(other.View());
        return *this;
    }
    TinPointText& operator=(std::u16string_view text) {
        assign(text);
        return *this;
    }

    void assign(std::u16string_view text) {
        if (text.empty()) {
            clear();
        } else if (m_text) {
            m_text->assign(text);
        } else {
            m_text = new std::u16string(text);
        }
    }
    void clear() {
        delete m_text;
        m_text = nullptr;
    }
    bool empty() const { return !m_text || m_text->empty(); }
    size_t size() const { return m_text ? m_text->size() : 0; }
    std::u16string_view View() const { return m_text ? std::u16string_view(*m_text) : std::u16string_view(); }
    operator std::u16string_view() const { return View(); }
    std::u16string str() const { return std::u16string(View()); }
    std::u16string substr(size_t pos, size_t n = std::u16string::npos) const {
        return std::u16string(View().substr(pos, n));
    }
    const char16_t* begin() const { return View().data(); }
    const char16_t* end() const { return View().data() + size(); }

    friend bool operator==(const TinPointText& a, std::u16string_view b) { return a.View() == b; }

private:
    std::u16string* m_text = nullptr;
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
    void SetDescription(std::u16string_view text) { m_description.assign(text); }
    // An empty text clears the file name.
    void SetFileName(std::u16string_view text) { m_fileName.assign(text); }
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
    TinPointText m_name;  // empty: no name
    TinPointText m_description;
    TinPointText m_fileName;
    TinPointText m_userText;  // ten fields joined by line feeds
    int32_t m_mark = 0;       // work mark of copy, boundary and region passes
    int32_t m_triMark = kTinUnused;
    uint32_t m_slot = 0;  // the record's place in its page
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
