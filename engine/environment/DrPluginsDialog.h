// The plug-ins dialog (template 2040): every plug-in interface with its
// version, file name and size; details of the selected one; its check box
// and the enable button switch it, the options button opens the plug-in's
// own options dialog. It is closed with the title bar, which stores the
// column widths in the settings (DGPLUG_COLW0-3); it reopens where it was
// last moved to, with the same item selected. After it closes the
// file-dialog filters are rebuilt.
#pragma once

#include "core/types.h"

class DrWindow;

constexpr int kPluginsTemplate = 2040;
enum PluginsControl : int {
    kPluginsList = 102,
    kPluginsDetails = 110,
    kPluginsFileLabel = 111,
    kPluginsFile = 112,
    kPluginsVersionLabel = 113,
    kPluginsVersion = 114,
    kPluginsTimeLabel = 115,
    kPluginsTime = 116,
    kPluginsDescriptionLabel = 117,
    kPluginsDescription = 118,
    kPluginsAuthorLabel = 119,
    kPluginsAuthor = 120,
    kPluginsCopyrightLabel = 121,
    kPluginsCopyright = 122,
    kPluginsEnable = 131,
    kPluginsOptions = 132,
};

// Default column widths, for widths of 0 in the settings.
inline constexpr int kPluginColumnDefaults[4] = {200, 80, 100, 70};

// Runs the dialog owned by owner (no CAD window), then rebuilds the filters.
void RunPluginsDialog(os::HWND owner);
// Command 141 on a CAD window: the dialog owned by the window, which is
// repainted and takes the focus again afterwards.
void RunPluginsDialogOn(DrWindow& window);

// The dialog's template (registered on first use).
void RegisterPluginsDialog();
// Forgets the remembered position and item (tests).
void ResetPluginsDialogPlace();
