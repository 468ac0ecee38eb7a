// Pictures by file name: BMP files through the engine's own reader and
// writer, every other type through the image library when it is loaded.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "support/IoFile.h"
#include "base/Win32Files.h"  // OpenReplacementOf for an engine path
#include "base/TextHelpers.h"
#include "core/constants.h"
#include "core/message.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/ImageLibrary.h"
#include "ui/msgbox.h"

namespace {

void MapFailure(const char16_t* text) { os::MessageBox(os::GetActiveWindow(), text, u"CWvDib::Load", os::MB_OK); }

// A read-only view of a whole file, unmapped and closed on leaving.
struct FileView {
    int fd = -1;
    void* data = MAP_FAILED;
    size_t size = 0;
    // Each resource is released only if it was obtained, so LoadBmpFile can return at any point
    // without cleanup of its own.
    ~FileView() {
        if (data != MAP_FAILED) munmap(data, size);
        if (fd >= 0) close(fd);
    }
};

}  // namespace

// The extension arrives in lower case, so PIC.BMP matches too. A null name or one without an
// extension gives false.
bool IsBmpFileName(const char16_t* fileName) {
    const char16_t* ext = GetFileExtension(fileName, nullptr);
    return ext && std::u16string_view(ext) == u"bmp";
}

// Returns a static buffer that the next call overwrites, IsBmpFileName included, so a caller that
// keeps the extension passes out, with room for kFileExtensionChars + 1 characters.
const char16_t* GetFileExtension(const char16_t* fileName, char16_t* out) {
    static char16_t shared[kFileExtensionChars + 1];
    if (!fileName) return nullptr;
    size_t n = 0;
    while (fileName[n]) ++n;
    if (n < 3) return nullptr;
    size_t dot = 0;
    // The search runs backwards so that the last dot counts, and it stops before index 0: a.b.BMP
    // gives bmp, while .bmp gives null.
    for (size_t i = n - 1; i >= 1 && !dot; --i)
        if (fileName[i] == u'.') dot = i;
    if (!dot) return nullptr;
    size_t k = 0;
    for (const char16_t* p = fileName + dot + 1; *p && k < kFileExtensionChars; ++p)
        shared[k++] = (*p >= u'A' && *p <= u'Z') ? char16_t(*p + 32) : *p;
    shared[k] = 0;
    if (out) std::memcpy(out, shared, (k + 1) * sizeof(char16_t));
    return shared;
}

bool CWvDib::LoadFile(const char16_t* fileName) {
    Clear();
    std::string name;
    struct stat info;
    if (!ImageNativeName(fileName, name) || stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const uint32_t fileSize = uint32_t(uint64_t(info.st_size));
    m_fileSize = fileSize;
    if (IsBmpFileName(fileName)) return LoadBmpFile(fileName);
    if (!IsImageLibraryLoaded() || !LoadFileWithLibrary(fileName)) return false;
    // Stored again after the library has filled the object, so the size of the file on disk is
    // what remains.
    m_fileSize = fileSize;
    return true;
}

bool CWvDib::LoadBmpFile(const char16_t* fileName) {
    std::string name;
    if (!ImageNativeName(fileName, name)) return false;
    FileView view;
    view.fd = open(name.c_str(), O_RDONLY);
    if (view.fd < 0) return false;
    struct stat info;
    // The open descriptor is checked rather than the name, so the answer concerns the very file
    // about to be mapped. A directory can be opened read-only but stops here.
    if (fstat(view.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        MapFailure(u"CreateFileMapping() error");
        return false;
    }
    // Too short for the headers: not a bitmap (an empty file cannot be mapped).
    if (uint64_t(info.st_size) < kBmpHeadersSize || uint64_t(info.st_size) > kMaxBmpFileSize) {
        Clear();
        return false;
    }
    view.size = size_t(info.st_size);
    view.data = mmap(nullptr, view.size, PROT_READ, MAP_PRIVATE, view.fd, 0);
    if (view.data == MAP_FAILED) {
        MapFailure(u"MapViewOfFile() error");
        return false;
    }
    const uint32_t fileSize = uint32_t(info.st_size);
    if (!LoadBmpMemory(view.data, view.size, true, false)) return false;
    m_fileSize = fileSize;
    // A 32-bit picture without alpha in its fourth byte is opaque.
    if (GetBitCount() == 32) {
        for (uint32_t r = 0; r < m_rowCount; ++r) {
            uint8_t* row = m_pixels.get() + uint64_t(r) * m_stride;
            // Decided pixel by pixel: a fourth byte of 0 becomes 255, while 128 stays 128.
            for (int32_t c = 0; c < GetWidth(); ++c)
                if (row[4 * c + 3] == 0) row[4 * c + 3] = 255;
        }
    }
    return true;
}

bool CWvDib::SaveFile(const char16_t* fileName) const {
    if (IsBmpFileName(fileName)) return SaveBmpFile(fileName);
    std::string name;
    if (!ImageNativeName(fileName, name)) return false;
    return IsImageLibraryLoaded() && SaveFileWithLibrary(fileName);
}

bool CWvDib::SaveBmpFile(const char16_t* fileName) const {
    std::string name;
    if (!HasPixels() || !ImageNativeName(fileName, name)) return false;
    // Without a buffer SaveBmpMemory only reports the size, so the first call sizes the allocation
    // and the second fills it.
    const uint32_t size = SaveBmpMemory(nullptr, false);
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (!bytes) return false;
    SaveBmpMemory(bytes.get(), false);
    IoFile file;
    const bool written = OpenReplacementOf(fileName, file) && file.Write(bytes.get(), size);
    return CommitReplacementOf(fileName, file, written);
}

// For a picture that has its format set but holds no pixels: the callback supplies the rows batch
// by batch, so the whole image never has to be in memory.
bool CWvDib::SaveBmpFileRows(const char16_t* fileName, RowSource rows, void* context) const {
    std::string name;
    if (HasPixels() || !m_stride || !rows || !ImageNativeName(fileName, name)) return false;
    // About 64 KB of rows at a time, at least one.
    const uint32_t batch = std::max<uint32_t>(1, uint32_t(65536 / m_stride));
    const uint32_t offset = WriteBmpHeaders(nullptr);
    // One buffer serves the headers first and then the batches, so it takes the larger. A stride
    // of 3000 gives 21 rows or 63000 bytes; a stride of 100000 gives one row.
    const uint64_t room = std::max<uint64_t>(offset, uint64_t(batch) * m_stride);
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[room]);
    if (!bytes) return false;
    WriteBmpHeaders(bytes.get());
    IoFile file;
    bool written = OpenReplacementOf(fileName, file) && file.Write(bytes.get(), offset);
    // The last batch may be short: 50 rows in batches of 21 go out as 21, 21 and 8. A failing
    // callback or write ends the loop.
    for (uint32_t first = 0; written && first < m_rowCount; first += batch) {
        const uint32_t count = std::min(batch, m_rowCount - first);
        written = rows(context, first, count, bytes.get()) && file.Write(bytes.get(), size_t(count) * m_stride);
    }
    return CommitReplacementOf(fileName, file, written);
}
