// The C runtime file of the fault seam and the whole-file read over it.
#include "support/IoFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>
#include <random>
#include <string_view>

namespace {

thread_local int t_lastFileError = 0;
// The model file of the innermost NewFilesLike of this thread (its own
// string), null when none lives.
thread_local const char* t_model = nullptr;
// Where a failed replacement left the old content: a plain buffer, as a
// thread-local with a destructor would keep the library from unloading.
thread_local char t_keptCopy[PATH_MAX + 1] = {};

void SetKeptCopy(const std::string& path) {
    const size_t n = std::min(path.size(), sizeof t_keptCopy - 1);
    std::memcpy(t_keptCopy, path.data(), n);
    t_keptCopy[n] = 0;
}

// The seam's failures answer as the devices they stand for would.
constexpr int kFaultReadError = EIO;
constexpr int kFaultWriteError = ENOSPC;

}  // namespace

int LastFileError() { return t_lastFileError; }
void SetLastFileError(int error) {
    t_lastFileError = error;
    t_keptCopy[0] = 0;
}

std::string LastFileErrorDescription() {
    std::string text = FileErrorText(t_lastFileError);
    if (t_keptCopy[0]) text += (text.empty() ? "" : " ") + ("The old file is kept as " + std::string(t_keptCopy) + ".");
    return text;
}

std::string FileErrorText(int error) {
    switch (error) {
    case 0: return {};
    case kFileErrorNotRegular: return "It is not a regular file.";
    case kFileErrorReadOnly: return "The file is read-only.";
    case kFileErrorFolderNotWritable:
        return "The folder is not writable: the file is replaced through a new file beside it.";
    case kFileErrorPathTooLong: return "The path is too long: its folder leaves the file's name no room.";
    default: {
        // The system's reason in the program's own language, whatever the
        // user's locale translates the C library's texts to.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return std::string(c ? strerror_l(error, c) : std::strerror(error)) + ".";
    }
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

bool IoFile::OpenReplacement(const std::string& nativePath, const char* mode) {
    Close();
    if (nativePath.empty() || m_replacement.Begin(nativePath).empty()) return false;
    if (Open(m_replacement.Path().c_str(), mode)) return true;
    m_replacement.Reset();
    return false;
}

bool IoFile::CommitReplacement(bool written) {
    const bool closed = Close();
    return m_replacement.Commit(closed && written);
}

bool OpenReplacementOf(const std::string& nativePath, IoFile& file, const char* mode) {
    return file.OpenReplacement(nativePath, mode);
}

bool CommitReplacementOf(const std::string&, IoFile& file, bool written) { return file.CommitReplacement(written); }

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

std::string FolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

// A temporary file's name: "." + the file's name + kSavingMark + six random
// letters or digits and four more that check them with the rest of the name,
// so a save knows the files it made from a user's look-alikes; a name too
// long for that is cut (at a character's first byte).
constexpr char kSavingMark[] = ".saving-";
constexpr size_t kUniqueLength = 6;
constexpr size_t kCheckLength = 4;
constexpr size_t kTemporaryExtra = 1 + sizeof kSavingMark - 1 + kUniqueLength + kCheckLength;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string TemporaryPrefixOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    constexpr size_t kNameLimit = NAME_MAX - kTemporaryExtra;
    if (name.size() > kNameLimit) {
        size_t cut = kNameLimit;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return "." + name + kSavingMark;
}

// The check letters of a temporary file's name up to them (FNV-1a, salted).
std::string CheckPart(std::string_view named) {
    uint64_t hash = 0xcbf29ce484222325ull ^ 0x46657272'6f6c7578ull;
    for (const char c : named) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    std::string check(kCheckLength, 'x');
    for (char& c : check) {
        c = kLetters[hash % (sizeof kLetters - 1)];
        hash /= sizeof kLetters - 1;
    }
    return check;
}

// Whether a name of the folder is a temporary file this program made for the
// file whose temporary files begin with prefix.
bool IsOwnTemporaryName(std::string_view name, const std::string& prefix) {
    if (name.size() != prefix.size() + kUniqueLength + kCheckLength || name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view unique = name.substr(prefix.size(), kUniqueLength);
    return std::all_of(unique.begin(), unique.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }) &&
           name.substr(prefix.size() + kUniqueLength) == CheckPart(name.substr(0, prefix.size() + kUniqueLength));
}

std::string UniquePart() {
    // Seeded anew in a forked child, which would draw its parent's names.
    static thread_local std::mt19937_64 generator;
    static thread_local pid_t seededFor = 0;
    if (const pid_t pid = ::getpid(); pid != seededFor) {
        generator.seed(std::random_device{}() ^ uint64_t(pid) << 32);
        seededFor = pid;
    }
    std::string part(kUniqueLength, 'x');
    for (char& c : part) c = kLetters[generator() % (sizeof kLetters - 1)];
    return part;
}

// Whether the open file fd is still the one the path names.
bool IsStillAt(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// A new temporary file beside file, made by this process with the mode
// (less the umask) and locked: its descriptor, with its path in path; -1
// (and LastFileError) when none can be made.
int MakeTemporaryFile(const std::string& file, std::string& path, mode_t mode) {
    const std::string folder = FolderOf(file), prefix = TemporaryPrefixOf(file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + UniquePart();
        path = folder + "/" + name + CheckPart(name);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            SetLastFileError(errno);
            path.clear();
            return -1;
        }
        ::flock(fd, LOCK_EX | LOCK_NB);
        return fd;
    }
    SetLastFileError(EEXIST);
    path.clear();
    return -1;
}

// Gives the new file fd (made 0600) the owner and group of like, then the
// mode: the mode only when the owner and group could be given, so a file
// that keeps another owner or group stays 0600 and no one whom like's mode
// keeps out reads it. Whether they were given.
bool TakeAttributes(int fd, const struct stat& like, mode_t mode) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    // Changing the owner clears the set-id bits, so the mode follows.
    if ((made.st_uid != like.st_uid || made.st_gid != like.st_gid) && ::fchown(fd, like.st_uid, like.st_gid) != 0)
        return false;
    ::fchmod(fd, mode);
    return true;
}

// Removes a temporary file this process made (while it still holds it).
void RemoveTemporaryFile(int& fd, const std::string& path) {
    if (fd < 0) return;
    if (IsStillAt(fd, path)) ::unlink(path.c_str());
    ::close(fd);
    fd = -1;
}

// Gives the safe copy at path (held open as fd) a name of its own beside
// file, "<name>.kept-XXXXXX<extension>", never over another file: its path,
// or the temporary path when no such name can be made.
std::string KeepCopy(int fd, const std::string& path, const std::string& file) {
    if (!IsStillAt(fd, path)) return path;
    const size_t slash = file.rfind('/');
    const std::string folder = FolderOf(file), name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = stem.size() == name.size() ? std::string() : name.substr(stem.size());
    constexpr char kKeptMark[] = ".kept-";
    if (stem.size() + extension.size() + sizeof kKeptMark - 1 + kUniqueLength > NAME_MAX) return path;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string kept = folder + "/" + stem + kKeptMark + UniquePart() + extension;
        if (::link(path.c_str(), kept.c_str()) == 0) {
            ::unlink(path.c_str());
            return kept;
        }
        if (errno != EEXIST) break;
    }
    return path;
}

