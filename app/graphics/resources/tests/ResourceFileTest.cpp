// The resource readers on resources embedded in this program: plain bytes,
// bytes enciphered by the build tool, and a ZIP archive.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/window.h"
#include "graphics/cipher/FileCipher.h"
#include "graphics/resources/CResourceDecrypt.h"
#include "graphics/resources/CResourceTextFile.h"
#include "graphics/resources/CResourceZip.h"
#include "ui/msgbox.h"
#include "ui/script.h"

namespace {

constexpr int kPlain = 9801, kEnciphered = 9802, kZip = 9803;

class ResourceFileTest : public ::testing::Test {
protected:
    // Drops scripted answers that a test left unused, so they do not carry over to the next one.
    void TearDown() override { os::script::Reset(); }
    // The two trace boxes of a successful Open.
    static void AnswerOpen() {
        os::script::on(u"CResourceFile::Open(.. )").click(os::IDOK);
        os::script::on(u"CResourceFile::Open(.. )").click(os::IDOK);
    }
    // Takes n from the caller instead of GetLength, so a test can also look at the zero bytes
    // behind the resource.
    static std::string Bytes(const CResourceFile& f, size_t n) {
        return std::string(reinterpret_cast<const char*>(f.GetByteBuffer()), n);
    }
};

TEST_F(ResourceFileTest, ReadPassesOverTheRestAndSeekStaysInside) {
    CResourceFile file;
    AnswerOpen();
    ASSERT_EQ(file.Open(nullptr, kPlain, os::RT_RCDATA), 1);
    ASSERT_EQ(file.GetLength(), 10);
    // 26 is the 10 bytes of the resource plus the 16 zero bytes that Open keeps behind them.
    EXPECT_EQ(Bytes(file, 26), std::string("0123456789") + std::string(16, '\0'));

    char four[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(file.Read(nullptr, 0), 10);  // a size query moves nothing
    // Asking for 4 copies 4 but answers the 10 that remained, and the position goes to the end, so
    // the next query gives 0.
    EXPECT_EQ(file.Read(four, 4), 10);
    EXPECT_EQ(std::string(four, 4), "0123");
    EXPECT_EQ(file.Read(nullptr, 0), 0);

    EXPECT_EQ(file.Seek(8, 0), 8);
    // 8 + 3 = 11 lies past the length of 10. The refused seek leaves the position at 8, which the
    // 2 remaining bytes on the next line confirm.
    EXPECT_EQ(file.Seek(3, 1), -1);
    EXPECT_EQ(file.Read(nullptr, 0), 2);
    // 8 - 9 falls before the start and is refused, so the following -2 still counts from 8 and
    // gives 6.
    EXPECT_EQ(file.Seek(-9, 1), -1);
    EXPECT_EQ(file.Seek(-2, 1), 6);
    EXPECT_EQ(file.SeekToEnd(), 10);
    EXPECT_EQ(file.SeekToBegin(), 0);
    // There is no origin 3; the position is not touched.
    EXPECT_EQ(file.Seek(0, 3), -1);

    uint8_t* copy = file.DuplicateByteBuffer();
    ASSERT_NE(copy, nullptr);
    // 12 is the 10 bytes and the two zero bytes that the copy adds.
    EXPECT_EQ(std::memcmp(copy, "0123456789\0\0", 12), 0);
    std::free(copy);
    // Detaching hands over the very buffer, not a copy, so it is the test that must free it after
    // Close.
    uint8_t* mine = file.DetachByteBuffer();
    file.Close();  // the detached bytes stay
    EXPECT_EQ(mine[9], '9');
    std::free(mine);
    EXPECT_EQ(file.Seek(0, 0), -1);
    EXPECT_EQ(file.Read(four, 4), 0);
    // The array held '0' from the earlier read; Read clears the first byte even when the object is
    // closed.
    EXPECT_EQ(four[0], 0);
}

TEST_F(ResourceFileTest, MissingResourcesAndBorrowedBytes) {
    CResourceTextFile file;
    // The key names nothing, so Open returns before its first trace box and no answer is scripted.
    EXPECT_EQ(file.Open(nullptr, os::ResourceKey(nullptr), os::RT_RCDATA), 0);  // no box: nothing asked
    // One click is enough: a resource that is not found returns between the two trace boxes.
    os::script::on(u"CResourceFile::Open(.. )").click(os::IDOK);
    EXPECT_EQ(file.Open(nullptr, 9899, os::RT_RCDATA), 0);
    EXPECT_FALSE(file.IsOpen());

    std::vector<uint8_t> mine = {1, 2, 3};
    file.SetByteBuffer(nullptr, 3);
    EXPECT_FALSE(file.IsOpen());
    file.SetByteBuffer(mine.data(), 3);
    ASSERT_TRUE(file.IsOpen());
    // The same pointer shows that the bytes are borrowed, not copied.
    EXPECT_EQ(file.GetByteBuffer(), mine.data());
    EXPECT_EQ(file.Read(nullptr, 0), 3);
    file.Close();  // not released: they are the vector's
    EXPECT_EQ(mine[2], 3);
}

// The plain text is 10 digits filled with six zero bytes to two blocks of 8, so the deciphered
// length is 16, not 10.
TEST_F(ResourceFileTest, DecryptGivesTheResourceBackWithItsLength) {
    CipherKey key;
    ASSERT_TRUE(MakeCipherKey("test pass phrase", &key));
    CResourceDecrypt file;
    AnswerOpen();
    std::u16string decryptText;
    // Keeps the message for the check below: it must carry the length after deciphering.
    os::script::on(u"End: CResourceDecrypt::Decrypt(... )")
        .run([&](os::HWND box) { decryptText = os::GetWindowTextString(os::GetDlgItem(box, os::kMessageBoxText)); })
        .click(os::IDOK);
    os::script::on(u"CResourceDecrypt::Open(... )").click(os::IDOK);
    ASSERT_EQ(file.Open(nullptr, kEnciphered, os::RT_RCDATA, &key), 1);
    EXPECT_EQ(decryptText, u"End: CResourceDecrypt::Decrypt(... ) => m_nBufLen = 16");
    EXPECT_EQ(file.GetLength(), 16);  // the enciphered resource is whole blocks
    EXPECT_EQ(Bytes(file, 16), std::string("0123456789\0\0\0\0\0\0", 16));

    CipherKey other = key;
    // Flips a single bit of one key word. Decrypt does not check what comes out, so Open still
    // answers 1 and only the bytes tell that the key was wrong.
    other.words[2] ^= 0x100;
    AnswerOpen();
    os::script::on(u"End: CResourceDecrypt::Decrypt(... )").click(os::IDOK);
    os::script::on(u"CResourceDecrypt::Open(... )").click(os::IDOK);
    ASSERT_EQ(file.Open(nullptr, kEnciphered, os::RT_RCDATA, &other), 1);
    EXPECT_NE(Bytes(file, 10), "0123456789");
    // A null key returns before the base Open, so no boxes need answers, but after Close, so the
    // object opened just above ends closed.
    EXPECT_EQ(file.Open(nullptr, kEnciphered, os::RT_RCDATA, nullptr), 0);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(ResourceFileTest, ZipResourcesOpenAsArchives) {
    CResourceZip file;
    AnswerOpen();
    // This resource type is given by name, where the other tests use a numbered one.
    ASSERT_EQ(file.Open(nullptr, kZip, u"ZIPDATA"), 1);
    ASSERT_NE(file.GetArchive(), nullptr);
    ASSERT_EQ(zip_get_num_entries(file.GetArchive(), 0), 1);
    EXPECT_STREQ(zip_get_name(file.GetArchive(), 0, 0), "resource.txt");

    // Bytes that are no archive leave the reader closed.
    AnswerOpen();
    // Both trace boxes still appear because the base Open succeeds; the archive step then fails
    // and closes the object again.
    EXPECT_EQ(file.Open(nullptr, kPlain, os::RT_RCDATA), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetArchive(), nullptr);
    std::vector<uint8_t> junk(64, 'P');
    // The vector still owns these bytes, so the Close after the failed archive step must not free
    // them.
    file.SetByteBuffer(junk.data(), int32_t(junk.size()));
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace
