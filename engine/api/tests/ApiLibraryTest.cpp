// The shared library as a host sees it: the names it exports and a call
// through a name looked up at run time.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "core/os.h"
#include "support/testing/DynamicSymbols.h"
#include "sys/tests/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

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
    EXPECT_EQ(ferro_testing::DefinedDynamicSymbols(DRAFTELCORE_FILE), listed);
}

std::string HeaderText() {
    std::ifstream in(API_HEADER_FILE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names of the header's handle legend: the lines " *   name, name   text"
// after "The names, one kind to a line:" up to the first line without names.
std::set<std::string> LegendNames(const std::string& header) {
    std::set<std::string> names;
    std::istringstream lines(header.substr(header.find("one kind to a line:")));
    std::string line;
    std::getline(lines, line);
    const std::regex row(R"(^ \*   ([A-Za-z0-9_, ]+?)  +\S.*$)");
    const std::regex name(R"([A-Za-z_][A-Za-z0-9_]*)");
    std::smatch m;
    while (std::getline(lines, line) && std::regex_match(line, m, row)) {
        const std::string list = m[1];
        for (std::sregex_iterator i(list.begin(), list.end(), name), end; i != end; ++i) names.insert(i->str());
    }
    return names;
}

// The header's declarations without their comments, one a string.
std::vector<std::string> Declarations(const std::string& header) {
    std::string code;
    for (size_t at = 0; at < header.size();) {
        const size_t open = header.find("/*", at);
        code += header.substr(at, open == std::string::npos ? std::string::npos : open - at);
        if (open == std::string::npos) break;
        const size_t close = header.find("*/", open + 2);
        at = close == std::string::npos ? header.size() : close + 2;
    }
    std::vector<std::string> out;
    for (size_t at = code.find("\nDRAPI "); at != std::string::npos; at = code.find("\nDRAPI ", at + 1))
        out.push_back(code.substr(at + 1, code.find(';', at) - at));
    return out;
}

// Every exported function is declared in the public header, and every handle
// it takes is named as the legend at the top of the header names its kind.
TEST(ApiLibrary, HeaderDeclaresEveryExportWithItsHandleKinds) {
    const std::string header = HeaderText();
    const std::set<std::string> legend = LegendNames(header);
    EXPECT_GT(legend.size(), 40u);
    const std::regex function(R"((\w+)\s*\(([^)]*)\))");
    const std::regex handle(R"(\bDrHandle\s+(\w+))");
    std::set<std::string> declared;
    for (const std::string& d : Declarations(header)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(d, m, function)) << d;
        declared.insert(m[1]);
        const std::string params = m[2];
        for (std::sregex_iterator h(params.begin(), params.end(), handle), end; h != end; ++h)
            EXPECT_TRUE(legend.count((*h)[1])) << m[1] << ": handle " << (*h)[1] << " is not in the legend";
    }
    for (const std::string& name : ListedExports()) EXPECT_TRUE(declared.count(name)) << name << " is not declared";
}

// The library loaded by a test: its globals are its own, apart from the ones
// of this test program, so it starts as a fresh engine whose configuration
// folder lies in a per-user folder of the test's own.
class ApiLibraryLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        // A fresh account's: neither the folder nor the one above it is there yet.
        configHome = (temp.path() / "home" / ".config").string();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadHome = old != nullptr;
        savedHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    }
    void TearDown() override {
        if (library) dlclose(library);
        if (hadHome) setenv("XDG_CONFIG_HOME", savedHome.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(configHome);
    }

    void* library = nullptr;
    os::testing::TempFolder temp;
    std::string configHome, savedHome;
    bool hadHome = false;
};

// Loads the library and calls exports by name.
TEST_F(ApiLibraryLoad, CallsAnExportByName) {
    library = dlopen(DRAFTELCORE_FILE, RTLD_NOW | RTLD_LOCAL);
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
    const std::u16string version = getText(nullptr, DR_PROP_VERSION);
    EXPECT_EQ(std::string(version.begin(), version.end()), DRAFTELCORE_VERSION);
    const std::u16string config = getText(nullptr, 17);
    const std::u16string home(configHome.begin(), configHome.end());
    EXPECT_EQ(config.substr(0, home.size() + 1), home + u"/") << std::string(config.begin(), config.end());
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(config)));
}

