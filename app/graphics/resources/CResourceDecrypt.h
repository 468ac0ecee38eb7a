// A resource reader that deciphers its resource (the resource files' XTEA
// cipher, graphics/media/FileCipher.h). The bytes keep the resource's length;
// the zero fill of the last block lies behind them.
#pragma once

#include "graphics/resources/CResourceFile.h"

struct CipherKey;

class CResourceDecrypt : public CResourceFile {
public:
    ~CResourceDecrypt() override;
    // Deciphers length bytes (zero-filled to a multiple of 8) into new bytes of
    // the object's own; 1 on success. Needs the object open.
    virtual int Decrypt(const uint8_t* bytes, int32_t length, const CipherKey* key);
    // Open, then Decrypt of the resource's bytes.
    virtual int Open(os::HMODULE module, os::ResourceKey resourceId, os::ResourceKey resourceType,
                     const CipherKey* key);
    using CResourceFile::Open;
};
