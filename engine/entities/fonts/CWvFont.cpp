// Font objects: the KTFONT02 reader (memory and file, glyphs at once or on
// demand), TrueType fonts through CWvWinFont, copying, and glyph lookup with
// the fixed advance and the missing-character fallback.
#include "entities/fonts/CWvFont.h"

#include <cstring>
#include <new>

#include "support/IoFaults.h"
#include "base/SnapshotBytes.h"
#include "base/TextHelpers.h"

namespace {

// Loads fonts and hands out their glyphs by character code. KTFONT fonts fill m_index, from a
// memory image or a file, while Windows fonts fill m_winCache one outline at a time as codes are
// asked for. Each loader starts with Clear, and ParseHeader and ApplyHeader must run before any
// glyph is parsed, because ParseGlyph depends on the version, units and point format. A file
// loaded without loadAll stays open, and GetGlyph reads missing glyphs from it on first use.
constexpr size_t kMaxGlyphHead = 8 + 255;                  // head and longest name
// One size byte for each of up to 255 contours, then up to 255 points per contour at the wider
// stride of 5 bytes: 325380 bytes.
constexpr size_t kMaxGlyphBody = 255 + 255 * 255 * 5;      // sizes and the most points
constexpr size_t kMaxGlyphRecord = kMaxGlyphHead + kMaxGlyphBody;
constexpr size_t kSearchBlock = 50;
// One slot for each 16-bit code, so a code indexes the cache directly without a range check.
constexpr uint32_t kWinCacheSlots = 65536;

// Windows-1252 bytes (not necessarily terminated) to at most maxChars units.
std::u16string AnsiToWide(const uint8_t* bytes, size_t length, int maxChars) {
    char buffer[256] = {};
    // One byte is held back, so the zero-filled buffer stays terminated even when the source field
    // isn't.
    const size_t n = std::min<size_t>(length, sizeof buffer - 1);
    std::memcpy(buffer, bytes, n);
    char16_t wide[256] = {};
    MultiByteToWideCodePage(buffer, wide, 256, 0);
    std::u16string out(wide);
    if (out.size() > static_cast<size_t>(maxChars)) out.resize(maxChars);
    return out;
}

bool OpenForReading(const std::u16string& path, IoFile& file) {
    char native[1024];
    return PathToNative(path.c_str(), native, sizeof native) && file.Open(native, "rb");
}

// Scratch area for one glyph record read from a file, sized for the largest
// record the format can describe.
uint8_t* GlyphScratch() {
    // All fonts share this buffer, so a record must be parsed before the next one is read.
    static std::unique_ptr<uint8_t[]> scratch(new uint8_t[kMaxGlyphRecord]);
    return scratch.get();
}

}  // namespace

// Parsed fields wait here until the whole header is accepted; nothing of a refused header reaches
// the font's members.
struct CWvFont::Header {
    int version = 0;
    std::u16string name;
    uint16_t count = 0;
    uint16_t units = 0;
    uint8_t flags = 0;
    uint32_t dataOffset = 0;
    uint8_t pointFormat = 0;
};

CWvFont::CWvFont(uint64_t id) : CWvObject(id, 0, kTag), m_winContext(new CWvWinFont) {}

CWvFont::~CWvFont() { Clear(); }

// Leaves m_winFont and m_outline as they are, so the loaders and CopyFrom set them after calling
// this.
void CWvFont::Clear() {
    m_name.clear();
    m_path.clear();
    m_index.clear();
    m_winCache.clear();
    // clear() alone would keep the capacity of the 65536 slots.
    m_winCache.shrink_to_fit();
    m_file.Close();
    m_fileSize = 0;
}

