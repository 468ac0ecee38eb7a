// The font catalogue: loaded stroke fonts, available font files and installed
// TrueType fonts, name lookup with its fallbacks, and the replacement map.
#include "entities/fonts/DrFontCatalogue.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <fontconfig/fontconfig.h>

#include "support/IoFile.h"
#include "base/Win32Files.h"  // OpenReplacementOf for an engine path
#include "base/TextHelpers.h"
#include "entities/fonts/FontResources.h"

namespace {

// The built-in fonts left to the first use of the loaded-font table
// (LoadBuiltInFontsOnUse); the mutex makes that load once when painting
// workers ask for a font together, and guards every load into the table.
std::atomic<bool> g_builtInPending{false};
std::mutex g_loadMutex;

// Callers must hold g_loadMutex. The loads behind this reach the table through
// DrFontCatalogue::Get() and not through Loaded(), which would lock the same non-recursive mutex
// again.
bool LoadBuiltInsLocked();

// The loaded-font table, with the built-in fonts in it when they were left
// to this first use.
DrFontCatalogue& Loaded() {
    // The acquire pairs with the release store below: a thread that reads false here also sees the
    // fonts that load wrote, so the usual call takes no lock.
    if (g_builtInPending.load(std::memory_order_acquire)) {
        const std::lock_guard lock(g_loadMutex);
        // A thread that waited on the mutex while another one loaded finds the flag cleared and
        // must not load again.
        if (g_builtInPending.load(std::memory_order_relaxed)) {
            // The result is ignored and the flag cleared either way, so a built-in font that fails
            // to load is not tried again on each use.
            LoadBuiltInsLocked();
            g_builtInPending.store(false, std::memory_order_release);
        }
    }
    return DrFontCatalogue::Get();
}

// Folds ASCII and Latin-1 capitals only; 0xC4 becomes 0xE4, for instance. 0xD7 is the
// multiplication sign, which sits among the capitals but has no lower case. Letters of other
// scripts come back unchanged, so they compare exactly.
char16_t FoldCase(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    return c;
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
    // Folding maps one unit to one unit, so names of different length cannot be equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

std::u16string Lower(std::u16string s) {
    for (char16_t& c : s) c = FoldCase(c);
    return s;
}

void TrimTrailing(std::u16string& s) {
    while (!s.empty() && s.back() == u' ') s.pop_back();
}

std::u16string FromUtf8(const std::string& s) {
    // UTF-8 never yields more UTF-16 units than it has bytes, so one unit per byte plus the
    // terminator is enough. The return builds the string up to the first zero.
    std::vector<char16_t> out(s.size() + 1);
    Utf8ToWide(s.c_str(), out.data(), out.size());
    return out.data();
}

std::string ToUtf8(const std::u16string& s) {
    // One UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair needs four for its two
    // units. A result of zero or less from the conversion gives an empty string.
    std::string out(s.size() * 3 + 1, '\0');
    const int n = WideToUtf8(s.c_str(), out.data(), out.size());
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::u16string AnsiToWide(const std::string& bytes) {
    std::vector<char16_t> out(bytes.size() + 1);
    MultiByteToWideCodePage(bytes.c_str(), out.data(), out.size(), 0);
    return out.data();
}

// UTF-16 to Windows-1252; a character the page lacks becomes '?'.
std::string WideToAnsi(const std::u16string& text) {
    // Built once by decoding each byte with the call AnsiToWide uses, so reading and writing a map
    // agree on every character. Byte 0 is the string terminator and is left out.
    static const std::vector<char16_t> page = [] {
        std::vector<char16_t> table(256);
        for (int b = 1; b < 256; ++b) {
            const char bytes[2] = {static_cast<char>(b), 0};
            char16_t out[2] = {};
            MultiByteToWideCodePage(bytes, out, 2, 0);
            table[b] = out[0];
        }
        return table;
    }();
    std::string out;
    for (char16_t c : text) {
        // The index of the match is the byte itself: 'A' is found at 65 and written as byte 65.
        // The search starts at 1 so that the unused entry 0 never matches.
        const auto it = std::find(page.begin() + 1, page.end(), c);
        out.push_back(it == page.end() ? '?' : static_cast<char>(it - page.begin()));
    }
    return out;
}

std::u16string FileNameOf(const std::u16string& path) {
    // Both separators count. A name without a folder comes back whole.
    const size_t cut = path.find_last_of(u"\\/");
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

// The comparison is exact, case included. A face without a style counts as regular.
bool IsRegularStyle(const std::string& style) {
    return style.empty() || style == "Regular" || style == "Book" || style == "Normal" ||
           style == "Roman";
}

const DrAvaFont* Next(const DrAvaFont* e) { return static_cast<const DrAvaFont*>(e->m_next); }

// The catalogue, built first when its build was left to the first use.
DrFontCatalogue& Built() {
    DrFontCatalogue& cat = DrFontCatalogue::Get();
    // BuildFontCatalogue clears the flag before it does any lookup, so the lookups it makes itself
    // pass through here without starting a second build.
    if (cat.m_buildPending) BuildFontCatalogue();
    return cat;
}

}  // namespace

// Asks fontconfig for family, style and file of the outline fonts and makes one entry per listed
// face. The strings belong to the font set, so they are copied into the entries before the set is
// destroyed.
std::vector<InstalledFont> ListInstalledTrueTypeFonts() {
    CWvWinFont::InitFontconfig();
    struct Listed {
        InstalledFont font;
        bool regular;
    };
    std::vector<Listed> listed;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* style = nullptr;
        FcChar8* file = nullptr;
        // Only the first family and file value of a pattern is read; a face lacking either one is
        // skipped.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        std::string styleText;
        if (FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch) {
            styleText = reinterpret_cast<const char*>(style);
        }
        std::string name = reinterpret_cast<const char*>(family);
        // Family "DejaVu Sans" with style "Bold" is listed as "DejaVu Sans Bold (TrueType)", while
        // "Arial" with "Regular" is just "Arial (TrueType)".
        if (!IsRegularStyle(styleText)) name += " " + styleText;
        Listed entry{{FromUtf8(name + " (TrueType)"), reinterpret_cast<const char*>(file), 0},
                     IsRegularStyle(styleText)};
        struct stat st {};
        // A file that cannot be examined stays in the list with size 0; BuildFontCatalogue makes
        // its own stat call and drops it there.
        if (stat(entry.font.path.c_str(), &st) == 0) entry.font.size = static_cast<uint64_t>(st.st_size);
        listed.push_back(std::move(entry));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // Regular faces first, so each family's plain name leads the list.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        if (a.regular != b.regular) return a.regular;
        // The path decides among equals, so the order does not depend on how fontconfig happens to
        // list the faces.
        return a.font.path < b.font.path;
    });
    std::vector<InstalledFont> out;
    for (Listed& l : listed) out.push_back(std::move(l.font));
    return out;
}

// Every slot gets a font object up front, but m_loadedCount stays 0: the count, not the pointer,
// says which slots hold a loaded font.
DrFontCatalogue::DrFontCatalogue() : m_installedSource(ListInstalledTrueTypeFonts) {
    for (auto& slot : m_loaded) slot = std::make_unique<CWvFont>();
}

DrFontCatalogue& DrFontCatalogue::Get() {
    static DrFontCatalogue catalogue;
    return catalogue;
}

// The fonts folder and the installed-font source survive, since Destroy leaves both alone.
void DrFontCatalogue::Init() {
    Destroy();
    for (auto& slot : m_loaded) slot = std::make_unique<CWvFont>();
}

// Also cancels a build or a built-in load that was left to the first use. The slots are null
// afterwards; PlaceLoadedFont creates a font object again when it needs one. Pointers obtained
// from the catalogue before this call must not be used any more.
void DrFontCatalogue::Destroy() {
    m_available.RemoveAll();
    m_replacements.RemoveAll();
    m_nextId = 1;
    m_mapPath.clear();
    // Points into m_available, so it has to go together with the entries.
    m_defaultReplacement = nullptr;
    m_loadedCount = 0;
    for (auto& slot : m_loaded) slot.reset();
    std::fill(std::begin(m_loadSerial), std::end(m_loadSerial), 0);
    m_nextSerial = 1;
    m_installed.clear();
    m_buildPending = false;
    g_builtInPending.store(false, std::memory_order_release);
}

void DrFontCatalogue::SetInstalledFontSource(std::function<std::vector<InstalledFont>()> source) {
    // An empty function brings back the fontconfig listing. The new source takes effect at the
    // next build.
    m_installedSource = source ? std::move(source) : ListInstalledTrueTypeFonts;
}

// ---- Catalogue ----

std::u16string NormalizeFontName(const std::u16string& name) {
    std::u16string text = name.substr(0, 255);
    // Style words are sought only from the first blank on, so a family name that begins with one
    // keeps it, and a name of a single word is returned as it is.
    const size_t blank = text.find(u' ');
    if (blank == std::u16string::npos) return text;
    // "Extra Bold" has to come before "Bold", which would otherwise be taken out first and leave
    // "Extra" behind. The search is case-sensitive and blanks out the first occurrence of each
    // word.
    for (const char16_t* word : {u"Extra Bold", u"Bold", u"Italic"}) {
        const std::u16string w(word);
        const size_t at = text.find(w, blank);
        // Overwriting with as many blanks keeps the length, so the position in blank stays valid
        // for the next word. The loop below closes the gap: "Arial Extra Bold Narrow" ends as
        // "Arial Narrow".
        if (at != std::u16string::npos) text.replace(at, w.size(), w.size(), u' ');
    }
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Of a run of blanks only the last is kept, and none at the end of the name: "Arial Bold
        // Italic" becomes "Arial".
        if (text[i] == u' ' && (i + 1 == text.size() || text[i + 1] == u' ')) continue;
        out.push_back(text[i]);
    }
    return out;
}

