// The clipboard: registered formats, the open/empty/set/close protocol,
// text made from either text format, and the same contents through the
// desktop's clipboard under the Qt back-end.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <string>
#include <vector>

#include "core/os.h"
#include "gdi/gdi.h"
#include "sys/clipboard.h"
#include "sys/error.h"

namespace os {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Replaces the clipboard's contents with the given formats.
void Put(const std::vector<std::pair<UINT, Bytes>>& formats) {
  // An ASSERT in a helper leaves only the helper, so a failure here marks the test as failed while
  // the calling test runs on. The order matters: SetClipboardData refuses data until the clipboard
  // has been opened and then emptied. An empty list of formats leaves the clipboard empty.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  for (const auto& [format, bytes] : formats) ASSERT_TRUE(SetClipboardData(format, bytes.data(), bytes.size()));
  ASSERT_TRUE(CloseClipboard());
}

// No value means either that the clipboard could not be opened or that it holds nothing in this
// format. It is not emptied here, so several formats can be taken one after the other.
std::optional<Bytes> Take(UINT format) {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<Bytes> b = GetClipboardData(format);
  CloseClipboard();
  return b;
}

// CF_UNICODETEXT data carries its terminator, hence the two extra zero bytes: the 5 units of
// "Größe" become 12 bytes.
Bytes Unicode(const std::u16string& s) {
  Bytes b(2 * s.size() + 2, 0);
  std::memcpy(b.data(), s.data(), 2 * s.size());
  return b;
}

// A 2 x 2 24-bit bottom-up packed DIB: red, green on top; blue, white below.
Bytes SmallDib() {
  BITMAPINFOHEADER h;
  h.biWidth = 2;
  h.biHeight = 2;
  h.biBitCount = 24;
  // A row of 2 pixels takes 6 bytes and is padded to a multiple of 4, so 8 bytes a row and 16 for
  // both.
  h.biSizeImage = 16;
  Bytes b(sizeof h + 16, 0);
  std::memcpy(b.data(), &h, sizeof h);
  // The bottom row comes first and each pixel is stored blue, green, red: 255,0,0 is blue and
  // 255,255,255 white, then two bytes of padding; 0,0,255 is red and 0,255,0 green, then padding
  // again.
  const std::uint8_t rows[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  std::memcpy(b.data() + sizeof h, rows, sizeof rows);
  return b;
}

// Zero bytes in the middle and a 0xFF show that the data is kept by its size and not as text,
// which would end at the first zero.
const Bytes kEntities = {'D', 'R', 'D', '0', '1', '5', '7', 0, 0, 0, 0xFF, 1, 2};
const Bytes kPolylines = {2, 0, 0, 0, 1, 0, 0, 0};

// Runs each TEST_P once per back-end. SetUp starts the back-end before it touches the clipboard,
// and TearDown clears the clipboard while the back-end is still up.
class ClipboardTest : public ::testing::TestWithParam<BackendKind> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Initialize(GetParam()));
    drafts = RegisterClipboardFormat(u"CF_DRAFTEL3");
    lines = RegisterClipboardFormat(u"CF_DRPLINES");
    // Under Qt the clipboard is the desktop's and may hold something from elsewhere, so each test
    // begins by emptying it.
    Put({});
  }
  void TearDown() override {
    // Opening fails if a test stopped with the clipboard open; the clearing is then skipped and
    // the shutdown still takes place.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    Shutdown();
  }
  UINT drafts = 0, lines = 0;
};

// Registering needs no back-end, so this test runs without Initialize. Names are compared ignoring
// case, and registered numbers start at 0xC000.
TEST(ClipboardFormats, RegisteredNamesKeepTheirNumbers) {
  const UINT a = RegisterClipboardFormat(u"CF_DRAFTEL3");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat(u"cf_draftel3"), a);
  const UINT b = RegisterClipboardFormat(u"CF_DRPLINES");
  EXPECT_NE(b, a);
  char16_t name[8];
  // A buffer of 8 holds 7 units and the terminator, so the name is cut to "CF_DRAF"; the count
  // returned leaves the terminator out.
  EXPECT_EQ(GetClipboardFormatName(a, name, 8), 7);
  EXPECT_EQ(std::u16string(name), u"CF_DRAF");
  // A predefined format has no registered name and gives 0.
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, 8), 0);
  EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
  EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);
}

TEST_P(ClipboardTest, EngineFormatsRoundTripWithTheirSizes) {
  Put({{drafts, kEntities}, {lines, kPolylines}});
  EXPECT_TRUE(IsClipboardFormatAvailable(drafts));
  EXPECT_TRUE(IsClipboardFormatAvailable(lines));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(Take(drafts), kEntities);
  EXPECT_EQ(Take(lines), kPolylines);

  // A new copy replaces everything.
  Put({{lines, Bytes{9}}});
  // The second Put empties the clipboard before it sets its one format, so the format that was not
  // set again is gone.
  EXPECT_FALSE(IsClipboardFormatAvailable(drafts));
  EXPECT_EQ(Take(lines), Bytes{9});
}

