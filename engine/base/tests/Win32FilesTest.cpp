// The engine's file search path, place by place, and file write times.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/Win32Files.h"
#include "support/IoFaults.h"
#include "support/testing/ByteMutations.h"
#include "sys/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A named folder that exists for one test and goes with everything in it
// (os::testing::TempFolder where any fresh folder does).
class Folder {
public:
    explicit Folder(fs::path path) : m_path(std::move(path)) { fs::create_directories(m_path); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& path() const { return m_path; }
    fs::path Write(const std::string& name) const {
        std::ofstream(m_path / name) << "x";
        return m_path / name;
    }

private:
    fs::path m_path;
};

class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const fs::path& to) : m_old(fs::current_path()) { fs::current_path(to); }
    ~ScopedCurrentFolder() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

class ScopedPath {
public:
    explicit ScopedPath(const std::string& value) {
        if (const char* old = std::getenv("PATH")) m_old = old;
        setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() { m_old ? setenv("PATH", m_old->c_str(), 1) : unsetenv("PATH"); }

private:
    std::optional<std::string> m_old;
};

std::string Unique(const std::string& stem) { return stem + std::to_string(::getpid()) + ".lin"; }

struct Result {
    int place;
    std::u16string found;
};

Result Find(const std::u16string& name, const char16_t* extra = nullptr, size_t capacity = 1024) {
    std::u16string found(capacity, u'#');
    const int place = FindFileInSearchPath(name.c_str(), found.data(), capacity, extra);
    return {place, std::u16string(found.c_str())};
}

std::u16string U(const fs::path& p) { return p.u16string(); }

TEST(FindFileInSearchPath, ANameOnlyInASubfolderOfTheProgramFolderIsPlace6) {
    const std::string name = Unique("Subfolder_");
    Folder sub(ProgramFolder() / ("zz_find_" + std::to_string(::getpid())));
    const fs::path file = sub.Write(name);
    const Result r = Find(u"Q:\\Support\\" + U(name));
    EXPECT_EQ(r.place, kFoundInProgramSubfolder);
    EXPECT_EQ(r.found, U(file));
}

TEST(FindFileInSearchPath, AsGivenKeepsTheFolderAndTheFileSystemsSpelling) {
    const os::testing::TempFolder t;
    const fs::path file = t.Write("Acad.lin");
    Result r = Find(U(t.path()) + u"\\ACAD.LIN");
    EXPECT_EQ(r.place, kFoundAsGiven);
    EXPECT_EQ(r.found, U(file));

    ScopedCurrentFolder here(t.path());
    r = Find(u"acad.lin");
    EXPECT_EQ(r.place, kFoundAsGiven);
    EXPECT_EQ(r.found, u"Acad.lin");  // the bare name
}

TEST(FindFileInSearchPath, TheFilePartIsLookedForInTheCurrentFolder) {
    const os::testing::TempFolder t;
    const fs::path file = t.Write("iso.lin");
    ScopedCurrentFolder here(t.path());
    const Result r = Find(u"C:\\Old\\Place\\ISO.lin");
    EXPECT_EQ(r.place, kFoundInCurrentFolder);
    EXPECT_EQ(r.found, U(fs::current_path() / "iso.lin"));
}

TEST(FindFileInSearchPath, ProgramFolderBeforeExtraFolderBeforePath) {
    const os::testing::TempFolder extra, onPath, elsewhere;
    // Run from an empty folder: from the program's folder its file would be
    // found as given.
    ScopedCurrentFolder here(elsewhere.path());
    const std::string name = Unique("Order_");
    const fs::path inExtra = extra.Write(name);
    const fs::path inPath = onPath.Write(name);
    ScopedPath path("/nonexistent:" + onPath.path().string());
    const std::u16string extraFolder = U(extra.path());

    EXPECT_EQ(Find(U(name)).place, kFoundOnPath);
    EXPECT_EQ(Find(U(name)).found, U(inPath));
    EXPECT_EQ(Find(U(name), u"").place, kFoundOnPath);  // an empty extra folder is not searched
    const Result r = Find(U(name), extraFolder.c_str());
    EXPECT_EQ(r.place, kFoundInExtraFolder);
    EXPECT_EQ(r.found, U(inExtra));

    const fs::path inProgram = ProgramFolder() / name;
    std::ofstream(inProgram) << "x";
    const Result p = Find(U(name), extraFolder.c_str());
    fs::remove(inProgram);
    EXPECT_EQ(p.place, kFoundInProgramFolder);
    EXPECT_EQ(p.found, U(inProgram));
}

TEST(FindFileInSearchPath, OnlyTheFirst510CharactersOfPathAreSearched) {
    const os::testing::TempFolder onPath;
    const std::string name = Unique("Far_");
    onPath.Write(name);
    ScopedPath path(std::string(510, 'x') + ":" + onPath.path().string());
    EXPECT_EQ(Find(U(name)).place, kFileNotFound);
}

TEST(FindFileInSearchPath, NotFoundEmptiesTheResult) {
    const os::testing::TempFolder t;
    fs::create_directory(t.path() / "folder.lin");
    const struct {
        std::u16string name;
    } cases[] = {{U(t.path() / "missing.lin")}, {U(t.path() / "folder.lin")}, {u""}, {U(t.path()) + u"/"}};
    for (const auto& c : cases) {
        const Result r = Find(c.name);
        EXPECT_EQ(r.place, kFileNotFound);
        EXPECT_EQ(r.found, u"");
    }
    char16_t found[8] = u"x";
    EXPECT_EQ(FindFileInSearchPath(nullptr, found, 8, nullptr), kFileNotFound);
    EXPECT_EQ(found[0], 0);
    EXPECT_EQ(FindFileInSearchPath(U(t.path() / "missing.lin").c_str(), nullptr, 0, nullptr), kFileNotFound);
}

TEST(FindFileInSearchPath, APlaceWhosePathDoesNotFitIsPassedOver) {
    const os::testing::TempFolder t, onPath;
    const std::string name = Unique("Fit_");
    Folder deep(t.path() / "a_longer_folder_name");
    deep.Write(name);
    onPath.Write(name);
    ScopedPath path(onPath.path().string());
    const std::u16string given = U(deep.path() / name);
    // Room for the path on PATH but not for the given one.
    const size_t room = U(onPath.path() / name).size() + 1;
    ASSERT_LT(room, given.size() + 1);
    const Result r = Find(given, nullptr, room);
    EXPECT_EQ(r.place, kFoundOnPath);
    EXPECT_EQ(Find(given, nullptr, 4).place, kFileNotFound);
    EXPECT_EQ(FindFileInSearchPath(given.c_str(), nullptr, 0, nullptr), kFoundAsGiven);
}

TEST(GetFileWriteTime, GivesTheLastWriteTimeOfAFileItCanOpen) {
    const os::testing::TempFolder t;
    const fs::path file = t.Write("xref.qdt");
    const timespec times[2] = {{1614834367, 500000000}, {1614834367, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    uint64_t time = 7;
    ASSERT_TRUE(GetFileWriteTime(U(file).c_str(), &time));
    EXPECT_EQ(time, 132593079675000000u);
    time = 7;
    EXPECT_FALSE(GetFileWriteTime(U(t.path() / "missing").c_str(), &time));
    EXPECT_FALSE(GetFileWriteTime(U(t.path()).c_str(), &time));
    EXPECT_FALSE(GetFileWriteTime(nullptr, &time));
    EXPECT_EQ(time, 7u);
}

// A regular file (or a new one) is replaced through a new file the program
// makes beside it, ".<name>.saving-XXXXXXCCCC", a link's target likewise; a
// device is written in place; a FIFO, a folder and a read-only file are not
// replaced. A failed write removes the temporary file and keeps the old one.
TEST(TemporaryFile, ReplacesRegularFilesWholeThroughLinksAndWritesDevicesInPlace) {
    const os::testing::TempFolder t;
    const fs::path file = t.Write("plan.qdt");
    const std::u16string path = U(file);
    const auto isTemporaryOf = [](const std::u16string& temporary, const std::u16string& folder,
                                  const std::u16string& name) {
        const std::u16string prefix = folder + u"/." + name + u".saving-";
        return temporary.size() == prefix.size() + 10 && temporary.compare(0, prefix.size(), prefix) == 0;
    };
    {
        FileReplacement one, other;
        const std::u16string first = BeginReplacement(one, path), second = BeginReplacement(other, path);
        EXPECT_TRUE(isTemporaryOf(first, U(t.path()), u"plan.qdt")) << std::string(first.begin(), first.end());
        EXPECT_NE(first, second) << "each save has a file of its own";
        FileReplacement fresh;
        EXPECT_TRUE(isTemporaryOf(BeginReplacement(fresh, U(t.path() / "new.qdt")), U(t.path()), u"new.qdt"));
    }
    EXPECT_EQ(TemporaryFilesBeside(file.string()), std::vector<std::string>{}) << "none committed, none stays";
    fs::create_directory(t.path() / "links");
    fs::create_symlink("../plan.qdt", t.path() / "links" / "link.qdt");
    fs::create_symlink("link.qdt", t.path() / "links" / "second.qdt");
    FileReplacement r;
    EXPECT_TRUE(isTemporaryOf(BeginReplacement(r, U(t.path() / "links" / "second.qdt")), U(t.path() / "links") + u"/..",
                              u"plan.qdt"));
    fs::create_symlink("loop.qdt", t.path() / "loop.qdt");
    EXPECT_EQ(BeginReplacement(r, U(t.path() / "loop.qdt")), u"");
    ASSERT_EQ(::mkfifo((t.path() / "pipe.qdt").c_str(), 0644), 0);
    EXPECT_EQ(BeginReplacement(r, U(t.path() / "pipe.qdt")), u"");
    EXPECT_EQ(BeginReplacement(r, U(t.path())), u"");
    const fs::path readOnly = t.Write("read-only.qdt");
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_EQ(BeginReplacement(r, U(readOnly)), u"");
    EXPECT_EQ(BeginReplacement(r, u"/dev/null"), u"/dev/null");
    EXPECT_TRUE(r.Commit(true));
    EXPECT_EQ(BeginReplacement(r, u"/dev/null"), u"/dev/null");
    EXPECT_FALSE(r.Commit(false));

    auto write = [](const std::u16string& to, const char* text) {
        std::ofstream(std::string(to.begin(), to.end()), std::ios::binary) << text;
    };
    auto read = [](const fs::path& from) {
        std::ifstream in(from, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write(path, "old");
    write(BeginReplacement(r, path), "half");
    EXPECT_FALSE(r.Commit(false));
    EXPECT_EQ(read(file), "old");
    write(BeginReplacement(r, path), "new");
    EXPECT_TRUE(r.Commit(true));
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(TemporaryFilesBeside(file.string()), std::vector<std::string>{});
    // A replaced file keeps its permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    write(BeginReplacement(r, path), "newer");
    EXPECT_TRUE(r.Commit(true));
    EXPECT_EQ(read(file), "newer");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// The program removes only the files it made: a user's "<file>.tmp" and
// names of its pattern or near it that it did not make (their check letters
// do not match) stay; one it made that no running save holds (a killed
// save's) goes at the next save of that file, and one a running save holds
// stays.
TEST(TemporaryFile, OnlyTheProgramsOwnLeftoversAreRemoved) {
    const os::testing::TempFolder t;
    const fs::path file = t.Write("plan.qdt");
    const std::u16string path = U(file);
    const std::vector<std::string> kept = {"plan.qdt.tmp",
                                           ".plan.qdt.saving-abc12",
                                           ".plan.qdt.saving-abc1234",
                                           ".plan.qdt.saving-abc-12",
                                           ".plan.qdt.saving-Abc123",
                                           ".plan.qdt.saving-Ab3dE9k1LL",
                                           ".other.qdt.saving-abc123",
                                           "plan.qdt.saving-abc123"};
    for (const std::string& name : kept) t.Write(name);
    const fs::path stale = KilledSaveLeftover(file.string());
    ASSERT_FALSE(stale.empty());
    // Its name, copied by a user beside another drawing, is not that one's.
    const fs::path copied = t.path() / (".other.qdt.saving-" + stale.string().substr(stale.string().size() - 10));
    fs::copy_file(stale, copied);
    FileReplacement running;
    const std::u16string held = BeginReplacement(running, path);
    FileReplacement r;
    const std::u16string mine = BeginReplacement(r, path);
    std::ofstream(fs::path(std::string(mine.begin(), mine.end()))) << "new";
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fs::path(std::string(held.begin(), held.end())))) << "a running save keeps its file";
    EXPECT_TRUE(r.Commit(true));
    EXPECT_TRUE(running.Commit(true));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(t.path() / name)) << name;
    const fs::path other = t.Write("other.qdt");
    FileReplacement otherSave;
    BeginReplacement(otherSave, U(other));
    otherSave.Reset();
    EXPECT_TRUE(fs::exists(copied));
}

// A file with a second hard link is written over in place: both names see
// the new bytes, it stays one file, and no copy is left beside it.
TEST(TemporaryFile, AFileWithHardLinksIsWrittenOverInPlace) {
    const os::testing::TempFolder t;
    const fs::path file = t.Write("plan.qdt"), link = t.path() / "shared.qdt";
    std::ofstream(file, std::ios::binary) << std::string(5000, 'o');
    fs::create_hard_link(file, link);
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    const ino_t before = inode(file);
    for (const std::string& content : {std::string(9000, 'n'), std::string("short")}) {
        FileReplacement r;
        const std::u16string temporary = BeginReplacement(r, U(link));
        std::ofstream(std::string(temporary.begin(), temporary.end()), std::ios::binary) << content;
        ASSERT_TRUE(r.Commit(true));
        for (const fs::path& name : {file, link}) {
            std::ifstream in(name, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content) << name;
        }
        EXPECT_EQ(inode(link), before);
        EXPECT_EQ(fs::hard_link_count(file), 2u);
        EXPECT_EQ(TemporaryFilesBeside(file.string()), std::vector<std::string>{});
    }
}

// When the device fails while the new bytes go over a linked file and
// again while the old ones go back, the safe copy stays under a name of its
// own that the error names and the next save leaves alone.
TEST(TemporaryFile, ACopyThatCouldNotGoBackIsKeptAndNamed) {
    const os::testing::TempFolder t;
    const fs::path file = t.Write("plan.qdt"), link = t.path() / "shared.qdt";
    const std::string old(5000, 'o');
    std::ofstream(file, std::ios::binary) << old;
    fs::create_hard_link(file, link);
    FileReplacement r;
    const std::u16string temporary = BeginReplacement(r, U(file));
    std::ofstream(std::string(temporary.begin(), temporary.end()), std::ios::binary) << std::string(9000, 'n');
    // The first transfer makes the safe copy; every later one fails.
    ArmIoFaultsFrom(IoFaultKind::kTransfer, 2);
    EXPECT_FALSE(r.Commit(true));
    DisarmIoFault();
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(t.path()))
        if (entry.path().filename().string().rfind("plan.kept-", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].extension(), ".qdt");
    const std::u16string reason = LastFileErrorText();
    EXPECT_NE(reason.find(u"The old file is kept as " + U(kept[0]) + u"."), std::u16string::npos)
        << fs::path(reason).string();
    FileReplacement next;
    BeginReplacement(next, U(file));
    next.Reset();
    ASSERT_TRUE(fs::exists(kept[0]));
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
    EXPECT_EQ(TemporaryFilesBeside(file.string()), std::vector<std::string>{});
}

}  // namespace
