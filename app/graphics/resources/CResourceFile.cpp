/*
 * Keeps one buffer with a length and a read position, either copied from a module resource or lent
 * by a caller. Open and SetByteBuffer close the object before they fill the fields, and mark it
 * open last. m_bDoNotDeleteBuffer goes with m_pBytes and settles whether a release frees it.
 */
#include "graphics/resources/CResourceFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/constants.h"
#include "ui/msgbox.h"

namespace {

// Zero bytes kept behind a resource's copy.
constexpr size_t kResourceTail = 16;

bool Given(const os::ResourceKey& key) { return key.IsNumber() || !key.Name().empty(); }

void Trace(const char16_t* text) { os::MessageBox(nullptr, text, u"CResourceFile::Open(.. )", os::MB_OK); }

}  // namespace

CResourceFile::~CResourceFile() { CResourceFile::Close(); }

// Clearing the pointer lets the destructor follow an earlier Close, since free does nothing with
// null.
void CResourceFile::ReleaseBytes() {
    if (!m_bDoNotDeleteBuffer) std::free(m_pBytes);
    m_pBytes = nullptr;
}

void CResourceFile::Close() {
    m_bIsOpen = 0;
    ReleaseBytes();
    m_nBufLen = 0;
    m_nPosition = 0;
}

// The pointer stays in the object and can be read through it until Close; only the flag changes,
// so that Close does not free the bytes.
uint8_t* CResourceFile::DetachByteBuffer() {
    if (!m_bIsOpen || m_bText) return nullptr;
    m_bDoNotDeleteBuffer = 1;
    return m_pBytes;
}

uint8_t* CResourceFile::DuplicateByteBuffer() {
    if (!m_bIsOpen || m_bText) return nullptr;
    auto* copy = static_cast<uint8_t*>(std::calloc(size_t(m_nBufLen) + 2, 1));
    if (copy && m_nBufLen > 0) std::memcpy(copy, m_pBytes, size_t(m_nBufLen));
    return copy;
}

int CResourceFile::Open(os::HMODULE module, os::ResourceKey resourceId, os::ResourceKey resourceType) {
    // Close is virtual, so a derived reader drops what it built on the old bytes before they go.
    Close();
    if (!Given(resourceId) || !Given(resourceType)) return 0;
    Trace(u"Inside if (lpszResId && lpszResType) => Before:  FindResource(hInstance, pszRes, lpszResType);");
    os::HRSRC found = os::FindResource(module, resourceId, resourceType);
    if (!found) return 0;
    Trace(u"Inside if (hrsrc) => After:  FindResource(hInstance, pszRes, lpszResType);");
    const os::DWORD size = os::SizeofResource(module, found);
    const void* bytes = os::LoadResource(module, found);
    // At most 2147483631 bytes pass, so the length plus the tail still fits in int32_t.
    if (!bytes || size > uint32_t(std::numeric_limits<int32_t>::max()) - kResourceTail) return 0;
    m_pBytes = static_cast<uint8_t*>(std::calloc(size_t(size) + kResourceTail, 1));
    if (!m_pBytes) return 0;
    std::memcpy(m_pBytes, bytes, size);
    m_bDoNotDeleteBuffer = 0;
    m_bText = 0;
    m_nBufLen = int32_t(size);
    m_nPosition = 0;
    m_bIsOpen = 1;
    return 1;
}

int32_t CResourceFile::Read(void* buffer, int32_t count) {
    auto* out = static_cast<uint8_t*>(buffer);
    // Done before the state checks, so even a failed read leaves an empty string.
    if (out && count > 0) out[0] = 0;
    if (!m_bIsOpen || !m_pBytes || m_bText) return 0;
    const int32_t remaining = m_nBufLen - m_nPosition;
    if (!out) return remaining;
    // With 2 bytes left and count 4, 2 are copied and the rest of the buffer is not filled.
    if (count > 0) std::memcpy(out, m_pBytes + m_nPosition, size_t(std::min(count, remaining)));
    m_nPosition = m_nBufLen;
    return remaining;
}

int32_t CResourceFile::Seek(int32_t offset, int origin) {
    if (!m_bIsOpen) return -1;
    int64_t position;
    switch (origin) {
    case 0: position = offset; break;
    // The sum is taken in 64 bits, so a large offset cannot overflow before the range check.
    case 1: position = int64_t(m_nPosition) + offset; break;
    case 2: return m_nPosition = m_nBufLen;
    default: return -1;
    }
    // A position equal to the length is allowed; a refused seek leaves m_nPosition as it was.
    if (position < 0 || position > m_nBufLen) return -1;
    return m_nPosition = int32_t(position);
}

int32_t CResourceFile::SeekToBegin() { return Seek(0, 0); }

int32_t CResourceFile::SeekToEnd() { return Seek(0, 2); }

void CResourceFile::SetByteBuffer(uint8_t* bytes, int32_t length) {
    if (!bytes || length <= 0) return;
    Close();
    m_pBytes = bytes;
    m_nBufLen = length;
    m_nPosition = 0;
    m_bText = 0;
    m_bDoNotDeleteBuffer = 1;
    m_bIsOpen = 1;
}
