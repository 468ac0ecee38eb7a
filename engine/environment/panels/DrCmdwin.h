// DrCmdwin: the engine's docked command-line window below a CAD window: a
// scrolling history of the dialogue with the commands and one line with the
// current prompt and the text typed so far. It only shows text: the CAD
// window it is attached to collects the keys and writes the prompt, the
// typed text and the history into it through its command-line link.
//
// The handle is the object: its magic is its first word and it is in the
// live-handle set while it exists. There is no delete operation for hosts;
// the windows die with their parent. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "base/DrLiveHandles.h"
#include "commands/framework/DrCommandLine.h"
#include "core/types.h"

class DrCmdwin {
public:
    static constexpr uint32_t kMagic = 0x01EE8D23;
    static constexpr int kTextLimit = 250;     // characters written into prompt and typed text
    static constexpr int kTextCapacity = 320;  // their buffers
    static constexpr uint32_t kHistoryStyle = 0x50201044;
    static constexpr const char16_t* kFrameClass = u"WClassCmdFrame";
    static constexpr const char16_t* kLineClass = u"WClassCmdLine";

    DrCmdwin();
    // Destroys the windows first, so that no message reaches a freed object.
    ~DrCmdwin();
    DrCmdwin(const DrCmdwin&) = delete;
    DrCmdwin& operator=(const DrCmdwin&) = delete;

    // A live command-line window behind a handle (the set first, then the magic).
    static bool IsValid(const void* handle);
    static DrCmdwin* FromHandle(void* handle) { return IsValid(handle) ? static_cast<DrCmdwin*>(handle) : nullptr; }

    // Builds the frame, the history box and the prompt line; false when the
    // frame could not be made (the object stays usable but windowless).
    bool Create(int x, int y, int width, int height, os::HWND parent);
    // Clears prompt and typed text; the prompt becomes the text (null: the
    // localised "COMMAND"), cut at 250 characters; repaints.
    void SetPrompt(const char16_t* text);
    void SetTypedText(const char16_t* text);
    // Replaces the history box's text and scrolls it to its end.
    void SetHistory(const char16_t* text);
    void Show(bool visible);
    // Only while shown: moves the frame without repainting it at once.
    void Move(int x, int y, int width, int height);
    void Repaint();
    bool IsShown() const { return m_bVisible != 0; }
    const char16_t* GetPrompt() const { return m_szPrompt; }
    const char16_t* GetTypedText() const { return m_szTyped; }
    // The line as shown: prompt, one blank, typed text.
    std::u16string GetLineText() const;
    // The link the CAD window writes through.
    DrCommandLineLink& Link() { return m_link; }

    static os::LRESULT FrameProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

    uint32_t m_nMagic = kMagic;  // first: handle tests read it at offset 0

private:
    DrLiveEntry m_live{this, DrLiveKind::Cmdwin};

    // The CAD window's view of this window.
    class CommandLink : public DrCommandLineLink {
    public:
        explicit CommandLink(DrCmdwin& owner) : m_owner(owner) {}
        void SetPrompt(const char16_t* text) override { m_owner.SetPrompt(text); }
        bool IsShown() const override { return m_owner.IsShown(); }
        const char16_t* GetPrompt() const override { return m_owner.GetPrompt(); }
        void SetInput(const char16_t* text) override { m_owner.SetTypedText(text); }
        const char16_t* GetInput() const override { return m_owner.GetTypedText(); }
        os::HWND HistoryView() const override { return m_owner.m_hHistory; }
        void Repaint() override { m_owner.Repaint(); }

    private:
        DrCmdwin& m_owner;
    };

    void Layout(int width, int height);
    void PaintLine();

    CommandLink m_link{*this};

public:
    uint8_t m_bVisible = 1;
    os::HWND m_hFrame = nullptr;
    os::HWND m_hLine = nullptr;
    os::HWND m_hHistory = nullptr;
    int32_t m_nLineHeight = 0;
    int32_t m_nWidth = 0;
    char16_t m_szPrompt[kTextCapacity] = {};
    char16_t m_szTyped[kTextCapacity] = {};
    os::HFONT m_hFont = nullptr;
    uint8_t m_bOwnFont = 0;
};
