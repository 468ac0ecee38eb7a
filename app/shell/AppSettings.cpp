// The window settings file (Ferrolux.cfg in the engine's configuration
// folder), the path settings file beside the program (Ferrolux.ini) and the
// per-user data folder.
#include "AppSettings.h"

#include <string>

#include "FerroluxApp.h"
#include "support/CNumbers.h"
#include "support/CWvCfgFile.h"
#include "support/IoFile.h"
#include "support/TextForms.h"
#include "sys/codepage.h"
#include "sys/files.h"
#include "ui/msgbox.h"

namespace {

constexpr int kPathSettingCapacity = 255;  // 254 characters and the terminator
constexpr char16_t kPrepareCaption[] = u"Prepare_AppData_Save_Dir";

bool IsFolder(const std::u16string& path) {
    const os::DWORD attributes = os::GetFileAttributes(path.c_str());
    return attributes != os::INVALID_FILE_ATTRIBUTES && (attributes & os::FILE_ATTRIBUTE_DIRECTORY);
}

// The member in the ANSI code page, at most 31 bytes and the terminator.
std::string LanguageAnsi(const char16_t* language) {
    char bytes[kLanguageCapacity] = {};
    os::WideCharToMultiByte(os::CP_ACP, 0, language, -1, bytes, int(sizeof bytes) - 1, nullptr, nullptr);
    bytes[sizeof bytes - 1] = 0;
    return bytes;
}

// Makes the folder and any missing folder above it.
void MakeFolders(const std::u16string& path) {
    char native[1024];
    if (PathToNative(path.c_str(), native, sizeof native)) ::MakeFolders(std::string(native));
}

}  // namespace

std::u16string PathSettingsFilePath(const std::u16string& programFolder) {
    return programFolder + u"/" + kProductName + u".ini";
}

void ApplyPathSettings(const CWvCfgFile& file) {
    char16_t value[kPathSettingCapacity];
    if (file.GetValue(u"PATHCFG", value, kPathSettingCapacity)) drPropPutStr(nullptr, DR_PROP_CONFIG_FOLDER, value);
    if (file.GetValue(u"PATHFONTS", value, kPathSettingCapacity)) drPropPutStr(nullptr, DR_PROP_FONTS_FOLDER, value);
}

std::u16string FerroluxApp::SettingsFilePath() const {
    const char16_t* folder = drPropGetStr(nullptr, DR_PROP_CONFIG_FOLDER);
    return std::u16string(folder ? folder : u"") + u"/" + kProductName + u".cfg";
}

void FerroluxApp::LoadSettings() {
    CWvCfgFile file;
    const bool loaded = file.Load(SettingsFilePath().c_str());
    // A file there that is no settings file this program reads whole is kept
    // when the close replaces it.
    settingsNotRead = !file.TookEveryLine();
    if (!loaded) return;
    maximized = file.GetBool(u"MAXIMIZED", false);
    savedRect.left = file.GetInt(u"APPRECTLEF", 0, 0, 0);
    savedRect.top = file.GetInt(u"APPRECTTOP", 0, 0, 0);
    savedRect.right = file.GetInt(u"APPRECTRIG", 800, 0, 0);
    savedRect.bottom = file.GetInt(u"APPRECTBOT", 600, 0, 0);
    rulersOn = file.GetBool(u"WNDRULERS", rulersOn);
    magnifierOn = file.GetBool(u"MAG_ON", magnifierOn);
    magnifierWidth = file.GetInt(u"MAG_W", magnifierWidth, 0, 0);
    magnifierHeight = file.GetInt(u"MAG_H", magnifierHeight, 0, 0);
    magnifierZoom = file.GetInt(u"MAG_ZOOM", magnifierZoom, 0, 0);
    magnifierFlags = file.GetInt(u"MAG_FLAGS", magnifierFlags, 0, 0);
    navigatorOn = file.GetBool(u"NAV_ON", navigatorOn);
    navigatorLeft = file.GetInt(u"NAV_L", navigatorLeft, 0, 0);
    navigatorTop = file.GetInt(u"NAV_T", navigatorTop, 0, 0);
    navigatorWidth = file.GetInt(u"NAV_W", navigatorWidth, 0, 0);
    navigatorHeight = file.GetInt(u"NAV_H", navigatorHeight, 0, 0);
    propPanelShown = file.GetBool(u"WNDPROPS", propPanelShown);
    propPanelWidth = file.GetInt(u"PROPWNDWIDTH", propPanelWidth, 0, 0);
    // The property panel does not exist yet: the divider waits for it.
    char16_t present[4];
    if (file.GetValue(u"PROPWNDDIV", present, 4)) heldDivider = file.GetDouble(u"PROPWNDDIV", 0.0, 0.0, 0.0);
    saveDefaultStrings = file.GetBool(u"ORIGINAL_LNG", false);
    language[0] = 0;
    file.GetValue(u"LANGUAGE", language, kLanguageCapacity - 1);
}

