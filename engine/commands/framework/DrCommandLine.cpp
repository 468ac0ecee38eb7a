/*
 * Keeps a window's prompt history and current prompt, mirrors both in an attached command-line
 * link, and decides what a submitted line does. History and last prompt live in the window's input
 * state, so they outlast a link and are shown again when another is attached. SetPrompt hands the
 * finished line to AddHistoryLine, which refreshes the link's history view. ProcessTypedInput
 * tries a dragged grip, then the running command, then a name from the window's commands or the
 * alias table that the windows share.
 */
#include "commands/framework/DrCommandLine.h"

#include <string>
#include <utility>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrInputParts.h"
#include "commands/input/DrWindowInput.h"
#include "core/message.h"
#include "ui/controls.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowCursorState.h"
#include "view/DrWindowGuard.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowView.h"

namespace {

// Exceeds the number of lines a history of kHistoryLimit units can have; the edit control stops at
// its last line.
constexpr int kScrollToEnd = 32000;

std::u16string Cut(const char16_t* text, size_t limit) {
    std::u16string s = text ? text : u"";
    if (s.size() > limit) s.resize(limit);
    return s;
}

std::vector<std::pair<std::u16string, std::u16string>>& Aliases() {
    static std::vector<std::pair<std::u16string, std::u16string>> aliases;
    return aliases;
}

// Setting the text replaces the whole content and shows its top, so the scroll must come second to
// bring the newest line into view.
void ShowHistory(DrWindow& w, DrCommandLineLink& link) {
    os::HWND view = link.HistoryView();
    if (!view) return;
    os::SendMessage(view, os::WM_SETTEXT, 0, os::LPARAM(InputOf(w).history.c_str()));
    os::SendMessage(view, os::EM_LINESCROLL, 0, kScrollToEnd);
}

CBaseCmd* FindByName(const DrWindowCommandState& commands, std::u16string_view name) {
    for (const auto& c : commands.list) {
        auto* cmd = dynamic_cast<CBaseCmd*>(c.get());
        if (cmd && SameTextIgnoringCase(cmd->Name(), name)) return cmd;
    }
    return nullptr;
}

}  // namespace

// The link is stored before the null test, so passing null detaches the current window.
void AttachCommandWindow(DrWindow& w, DrCommandLineLink* link) {
    InputOf(w).commandLineWindow = link;
    if (!link) return;
    ShowHistory(w, *link);
    if (!DrCommandContext(w).Commands().current) {
        link->SetPrompt(nullptr);
        return;
    }
    link->SetInput(u"");
    link->SetPrompt(Cut(InputOf(w).lastPrompt, kCommandLineLimit).c_str());
    if (link->IsShown()) link->Repaint();
}

DrCommandLineLink* GetCommandWindow(const DrWindow& w) {
    return static_cast<DrCommandLineLink*>(InputOf(w).commandLineWindow);
}

// The old prompt and input are read before they are overwritten: prompt "Point:" with input "1,2"
// enters the history as "Point: 1,2". A null key leaves lastPrompt as it was.
void SetPrompt(DrWindow& w, const char16_t* key) {
    const char16_t* text = key ? LangTable().GetText(key) : nullptr;
    if (DrCommandLineLink* link = GetCommandWindow(w)) {
        std::u16string line = Cut(link->GetPrompt(), kCommandLineLimit) + u' ' + Cut(link->GetInput(), kCommandLineLimit);
        AddHistoryLine(w, Cut(line.c_str(), kDrWindowTextCapacity - 1).c_str());
        link->SetInput(u"");
        link->SetPrompt(text ? Cut(text, kCommandLineLimit).c_str() : nullptr);
        if (link->IsShown()) link->Repaint();
    } else if (text) {
        AddHistoryLine(w, text);
    }
    // The text is passed as an argument, not as the format, so percent signs in it stay literal.
    if (text) FormatText(InputOf(w).lastPrompt, kDrWindowTextCapacity, u"%s", text);
}

