// Pictures by file name: BMP files through the engine's own reader and
// writer, every other type through the image library when it is loaded.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/TextHelpers.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/ImageLibrary.h"

namespace {

bool NativeName(const char16_t* fileName, std::string& out) {
    if (!fileName || !*fileName) return false;
    size_t n = 0;
    while (fileName[n]) ++n;
    out.assign(3 * n + 1, '\0');
    if (!PathToNative(fileName, out.data(), out.size())) return false;
    out.resize(std::strlen(out.c_str()));
    return true;
}

// The text after the last dot, at most 5 characters, lower-cased.
std::u16string Extension(const char16_t* fileName) {
    const char16_t* dot = nullptr;
    for (const char16_t* p = fileName; *p; ++p) {
        if (*p == u'.') dot = p;
        if (*p == u'/' || *p == u'\\') dot = nullptr;
    }
    std::u16string ext;
    if (!dot) return ext;
    for (const char16_t* p = dot + 1; *p && ext.size() < 5; ++p)
        ext += (*p >= u'A' && *p <= u'Z') ? char16_t(*p + 32) : *p;
    return ext;
}

}  // namespace

bool CWvDib::LoadFile(const char16_t* fileName) {
    Clear();
    std::string name;
    struct stat info;
    if (!NativeName(fileName, name) || stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const uint64_t size = uint64_t(info.st_size);
    m_fileSize = uint32_t(std::min<uint64_t>(size, 0xFFFFFFFFu));
    if (Extension(fileName) != u"bmp") {
        if (!IsImageLibraryLoaded() || !LoadFileWithLibrary(fileName)) return false;
        m_fileSize = uint32_t(std::min<uint64_t>(size, 0xFFFFFFFFu));
        return true;
    }
    if (size < kBmpHeadersSize || size > kMaxBmpFileSize) return false;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (!bytes) return false;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    const size_t got = std::fread(bytes.get(), 1, size, f);
    std::fclose(f);
    if (got != size) return false;
    const uint32_t fileSize = m_fileSize;
    if (!LoadBmpMemory(bytes.get(), size, true, false)) return false;
    m_fileSize = fileSize;
    // A 32-bit picture without alpha in its fourth byte is opaque.
    if (GetBitCount() == 32) {
        for (uint32_t r = 0; r < m_rowCount; ++r) {
            uint8_t* row = m_pixels.get() + uint64_t(r) * m_stride;
            for (int32_t c = 0; c < GetWidth(); ++c)
                if (row[4 * c + 3] == 0) row[4 * c + 3] = 255;
        }
    }
    return true;
}

bool CWvDib::SaveFile(const char16_t* fileName) const {
    std::string name;
    if (!NativeName(fileName, name)) return false;
    if (Extension(fileName) != u"bmp") return IsImageLibraryLoaded() && SaveFileWithLibrary(fileName);
    if (!HasPixels()) return false;
    const uint32_t size = SaveBmpMemory(nullptr, false);
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (!bytes) return false;
    SaveBmpMemory(bytes.get(), false);
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.get(), 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}
