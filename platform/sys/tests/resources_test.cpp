// Embedded resources: the resources the build places into this test program
// and into the fixture libraries are found by type and id, strings and
// versions read, bitmaps decoded; damaged resource sections and bitmap
// headers are refused without reading outside what the file holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/headless.h"
#include "core/surface.h"
#include "gdi/dibtable.h"
#include "gdi/gdi.h"
#include "sys/error.h"
#include "sys/files.h"
#include "sys/internal.h"
#include "sys/library.h"
#include "sys/resources.h"
#include "temp_folder.h"

namespace os {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

std::filesystem::path SourceFolder() { return std::filesystem::current_path(); }  // tests run in the source folder

TEST(FindResource, FindsTheFileTheBuildEmbeddedByIdAndType) {
  const std::vector<unsigned char> expected = ReadBytes(SourceFolder() / "tests/fixtures/blob.bin");
  ASSERT_EQ(expected.size(), 13u);
  for (const char16_t* type : {u"BINARY", u"binary", u"Binary"}) {
    const HRSRC r = FindResource(nullptr, 101, type);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(SizeofResource(nullptr, r), 13u);
    const auto* bytes = static_cast<const unsigned char*>(LoadResource(nullptr, r));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 13), expected);
  }
  EXPECT_EQ(FindResourceBytes(GetModuleHandle(nullptr), u"#101", u"BINARY").size(), 13u);
}

