// UI string table and its language file.
#include "base/CWvLangTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/CWvStream.h"
#include "base/Win32Files.h"

namespace {

size_t Length(const char16_t* text) {
    size_t n = 0;
    while (text && text[n]) ++n;
    return n;
}

bool Equal(const char16_t* a, const char16_t* b) {
    size_t i = 0;
    for (; a[i] && a[i] == b[i]; ++i) {}
    return a[i] == b[i];
}

// Reads count units, little-endian, into out (which holds count + 1 units).
constexpr size_t kMaxUnitsRead = 256;
static_assert(CWvLangTable::kMaxTextLength <= kMaxUnitsRead && CWvLangTable::kMaxKeyLength <= kMaxUnitsRead);

bool ReadUnits(CWvStream& stream, char16_t* out, size_t count) {
    uint8_t bytes[2 * kMaxUnitsRead];
    if (!stream.Read(bytes, 2 * count)) return false;
    for (size_t i = 0; i < count; ++i) out[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    out[count] = 0;
    return true;
}

uint16_t ReadCount(CWvStream& stream) { return uint16_t(stream.ReadInt16()); }

}  // namespace

CWvLangStr::CWvLangStr(uint64_t id, const char16_t* key, const char16_t* text)
    : CWvObject(id, 0, 0), m_key(key ? key : u""), m_text(text ? text : u"") {}

void CWvLangStr::SetKey(const char16_t* key) { m_key = key ? key : u""; }

void CWvLangStr::SetText(const char16_t* text) { m_text = text ? text : u""; }

const char16_t* CWvLangTable::GetText(const char16_t* key, bool* found) const {
    const CWvLangStr* string = Find(key);
    if (found) *found = string != nullptr;
    return string ? string->GetText() : key;
}

CWvLangStr* CWvLangTable::Find(const char16_t* key) const {
    if (!key) return nullptr;
    for (CWvObject* o = m_strings.GetHead(); o; o = o->m_next) {
        CWvLangStr* string = static_cast<CWvLangStr*>(o);
        if (Equal(string->GetKey(), key)) return string;
    }
    return nullptr;
}

CWvLangStr* CWvLangTable::Add(const char16_t* key, const char16_t* text) { return Add(0, key, text); }

CWvLangStr* CWvLangTable::Add(uint64_t id, const char16_t* key, const char16_t* text) {
    return static_cast<CWvLangStr*>(m_strings.Add(new CWvLangStr(id, key, text)));
}

bool CWvLangTable::SetText(const char16_t* key, const char16_t* text) {
    CWvLangStr* string = Find(key);
    if (!string) return false;
    string->SetText(text);
    return true;
}

void CWvLangTable::SetName(const char16_t* name) {
    std::memset(m_name, 0, sizeof m_name);
    const size_t n = std::min(Length(name), kNameCapacity - 1);
    std::memcpy(m_name, name, n * sizeof(char16_t));
}

void CWvLangTable::SetFileName(const char16_t* path) {
    const size_t n = std::min(Length(path), kFileNameCapacity - 1);
    std::memcpy(m_fileName, path, n * sizeof(char16_t));
    m_fileName[n] = 0;
}

void CWvLangTable::Clear() {
    m_strings.RemoveAll();
    m_fileName[0] = 0;
}

// What the reader refuses, the writer must not write: a file that the engine
// writes always reads back.
bool CWvLangTable::CanSave() const {
    const size_t nameLength = Length(m_name);
    if (nameLength == 0 || nameLength > kMaxFileNameCount) return false;
    for (CWvObject* o = m_strings.GetHead(); o; o = o->m_next) {
        const CWvLangStr* string = static_cast<const CWvLangStr*>(o);
        if (Length(string->GetKey()) > kMaxKeyLength || Length(string->GetText()) > kMaxTextLength)
            return false;
    }
    return true;
}

bool CWvLangTable::SaveFile(const char16_t* path) {
    m_fileName[0] = 0;
    if (!CanSave()) return false;
    // Written beside the old file, which it replaces only when whole.
    if (!path || !path[0]) return false;
    FileReplacement replacement;
    const std::u16string temporary = BeginReplacement(replacement, path);
    CWvStream stream;
    if (!stream.OpenWrite(temporary.c_str(), false)) return false;

    // "DRLNG%02d" in UTF-16, padded with zero units to 16 bytes.
    char tag[16] = {};
    std::snprintf(tag, sizeof tag, "DRLNG%02d", int(m_number));
    uint8_t header[kHeaderBytes] = {};
    for (size_t i = 0; i < kHeaderBytes / 2 && tag[i]; ++i) header[2 * i] = uint8_t(tag[i]);
    stream.Write(header, kHeaderBytes, kWvBytes);

    stream.WriteString(m_name);
    for (CWvObject* o = m_strings.GetHead(); o; o = o->m_next) {
        const CWvLangStr* string = static_cast<const CWvLangStr*>(o);
        stream.WriteString(string->GetKey());
        stream.WriteString(string->GetText());
    }
    stream.WriteInt16(int16_t(kEndMarker));
    stream.Close();
    if (!replacement.Commit(!stream.HasError())) return false;
    SetFileName(path);
    return true;
}

bool CWvLangTable::LoadFile(const char16_t* path) {
    m_fileName[0] = 0;
    CWvStream stream;
    if (!stream.OpenRead(path)) return false;

    uint8_t header[kHeaderBytes];
    if (!stream.Read(header, kHeaderBytes)) return false;
    char16_t tag[kHeaderBytes / 2 + 1];
    for (size_t i = 0; i < kHeaderBytes / 2; ++i) tag[i] = char16_t(header[2 * i] | (header[2 * i + 1] << 8));
    tag[kHeaderBytes / 2] = 0;
    if (std::memcmp(tag, u"DRLNG", 5 * sizeof(char16_t)) != 0) return false;
    int32_t number = 0;
    for (size_t i = 5; tag[i] >= u'0' && tag[i] <= u'9'; ++i) number = number * 10 + (tag[i] - u'0');
    m_number = number;

    const uint16_t nameCount = ReadCount(stream);
    char16_t name[kMaxFileNameCount + 1];
    if (nameCount < 1 || nameCount > kMaxFileNameCount || !ReadUnits(stream, name, nameCount)) return false;
    SetName(name);

    char16_t key[kMaxKeyLength + 1];
    char16_t text[kMaxTextLength + 1];
    for (;;) {
        const uint16_t keyCount = ReadCount(stream);
        if (stream.HasError()) return false;
        if (keyCount == kEndMarker) break;
        if (keyCount > kMaxKeyLength || !ReadUnits(stream, key, keyCount)) return false;
        const uint16_t textCount = ReadCount(stream);
        if (stream.HasError() || textCount > kMaxTextLength || !ReadUnits(stream, text, textCount))
            return false;
        if (textCount > 0) SetText(key, text);
    }
    stream.Close();
    SetFileName(path);
    return true;
}

CWvLangTable& LangTable() {
    static CWvLangTable table;
    return table;
}
