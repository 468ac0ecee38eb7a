// What the math tools' tests share: a headless host window, colour counts in
// grabbed pictures, and answer arrays laid out as the bridge lays them (the
// line count in the slot before the first line) for the fake bridges.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/os.h"
#include "gdi/gdi.h"
#include "ui/controls.h"

namespace mathtest {

// A visible 600 x 500 top-level window of class `className` to hold a tool.
inline os::HWND CreateHost(const char16_t* className) {
    os::WNDCLASS host{};
    host.lpfnWndProc = os::DefWindowProc;
    host.lpszClassName = className;
    os::RegisterClass(&host);
    return os::CreateWindowEx(0, className, u"", os::WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr, nullptr, nullptr);
}

inline int CountColour(const QImage& image, os::COLORREF colour, int top = 0, int bottom = -1) {
    const QRgb wanted = qRgb(os::GetRValue(colour), os::GetGValue(colour), os::GetBValue(colour)) & 0xFFFFFF;
    if (bottom < 0) bottom = image.height();
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == wanted;
    return count;
}

// A new answer array of `lines`; slots 0 .. min(lines, n) - 1 of `data` are
// pointed at them, as the bridge does.
inline const char** NewAnswer(const std::vector<std::string>& lines, char** data, int n) {
    auto** array = new const char*[lines.size() + 1];
    array[0] = reinterpret_cast<const char*>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        char* line = new char[lines[i].size() + 1];
        std::memcpy(line, lines[i].c_str(), lines[i].size() + 1);
        array[i + 1] = line;
        if (static_cast<int>(i) < n) data[i] = line;
    }
    return array + 1;
}
inline int AnswerCount(const char* const* lines) {
    return lines ? static_cast<int>(reinterpret_cast<std::size_t>(lines[-1])) : 0;
}
inline void DeleteAnswer(const char** lines) {
    for (int i = 0; i < AnswerCount(lines); ++i) delete[] lines[i];
    delete[](lines - 1);
}

}  // namespace mathtest