namespace {

// Appends an entry for each face of a listed name ("A & B" lists two) that
// the catalogue lacks; with normalize, bold and italic words are dropped
// first, so those faces fall under their family's entry.
DrAvaFont* AddFaces(const std::u16string& listedName, const std::u16string& fileName, int32_t fileSize,
                    bool normalize) {
    DrFontCatalogue& cat = DrFontCatalogue::Get();
    std::vector<std::u16string> faces;
    std::u16string name = listedName;
    const std::u16string separator = u" & ";
    if (name.find(separator) != std::u16string::npos) {
        TrimTrailing(name);
        size_t start = 0;
        for (size_t at; (at = name.find(separator, start)) != std::u16string::npos;
             start = at + separator.size()) {
            faces.push_back(name.substr(start, at - start));
        }
        faces.push_back(name.substr(start));
    } else {
        faces.push_back(name);
    }
    DrAvaFont* added = nullptr;
    for (const std::u16string& face : faces) {
        const std::u16string key = normalize ? NormalizeFontName(face) : face;
        // Must precede the new entry: when a build is pending, this lookup runs it, which empties
        // the list and restarts the ids. Filter 1 limits the check to TrueType entries, so an
        // engine font of the same name does not keep a face out.
        if (FindAvailableFont(key, 1)) continue;
        added = new DrAvaFont(cat.m_nextId++, 1, key, fileName, fileSize);
        cat.m_available.Add(added);
    }
    // The last face added, or null when the catalogue had them all.
    return added;
}

}  // namespace