// Copies the bytes of from over to from offset 0 and cuts to at their end;
// false (and LastFileError) when a transfer fails.
bool CopyOver(int from, int to) {
    struct stat st {};
    if (::fstat(from, &st) != 0) {
        SetLastFileError(errno);
        return false;
    }
    // The space goes first, so the disk cannot fill halfway.
    const int reserved = ::posix_fallocate(to, 0, st.st_size > 0 ? st.st_size : 1);
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL && reserved != ENOSYS) {
        SetLastFileError(reserved);
        return false;
    }
    char piece[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, piece, sizeof piece, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetLastFileError(errno);
            return false;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            if (IoFaultHit(IoFaultKind::kTransfer)) {
                SetLastFileError(kFaultWriteError);
                return false;
            }
            const ssize_t w = ::pwrite(to, piece + done, size_t(n - done), at + done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                SetLastFileError(w < 0 ? errno : EIO);
                return false;
            }
            done += w;
        }
        at += n;
    }
    if (::ftruncate(to, at) != 0) {
        SetLastFileError(errno);
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> TemporaryFilesBeside(const std::string& nativePath) {
    std::vector<std::string> found;
    const std::string file = FollowLinks(nativePath);
    if (file.empty()) return found;
    const std::string folder = FolderOf(file), prefix = TemporaryPrefixOf(file);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (IsOwnTemporaryName(name, prefix)) found.push_back(folder + "/" + std::string(name));
    }
    ::closedir(dir);
    return found;
}

