/*
 * Turns each operation of a host-defined command into one raise of the same event, told apart by a
 * step code. The operations differ only in the fields they add to the record, so all of them go
 * through RaiseStep, and the four button operations share RaiseMouse as well. Only Start and
 * AdjustPoint use the host's answer; the other steps ignore it.
 */
#include "commands/framework/CCmd_CUSTOM.h"

#include "database/aids/DrSelSettings.h"
#include "database/undo/DrEvents.h"
#include "view/CCoordSpace.h"

namespace {

void NoFields(DrEventRecord::Data&) {}

// One step: the answer code is cleared; with a procedure and events on the
// record is cleared and gets the window, the command and its id, then what
// fill adds; after the call a non-zero answer is handed to read with the
// record as the host left it. The host's answer code (0 when nothing was
// raised).
template <class Fill, class Read = decltype(&NoFields)>
int32_t RaiseStep(CCmd_CUSTOM& command, int32_t step, Fill&& fill, Read&& read = &NoFields) {
    DrEventRaise raise(CCmd_CUSTOM::kEventId);
    // With no active event the result is 0, the same as a host answering 0: Start then reports the
    // command as done and AdjustPoint declines.
    if (!raise.Active()) return 0;
    DrEventRecord::Data& d = raise.Data();
    d.window = command.Window();
    // The command is passed as its CWvObject base, the type through which CBaseCmd::IsCommand
    // reads the tag.
    d.command = static_cast<CWvObject*>(&command);
    d.int0 = step;
    d.ints[1] = command.GetCommandId();
    fill(d);
    raise.Call();
    const int32_t answer = raise.Answer();
    if (answer) read(raise.Data());
    return answer;
}

}  // namespace

CCmd_CUSTOM::CCmd_CUSTOM(DrWindow* window, int32_t id, const char16_t* promptKey)
    : CDefaultCmd(window, id, u"CUSTOM", promptKey) {
    // The member initialisers have run by now, so the host finds zeroed text, ints, doubles and
    // handles at this step.
    RaiseStep(*this, kStepCreated, NoFields);
}

// The body runs before the members are destroyed, so the host's state can still be read during
// this step.
CCmd_CUSTOM::~CCmd_CUSTOM() { RaiseStep(*this, kStepDestroyed, NoFields); }

bool CCmd_CUSTOM::Start(uint32_t mode) {
    // Stored before the start step is raised, so the mode is readable from the command as well as
    // from ints[2].
    startMode = int32_t(mode);
    // A host command's steps are the host's own numbers.
    SetStep(1);
    if (Context().HasWindow()) Context().SetHintText(PromptKey().empty() ? nullptr : PromptKey().c_str());
    return RaiseStep(*this, kStepStart, [&](DrEventRecord::Data& d) { d.ints[2] = int32_t(mode); }) != 0;
}

void CCmd_CUSTOM::Finish() { RaiseStep(*this, kStepFinish, NoFields); }

// For a click at pixel (120, 80) with Shift held, ints[2] to ints[5] become 120, 80, 1 and 0, and
// the world point goes to doubles[1] and doubles[2].
void CCmd_CUSTOM::RaiseMouse(int32_t code, const CGePoint& point, os::Point pixel, bool shift, bool ctrl) {
    RaiseStep(*this, code, [&](DrEventRecord::Data& d) {
        d.ints[2] = pixel.x;
        d.ints[3] = pixel.y;
        d.ints[4] = shift ? 1 : 0;
        d.ints[5] = ctrl ? 1 : 0;
        d.doubles[1] = point.x;
        d.doubles[2] = point.y;
    });
}

void CCmd_CUSTOM::OnPoint(const CGePoint& p, os::Point px, bool shift, bool ctrl) {
    RaiseMouse(kStepButtonDown, p, px, shift, ctrl);
}

void CCmd_CUSTOM::OnButtonUp(const CGePoint& p, os::Point px, bool shift, bool ctrl) {
    RaiseMouse(kStepButtonUp, p, px, shift, ctrl);
}

void CCmd_CUSTOM::OnRButton(const CGePoint& p, os::Point px, bool shift, bool ctrl) {
    RaiseMouse(kStepRButtonDown, p, px, shift, ctrl);
}

void CCmd_CUSTOM::OnRButtonUp(const CGePoint& p, os::Point px, bool shift, bool ctrl) {
    RaiseMouse(kStepRButtonUp, p, px, shift, ctrl);
}

void CCmd_CUSTOM::OnMouseMove(os::HDC dc, const CGePoint& p, os::Point px, bool shift, bool ctrl, os::COLORREF color) {
    RaiseStep(*this, kStepMouseMove, [&](DrEventRecord::Data& d) {
        d.dc = dc;
        d.ints[2] = px.x;
        d.ints[3] = px.y;
        d.ints[4] = shift ? 1 : 0;
        d.ints[5] = ctrl ? 1 : 0;
        d.ints[6] = int32_t(color);
        d.doubles[1] = p.x;
        d.doubles[2] = p.y;
    });
}

void CCmd_CUSTOM::OnPaint(os::HDC dc, os::COLORREF color) {
    RaiseStep(*this, kStepPaint, [&](DrEventRecord::Data& d) {
        d.dc = dc;
        // The colour goes into two slots; ints[6] is the one OnMouseMove uses too.
        d.ints[2] = int32_t(color);
        d.ints[6] = int32_t(color);
    });
}

bool CCmd_CUSTOM::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t mode) {
    // Space() needs a window, so without one the size is 0. A pick box of 5 at a ScaleX of 0.2
    // gives 1.0.
    const double pickSize = Context().HasWindow() ? SelSettings().pickBoxSize * Context().Space().ScaleX() : 0.0;
    const auto fill = [&](DrEventRecord::Data& d) {
        d.ints[2] = mode;
        d.doubles[1] = point.x;
        d.doubles[2] = point.y;
        d.doubles[3] = pickSize;
    };
    // The answer is read from the slots that carried the input, so a host that answers non-zero
    // without changing them returns the original point. On a zero answer out is left untouched.
    const auto read = [&](DrEventRecord::Data& d) { out = {d.doubles[1], d.doubles[2]}; };
    return RaiseStep(*this, kStepAdjustPoint, fill, read) != 0;
}
