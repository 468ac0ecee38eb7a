#include "commands/framework/DrCommandProps.h"

#include "base/TextFormat.h"
#include "commands/framework/CCmd_CUSTOM.h"
#include "database/props/DrPropSlots.h"
#include "view/DrWindow.h"

namespace {

constexpr int kIntSlots = 2010, kDoubleSlots = 2020, kHandleSlots = 2030, kText = 2040;

bool InSlots(int id, int first) { return id >= first && id < first + CCmd_CUSTOM::kSlots; }

bool GetCustomProp(const CCmd_CUSTOM& c, int id) {
    DrPropSlots& v = PropSlots();
    if (id == 2002) v.intValue = c.startMode;
    else if (InSlots(id, kIntSlots)) v.intValue = c.ints[id - kIntSlots];
    else if (InSlots(id, kDoubleSlots)) v.doubleValue = c.doubles[id - kDoubleSlots];
    else if (InSlots(id, kHandleSlots)) v.handleValue = c.handles[id - kHandleSlots];
    else if (id == kText) v.SetString(c.text);
    else return false;
    return true;
}

bool PutCustomProp(CCmd_CUSTOM& c, int id, int kind) {
    const DrPropSlots& v = PropSlots();
    if (InSlots(id, kIntSlots)) c.ints[id - kIntSlots] = kind == kPropDouble ? int32_t(v.doubleValue) : v.intValue;
    else if (InSlots(id, kDoubleSlots)) c.doubles[id - kDoubleSlots] = kind == kPropInt ? double(v.intValue) : v.doubleValue;
    else if (InSlots(id, kHandleSlots)) c.handles[id - kHandleSlots] = v.handleValue;
    else if (id == kText) FormatText(c.text, CCmd_CUSTOM::kTextCapacity, u"%s", v.stringValue);
    else return false;
    return true;
}

}  // namespace

bool GetCommandProp(CBaseCmd& cmd, int id) {
    DrPropSlots& v = PropSlots();
    DrWindow* w = cmd.window;
    switch (id) {
    case 2001: v.intValue = cmd.id; return true;
    case 2003: v.intValue = cmd.step; return true;
    case 2004: v.handleValue = w; return true;
    case 2005: v.handleValue = w ? w->m_hWnd : nullptr; return true;
    case 2006: v.handleValue = w ? w->GetDrawing() : nullptr; return true;
    case 2007: v.handleValue = w ? w->GetBlock() : nullptr; return true;
    case 2008: v.boolValue = cmd.crossHairHidden == 0; return true;
    default: break;
    }
    const CCmd_CUSTOM* custom = CCmd_CUSTOM::FromObject(&cmd);
    return custom && GetCustomProp(*custom, id);
}

bool PutCommandProp(CBaseCmd& cmd, int id, int kind) {
    const DrPropSlots& v = PropSlots();
    switch (id) {
    case 2003: cmd.SetStep(kind == kPropDouble ? int32_t(v.doubleValue) : v.intValue); return true;
    case 2008:
        if (kind == kPropBool ? v.boolValue : v.intValue != 0) cmd.RestoreCrossHair();
        else cmd.HideCrossHair();
        return true;
    default: break;
    }
    CCmd_CUSTOM* custom = CCmd_CUSTOM::FromObject(&cmd);
    return custom && PutCustomProp(*custom, id, kind);
}
