/*
 * Keeps the recently used drawings in order of use and moves them between memory and a binary list
 * file. AddFile puts an entry at the head, and the other methods look entries up by path through
 * Find. Whatever changes the order or the membership ends with Renumber, on which lookup by number
 * depends. Load remembers the path that Save later writes to, even when the file can't be opened.
 * Two flags link them: m_touched lets an empty list be written, and m_damaged makes Save copy the
 * old file aside first.
 */
#include "environment/DrMruList.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/CWvStream.h"
#include "base/CWvStreamBlock.h"
#include "base/TextHelpers.h"
#include "environment/DrEnvFiles.h"
#include "sys/files.h"

namespace {

constexpr size_t kTagBytes = 8;
// The smallest entry of each version: name count, time, preview size, then
// the rectangle and the flag.
constexpr uint64_t kMinEntryBytes = 2 + 8 + 4;

bool FileExists(const std::u16string& path) {
    return os::GetFileAttributes(path.c_str()) != os::INVALID_FILE_ATTRIBUTES;
}

uint64_t NowAsFileTime() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // The time is split into whole seconds and the remaining nanoseconds: 1.5 s since the epoch is
    // passed as 1 and 500000000.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return os::FileTimeFromUnix(ns / 1000000000, ns % 1000000000);
}

std::string NativePath(const std::u16string& path) {
    std::vector<char> native(4 * path.size() + 8);
    // A failed conversion gives an empty path, for which file_size in Load reports an error.
    if (!PathToNative(path.c_str(), native.data(), native.size())) return {};
    return native.data();
}

// Makes two opposite corners, given in either order, into minimum and maximum: (10, 5, 2, 8)
// becomes (2, 5, 10, 8).
void SortCorners(const double in[4], double out[4]) {
    out[0] = std::min(in[0], in[2]);
    out[1] = std::min(in[1], in[3]);
    out[2] = std::max(in[0], in[2]);
    out[3] = std::max(in[1], in[3]);
}

}  // namespace

CItemFile::CItemFile(std::u16string name) : CWvObject(0, 0, 0), fileName(std::move(name)) {}

bool CItemFile::HasViewRect() const {
    return viewRect[0] != 0 || viewRect[1] != 0 || viewRect[2] != 0 || viewRect[3] != 0;
}

// Counts from the tail, so the oldest entry is 1 and the head has the entry count. A new entry at
// the head thus leaves the other numbers as they were, but moving an entry to the head shifts
// those that were in front of it.
void DrMruList::Renumber() {
    uint64_t number = 1;
    for (CWvObject* o = m_entries.GetTail(); o; o = o->m_prev) o->m_id = number++;
}

CItemFile* DrMruList::Find(const char16_t* name) const {
    if (!name) return nullptr;
    for (CWvObject* o = m_entries.GetHead(); o; o = o->m_next) {
        CItemFile* item = static_cast<CItemFile*>(o);
        if (IsSamePath(item->fileName.c_str(), name)) return item;
    }
    return nullptr;
}

CItemFile* DrMruList::FindByNumber(uint64_t number) const {
    return static_cast<CItemFile*>(m_entries.FindById(number));
}

CItemFile* DrMruList::AddFile(const char16_t* name, bool flag) {
    if (!name || !name[0]) return nullptr;
    CItemFile* item = Find(name);
    if (item) {
        // A known file keeps its preview and view rectangle; just its place, time and flag change.
        m_entries.MoveToHead(item);
    } else {
        item = new CItemFile(name);
        m_entries.AddHead(item);
    }
    item->time = NowAsFileTime();
    item->flag = flag ? 1 : 0;
    m_touched = true;
    Renumber();
    return item;
}

// Also forgets the shown extensions, which Load leaves alone.
void DrMruList::Reset() {
    m_entries.RemoveAll();
    m_listFile.clear();
    m_shown.clear();
    m_touched = m_damaged = false;
}

