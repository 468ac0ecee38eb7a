// The pictures' faces for Qt (sys/faces.h): the DejaVu files registered with
// Qt by path once, and a QFont on the family a name is drawn with. Qt types
// appear here, so only the layer's .cpp files include it.
#pragma once

#include <QFont>

#include <string_view>

namespace os::gdi {

// A font on the DejaVu family that draws the asked family name, without
// falling back to other fonts for characters the face lacks (they show as
// the face's missing-glyph box), so that no system font enters a picture.
QFont PictureFont(std::u16string_view family, bool fixedPitch = false, bool roman = false);

}  // namespace os::gdi
