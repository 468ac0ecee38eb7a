// The installed TrueType fonts, from fontconfig: what the engine's font
// catalogue lists where Windows keeps its registry font list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace os {

struct InstalledFont {
  std::u16string family;    // "DejaVu Sans"
  std::u16string style;     // "Bold Oblique"
  std::u16string fullName;  // "DejaVu Sans Bold Oblique"
  std::u16string file;      // the font file's full path
  int faceIndex = 0;        // the face inside a collection (.ttc)
  std::uint64_t fileSize = 0;
};

// TrueType faces (fontconfig's format "TrueType"), sorted by full name, then
// file; each face once.
std::vector<InstalledFont> ListTrueTypeFonts();

}  // namespace os
