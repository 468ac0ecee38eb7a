// The DejaVu faces registered with Qt by file.

#include "gdi/faces_qt.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <array>

#include "sys/faces.h"

namespace os::gdi {

namespace {

// Registers every style of the three kinds once; each kind's family is used
// only when its files gave that exact family.
const std::array<bool, 3>& RegisteredKinds() {
  static const std::array<bool, 3> kinds = [] {
    std::array<bool, 3> ok{};
    for (const FaceKind kind : {FaceKind::Sans, FaceKind::Serif, FaceKind::Mono}) {
      bool all = true;
      for (const bool bold : {false, true}) {
        for (const bool italic : {false, true}) {
          const int id = QFontDatabase::addApplicationFont(QString::fromStdString(FaceFile(kind, bold, italic)));
          all = all && id >= 0 &&
                QFontDatabase::applicationFontFamilies(id).contains(QString::fromLatin1(FaceFamily(kind)));
        }
      }
      ok[static_cast<int>(kind)] = all;
    }
    return ok;
  }();
  return kinds;
}

}  // namespace

QFont PictureFont(std::u16string_view family, bool fixedPitch, bool roman) {
  FaceKind kind = FaceKindOf(family, fixedPitch, roman);
  if (!RegisteredKinds()[static_cast<int>(kind)]) kind = FaceKind::Sans;
  QFont f(QString::fromLatin1(FaceFamily(kind)));
  f.setStyleStrategy(QFont::NoFontMerging);
  return f;
}

}  // namespace os::gdi
