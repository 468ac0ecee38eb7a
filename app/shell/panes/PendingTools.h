// Tool windows whose own classes come with the math and influence-area
// tools: each is a plain tool frame with its class name and the caption
// band, and does what the tools pane and the application ask of the tool
// (its bound callback, its recompute, the design-information picture). A tool that lands
// takes the place of its stand-in in CToolsWndAF.
#pragma once

#include <functional>

#include "core/types.h"
#include "tools/ToolWndFrame.h"

class CPendingToolWndAF {
public:
    CPendingToolWndAF(int tool, const char16_t* className);
    virtual ~CPendingToolWndAF();
    CPendingToolWndAF(const CPendingToolWndAF&) = delete;
    CPendingToolWndAF& operator=(const CPendingToolWndAF&) = delete;

    // Creates the window at (0, y, width, height) unless it exists; the
    // window or null.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height);
    void Resize(int y, int width, int height);
    // The tool's recompute: reports the tool's chart selection through the
    // bound callback, as the tool does after computing.
    void Update(int tabId);

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    ToolWndFrame frame;
    std::function<int(int tool, int kind)> selectionCallback;
    const int tool;
    const char16_t* const className;

protected:
    virtual void PaintContent(os::HDC) {}
};

// The design-information tool's picture, owned by the window.
class CPendingDesInfoWndAF : public CPendingToolWndAF {
public:
    CPendingDesInfoWndAF();
    ~CPendingDesInfoWndAF() override;

    // Takes the bitmap over, releasing the one it replaces, and repaints.
    void SetPicture(os::HBITMAP bitmap, int width, int height);

    os::HBITMAP picture = nullptr;
    int pictureWidth = 400;
    int pictureHeight = 280;

protected:
    void PaintContent(os::HDC dc) override;
};
