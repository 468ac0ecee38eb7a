// The folders the sample drawings and the text banners use: files they read
// lie under the program folder, files they write under the per-user data
// folder. Neither is ever the current folder.
#pragma once

#include <string>

struct SampleFolderSettings {
    std::string program;  // default: the program's folder
    std::string data;     // default: the per-user data folder of Ferrolux
};

// The folders in force (the shell or a test may change them).
SampleFolderSettings& SampleFolders();

// A file under the program folder, or under the data folder: the folder, a
// '/' and the relative name with its '\' turned into '/'; empty while the
// folder is not known.
std::string ProgramFile(const std::string& relative);
std::string DataFile(const std::string& relative);