// Normalizing means that "Arial Bold" is looked up as "Arial"; if that entry exists, nothing is
// added and the result is null.
DrAvaFont* AddWindowsFont(const std::u16string& registryName, const std::u16string& fileName,
                          int32_t fileSize) {
    return AddFaces(registryName, fileName, fileSize, true);
}

void BuildFontCatalogueOnUse() { DrFontCatalogue::Get().m_buildPending = true; }

// Lists the engine fonts first and the TrueType fonts after them, so a lookup by name with filter
// 0 meets an engine font first. Entries of an earlier build are freed, so pointers to them end
// here. Returns the number of entries.
int BuildFontCatalogue() {
    DrFontCatalogue& cat = DrFontCatalogue::Get();
    // Cleared before anything else: AddFaces looks names up through Built(), which would start
    // this build again without end.
    cat.m_buildPending = false;
    cat.m_available.RemoveAll();
    cat.m_nextId = 1;
    cat.m_defaultReplacement = nullptr;

    // Engine font files of the fonts folder.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (!cat.m_fontsFolder.empty()) {
        // With the error code passed in, a folder that cannot be opened gives no files instead of
        // an exception.
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(ToUtf8(cat.m_fontsFolder)), ec)) {
            if (entry.is_regular_file(ec) && Lower(entry.path().extension().u16string()) == u".drf") {
                files.push_back(entry.path());
            }
        }
    }
    // Directory order is unspecified; sorting makes ids and catalogue order repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::u16string fileName = file.filename().u16string();
        std::u16string fontName;
        // A file whose name cannot be read from its contents goes by its file name without
        // extension.
        if (!ReadFontFileName(file.u16string(), fontName)) fontName = file.stem().u16string();
        // A size that cannot be read comes back as the largest unsigned value, whose low 32 bits
        // are stored as -1.
        const auto size = static_cast<int32_t>(
            static_cast<uint32_t>(std::filesystem::file_size(file, ec) & 0xFFFFFFFFu));
        cat.m_available.Add(new DrAvaFont(cat.m_nextId++, 0, fontName, fileName, size));
    }

    // Installed TrueType fonts; Arial is the default replacement when present,
    // else DejaVu Sans, else the first font added.
    cat.m_installed = cat.m_installedSource();
    // Starts below every rank so that the first font added becomes the default. Only a higher rank
    // replaces it: with Courier, DejaVu Sans and Arial in that order, the ranks 0, 1 and 2 each
    // take over in turn, and a later font of rank 0 changes nothing.
    int defaultRank = -1;
    for (const InstalledFont& font : cat.m_installed) {
        // Lower case, because the extension test here and the lookups by file name compare
        // exactly.
        const std::u16string file = Lower(FileNameOf(FromUtf8(font.path)));
        // The shortest usable name is one character plus ".ttf", five in all.
        if (file.size() < 5) continue;
        const std::u16string ext = file.substr(file.size() - 3);
        if (ext != u"ttf" && ext != u"ttc") continue;
        std::u16string name = font.name;
        // "Arial (TrueType)" is cut to "Arial " and then trimmed to "Arial", the form in which
        // names are looked up.
        const size_t tag = name.find(u"(TrueType)");
        if (tag != std::u16string::npos) name.resize(tag);
        TrimTrailing(name);
        struct stat st {};
        if (stat(font.path.c_str(), &st) != 0) continue;
        // The installed names are fontconfig's family and style, one per
        // file: each keeps its own entry, so "DejaVu Sans Bold" opens the
        // bold file and "DejaVu Sans Oblique" the oblique one.
        DrAvaFont* added = AddFaces(name, file, static_cast<int32_t>(font.size & 0xFFFFFFFFu), false);
        // Null means that the name is already taken. The source's order decides which file keeps
        // it; the default source puts regular faces first.
        if (!added) continue;
        const int rank = EqualNoCase(added->m_fontName, u"Arial")         ? 2
                         : EqualNoCase(added->m_fontName, u"DejaVu Sans") ? 1
                                                                          : 0;
        if (rank > defaultRank) {
            defaultRank = rank;
            cat.m_defaultReplacement = added;
        }
    }
    return cat.m_available.GetCount();
}

