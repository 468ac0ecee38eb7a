// The folder part of a file path, kept in one buffer that grows to the path.

#include "tools/FileFolder.h"

#include <string>

const char16_t* GetFileFolder(const char16_t* path) {
    static std::u16string folder;
    folder = path ? path : u"";
    // Character 0 is never taken as the separator.
    const std::size_t last = folder.size() < 2 ? std::u16string::npos : folder.find_last_of(u"\\/");
    folder.resize(last == std::u16string::npos || last == 0 ? 0 : last + 1);
    return folder.c_str();
}
