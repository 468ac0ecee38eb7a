// A fresh folder per test that serves as the configuration and string-table
// folder, removed with its content afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "core/constants.h"
#include "core/message.h"
#include "environment/DrEnvFolders.h"
#include "sys/tests/temp_folder.h"

// The small and the big icon a window shows (WM_GETICON).
inline std::pair<os::HICON, os::HICON> WindowIcons(os::HWND window) {
    // The message result is a plain integer that carries the handle. The window keeps its icons,
    // so callers must not destroy them.
    return {reinterpret_cast<os::HICON>(os::SendMessage(window, os::WM_GETICON, os::ICON_SMALL, 0)),
            reinterpret_cast<os::HICON>(os::SendMessage(window, os::WM_GETICON, os::ICON_BIG, 0))};
}

class EnvFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
        // The whole struct is copied before any change, so a test may alter any folder or the
        // writable flag and leave the restoring to TearDown.
        saved = EnvFolders();
        EnvFolders().config = EnvFolders().strings = dir.u16string();
    }
    void TearDown() override {
        EnvFolders() = saved;
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::u16string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path p = dir / name;
        // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
        // statement, before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p.u16string();
    }
    static std::string Read(const std::filesystem::path& p) {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::u16string Path(const std::string& name) const { return (dir / name).u16string(); }

    os::testing::TempFolder temp;
    std::filesystem::path dir;
    DrEnvFolders saved;
};
