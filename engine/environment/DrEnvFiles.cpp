#include "environment/DrEnvFiles.h"

#include <cstdio>
#include <vector>

#include "base/TextHelpers.h"

bool ReplaceFileContents(const std::u16string& path, std::string_view bytes) {
    std::vector<char> native(4 * path.size() + 8);
    if (!PathToNative(path.c_str(), native.data(), native.size()) || !native[0]) return false;
    const std::string target(native.data());
    const std::string temporary = target + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
