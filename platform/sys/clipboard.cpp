// The clipboard: one in-process store for the headless back-end, QClipboard
// under the Qt back-end, and the open/empty/set/close protocol over both.

#include "sys/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "core/platform.h"
#include "core/surface.h"
#include "core/window.h"
#include "gdi/gdi.h"
#include "sys/codepage.h"
#include "sys/error.h"
#include "sys/internal.h"

namespace os {

using namespace sys;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Contents = std::map<UINT, Bytes>;

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

struct ClipboardState {
  std::vector<std::u16string> names;  // format kFirstRegistered + i
  bool open = false;
  HWND owner = nullptr;
  bool emptied = false;  // by the current opening: `pending` replaces the contents at close
  Contents pending;
  Contents headless;  // the contents without a desktop
};

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

bool IsRegistered(UINT format) {
  return format >= kFirstRegistered && format - kFirstRegistered < State().names.size();
}
bool IsKnown(UINT format) {
  return format == CF_TEXT || format == CF_UNICODETEXT || format == CF_DIB || IsRegistered(format);
}

bool UseQt() { return ActiveBackend() == BackendKind::Qt && QGuiApplication::clipboard(); }

QString MimeOf(UINT format) {
  std::u16string name = State().names[format - kFirstRegistered];
  for (char16_t& c : name) c = AsciiLower(c);
  QString mime = QStringLiteral("application/x-ferrolux.");
  for (const char16_t c : name) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.';
    mime += plain ? QString(QChar(c)) : QStringLiteral("%%%1").arg(static_cast<unsigned>(c), 4, 16, QChar('0'));
  }
  return mime;
}

// ---- text --------------------------------------------------------------------

std::u16string TextFromUnicode(const Bytes& b) {
  std::u16string s;
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
    const auto c = static_cast<char16_t>(b[i] | (b[i + 1] << 8));
    if (!c) break;
    s += c;
  }
  return s;
}

std::u16string TextFromAnsi(const Bytes& b) {
  const std::size_t n = std::find(b.begin(), b.end(), 0) - b.begin();
  if (n == 0) return {};
  std::u16string s(n, u'\0');
  MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(b.data()), static_cast<int>(n), s.data(),
                      static_cast<int>(n));
  return s;
}

Bytes UnicodeBytes(const std::u16string& s) {
  Bytes b;
  b.reserve(2 * s.size() + 2);
  for (const char16_t c : s) {
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

Bytes AnsiBytes(const std::u16string& s) {
  Bytes b(s.size() + 1, 0);
  if (!s.empty())
    WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()), reinterpret_cast<char*>(b.data()),
                        static_cast<int>(s.size()), nullptr, nullptr);
  b.resize(std::find(b.begin(), b.end(), 0) - b.begin() + 1);
  return b;
}

// ---- pictures ------------------------------------------------------------------

QImage ImageFromDib(const Bytes& dib) {
  const HBITMAP bitmap = BitmapFromPackedDib(dib.data(), dib.size());
  if (!bitmap) return {};
  const std::shared_ptr<Surface> s = GetBitmapSurface(bitmap);
  QImage image;
  if (s) {
    image = QImage(s->Width(), s->Height(), QImage::Format_RGB32);
    for (int y = 0; y < s->Height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < s->Width(); ++x) line[x] = 0xFF000000u | s->Get(x, y);
    }
  }
  DeleteObject(bitmap);
  return image;
}

// A 24-bit bottom-up packed DIB of an image.
std::optional<Bytes> DibFromImage(const QImage& source) {
  if (source.isNull() || !Surface::SizeAllowed(source.width(), source.height())) return std::nullopt;
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  const auto stride = static_cast<std::size_t>(Surface::StrideFor(w, 24));
  BITMAPINFOHEADER header;
  header.biWidth = w;
  header.biHeight = h;
  header.biBitCount = 24;
  header.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(h));
  header.biXPelsPerMeter = std::max(0, image.dotsPerMeterX());
  header.biYPelsPerMeter = std::max(0, image.dotsPerMeterY());
  Bytes out(sizeof header + header.biSizeImage, 0);
  std::memcpy(out.data(), &header, sizeof header);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
    std::uint8_t* row = out.data() + sizeof header + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < w; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(qBlue(line[x]));
      row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
      row[3 * x + 2] = static_cast<std::uint8_t>(qRed(line[x]));
    }
  }
  return out;
}

// ---- the contents, on either back-end ------------------------------------------------

