// The common part of the tool-window interface.

#include "tools/ToolWindow.h"

#include "core/os.h"

void ToolWindow::Chosen(int tool) { Report(tool, 0); }

void ToolWindow::Show(bool shown) {
    if (os::HWND window = Frame().window) os::ShowWindow(window, shown ? os::SW_SHOW : os::SW_HIDE);
}

void ToolWindow::SetCaption(const char16_t* title) { SetToolTitle(Frame(), title); }

void ToolWindow::Report(int tool, int kind) {
    Callback& callback = Reporter();
    if (callback) callback(tool, kind);
}
