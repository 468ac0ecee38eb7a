// The command-line window as the commands see it: a prompt line that the
// running command writes. The environment's command-line window implements
// it and is attached to a CAD window (its m_pCmdwin).
#pragma once

class DrWindow;

class DrCommandLineLink {
public:
    virtual ~DrCommandLineLink() = default;
    // Shows the text as prompt; null shows the idle prompt ("COMMAND").
    virtual void SetPrompt(const char16_t* text) = 0;
    virtual bool IsShown() const = 0;
};

void AttachCommandWindow(DrWindow& window, DrCommandLineLink* link);
DrCommandLineLink* GetCommandWindow(const DrWindow& window);
// The command line's prompt (null: the idle prompt); nothing without a
// command-line window.
void SetPrompt(DrWindow& window, const char16_t* text);
