// The command line of a CAD window: the typed text, the history of prompt
// lines and the current prompt, mirrored in an attached command-line window
// (the environment's, seen here through DrCommandLineLink), and what a
// submitted line does: a point for a dragged grip, text for the running
// command, or the name of a command to run.
#pragma once

#include <cstddef>

#include "core/types.h"

class CBaseCmd;
class DrWindow;

// The command-line window as the commands see it.
class DrCommandLineLink {
public:
    virtual ~DrCommandLineLink() = default;
    // Shows the text as prompt; null shows the idle prompt ("COMMAND").
    virtual void SetPrompt(const char16_t* text) = 0;
    virtual bool IsShown() const = 0;
    // The prompt and input lines (at most 250 characters each).
    virtual const char16_t* GetPrompt() const { return u""; }
    virtual void SetInput(const char16_t*) {}
    virtual const char16_t* GetInput() const { return u""; }
    // The multi-line edit control of the history, or null.
    virtual os::HWND HistoryView() const { return nullptr; }
    virtual void Repaint() {}
};

// Longest history in UTF-16 units.
constexpr size_t kHistoryLimit = 4095;
// Characters the typed buffer holds.
constexpr size_t kTypedLimit = 63;
// Characters of a line of the command-line window.
constexpr size_t kCommandLineLimit = 250;

// Stores the link; a window shows the history and the prompt that fits the
// window's state (the idle prompt, or the running command's last prompt).
void AttachCommandWindow(DrWindow& window, DrCommandLineLink* link);
DrCommandLineLink* GetCommandWindow(const DrWindow& window);

// Moves the shown line (prompt, blank, input) into the history and shows
// the localised text of key as the new prompt (null: the idle prompt).
// Without a command-line window the text goes into the history directly.
// A key's text also becomes the window's last prompt.
void SetPrompt(DrWindow& window, const char16_t* key);
// Appends a line; the oldest lines go first when the history would grow
// beyond its limit.
void AddHistoryLine(DrWindow& window, const char16_t* text);
// The command-line window's input line (only when one is shown).
void SetCommandInput(DrWindow& window, const char16_t* text);

// A submitted line; ignored without a shown command-line window.
void ProcessTypedInput(DrWindow& window, const char16_t* text);

// The window's command of that name (case-blind); with useAliases a name
// that is no command's may be an alias of one.
CBaseCmd* FindCommandByName(const DrWindow& window, const char16_t* name, bool useAliases);
// Engine-wide command aliases (the engine itself adds none).
void AddCommandAlias(const char16_t* alias, const char16_t* commandName);
void ClearCommandAliases();
