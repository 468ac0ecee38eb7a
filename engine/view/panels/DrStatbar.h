// DrStatbar: the simple status bar the engine offers its host: a child
// window of class "WVStatusBar" cut into text cells (CStbText) at fixed
// left edges, painted flat with one outline, a separator after each cell
// of known width and one line of text per cell. The host makes it, adds
// cells, sets texts and places it; the engine never writes into it.
//
// The handle is the object. Its magic is its first word, and it is in the
// set of live handles while it exists, so a handle test asks the set before
// reading the magic.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "base/DrLiveHandles.h"
#include "core/types.h"

class CStbText;

class DrStatbar {
public:
    static constexpr uint32_t kMagic = 0x69F46C96;
    static constexpr int32_t kDefaultHeight = 27;
    static constexpr int32_t kMinHeight = 6;
    static constexpr int kFaceCapacity = 32;  // 31 characters
    static constexpr const char16_t* kClassName = u"WVStatusBar";

    DrStatbar();
    // Destroys the window with the object, so nothing reaches freed memory.
    ~DrStatbar();
    DrStatbar(const DrStatbar&) = delete;
    DrStatbar& operator=(const DrStatbar&) = delete;

    // A live status bar behind the handle (the set first, then the magic).
    static bool IsValid(const void* handle);
    static DrStatbar* FromHandle(void* handle) { return IsValid(handle) ? static_cast<DrStatbar*>(handle) : nullptr; }

    // The existing window, or a new visible child of parent; null when it
    // cannot be made.
    os::HWND Create(os::HWND parent);
    // Cells go left to right; a repeated id is added all the same.
    void AddCell(int64_t id, int32_t left);
    // False when no cell has the id; nothing is repainted.
    bool SetText(int64_t id, const char16_t* text);
    CStbText* FindCell(int64_t id) const;
    // A height below 6 becomes 27. Nothing without a window.
    void Resize(int x, int y, int width, int height);
    void Invalidate();
    // Magic cleared, cells deleted, window destroyed.
    void Destroy();

    void Paint(os::HDC dc);
    void SetFontFace(const char16_t* face);
    const char16_t* GetFontFace() const { return m_szFace; }
    os::HWND GetWindow() const { return m_hWnd; }
    CWvList& Cells() { return m_cells; }

    static os::LRESULT StatbarWndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

    uint32_t m_nMagic = kMagic;  // first: handle tests read it at offset 0

private:
    DrLiveEntry m_live{this, DrLiveKind::Statbar};

public:
    os::HWND m_hWnd = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = kDefaultHeight;
    os::COLORREF m_clrBack;
    os::COLORREF m_clrLine;
    os::COLORREF m_clrText = 0;
    int32_t m_nTextTop = 5;
    int32_t m_nFontHeight = 15;

private:
    char16_t m_szFace[kFaceCapacity] = {};
    CWvList m_cells;
};