DrAvaFont* GetFirstAvailableFont() { return static_cast<DrAvaFont*>(Built().m_available.GetHead()); }

// Does not build. The entry must come from the current build, since a rebuild frees it.
DrAvaFont* GetNextAvailableFont(const DrAvaFont* entry) {
    return entry ? static_cast<DrAvaFont*>(entry->m_next) : nullptr;
}

// Searches in one of two ways. A name without extension is compared with the font names, ignoring
// case and obeying the filter. A name with an extension is compared with the file names, and there
// the filter plays no part. The first match in catalogue order wins.
DrAvaFont* FindAvailableFont(const std::u16string& name, int filter) {
    char16_t extBuffer[8] = {};
    const bool hasExt = GetFileExt(name.c_str(), extBuffer, 8) != nullptr;
    const std::u16string ext = extBuffer;
    const DrAvaFont* e = GetFirstAvailableFont();
    if (!hasExt || ext.empty()) {
        for (; e; e = Next(e)) {
            // Filter and kind use different numbers: filter 1 asks for kind 1, but filter 2 asks
            // for kind 0.
            const bool kindOk = filter == 0 || (filter == 1 && e->m_kind == 1) ||
                                (filter == 2 && e->m_kind == 0);
            if (kindOk && EqualNoCase(e->m_fontName, name)) return const_cast<DrAvaFont*>(e);
        }
        return nullptr;
    }
    std::u16string base = FileNameOf(name);
    base = Lower(base.substr(0, base.rfind(u'.')));
    std::u16string key = base;
    // A drawing's shape font name leads to the engine's own file: "fonts/Simplex.shx" gives the
    // key "simplex.drf". TrueType names keep their extension.
    if (ext == u"shx" || ext == u"shp") {
        key += u".drf";
    } else if (ext == u"ttf" || ext == u"ttc") {
        key += u"." + ext;
    }
    for (; e; e = Next(e)) {
        if (e->m_fileName == key) return const_cast<DrAvaFont*>(e);
    }
    return nullptr;
}

