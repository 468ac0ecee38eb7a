/*
 * Keeps a drawing's image record: a path, an optional bitmap in memory and the flags that tell
 * where the bitmap comes from. A created picture is remade from its sizes, an embedded one travels
 * compressed inside the record, and a linked one stays without pixels after reading until LoadFile
 * finds its file. WriteToStream settles which form is stored and ReadFromStream follows the same
 * flags, so the two must change together. Palette, pixel and property access all work on the one
 * bitmap in m_dib, which may be null and is therefore tested first.
 */
#include "entities/raster/DrDbImage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/CWvStream.h"
#include "base/CWvStreamBlock.h"
#include "support/IoFaults.h"
#include "base/Win32Files.h"
#include "base/ZlibBuffer.h"
#include "database/tables/DrDbImageTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "entities/basic/DrPropTable.h"

namespace {

// zlib cannot expand data by more than about 1032 to 1; a stored
// uncompressed size beyond this bound cannot belong to the stored bytes.
constexpr uint64_t kMaxInflateRatio = 1040;

// Cuts the path to kPathCapacity - 1 characters and clears the rest of the array, so nothing of a
// longer earlier path remains behind the end. A null path empties it.
void CopyPath(char16_t* out, const char16_t* path) {
    size_t n = 0;
    if (path) {
        for (; n + 1 < DrDbImage::kPathCapacity && path[n]; ++n) out[n] = path[n];
    }
    std::memset(out + n, 0, (DrDbImage::kPathCapacity - n) * sizeof(char16_t));
}

// The text must end with a zero; CopyPath sees to that for m_path.
size_t TextLength(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

}  // namespace

// A linked record: it holds only the path, and the picture arrives with LoadFile.
DrDbImage::DrDbImage(DrDrawing* drawing, const char16_t* path) : DrDbTableRecord(drawing, kTableImage) {
    CopyPath(m_path, path);
    SetFlag(kImageCreated, false);
}

DrDbImage::DrDbImage(DrDrawing* drawing, int32_t width, int32_t height, int32_t bitCount, const void* pixels,
                     bool topDown)
    : DrDbTableRecord(drawing, kTableImage), m_dib(std::make_unique<CWvDib>()), m_storedWidth(width),
      m_storedHeight(height) {
    m_dib->Create(width, height, bitCount, pixels, topDown);
    // This flag makes WriteToStream store the sizes and the bit count but not the pixels;
    // ReadFromStream then makes a new picture of the same shape.
    SetFlag(kImageCreated, true);
}

// The record keeps its own copy, so the caller's bitmap may go afterwards. No path is set, which
// is what makes WriteToStream embed such a picture.
DrDbImage::DrDbImage(DrDrawing* drawing, const CWvDib* bitmap) : DrDbTableRecord(drawing, kTableImage) {
    if (bitmap) {
        m_dib = std::make_unique<CWvDib>();
        m_dib->Copy(*bitmap);
    }
    SetFlag(kImageFound | kImageLoaded, true);
}

DrDbImage::DrDbImage(DrDrawing* drawing, const void* bmpImage, size_t length)
    : DrDbTableRecord(drawing, kTableImage), m_dib(std::make_unique<CWvDib>()) {
    m_dib->LoadBmpMemory(bmpImage, length, true, false);
    SetFlag(kImageFound | kImageLoaded, true);
}

DrDbImage::~DrDbImage() = default;

void DrDbImage::OnRename(const char16_t*) {}

// False means that no picture was ever found or supplied. The found flag stays set after
// unloading, so a second call returns true without marking another change.
bool DrDbImage::Unload() {
    if (!HasFlag(kImageFound)) return false;
    if (!HasFlag(kImageLoaded)) return true;
    m_dib.reset();
    SetFlag(kImageLoaded, false);
    SetFlag(kImageChanged, true);
    return true;
}

// The changed flag is set only after the copy succeeded. Found, loaded and embedded flags stay as
// they were.
bool DrDbImage::SetFromDib(const CWvDib& bitmap) {
    if (!m_dib) m_dib = std::make_unique<CWvDib>();
    if (!m_dib->Copy(bitmap)) return false;
    SetFlag(kImageChanged, true);
    return true;
}

// Switching on needs a loaded picture, since there would be nothing to store without one; such a
// request is dropped without a report. Switching off works at any time.
void DrDbImage::SetEmbedded(bool on) {
    if (!on) {
        SetFlag(kImageEmbedded, false);
    } else if (HasFlag(kImageLoaded)) {
        SetFlag(kImageEmbedded, true);
    }
}

void DrDbImage::SetChanged(bool on) { SetFlag(kImageChanged, on); }

void DrDbImage::SetPath(const char16_t* path) { CopyPath(m_path, path); }

// The two records end up with separate bitmaps, so changing the pixels of one does not touch the
// other.
void DrDbImage::CopyFrom(const DrDbImage& other) {
    CopyBase(other);
    CopyPath(m_path, other.m_path);
    m_storedWidth = other.m_storedWidth;
    m_storedHeight = other.m_storedHeight;
    if (other.m_dib) {
        // The copy is complete before the old bitmap is let go, so the source is still whole even
        // when other is this record.
        auto copy = std::make_unique<CWvDib>();
        copy->Copy(*other.m_dib);
        m_dib = std::move(copy);
    } else {
        m_dib.reset();
    }
}

// ---- Palette and pixels ----

bool DrDbImage::GetPalColor(int i, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    // A picture without a palette has a count of 0, so every index is refused and the three
    // outputs stay untouched.
    if (!m_dib || i < 0 || uint32_t(i) >= m_dib->GetPaletteCount()) return false;
    const DibRgbQuad& q = m_dib->m_palette[i];
    red = q.red;
    green = q.green;
    blue = q.blue;
    return true;
}

bool DrDbImage::SetPalColor(int i, uint8_t red, uint8_t green, uint8_t blue) {
    if (!m_dib || i < 0 || uint32_t(i) >= m_dib->GetPaletteCount()) return false;
    // The entry is laid out blue, green, red and a spare byte, the reverse of the parameters.
    m_dib->m_palette[i] = DibRgbQuad{blue, green, red, 0};
    return true;
}

// Gives the address of a pixel, or null unless the picture has exactly the bit count asked for;
// the 8-bit and 24-bit accessors therefore fail on each other's pictures. Row y is counted in
// memory order. With a stride of 300 and 24 bits, x 10 and y 2 lie at byte 2 * 300 + 10 * 3 = 630.
uint8_t* DrDbImage::PixelAt(int x, int y, int bitCount) const {
    if (!m_dib || !m_dib->HasPixels() || m_dib->GetBitCount() != bitCount) return nullptr;
    if (x < 0 || y < 0 || x >= m_dib->GetWidth() || uint32_t(y) >= m_dib->GetRowCount()) return nullptr;
    return m_dib->GetBits() + uint64_t(y) * m_dib->m_stride + uint64_t(x) * uint32_t(bitCount / 8);
}

// On an 8-bit picture the value is the stored byte, not a colour; GetPalColor turns an index into
// one. It is left unset when the result is false.
bool DrDbImage::GetPixelI(int x, int y, uint8_t& value) const {
    const uint8_t* p = PixelAt(x, y, 8);
    if (!p) return false;
    value = *p;
    return true;
}

bool DrDbImage::SetPixelI(int x, int y, uint8_t value) {
    uint8_t* p = PixelAt(x, y, 8);
    if (!p) return false;
    *p = value;
    return true;
}

bool DrDbImage::GetPixelRGB(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    const uint8_t* p = PixelAt(x, y, 24);
    if (!p) return false;
    // A 24-bit pixel is stored blue first, so the bytes are swapped into the order of the
    // parameters; SetPixelRGB does the reverse.
    blue = p[0];
    green = p[1];
    red = p[2];
    return true;
}

bool DrDbImage::SetPixelRGB(int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t* p = PixelAt(x, y, 24);
    if (!p) return false;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
    return true;
}

// ---- Properties ----

// Records of one table are the links of one list: walk both ways from this
// record, so the table itself is not needed.
bool DrDbImage::NameTakenInTable(const char16_t* name) const {
    // The record's own name counts as taken too, so a rename that changes nothing but the case of
    // letters is refused by SetPropValue.
    if (NamesEqualNoCase(GetName(), name)) return true;
    // The cast relies on every link of the list being a table record.
    for (const CWvObject* o = m_prev; o; o = o->m_prev) {
        if (NamesEqualNoCase(static_cast<const DrDbTableRecord*>(o)->GetName(), name)) return true;
    }
    for (const CWvObject* o = m_next; o; o = o->m_next) {
        if (NamesEqualNoCase(static_cast<const DrDbTableRecord*>(o)->GetName(), name)) return true;
    }
    return false;
}

namespace {

// Property ids of an image record.
enum : int {
    // Names without a value count on from the one before: kIdWidth is 4403, kIdEmbedded 4409 and
    // kIdDib 4413, while 4404 and 4406 are left out. Inserting a name in the middle would shift
    // the ids after it.
    kIdPath = 4401, kIdImageSize, kIdWidth,
    kIdRows = 4405,
    kIdBitCount = 4407, kIdNoPalette, kIdEmbedded, kIdCreated, kIdPalette, kIdPixels, kIdDib,
};

// The picture's sizes and the record's flags; the path and the picture's
// memory are the class's own.
const DrPropEntry<DrDbImage> kProps[] = {
    {kIdImageSize, DrPropForm::kInt,
     [](DrDbImage& r) {
         const CWvDib* dib = r.GetDib();
         return dib && dib->HasPixels() ? double(int32_t(dib->GetImageSize())) : 0.0;
     },
     nullptr},
    {kIdWidth, DrPropForm::kInt, [](DrDbImage& r) { return r.GetDib() ? double(r.GetDib()->GetWidth()) : 0.0; },
     nullptr},
    {kIdRows, DrPropForm::kInt,
     [](DrDbImage& r) { return r.GetDib() ? double(int32_t(r.GetDib()->GetRowCount())) : 0.0; }, nullptr},
    {kIdBitCount, DrPropForm::kInt, [](DrDbImage& r) { return r.GetDib() ? double(r.GetDib()->GetBitCount()) : 0.0; },
     nullptr},
    {kIdNoPalette, DrPropForm::kFlag,
     [](DrDbImage& r) { return !r.GetDib() || r.GetDib()->GetPaletteCount() == 0 ? 1.0 : 0.0; }, nullptr},
    {kIdEmbedded, DrPropForm::kFlag, [](DrDbImage& r) { return r.HasFlag(kImageEmbedded) ? 1.0 : 0.0; },
     [](DrDbImage& r, double v) { return r.SetEmbedded(v != 0.0), 1; }},
    {kIdCreated, DrPropForm::kFlag, [](DrDbImage& r) { return r.HasFlag(kImageCreated) ? 1.0 : 0.0; }, nullptr},
};

}  // namespace

// Ids below 4100 belong to the base record and are answered there.
bool DrDbImage::GetPropValue(int id, DrPropValue& value) {
    if (id < 4100) return GetBaseProp(id, value);
    value.Clear();
    const CWvDib* dib = m_dib.get();
    switch (id) {
    case kIdPath: value.SetString(m_path); return true;
    // The handles for palette, pixels and bitmap point into the record's own memory. They hold
    // only until m_dib is replaced or dropped, as by Unload, LoadFile or ReadFromStream.
    case kIdPalette: value.handleValue = dib && dib->GetPaletteCount() ? m_dib->m_palette : nullptr; return true;
    case kIdPixels: value.handleValue = dib && dib->HasPixels() ? m_dib->GetBits() : nullptr; return true;
    case kIdDib: value.handleValue = m_dib.get(); return true;
    default: return PropTableGet(*this, kProps, id, value);
    }
}

bool DrDbImage::SetPropValue(int id, const DrPropValue& value) {
    // The name is caught before the base ids because it has to be unique within the table.
    if (id == 4002) {
        // An empty name is accepted but changes nothing.
        if (value.stringValue[0] == 0) return true;
        if (NameTakenInTable(value.Text())) return false;
        SetName(value.Text());
        return true;
    }
    if (id < 4100) return SetBaseProp(id, value);
    switch (id) {
    case kIdPath: SetPath(value.Text()); return true;
    case kIdPalette: {
        // The caller's table must hold four bytes for each entry of the present palette, 1024 for
        // 256 colours; its length cannot be checked here.
        const auto* table = static_cast<const uint8_t*>(value.handleValue);
        if (!m_dib || !table || m_dib->GetPaletteCount() == 0) return false;
        for (uint32_t i = 0; i < m_dib->GetPaletteCount(); ++i) m_dib->m_palette[i] = ReadRgbQuad(table + 4 * i);
        return true;
    }
    case kIdPixels:
        if (!m_dib || !m_dib->HasPixels() || !value.handleValue) return false;
        // The source must be as large as the present picture and laid out like it, row padding
        // included, since GetImageSize bytes are copied as they stand.
        std::memcpy(m_dib->GetBits(), value.handleValue, m_dib->GetImageSize());
        return true;
    default: return PropTableSet(*this, kProps, id, value) > 0;
    }
}

// ---- Stored form ----

bool DrDbImage::WriteToStream(CWvStream& stream) {
    // The embedded picture is made first: an embedded record whose picture
    // cannot be written is stored as a linked one, so its drawing stays
    // readable. A picture that no file holds (one made from a bitmap in
    // memory) is embedded too, or the drawing would come back without it.
    const bool created = HasFlag(kImageCreated);
    // The created flag wins over the embedded one, just as ReadFromStream tests it first.
    const bool embed = !created && (HasFlag(kImageEmbedded) || m_path[0] == 0);
    std::vector<uint8_t> compressed;
    uLongf compressedSize = 0;
    uint32_t bmpSize = 0;
    if (embed && m_dib && m_dib->HasPixels()) {
        // The first call only asks for the size, the second fills the buffer.
        bmpSize = m_dib->SaveBmpMemory(nullptr, false);
        std::vector<uint8_t> bmp(bmpSize);
        m_dib->SaveBmpMemory(bmp.data(), false);
        // compressBound gives the largest size the result can have, so room cannot run out.
        // compress2 then replaces compressedSize with the real size, while the vector keeps its
        // full length.
        compressedSize = compressBound(bmpSize);
        compressed.resize(compressedSize);
        // The size is stored as a signed 32-bit number, so a larger result counts as a failure;
        // emptying the vector marks it as one.
        if (compress2(compressed.data(), &compressedSize, bmp.data(), bmpSize, kCompressionLevel) != Z_OK ||
            compressedSize > 0x7FFFFFFF) {
            compressed.clear();
        }
    }
    const bool embedded = embed && !compressed.empty();
    const uint32_t flags = GetFlags();
    // The stored flags must match the data that follows, because ReadFromStream chooses its branch
    // by them. They are altered only while the base part is written and then put back, so saving
    // does not change the record in memory.
    if (!created) SetFlags(embedded ? flags | kImageEmbedded : flags & ~uint32_t(kImageEmbedded));
    WriteBase(stream);
    SetFlags(flags);

    stream.WriteString(std::u16string_view(m_path, TextLength(m_path)));
    const CWvDib* dib = m_dib.get();
    // For a created picture these two numbers are what it is made from again; a record without a
    // bitmap stores 0 for both.
    stream.WriteInt16(int16_t(uint16_t(dib ? uint32_t(dib->GetWidth()) : 0)));
    stream.WriteInt16(int16_t(uint16_t(dib ? dib->GetRowCount() : 0)));
    if (created) {
        // One of three endings: a created picture adds its bit count, an embedded one both sizes
        // and the compressed bytes, and a linked one nothing.
        stream.WriteByte(uint8_t(dib ? dib->GetBitCount() : 0));
    } else if (embedded) {
        stream.WriteInt32(int32_t(bmpSize));
        stream.WriteInt32(int32_t(compressedSize));
        // Exactly compressedSize bytes are written, not the whole vector, whose tail is unused
        // room.
        stream.Write(compressed.data(), compressedSize, kWvBytes);
    }
    return !stream.HasError();
}

// Both sizes are checked before any buffer is made from them, so a damaged record cannot ask for
// huge memory.
bool DrDbImage::ReadEmbedded(CWvStream& stream) {
    const int32_t uncompressed = stream.ReadInt32();
    const int32_t storedCount = stream.ReadInt32();
    if (stream.HasError() || uncompressed <= 0 || storedCount <= 0) return false;
    const auto count = uint64_t(storedCount);
    // With 100 stored bytes at most 100 * 1040 + 1024 = 105024 bytes are believed. The products
    // are taken in 64 bits and cannot overflow.
    if (uint64_t(uncompressed) > CWvDib::kMaxBmpFileSize || uint64_t(uncompressed) > count * kMaxInflateRatio + 1024) return false;
    std::vector<uint8_t> data;
    if (!ReadStreamBlock(stream, data, count)) return false;
    IoFaultBufferAllocation();
    std::vector<uint8_t> bmp(static_cast<size_t>(uncompressed));
    const int64_t inflated = UncompressBuffer(bmp.data(), bmp.size(), data.data(), data.size());
    // The data must unpack to exactly the promised size; a shorter result would leave part of the
    // bitmap file as zeros.
    if (inflated != uncompressed) return false;
    m_dib = std::make_unique<CWvDib>();
    return m_dib->LoadBmpMemory(bmp.data(), bmp.size(), true, false);
}

bool DrDbImage::ReadFromStream(CWvStream& stream) {
    // Emptied first, so a record that fails to read does not keep its former path.
    CopyPath(m_path, nullptr);
    if (!ReadBase(stream)) return false;
    // This has to follow ReadBase, which brings in the stored flags; a record just read has no
    // changes yet.
    SetFlag(kImageChanged, false);
    if (DrDrawing* drawing = GetDrawing()) drawing->RaiseMaxIdRead(m_id);
    // Read into a local array, so m_path is replaced only by a path that arrived whole.
    char16_t path[kPathCapacity] = {};
    if (!stream.ReadString(path, kPathCapacity)) return false;
    CopyPath(m_path, path);
    m_storedWidth = stream.ReadInt16();
    m_storedHeight = stream.ReadInt16();
    // The former bitmap goes in every case; for a linked record m_dib then stays null until
    // LoadFile.
    m_dib.reset();
    if (HasFlag(kImageCreated)) {
        const uint8_t bitCount = stream.ReadByte();
        // A created picture is made again from its stored sizes: sizes beyond
        // what a picture may have are a damaged record. Sizes of 0 (a record
        // whose picture could not be made) read back as an empty picture.
        if ((m_storedWidth != 0 || m_storedHeight != 0) && !CWvDib::SizeAllowed(m_storedWidth, m_storedHeight)) {
            stream.SetError();
            return false;
        }
        m_dib = std::make_unique<CWvDib>();
        // Null pixels, because the stream holds none for a created picture.
        m_dib->Create(m_storedWidth, m_storedHeight, bitCount, nullptr, false);
    } else if (HasFlag(kImageEmbedded)) {
        // A bitmap that was only partly loaded is dropped, so a failed read leaves none behind.
        if (!ReadEmbedded(stream)) {
            m_dib.reset();
            return false;
        }
        SetFlag(kImageFound | kImageLoaded, true);
    }
    // These versions store a byte and a 32-bit number more. They are read and dropped so that the
    // stream stands at the start of what follows.
    if (stream.m_fileVersion >= kFirstLegacyVersion && stream.m_fileVersion <= kLastLegacyVersion) {
        stream.ReadByte();
        stream.ReadInt32();
    }
    return !stream.HasError();
}

bool DrDbImage::LoadFile() {
    // A created or embedded picture is already in memory: true when it has pixels.
    if (HasFlag(kImageCreated) || HasFlag(kImageEmbedded)) return m_dib && m_dib->HasPixels();
    // Cleared before the search, so each early return leaves true flags: none when the file is not
    // found, found without loaded when it cannot be decoded.
    SetFlag(kImageFound | kImageLoaded | kImageEmbedded | kImageCreated, false);
    m_dib.reset();
    // The drawing's folder is searched after the usual places.
    std::u16string extra;
    if (const DrDrawing* drawing = GetDrawing(); drawing && drawing->HasFileName()) {
        extra = drawing->GetFileName();
        // Cuts the file name off the drawing's path: jobs/plan/a.drw gives jobs/plan. A name
        // without a separator gives no extra folder.
        const size_t cut = extra.find_last_of(u"/\\");
        extra = cut == std::u16string::npos ? std::u16string() : extra.substr(0, cut);
    }
    char16_t found[kPathCapacity] = {};
    // A negative result means not found; the path is then kept as it was, so a later call can try
    // again.
    if (FindFileInSearchPath(m_path, found, kPathCapacity, extra.empty() ? nullptr : extra.c_str()) < 0) return false;
    SetFlag(kImageFound, true);
    // The place where the file was found replaces the path, and later saves store it.
    CopyPath(m_path, found);
    m_dib = std::make_unique<CWvDib>();
    if (!m_dib->LoadFile(m_path)) {
        m_dib.reset();
        return false;
    }
    SetFlag(kImageLoaded | kImageChanged, true);
    return true;
}

// The table is searched by id, and whatever record it finds becomes current. The result is true
// only if that is this very object, so a copy that carries the same id gets false.
bool DrDbImage::MakeCurrent() {
    DrDrawing* drawing = GetDrawing();
    DrDbImageTable* table = drawing ? drawing->GetImageTable() : nullptr;
    if (!table) return false;
    auto* found = static_cast<DrDbTableRecord*>(table->FindById(m_id));
    if (!found) return false;
    table->SetCurrentRecord(found);
    return found == this;
}

// Compares addresses, not ids or names; without a drawing or a table the answer is false.
bool DrDbImage::IsCurrent() const {
    const DrDrawing* drawing = GetDrawing();
    const DrDbImageTable* table = drawing ? drawing->GetImageTable() : nullptr;
    return table && table->GetCurrentRecord() == this;
}
