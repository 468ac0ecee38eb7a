// Dynamic libraries: Windows names mapped to Linux files, libraries built by
// the tests opened by those names with their functions called, missing
// libraries and functions reported, reference counts, and libraries opened
// as data only (their code does not run).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <random>

#include "sys/error.h"
#include "sys/files.h"
#include "sys/library.h"
#include "sys/resources.h"
#include "temp_folder.h"

namespace os {
namespace {

using AddFunction = int (*)(int, int);

TEST(MapLibraryName, FollowsTheLinuxNamingOfEachKindOfLibrary) {
  // A .dll or .ocx ending, in any case, becomes .so, and a name without an ending gets one. "lib"
  // is put in front unless the name starts with "lib" or, ignoring case, "Plugin_". Backslashes
  // turn into slashes while the drive letter stays. Names that end in .so, carry a version after
  // it or have another ending are left alone.
  const struct {
    const char16_t* windows;
    const char16_t* linux;
  } cases[] = {
      {u"NCSEcw.dll", u"libNCSEcw.so"},
      {u"TWAIN_32.DLL", u"libTWAIN_32.so"},
      {u"hhctrl.ocx", u"libhhctrl.so"},
      {u"Plugin_Dxf.dll", u"Plugin_Dxf.so"},
      {u"plugin_dxf.DLL", u"plugin_dxf.so"},
      {u"C:\\Draftel\\tisgrabber_x64.dll", u"C:/Draftel/libtisgrabber_x64.so"},
      {u"/opt/draftel/NCSEcw.dll", u"/opt/draftel/libNCSEcw.so"},
      {u"libfreeimage.dll", u"libfreeimage.so"},
      {u"NCSEcw", u"libNCSEcw.so"},
      {u"libz.so.1", u"libz.so.1"},
      {u"/usr/lib/x.so", u"/usr/lib/x.so"},
      {u"readme.txt", u"readme.txt"},
  };
  // The length of the Windows name is printed to tell which case failed.
  for (const auto& c : cases) EXPECT_EQ(MapLibraryName(c.windows), c.linux) << std::u16string(c.windows).size();
}

TEST(LoadLibrary, OpensALibraryBuiltByTheTestsByItsWindowsNameAndCallsIt) {
  // No folder is given, yet the library is found beside the program, as the path check below
  // shows.
  const HMODULE module = LoadLibrary(u"FerroSysSample.dll");
  ASSERT_NE(module, nullptr);
  const auto add = GetProcAddressAs<AddFunction>(module, "ferro_sample_add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(40, 2), 42);
  EXPECT_EQ(GetModuleHandle(u"FerroSysSample.dll"), module);
  EXPECT_EQ(GetModuleFilePath(module), GetProgramFolder() + u"/libFerroSysSample.so");
  // An address inside the library's code leads back to the same handle.
  EXPECT_EQ(GetModuleHandleFromAddress(reinterpret_cast<const void*>(add)), module);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(LoadLibrary, ReportsAMissingFunctionAsMissing) {
  const HMODULE module = LoadLibrary(u"FerroSysSample.dll");
  ASSERT_NE(module, nullptr);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(module, "ferro_sample_subtract"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // Functions of the libraries it depends on are not its own.
  EXPECT_EQ(GetProcAddress(module, "malloc"), nullptr);
  EXPECT_EQ(GetProcAddress(module, ""), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(LoadLibrary, ReportsAMissingLibrary) {
  SetLastError(0);
  // Relies on no libNCSEcw.so being installed on the machine that runs the tests.
  EXPECT_EQ(LoadLibrary(u"NCSEcw.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(LoadLibrary(u""), nullptr);
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(LoadLibrary, KeepsTheLibraryUntilEveryLoadIsFreedAndNeverReusesAHandle) {
  const HMODULE first = LoadLibrary(u"FerroSysSample.dll");
  // Both spellings map to libFerroSysSample.so, so the second load returns the same handle and
  // raises its count to 2.
  const HMODULE second = LoadLibrary(u"FerroSysSample");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(FreeLibrary(first));
  // One load is still held after the first free, so the handle and its functions must go on
  // working.
  const auto add = GetProcAddressAs<AddFunction>(first, "ferro_sample_add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(1, 2), 3);
  EXPECT_TRUE(FreeLibrary(first));
  // The count has reached 0 with the second free; from here on the handle is refused instead of
  // being passed on.
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetProcAddress(first, "ferro_sample_add"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  const HMODULE again = LoadLibrary(u"FerroSysSample.dll");
  // A new load gets a new handle, so an old one kept by mistake cannot reach the library loaded
  // later.
  EXPECT_NE(again, first);
  EXPECT_TRUE(FreeLibrary(again));
}

TEST(LoadLibrary, AsDataFileReadsResourcesWithoutRunningTheLibrarysCode) {
  // The sample library sets this variable when its code runs. It is cleared first because another
  // test in the same process may have loaded the library before.
  unsetenv("FERRO_SYS_SAMPLE_LOADED");
  const HMODULE data = LoadLibraryEx(u"FerroSysSample.dll", LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::getenv("FERRO_SYS_SAMPLE_LOADED"), nullptr);
  char16_t text[32];
  // The count is that of "sample library", 14 units without the terminator.
  EXPECT_EQ(LoadString(data, 11, text, 32), 14);
  EXPECT_EQ(std::u16string(text), u"sample library");
  // A data-only module has no callable functions, though its file does export this one.
  EXPECT_EQ(GetProcAddress(data, "ferro_sample_add"), nullptr);
  EXPECT_EQ(GetModuleHandle(u"FerroSysSample.dll"), nullptr);  // not loaded as code
  EXPECT_TRUE(FreeLibrary(data));

  const HMODULE code = LoadLibrary(u"FerroSysSample.dll");
  ASSERT_NE(code, nullptr);
  // The counterpart to the check above: a real load does set the variable, so its absence after
  // the data-only load means something.
  EXPECT_NE(std::getenv("FERRO_SYS_SAMPLE_LOADED"), nullptr);
  EXPECT_TRUE(FreeLibrary(code));
}

TEST(LoadLibrary, AsDataFileRefusesFilesThatAreNotLibraries) {
  // A text file that CTest leaves beside the test program. It exists, so the error is about its
  // format and not about a missing module.
  const std::u16string self = GetProgramFolder() + u"/CTestTestfile.cmake";
  SetLastError(0);
  EXPECT_EQ(LoadLibraryEx(self.c_str(), LOAD_LIBRARY_AS_DATAFILE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  EXPECT_EQ(LoadLibraryEx(u"NoSuchLibrary.dll", LOAD_LIBRARY_AS_IMAGE_RESOURCE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// The bytes of a library held in memory make a data-only module; bytes that
// are no library, cut ones among them, give none.
TEST(LoadLibraryFromBytes, ReadsTheResourcesOfBytesInMemory) {
  std::ifstream in(std::filesystem::path(GetProgramFolder()) / "libFerroSysSample.so", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  unsetenv("FERRO_SYS_SAMPLE_LOADED");
  // The name is just a label for the module and no file of that name is opened; GetModuleFilePath
  // returns it unchanged.
  const HMODULE data = LoadLibraryFromBytes(bytes, u"QVData11.dt1");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::getenv("FERRO_SYS_SAMPLE_LOADED"), nullptr);
  char16_t text[32];
  EXPECT_EQ(LoadString(data, 11, text, 32), 14);
  EXPECT_EQ(std::u16string(text), u"sample library");
  EXPECT_EQ(GetModuleFilePath(data), u"QVData11.dt1");
  EXPECT_EQ(GetProcAddress(data, "ferro_sample_add"), nullptr);
  EXPECT_TRUE(FreeLibrary(data));

  const std::vector<std::uint8_t> text_bytes = {'n', 'o', ' ', 'E', 'L', 'F'};
  // The first half still starts with a valid ELF header, so checking the start of the bytes is not
  // enough to refuse it.
  const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
  for (const auto& bad : {text_bytes, cut}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryFromBytes(bad, u"bad"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  }
  // No bytes at all is an error of the caller, reported differently from bytes in the wrong
  // format.
  EXPECT_EQ(LoadLibraryFromBytes({}, u"none"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(ReadLibraryData, ReadsAnExportedObjectFromTheFileWithoutLoadingIt) {
  const std::u16string plugin = GetProgramFolder() + u"/Plugin_SysSample.so";
  const std::u16string sample = GetProgramFolder() + u"/libFerroSysSample.so";
  unsetenv("FERRO_SYS_SAMPLE_LOADED");
  std::string marker;
  // The last argument is an upper limit: the object has 15 bytes, fewer than 31, and is returned
  // whole. With a limit of 5 below, it is cut.
  ASSERT_TRUE(ReadLibraryData(plugin.c_str(), "DrPlug_Marker", &marker, 31));
  EXPECT_EQ(marker, std::string("DRAFTEL_PLUGIN", 15));  // the object's bytes, its terminator too
  ASSERT_TRUE(ReadLibraryData(plugin.c_str(), "DrPlug_Marker", &marker, 5));
  EXPECT_EQ(marker, "DRAFT");
  // Reading the object must not leave the plugin loaded as a module.
  EXPECT_EQ(GetModuleHandle(u"Plugin_SysSample.dll"), nullptr);

  // A function is no data object; a library without the object; a file that is no library.
  EXPECT_FALSE(ReadLibraryData(plugin.c_str(), "DrPlug_CountIfaces", &marker, 31));
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_FALSE(ReadLibraryData(sample.c_str(), "DrPlug_Marker", &marker, 31));
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(std::getenv("FERRO_SYS_SAMPLE_LOADED"), nullptr);
  const std::u16string notLibrary = GetProgramFolder() + u"/CTestTestfile.cmake";
  EXPECT_FALSE(ReadLibraryData(notLibrary.c_str(), "DrPlug_Marker", &marker, 31));
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
}

TEST(ReadLibraryData, DamagedCopiesFailOrReadWithinTheFile) {
  const std::vector<unsigned char> bytes = testing::ReadBytes(
      std::filesystem::path(GetProgramFolder() + u"/Plugin_SysSample.so"));
  // The rounds below overwrite bytes at offsets 0 to 63, the size of a 64-bit ELF header, so the
  // file must be longer than that.
  ASSERT_GT(bytes.size(), 64u);
  testing::TempFolder folder;
  // A fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 rng(11);
  std::string marker;
  for (int round = 0; round < 300; ++round) {
    std::vector<unsigned char> copy = bytes;
    // Every third round cuts the file to a random length, from 0 up to one byte less than the
    // whole.
    if (round % 3 == 0) {
      copy.resize(rng() % copy.size());
    } else {
      // The ELF header and, at the end of the file, the section headers.
      for (int k = 0; k < 4; ++k) {
        // Picks the header or the last 4096 bytes with equal chance. The limit by the file's size
        // keeps the offset from going below 0 in a short file.
        const std::size_t at = rng() % 2 ? rng() % 64 : copy.size() - 1 - rng() % std::min<std::size_t>(copy.size(), 4096);
        copy[at] = static_cast<unsigned char>(rng());
      }
    }
    const std::filesystem::path p = folder.Write("damaged.so", std::string(copy.begin(), copy.end()));
    // Either result is accepted, since the damage may miss what is read. The test is that the
    // reader gets through without a crash and keeps to the limit.
    if (ReadLibraryData(p.u16string().c_str(), "DrPlug_Marker", &marker, 31)) {
      EXPECT_LE(marker.size(), 31u);
    }
  }
}

TEST(DynamicLibrary, BindsTheFunctionsItFindsAndListsTheOthers) {
  DynamicLibrary plugin(u"Plugin_SysSample.dll");
  ASSERT_TRUE(plugin.IsOpen());
  const auto count = plugin.Bind<int (*)()>("DrPlug_CountIfaces");
  // The plugin lacks this function: Bind returns null and notes the name, so a caller can bind
  // everything first and ask for the gaps afterwards.
  const auto import = plugin.Bind<int (*)()>("DrPlug_Import");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(import, nullptr);
  EXPECT_EQ(plugin.Missing(), std::vector<std::string>{"DrPlug_Import"});

  DynamicLibrary moved = std::move(plugin);
  // Moving hands the library over, so the source must count as closed.
  EXPECT_FALSE(plugin.IsOpen());
  EXPECT_TRUE(moved.IsOpen());

  DynamicLibrary absent(u"TWAIN_32.DLL");
  EXPECT_FALSE(absent.IsOpen());
  // Binding on a library that did not open is allowed; it gives null and still lists the name as
  // missing.
  EXPECT_EQ(absent.Bind<int (*)()>("DSM_Entry"), nullptr);
  EXPECT_EQ(absent.Missing().size(), 1u);
}

TEST(GetModuleFileName, GivesTheProgramAndCutsToTheBuffer) {
  char16_t buffer[8];
  const std::u16string program = GetProgramPath();
  ASSERT_GT(program.size(), 8u);
  // A cut path returns the buffer's size, 8, although 7 units and the terminator are written.
  EXPECT_EQ(GetModuleFileName(nullptr, buffer, 8), 8u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), program.substr(0, 7));
  EXPECT_EQ(GetModuleFilePath(GetModuleHandle(nullptr)), program);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(program)));
  // Static, so that the object lies in the program's own image; an address on the stack would
  // belong to no module.
  static const int local = 0;
  EXPECT_EQ(GetModuleHandleFromAddress(&local), GetModuleHandle(nullptr));
}

}  // namespace
}  // namespace os
