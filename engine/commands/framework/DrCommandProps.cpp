/*
 * Reads and writes a command's properties by numeric id. The two public functions handle the ids
 * common to commands first and pass the rest to the custom helpers, which apply when the object is
 * a CCmd_CUSTOM. An id that neither level knows gives false.
 */
#include "commands/framework/DrCommandProps.h"

#include "base/TextFormat.h"
#include "commands/framework/CCmd_CUSTOM.h"
#include "commands/framework/DrCommandContext.h"
#include "database/props/DrPropValue.h"

namespace {

// Property ids every running command has.
enum : int {
    kCmdPropId = 2001,
    kCmdPropStep = 2003,
    kCmdPropWindow = 2004,
    kCmdPropNativeWindow = 2005,
    kCmdPropDrawing = 2006,
    kCmdPropBlock = 2007,
    kCmdPropCrossHair = 2008,
};

// First id of each slot range; the distance from it is the array index, so 2023 is doubles[3].
constexpr int kIntSlots = 2010, kDoubleSlots = 2020, kHandleSlots = 2030, kText = 2040;

bool InSlots(int id, int first) { return id >= first && id < first + CCmd_CUSTOM::kSlots; }

bool GetCustomProp(const CCmd_CUSTOM& c, int id, DrPropValue& value) {
    // The start mode can be read here but has no branch in PutCustomProp, so writing it gives
    // false.
    if (id == 2002)
        value.intValue = c.startMode;
    else if (InSlots(id, kIntSlots))
        value.intValue = c.ints[id - kIntSlots];
    else if (InSlots(id, kDoubleSlots))
        value.doubleValue = c.doubles[id - kDoubleSlots];
    else if (InSlots(id, kHandleSlots))
        value.handleValue = c.handles[id - kHandleSlots];
    else if (id == kText)
        value.SetString(c.text);
    else return false;
    return true;
}

// Numbers are converted to the slot's type by the kind of the value: a double 2.9 put into an int
// slot is cut to 2, and an int 3 put into a double slot becomes 3.0.
bool PutCustomProp(CCmd_CUSTOM& c, int id, const DrPropValue& value) {
    if (InSlots(id, kIntSlots))
        c.ints[id - kIntSlots] = value.kind == kPropDouble ? int32_t(value.doubleValue) : value.intValue;
    else if (InSlots(id, kDoubleSlots))
        c.doubles[id - kDoubleSlots] = value.kind == kPropInt ? double(value.intValue) : value.doubleValue;
    else if (InSlots(id, kHandleSlots))
        c.handles[id - kHandleSlots] = value.handleValue;
    else if (id == kText)
        FormatText(c.text, CCmd_CUSTOM::kTextCapacity, u"%s", value.Text());
    else return false;
    return true;
}

}  // namespace

bool GetCommandProp(CBaseCmd& cmd, int id, DrPropValue& value) {
    const DrCommandContext& c = cmd.Context();
    switch (id) {
    case kCmdPropId: value.intValue = cmd.GetCommandId(); return true;
    case kCmdPropStep: value.intValue = cmd.CurrentStep(); return true;
    case kCmdPropWindow: value.handleValue = cmd.Window(); return true;
    // A command context may have no window; the handle is then null and the call still succeeds.
    case kCmdPropNativeWindow: value.handleValue = c.HasWindow() ? c.Hwnd() : nullptr; return true;
    case kCmdPropDrawing: value.handleValue = c.GetDrawing(); return true;
    case kCmdPropBlock: value.handleValue = c.GetBlock(); return true;
    case kCmdPropCrossHair: value.boolValue = !cmd.IsCrossHairHidden(); return true;
    default: break;
    }
    const CCmd_CUSTOM* custom = CCmd_CUSTOM::FromObject(&cmd);
    return custom && GetCustomProp(*custom, id, value);
}

// Of the common ids, step and crosshair can be written. The others reach the custom helper, which
// has no branch for them, and give false.
bool PutCommandProp(CBaseCmd& cmd, int id, const DrPropValue& value) {
    switch (id) {
    case kCmdPropStep:
        cmd.SetStep(value.kind == kPropDouble ? int32_t(value.doubleValue) : value.intValue);
        return true;
    case kCmdPropCrossHair:
        // A value that is not a bool is judged by its intValue, where non-zero shows the
        // crosshair. The property means "visible", the reverse of the command's hidden state.
        if (value.kind == kPropBool ? value.boolValue : value.intValue != 0)
            cmd.RestoreCrossHair();
        else cmd.HideCrossHair();
        return true;
    default: break;
    }
    CCmd_CUSTOM* custom = CCmd_CUSTOM::FromObject(&cmd);
    return custom && PutCustomProp(*custom, id, value);
}
