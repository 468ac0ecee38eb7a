// The cipher of the resource data files: XTEA under the MD5 digest of a pass
// phrase, on 8-byte blocks (electronic codebook), the data zero-filled to a
// multiple of 8, no header. No platform and no Qt: bytes to bytes for the
// in-memory modules, and file to file for the build tool that enciphers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CipherKey {
    uint32_t words[4] = {};
};

// Longest source or target path, in UTF-16 units.
inline constexpr size_t kMaxCipherPathUnits = 255;
// Largest file ProcessFile takes (files of 2 GiB or more are refused).
inline constexpr uint64_t kMaxCipherFileBytes = (uint64_t(1) << 31) - 1;

// The key of a pass phrase in UTF-8: MD5 of its UTF-16 units as
// little-endian pairs, read as four little-endian words. False for text that
// is not well-formed UTF-8 or of 2^30 units or more.
bool MakeCipherKey(std::string_view passPhrase, CipherKey* key);

// The bytes zero-filled to a multiple of 8, each block enciphered or
// deciphered on its own.
std::vector<uint8_t> CipherBytes(std::span<const uint8_t> bytes, const CipherKey& key, bool encipher);

// Enciphers (direction not 0) or deciphers (0) the source file into the
// target file, reporting on standard output. Returns 0 on success, non-zero
// when anything failed or was refused (same paths without regard to case,
// paths over kMaxCipherPathUnits, sources over kMaxCipherFileBytes).
int ProcessFile(std::string passPhrase, std::string source, std::string target, int direction);
