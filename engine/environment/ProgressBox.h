// ProgressBox: the engine's small progress window, a captioned pop-up
// centred on its owner with a title line, a framed bar and a percentage or a
// running count. It repaints itself and dispatches its own pending messages
// while the caller's loop runs, and ignores all mouse input. Layers below
// the environment reach it as a DrProgressBox through the factory that
// RegisterProgressBoxFactory installs.
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"
#include "database/drawing/DrProgress.h"

class ProgressBox : public DrProgressBox {
public:
    static constexpr const char16_t* kClassName = u"ProgressBox";
    static constexpr size_t kTitleLimit = 80;
    static constexpr int32_t kMinWidth = 150, kMaxWidth = 1000;
    static constexpr int32_t kMinHeight = 50, kMaxHeight = 500;

    ProgressBox() = default;
    ~ProgressBox() override { Close(); }
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    void Reset();
    // False when this box is shown already or the window cannot be made.
    bool Create(os::HINSTANCE instance, os::HWND owner, int32_t width, int32_t height, const char16_t* caption);
    // Equal values: counting mode (a first value above 0 becomes the count
    // factor); else percentage mode over the smaller to the larger. Repaints.
    void SetRange(int64_t first, int64_t second) override;
    void SetText(const char16_t* text);
    // True when the box was repainted (percentage mode: once per whole percent).
    bool Step() override;
    // False (after a repaint) outside [range start, range end); else steps
    // to the position.
    bool SetPos(int64_t position);
    // Paints into dc, or into the window's own device context, after which
    // the box's pending messages are dispatched.
    void Paint(os::HDC dc);
    // True when a shown box was destroyed; the focus goes back to the window
    // that had it when the box was made.
    bool Close();

    // DrProgressBox
    void SetTitle(const char16_t* title) override { SetText(title); }
    void SetPosition(int64_t position) override { m_position = position; }
    void SetCountingMode(bool on) override { m_counting = on; }
    void Paint() override { Paint(nullptr); }

    os::HWND Window() const { return m_hWnd; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    const std::u16string& Title() const { return m_title; }
    int64_t RangeStart() const { return m_start; }
    int64_t RangeEnd() const { return m_end; }
    int64_t RangeSize() const { return m_size; }
    int64_t Position() const { return m_position; }
    int64_t Percent() const { return m_percent; }
    bool Counting() const { return m_counting; }
    int64_t CountFactor() const { return m_factor; }
    // The number the box shows: the count, or the percentage with "%".
    std::u16string NumberText() const;

    static os::LRESULT WndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

private:
    os::HWND m_hWnd = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::u16string m_title;
    int64_t m_start = 0;
    int64_t m_end = 1;
    int64_t m_size = 1;
    int64_t m_position = 0;
    int64_t m_percent = 0;
    bool m_counting = false;
    int64_t m_factor = 1;
    os::HWND m_focus = nullptr;
};

// Installs the factory of DrProgress.h: a shown ProgressBox of the engine
// module, closed when deleted.
void RegisterProgressBoxFactory();
