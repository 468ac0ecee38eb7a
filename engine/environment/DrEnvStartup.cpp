#include "environment/DrEnvStartup.h"

#include <string>

#include "base/TextHelpers.h"
#include "base/Win32Files.h"  // MakeFolders
#include "entities/DrEntitiesHooks.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/hatch/DrHatchPattern.h"
#include "entities/raster/EcwLibrary.h"
#include "entities/raster/ImageLibrary.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrEngineResources.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvFolders.h"
#include "environment/DrEnvironment.h"
#include "environment/DrMruList.h"
#include "environment/DrPlugHost.h"
#include "gdi/gdi.h"
#include "sys/files.h"
#include "ui/commdlg.h"
#include "view/DrPrinter.h"
#include "view/panels/CLayerWnd.h"
#include "ui/msgbox.h"

namespace {

bool g_loaded = false;
uint64_t g_references = 0;
bool g_noPrinter = false;

std::string Utf8(const std::u16string& text) {
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(size_t(WideToUtf8(text.c_str(), out.data(), out.size())));
    return out;
}

void ShowEcwMessage(const char16_t* text) {
    os::MessageBox(nullptr, text, Environment().messageCaption.c_str(), os::MB_OK | os::MB_ICONERROR);
}

// The default printer with its paper and margins; none (without a printer
// system, say) sets the flag. The raster-printing options come from the
// settings.
void AskDefaultPrinter() {
    DrPrinterSettings& printer = PrinterSettings();
    const DrEngineSettings& settings = EngineSettings();
    printer.rasterOn = settings.printToRaster;
    printer.rasterToFile = settings.printToFile;
    SetRasterFileName(settings.printFileName.c_str());
    g_noPrinter = !QueryDefaultPrinter();
}

// The layer-order window keeps its place between runs in the settings
// (LAYORD_*): its position and the list's client size.
void PlaceLayerOrderWindow(const DrDialogPlace& place) {
    CLayerWnd& list = CLayerWnd::Instance();
    list.m_nX = place.x;
    list.m_nY = place.y;
    list.m_nClientWidth = place.width;
    list.m_nClientHeight = place.height;
}

DrDialogPlace LayerOrderWindowPlace() {
    const CLayerWnd& list = CLayerWnd::Instance();
    return {list.m_nX, list.m_nY, list.m_nClientWidth, list.m_nClientHeight};
}

}  // namespace

void LoadEnvironment() {
    if (g_loaded) return;
    g_loaded = true;
    DrEnvironment& env = Environment();  // fixes the folders, names and version text
    // The file dialogs start in the user's documents, not in the program's
    // folder; the engine's folder when there is no home.
    const std::u16string documents = os::GetUserFolder(os::UserFolder::Documents);
    EngineSettings().lastDir = documents.empty() ? EnvFolders().engine : documents;
    // The pattern file shipped beside the engine is the hatches' pattern
    // file and its folder the pattern folder, so the hatch dialogs open on it.
    const std::u16string patterns = EnvFolders().engine + u"/hatches.pat";
    const os::DWORD attributes = os::GetFileAttributes(patterns.c_str());
    if (attributes != os::INVALID_FILE_ATTRIBUTES && !(attributes & os::FILE_ATTRIBUTE_DIRECTORY)) {
        SetHatchPatternFolder(EnvFolders().engine);
        SetCurrentHatchPatternFile(patterns);
    }
    LoadImageLibraryOnUse();
    EntitiesHooks().ecwMessage = &ShowEcwMessage;
    BindEcwLibraryInFolder(Utf8(EnvFolders().engine).c_str());
    LoadEngineResources();
    (void)env;
}

void UnloadEnvironment() {
    if (!g_loaded) return;
    g_loaded = false;
    UnbindEcwLibrary();
    UnloadImageLibrary();
    FreeEngineResources();
}

int32_t InitializeEnvironment() {
    if (++g_references > 1) return 0;
    LoadEnvironment();
    DrEngineSettings& settings = EngineSettings();
    settings.pointsDir = EnvFolders().engine;
    settings.Read(ConfigFilePath(kSettingsFileName).c_str());
    PlaceLayerOrderWindow(settings.layerOrder);
    LoadBuiltInFontsOnUse();
    DrFontCatalogue::Get().SetFontsFolder(EnvFolders().fonts);
    BuildFontCatalogueOnUse();
    ReadReplacementMap(ConfigFilePath(kFontMapFileName));
    DrPlugHost& plugins = PlugHost();
    plugins.Discover();
    plugins.ReadStateFile(ConfigFilePath(kPluginStateFileName).c_str());
    plugins.BuildFileDialogFilters();
    SetDefaultStrings();
    AskDefaultPrinter();
    DrMruList& recent = MruList();
    recent.EnableFileExt(nullptr);
    for (const DrFileFilter& filter : plugins.OpenFilters()) recent.EnableFileExt(filter.ext.c_str());
    recent.Load(ConfigFilePath(kRecentFilesFileName).c_str());
    return 1;
}

int32_t UninitializeEnvironment(int32_t save) {
    if (g_references == 0) return 0;
    if (--g_references > 0) return 0;
    // A configuration folder that is gone, or was never made, is made now.
    if (save) MakeFolders(EnvFolders().config);
    if (save && EnvFolders().writable) {
        WriteReplacementMap();
        EngineSettings().layerOrder = LayerOrderWindowPlace();
        EngineSettings().Write(ConfigFilePath(kSettingsFileName).c_str());
        PlugHost().WriteStateFile(ConfigFilePath(kPluginStateFileName).c_str());
        MruList().Save();
    }
    return 1;
}

uint64_t EnvironmentReferences() { return g_references; }

bool NoDefaultPrinter() { return g_noPrinter; }