namespace {

// The installed file of a TrueType entry's file name, or the name itself.
std::u16string InstalledPathOf(const DrAvaFont& entry) {
    // If two folders hold a file of the same name, the first one listed is taken.
    for (const InstalledFont& font : Built().m_installed) {
        if (Lower(FileNameOf(FromUtf8(font.path))) == entry.m_fileName) return FromUtf8(font.path);
    }
    return entry.m_fileName;
}

bool OpenEntry(CWvFont& font, const DrAvaFont& entry) {
    if (entry.m_kind == 1) {
        const std::u16string path = InstalledPathOf(entry);
        return font.LoadWinFont(entry.m_fontName, path.c_str());
    }
    const std::u16string path = DrFontCatalogue::Get().FontsFolder() + u"/" + entry.m_fileName;
    return font.LoadFromFile(path, false);
}

}  // namespace

// Tries, in order, the loaded table (for a stroke font), the catalogue in the wanted kind, the
// catalogue in the other kind, the default replacement (for a TrueType font) and slot 0. Each step
// is reached only when the ones before gave no font.
int OpenFontByName(CWvFont& font, const std::u16string& name, bool winFont) {
    DrFontCatalogue& cat = Loaded();
    if (!winFont) {
        for (int i = 0; i < cat.m_loadedCount; ++i) {
            // Ignores case, unlike FindLoadedFont. A copy that fails lets the search go on.
            if (EqualNoCase(cat.m_loaded[i]->m_name, name) && font.CopyFrom(*cat.m_loaded[i])) return 0;
        }
    }
    // A loaded stroke font needs no catalogue.
    Built();
    const DrAvaFont* entry = FindAvailableFont(name, winFont ? 1 : 2);
    if (!entry) entry = FindAvailableFont(name, winFont ? 2 : 1);
    // An entry whose file does not open is treated like a missing one and falls through to the
    // replacements.
    if (entry && OpenEntry(font, *entry)) return 0;
    if (winFont && cat.m_defaultReplacement) {
        OpenEntry(font, *cat.m_defaultReplacement);
        return 1;
    }
    // With no loaded font at all the caller gets a cleared font, still reported as 2.
    if (cat.m_loadedCount > 0) {
        font.CopyFrom(*cat.m_loaded[0]);
    } else {
        font.Clear();
    }
    return 2;
}

// ---- Loaded fonts ----

