#include "environment/DrEngineSettings.h"

#include <climits>
#include <cstdio>
#include <vector>

#include "support/CWvCfgFile.h"
#include "base/TextHelpers.h"
#include "database/props/DrPropValue.h"
#include "database/aids/DrSelSettings.h"
#include "environment/DrEnvFiles.h"
#include "environment/DrEnvFolders.h"
#include "sys/files.h"

namespace {

constexpr size_t kValueCapacity = CWvCfgFile::kMaxLineLength + 2;
constexpr int kFirstSelPropId = 51;

// The selection keys in file order; their engine-wide property ids run from
// 51 in the same order.
constexpr const char16_t* kSelKeys[] = {
    u"SEL_PICKBOXSIZE", u"SEL_PICKBYRECT",  u"SEL_PICKDRAG",    u"SEL_PICKADD",
    u"SEL_PICKBYLAYER", u"SEL_PICKINPGON",  u"SEL_PICKINPGONF", u"SEL_PICKINIMG",
    u"SEL_COLORL1",     u"SEL_COLORL2",     u"SEL_COLORF",      u"SEL_HATCHFILL",
    u"SEL_ENABLEGRIPS", u"SEL_GRIPSIZE",    u"SEL_GRIPCOLORF",  u"SEL_GRIPCOLORB",
    u"SEL_GRIPENTLIM",  u"SEL_GRIPNUM",
};

// An integer setting of the file and the values it accepts.
struct IntKey {
    std::string name;
    int32_t* value;
    int32_t minimum;
    int32_t maximum;
};

// A whole decimal number with optional sign and surrounding blanks; false
// for anything else, an empty text or a value outside the int range.
bool ParseStrictInt(const char16_t* text, int32_t& out) {
    while (*text == u' ' || *text == u'\t') ++text;
    bool negative = false;
    if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
    if (*text < u'0' || *text > u'9') return false;
    long long value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        value = value * 10 + (*text - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    while (*text == u' ' || *text == u'\t') ++text;
    if (*text) return false;
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return false;
    out = int32_t(value);
    return true;
}

bool ReadInt(const CWvCfgFile& file, const char16_t* key, int32_t& out) {
    char16_t text[kValueCapacity];
    return file.GetValue(key, text, kValueCapacity) && ParseStrictInt(text, out);
}

// The UTF-8 text of a key, at most maxLength units; false when absent.
bool ReadText(const CWvCfgFile& file, const char16_t* key, size_t maxLength, std::u16string& out) {
    char16_t units[kValueCapacity];
    if (!file.GetValue(key, units, kValueCapacity)) return false;
    char16_t text[kValueCapacity] = {};
    Utf8UnitsToWide(units, text, kValueCapacity);
    out.assign(text);
    if (out.size() > maxLength) out.resize(maxLength);
    return true;
}

void AppendLine(std::string& out, const std::string& key, int32_t value) {
    out += key;
    out += '=';
    out += std::to_string(value);
    out += '\n';
}

void AppendText(std::string& out, const char* key, const std::u16string& value) {
    char bytes[DrEngineSettings::kMaxTextBytes + 1] = {};
    WideToUtf8(value.c_str(), bytes, sizeof bytes);
    out += key;
    out += '=';
    out += bytes;
    out += '\n';
}

void AddPlace(std::vector<IntKey>& keys, const std::string& prefix, DrDialogPlace& place) {
    keys.push_back({prefix + "_X", &place.x, INT_MIN, INT_MAX});
    keys.push_back({prefix + "_Y", &place.y, INT_MIN, INT_MAX});
    keys.push_back({prefix + "_W", &place.width, 1, INT_MAX});
    keys.push_back({prefix + "_H", &place.height, 1, INT_MAX});
}

template <size_t N>
void AddColumns(std::vector<IntKey>& keys, const std::string& prefix, int32_t (&widths)[N]) {
    for (size_t i = 0; i < N; ++i) keys.push_back({prefix + "_COLW" + std::to_string(i), &widths[i], 0, INT_MAX});
}

// The dialog keys in file order up to DGTS_TEXT (before), up to DGPS_TEXT
// (middle) and after it (after).
struct DialogKeys {
    std::vector<IntKey> before, middle, after;
};

DialogKeys DialogKeysOf(DrEngineSettings& s) {
    DialogKeys k;
    AddPlace(k.before, "DGLAY", s.layers);
    AddColumns(k.before, "DGLAY", s.layersColumns);
    AddPlace(k.before, "LAYORD", s.layerOrder);
    AddPlace(k.before, "DGIMG", s.images);
    AddColumns(k.before, "DGIMG", s.imagesColumns);
    AddPlace(k.before, "DGTS", s.textStyles);
    AddColumns(k.before, "DGTS", s.textStylesColumns);
    AddPlace(k.middle, "DGPS", s.pointStyles);
    AddColumns(k.middle, "DGPS", s.pointStylesColumns);
    AddPlace(k.after, "DGDPR", s.drawingProps);
    k.after.push_back({"DGDPR_FW", &s.drawingPropsFieldWidth, 0, INT_MAX});
    AddColumns(k.after, "DGDPR", s.drawingPropsColumns);
    AddColumns(k.after, "DGPLUG", s.pluginColumns);
    return k;
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void ReadIntKeys(const CWvCfgFile& file, const std::vector<IntKey>& keys) {
    for (const IntKey& key : keys) {
        int32_t value = 0;
        if (ReadInt(file, Wide(key.name).c_str(), value) && value >= key.minimum && value <= key.maximum)
            *key.value = value;
    }
}

bool IsFile(const std::u16string& path) {
    const os::DWORD a = os::GetFileAttributes(path.c_str());
    return a != os::INVALID_FILE_ATTRIBUTES && !(a & os::FILE_ATTRIBUTE_DIRECTORY);
}

// Selection keys through the engine-wide setters, so their ranges hold.
void ReadSelectionKeys(const CWvCfgFile& file) {
    for (int i = 0; i < int(std::size(kSelKeys)); ++i) {
        int32_t value = 0;
        if (!ReadInt(file, kSelKeys[i], value)) continue;
        SelSettings().SetPropValue(kFirstSelPropId + i, DrPropValue::Int(value));
    }
}

}  // namespace

bool DrEngineSettings::Read(const char16_t* path) {
    CWvCfgFile file;
    if (!file.Load(path)) return false;

    std::u16string text;
    if (ReadText(file, u"LASTDIR", kMaxPathLength, text) && !text.empty()) lastDir = text;
    if (ReadText(file, u"PNTSDIR", kMaxPathLength, text) && !text.empty()) pointsDir = text;

    int32_t value = 0;
    // These two are off unless the file names them.
    if (!ReadText(file, u"PRNRAS_ON", kMaxPathLength, text)) printToRaster = false;
    else if (ReadInt(file, u"PRNRAS_ON", value)) printToRaster = value != 0;
    if (!ReadText(file, u"PRNRAS_SAVEFILE", kMaxPathLength, text)) printToFile = false;
    else if (ReadInt(file, u"PRNRAS_SAVEFILE", value)) printToFile = value != 0;

    if (ReadText(file, u"PRNRAS_FILENAME", kMaxPathLength, text) && !text.empty() && IsFile(text))
        printFileName = text;
    else
        printFileName = ConfigFilePath(u"Printer.bmp");

    clipPictureNumber = 0;
    if (ReadText(file, u"CBDIBFIL", kMaxPathLength, text) && !text.empty()) {
        clipPictureBase = text;
        if (ReadText(file, u"CBDIBEXT", kMaxExtensionLength, text) && !text.empty()) {
            clipPictureExt = text;
            if (ReadInt(file, u"CBDIBNUM", value) && value >= 0) clipPictureNumber = value;
        }
    }

    // The lower limit stays below half the upper one.
    int32_t low = linetypeViewMin, high = linetypeViewMax;
    const bool hasLow = ReadInt(file, u"LTYPEVIEWMIN", low);
    const bool hasHigh = ReadInt(file, u"LTYPEVIEWMAX", high);
    if (!hasLow) low = linetypeViewMin;
    if (!hasHigh) high = linetypeViewMax;
    if (low >= 1 && high / 2 > low) {
        linetypeViewMin = low;
        linetypeViewMax = high;
    } else if (hasLow && low >= 1 && linetypeViewMax / 2 > low) {
        linetypeViewMin = low;
    } else if (hasHigh && high / 2 > linetypeViewMin) {
        linetypeViewMax = high;
    }

    ReadSelectionKeys(file);

    const DialogKeys keys = DialogKeysOf(*this);
    ReadIntKeys(file, keys.before);
    ReadIntKeys(file, keys.middle);
    ReadIntKeys(file, keys.after);
    if (!ReadText(file, u"DGTS_TEXT", kMaxSampleLength, textStylesSample)) textStylesSample.clear();
    if (!ReadText(file, u"DGPS_TEXT", kMaxSampleLength, pointStylesText)) pointStylesText.clear();
    return true;
}

std::string DrEngineSettings::Format() const {
    std::string out;
    AppendText(out, "LASTDIR", lastDir);
    AppendText(out, "PNTSDIR", pointsDir);
    AppendLine(out, "PRNRAS_ON", printToRaster ? 1 : 0);
    AppendLine(out, "PRNRAS_SAVEFILE", printToFile ? 1 : 0);
    AppendText(out, "PRNRAS_FILENAME", printFileName);
    if (clipPictureNumber > 0) {
        AppendText(out, "CBDIBFIL", clipPictureBase);
        AppendLine(out, "CBDIBNUM", clipPictureNumber);
        AppendText(out, "CBDIBEXT", clipPictureExt);
    }
    AppendLine(out, "LTYPEVIEWMIN", linetypeViewMin);
    AppendLine(out, "LTYPEVIEWMAX", linetypeViewMax);
    AppendLine(out, "ORDSEQ_AUTO", 0);
    SelSettings().Save(out);
    const DialogKeys keys = DialogKeysOf(const_cast<DrEngineSettings&>(*this));
    for (const IntKey& key : keys.before) AppendLine(out, key.name, *key.value);
    AppendText(out, "DGTS_TEXT", textStylesSample);
    for (const IntKey& key : keys.middle) AppendLine(out, key.name, *key.value);
    AppendText(out, "DGPS_TEXT", pointStylesText);
    for (const IntKey& key : keys.after) AppendLine(out, key.name, *key.value);
    return out;
}

bool DrEngineSettings::Write(const char16_t* path) const {
    return path && ReplaceFileContents(path, Format());
}

DrEngineSettings& EngineSettings() {
    static DrEngineSettings settings;
    return settings;
}
