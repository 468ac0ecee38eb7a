// The engine settings the commands read and write: the last-used folder
// ("LASTDIR"), the points folder ("PNTSDIR") and the clipboard-picture keys
// ("CBDIBFIL", "CBDIBEXT", "CBDIBNUM"). The environment keeps them in its
// settings file and links its record in at start-up; a field it leaves
// unlinked (and every field before start-up) is a value of this layer's own.
#pragma once

#include <cstdint>
#include <string>

struct DrSettingsReach {
    std::u16string* lastDir = nullptr;
    std::u16string* pointsDir = nullptr;
    std::u16string* clipPictureBase = nullptr;  // path without number and extension
    std::u16string* clipPictureExt = nullptr;
    int32_t* clipPictureNumber = nullptr;       // the next number; 0: off
};

// Linked through CommandsHooks().settingsReach; the fields must live as
// long as the process (GUI thread only).

std::u16string& LastFolder();
std::u16string& PointsFolder();
std::u16string& ClipPictureBase();
std::u16string& ClipPictureExt();
int32_t& ClipPictureNumber();
