/*
 * Gives every command its shared run state and the small routines around it: cutting a run short,
 * hiding the cross-hair, prompts, message boxes and previews of temporary entities. A run's state
 * is kept in plain members: Exit only raises the finished flag, while CutShort and
 * FinishInterrupted record an end code and call the command's own virtual Finish. The window is
 * reached mostly through Context(), and texts are looked up in the language table by key.
 */
#include "commands/framework/CBaseCmd.h"

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "commands/framework/DrCommandLine.h"
#include "commands/framework/DrCommandText.h"
#include "commands/input/DrInputParts.h"
#include "commands/input/DrSelTransform.h"
#include "commands/input/DrWindowInput.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"
#include "view/DrEntityPainter.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowPens.h"
#include "view/DrWindowView.h"

CBaseCmd::CBaseCmd(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey)
    : CWvObject(0, 0, kTag),
      window(window),
      m_context(window),
      m_id(id),
      m_name(name ? name : u""),
      m_promptKey(promptKey ? promptKey : u"") {}

// The code is stored first so that Finish can already read it through EndCode(). The interrupted
// flag is left as it stands; SetFinishing or FinishInterrupted raises it.
void CBaseCmd::CutShort(int32_t code) {
    m_endCode = code;
    Finish();
}

bool CBaseCmd::CheckActiveLayer() {
    DrDbBlock* block = Context().GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!drawing || !drawing->GetLayerTable()) return true;
    const DrDbLayer* layer = drawing->GetLayerTable()->GetCurrentLayer();
    if (!layer || layer->IsOn()) return true;
    // Any answer other than IDNO counts as consent.
    return Context().MessageBox(LangTable().GetText(u"CMD_ACTLAYEROFF"), os::MB_YESNO | os::MB_ICONEXCLAMATION) !=
           os::IDNO;
}

void CBaseCmd::SimulatePoint(const CGePoint& point) {
    const os::Point pixel = Context().Space().ToPixel(point.x, point.y);
    OnPoint(point, pixel, false, false);
}

void CBaseCmd::HideCrossHair() {
    // A second call must not get past here: it would save the already hidden state, and
    // RestoreCrossHair would then leave the cross-hair off.
    if (m_crossHairHidden) return;
    m_savedCrossHair = Context().PaintOptions().crosshair;
    Context().Change().SetOption(&DrWindowPaintOptions::crosshair, false);
    m_crossHairHidden = true;
    Context().ShowBackBuffer();
}

void CBaseCmd::RestoreCrossHair() {
    if (!m_crossHairHidden) return;
    Context().Change().SetOption(&DrWindowPaintOptions::crosshair, m_savedCrossHair);
    m_crossHairHidden = false;
    Context().ShowBackBuffer();
}

void CBaseCmd::Exit() {
    m_finished = true;
    // A command can be made without a window, so the pointer is tested before its input state is
    // touched.
    if (window) InputOf(*window).swallowClick = false;
}

int CBaseCmd::Message(const char16_t* key, os::UINT type) {
    const int answer =
        os::MessageBox(Context().Hwnd(), LangTable().GetText(key), LangTable().GetText(m_promptKey.c_str()), type);
    Context().Invalidate();
    Context().TakeFocus();
    return answer;
}

const char16_t* CBaseCmd::GetPrompt(bool raw) const {
    return raw ? m_promptKey.c_str() : LangTable().GetText(m_promptKey.c_str());
}

bool CBaseCmd::IsCommand(const void* object) {
    // The live-handle check has to come before the cast, because reading m_tag through a stale or
    // foreign pointer would be undefined.
    if (!DrLiveHandles::Contains(object, DrLiveKind::ClassObject)) return false;
    return static_cast<const CWvObject*>(object)->m_tag == kTag;
}

void CBaseCmd::SetPromptLine(const char16_t* key, const char16_t* argument) {
    char16_t text[kDrWindowTextCapacity];
    const char16_t* format = GetCheckedFormat(key);
    // A translated text serves as a format only when its conversions match a single %s. Otherwise
    // it is printed as data through %s, so a percent sign in it is not taken for a conversion.
    if (argument && format && SameConversions(format, u"%s"))
        FormatText(text, kDrWindowTextCapacity, format, argument);
    else
        FormatText(text, kDrWindowTextCapacity, u"%s", LangTable().GetText(key));
    SetPrompt(*window, text);
}

void CBaseCmd::FinishInterrupted(int32_t code) {
    // The flag is up only while Finish runs, whereas the end code stays readable afterwards.
    m_interrupted = true;
    m_endCode = code;
    Finish();
    m_interrupted = false;
}

void CBaseCmd::DrawTransformPreview(DrWindow& target, os::HDC dc, const DrSelTransform& transform) {
    DrCommandContext(target).Pens().ResetPenCache();
    const DrSelTransform copy = transform;
    PreviewSelectionTransform(target, dc, copy);
}

void CBaseCmd::DrawTempEntity(DrWindow& target, os::HDC dc, DrDbEntity* entity) {
    if (!entity) return;
    const DrCommandContext c(target);
    c.Pens().ResetPenCache();
    // The earlier flag is saved rather than assumed set, so an entity that was visible before the
    // call is visible after it.
    const bool hidden = entity->IsHidden();
    entity->SetFlag(kEntFlagHidden, false);
    c.EntityPainter().DrawEntity(dc, entity, false, nullptr);
    entity->SetFlag(kEntFlagHidden, hidden);
}
