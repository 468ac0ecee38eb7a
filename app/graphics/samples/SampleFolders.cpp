#include "graphics/samples/SampleFolders.h"

#include <algorithm>

#include "graphics/svg/PictureImport.h"
#include "graphics/window/WindowText.h"
#include "sys/files.h"

namespace {

// Empty when the folder is not known, so that nothing is read or written
// relative to the current folder.
std::string Join(const std::string& folder, std::string relative) {
    if (folder.empty()) return {};
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return folder + "/" + relative;
}

}  // namespace

SampleFolderSettings& SampleFolders() {
    static SampleFolderSettings folders{WideToUtf8String(os::GetProgramFolder()), PictureDataFolder()};
    return folders;
}

std::string ProgramFile(const std::string& relative) { return Join(SampleFolders().program, relative); }
std::string DataFile(const std::string& relative) { return Join(SampleFolders().data, relative); }
