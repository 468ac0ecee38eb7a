// The resource files' cipher: MD5 keys, XTEA blocks, ProcessFile on files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "graphics/cipher/FileCipher.h"
#include "graphics/cipher/Md5Context.h"
#include "graphics/cipher/Xtea.h"
#include "support/testing/ByteMutations.h"
#include "sys/tests/temp_folder.h"

namespace {

std::string Hex(const uint8_t* bytes, size_t n) {
    std::string s;
    // Two digits and the terminator snprintf adds.
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        s += two;
    }
    return s;
}

uint32_t Swap(uint32_t w) { return __builtin_bswap32(w); }

TEST(Md5Test, DigestsOfUtf16TextsAndBytes) {
    Md5Context md5;
    // The text is hashed as the six bytes 61 00 62 00 63 00, so its digest differs from that of
    // the three bytes "abc" below.
    ASSERT_TRUE(md5.Digest(u"abc"));
    EXPECT_EQ(Hex(md5.digest, 16), "ce1473cf80c6b3fda8e3dfc006adc315");
    EXPECT_STREQ(md5.hex, "CE1473CF80C6B3FDA8E3DFC006ADC315");
    // RFC 1321's own vectors over bytes, one of them longer than a block.
    const struct {
        std::string text, digest;
    } cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                 {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                 {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                  "57edf4a22be3c955ac49da2e2107b67a"}};
    for (const auto& c : cases) {
        // One context serves every case, so Start has to clear what the previous digest left
        // behind.
        md5.Start();
        ASSERT_TRUE(md5.Update(c.text.data(), ptrdiff_t(c.text.size())));
        ASSERT_TRUE(md5.Finish());
        EXPECT_EQ(Hex(md5.digest, 16), c.digest) << c.text;
    }
    EXPECT_FALSE(md5.Update("x", -1));
    Md5Context idle;
    EXPECT_FALSE(idle.Finish());
}