bool DrMruList::ReadEntries(CWvStream& s, int version, uint64_t fileSize) {
    const int16_t count = s.ReadInt16();
    if (s.HasError() || count < 0) return false;
    // Lists hold at most 50 entries in the file; a longer one, written
    // elsewhere, gives its 50 most recent.
    const int entries = std::min<int>(count, kMaxSavedEntries);
    char16_t name[kMaxNameLength + 1];
    for (int i = 0; i < entries; ++i) {
        // An entry takes at least 14 bytes, so a count larger than the file can hold ends here
        // instead of producing empty entries.
        if (fileSize - s.GetByteCount() < kMinEntryBytes) return false;
        if (!s.ReadString(name, kMaxNameLength + 1)) return false;
        auto item = std::make_unique<CItemFile>(name);
        // Existence is looked up once, here, and RemoveMissing later goes by this byte.
        item->exists = FileExists(item->fileName) ? 1 : 0;
        item->time = uint64_t(s.ReadInt64());
        const int32_t size = s.ReadInt32();
        if (s.HasError()) return false;
        // The sign is tested first because the casts would turn a negative size into a huge
        // unsigned one. The last test keeps the size within what is left of the file.
        const bool fits = size >= 0 && uint64_t(size) <= kMaxPreviewBytes &&
                          uint64_t(size) <= fileSize - s.GetByteCount();
        bool ok = fits;
        if (fits && size > 0) ok = ReadStreamBlock(s, item->preview, uint64_t(size));
        if (ok && version > 1) {
            double r[4];
            for (double& v : r) v = s.ReadDouble();
            // The corners are sorted again since the file may hold them in another order. After a
            // failed read the rectangle stays all 0, which means none.
            if (!s.HasError()) SortCorners(r, item->viewRect);
        }
        // Files before version 3 have no flag byte; their entries keep 0.
        if (ok && version > 2) item->flag = s.ReadByte();
        ok = ok && !s.HasError();
        if (!ok) item->preview.clear();
        // The entry being read when the damage shows stays in the list.
        if (!Find(item->fileName.c_str())) m_entries.Add(item.release());
        if (!ok) return false;
    }
    return true;
}

bool DrMruList::Load(const char16_t* path) {
    m_entries.RemoveAll();
    // The path is stored before the file is opened, so a first Save can create a list file that
    // doesn't exist yet.
    m_listFile.assign(path ? path : u"");
    if (m_listFile.size() > kMaxListFileLength) m_listFile.resize(kMaxListFileLength);
    m_damaged = false;
    CWvStream s;
    if (m_listFile.empty() || !s.OpenRead(m_listFile.c_str())) return false;
    // From here an empty list counts as a real result, and Save will write it over the file.
    m_touched = true;
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(NativePath(m_listFile), ec);
    if (ec) return false;

    bool ok = false;
    uint8_t tag[kTagBytes] = {};
    if (s.Read(tag, kTagBytes)) {
        int version = 0;
        // The digits after the five letters give the version: "DRMRU003" gives 3. A tag without
        // digits gives 0 and is refused, because version 0 is reserved for untagged files.
        if (std::memcmp(tag, "DRMRU", 5) == 0) {
            for (size_t i = 5; i < kTagBytes && tag[i] >= '0' && tag[i] <= '9'; ++i)
                version = version * 10 + (tag[i] - '0');
            ok = version >= 1 && version <= kVersion && ReadEntries(s, version, fileSize);
        } else {
            // The eight bytes already read are not rewound, so in an untagged file the count is
            // taken from the ninth byte on.
            ok = ReadEntries(s, 0, fileSize);
        }
    }
    m_damaged = !ok;
    // Needed after damage too, as the entries read before it stay in the list.
    Renumber();
    return ok;
}

bool DrMruList::Save() {
    if (m_entries.IsEmpty() && !m_touched) return true;
    // With no path there is nowhere to write: that is a success for an empty list and a failure
    // for one with entries.
    if (m_listFile.empty()) return m_entries.IsEmpty();
    if (m_damaged) {
        // Keep what the damaged file held before it is replaced.
        os::CopyFile(m_listFile.c_str(), (m_listFile + u".bad").c_str(), false);
        // Cleared so that the next save doesn't overwrite the ".bad" copy with the new file.
        m_damaged = false;
    }
    FileReplacement replacement;
    const std::u16string temporary = BeginReplacement(replacement, m_listFile);
    CWvStream s;
    if (!s.OpenWrite(temporary.c_str(), false)) return false;
    // The ninth byte holds the terminator that snprintf adds; only the eight characters are
    // written.
    char tag[kTagBytes + 1];
    std::snprintf(tag, sizeof tag, "DRMRU%03d", kVersion);
    s.Write(tag, kTagBytes, kWvBytes);
    const int count = std::min(m_entries.GetCount(), kMaxSavedEntries);
    s.WriteInt16(int16_t(count));
    int written = 0;
    for (CWvObject* o = m_entries.GetHead(); o && written < count; o = o->m_next, ++written) {
        const CItemFile* item = static_cast<const CItemFile*>(o);
        s.WriteString(item->fileName);
        s.WriteInt64(int64_t(item->time));
        s.WriteInt32(int32_t(item->preview.size()));
        if (!item->preview.empty()) s.Write(item->preview.data(), item->preview.size(), kWvBytes);
        for (double v : item->viewRect) s.WriteDouble(v);
        s.WriteByte(item->flag);
    }
    // The stream is closed before HasError is asked, so that an error from closing also reaches
    // Commit.
    s.Close();
    return replacement.Commit(!s.HasError());
}

