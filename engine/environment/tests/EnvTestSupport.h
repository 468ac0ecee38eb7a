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

// The small and the big icon a window shows (WM_GETICON).
inline std::pair<os::HICON, os::HICON> WindowIcons(os::HWND window) {
    return {reinterpret_cast<os::HICON>(os::SendMessage(window, os::WM_GETICON, os::ICON_SMALL, 0)),
            reinterpret_cast<os::HICON>(os::SendMessage(window, os::WM_GETICON, os::ICON_BIG, 0))};
}

class EnvFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ferro_env_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        saved = EnvFolders();
        EnvFolders().config = EnvFolders().strings = dir.u16string();
    }
    void TearDown() override {
        EnvFolders() = saved;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::u16string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path p = dir / name;
        std::ofstream(p, std::ios::binary) << content;
        return p.u16string();
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::u16string Path(const std::string& name) const { return (dir / name).u16string(); }

    std::filesystem::path dir;
    DrEnvFolders saved;
};