TEST(XteaTest, BlocksOfLittleEndianWordsAndThePublishedVector) {
    const uint32_t key[4] = {0x03020100, 0x07060504, 0x0b0a0908, 0x0f0e0d0c};  // bytes 00..0f
    const uint8_t plain[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    uint8_t cipher[8], back[8];
    XteaEncipherBlock(key, plain, cipher);
    // Fixes the byte order as well as the cipher: a round trip alone would still pass if loading
    // and storing were both changed to big-endian.
    EXPECT_EQ(Hex(cipher, 8), "cae7697e006ee921");
    XteaDecipherBlock(key, cipher, back);
    EXPECT_EQ(Hex(back, 8), Hex(plain, 8));

    // The published vector reads its words big-endian.
    const uint32_t bigKey[4] = {Swap(key[0]), Swap(key[1]), Swap(key[2]), Swap(key[3])};
    // Each word's bytes are reversed: 'D','C','B','A' loaded as little-endian is 0x41424344, the
    // word that "ABCD" gives when read big-endian.
    uint8_t swapped[8] = {'D', 'C', 'B', 'A', 'H', 'G', 'F', 'E'};
    XteaEncipherBlock(bigKey, swapped, swapped);  // in place
    // The result words are stored little-endian, so their bytes are turned round again before the
    // comparison.
    const uint8_t published[8] = {swapped[3], swapped[2], swapped[1], swapped[0],
                                  swapped[7], swapped[6], swapped[5], swapped[4]};
    EXPECT_EQ(Hex(published, 8), "497df3d072612cb5");

    // A key one bit away does not decipher the block.
    uint32_t other[4] = {key[0] ^ 1, key[1], key[2], key[3]};
    XteaDecipherBlock(other, cipher, back);
    EXPECT_NE(Hex(back, 8), Hex(plain, 8));
}

TEST(CipherKeyTest, KeysComeFromWellFormedUtf8Only) {
    CipherKey key;
    ASSERT_TRUE(MakeCipherKey("abc", &key));
    // Digest bytes ce 14 73 cf and, for the last word, 06 ad c3 15, each read with the lowest byte
    // first.
    EXPECT_EQ(key.words[0], 0xcf7314ceu);
    EXPECT_EQ(key.words[3], 0x15c3ad06u);
    CipherKey accented;
    ASSERT_TRUE(MakeCipherKey("\xc3\xa9t\xc3\xa9", &accented));  // "été"
    EXPECT_NE(accented.words[0], key.words[0]);
    EXPECT_FALSE(MakeCipherKey("ab\xc3", &key));  // cut sequence
    // The length is given because a plain literal would end at the NUL and pass "a", which is a
    // valid pass phrase.
    EXPECT_FALSE(MakeCipherKey(std::string_view("a\0b", 3), &key));
}

// Gives each test a temporary folder of its own and runs ProcessFile under one fixed pass phrase,
// so that a test can make the same key itself and compare the file results with CipherBytes.
class ProcessFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = temp_.path();
        // With an empty folder the tests would work on paths outside it; a fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_FALSE(dir_.empty());
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static void Write(const std::string& path, const std::string& bytes) {
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before the caller goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // ProcessFile's result and what it wrote to standard output.
    static std::pair<int, std::string> Run(const std::string& source, const std::string& target, int direction) {
        ::testing::internal::CaptureStdout();
        // The code is kept in a variable so that the capture is ended after the run and before
        // anything is asserted.
        const int rc = ProcessFile("pass phrase", source, target, direction);
        return {rc, ::testing::internal::GetCapturedStdout()};
    }

    os::testing::TempFolder temp_;
    std::filesystem::path dir_;
};

TEST_F(ProcessFileTest, ThirteenBytesEncipherToSixteenAndDecipherWithTheZeroFill) {
    // 13 bytes take two blocks, the second holding 5 bytes of text and 3 zeros.
    Write(Path("plain"), "Thirteen byte");
    auto [rc, out] = Run(Path("plain"), Path("enc"), 1);
    EXPECT_EQ(rc, 0);
    // The whole output is compared, so one more message on the success path would fail here.
    EXPECT_EQ(out, "src=<" + Path("plain") + ">  target=<" + Path("enc") + ">\nProcessFile ok\n");
    const std::string enc = Read(Path("enc"));
    ASSERT_EQ(enc.size(), 16u);
    CipherKey key;
    ASSERT_TRUE(MakeCipherKey("pass phrase", &key));
    // Deciphers the file's content with a separately made key, which ties ProcessFile to
    // MakeCipherKey and CipherBytes.
    const std::vector<uint8_t> inMemory =
        CipherBytes(std::span(reinterpret_cast<const uint8_t*>(enc.data()), enc.size()), key, false);
    // The explicit 16 keeps the three trailing NULs in the expected string.
    EXPECT_EQ(std::string(inMemory.begin(), inMemory.end()), std::string("Thirteen byte\0\0\0", 16));

    EXPECT_EQ(Run(Path("enc"), Path("dec"), 0).first, 0);
    // Nothing in the file records the original length, so the fill stays after deciphering.
    EXPECT_EQ(Read(Path("dec")), std::string("Thirteen byte\0\0\0", 16));

    // An empty source gives an empty target; a missing one is reported.
    Write(Path("empty"), "");
    EXPECT_EQ(Run(Path("empty"), Path("empty.enc"), 1).first, 0);
    EXPECT_TRUE(std::filesystem::exists(Path("empty.enc")));
    EXPECT_EQ(std::filesystem::file_size(Path("empty.enc")), 0u);
    auto [missingRc, missingOut] = Run(Path("missing"), Path("x"), 1);
    EXPECT_NE(missingRc, 0);
    EXPECT_NE(missingOut.find("ERROR: CreateFile failed\n"), std::string::npos);
}

TEST_F(ProcessFileTest, TheSameFileAndOversizedInputsAreRefusedWithNoTarget) {
    Write(Path("data.bin"), "12345678");
    // The target does not exist under this spelling on a file system that minds case, so the
    // refusal comes from comparing the names, not the files.
    auto [rc, out] = Run(Path("data.bin"), Path("DATA.BIN"), 1);
    EXPECT_NE(rc, 0);
    EXPECT_NE(out.find("ERROR: ProcessFile - target file must not be same as src file\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Path("DATA.BIN")));
    // The same file by another spelling.
    EXPECT_NE(Run(Path("data.bin"), (dir_ / "." / "data.bin").string(), 1).first, 0);
    EXPECT_EQ(Read(Path("data.bin")), "12345678");

    // 255 units pass; 256 are refused.
    const std::string base = Path("");
    // base ends with a separator, because appending an empty name adds one, so the letters form
    // the file name: a base of 20 gets 235 of them. Bytes equal UTF-16 units here only while the
    // folder's path is ASCII.
    const std::string fits = base + std::string(255 - base.size(), 'a');
    EXPECT_EQ(Run(Path("data.bin"), fits, 1).first, 0);
    auto [longRc, longOut] = Run(Path("data.bin"), fits + "b", 1);
    EXPECT_NE(longRc, 0);
    EXPECT_NE(longOut.find("ERROR: ProcessFile - bad parameters\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(fits + "b"));

    // A sparse source of 2 GiB is refused before it is read.
    const std::string big = Path("big");
    Write(big, "");
    // Extends the empty file to 2^31 bytes, one more than the limit, without writing any data.
    ASSERT_EQ(truncate(big.c_str(), off_t(kMaxCipherFileBytes) + 1), 0);
    auto [bigRc, bigOut] = Run(big, Path("big.enc"), 1);
    EXPECT_NE(bigRc, 0);
    EXPECT_NE(bigOut.find("ERROR: ReadFile failed\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Path("big.enc")));
}

// Each read of the source, each growth of its buffer and each write of the
// target failing in turn: the run reports the failure and the old target
// stays byte for byte, with no temporary file beside it.
TEST_F(ProcessFileTest, FailedReadsAndWritesKeepTheOldTarget) {
    std::string plain(150000, '\0');  // three pieces
    // i * 31 alone would repeat every 256 bytes; i / 7 shifts each repeat, so pieces of the source
    // differ from one another.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = char(i * 31 + i / 7);
    Write(Path("source"), plain);
    for (IoFaultKind kind : {IoFaultKind::kTransfer, IoFaultKind::kBuffer}) {
        // The callback does a complete run each time and reports success only for return code 0.
        const std::string whole = FeedWriteFaults(kind, Path("target"), "the old target",
                                                  [&] { return Run(Path("source"), Path("target"), 1).first == 0; });
        // 150000 is 18750 whole blocks, so no fill is added and the target is as long as the
        // source.
        EXPECT_EQ(whole.size(), 150000u);
    }
}

}  // namespace