// A top-level window of the host's own class, for CAD windows to live in.
os::HWND HostWindow() {
    os::WNDCLASSEX wc;
    wc.lpfnWndProc = &os::DefWindowProc;
    wc.lpszClassName = u"ApiLibraryTestHost";
    os::RegisterClassEx(&wc);  // fails harmlessly once registered
    return os::CreateWindowEx(0, u"ApiLibraryTestHost", u"Host", os::WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
}

// A host that loads the library, starts the engine, draws in a window of its
// own and unloads the library again: everything the engine made is freed
// with the library (the leak checker finds nothing it lost).
TEST_F(ApiLibraryLoad, UnloadFreesWhatTheEngineMade) {
    library = dlopen(DRAFTELCORE_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto call = [this](const char* name) {
        void* f = dlsym(library, name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    };
    auto initialize = reinterpret_cast<int32_t (*)()>(call("drInitialize"));
    auto uninitialize = reinterpret_cast<int32_t (*)(int32_t)>(call("drUninitialize"));
    auto createDrawing = reinterpret_cast<DrHandle (*)()>(call("drCreateDrawing"));
    auto deleteDrawing = reinterpret_cast<int32_t (*)(DrHandle)>(call("drDeleteDrawing"));
    auto firstObject = reinterpret_cast<DrHandle (*)(DrHandle, int32_t)>(call("drDrwGetFirstObject"));
    auto addLine = reinterpret_cast<DrHandle (*)(DrHandle, double, double, double, double)>(call("drBlockAddLine"));
    auto createWindow = reinterpret_cast<DrHandle (*)(DrNativeWindow, uint32_t, int32_t, int32_t, int32_t, int32_t,
                                                      int32_t, uint8_t)>(call("drCreateWindow"));
    auto setBlock = reinterpret_cast<int32_t (*)(DrHandle, DrHandle)>(call("drWndSetBlock"));
    auto redraw = reinterpret_cast<int32_t (*)(DrHandle)>(call("drWndRedraw"));
    auto deleteWindow = reinterpret_cast<int32_t (*)(DrHandle)>(call("drDeleteWindow"));
    auto saveMem = reinterpret_cast<uint64_t (*)(DrHandle, void*, uint64_t)>(call("drDrwSaveMem"));
    auto loadMem = reinterpret_cast<int32_t (*)(DrHandle, const void*, uint64_t, DrHandle)>(call("drDrwLoadMem"));
    auto createPtbuf = reinterpret_cast<DrHandle (*)()>(call("drPaint_CreatePtbuf"));
    if (HasFailure()) return;

    EXPECT_EQ(initialize(), 1);
    DrHandle drawing = createDrawing();
    ASSERT_NE(drawing, nullptr);
    DrHandle model = firstObject(drawing, 10);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(addLine(model, 0, 0, 100, 50), nullptr);
    const os::HWND host = HostWindow();
    ASSERT_NE(host, nullptr);
    DrHandle window = createWindow(host, 0, 0, 0, 200, 100, 0, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(setBlock(window, drawing), 1);
    EXPECT_EQ(redraw(window), 1);
    std::vector<uint8_t> image(saveMem(drawing, nullptr, 0));
    ASSERT_GT(image.size(), 8u);
    EXPECT_EQ(saveMem(drawing, image.data(), image.size()), image.size());
    DrHandle copy = createDrawing();
    EXPECT_EQ(loadMem(copy, image.data(), image.size(), window), 1);
    EXPECT_NE(createPtbuf(), nullptr);  // left for the unload to free
    EXPECT_EQ(deleteWindow(window), 1);
    EXPECT_EQ(deleteDrawing(copy), 1);
    EXPECT_EQ(deleteDrawing(drawing), 1);
    EXPECT_EQ(uninitialize(0), 1);
    os::DestroyWindow(host);
    EXPECT_EQ(dlclose(library), 0);
    library = nullptr;
    // Really unloaded: nothing of it is left to point at what it made.
    EXPECT_EQ(dlopen(DRAFTELCORE_FILE, RTLD_NOW | RTLD_NOLOAD), nullptr);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif

}

struct ClassUse {
    std::u16string name;
    os::HINSTANCE instance;
};

// The classes of a window's descendants, as the platform names them.
std::vector<ClassUse> ChildClasses(os::HWND parent) {
    std::vector<ClassUse> out;
    os::EnumChildWindows(
        parent,
        [](os::HWND child, os::LPARAM list) -> os::BOOL {
            char16_t name[256] = {};
            os::GetClassName(child, name, 256);
            auto instance = reinterpret_cast<os::HINSTANCE>(os::GetClassLongPtr(child, os::GCLP_HMODULE));
            reinterpret_cast<std::vector<ClassUse>*>(list)->push_back({name, instance});
            return true;
        },
        reinterpret_cast<os::LPARAM>(&out));
    return out;
}

// Unloading the engine unregisters the window classes it registered in the
// platform, which outlives it: none is left pointing at unmapped code, and a
// second load in the same process, the platform untouched in between,
// registers them afresh and draws through them.
TEST_F(ApiLibraryLoad, UnloadUnregistersTheEngineClassesSoTheEngineLoadsAgain) {
    const os::HWND host = HostWindow();
    ASSERT_NE(host, nullptr);
    std::vector<ClassUse> used;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        library = dlopen(DRAFTELCORE_FILE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto initialize = reinterpret_cast<int32_t (*)()>(dlsym(library, "drInitialize"));
        auto uninitialize = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(library, "drUninitialize"));
        auto createDrawing = reinterpret_cast<DrHandle (*)()>(dlsym(library, "drCreateDrawing"));
        auto deleteDrawing = reinterpret_cast<int32_t (*)(DrHandle)>(dlsym(library, "drDeleteDrawing"));
        auto createWindow = reinterpret_cast<DrHandle (*)(DrNativeWindow, uint32_t, int32_t, int32_t, int32_t,
                                                          int32_t, int32_t, uint8_t)>(dlsym(library, "drCreateWindow"));
        auto setBlock = reinterpret_cast<int32_t (*)(DrHandle, DrHandle)>(dlsym(library, "drWndSetBlock"));
        auto redraw = reinterpret_cast<int32_t (*)(DrHandle)>(dlsym(library, "drWndRedraw"));
        auto deleteWindow = reinterpret_cast<int32_t (*)(DrHandle)>(dlsym(library, "drDeleteWindow"));
        ASSERT_TRUE(initialize && uninitialize && createDrawing && deleteDrawing && createWindow && setBlock &&
                    redraw && deleteWindow);

        EXPECT_EQ(initialize(), 1);
        DrHandle drawing = createDrawing();
        DrHandle window = createWindow(host, 0, 0, 0, 200, 100, 0, 0);
        ASSERT_NE(window, nullptr);
        if (round == 0) used = ChildClasses(host);
        EXPECT_EQ(setBlock(window, drawing), 1);
        EXPECT_EQ(redraw(window), 1);
        EXPECT_EQ(deleteWindow(window), 1);
        EXPECT_EQ(deleteDrawing(drawing), 1);
        EXPECT_EQ(uninitialize(0), 1);
        EXPECT_EQ(dlclose(library), 0);
        library = nullptr;
        ASSERT_EQ(dlopen(DRAFTELCORE_FILE, RTLD_NOW | RTLD_NOLOAD), nullptr);

        ASSERT_FALSE(used.empty());
        for (const ClassUse& c : used) {
            os::WNDCLASSEX info;
            EXPECT_FALSE(os::GetClassInfoEx(c.instance, c.name.c_str(), &info))
                << std::string(c.name.begin(), c.name.end()) << " is still registered";
        }
    }
    os::DestroyWindow(host);
}

}  // namespace
