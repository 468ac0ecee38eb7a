// The C runtime file of the fault seam and the whole-file read over it.
#include "support/IoFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

thread_local int t_lastFileError = 0;

// The seam's failures answer as the devices they stand for would.
constexpr int kFaultReadError = EIO;
constexpr int kFaultWriteError = ENOSPC;

}  // namespace

int LastFileError() { return t_lastFileError; }
void SetLastFileError(int error) { t_lastFileError = error; }

std::string FileErrorText(int error) {
    switch (error) {
    case 0: return {};
    case kFileErrorNotRegular: return "It is not a regular file.";
    case kFileErrorReadOnly: return "The file is read-only.";
    case kFileErrorFolderNotWritable:
        return "The folder is not writable: the file is replaced through a new file beside it.";
    default: return std::string(std::strerror(error)) + ".";
    }
}

std::FILE* OpenFileAtOnce(const char* nativePath, const char* mode) {
    if (!nativePath || !nativePath[0] || !mode) {
        SetLastFileError(ENOENT);
        return nullptr;
    }
    int flags = 0;
    switch (mode[0]) {
    case 'r': flags = O_RDONLY; break;
    case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: SetLastFileError(EINVAL); return nullptr;
    }
    if (std::strchr(mode, '+')) flags = (flags & ~O_ACCMODE) | O_RDWR;
    if (std::strchr(mode, 'x')) flags |= O_EXCL;
    const int fd = ::open(nativePath, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A FIFO without a reader refuses a writer at once.
        SetLastFileError(errno == ENXIO ? kFileErrorNotRegular : errno);
        return nullptr;
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    const bool device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
    if (!statted || !(S_ISREG(st.st_mode) || (mode[0] != 'r' && device))) {
        SetLastFileError(!statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : kFileErrorNotRegular);
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) {
        SetLastFileError(errno);
        ::close(fd);
    }
    return file;
}

bool IsRegularFile(const char* nativePath) {
    struct stat st {};
    if (!nativePath || ::stat(nativePath, &st) != 0) {
        SetLastFileError(nativePath ? errno : ENOENT);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    SetLastFileError(S_ISDIR(st.st_mode) ? EISDIR : kFileErrorNotRegular);
    return false;
}

bool IoFile::Open(const char* nativePath, const char* mode) {
    Close();
    m_error = false;
    m_written = false;
    if (IoFaultHit(IoFaultKind::kTransfer)) {
        SetLastFileError(kFaultReadError);
        return false;
    }
    m_file = OpenFileAtOnce(nativePath, mode);
    return m_file != nullptr;
}

size_t IoFile::Read(void* data, size_t n) {
    if (!m_file || n == 0) return 0;
    if (IoFaultHit(IoFaultKind::kTransfer)) {
        // The device fails halfway: what came before the failure is read.
        m_error = true;
        return std::fread(data, 1, n / 2, m_file);
    }
    return std::fread(data, 1, n, m_file);
}

char* IoFile::GetLine(char* line, int capacity) {
    if (!m_file) return nullptr;
    if (IoFaultHit(IoFaultKind::kTransfer)) {
        m_error = true;
        return nullptr;
    }
    return std::fgets(line, capacity, m_file);
}

bool IoFile::Write(const void* data, size_t n) {
    if (!m_file) return false;
    m_written = true;
    if (n == 0) return true;
    if (IoFaultHit(IoFaultKind::kTransfer)) {
        // Half goes out before the device fails.
        std::fwrite(data, 1, n / 2, m_file);
        m_error = true;
        SetLastFileError(kFaultWriteError);
        return false;
    }
    if (std::fwrite(data, 1, n, m_file) == n) return true;
    m_error = true;
    SetLastFileError(errno);
    return false;
}

int64_t IoFile::Size() const {
    if (!m_file) return -1;
    const long at = std::ftell(m_file);
    if (at < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(m_file);
    std::fseek(m_file, at, SEEK_SET);
    return end;
}

bool IoFile::Close() {
    if (!m_file) return false;
    const bool ok = !Error();
    m_error = !ok;
    bool closed = std::fclose(m_file) == 0;
    if (!closed) SetLastFileError(errno);
    if (closed && m_written && IoFaultHit(IoFaultKind::kTransfer)) {
        closed = false;
        SetLastFileError(kFaultWriteError);
    }
    m_file = nullptr;
    return ok && closed;
}

bool OpenReplacementOf(const std::string& nativePath, IoFile& file, const char* mode) {
    return !nativePath.empty() && file.Open(TemporaryFileOf(nativePath).c_str(), mode);
}

bool CommitReplacementOf(const std::string& nativePath, IoFile& file, bool written) {
    const bool closed = file.Close();
    return CommitTemporaryFile(nativePath, closed && written);
}

namespace {

// The path with its symbolic links followed, a relative link taken from its
// own folder; empty (ELOOP) after 40 links.
std::string FollowLinks(std::string path) {
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || size_t(n) >= target.size()) {
            SetLastFileError(n < 0 ? errno : ENAMETOOLONG);
            return {};
        }
        target.resize(size_t(n));
        const size_t slash = path.rfind('/');
        if (target[0] != '/' && slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        path = target;
    }
    SetLastFileError(ELOOP);
    return {};
}

bool IsDevice(const struct stat& st) { return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode); }

// "<file>.tmp" beside the file; a name too long for that is cut (at a
// character's first byte) to leave room for the ".tmp".
std::string TemporaryNameOf(const std::string& file) {
    constexpr size_t kNameLimit = NAME_MAX - 4;
    const size_t slash = file.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = file.substr(start);
    if (name.size() > kNameLimit) {
        size_t cut = kNameLimit;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return file.substr(0, start) + name + ".tmp";
}

std::string FolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace

std::string TemporaryFileOf(const std::string& nativePath) {
    if (nativePath.empty()) return {};
    const std::string file = FollowLinks(nativePath);
    if (file.empty()) return {};
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (IsDevice(st)) return file;
        if (!S_ISREG(st.st_mode)) {
            SetLastFileError(S_ISDIR(st.st_mode) ? EISDIR : kFileErrorNotRegular);
            return {};
        }
        // Read-only is read-only for every user, as on the system the
        // files come from.
        if ((st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0) {
            SetLastFileError(kFileErrorReadOnly);
            return {};
        }
        if (::access(FolderOf(file).c_str(), W_OK) != 0) {
            SetLastFileError(kFileErrorFolderNotWritable);
            return {};
        }
    }
    const std::string temporary = TemporaryNameOf(file);
    // What a save that did not end left behind goes before the new one.
    ::unlink(temporary.c_str());
    return temporary;
}

bool CommitTemporaryFile(const std::string& nativePath, bool written) {
    if (nativePath.empty()) return false;
    const int before = LastFileError();
    const std::string file = FollowLinks(nativePath);
    if (file.empty()) return false;
    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists && IsDevice(old)) return written;
    const std::string temporary = TemporaryNameOf(file);
    if (written) {
        // The new file keeps the old one's permissions.
        if (exists && S_ISREG(old.st_mode)) ::chmod(temporary.c_str(), old.st_mode & 07777);
        if (std::rename(temporary.c_str(), file.c_str()) == 0) return true;
        SetLastFileError(errno);
    }
    std::remove(temporary.c_str());
    if (!written) SetLastFileError(before);
    return false;
}

bool CopyFileWhole(const std::string& fromNativePath, const std::string& toNativePath) {
    IoFile from(fromNativePath.c_str(), "rb");
    if (!from) return false;
    IoFile to;
    bool written = OpenReplacementOf(toNativePath, to);
    char piece[65536];
    while (written) {
        const size_t n = from.Read(piece, sizeof piece);
        if (n == 0) break;
        written = to.Write(piece, n);
    }
    return CommitReplacementOf(toNativePath, to, written && !from.Error());
}

FileReadResult ReadWholeFile(const char* nativePath, size_t limit, std::vector<uint8_t>& out) {
    out.clear();
    IoFile file(nativePath, "rb");
    if (!file) return FileReadResult::kCannotOpen;
    // A file that says it is larger is refused before any of it is read.
    const int64_t size = file.Size();
    if (size > 0 && uint64_t(size) > limit) return FileReadResult::kTooLarge;
    constexpr size_t kPiece = 65536;
    FileReadResult result = FileReadResult::kRead;
    try {
        for (;;) {
            if (out.size() > limit) {
                result = FileReadResult::kTooLarge;
                break;
            }
            const size_t at = out.size();
            const size_t room = limit - at;
            const size_t want = room < kPiece ? room + 1 : kPiece;
            IoFaultBufferAllocation();
            out.resize(at + want);
            const size_t got = file.Read(out.data() + at, want);
            out.resize(at + got);
            if (got < want) break;
        }
    } catch (const std::bad_alloc&) {
        result = FileReadResult::kTooLarge;
    }
    if (result == FileReadResult::kRead && file.Error()) result = FileReadResult::kCannotRead;
    if (result != FileReadResult::kRead) std::vector<uint8_t>().swap(out);
    return result;
}

bool IsDamagedTextFile(const char* nativePath, size_t limit) {
    struct stat st {};
    if (!nativePath || ::stat(nativePath, &st) != 0) return false;
    if (!S_ISREG(st.st_mode) || uint64_t(st.st_size) > limit) return true;
    // Read past the fault seam: the probe is no transfer of the writer that
    // asks it.
    const int fd = ::open(nativePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    bool damaged = false;
    char piece[65536];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            damaged = n < 0;
            break;
        }
        if (std::any_of(piece, piece + n, [](char c) {
                const auto b = static_cast<unsigned char>(c);
                return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
            })) {
            damaged = true;
            break;
        }
    }
    ::close(fd);
    return damaged;
}

bool SetFileAside(const std::string& nativePath) {
    return !nativePath.empty() && std::rename(nativePath.c_str(), (nativePath + ".bad").c_str()) == 0;
}