// Reads up to byte 68 without a length check, so callers must supply a full kHeaderSize block. The
// two digits after the signature form the version: "02" gives 2, and anything above 2 is refused.
bool CWvFont::ParseHeader(const uint8_t* b, Header& h) {
    if (std::memcmp(b, "KTFONT", 6) != 0) return false;
    if (b[6] < '0' || b[6] > '9' || b[7] < '0' || b[7] > '9') return false;
    h.version = (b[6] - '0') * 10 + (b[7] - '0');
    if (h.version > 2) return false;
    h.name = AnsiToWide(b + 8, 48, kHeaderNameChars);
    h.count = uint16_t(GetLeBytes(b + 56, 2));
    h.units = uint16_t(GetLeBytes(b + 58, 2));
    h.flags = b[60];
    h.dataOffset = uint32_t(GetLeBytes(b + 64, 4));
    h.pointFormat = b[68];
    // Units of 0 would make every coordinate infinite: a damaged header.
    return h.units != 0;
}

void CWvFont::ApplyHeader(const Header& h) {
    m_name = h.name;
    m_glyphCount = h.count;
    m_outline = h.flags & 1;
    m_pointFlags = h.pointFormat == 0;
    m_units = h.units;
    m_version = h.version;
}

// Checks each part against the bytes left before reading it, and replaces out only on success, so
// a failed parse leaves the entry as it was.
bool CWvFont::ParseGlyph(const uint8_t* rec, size_t available,
                         std::unique_ptr<CWvGlyph>& out) const {
    const size_t head = m_version == 1 ? 5 : 8;
    if (available < head) return false;
    double ink = uint16_t(GetLeBytes(rec, 2));
    // Version 1 records have a shorter head with no separate advance and no name; the ink width
    // serves as the advance.
    double advance = m_version == 1 ? ink : uint16_t(GetLeBytes(rec + 2, 2));
    const uint32_t contours = m_version == 1 ? rec[4] : rec[6];
    size_t pos = head;
    std::u16string name;
    if (m_version != 1 && rec[7] > 0) {
        const size_t length = rec[7];
        if (available - pos < length) return false;
        name = AnsiToWide(rec + pos, length, kGlyphNameChars);
        pos += length;
    }
    if (available - pos < contours) return false;
    const uint8_t* sizes = rec + pos;
    size_t points = 0;
    for (uint32_t i = 0; i < contours; ++i) points += sizes[i];
    pos += contours;
    const size_t stride = m_pointFlags ? 5 : 4;
    // Points are compared by division, so a partial point doesn't count: 23 bytes left at stride 5
    // hold 4 points, and a record claiming 5 is refused.
    if ((available - pos) / stride < points) return false;
    auto glyph = std::make_unique<CWvGlyph>();
    glyph->ReadRecord(sizes, contours, rec + pos, m_pointFlags != 0, m_units, ink, advance, name);
    out = std::move(glyph);
    return true;
}

bool CWvFont::LoadFromMemory(const uint8_t* image, size_t size) {
    Clear();
    m_winFont = 0;
    m_outline = 0;
    SetPlaceholder(false);
    Header h;
    if (!image || size < kHeaderSize || !ParseHeader(image, h)) return false;
    // Proves that the whole index lies inside the image before the loop below reads its entries.
    if ((size - kHeaderSize) / kIndexEntrySize < h.count) return false;
    ApplyHeader(h);
    m_index.resize(h.count);
    for (size_t i = 0; i < h.count; ++i) {
        const uint8_t* e = image + kHeaderSize + i * kIndexEntrySize;
        // Added in 64 bits, because two 32-bit values could wrap round to a small offset that
        // passes the check.
        const uint64_t offset = uint64_t{h.dataOffset} + uint32_t(GetLeBytes(e + 2, 4));
        if (offset >= size || offset > UINT32_MAX) {
            Clear();
            return false;
        }
        m_index[i].code = uint16_t(GetLeBytes(e, 2));
        m_index[i].offset = static_cast<uint32_t>(offset);
    }
    // No file is open in this mode, so GetGlyph couldn't fetch a glyph later. All are parsed now,
    // and one bad record refuses the font.
    for (size_t i = 0; i < m_index.size(); ++i) {
        const uint32_t offset = m_index[i].offset;
        if (!ParseGlyph(image + offset, size - offset, m_index[i].glyph)) {
            Clear();
            return false;
        }
    }
    m_path = u"<embedded>";
    return true;
}

