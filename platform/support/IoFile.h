// A C runtime file under the fault seam (support/IoFaults.h), for the readers
// and writers of the engine and the program that read lines, characters or
// pieces of a file rather than a byte stream. Each open, each read (a piece, a line, a character), each write
// and the close of a written file is one transfer the seam may fail; a failed
// one answers as the C runtime answers a failing device (no file, a short
// read, end of file, a short write) and Error() then holds as ferror would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/IoFaults.h"

class IoFile {
public:
    IoFile() = default;
    IoFile(const char* nativePath, const char* mode) { Open(nativePath, mode); }
    ~IoFile() { Close(); }
    IoFile(const IoFile&) = delete;
    IoFile& operator=(const IoFile&) = delete;

    // Opens a file as fopen does (closing the one open); false when it
    // cannot be opened.
    bool Open(const char* nativePath, const char* mode);
    bool IsOpen() const { return m_file != nullptr; }
    explicit operator bool() const { return IsOpen(); }

    // Reads up to n bytes; fewer at the end of the file or on an error.
    size_t Read(void* data, size_t n);
    // As fgets: a line of at most capacity - 1 bytes with its line feed;
    // null at the end of the file or on an error.
    char* GetLine(char* line, int capacity);
    // As getc: the next byte, EOF at the end of the file or on an error.
    int GetChar() {
        if (!m_file) return EOF;
        if (IoFaultHit(IoFaultKind::kTransfer)) {
            m_error = true;
            return EOF;
        }
        return std::getc(m_file);
    }
    // Writes all n bytes; false (and Error()) when they do not all go.
    bool Write(const void* data, size_t n);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }

    bool Seek(int64_t offset, int whence) { return m_file && std::fseek(m_file, long(offset), whence) == 0; }
    // The file's size in bytes (the position is kept), -1 when unknown.
    int64_t Size() const;

    // A read or write failed since the file was opened (it stays so after
    // the close).
    bool Error() const { return m_error || (m_file && std::ferror(m_file)); }
    // As clearerr: forgets the errors so far, for a reader that reads on.
    void ClearError() {
        m_error = false;
        if (m_file) std::clearerr(m_file);
    }
    // Closes the file; false when it was not open, a transfer failed or the
    // close of a written file did.
    bool Close();

private:
    FILE* m_file = nullptr;
    bool m_error = false;
    bool m_written = false;
};

// A writer that replaces a file (a native path, UTF-8, taken as it is: no
// separator mapping) writes "<path>.tmp" beside it: OpenReplacementOf opens
// it, CommitReplacementOf closes it and renames it over path when every write
// and the close succeeded and written holds, else removes it, so a failed
// save keeps the old file whole. Answers whether path now holds the new file.
// The engine's paths have their own forms beside its path helpers.
bool OpenReplacementOf(const std::string& nativePath, IoFile& file, const char* mode = "wb");
bool CommitReplacementOf(const std::string& nativePath, IoFile& file, bool written);

// The file a writer fills to replace nativePath: "<path>.tmp" beside it,
// which CommitTemporaryFile renames over the path (the new file keeps the old
// one's permissions), so a failed write never leaves half a file (when
// written is false, or the rename fails, the temporary file is removed and
// the path keeps what it held). A path that exists and is no regular file (a
// link, a device) is its own temporary file: it is written in place and
// never replaced by a rename.
std::string TemporaryFileOf(const std::string& nativePath);
bool CommitTemporaryFile(const std::string& nativePath, bool written);

enum class FileReadResult : int { kRead, kCannotOpen, kCannotRead, kTooLarge };

// Reads a whole file of at most limit bytes into out, 64 KiB a read, each
// growth of out a buffer of the fault seam (a refused one answers kTooLarge).
// A file whose size is beyond limit is refused before it is read. Anything
// but kRead leaves out empty.
FileReadResult ReadWholeFile(const char* nativePath, size_t limit, std::vector<uint8_t>& out);