const std::string& FileReplacement::Begin(const std::string& nativePath) {
    Reset();
    if (nativePath.empty()) return m_temporary;
    const std::string file = FollowLinks(nativePath);
    if (file.empty()) return m_temporary;
    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists) {
        if (IsDevice(old)) {
            m_device = true;
            m_target = m_temporary = file;
            return m_temporary;
        }
        if (!S_ISREG(old.st_mode)) {
            SetLastFileError(S_ISDIR(old.st_mode) ? EISDIR : kFileErrorNotRegular);
            return m_temporary;
        }
        // Read-only is read-only for every user, as on the system the
        // files come from.
        if ((old.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0) {
            SetLastFileError(kFileErrorReadOnly);
            return m_temporary;
        }
        if (::access(FolderOf(file).c_str(), W_OK) != 0) {
            SetLastFileError(kFileErrorFolderNotWritable);
            return m_temporary;
        }
    }
    // What a save that did not end left behind goes before the new one: a
    // file of the pattern that no running save holds.
    for (const std::string& stale : TemporaryFilesBeside(file)) {
        const int fd = ::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsStillAt(fd, stale))
            ::unlink(stale.c_str());
        ::close(fd);
    }
    // A file that takes another's attributes is made 0600 and has them
    // before a byte of it is written; a new file of its own is made as any.
    struct stat model {};
    const bool modelled = t_model && ::stat(t_model, &model) == 0 && S_ISREG(model.st_mode);
    m_lock = MakeTemporaryFile(file, m_temporary, exists || modelled ? 0600 : 0666);
    if (m_lock < 0) return m_temporary;
    m_target = file;
    if (modelled) {
        // Its old owner, mode and links are not its own to keep: renamed.
        TakeAttributes(m_lock, model, (model.st_mode & 0777) | S_IWUSR);
    } else if (exists) {
        // The new file is the old one's: its owner and group, then its mode.
        if (!TakeAttributes(m_lock, old, old.st_mode & 07777) || old.st_nlink > 1) m_inPlace = true;
    }
    return m_temporary;
}

bool FileReplacement::Commit(bool written) {
    if (m_device) {
        m_device = false;
        m_target.clear();
        m_temporary.clear();
        return written;
    }
    if (m_lock < 0) return false;
    const int before = LastFileError();
    bool committed = false;
    if (written && !IsStillAt(m_lock, m_temporary)) {
        SetLastFileError(ENOENT);  // someone else's hand removed or replaced it
    } else if (written && !m_inPlace) {
        committed = std::rename(m_temporary.c_str(), m_target.c_str()) == 0;
        if (!committed) SetLastFileError(errno);
    } else if (written) {
        // Written over the old file, a copy of which is safe beside it first.
        std::string copyPath;
        int copy = MakeTemporaryFile(m_target, copyPath, 0600);
        const int old = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC);
        if (old < 0) SetLastFileError(errno);
        // The copy is the old file's before its bytes go in.
        struct stat oldStat {};
        if (copy >= 0 && old >= 0 && ::fstat(old, &oldStat) == 0)
            TakeAttributes(copy, oldStat, oldStat.st_mode & 07777);
        const bool saved = copy >= 0 && old >= 0 && CopyOver(old, copy);
        if (saved) {
            committed = CopyOver(m_lock, old);
            if (!committed) {
                const int reason = LastFileError();
                // The old bytes go back; when they cannot, their copy stays,
                // under a name no later save takes for a leftover of its own.
                const bool restored = CopyOver(copy, old);
                SetLastFileError(reason);
                if (!restored) {
                    SetKeptCopy(KeepCopy(copy, copyPath, m_target));
                    ::close(copy);
                    copy = -1;
                }
            }
        }
        if (old >= 0) ::close(old);
        RemoveTemporaryFile(copy, copyPath);
    }
    if (!written) SetLastFileError(before);
    if (committed && !m_inPlace) {
        ::close(m_lock);
        m_lock = -1;
    }
    Reset();
    return committed;
}

void FileReplacement::Reset() {
    RemoveTemporaryFile(m_lock, m_temporary);
    m_target.clear();
    m_temporary.clear();
    m_device = false;
    m_inPlace = false;
}

bool MakeFolders(const std::string& nativePath) {
    struct stat st {};
    if (nativePath.empty()) return false;
    if (::stat(nativePath.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = FolderOf(nativePath);
    if (parent != nativePath && parent != "." && !MakeFolders(parent)) return false;
    return ::mkdir(nativePath.c_str(), 0777) == 0 || errno == EEXIST;
}

bool CanMakeFolders(const std::string& nativePath) {
    std::string path = nativePath;
    while (!path.empty()) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && (path == nativePath || ::access(path.c_str(), W_OK) == 0);
        const std::string parent = FolderOf(path);
        if (parent == path) return false;
        path = parent;
    }
    return false;
}

NewFilesLike::NewFilesLike(std::string modelNativePath) : m_model(std::move(modelNativePath)), m_outer(t_model) {
    if (!m_model.empty()) t_model = m_model.c_str();
}

NewFilesLike::~NewFilesLike() { t_model = m_outer; }

bool CopyFileWhole(const std::string& fromNativePath, const std::string& toNativePath) {
    const NewFilesLike like(fromNativePath);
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
