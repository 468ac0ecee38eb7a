/*
 * Hands the bytes held by the base reader to libzip and keeps the resulting archive only as long
 * as those bytes.
 */
#include "graphics/resources/CResourceZip.h"

#include <zip.h>

CResourceZip::~CResourceZip() { CResourceZip::Close(); }

void CResourceZip::Close() {
    if (m_pZip) zip_discard(m_pZip);
    m_pZip = nullptr;
    CResourceFile::Close();
}

bool CResourceZip::OpenArchive() {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the bytes with this object, so they must outlive the archive that
    // reads them.
    zip_source_t* source = zip_source_buffer_create(m_pBytes, zip_uint64_t(m_nBufLen), 0, &error);
    if (source) {
        m_pZip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // An opened archive owns the source; after a failed open it is still ours to free.
        if (!m_pZip) zip_source_free(source);
    }
    zip_error_fini(&error);
    if (!m_pZip) Close();
    return m_pZip != nullptr;
}

int CResourceZip::Open(os::HMODULE module, os::ResourceKey resourceId, os::ResourceKey resourceType) {
    return CResourceFile::Open(module, resourceId, resourceType) && OpenArchive() ? 1 : 0;
}

void CResourceZip::SetByteBuffer(uint8_t* bytes, int32_t length) {
    CResourceFile::SetByteBuffer(bytes, length);
    if (IsOpen()) OpenArchive();
}