void AddHistoryLine(DrWindow& w, const char16_t* text) {
    const size_t n = text ? std::char_traits<char16_t>::length(text) : 0;
    if (n == 0) return;
    std::u16string& history = InputOf(w).history;
    // The 8 leaves room for the line break. With 4080 units stored and n = 20, 4108 exceeds 4095;
    // the search from 21 drops at least 23 units, more than the 22 about to be added.
    if (history.size() + n + 8 > kHistoryLimit) {
        // The oldest lines go: up to the first line break at or after n + 1.
        const size_t br = history.find(u"\r\n", n + 1);
        history = br == std::u16string::npos ? std::u16string() : history.substr(br + 2);
        history += u"\r\n";
    } else if (!history.empty()) {
        history += u"\r\n";
    }
    history.append(text, n);
    // Matters for a line that is itself about as long as the limit: 5000 units after a break make
    // 5002, and the first 907 are erased.
    if (history.size() > kHistoryLimit) history.erase(0, history.size() - kHistoryLimit);
    if (DrCommandLineLink* link = GetCommandWindow(w)) ShowHistory(w, *link);
}

void SetCommandInput(DrWindow& w, const char16_t* text) {
    DrCommandLineLink* link = GetCommandWindow(w);
    if (!link || !link->IsShown()) return;
    link->SetInput(Cut(text, kCommandLineLimit).c_str());
    link->Repaint();
}

void ProcessTypedInput(DrWindow& w, const char16_t* text) {
    const DrCommandContext c(w);
    // The line is taken with or without a command-line window: the window
    // shows the typed text itself.
    if (!text) text = u"";
    c.Change().SetNotice(nullptr);
    // Text that does not parse as a point falls through to the running command or the name lookup,
    // and the drag goes on.
    if (c.Cursor().gripDrag) {
        CGePoint point;
        if (ParseTypedPoint(w, text, point, true, false)) {
            ApplyGripDrag(w, point, false, false);
            EndGripDrag(w);
            SetLastPoint(w, nullptr);
            if (c.PropWnd() && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(c.PropWnd(), true);
            c.Invalidate();
            return;
        }
    }
    if (CBaseCmd* running = GetRunningCommand(w)) {
        running->OnText(text);
        return;
    }
    std::u16string name = text;
    // An empty line repeats the most recent command; with no such command the name stays empty and
    // the unknown-command message follows.
    if (name.empty()) GetRecentCommand(w, 0, &name, nullptr);
    if (CBaseCmd* cmd = name.empty() ? nullptr : FindCommandByName(w, name.c_str(), true)) {
        c.Change().ClearInput();
        // ExecuteCommand can run a nested message loop in which the window is destroyed, so the
        // guard is asked before w is used again.
        const DrWindowGuard guard(w);
        ExecuteCommand(w, cmd->GetCommandId(), 0);
        if (!guard.Alive()) return;
        c.Invalidate();
        SetPrompt(w, nullptr);
        c.Change().SetCurrentCommand(nullptr);
        return;
    }
    char16_t message[kDrWindowTextCapacity];
    FormatLangText(message, kDrWindowTextCapacity, u"UNKNOWN_COMMAND", u'"', name.c_str(), u'"');
    SetPrompt(w, message);
    // This second call moves the message line into the history and brings back the idle prompt;
    // without a link the first call has already added the text.
    SetPrompt(w, nullptr);
    c.Change().SetNotice(message);
}

// Command names win over aliases, and an alias is resolved once, not through further aliases. The
// first matching alias decides, even when the window lacks its command. With alias "L" for "LINE",
// typing "l" ends in a search for "LINE".
CBaseCmd* FindCommandByName(const DrWindow& w, const char16_t* name, bool useAliases) {
    const std::u16string_view wanted = name ? name : u"";
    // The context only reads the window here.
    const DrWindowCommandState& commands = DrCommandContext(const_cast<DrWindow&>(w)).Commands();
    if (CBaseCmd* cmd = FindByName(commands, wanted)) return cmd;
    // AddCommandAlias stores a null alias as an empty string, which an empty name would otherwise
    // match.
    if (!useAliases || wanted.empty()) return nullptr;
    for (const auto& [alias, command] : Aliases())
        if (SameTextIgnoringCase(alias, wanted)) return FindByName(commands, command);
    return nullptr;
}

// Duplicates are kept; the lookup goes in order of entry, so the earlier one wins.
void AddCommandAlias(const char16_t* alias, const char16_t* commandName) {
    Aliases().emplace_back(alias ? alias : u"", commandName ? commandName : u"");
}

void ClearCommandAliases() { Aliases().clear(); }