std::optional<Bytes> Read(UINT format) {
  ClipboardState& st = State();
  if (st.open && st.emptied) {
    const auto it = st.pending.find(format);
    if (it == st.pending.end()) return std::nullopt;
    return it->second;
  }
  if (!UseQt()) {
    const auto it = st.headless.find(format);
    if (it == st.headless.end()) return std::nullopt;
    return it->second;
  }
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime) return std::nullopt;
  switch (format) {
    case CF_UNICODETEXT:
      if (!mime->hasText()) return std::nullopt;
      return UnicodeBytes(mime->text().toStdU16String());
    case CF_TEXT:
      if (!mime->hasText()) return std::nullopt;
      return AnsiBytes(mime->text().toStdU16String());
    case CF_DIB:
      if (!mime->hasImage()) return std::nullopt;
      return DibFromImage(qvariant_cast<QImage>(mime->imageData()));
    default: {
      const QString type = MimeOf(format);
      if (!mime->hasFormat(type)) return std::nullopt;
      const QByteArray data = mime->data(type);
      return Bytes(data.begin(), data.end());
    }
  }
}

void Publish(const Contents& contents) {
  if (!UseQt()) {
    State().headless = contents;
    return;
  }
  if (contents.empty()) {
    QGuiApplication::clipboard()->clear();
    return;
  }
  auto* mime = new QMimeData;
  for (const auto& [format, bytes] : contents) {
    if (format == CF_UNICODETEXT) {
      mime->setText(QString::fromStdU16String(TextFromUnicode(bytes)));
    } else if (format == CF_TEXT) {
      if (!contents.count(CF_UNICODETEXT)) mime->setText(QString::fromStdU16String(TextFromAnsi(bytes)));
    } else if (format == CF_DIB) {
      const QImage image = ImageFromDib(bytes);
      if (!image.isNull()) mime->setImageData(image);
    } else {
      mime->setData(MimeOf(format), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size())));
    }
  }
  QGuiApplication::clipboard()->setMimeData(mime);
}

bool Present(UINT format) {
  ClipboardState& st = State();
  if (!(st.open && st.emptied) && UseQt()) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return false;
    if (format == CF_TEXT || format == CF_UNICODETEXT) return mime->hasText();
    if (format == CF_DIB) return mime->hasImage();
    return IsRegistered(format) && mime->hasFormat(MimeOf(format));
  }
  return Read(format).has_value();
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return false;
}

}  // namespace

UINT RegisterClipboardFormat(const char16_t* name) {
  if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
  std::vector<std::u16string>& names = State().names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (EqualsIgnoringAsciiCase(names[i], name)) return kFirstRegistered + static_cast<UINT>(i);
  if (names.size() > kLastRegistered - kFirstRegistered) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  names.emplace_back(name);
  return kFirstRegistered + static_cast<UINT>(names.size() - 1);
}

int GetClipboardFormatName(UINT format, char16_t* buffer, int maxCount) {
  if (!IsRegistered(format) || !buffer || maxCount <= 0) return Fail(ERROR_INVALID_PARAMETER);
  const std::u16string& name = State().names[format - kFirstRegistered];
  const std::size_t n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(maxCount) - 1);
  std::copy_n(name.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

BOOL OpenClipboard(HWND owner) {
  ClipboardState& st = State();
  if (st.open && !(st.owner && !IsWindow(st.owner))) return Fail(ERROR_ACCESS_DENIED);
  st.open = true;
  st.owner = owner;
  st.emptied = false;
  st.pending.clear();
  return true;
}

BOOL CloseClipboard() {
  ClipboardState& st = State();
  if (!st.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN);
  if (st.emptied) Publish(st.pending);
  st.open = false;
  st.owner = nullptr;
  st.emptied = false;
  st.pending.clear();
  return true;
}

BOOL EmptyClipboard() {
  ClipboardState& st = State();
  if (!st.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN);
  st.emptied = true;
  st.pending.clear();
  return true;
}

BOOL SetClipboardData(UINT format, const void* data, std::size_t size) {
  ClipboardState& st = State();
  if (!st.open || !st.emptied) return Fail(ERROR_CLIPBOARD_NOT_OPEN);
  if (!IsKnown(format) || (!data && size)) return Fail(ERROR_INVALID_PARAMETER);
  const auto* p = static_cast<const std::uint8_t*>(data);
  st.pending[format] = Bytes(p, p + size);
  return true;
}

std::optional<std::vector<std::uint8_t>> GetClipboardData(UINT format) {
  if (!State().open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return std::nullopt;
  }
  if (!IsKnown(format)) return std::nullopt;
  if (std::optional<Bytes> b = Read(format)) return b;
  if (format == CF_TEXT) {
    if (const std::optional<Bytes> u = Read(CF_UNICODETEXT)) return AnsiBytes(TextFromUnicode(*u));
  } else if (format == CF_UNICODETEXT) {
    if (const std::optional<Bytes> a = Read(CF_TEXT)) return UnicodeBytes(TextFromAnsi(*a));
  }
  return std::nullopt;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (!IsKnown(format)) return false;
  if (Present(format)) return true;
  if (format == CF_TEXT) return Present(CF_UNICODETEXT);
  if (format == CF_UNICODETEXT) return Present(CF_TEXT);
  return false;
}

}  // namespace os
