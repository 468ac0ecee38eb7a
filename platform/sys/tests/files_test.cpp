// Files and folders: wildcard search that ignores case, attributes, times,
// copying, folder creation and the per-user folders.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sys/error.h"
#include "sys/files.h"
#include "temp_folder.h"

namespace os {
namespace {

using testing::EnginePath;
using testing::TempFolder;

// Returns the names in the order the search gives them, unsorted, so callers can check that order
// too. When nothing is found, the last error is still the one FindFirstFile set, and callers read
// it after the call.
std::vector<std::u16string> Find(const std::u16string& pattern) {
  std::vector<std::u16string> names;
  FIND_DATA data;
  HFIND search = FindFirstFile(pattern.c_str(), &data);
  if (!search) return names;
  // FindFirstFile has already filled in the first match, so the name is taken before the search
  // moves on.
  do names.emplace_back(data.cFileName);
  while (FindNextFile(search, &data));
  // Read before FindClose, so that it is the error that ended the search.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(search));
  return names;
}

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. The old value is copied because setenv may
  // invalidate the pointer that getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that did not exist before is removed again, not set to an empty text.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // The pointer is kept and used again in the destructor, so the name must outlive the object;
  // string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FindFirstFile, MatchesWildcardsIgnoringCaseInNameOrder) {
  TempFolder t;
  // Six files and the folder below make the seven entries counted further down.
  for (const char* name : {"b.LIN", "a.lin", "c.pat", "acad.lin.bak", "noext", ".hidden.lin"}) t.Write(name);
  std::filesystem::create_directory(t / "sub.lin");
  const std::u16string folder = EnginePath(t.path());
  // The pattern must cover the whole name, so "acad.lin.bak" is left out. Folders and names with a
  // leading dot are found like other entries.
  EXPECT_EQ(Find(folder + u"/*.lin"), (std::vector<std::u16string>{u".hidden.lin", u"a.lin", u"b.LIN", u"sub.lin"}));
  // A backslash separates folders as a slash does, and "?" stands for a single character.
  EXPECT_EQ(Find(folder + u"\\?.LIN"), (std::vector<std::u16string>{u"a.lin", u"b.LIN"}));
  // As in Win32, "*.*" also matches a name without a dot, here "noext".
  EXPECT_EQ(Find(folder + u"/*.*").size(), 7u);  // every entry, without "." and ".."
  EXPECT_EQ(Find(folder + u"/*").size(), 7u);
  EXPECT_EQ(Find(folder + u"/a*.lin*"), (std::vector<std::u16string>{u"a.lin", u"acad.lin.bak"}));
  EXPECT_TRUE(Find(folder + u"/*.dwg").empty());
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The name as the file system spells it, also one that is no UTF-8.
TEST(FindFirstFile, FindsANamedFileInAnyCaseTheExactSpellingFirst) {
  TempFolder t;
  t.Write("Acad.lin", "12345");
  const std::u16string folder = EnginePath(t.path());
  FIND_DATA data;
  HFIND search = FindFirstFile((folder + u"/ACAD.LIN").c_str(), &data);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(std::u16string(data.cFileName), u"Acad.lin");  // as the file system spells it
  EXPECT_EQ(data.nFileSize, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  FindClose(search);

  // Needs a file system that tells case apart: this is a second file beside "Acad.lin", and the
  // search for either spelling now finds both.
  t.Write("ACAD.LIN");
  EXPECT_EQ(Find(folder + u"/ACAD.LIN"), (std::vector<std::u16string>{u"ACAD.LIN", u"Acad.lin"}));

  // A name an older system wrote in Latin-1 is no UTF-8: its path text holds
  // each such byte as U+DC80 + (byte - 0x80), which finds, times and copies
  // the file itself, and a search lists it so.
  t.Write("caf\xe9.qdt", "12345");
  t.Write("caf\xef\xbf\xbd.qdt");  // the name with U+FFFD in its place, another file
  // Byte E9 is 0x69 above 0x80, and U+DC80 + 0x69 is U+DCE9.
  const std::u16string latin1 = folder + u"/caf\xDCE9.qdt";
  EXPECT_EQ(Find(folder + u"/caf?.qdt"), (std::vector<std::u16string>{u"caf\xDCE9.qdt", u"caf\uFFFD.qdt"}));
  // The escaped byte matches its own file and not the one with U+FFFD in the same place; the two
  // names must stay distinct.
  EXPECT_EQ(Find(latin1), (std::vector<std::u16string>{u"caf\xDCE9.qdt"}));
  EXPECT_EQ(GetFileAttributes(latin1.c_str()), FILE_ATTRIBUTE_NORMAL);
  FileTimes times;
  EXPECT_TRUE(GetFileTimes(latin1.c_str(), &times));
  EXPECT_TRUE(CopyFile(latin1.c_str(), (folder + u"/copy\xDCE9.qdt").c_str(), true));
  // Opened by its raw bytes, which shows that the copy's name was written with the single byte E9
  // and not as an encoded surrogate.
  std::ifstream copy(t / "copy\xe9.qdt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "12345");
}

TEST(FindFirstFile, FailsForAMissingFolderOrAnEmptyName) {
  TempFolder t;
  SetLastError(0);
  EXPECT_TRUE(Find(EnginePath(t / "nowhere") + u"/*.lin").empty());
  // A missing folder is told apart from a folder without a match, which gives
  // ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(Find(EnginePath(t.path()) + u"/").empty());
  FIND_DATA data;
  EXPECT_EQ(FindFirstFile(nullptr, &data), nullptr);
  EXPECT_FALSE(FindNextFile(nullptr, &data));
  EXPECT_FALSE(FindClose(nullptr));
}

TEST(GetFileAttributes, DirectoryReadOnlyHiddenAndMissing) {
  TempFolder t;
  const auto file = t.Write("plain.txt");
  const auto hidden = t.Write(".secret");
  const auto locked = t.Write("locked.txt");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  // FILE_ATTRIBUTE_NORMAL stands alone, for a file to which none of the other attributes applies.
  EXPECT_EQ(GetFileAttributes(EnginePath(file).c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributes(EnginePath(t.path()).c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // Hidden follows from the leading dot of the name.
  EXPECT_EQ(GetFileAttributes(EnginePath(hidden).c_str()), FILE_ATTRIBUTE_HIDDEN);
  if (::geteuid() != 0) {  // root may write anything
    EXPECT_EQ(GetFileAttributes(EnginePath(locked).c_str()), FILE_ATTRIBUTE_READONLY);
  }
  EXPECT_EQ(GetFileAttributes(EnginePath(t / "missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileTimes, GiveTheLastWriteTimeAsAFileTime) {
  TempFolder t;
  const auto file = t.Write("drawing.qdt");
  // 2021-03-04 05:06:07.5 UTC.
  const timespec times[2] = {{1614834367, 500'000'000}, {1614834367, 500'000'000}};
  // Sets the access time (first entry) and the write time (second entry) to the same moment.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  FileTimes ft;
  ASSERT_TRUE(GetFileTimes(EnginePath(file).c_str(), &ft));
  // A file time counts 100 ns steps since 1601: 1614834367 + 11644473600 = 13259307967 seconds,
  // times 10,000,000, plus 5,000,000 for the half second.
  EXPECT_EQ(ft.lastWrite, 132593079675000000u);
  EXPECT_EQ(ft.lastAccess, 132593079675000000u);
  // utimensat cannot set the creation time, so its exact value is unknown here.
  EXPECT_GT(ft.creation, 0u);
  EXPECT_EQ(FileTimeFromUnix(0, 0), 116444736000000000u);
  // One second before 1601 cannot be expressed in an unsigned count and gives 0 instead of
  // wrapping round.
  EXPECT_EQ(FileTimeFromUnix(-11644473601, 0), 0u);
  EXPECT_FALSE(GetFileTimes(EnginePath(t / "missing").c_str(), &ft));
}

TEST(CopyFile, CopiesAndHonoursFailIfExists) {
  TempFolder t;
  const auto from = t.Write("a.txt", "new");
  const auto to = t.Write("b.txt", "old");
  const std::u16string a = EnginePath(from), b = EnginePath(to);
  SetLastError(0);
  EXPECT_FALSE(CopyFile(a.c_str(), b.c_str(), true));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  // The refused copy has left the target's contents as they were.
  EXPECT_EQ(testing::ReadBytes(to), (std::vector<unsigned char>{'o', 'l', 'd'}));
  EXPECT_TRUE(CopyFile(a.c_str(), b.c_str(), false));
  EXPECT_EQ(testing::ReadBytes(to), (std::vector<unsigned char>{'n', 'e', 'w'}));
  // Copying a file onto itself fails even where overwriting is allowed, and a folder as the source
  // fails too.
  EXPECT_FALSE(CopyFile(a.c_str(), a.c_str(), false));
  EXPECT_FALSE(CopyFile(EnginePath(t / "missing").c_str(), b.c_str(), false));
  EXPECT_FALSE(CopyFile(EnginePath(t.path()).c_str(), EnginePath(t / "c").c_str(), false));
}

TEST(CreateDirectory, CreatesOneLevelAndReportsWhyItCannot) {
  TempFolder t;
  const std::u16string maker = EnginePath(t / "Quorvant");
  EXPECT_TRUE(CreateDirectory(maker.c_str()));
  EXPECT_EQ(GetFileAttributes(maker.c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(CreateDirectory(maker.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Only one level is created: "Ferrolux" does not exist yet, so "V115" has no parent. The same
  // call for "Ferrolux" alone succeeds below.
  EXPECT_FALSE(CreateDirectory((maker + u"/Ferrolux/V115").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(CreateDirectory((maker + u"\\Ferrolux").c_str()));

  const auto file = t.Write("gone.txt");
  EXPECT_TRUE(DeleteFile(EnginePath(file).c_str()));
  EXPECT_FALSE(DeleteFile(EnginePath(file).c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A folder is not deleted by DeleteFile.
  EXPECT_FALSE(DeleteFile(maker.c_str()));
}

TEST(GetUserFolder, FollowsXdgWithHomeAsFallback) {
  // The slash at the end is dropped from the results, here and in XDG_CONFIG_HOME.
  ScopedEnv home("HOME", "/home/engineer/");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/etc/custom/");
    // The XDG rules accept absolute paths only, so a relative one counts as not set and the folder
    // under HOME is used.
    ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(GetUserFolder(UserFolder::Config), u"/etc/custom");
    EXPECT_EQ(GetUserFolder(UserFolder::Data), u"/home/engineer/.local/share");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(GetUserFolder(UserFolder::Config), u"/home/engineer/.config");
    // With neither variable set there is nothing to build a path from, and the result is empty.
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_EQ(GetUserFolder(UserFolder::Config), u"");
  }
}

TEST(GetUserFolder, DocumentsFollowTheUserDirsFileThenTheHomeFolder) {
  TempFolder t;
  const std::string home = (t / "home").string();
  std::filesystem::create_directories(t / "home" / "Papers");
  ScopedEnv homeVar("HOME", home.c_str());
  ScopedEnv config("XDG_CONFIG_HOME", (t / "config").string().c_str());
  EXPECT_EQ(GetUserFolder(UserFolder::Documents), EnginePath(t / "home")) << "no documents folder: the home";
  std::filesystem::create_directories(t / "home" / "Documents");
  EXPECT_EQ(GetUserFolder(UserFolder::Documents), EnginePath(t / "home" / "Documents"));
  std::filesystem::create_directories(t / "config");
  // The first line ends in a carriage return, which must not become part of the path. The second
  // names a folder that does not exist and the third is commented out; both fall back to the
  // Documents folder.
  const struct {
    std::string line;
    std::filesystem::path expected;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\r", t / "home" / "Papers"},
      {"XDG_DOCUMENTS_DIR=\"/nowhere/at/all\"", t / "home" / "Documents"},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", t / "home" / "Documents"},
  };
  for (const auto& c : cases) {
    // The temporary stream replaces the file and closes it at the end of the statement, so the new
    // line is on disk before it is read. The desktop entry in front is there to be passed over.
    std::ofstream(t / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" << c.line << "\n";
    EXPECT_EQ(GetUserFolder(UserFolder::Documents), EnginePath(c.expected)) << c.line;
  }
}

TEST(ProgramFolder, HoldsTheRunningProgram) {
  const std::u16string folder = GetProgramFolder();
  const std::u16string path = GetProgramPath();
  ASSERT_FALSE(folder.empty());
  // The program folder comes without a slash at its end.
  EXPECT_EQ(path.substr(0, folder.size() + 1), folder + u"/");
  // This is the file name of the test program, so renaming its build target breaks the check.
  EXPECT_EQ(path.substr(folder.size() + 1), u"platform_sys_tests");
  EXPECT_EQ(GetCurrentDirectory(), EnginePath(std::filesystem::current_path()));
}

}  // namespace
}  // namespace os
