// A resource reader that opens its bytes as a ZIP archive held in memory
// (libzip); the archive is closed before the bytes are released.
#pragma once

#include "graphics/resources/CResourceFile.h"

struct zip;

class CResourceZip : public CResourceFile {
public:
    ~CResourceZip() override;
    void Close() override;
    // 0, and the object closed, when the bytes are not an archive.
    int Open(os::HMODULE module, os::ResourceKey resourceId, os::ResourceKey resourceType) override;
    // The object stays closed when the bytes are not an archive.
    void SetByteBuffer(uint8_t* bytes, int32_t length) override;

    // The open archive, or null; valid until Close.
    zip* GetArchive() const { return m_pZip; }

private:
    bool OpenArchive();

    zip* m_pZip = nullptr;
};
