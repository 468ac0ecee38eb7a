// CBaseCmd: the base of every interactive command of a CAD window. A window
// holds one object per command id; ExecuteCommand starts it, feeds it the
// window's input through the virtual operations and finishes it. The object
// is the window's command interface, so the window paints and adjusts points
// through it, and an engine object in the live-handle set, so the API can
// check a command handle by its class tag.
#pragma once

#include <cstdint>
#include <string>

#include "base/CWvObject.h"
#include "commands/framework/DrCommandContext.h"
#include "view/DrWindowCommand.h"

class DrDbEntity;
struct DrSelTransform;

class CBaseCmd : public CWvObject, public DrWindowCommand {
public:
    // -14413 read as an unsigned 16-bit value.
    static constexpr uint16_t kTag = 0xC7B3;

    CBaseCmd(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey);
    ~CBaseCmd() override = default;

    // ---- The operations of a command ----
    // True: the command is interactive and runs in the window's command
    // loop until it is finished (Exit). False: done (or refused) at once.
    virtual bool Start(uint32_t mode) = 0;
    // The command's own end, once after every run; IsInterrupted() is true
    // when the window cut it short.
    virtual void Finish() = 0;
    virtual void OnText(const char16_t* text) = 0;
    virtual void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) = 0;
    virtual void OnButtonUp(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) = 0;
    virtual void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) = 0;
    virtual void OnRButtonUp(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) = 0;
    // The command's picture over a painted view, in the cursor colour (the
    // commands layer's overlay painter calls it).
    virtual void OnPaint(os::HDC dc, os::COLORREF color) = 0;
    // OnMouseMove and AdjustPoint (click 1 for a press, 0 for a move) come
    // from the window's command interface.

    // ---- The window's command interface ----
    int32_t GetCommandId() const override { return m_id; }
    void SetFinishing(bool on) override { m_interrupted = on; }
    bool TakesSnap() const override { return m_useSnap; }
    // Cut short by the window with a code (EndCode()); then its own Finish().
    void CutShort(int32_t code) override;

    // ---- Common routines ----
    // False only when the current layer is off and the user declines to go on.
    bool CheckActiveLayer();
    // Offers a world point to OnPoint as a click at its pixel.
    void SimulatePoint(const CGePoint& point);
    void HideCrossHair();
    void RestoreCrossHair();
    // Ends the run: the command loop stops.
    void Exit();
    // A message box owned by the window, captioned with the command's title.
    int Message(const char16_t* key, os::UINT type);
    // The prompt key itself when raw, else its localised text.
    const char16_t* GetPrompt(bool raw) const;
    static bool IsCommand(const void* object);
    // The localised text of key, used as a format with the one argument when
    // one is given and when its conversions match the built-in text's.
    void SetPromptLine(const char16_t* key, const char16_t* argument);
    void FinishInterrupted(int32_t code);
    void SetName(const char16_t* text) { m_name = text ? text : u""; }
    void SetPromptKey(const char16_t* text) { m_promptKey = text ? text : u""; }
    // Runs are remembered in the recent-commands list.
    bool IsRecordable() const { return !m_promptKey.empty() && m_recordable && !m_noRepeat; }
    void SetStep(int32_t value) { step = value; }
    // Draws the command's temporary entity, which stays hidden from ordinary
    // painting (its hidden flag is back as it was afterwards).
    void DrawTempEntity(DrWindow& target, os::HDC dc, DrDbEntity* entity);
    // The selection drawn as the transform would leave it (a copy of the
    // record goes to the selection preview).
    void DrawTransformPreview(DrWindow& target, os::HDC dc, const DrSelTransform& transform);

    // ---- The command's state ----
    DrWindow* Window() const { return window; }
    // What the command reaches of its window (DrCommandContext.h).
    const DrCommandContext& Context() const { return m_context; }
    int32_t CurrentStep() const { return step; }
    const std::u16string& Name() const { return m_name; }
    // While the command keeps the window's cross-hair off (HideCrossHair).
    bool IsCrossHairHidden() const { return m_crossHairHidden; }
    const std::u16string& PromptKey() const { return m_promptKey; }
    // Set by Exit: the command loop ends the run; cleared when a run starts.
    bool IsFinished() const { return m_finished; }
    void SetFinished(bool on) { m_finished = on; }
    // True while the window ends the command.
    bool IsInterrupted() const { return m_interrupted; }
    // The code the command was last cut short with (1: by Escape).
    int32_t EndCode() const { return m_endCode; }
    void SetEndCode(int32_t code) { m_endCode = code; }
    // An Enter on an empty line does not run the command again.
    bool IsNoRepeat() const { return m_noRepeat; }
    void SetNoRepeat(bool on) { m_noRepeat = on; }
    void SetRecordable(bool on) { m_recordable = on; }
    void SetTakesSnap(bool on) { m_useSnap = on; }
    // The outcome a run leaves for whoever started it.
    uint8_t Result() const { return m_result; }
    void SetResult(uint8_t value) { m_result = value; }

protected:
    // The step of the run as the command's own enum class, whose values are
    // the step numbers the API reads and puts (command property 2003).
    template <class Step>
    Step StepAs() const {
        return static_cast<Step>(step);
    }
    template <class Step>
    bool At(Step s) const {
        return step == static_cast<int32_t>(s);
    }
    template <class Step>
    void GoTo(Step s) {
        step = static_cast<int32_t>(s);
    }

private:
    // The window the command runs in (commands reach it through Context()),
    // and the step of its run (At, GoTo, StepAs).
    DrWindow* window;
    int32_t step = 0;
    DrCommandContext m_context;
    int32_t m_id;
    std::u16string m_name;
    std::u16string m_promptKey;
    bool m_savedCrossHair = false;
    bool m_crossHairHidden = false;
    bool m_noRepeat = false;
    bool m_recordable = true;
    bool m_useSnap = true;
    bool m_interrupted = false;
    bool m_finished = false;
    int32_t m_endCode = 0;
    uint8_t m_result = 0;
};

// The base the commands derive from: an operation a command does not take is
// answered by doing nothing (AdjustPoint declines, so the snap search runs).
// Every command still says what it does when it starts.
class CDefaultCmd : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    void Finish() override {}
    void OnText(const char16_t*) override {}
    void OnPoint(const CGePoint&, os::Point, bool, bool) override {}
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnPaint(os::HDC, os::COLORREF) override {}
    void OnMouseMove(os::HDC, const CGePoint&, os::Point, bool, bool, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }
};
