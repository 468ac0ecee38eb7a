// The path settings file beside the program and the per-user data folder;
// the window settings file is FerroluxApp::LoadSettings / SaveSettings.
#pragma once

#include <string>

class CWvCfgFile;
class FerroluxApp;

// "<program folder>/Ferrolux.ini".
std::u16string PathSettingsFilePath(const std::u16string& programFolder);
// PATHCFG and PATHFONTS (at most 254 characters each) into engine properties
// 17 and 13; a missing key leaves the engine's default.
void ApplyPathSettings(const CWvCfgFile& file);

// Makes <user data folder>/maker/product/version, folder by folder, and
// stores its path in the application object (before creating it).
void Prepare_AppData_Save_Dir(FerroluxApp& app, const char* maker, const char* product, const char* version);
