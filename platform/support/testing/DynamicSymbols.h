// The names a shared library exports, as a host that loads it sees them.
#pragma once

#include <cstdio>
#include <set>
#include <string>

namespace ferro_testing {

// The defined dynamic symbols of the library at `path` (nm -D), without the
// ones the linker puts in every shared library; versioned names count by name.
inline std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
    static const std::set<std::string> linker = {"_init", "_fini", "_edata", "_end", "__bss_start"};
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const size_t cut = text.find_last_of(' ');
        std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
        name = name.substr(0, name.find('@'));
        if (!name.empty() && !linker.count(name)) names.insert(name);
    }
    pclose(pipe);
    return names;
}

}  // namespace ferro_testing
