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

// Why the last open, write or replacement of a file failed, for the line
// under a failed load's or save's message: an errno value, or one of these.
enum : int {
    kFileErrorNotRegular = -1,         // a FIFO, a socket or the like where a file is wanted
    kFileErrorReadOnly = -2,           // a read-only file, which a save does not replace
    kFileErrorFolderNotWritable = -3,  // the folder lets no new file be made beside the old one
    kFileErrorPathTooLong = -4,        // a short name in a folder whose path leaves it no room
};
int LastFileError();
void SetLastFileError(int error);
// The reason as a sentence ("No space left on device."); empty for 0.
std::string FileErrorText(int error);
// The last error's reason, and where the old content of a file is kept when
// a failed replacement could not put it back.
std::string LastFileErrorDescription();

// Opens a file as fopen does, but at once: a FIFO or a device never makes
// it wait. A file opened for reading must be a regular file (a folder gives
// EISDIR, anything else kFileErrorNotRegular); one opened for writing may
// also be a device. Null (and LastFileError) when it cannot be opened.
std::FILE* OpenFileAtOnce(const char* nativePath, const char* mode);
// Whether the path names a regular file (following links), asked without
// opening it; false sets LastFileError.
bool IsRegularFile(const char* nativePath);

// Replaces a file whole: the writer fills a new file the program makes
// beside it, ".<name>.saving-XXXXXXCCCC" (a user sees what it is; the last
// four letters check the rest of the name), which Commit
// puts in the file's place only when every write succeeded, so a failed
// save leaves the old file whole; a replacement never committed removes its
// file. A symbolic link is followed to its target, which is replaced, so the
// link stays. The new file, made 0600, takes the old one's owner, group and
// mode before a byte is written (a NewFilesLike's model's instead); when
// the process may not give it the owner and group, or the file has more than
// one hard link, the new bytes are written over the old file in place once
// a copy of it is safe beside it (made 0600 and given the old file's owner,
// group and mode before its first byte; every link sees the new content, and a
// failure puts the copy back; when that fails too, the copy stays as
// "<name>.kept-XXXXXX<extension>", which LastFileErrorDescription names and
// no later save removes). A device is written in place. Each temporary
// file is locked while its save runs: one left by a save that did not end is
// removed when the file is next saved, and only files of that pattern whose
// check letters match are, never a user's look-alike.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement() { Reset(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file the writer fills to replace nativePath (a native path, UTF-8,
    // taken as it is: no separator mapping). Empty (and LastFileError) when
    // the file must not be replaced: a read-only file, one that is no regular
    // file nor device (a FIFO, a folder), one in a folder that lets no file
    // be made, a link that leads nowhere.
    const std::string& Begin(const std::string& nativePath);
    const std::string& Path() const { return m_temporary; }
    // When written, puts the new file in the old one's place; else (or when
    // that fails) removes it and the old file keeps what it held. Answers
    // whether the file now holds the new content.
    bool Commit(bool written);
    // Removes a temporary file that was not committed.
    void Reset();

private:
    std::string m_target;     // the file replaced, its links followed
    std::string m_temporary;  // the file written
    int m_lock = -1;          // the temporary file, locked while the save runs
    bool m_device = false;
    bool m_inPlace = false;  // written over the old file (links, owner)
};

// The temporary files of replacements of the file now beside it.
std::vector<std::string> TemporaryFilesBeside(const std::string& nativePath);

// While one lives on its thread, each file a FileReplacement writes takes
// the owner, group and mode of the model file (the drawing a backup or an
// export is made of) and the owner's write bit, in place of its own old
// ones, before a byte of it is written: no one reads it whom the model's
// mode keeps out. Where the process may not give it the model's owner and
// group it stays 0600. Such a file is always renamed into place. No model
// (an empty path, or no regular file there) changes nothing.
class NewFilesLike {
public:
    explicit NewFilesLike(std::string modelNativePath);
    ~NewFilesLike();
    NewFilesLike(const NewFilesLike&) = delete;
    NewFilesLike& operator=(const NewFilesLike&) = delete;

private:
    std::string m_model;
    const char* m_outer;
};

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

    // Opens the temporary file of a replacement of nativePath
    // (FileReplacement); CommitReplacement closes it and commits it.
    bool OpenReplacement(const std::string& nativePath, const char* mode);
    bool CommitReplacement(bool written);

private:
    FILE* m_file = nullptr;
    bool m_error = false;
    bool m_written = false;
    FileReplacement m_replacement;
};

// A writer that replaces a file (a native path) through an IoFile:
// OpenReplacementOf opens the temporary file of a FileReplacement,
// CommitReplacementOf closes it and commits it when every write and the
// close succeeded and written holds. Answers whether path now holds the new
// file. The engine's paths have their own forms beside its path helpers.
bool OpenReplacementOf(const std::string& nativePath, IoFile& file, const char* mode = "wb");
bool CommitReplacementOf(const std::string& nativePath, IoFile& file, bool written);

// Makes the folder (a native path) and every missing folder above it;
// whether it is a folder now. CanMakeFolders: whether it is one or could
// be made, the nearest folder above it that is there letting entries be
// made.
bool MakeFolders(const std::string& nativePath);
bool CanMakeFolders(const std::string& nativePath);

// Copies a file whole to a replacement of another (a backup), which takes
// the first one's owner, group and mode (NewFilesLike): the copy replaces
// it only when every byte went, so a failed copy keeps the old one.
bool CopyFileWhole(const std::string& fromNativePath, const std::string& toNativePath);

// Whether a settings file is there but was not read as text: it cannot be
// opened or read, is larger than limit bytes, or holds bytes no text has
// (NUL and control characters other than tab, CR and LF). A missing file
// is not damaged. A writer sets such a file aside before it replaces it.
bool IsDamagedTextFile(const char* nativePath, size_t limit);
// Renames the file to "<path>.bad" (over an older one), keeping its bytes
// and mode; false when there is none or the rename fails.
bool SetFileAside(const std::string& nativePath);

enum class FileReadResult : int { kRead, kCannotOpen, kCannotRead, kTooLarge };

// Reads a whole file of at most limit bytes into out, 64 KiB a read, each
// growth of out a buffer of the fault seam (a refused one answers kTooLarge).
// A file whose size is beyond limit is refused before it is read. Anything
// but kRead leaves out empty.
FileReadResult ReadWholeFile(const char* nativePath, size_t limit, std::vector<uint8_t>& out);
