// The faces every picture is drawn with: the DejaVu files that the project
// installs (fonts-dejavu-core and fonts-dejavu-extra), opened by path. A
// family name a drawing, a chart or a dialog asks for stays a name; the face
// that draws it is one of three DejaVu families picked here from the name and
// the pitch, never what fontconfig substitutes for the name, so a picture is
// the same whichever other fonts a machine has. Header-only: the chart and
// plot libraries, which link nothing of the window layer, use it too.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace os {

enum class FaceKind { Sans, Serif, Mono };

// The folder of the face files, where Debian's packages put them (the build
// checks that every file is there).
inline const char* FaceFolder() { return "/usr/share/fonts/truetype/dejavu"; }

// The family name inside each kind's files.
inline const char* FaceFamily(FaceKind kind) {
  switch (kind) {
    case FaceKind::Serif: return "DejaVu Serif";
    case FaceKind::Mono: return "DejaVu Sans Mono";
    default: return "DejaVu Sans";
  }
}

// The file name (without folder) of one style of a kind.
inline std::string FaceFileName(FaceKind kind, bool bold, bool italic) {
  std::string stem = kind == FaceKind::Serif ? "DejaVuSerif" : kind == FaceKind::Mono ? "DejaVuSansMono" : "DejaVuSans";
  const char* slant = kind == FaceKind::Serif ? "Italic" : "Oblique";
  if (bold && italic) stem += std::string("-Bold") + slant;
  else if (bold) stem += "-Bold";
  else if (italic) stem += std::string("-") + slant;
  return stem + ".ttf";
}

// The full path of one style of a kind.
inline std::string FaceFile(FaceKind kind, bool bold, bool italic) {
  return std::string(FaceFolder()) + "/" + FaceFileName(kind, bold, italic);
}

// The kind that draws a family name: monospaced names (Courier, Consolas,
// "... Mono") and fixed pitch give Mono; a sans name gives Sans; serif names
// (Times, Georgia, "... Serif", "... Roman") and the roman family give Serif;
// anything else Sans. Works on UTF-8 and UTF-16 names alike.
template <typename Char>
FaceKind FaceKindOf(std::basic_string_view<Char> family, bool fixedPitch = false, bool roman = false) {
  std::string name;
  name.reserve(family.size());
  for (const Char c : family) name.push_back(c < 0x80 ? char(std::tolower(static_cast<unsigned char>(c))) : '?');
  const auto has = [&](std::string_view word) { return name.find(word) != std::string::npos; };
  constexpr std::array<std::string_view, 6> mono = {"mono", "courier", "consol", "fixed", "terminal", "typewriter"};
  constexpr std::array<std::string_view, 12> serif = {"serif",    "times",    "roman",      "georgia",
                                                      "garamond", "palatino", "bookman",    "century",
                                                      "cambria",  "antiqua",  "schoolbook", "baskerville"};
  if (std::any_of(mono.begin(), mono.end(), has)) return FaceKind::Mono;
  if (has("sans") || has("arial") || has("helvetica") || has("verdana") || has("tahoma")) return FaceKind::Sans;
  if (std::any_of(serif.begin(), serif.end(), has)) return FaceKind::Serif;
  return fixedPitch ? FaceKind::Mono : roman ? FaceKind::Serif : FaceKind::Sans;
}

}  // namespace os
