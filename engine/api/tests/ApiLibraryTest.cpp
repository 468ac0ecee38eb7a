// The shared library as a host sees it: the names it exports and a call
// through a name looked up at run time.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "DraftelCore.h"

namespace {

// Symbols the linker defines in every shared library.
const std::set<std::string> kLinkerSymbols = {"_init", "_fini", "_edata", "_end", "__bss_start"};

std::set<std::string> DefinedDynamicSymbols(const char* library) {
    std::set<std::string> names;
    const std::string command = std::string("nm -D --defined-only '") + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const size_t cut = text.find_last_of(' ');
        std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
        // Versioned names ("name@@VERS") count by their name.
        name = name.substr(0, name.find('@'));
        if (!name.empty() && !kLinkerSymbols.count(name)) names.insert(name);
    }
    pclose(pipe);
    return names;
}

std::set<std::string> ListedExports() {
    std::set<std::string> names;
    std::ifstream in(API_EXPORTS_FILE);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') names.insert(line);
    }
    return names;
}

TEST(ApiLibrary, ExportsExactlyTheListedFunctions) {
    const std::set<std::string> listed = ListedExports();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(DefinedDynamicSymbols(DRAFTELCORE_FILE), listed);
}

// Loads the library and calls exports by name; the library's globals are its
// own, apart from the ones of this test program, so it starts as a fresh
// engine: its configuration folder lies in the per-user one.
TEST(ApiLibrary, CallsAnExportByName) {
    char pattern[] = "/tmp/api_xdg_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string configHome = pattern;
    const char* oldHome = std::getenv("XDG_CONFIG_HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    void* library = dlopen(DRAFTELCORE_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using GetStr = int32_t (*)(int32_t);
    using ErrorStr = const char16_t* (*)();
    auto getStr = reinterpret_cast<GetStr>(dlsym(library, "drGetStr"));
    auto errorStr = reinterpret_cast<ErrorStr>(dlsym(library, "drGetErrorStr"));
    ASSERT_NE(getStr, nullptr);
    ASSERT_NE(errorStr, nullptr);
    EXPECT_EQ(getStr(-1), 1);
    EXPECT_EQ(getStr(0), 0);
    EXPECT_EQ(std::u16string(errorStr()), u"");
    EXPECT_EQ(dlsym(library, "_Z14ApiEventRecordPKv"), nullptr);

    using GetText = const char16_t* (*)(DrHandle, int32_t);
    auto getText = reinterpret_cast<GetText>(dlsym(library, "drPropGetStr"));
    ASSERT_NE(getText, nullptr);
    const std::u16string config = getText(nullptr, 17);
    const std::u16string home(configHome.begin(), configHome.end());
    EXPECT_EQ(config.substr(0, home.size() + 1), home + u"/") << std::string(config.begin(), config.end());
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(config)));

    dlclose(library);
    if (oldHome) setenv("XDG_CONFIG_HOME", savedHome.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(configHome);
}

}  // namespace