namespace {

// Puts a loaded font into the table. A name already loaded reuses its slot;
// a full table replaces its oldest slot other than slot 0, which keeps the
// fallback font. A font that did not load changes nothing.
bool PlaceLoadedFont(const std::u16string& name, CWvFont& loaded, bool ok, bool intoFirstSlot) {
    if (!ok) return false;
    DrFontCatalogue& cat = DrFontCatalogue::Get();
    int slot = -1;
    for (int i = 0; i < cat.m_loadedCount; ++i) {
        // An exact match, so names differing only in case occupy separate slots.
        if (cat.m_loaded[i]->m_name == name) {
            slot = i;
            break;
        }
    }
    // Reached only when the name has no slot yet; a name already in the table stays where it is.
    // Slot 0 is overwritten, and the count rises to 1 only if the table was empty.
    if (slot < 0 && intoFirstSlot) {
        slot = 0;
        cat.m_loadedCount = std::max(cat.m_loadedCount, 1);
    }
    // The lowest serial marks the oldest load. If 15 fonts were loaded in slot order, slots 1 to
    // 14 carry serials 2 to 15: the next new font replaces slot 1 and gets 16, and the one after
    // that replaces slot 2.
    if (slot < 0 && cat.m_loadedCount == DrFontCatalogue::kLoadedSlots) {
        slot = 1;
        for (int i = 2; i < DrFontCatalogue::kLoadedSlots; ++i) {
            if (cat.m_loadSerial[i] < cat.m_loadSerial[slot]) slot = i;
        }
    }
    if (slot < 0) slot = cat.m_loadedCount++;
    // The slot is null after Destroy.
    if (!cat.m_loaded[slot]) cat.m_loaded[slot] = std::make_unique<CWvFont>();
    CWvFont& target = *cat.m_loaded[slot];
    // The slot's font object stays and takes new contents, so a pointer obtained earlier from
    // GetLoadedFont then shows the new font. The table name is set after the copy so that it wins
    // over the copied one.
    target.CopyFrom(loaded);
    if (!name.empty()) target.m_name = name.substr(0, CWvFont::kTableNameChars);
    // Loading a name again renews its serial, so it counts as the newest.
    cat.m_loadSerial[slot] = cat.m_nextSerial++;
    return true;
}

// The caller holds g_loadMutex. An unknown resource id gives an empty image and leaves the table
// alone.
bool LoadResourceLocked(const std::u16string& name, int resourceId, bool intoFirstSlot) {
    const std::span<const uint8_t> image = GetFontResource(resourceId);
    if (image.empty()) return false;
    CWvFont font;
    const bool ok = font.LoadFromMemory(image);
    return PlaceLoadedFont(name, font, ok, intoFirstSlot);
}

// "simplex" into slot 0, then "complex" and "monotxt".
bool LoadBuiltInsLocked() {
    // Three separate statements, so that one failure does not keep the other fonts from loading,
    // as a chain of && calls would.
    const bool simplex = LoadResourceLocked(u"simplex", 101, true);
    const bool complex = LoadResourceLocked(u"complex", 102, false);
    const bool monotxt = LoadResourceLocked(u"monotxt", 103, false);
    return simplex && complex && monotxt;
}

}  // namespace

bool LoadFontResource(const std::u16string& name, const void* /*module*/, int resourceId, bool intoFirstSlot) {
    // Loads pending built-in fonts first, so that "simplex" gets slot 0 ahead of this font. It
    // must run before the lock below, because it may take the same mutex.
    Loaded();
    const std::lock_guard lock(g_loadMutex);
    return LoadResourceLocked(name, resourceId, intoFirstSlot);
}

bool LoadFontMemory(const std::u16string& name, std::span<const uint8_t> image) {
    Loaded();
    CWvFont font;
    // Decoded into a local font before locking, so the mutex is held only while the table changes.
    const bool ok = font.LoadFromMemory(image);
    const std::lock_guard lock(g_loadMutex);
    return PlaceLoadedFont(name, font, ok, false);
}

bool LoadFontFile(const std::u16string& name, const std::u16string& path) {
    Loaded();
    CWvFont font;
    const bool ok = font.LoadFromFile(path, true);
    const std::lock_guard lock(g_loadMutex);
    return PlaceLoadedFont(name, font, ok, false);
}

bool LoadBuiltInFonts() {
    const std::lock_guard lock(g_loadMutex);
    // This load does the pending one's work, so a later first use must not repeat it.
    g_builtInPending.store(false, std::memory_order_release);
    return LoadBuiltInsLocked();
}

void LoadBuiltInFontsOnUse() {
    // A table that holds fonts already is reloaded now, as a table in use.
    if (DrFontCatalogue::Get().m_loadedCount > 0) {
        LoadBuiltInFonts();
        return;
    }
    g_builtInPending.store(true, std::memory_order_release);
}