TEST(FindResource, ReportsWhatIsMissing) {
  SetLastError(0);
  EXPECT_EQ(FindResource(nullptr, 102, u"BINARY"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(FindResource(nullptr, 101, u"BINARIES"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  EXPECT_EQ(FindResource(nullptr, 101, RT_RCDATA), nullptr);
  EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(0x1234), 101, u"BINARY"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
}

TEST(LoadString, ConvertsTheUtf8TextAndCutsItToTheBuffer) {
  char16_t text[16];
  EXPECT_EQ(LoadString(nullptr, 5, text, 16), 8);
  EXPECT_EQ(std::u16string(text), u"Größe °C");
  EXPECT_EQ(LoadString(nullptr, 5, text, 4), 3);
  EXPECT_EQ(std::u16string(text), u"Grö");
  EXPECT_EQ(LoadString(nullptr, 6, text, 16), 0);
  EXPECT_EQ(text[0], 0);
}

TEST(LoadString, ReadsThePluginMarkerOfALibraryLoadedAsData) {
  const HMODULE plugin = LoadLibraryEx(u"Plugin_SysSample.dll", LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(plugin, nullptr);
  char16_t marker[32];
  EXPECT_EQ(LoadString(plugin, 11, marker, 32), 14);
  EXPECT_EQ(std::u16string(marker), u"DRAFTEL_PLUGIN");
  FreeLibrary(plugin);
}

TEST(LoadBitmap, DecodesTheEmbeddedBitmapTopRowFirst) {
  headless::Session session;
  const HBITMAP bitmap = LoadBitmap(nullptr, 7);
  ASSERT_NE(bitmap, nullptr);
  const std::shared_ptr<Surface> s = GetBitmapSurface(bitmap);
  ASSERT_EQ(s->Width(), 5);
  ASSERT_EQ(s->Height(), 3);
  EXPECT_EQ(s->Get(0, 0), 0xFF0000u);
  EXPECT_EQ(s->Get(1, 0), 0x00FF00u);
  EXPECT_EQ(s->Get(2, 0), 0x0000FFu);
  EXPECT_EQ(s->Get(4, 0), 0x000000u);
  EXPECT_EQ(s->Get(2, 1), 0x808080u);
  EXPECT_EQ(s->Get(0, 2), 0xFFFF00u);
  EXPECT_EQ(s->Get(4, 2), 0x00FFFFu);
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmap(nullptr, 8), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, 101), nullptr);  // the id exists, but not as a bitmap
}

TEST(VersionInfo, OfTheProgramAndOfALibraryFile) {
  VersionInfo program;
  ASSERT_TRUE(GetModuleVersionInfo(nullptr, &program));
  EXPECT_EQ(program.FileVersionMS(), 0x0001000Fu);
  EXPECT_EQ(program.FileVersionLS(), 0x00020007u);
  EXPECT_EQ(program.productVersion[1], 15);
  EXPECT_EQ(program.companyName, u"Quorvant");
  EXPECT_EQ(program.legalCopyright, u"Copyright © Quorvant");
  EXPECT_EQ(program.productName, u"Ferrolux");

  VersionInfo library;
  const std::u16string path = GetProgramFolder() + u"/libFerroSysSample.so";
  ASSERT_TRUE(GetFileVersionInfo(path.c_str(), &library));
  EXPECT_EQ(library.FileVersionMS(), 0x00020003u);
  EXPECT_EQ(library.FileVersionLS(), 0x9C40FFFFu);
  EXPECT_EQ(library.productVersion[2], 0);
  EXPECT_EQ(library.companyName, u"Sample Company");
  EXPECT_EQ(library.fileDescription, u"Sample library");

  const std::u16string plugin = GetProgramFolder() + u"/Plugin_SysSample.so";
  EXPECT_FALSE(GetFileVersionInfo(plugin.c_str(), &library));  // it has none
}

// ---- damaged input ------------------------------------------------------------

// Copies the sample library with some bytes changed and reads it as data.
class DamagedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = ReadBytes(std::filesystem::path(GetProgramFolder()) / "libFerroSysSample.so");
    ASSERT_GT(original_.size(), 64u);
  }

  // The resources found in a damaged copy: string 11 and the version.
  void Read(const std::vector<unsigned char>& bytes) {
    const std::filesystem::path p = folder_ / "libDamaged.so";
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    const HMODULE m = LoadLibraryEx(p.u16string().c_str(), LOAD_LIBRARY_AS_DATAFILE);
    if (!m) return;
    char16_t text[64];
    const int n = LoadString(m, 11, text, 64);
    EXPECT_LE(n, 63);
    for (const HRSRC r : {FindResource(m, 11, RT_STRING), FindResource(m, 1, RT_VERSION)}) {
      if (!r) continue;
      // Whatever is found lies inside the file.
      EXPECT_LE(SizeofResource(m, r), bytes.size());
      const auto* data = static_cast<const unsigned char*>(LoadResource(m, r));
      volatile unsigned sum = 0;
      for (DWORD i = 0; i < SizeofResource(m, r); ++i) sum = sum + data[i];
    }
    VersionInfo v;
    GetModuleVersionInfo(m, &v);
    FreeLibrary(m);
  }

  std::size_t SectionOffset() const {
    for (std::size_t i = 0; i + 4 <= original_.size(); ++i)
      if (std::memcmp(&original_[i], "FRES", 4) == 0) return i;
    return 0;
  }

  TempFolder folder_;
  std::vector<unsigned char> original_;
};

TEST_F(DamagedLibrary, TruncatedFilesAreReadSafely) {
  for (std::size_t length : {std::size_t{0}, std::size_t{10}, std::size_t{63}, std::size_t{64}, original_.size() / 2,
                             original_.size() - 1}) {
    Read(std::vector<unsigned char>(original_.begin(), original_.begin() + static_cast<std::ptrdiff_t>(length)));
  }
}

TEST_F(DamagedLibrary, LyingHeaderFieldsAreRefused) {
  const std::size_t at = SectionOffset();
  ASSERT_GT(at, 0u);
  struct Patch {
    std::size_t offset;
    std::uint32_t value;
  };
  const Patch patches[] = {
      {0x28, 0xFFFFFFF0},      // section headers beyond the file
      {0x3A, 0x0008},          // section header entries too small (low half of the size field)
      {0x3C, 0xFFFF},          // far more sections than the file holds
      {0x3E, 0x7FFF},          // the name table index beyond the sections
      {at + 4, 0xFFFFFFF8},    // an entry larger than the section
      {at + 4, 12},            // an entry smaller than its header
      {at + 16, 0xFFFF},       // names longer than the entry
      {at + 20, 0x7FFFFFFF},   // data beyond the entry
      {at + 24, 0xFFFFFFF0},   // data offset beyond the entry
      {at + 8, 0x12345},       // a type number outside 16 bits
  };
  for (const Patch& p : patches) {
    std::vector<unsigned char> bytes = original_;
    const std::size_t width = (p.offset == 0x3A || p.offset == 0x3C || p.offset == 0x3E) ? 2 : 4;
    std::memcpy(&bytes[p.offset], &p.value, width);
    Read(bytes);
  }
}

TEST_F(DamagedLibrary, RandomByteChangesInTheResourcesAreReadSafely) {
  const std::size_t at = SectionOffset();
  ASSERT_GT(at, 0u);
  std::mt19937 random(17);
  for (int round = 0; round < 200; ++round) {
    std::vector<unsigned char> bytes = original_;
    for (int k = 0; k < 4; ++k) bytes[at + random() % 0xE0] = static_cast<unsigned char>(random());
    Read(bytes);
  }
}

TEST(CheckPackedDib, AcceptsOnlyBlocksThatHoldWhatTheHeaderSays) {
  // A 2 x 2 8-bit DIB with a 4-colour table: 40 + 16 + 2 rows of 4 bytes.
  std::vector<std::uint8_t> good(40 + 16 + 8, 0);
  const auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
  const auto put16 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); };
  put32(good, 0, 40);
  put32(good, 4, 2);
  put32(good, 8, 2);
  put16(good, 12, 1);
  put16(good, 14, 8);
  put32(good, 32, 4);
  const auto ok = sys::CheckPackedDib(good.data(), good.size());
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->bitsOffset, 56u);
  EXPECT_EQ(ok->bitsSize, 8u);

  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
    int width;  // bytes
  };
  const Case cases[] = {
      {"header size below 40", 0, 12, 4},   {"header size huge", 0, 0x7FFFFFFF, 4},
      {"zero width", 4, 0, 4},              {"negative width", 4, 0xFFFFFFFF, 4},
      {"zero height", 8, 0, 4},             {"height INT32_MIN", 8, 0x80000000, 4},
      {"side too long", 4, 20000, 4},       {"bits beyond the block", 8, 3, 4},
      {"unknown depth", 14, 7, 2},          {"RLE compression", 16, 1, 4},
      {"colour table beyond the block", 32, 200, 4},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bad = good;
    if (c.width == 4) put32(bad, c.offset, c.value);
    else put16(bad, c.offset, static_cast<std::uint16_t>(c.value));
    EXPECT_FALSE(sys::CheckPackedDib(bad.data(), bad.size())) << c.what;
  }
  for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(sys::CheckPackedDib(good.data(), n)) << n;
  EXPECT_FALSE(sys::CheckPackedDib(nullptr, 100));
}

