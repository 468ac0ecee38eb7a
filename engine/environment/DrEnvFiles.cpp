#include "environment/DrEnvFiles.h"

#include <cstdio>
#include <vector>

#include "base/TextHelpers.h"

namespace {

std::string Native(const std::u16string& path) {
    std::vector<char> native(4 * path.size() + 8);
    if (!PathToNative(path.c_str(), native.data(), native.size())) return {};
    return native.data();
}

}  // namespace

bool ReplaceFileContents(const std::u16string& path, std::string_view bytes) {
    SetDamagedSettingsFileAside(path);
    FileReplacement replacement;
    const std::string temporary = Native(BeginReplacement(replacement, path));
    if (temporary.empty()) return false;
    FILE* file = OpenFileAtOnce(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return replacement.Commit(written && closed);
}
