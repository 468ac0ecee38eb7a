/*
 * Writes small files into the test directory and reads them back, first undisturbed, then with a
 * fault armed on the nth transfer or buffer. The first test covers reading a whole file under a
 * size limit, the second the stream class, whose error flag must outlast the failed call until the
 * close. Arming and disarming act on state outside the file object, so a fault has to be disarmed
 * before the next step that should succeed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/IoFile.h"
#include "support/testing/ByteMutations.h"

namespace {

// Goes through the C runtime instead of the code under test, in binary mode and with an explicit
// length, so zero bytes and line ends arrive unchanged.
std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "iofile_" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// The i / 251 term keeps pieces of 65536 bytes apart. With i * 7 alone they would be equal, and a
// swapped or repeated piece would pass; with it, byte 0 is 0 and byte 65536 is 5.
std::string Pattern(size_t n) {
    std::string bytes(n, 0);
    for (size_t i = 0; i < n; ++i) bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

TEST(IoFile, WholeFileReadsAreBoundedAndFailCleanly) {
    const std::string bytes = Pattern(200000);  // four pieces
    const std::string path = WriteFile("whole", bytes);
    // Starts with old content, which a read has to replace and not extend.
    std::vector<uint8_t> out{1, 2, 3};
    ASSERT_EQ(ReadWholeFile(path.c_str(), bytes.size(), out), FileReadResult::kRead);
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
    EXPECT_EQ(ReadWholeFile(path.c_str(), bytes.size() - 1, out), FileReadResult::kTooLarge);
    EXPECT_TRUE(out.empty());
    const std::string piece = WriteFile("piece", Pattern(65536));
    EXPECT_EQ(ReadWholeFile(piece.c_str(), 65536, out), FileReadResult::kRead);
    EXPECT_EQ(out.size(), 65536u);
    const std::string empty = WriteFile("empty", "");
    // An empty file fits a limit of 0 and counts as read.
    EXPECT_EQ(ReadWholeFile(empty.c_str(), 0, out), FileReadResult::kRead);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ReadWholeFile("/nonexistent/file", 10, out), FileReadResult::kCannotOpen);
    EXPECT_EQ(ReadWholeFile("", 10, out), FileReadResult::kCannotOpen);

    // Each open, read and buffer failing in turn: never a part of the file
    // taken for the whole.
    for (IoFaultKind kind : {IoFaultKind::kTransfer, IoFaultKind::kBuffer}) {
        FeedFaults(
            kind, [&] { return ReadWholeFile(path.c_str(), bytes.size(), out) == FileReadResult::kRead; },
            [&](uint64_t n, bool ok, bool fired) {
                EXPECT_EQ(ok, !fired) << n;
                EXPECT_EQ(out.size(), ok ? bytes.size() : 0u) << n;
            });
    }
}

// A failed transfer answers as the C runtime would and leaves Error() set:
// a line read gives null, a character EOF, a piece a short read, a write
// false, and Close() reports it.
TEST(IoFile, FailedTransfersAnswerAsTheRuntimeAndStayReported) {
    const std::string path = WriteFile("lines", "one\ntwo\nthree\n");
    struct Case {
        const char* what;
        bool (*read)(IoFile&);
    };
    const Case cases[] = {
        {"line",
         [](IoFile& f) {
             char line[16];
             return f.GetLine(line, sizeof line) != nullptr;
         }},
        {"character", [](IoFile& f) { return f.GetChar() != EOF; }},
        {"piece",
         [](IoFile& f) {
             char piece[8];
             return f.Read(piece, sizeof piece) == sizeof piece;
         }},
    };
    for (const Case& c : cases) {
        IoFile file;
        // The open is transfer 1, as the refused open further down shows, so a fault on 2 strikes
        // the first read.
        ArmIoFault(IoFaultKind::kTransfer, 2);
        ASSERT_TRUE(file.Open(path.c_str(), "rb")) << c.what;
        EXPECT_FALSE(c.read(file)) << c.what;
        DisarmIoFault();
        EXPECT_TRUE(file.Error()) << c.what;
        EXPECT_TRUE(c.read(file)) << c.what;  // the device came back; the error stays
        EXPECT_FALSE(file.Close()) << c.what;
    }
    ArmIoFault(IoFaultKind::kTransfer, 1);
    IoFile refused(path.c_str(), "rb");
    DisarmIoFault();
    EXPECT_FALSE(refused.IsOpen());

    const std::string written = ::testing::TempDir() + "iofile_written";
    // Whichever of the first four transfers fails, the chain has to come out false; a fault that
    // never fired would mean a step did no transfer.
    for (uint64_t n = 1; n <= 4; ++n) {
        IoFile file;
        ArmIoFault(IoFaultKind::kTransfer, n);
        const bool ok = file.Open(written.c_str(), "wb") && file.Write("abcd") && file.Write("efgh") && file.Close();
        EXPECT_FALSE(ok) << n;
        EXPECT_TRUE(IoFaultFired()) << n;
        DisarmIoFault();
    }
    // Opening with "wb" drops what the failed rounds left, so the size is exactly the four bytes
    // written here; the empty write succeeds and adds none.
    IoFile file(written.c_str(), "wb");
    EXPECT_TRUE(file.Write("abcd") && file.Write("") && file.Close());
    EXPECT_EQ(std::filesystem::file_size(written), 4u);
}

}  // namespace
