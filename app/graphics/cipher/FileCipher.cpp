/*
 * Turns a pass phrase into four key words and puts bytes or a whole file through XTEA with them. A
 * file run goes through strict stages: paths and pass phrase are checked, source and target are
 * shown to be different files, the source is read whole into memory, ciphered there, and written
 * out as a replacement of the target. The first stage that fails prints its message and ends the
 * run, so the target is not opened before the result exists. No state is kept between calls.
 */
#include "graphics/cipher/FileCipher.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <filesystem>

#include "graphics/cipher/Md5Context.h"
#include "graphics/cipher/Xtea.h"
#include "support/IoFile.h"
#include "support/TextForms.h"

namespace {

constexpr size_t kBlockBytes = 8;

// Strict UTF-8 to UTF-16: text that does not come back unchanged (broken
// sequences, a NUL inside) is refused.
bool ToUtf16(std::string_view text, std::u16string* out) {
    // A NUL is well-formed UTF-8, so the round trip below cannot be relied on to refuse it.
    if (text.find('\0') != std::string_view::npos) return false;
    std::u16string units = Utf8ToWide(std::string(text));
    if (WideToUtf8String(units) != text) return false;
    *out = std::move(units);
    return true;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // The four-iterator form also compares lengths, so a name is never equal to its own prefix.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return std::towupper(wint_t(x)) == std::towupper(wint_t(y)); });
}

// The file's own spelling: '\' separates too.
std::string FilePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool SameFile(const std::string& a, const std::string& b) {
    // A target that does not exist yet gives an error or false, and both mean "not the same file".
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// The names passed in are fixed words of the output, not the functions called here; the tests
// match them literally.
void Failed(const char* call) { std::printf("ERROR: %s failed\n", call); }

}  // namespace

bool MakeCipherKey(std::string_view passPhrase, CipherKey* key) {
    std::u16string units;
    Md5Context md5;
    // On failure the caller's key is left as it was.
    if (!ToUtf16(passPhrase, &units) || !md5.Digest(units)) return false;
    for (int i = 0; i < 4; ++i) {
        const uint8_t* d = md5.digest + 4 * i;
        // The MD5 of "abc" in UTF-16 starts with the bytes ce 14 73 cf, which gives words[0] =
        // 0xcf7314ce.
        key->words[i] = uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24;
    }
    return true;
}

std::vector<uint8_t> CipherBytes(std::span<const uint8_t> bytes, const CipherKey& key, bool encipher) {
    // Rounds up to whole blocks: 13 bytes give (13 + 7) / 8 * 8 = 16, 16 stay 16, and 0 stay 0.
    // The fill is zero because the vector starts that way.
    std::vector<uint8_t> out((bytes.size() + kBlockBytes - 1) / kBlockBytes * kBlockBytes, 0);
    std::copy(bytes.begin(), bytes.end(), out.begin());
    for (size_t at = 0; at < out.size(); at += kBlockBytes) {
        uint8_t block[kBlockBytes];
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
    // Lengths count UTF-16 units, not UTF-8 bytes. A refused source leaves target16 empty, so
    // neither text may be used before pathsFit is checked.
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
    // The first test refuses names that differ only in case, even where the file system would keep
    // them apart. The second works on the '/' spelling and finds one file behind two different
    // paths, links included.
    if (EqualIgnoringCase(source16, target16) || SameFile(sourcePath, targetPath)) {
        std::printf("ERROR: ProcessFile - target file must not be same as src file\n");
        return 1;
    }

    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadWholeFile(sourcePath.c_str(), kMaxCipherFileBytes, bytes);
    if (read != FileReadResult::kRead) {
        // "CreateFile" is also what a target that cannot be opened reports, so the message alone
        // does not tell which file it was.
        Failed(read == FileReadResult::kCannotOpen ? "CreateFile" : "ReadFile");
        return 1;
    }
    const std::vector<uint8_t> result = CipherBytes(bytes, key, direction != 0);

    // The target is replaced only once the whole result is written.
    IoFile out;
    if (!OpenReplacementOf(targetPath, out)) {
        Failed("CreateFile");
        return 1;
    }
    const bool written = out.Write(result.data(), result.size());
    // A failed Write does not return at once: its outcome is handed to the commit, whose result
    // alone decides the return code.
    if (!CommitReplacementOf(targetPath, out, written)) {
        Failed("WriteFile");
        return 1;
    }
    std::printf("ProcessFile ok\n");
    return 0;
}