TEST_P(ClipboardTest, EitherTextFormatGivesTheOther) {
  Put({{CF_UNICODETEXT, Unicode(u"Träger €5")}});
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  const std::optional<Bytes> ansi = Take(CF_TEXT);
  ASSERT_TRUE(ansi);
  // In Windows-1252 ä is E4 and € is 80. The literal is split before the 5 because a hex escape
  // would otherwise take that digit in as well. The made text includes its terminator: 9
  // characters give 10 bytes.
  EXPECT_EQ(std::string(ansi->begin(), ansi->end()), std::string("Tr\xE4ger \x80" "5") + '\0');

  const std::string latin = "Gr\xF6\xDF" "e";
  Put({{CF_TEXT, Bytes(latin.begin(), latin.end() + 1)}});
  EXPECT_EQ(Take(CF_UNICODETEXT), Unicode(u"Größe"));
  EXPECT_FALSE(IsClipboardFormatAvailable(drafts));
}

TEST_P(ClipboardTest, FollowsTheOpenEmptySetCloseProtocol) {
  SetLastError(0);
  // Nothing has opened the clipboard yet, so each call of the protocol has to fail, closing
  // included.
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(SetClipboardData(drafts, kEntities.data(), kEntities.size()));
  EXPECT_FALSE(GetClipboardData(drafts));
  EXPECT_FALSE(CloseClipboard());

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // already open
  // Opening alone gives the right to read but not to set; EmptyClipboard must come first.
  EXPECT_FALSE(SetClipboardData(drafts, kEntities.data(), kEntities.size()));  // not emptied
  EXPECT_TRUE(EmptyClipboard());
  // 0x7777 lies below the registered range and is no predefined format. The refusal does not undo
  // the emptying, since the next call succeeds.
  EXPECT_FALSE(SetClipboardData(0x7777, kEntities.data(), kEntities.size()));  // not a format
  EXPECT_TRUE(SetClipboardData(drafts, kEntities.data(), kEntities.size()));
  EXPECT_EQ(GetClipboardData(drafts), kEntities);  // seen by the opener before closing
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(Take(drafts), kEntities);
}

TEST_P(ClipboardTest, ADestroyedOwnerDoesNotKeepTheClipboardOpen) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"ClipOwner";
  RegisterClass(&wc);
  const HWND owner = CreateWindowEx(0, u"ClipOwner", u"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_FALSE(OpenClipboard(nullptr));
  // Destroying the window that opened the clipboard releases it without a call of CloseClipboard;
  // otherwise the next open would fail as the one above did.
  DestroyWindow(owner);
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
}

TEST_P(ClipboardTest, PicturesTravelAsPackedDibs) {
  Put({{CF_DIB, SmallDib()}});
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  const std::optional<Bytes> dib = Take(CF_DIB);
  ASSERT_TRUE(dib);
  // The size is checked first because the comparison at the end reads 16 bytes behind the header
  // without a bound of its own.
  ASSERT_GE(dib->size(), sizeof(BITMAPINFOHEADER) + 16);
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib->data(), sizeof h);
  EXPECT_EQ(h.biWidth, 2);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biBitCount, 24);
  const Bytes expected = SmallDib();
  // A 24-bit DIB has no colour table, so its pixels start right after the 40-byte header. Only the
  // pixels are compared here, as other header fields may differ after the trip.
  EXPECT_TRUE(std::equal(expected.begin() + 40, expected.end(), dib->begin() + 40));
}

INSTANTIATE_TEST_SUITE_P(Backends, ClipboardTest, ::testing::Values(BackendKind::Headless, BackendKind::Qt),
                         [](const auto& info) { return info.param == BackendKind::Qt ? "Qt" : "Headless"; });

// Looks at Qt's own clipboard object from outside the os functions, so it runs with the Qt
// back-end alone and does its own setup and shutdown.
TEST(QtClipboard, IsTheDesktopsClipboard) {
  ASSERT_TRUE(Initialize(BackendKind::Qt));
  const UINT drafts = RegisterClipboardFormat(u"CF_DRAFTEL3");
  Put({{drafts, kEntities}, {CF_UNICODETEXT, Unicode(u"line 1")}});
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->text(), QStringLiteral("line 1"));
  // A registered format travels under a MIME type made of a fixed prefix and its name in lower
  // case.
  const QByteArray data = mime->data(QStringLiteral("application/x-ferrolux.cf_draftel3"));
  EXPECT_EQ(Bytes(data.begin(), data.end()), kEntities);

  // What another program puts there is read back.
  QImage image(3, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(10, 20, 30));
  image.setPixel(1, 0, qRgb(40, 50, 60));
  image.setPixel(2, 0, qRgb(70, 80, 90));
  QGuiApplication::clipboard()->setImage(image);
  EXPECT_FALSE(IsClipboardFormatAvailable(drafts));
  const std::optional<Bytes> dib = Take(CF_DIB);
  ASSERT_TRUE(dib);
  // Three pixels take 9 bytes, padded to 12, behind a 40-byte header.
  ASSERT_EQ(dib->size(), 40u + 12u);
  // The colours come back as blue, green, red, so 10,20,30 is stored as 30,20,10. The three
  // padding bytes are left out of the comparison.
  EXPECT_EQ(Bytes(dib->begin() + 40, dib->begin() + 49), (Bytes{30, 20, 10, 60, 50, 40, 90, 80, 70}));

  // A damaged picture does not reach the desktop.
  Bytes broken = SmallDib();
  // Keeps the 40-byte header and 4 of the 16 pixel bytes that it announces.
  broken.resize(44);
  // Put expects each call to succeed, so the damaged picture is accepted when set and is missing
  // only when the format is asked for.
  Put({{CF_DIB, broken}});
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  Put({});
  Shutdown();
}

}  // namespace
}  // namespace os
