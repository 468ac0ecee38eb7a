// The raster-mode dialog's copy of the two switches and the file name, the
// enabling rule and the save-file chooser.
#include "dialogs/images/DrRasterModeDialog.h"

#include <string>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "core/constants.h"
#include "core/os.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/raster/ImageLibrary.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvironment.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// The gap at 103 is unused here. The values tie the template's items to the procedure's cases,
// with kSaveFile being 102 and kChoose 105, so the two places have to change together.
enum : int { kOn = 101, kSaveFile, kFileName = 104, kChoose };
// Longest file name kept, in characters without the terminator. The OK branch adds one for the
// terminator, and RunRasterModeDialog cuts to the same length on the way in and out.
constexpr size_t kNameMax = 255;

// Working copy of the settings while the dialog is open. Handlers change only this copy, so
// leaving without OK needs no undo. filling marks the moments when code, not the user, writes to
// the controls.
struct RasterModeState {
    bool on = false;
    bool saveFile = false;
    std::u16string fileName;
    bool filling = false;
} g_mode;

// Draws the switches from g_mode and applies the enabling rule: the save switch needs raster mode,
// and the name and chooser need both switches. Turning raster mode off leaves saveFile as it was,
// so turning it on again brings back the earlier choice.
void Refresh(HWND dialog) {
    DrFillingScope filling(g_mode.filling);
    CheckDlgButton(dialog, kOn, g_mode.on ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kSaveFile, g_mode.saveFile ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, kSaveFile), g_mode.on);
    EnableWindow(GetDlgItem(dialog, kFileName), g_mode.on && g_mode.saveFile);
    EnableWindow(GetDlgItem(dialog, kChoose), g_mode.on && g_mode.saveFile);
}

void ChooseFile(HWND dialog) {
    char16_t folder[kMaxPath] = {};
    const std::u16string dir = GetDirPart(g_mode.fileName.c_str(), false);
    // The chooser opens in the folder of the current name. A bare name such as "plot.bmp" has no
    // folder part, so the last used folder stands in.
    FormatText(folder, std::size(folder), u"%s", dir.empty() ? EngineSettings().lastDir.c_str() : dir.c_str());
    char16_t file[256] = {};
    // The default extension is png only with the image library loaded, and bmp otherwise. A
    // cancelled chooser returns before anything has changed.
    if (!AskSaveFileName(dialog, u"", GetImageSaveFilter(), IsImageLibraryLoaded() ? u"png" : u"bmp", folder, file,
                         nullptr))
        return;
    g_mode.fileName = file;
    DrFillingScope filling(g_mode.filling);
    // The edit must show the chosen name too, because OK takes the name from the edit and would
    // otherwise overwrite the choice with the old text.
    SetDlgItemText(dialog, kFileName, file);
}

INT_PTR RasterModeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            // The controls are hidden but still exist, so OK still reads the name from the edit
            // and the stored name passes through unchanged.
            if (!Environment().printRasterSaveControls)
                for (int id : {kSaveFile, kFileName, kChoose}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
            {
                DrFillingScope filling(g_mode.filling);
                SetDlgItemText(dialog, kFileName, g_mode.fileName.c_str());
            }
            Refresh(dialog);
            SetDialogTexts(dialog, u"DG_PRNRASTER",
                           {{kOn, u"DG_PRR_ON"}, {kSaveFile, u"DG_PRR_FILE"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        }
        case WM_COMMAND:
            // Setting an edit's text sends WM_COMMAND notifications straight away. The flag drops
            // those sent while the dialog fills itself.
            if (g_mode.filling) return 0;
            switch (LOWORD(wParam)) {
                // The template uses BS_CHECKBOX, which does not change its own mark on a click.
                // The handler flips the state and Refresh draws the mark.
                case kOn: g_mode.on = !g_mode.on; Refresh(dialog); return 1;
                case kSaveFile: g_mode.saveFile = !g_mode.saveFile; Refresh(dialog); return 1;
                case kChoose: ChooseFile(dialog); return 1;
                case kDlgOk: {
                    // One element more than kNameMax, so 255 characters and the terminator fit.
                    // Typed text reaches g_mode only here.
                    char16_t name[kNameMax + 1] = {};
                    GetDlgItemText(dialog, kFileName, name, int(std::size(name)));
                    g_mode.fileName = name;
                    EndDialog(dialog, 1);
                    return 1;
                }
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

bool RunRasterModeDialog(HWND owner) {
    DrEngineSettings& s = EngineSettings();
    g_mode.on = s.printToRaster;
    g_mode.saveFile = s.printToFile;
    g_mode.fileName = s.printFileName.substr(0, kNameMax);
    // Only the OK branch ends with 1. Cancel and the close box give 0 and a dialog that could not
    // be created gives -1, and in those cases the settings stay untouched.
    if (DialogBoxParam(nullptr, kRasterModeTemplate, owner, RasterModeDlgProc, 0) != 1) return false;
    s.printToRaster = g_mode.on;
    s.printToFile = g_mode.saveFile;
    s.printFileName.clear();
    if (!g_mode.fileName.empty()) s.printFileName = g_mode.fileName.substr(0, kNameMax);
    return true;
}

// The template must be registered under this number before RunRasterModeDialog asks for it.
void RegisterRasterModeTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 260;
    t.cy = 76;
    t.caption = u"Printer Raster Mode";
    t.items = {
        {kOn, u"BUTTON", BS_CHECKBOX | WS_TABSTOP, 7, 7, 200, 10, u"Use raster mode"},
        {kSaveFile, u"BUTTON", BS_CHECKBOX | WS_TABSTOP, 7, 22, 200, 10, u"Save raster image into the file:"},
        {kFileName, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 36, 222, 12, u""},
        {kChoose, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 233, 35, 20, 14, u"<"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 148, 56, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 203, 56, 50, 14, u"Cancel"},
    };
    RegisterDialogTemplate(kRasterModeTemplate, std::move(t));
}

}  // namespace dlg