void LoadPendingBuiltInFonts() { Loaded(); }

CWvFont* GetLoadedFont(int index) {
    DrFontCatalogue& cat = Loaded();
    // On an empty table a negative index becomes -1 again, which the next test turns into null.
    // The table owns the font returned.
    if (index < 0) index = cat.m_loadedCount - 1;
    if (index < 0 || index >= cat.m_loadedCount) return nullptr;
    return cat.m_loaded[index].get();
}

CWvFont* FindLoadedFont(const std::u16string& name) {
    DrFontCatalogue& cat = Loaded();
    for (int i = 0; i < cat.m_loadedCount; ++i) {
        if (cat.m_loaded[i]->m_name == name) return cat.m_loaded[i].get();
    }
    return nullptr;
}

// ---- Replacement map ----

bool AddReplacementFont(const std::u16string& fontName, const std::u16string& replacement) {
    // Neither side may be empty. Duplicates are not looked for: a second entry for the same font
    // is appended after the first.
    if (fontName.empty() || replacement.empty()) return false;
    DrFontCatalogue::Get().m_replacements.Add(new DrRepFont(fontName, replacement));
    return true;
}

void ClearReplacementFonts() { DrFontCatalogue::Get().m_replacements.RemoveAll(); }

// The old map is dropped before anything can fail, so every false return leaves an empty map.
bool ReadReplacementMap(const std::u16string& path) {
    DrFontCatalogue& cat = DrFontCatalogue::Get();
    ClearReplacementFonts();
    // A path longer than the remembered one holds is refused, not cut.
    if (path.size() > DrFontCatalogue::kMapPathChars) {
        // Without a remembered path, WriteReplacementMap refuses to write.
        cat.m_mapPath.clear();
        return false;
    }
    // Remembered before the file is opened, so a map that does not exist yet can still be written
    // there later.
    cat.m_mapPath = path;
    char native[4096];
    IoFile file;
    if (!PathToNative(path.c_str(), native, sizeof native) || !file.Open(native, "rb")) return false;
    char line[DrFontCatalogue::kMapLineBytes + 1];
    while (file.GetLine(line, sizeof line)) {
        std::string bytes(line);
        // Measured with the line break still attached: a bare "\n" has size 1 and ends the map.
        if (bytes.size() < 2) break;
        if (bytes.back() == '\n') bytes.pop_back();
        if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
        const std::u16string text = AnsiToWide(bytes);
        const size_t semi = text.find(u';');
        if (semi == std::u16string::npos) continue;
        std::u16string replacement;
        // Further semicolons are dropped from the replacement, so "a;b;c" maps "a" to "bc". A line
        // with an empty side, such as "a;", adds nothing because AddReplacementFont refuses it.
        for (char16_t c : text.substr(semi + 1)) {
            if (c != u';') replacement.push_back(c);
        }
        AddReplacementFont(text.substr(0, semi), replacement);
    }
    // A map cut by a failed read is dropped whole, as an unreadable file.
    if (!file.Close()) {
        ClearReplacementFonts();
        return false;
    }
    return true;
}

bool WriteReplacementMap() {
    DrFontCatalogue& cat = DrFontCatalogue::Get();
    // An empty map is not written, so the existing file stays as it is.
    if (cat.m_replacements.IsEmpty() || cat.m_mapPath.empty()) return false;
    SetDamagedSettingsFileAside(cat.m_mapPath);
    IoFile file;
    bool written = OpenReplacementOf(cat.m_mapPath, file);
    for (auto* o = cat.m_replacements.GetHead(); o && written; o = o->m_next) {
        const auto* rep = static_cast<const DrRepFont*>(o);
        // Cut after the conversion, where each character is one byte, so no character is split.
        const std::string name = WideToAnsi(rep->m_fontName).substr(0, DrFontCatalogue::kMapLineBytes);
        const std::string with = WideToAnsi(rep->m_replacement).substr(0, DrFontCatalogue::kMapLineBytes);
        written = file.Write(name + ";" + with + "\n");
    }
    // Called after a failed write too: the flag passed on tells whether the new file may take the
    // old one's place.
    return CommitReplacementOf(cat.m_mapPath, file, written);
}
