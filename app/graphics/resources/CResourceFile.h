// Readers of a module's resources held in memory: the bytes of one resource
// (or a caller's buffer), read, sought and handed on. CResourceTextFile,
// CResourceDecrypt and CResourceZip build on it. Methods answer 0, -1 or
// null on failure; a failed Open leaves the object closed.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "sys/resources.h"

class CResourceFile {
public:
    CResourceFile() = default;
    CResourceFile(const CResourceFile&) = delete;
    CResourceFile& operator=(const CResourceFile&) = delete;
    virtual ~CResourceFile();

    virtual void Close();
    // The bytes, now the caller's (released with free); null when closed or text.
    virtual uint8_t* DetachByteBuffer();
    // A copy with two zero bytes after it (released with free); null when closed or text.
    virtual uint8_t* DuplicateByteBuffer();
    // Copies the resource's bytes (16 zero bytes behind them); 1 on success.
    virtual int Open(os::HMODULE module, os::ResourceKey resourceId, os::ResourceKey resourceType);
    // Passes over every byte from the position to the end, copying the first
    // count into buffer, and answers their number (also when above count). A
    // null buffer only asks the remaining length.
    virtual int32_t Read(void* buffer, int32_t count);
    // Origin 0 from the start, 1 from the position, 2 the end; -1 when closed
    // or the new position lies outside the bytes.
    virtual int32_t Seek(int32_t offset, int origin);
    virtual int32_t SeekToBegin();
    virtual int32_t SeekToEnd();
    // Attaches the caller's bytes, which stay the caller's; nothing for null or 0.
    virtual void SetByteBuffer(uint8_t* bytes, int32_t length);

    uint8_t* GetByteBuffer() const { return m_pBytes; }
    int32_t GetLength() const { return m_nBufLen; }
    bool IsOpen() const { return m_bIsOpen != 0; }

protected:
    // Releases the bytes unless they are borrowed.
    void ReleaseBytes();

    uint8_t* m_pBytes = nullptr;
    int32_t m_nBufLen = 0;
    int32_t m_nPosition = 0;
    int32_t m_bText = 0;
    int32_t m_bIsOpen = 0;
    int32_t m_bDoNotDeleteBuffer = 0;
};
