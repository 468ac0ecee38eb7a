// The installed TrueType fonts through fontconfig.

#include "sys/fonts.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <tuple>

#include "sys/internal.h"

namespace os {

namespace {

// Asks fontconfig for the installed faces and returns them as a sorted list without duplicates.
// ListTrueTypeFonts loads a configuration, lists six properties of the faces and reads the text
// ones through Text, which gives an empty string for a missing property, so its caller tests for
// empty text. Each fontconfig object sits in a guard that frees it on every way out.
std::u16string Text(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
  return sys::FromUtf8(reinterpret_cast<const char*>(value));
}

}  // namespace

std::vector<InstalledFont> ListTrueTypeFonts() {
  std::vector<InstalledFont> fonts;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return fonts;
  const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> configGuard(config, FcConfigDestroy);
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
  const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_FONTFORMAT, nullptr),
      FcObjectSetDestroy);
  if (!pattern || !objects) return fonts;
  const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
      FcFontList(config, pattern.get(), objects.get()), FcFontSetDestroy);
  if (!set) return fonts;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    if (Text(p, FC_FONTFORMAT) != u"TrueType") continue;
    InstalledFont f;
    f.family = Text(p, FC_FAMILY);
    f.style = Text(p, FC_STYLE);
    f.fullName = Text(p, FC_FULLNAME);
    f.file = Text(p, FC_FILE);
    // A face without a family or a file is left out, but a missing full name is made up below:
    // "DejaVu Sans" and "Bold" give "DejaVu Sans Bold".
    if (f.family.empty() || f.file.empty()) continue;
    if (f.fullName.empty()) f.fullName = f.style.empty() ? f.family : f.family + u" " + f.style;
    int index = 0;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch) f.faceIndex = index;
    struct stat st {};
    // When stat fails the face is still listed, with a size of 0.
    if (::stat(sys::ToUtf8(f.file).c_str(), &st) == 0) f.fileSize = static_cast<std::uint64_t>(st.st_size);
    fonts.push_back(std::move(f));
  }
  const auto key = [](const InstalledFont& f) { return std::tie(f.fullName, f.file, f.faceIndex); };
  std::sort(fonts.begin(), fonts.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  // unique drops only neighbours, so it relies on the sort by the same key just above.
  fonts.erase(std::unique(fonts.begin(), fonts.end(), [&](const auto& a, const auto& b) { return key(a) == key(b); }),
              fonts.end());
  return fonts;
}

}  // namespace os