bool DrMruList::EnableFileExt(const char16_t* ext) {
    if (!ext || !ext[0]) {
        m_shown.clear();
        return true;
    }
    const size_t n = std::char_traits<char16_t>::length(ext);
    // Adding "dxf" needs four units, the text and its ";", and the test asks for one more to stay
    // free.
    if (n > kMaxExtensionLength || m_shown.size() + n + 2 > kMaxShownExtensions) return false;
    m_shown += ext;
    m_shown += u';';
    return true;
}

bool DrMruList::IsExtensionShown(const char16_t* ext) const {
    if (!ext) return false;
    const std::u16string_view wanted(ext);
    size_t start = 0;
    // With "qdt;dxf;" the steps start at 0 and 4; the next start, 8, is the length and ends the
    // loop.
    while (start < m_shown.size()) {
        size_t end = m_shown.find(u';', start);
        if (end == std::u16string::npos) end = m_shown.size();
        std::u16string_view item(m_shown.data() + start, end - start);
        if (item.size() > 10) item = item.substr(0, 10);
        if (!item.empty() && SameTextIgnoringCase(item, wanted)) return true;
        start = end + 1;
    }
    return false;
}

// While no extension has been enabled, no entry counts as shown.
bool DrMruList::IsShown(const CItemFile& item) const {
    const char16_t* ext = GetFileExt(item.fileName.c_str());
    return ext && IsExtensionShown(ext);
}

bool DrMruList::SetViewRect(const char16_t* name, double x1, double y1, double x2, double y2) {
    CItemFile* item = Find(name);
    // Four zeros stand for "no rectangle" in an entry, so they can't be stored as one.
    if (!item || (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0)) return false;
    const double r[4] = {x1, y1, x2, y2};
    SortCorners(r, item->viewRect);
    m_touched = true;
    return true;
}

bool DrMruList::GetViewRect(const char16_t* name, double out[4]) const {
    const CItemFile* item = Find(name);
    const bool has = item && item->HasViewRect();
    // The caller's four values are written in either case, as zeros when there is no rectangle.
    for (int i = 0; i < 4; ++i) out[i] = has ? item->viewRect[i] : 0.0;
    return has;
}

bool DrMruList::HasImage(const char16_t* name) const {
    const CItemFile* item = Find(name);
    return item && !item->preview.empty();
}

bool DrMruList::SetImage(const char16_t* name, const void* bytes, int32_t size) {
    CItemFile* item = Find(name);
    if (!item) return false;
    // The old preview goes first, so each failure below leaves the entry without a picture.
    item->preview.clear();
    m_touched = true;
    if (!bytes || size <= 0) return false;
    // The output gets no more room than the input, which makes compress2 fail when the result
    // would be larger. On entry length is that room, on return the compressed size.
    std::vector<uint8_t> packed(static_cast<size_t>(size));
    uLongf length = uLongf(size);
    if (compress2(packed.data(), &length, static_cast<const Bytef*>(bytes), uLong(size), 6) != Z_OK ||
        length > kMaxPreviewBytes)
        return false;
    packed.resize(length);
    item->preview = std::move(packed);
    return true;
}

template <class Predicate>
int DrMruList::RemoveWhere(Predicate remove) {
    int removed = 0;
    // Entries are marked first and deleted together afterwards, so the walk doesn't step through a
    // removed node. The marks overwrite the entry numbers, which Renumber then closes up: of 3, 2,
    // 1 with the middle one removed, 2 and 1 remain.
    for (CWvObject* o = m_entries.GetHead(); o; o = o->m_next)
        if (remove(*static_cast<CItemFile*>(o))) {
            o->m_id = kDeleteMark;
            ++removed;
        }
    if (removed) {
        m_entries.DeleteById(kDeleteMark);
        m_touched = true;
        Renumber();
    }
    return removed;
}

int DrMruList::RemoveMissing() {
    // Nothing is looked up on disk here. An entry made by AddFile starts with exists at 1 and so
    // stays.
    return RemoveWhere([](const CItemFile& item) { return item.exists == 0; });
}

int DrMruList::RemoveUnsupported() {
    // With an empty extension list this removes every entry, so the extensions must be enabled
    // first.
    return RemoveWhere([this](const CItemFile& item) { return !IsShown(item); });
}

DrMruList& MruList() {
    static DrMruList list;
    return list;
}