bool CWvFont::LoadFromFile(const std::u16string& path, bool loadAll) {
    Clear();
    m_winFont = 0;
    m_outline = 0;
    SetPlaceholder(false);
    if (!OpenForReading(path, m_file)) return false;
    const int64_t end = m_file.Size();
    // A failed size query counts as 0, which makes the offset check below refuse any index entry.
    m_fileSize = end > 0 ? static_cast<uint64_t>(end) : 0;

    uint8_t header[kHeaderSize];
    Header h;
    if (m_file.Read(header, kHeaderSize) != kHeaderSize || !ParseHeader(header, h)) {
        Clear();
        return false;
    }
    ApplyHeader(h);
    // A short index is a damaged file: refuse it rather than load a font
    // whose every character is missing.
    std::vector<uint8_t> index;
    // Running out of memory becomes an ordinary load failure instead of an exception reaching the
    // caller.
    try {
        IoFaultBufferAllocation();
        index.resize(size_t{h.count} * kIndexEntrySize);
        m_index.resize(h.count);
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    if (m_file.Read(index.data(), index.size()) != index.size() || m_file.Error()) {
        Clear();
        return false;
    }
    for (size_t i = 0; i < h.count; ++i) {
        const uint8_t* e = index.data() + i * kIndexEntrySize;
        const uint64_t offset = uint64_t{h.dataOffset} + uint32_t(GetLeBytes(e + 2, 4));
        if (offset >= m_fileSize || offset > UINT32_MAX) {
            Clear();
            return false;
        }
        m_index[i].code = uint16_t(GetLeBytes(e, 2));
        m_index[i].offset = static_cast<uint32_t>(offset);
    }
    // Reading everything now allows the file to be closed. Otherwise it must stay open for as long
    // as glyphs may still be missing.
    if (loadAll) {
        for (IndexEntry& entry : m_index) {
            if (!ReadGlyphFromFile(entry)) {
                Clear();
                return false;
            }
        }
        m_file.Close();
    }
    m_path = path.substr(0, kPathCapacity - 1);
    return true;
}

bool CWvFont::ReadGlyphFromFile(IndexEntry& entry) {
    if (!m_file.Seek(entry.offset, SEEK_SET)) return false;
    uint8_t* scratch = GlyphScratch();
    // A glyph whose read failed stays unread (a later lookup reads it again).
    m_file.ClearError();
    // A record's length isn't known until it is parsed, so the largest possible one is requested.
    // Near the end of the file fewer bytes arrive, which is normal; ParseGlyph gets the real count
    // and decides whether they suffice.
    const size_t got = m_file.Read(scratch, kMaxGlyphRecord);
    return !m_file.Error() && ParseGlyph(scratch, got, entry.glyph);
}

// An empty record means the glyph is read from the open file at its index offset; otherwise the
// given bytes are parsed and the file isn't touched.
bool CWvFont::LoadGlyph(size_t i, std::span<const uint8_t> record) {
    if (i >= m_index.size()) return false;
    if (!record.empty()) return ParseGlyph(record.data(), record.size(), m_index[i].glyph);
    return ReadGlyphFromFile(m_index[i]);
}

// Bold and italic are passed to Open, so they must be set before this call. After a failure the
// font still counts as a Windows font but has an empty cache, and GetGlyph then returns its
// fallback.
bool CWvFont::LoadWinFont(const std::u16string& faceName, const char16_t* path) {
    Clear();
    m_winFont = 1;
    m_outline = 1;
    SetPlaceholder(true);
    m_name = faceName.substr(0, kNameCapacity - 1);
    const std::u16string file = path ? std::u16string(path) : std::u16string();
    if (!m_winContext->Open(faceName, m_bold != 0, m_italic != 0, file)) return false;
    m_winCache.resize(kWinCacheSlots);
    m_path = file.substr(0, kPathCapacity - 1);
    return true;
}

// Neither the open file nor the Windows cache is carried over, so the copy can't read glyphs
// later. The result is false when the source has no index entries, as with a Windows font.
bool CWvFont::CopyFrom(const CWvFont& source) {
    Clear();
    m_name = source.m_name;
    m_path = source.m_path;
    m_outline = source.m_outline;
    m_pointFlags = source.m_pointFlags;
    m_winFont = source.m_winFont;
    m_bold = source.m_bold;
    m_italic = source.m_italic;
    m_glyphCount = source.m_glyphCount;
    m_version = source.m_version;
    m_units = source.m_units;
    SetPlaceholder(false);
    m_index.resize(source.m_index.size());
    for (size_t i = 0; i < m_index.size(); ++i) {
        const IndexEntry& from = source.m_index[i];
        m_index[i].code = from.code;
        m_index[i].offset = from.offset;
        if (from.glyph) {
            m_index[i].glyph = std::make_unique<CWvGlyph>(from.glyph.get());
        } else {
            // The source hasn't read this glyph, so the copy shows a missing box in its place.
            // Load the source completely first if the copy needs every glyph.
            m_index[i].glyph = std::make_unique<CWvGlyph>();
            m_index[i].glyph->SetMissingBox(true);
        }
    }
    return !m_index.empty();
}

const CWvGlyph* CWvFont::ApplyFixedAdvance(CWvGlyph* glyph) const {
    if (m_fixedAdvance > 0.0) {
        // A width outside 0.1 to 3.0 isn't applied, yet the glyph is still centred in the advance
        // it has. The change is made in the stored glyph itself.
        if (m_fixedAdvance >= 0.1 && m_fixedAdvance <= 3.0) glyph->m_advance = m_fixedAdvance;
        glyph->CenterInAdvance();
    }
    return glyph;
}

// Returns null for a missing character only when no placeholder is wanted. The result belongs to
// the font and is lost when the font is cleared or reloaded.
const CWvGlyph* CWvFont::GetGlyph(uint16_t code, bool placeholder) {
    const CWvGlyph* fallback = placeholder ? &m_placeholder : nullptr;
    if (m_winFont) {
        if (m_winCache.empty()) return fallback;
        std::unique_ptr<CWvGlyph>& slot = m_winCache[code];
        if (!slot && m_winContext->IsOpen()) {
            uint16_t read = code;
            // The empty-set sign is replaced by the letter Ø when the face lacks it. The outline
            // is cached under the requested code, so the test isn't repeated once it has been
            // built.
            if (code == 0x2205 && !m_winContext->HasChar(0x2205)) read = 0x00D8;
            if (m_winContext->ReadOutline(read)) {
                slot = std::make_unique<CWvGlyph>();
                slot->Build(*m_winContext);
            }
        }
        // A slot stays empty when its outline can't be read, so the next lookup tries again.
        return slot ? ApplyFixedAdvance(slot.get()) : fallback;
    }
    const size_t n = m_index.size();
    for (size_t start = 0; start < n; start += kSearchBlock) {
        const size_t last = std::min(start + kSearchBlock, n - 1);
        // Blocks are skipped by their last code, which relies on an index in ascending code order.
        // With 120 entries and the match at 70, entry 50 rules out the first block, entry 100
        // admits the second, and entries 50 to 70 are compared.
        if (m_index[last].code < code) continue;
        for (size_t i = start; i <= last; ++i) {
            if (m_index[i].code != code) continue;
            // First use of a glyph from a file opened without loadAll. If the read fails the entry
            // stays empty, and a later lookup tries again.
            if (!m_index[i].glyph && m_file.IsOpen()) ReadGlyphFromFile(m_index[i]);
            if (!m_index[i].glyph) return fallback;
            return ApplyFixedAdvance(m_index[i].glyph.get());
        }
    }
    return fallback;
}

bool ReadFontFileName(const std::u16string& path, std::u16string& out) {
    IoFile file;
    if (!OpenForReading(path, file)) return false;
    uint8_t header[CWvFont::kHeaderSize];
    const bool whole = file.Read(header, sizeof header) == sizeof header;
    // The file is closed whether or not the header was complete, and out is written only when both
    // the read and the close succeeded.
    if (!file.Close() || !whole) return false;
    out = AnsiToWide(header + 8, 48, CWvFont::kHeaderNameChars);
    return true;
}