void FerroluxApp::ApplyHeldDivider() {
    if (propPanel && heldDivider) drPropPutFloat(propPanel, DR_PROP_PANEL_DIVIDER, *heldDivider);
}

bool FerroluxApp::SaveSettings() {
    char path[1024];
    if (!PathToNative(SettingsFilePath().c_str(), path, sizeof path)) return false;
    double divider = heldDivider.value_or(0.0);
    if (propPanel) divider = drPropGetFloat(propPanel, DR_PROP_PANEL_DIVIDER);
    std::string text;
    text += CFormatString("MAXIMIZED=%d\n", maximized ? 1 : 0);
    text += CFormatString("APPRECTLEF=%d\n", savedRect.left);
    text += CFormatString("APPRECTTOP=%d\n", savedRect.top);
    text += CFormatString("APPRECTRIG=%d\n", savedRect.right);
    text += CFormatString("APPRECTBOT=%d\n", savedRect.bottom);
    text += CFormatString("WNDRULERS=%d\n", 0);
    text += CFormatString("MAG_ON=%d\n", 0);
    text += CFormatString("MAG_W=%d\n", magnifierWidth);
    text += CFormatString("MAG_H=%d\n", magnifierHeight);
    text += CFormatString("MAG_ZOOM=%d\n", magnifierZoom);
    text += CFormatString("MAG_FLAGS=%d\n", magnifierFlags);
    text += CFormatString("NAV_ON=%d\n", 0);
    text += CFormatString("NAV_L=%d\n", navigatorLeft);
    text += CFormatString("NAV_T=%d\n", navigatorTop);
    text += CFormatString("NAV_W=%d\n", navigatorWidth);
    text += CFormatString("NAV_H=%d\n", navigatorHeight);
    text += CFormatString("WNDPROPS=%d\n", 0);
    text += CFormatString("PROPWNDWIDTH=%d\n", propPanelWidth);
    text += CFormatString("PROPWNDDIV=%0.5f\n", divider);
    text += CFormatString("ORIGINAL_LNG=0\n");
    text += CFormatString("LANGUAGE=%s\n", LanguageAnsi(language).c_str());
    // Its folder is made when it is not there yet (a PATHCFG folder, one
    // removed while the program ran). Written beside the file (a symbolic
    // link followed) and renamed over it, so a full disk or a kill during
    // the write keeps the old settings.
    const std::string native(path);
    MakeFolders(native.substr(0, native.rfind('/')));
    // What was not read as settings (no text, far too large, lines that are
    // no KEY=value) is kept as "Ferrolux.cfg.bad", as the engine keeps its own.
    constexpr size_t kSettingsFileLimit = size_t(1) << 20;
    if ((settingsNotRead || IsDamagedTextFile(path, kSettingsFileLimit)) && SetFileAside(native))
        settingsNotRead = false;
    IoFile file;
    const bool written = OpenReplacementOf(path, file, "w") && file.Write(text);
    return CommitReplacementOf(path, file, written);
}

void Prepare_AppData_Save_Dir(FerroluxApp& app, const char* maker, const char* product, const char* version) {
    const std::u16string appData = os::GetUserFolder(os::UserFolder::Data);
    // A fresh account may not have its data folder yet (Windows always has
    // its AppData folder).
    if (!appData.empty() && !IsFolder(appData)) MakeFolders(appData);
    if (appData.empty() || !IsFolder(appData)) {
        os::MessageBox(nullptr, u"Unable to prepare Save Directory in AppData", kPrepareCaption, 0);
        return;
    }
    const std::u16string makerFolder = appData + u"/" + Utf8ToWide(maker);
    const std::u16string productFolder = makerFolder + u"/" + Utf8ToWide(product);
    const std::u16string versionFolder = productFolder + u"/" + Utf8ToWide(version);
    app.SetDataFolder(versionFolder);
    const struct {
        const std::u16string& path;
        const char16_t* failure;
    } folders[] = {{makerFolder, u"Unable to Create dirPathQV AppData"},
                   {productFolder, u"Unable to Create dirPathApp AppData"},
                   {versionFolder, u"Unable to Create dirPathVer AppData"}};
    for (const auto& folder : folders) {
        if (IsFolder(folder.path)) continue;
        if (!os::CreateDirectory(folder.path.c_str())) {
            os::MessageBox(nullptr, folder.failure, kPrepareCaption, 0);
            return;
        }
    }
}
