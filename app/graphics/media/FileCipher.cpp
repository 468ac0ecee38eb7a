/*
 * Makes a cipher key from a pass phrase and runs XTEA over bytes in memory or from one file to
 * another through C streams. A file run checks its parameters, rules out a target that is the
 * source, reads and closes the source, ciphers the copy in memory, and only then opens the target.
 * Every failure prints a line and returns 1. The key words and the block loop are shared by both
 * ways of use, so data ciphered in memory and data ciphered by file are interchangeable.
 */
#include "graphics/media/FileCipher.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <memory>

#include "base/TextHelpers.h"
#include "graphics/media/Md5Context.h"
#include "graphics/media/Xtea.h"

namespace {

constexpr size_t kBlockBytes = 8;

// Strict UTF-8 to UTF-16: text that does not come back unchanged (broken
// sequences, a NUL inside) is refused.
bool ToUtf16(std::string_view text, std::u16string* out) {
    // A UTF-8 text never has more UTF-16 units than bytes; the extra unit is for the terminator.
    std::u16string units(text.size() + 1, u'\0');
    const int n = Utf8ToWide(std::string(text).c_str(), units.data(), units.size());
    units.resize(size_t(n));
    // One unit takes at most 3 bytes, and a surrogate pair takes 4 for its two units, so this is
    // always enough.
    std::string back(3 * units.size() + 4, '\0');
    back.resize(size_t(WideToUtf8(units.c_str(), back.data(), back.size())));
    // A NUL inside is caught here too: the conversion gets a C string and ends there, so the text
    // that comes back is shorter.
    if (back != text) return false;
    *out = std::move(units);
    return true;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Different lengths compare unequal, since both ends are given.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return std::towupper(wint_t(x)) == std::towupper(wint_t(y));
    });
}

// The file's own spelling: '\' separates too.
std::string FilePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // A missing target is the usual case and must not count as a match, whatever error it raises.
    return std::filesystem::equivalent(a, b, error) && !error;
}

// unique_ptr does not call this for a null pointer, so a failed fopen needs no special care.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void Failed(const char* call) { std::printf("ERROR: %s failed\n", call); }

// The whole source, or false when it cannot be read or is too large.
bool ReadSource(std::FILE* file, std::vector<uint8_t>* bytes) {
    struct stat info {};
    // The size is checked first so that a huge file is refused without reading or reserving memory
    // for it.
    if (fstat(fileno(file), &info) != 0 || uint64_t(info.st_size) > kMaxCipherFileBytes) return false;
    bytes->reserve(size_t(info.st_size));
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Checked again while reading, because the file may grow or its reported size may not tell
        // how much comes.
        if (bytes->size() + got > kMaxCipherFileBytes) return false;
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    return !std::ferror(file);
}

}  // namespace

bool MakeCipherKey(std::string_view passPhrase, CipherKey* key) {
    std::u16string units;
    Md5Context md5;
    // key is written only after both steps succeed.
    if (!ToUtf16(passPhrase, &units) || !md5.Digest(units)) return false;
    for (int i = 0; i < 4; ++i) {
        const uint8_t* d = md5.digest + 4 * i;
        key->words[i] = uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24;
    }
    return true;
}

std::vector<uint8_t> CipherBytes(std::span<const uint8_t> bytes, const CipherKey& key, bool encipher) {
    // Whole blocks, rounded up: 9 bytes give 16 / 8 * 8 = 16, 8 give 15 / 8 * 8 = 8, and none give
    // none.
    std::vector<uint8_t> out((bytes.size() + kBlockBytes - 1) / kBlockBytes * kBlockBytes, 0);
    std::copy(bytes.begin(), bytes.end(), out.begin());
    for (size_t at = 0; at < out.size(); at += kBlockBytes) {
        uint8_t block[kBlockBytes];
        // out.size() is a multiple of 8, so the last block is complete and the copy stays inside
        // the vector.
        std::copy_n(out.begin() + ptrdiff_t(at), kBlockBytes, block);
        if (encipher) {
            XteaEncipherBlock(key.words, block, out.data() + at);
        } else {
            XteaDecipherBlock(key.words, block, out.data() + at);
        }
    }
    return out;
}

int ProcessFile(std::string passPhrase, std::string source, std::string target, int direction) {
    std::u16string source16, target16;
    const bool pathsFit = ToUtf16(source, &source16) && ToUtf16(target, &target16) &&
                          source16.size() <= kMaxCipherPathUnits && target16.size() <= kMaxCipherPathUnits;
    CipherKey key;
    const bool keyMade = MakeCipherKey(passPhrase, &key);
    if (!keyMade) std::printf("ERROR: md5 key\n");
    std::printf("src=<%s>  target=<%s>\n", source.c_str(), target.c_str());
    if (!keyMade || !pathsFit) {
        std::printf("ERROR: ProcessFile - bad parameters\n");
        return 1;
    }
    const std::string sourcePath = FilePath(source), targetPath = FilePath(target);
    // The names are compared as given, the files by their '/' spelling, so two paths that differ
    // only in separators are caught by the second test.
    if (EqualIgnoringCase(source16, target16) || SameFile(sourcePath, targetPath)) {
        std::printf("ERROR: ProcessFile - target file must not be same as src file\n");
        return 1;
    }

    std::vector<uint8_t> bytes;
    {
        // The inner scope closes the source before the target is opened.
        File in(std::fopen(sourcePath.c_str(), "rb"));
        if (!in) {
            Failed("CreateFile");
            return 1;
        }
        if (!ReadSource(in.get(), &bytes)) {
            Failed("ReadFile");
            return 1;
        }
    }
    const std::vector<uint8_t> result = CipherBytes(bytes, key, direction != 0);

    // "wb" empties an existing file at once, so this waits until the whole result is ready.
    File out(std::fopen(targetPath.c_str(), "wb"));
    if (!out) {
        Failed("CreateFile");
        return 1;
    }
    // An empty result skips fwrite, as its data pointer may be null, and still leaves an empty
    // target.
    const bool written = result.empty() || std::fwrite(result.data(), 1, result.size(), out.get()) == result.size();
    // Buffered bytes may fail only on closing, so fclose counts as part of the write. release()
    // keeps the file from being closed twice; after a failed fwrite it is not reached, and the
    // File closes the stream itself.
    if (!written || std::fclose(out.release()) != 0) {
        Failed("WriteFile");
        return 1;
    }
    std::printf("ProcessFile ok\n");
    return 0;
}
