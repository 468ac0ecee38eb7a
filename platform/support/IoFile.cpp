// The C runtime file of the fault seam and the whole-file read over it.
#include "support/IoFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>

bool IoFile::Open(const char* nativePath, const char* mode) {
    Close();
    m_error = false;
    m_written = false;
    if (!nativePath || !nativePath[0] || !mode || IoFaultHit(IoFaultKind::kTransfer)) return false;
    m_file = std::fopen(nativePath, mode);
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
        return false;
    }
    if (std::fwrite(data, 1, n, m_file) == n) return true;
    m_error = true;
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
    const bool closed = std::fclose(m_file) == 0 && !(m_written && IoFaultHit(IoFaultKind::kTransfer));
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

// A path that exists and is no regular file is written in place.
bool WrittenInPlace(const std::string& nativePath) {
    struct stat st {};
    return ::lstat(nativePath.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

std::string TemporaryFileOf(const std::string& nativePath) {
    return WrittenInPlace(nativePath) ? nativePath : nativePath + ".tmp";
}

bool CommitTemporaryFile(const std::string& nativePath, bool written) {
    if (nativePath.empty()) return false;
    const std::string temporary = TemporaryFileOf(nativePath);
    if (temporary == nativePath) return written;
    if (written) {
        // The new file keeps the old one's permissions.
        struct stat old {};
        if (::stat(nativePath.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            ::chmod(temporary.c_str(), old.st_mode & 07777);
        if (std::rename(temporary.c_str(), nativePath.c_str()) == 0) return true;
    }
    std::remove(temporary.c_str());
    return false;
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
