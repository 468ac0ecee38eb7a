// What the modify commands share: the refusal without a selection, the undo
// group around an edit of the selection, the grips setting switched off for
// a run, picking under the pick box and the entity type masks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "commands/draw/DrDrawCommand.h"
#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class CBaseCmd;
class DrDbBlock;
class DrDbEntity;
class DrUndoList;
class DrWindow;

// The number of entities selected in the window's current block.
int64_t SelectionCount(DrWindow& window);
// True with a selection; otherwise "NOSELENTS" over the window with the
// command's title as caption and the stop icon, and false.
bool RequireSelection(CBaseCmd& command);

// The undo list of the window's drawing (null without one).
DrUndoList* WindowUndo(DrWindow& window);
// Rebuilds the grips of the block's selection (no box grips).
void RebuildGrips(DrDbBlock& block);

// The engine-wide grips setting of a run: Save keeps it and switches grips
// off, Restore puts the kept value back (once per Save).
class DrGripsSetting {
public:
    void Save();
    void Restore();
    uint8_t saved = 0;

private:
    bool m_held = false;
};

// Entity types as a mask over the type code minus 101.
constexpr uint32_t kCurveEdgeTypes = 0x2018F;   // line, polyline, circle, arc, xline, ellipse, rectangle
constexpr uint32_t kBreakableTypes = 0x2010F;   // the same without the construction line
bool HasTypeIn(const DrDbEntity& entity, uint32_t mask);

// The pick square about a point: half size the pick box in drawing units.
CGeRect PickSquare(DrWindow& window, const CGePoint& point);
// The topmost entity of the window's current block under the pick square;
// a hit the host's pick filter refuses counts as none.
DrDbEntity* PickAt(DrWindow& window, const CGePoint& point);

// A command popup at the cursor that leaves the swallow-next-click flag as
// it was (the chosen id, 0 when dismissed).
uint32_t TrackMenuKeepingClick(DrWindow& window, std::initializer_list<DrMenuItem> items);

struct DrSelTransform;
// Transforms the selection of the window's current block (with copy:
// transformed copies of it) inside one undo group and rebuilds the grips;
// the number of entities transformed or copied.
int TransformSelection(DrWindow& window, const DrSelTransform& transform, bool copy);
// Preview records.
DrSelTransform MovePreview(const CGePoint& offset);
DrSelTransform RotatePreview(const CGePoint& centre, double angle);
DrSelTransform ScalePreview(const CGePoint& base, double factor);
DrSelTransform MirrorPreview(const CGePoint& first, const CGePoint& second);

// " title (mode) " from the title key's text and a finished mode text (at
// most 254 characters between the blanks).
void SetTitleWithMode(DrWindow& window, const char16_t* titleKey, const std::u16string& mode);

// One item of a popup built at run time: id (0 a separator), the text of
// key or, when key is null, text itself; checked and greyed marks.
struct DrPopupItem {
    uint32_t id;
    const char16_t* key;
    std::u16string text;
    bool checked = false;
    bool grayed = false;
};
// The popup at the cursor; the swallow-next-click flag is left as it was.
// The chosen id, 0 when dismissed or when the menu cannot be made.
uint32_t TrackPopupKeepingClick(DrWindow& window, const std::vector<DrPopupItem>& items);

// A value with 5 decimals, trailing zeros dropped but one kept ("0.0").
std::u16string ValueText(double value);
// The one-value input (template 1901) over the window: at the cursor, or
// centred when atCursor is false or the cursor lies off the window; the
// window is invalidated and takes the focus afterwards. The text (at most
// 30 characters) in and out; true when confirmed.
bool AskValue(DrWindow& window, const char16_t* caption, const char16_t* promptKey, std::u16string& text,
              bool atCursor);
