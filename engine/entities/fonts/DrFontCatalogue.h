// DrFontCatalogue: the engine's fonts. It keeps the table of loaded stroke
// fonts (the built-in ones first; slot 0 is the fallback of every lookup), the
// catalogue of available fonts (.drf files of the fonts folder and the
// installed TrueType fonts) and the replacement map read from an .fmp file.
//
// Map file: Windows-1252 text, one "font;replacement" per line; an empty line
// ends the map.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/CWvList.h"
#include "base/CWvObject.h"
#include "entities/fonts/CWvFont.h"

class DrAvaFont : public CWvObject {
public:
    static constexpr uint16_t kTag = 11277;
    DrAvaFont(uint64_t id, int32_t kind, std::u16string fontName, std::u16string fileName,
              int32_t fileSize)
        : CWvObject(id, 0, kTag), m_kind(kind), m_fontName(std::move(fontName)),
          m_fileName(std::move(fileName)), m_fileSize(fileSize) {}
    static bool IsValid(const DrAvaFont* font) { return font && font->m_tag == kTag; }

    int32_t m_kind = 0;           // 0 engine font file, 1 TrueType font
    std::u16string m_fontName;
    std::u16string m_fileName;    // with extension, without folder
    int32_t m_fileSize = 0;       // low 32 bits of the size
};

class DrRepFont : public CWvObject {
public:
    DrRepFont(std::u16string fontName, std::u16string replacement)
        : CWvObject(0, 0, 0), m_fontName(std::move(fontName)), m_replacement(std::move(replacement)) {}
    std::u16string m_fontName;
    std::u16string m_replacement;
};

// One installed TrueType font as the system lists it: its name ("Family
// Style (TrueType)"), its file with folder (UTF-8) and the file's size.
struct InstalledFont {
    std::u16string name;
    std::string path;
    uint64_t size = 0;
};

class DrFontCatalogue {
public:
    static constexpr int kLoadedSlots = 15;
    static constexpr size_t kMapPathChars = 255;
    static constexpr size_t kMapLineBytes = 249;

    static DrFontCatalogue& Get();
    // Back to the empty state; Destroy frees every entry and font.
    void Init();
    void Destroy();

    // The engine's fonts folder, searched for *.drf.
    void SetFontsFolder(const std::u16string& folder) { m_fontsFolder = folder; }
    const std::u16string& FontsFolder() const { return m_fontsFolder; }
    // Where the installed TrueType fonts come from (fontconfig by default).
    void SetInstalledFontSource(std::function<std::vector<InstalledFont>()> source);

    CWvList m_available;                 // DrAvaFont, catalogue order
    uint64_t m_nextId = 1;
    std::u16string m_mapPath;
    CWvList m_replacements;              // DrRepFont, file order
    DrAvaFont* m_defaultReplacement = nullptr;
    int32_t m_loadedCount = 0;
    std::unique_ptr<CWvFont> m_loaded[kLoadedSlots];
    uint64_t m_loadSerial[kLoadedSlots] = {};  // when each slot was last loaded
    uint64_t m_nextSerial = 1;
    std::vector<InstalledFont> m_installed;    // as listed by the last build
    bool m_buildPending = false;               // BuildFontCatalogueOnUse, not built yet

private:
    DrFontCatalogue();
    std::u16string m_fontsFolder;
    std::function<std::vector<InstalledFont>()> m_installedSource;
    friend int BuildFontCatalogue();
};

// The TrueType fonts fontconfig lists, sorted by file.
std::vector<InstalledFont> ListInstalledTrueTypeFonts();

int BuildFontCatalogue();
// Leaves the build to the first lookup of the catalogue (FindAvailableFont,
// GetFirstAvailableFont, OpenFontByName, AddWindowsFont): listing the
// installed fonts starts fontconfig, which reads its whole configuration.
void BuildFontCatalogueOnUse();
// Filter 0 any kind, 1 TrueType fonts only, 2 engine fonts only.
DrAvaFont* FindAvailableFont(const std::u16string& name, int filter);
// 0 found, 1 default replacement used, 2 first loaded font used.
int OpenFontByName(CWvFont& font, const std::u16string& name, bool winFont);
std::u16string NormalizeFontName(const std::u16string& name);
DrAvaFont* AddWindowsFont(const std::u16string& registryName, const std::u16string& fileName,
                          int32_t fileSize);
DrAvaFont* GetFirstAvailableFont();
DrAvaFont* GetNextAvailableFont(const DrAvaFont* entry);

// Places a stroke font in the loaded-font table; false when it does not load
// (the table is then as it was).
bool LoadFontResource(const std::u16string& name, const void* module, int resourceId,
                      bool intoFirstSlot);
bool LoadFontMemory(const std::u16string& name, std::span<const uint8_t> image);
bool LoadFontFile(const std::u16string& name, const std::u16string& path);
// Loads the three built-in fonts: "simplex" into slot 0, then "complex" and "monotxt".
bool LoadBuiltInFonts();
// Leaves LoadBuiltInFonts to the first use of the loaded-font table (the
// functions here, drawing a text): an empty table is filled then, once,
// whichever thread asks first. A table holding fonts is reloaded now.
void LoadBuiltInFontsOnUse();
// Makes a load left to the first use now; for readers of m_loaded.
void LoadPendingBuiltInFonts();
// A negative index gives the last loaded font; null at or beyond the count.
CWvFont* GetLoadedFont(int index);
CWvFont* FindLoadedFont(const std::u16string& name);

// Replaces the map by the file's "font;replacement" lines and remembers the
// path; false with an empty map when the file cannot be opened or read.
bool ReadReplacementMap(const std::u16string& path);
// Writes the map to the remembered path; a failed write keeps the old file.
bool WriteReplacementMap();
bool AddReplacementFont(const std::u16string& fontName, const std::u16string& replacement);
void ClearReplacementFonts();
