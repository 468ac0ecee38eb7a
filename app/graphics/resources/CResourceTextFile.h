// A resource reader with a text buffer beside the bytes, released with them.
#pragma once

#include "graphics/resources/CResourceFile.h"

class CResourceTextFile : public CResourceFile {
public:
    ~CResourceTextFile() override;
    // Also releases the text buffer, unless the bytes are borrowed.
    void Close() override;

protected:
    char16_t* m_pszText = nullptr;  // allocated with malloc
};