TEST(BitmapFromPackedDib, ColourCountsBeyondTheTableAreCappedAtItsSize) {
  // A 2 x 2 8-bit BMP file with a full table: entry i is (i, 0, 255 - i).
  std::vector<std::uint8_t> bmp(14 + 40 + 1024 + 8, 0);
  const auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(10, 14 + 40 + 1024);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  bmp[26] = 1;
  bmp[28] = 8;
  for (int i = 0; i < 256; ++i) {
    bmp[54 + 4 * i] = static_cast<std::uint8_t>(255 - i);  // blue
    bmp[54 + 4 * i + 2] = static_cast<std::uint8_t>(i);    // red
  }
  bmp[14 + 40 + 1024] = 200;  // bottom row, first pixel
  for (std::uint32_t used : {0xFFFFFFFFu, 0x80000000u, 256u, 0u}) {
    put32(46, used);
    ASSERT_TRUE(sys::CheckPackedDib(bmp.data(), bmp.size())) << used;
    HBITMAP b = sys::BitmapFromPackedDib(bmp.data(), bmp.size());
    ASSERT_NE(b, nullptr) << used;
    const std::shared_ptr<Surface> s = GetBitmapSurface(b);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Get(0, 1), 0xC80037u) << used;  // red 200, blue 55
    DeleteObject(b);
  }
  // Without the file header the table is as long as the capped count says.
  put32(46, 0xFFFFFFFFu);
  const std::vector<std::uint8_t> packed(bmp.begin() + 14, bmp.end());
  const auto dib = sys::CheckPackedDib(packed.data(), packed.size());
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->bitsOffset, 40u + 1024u);
}

TEST(BitmapFromPackedDib, MutatedPicturesLoadWithinTheirBlockOrAreRefused) {
  // 5 x 3 pictures of each depth, as BMP files and as packed blocks.
  std::mt19937 random(41);
  for (const int bits : {1, 4, 8, 16, 24, 32}) {
    const int stride = ((5 * bits + 31) / 32) * 4;
    const int colours = bits <= 8 ? 1 << bits : 0;
    std::vector<std::uint8_t> bmp(14 + 40 + 4 * colours + stride * 3, 0x5A);
    const auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(10, 14 + 40 + 4 * colours);
    put32(14, 40);
    put32(18, 5);
    put32(22, 3);
    put32(26, 1 | (bits << 16));
    for (std::size_t at = 30; at < 54; at += 4) put32(at, 0);
    for (const bool file : {true, false}) {
      const std::vector<std::uint8_t> seed(bmp.begin() + (file ? 0 : 14), bmp.end());
      HBITMAP whole = sys::BitmapFromPackedDib(seed.data(), seed.size());
      ASSERT_NE(whole, nullptr) << bits;
      DeleteObject(whole);
      for (int round = 0; round < 150; ++round) {
        std::vector<std::uint8_t> m = seed;
        for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k) {
          const std::size_t at = random() % std::min<std::size_t>(m.size(), 64);
          m[at] = random() & 1 ? static_cast<std::uint8_t>(random()) : 0xFF;
        }
        if (round % 5 == 0) m.resize(random() % m.size());
        // An exact copy: the sanitizer sees any read past the block.
        const std::vector<std::uint8_t> exact(m);
        HBITMAP b = sys::BitmapFromPackedDib(exact.data(), exact.size());
        if (!b) continue;
        const std::shared_ptr<Surface> s = GetBitmapSurface(b);
        ASSERT_TRUE(s);
        EXPECT_LE(static_cast<std::uint64_t>(s->Width()) * static_cast<std::uint64_t>(s->Height()) * bits / 8,
                  exact.size());
        DeleteObject(b);
      }
    }
  }
}

}  // namespace
}  // namespace os
