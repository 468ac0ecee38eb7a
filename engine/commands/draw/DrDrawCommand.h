// What the drawing commands share: the hidden temporary entity and its
// commit, the block's construction flag, the title in the window's corner,
// the mode popups and typed points handed on as clicks.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/types.h"
#include "geometry/CGePoint.h"

class CBaseCmd;
class DrDbBlock;
class DrDbEntity;
class DrWindow;

// Hides a new temporary entity from ordinary painting; null stays null.
DrDbEntity* HideTemp(DrDbEntity* entity);
// Makes a temporary entity permanent: visible, regenerated, in the block's
// extents, reported as added (host event 132 and its undo record) and the
// window's block settings reloaded.
void CommitTempEntity(DrWindow& window, DrDbEntity* entity);
// Takes an uncommitted temporary entity out of its block (by identity) and
// forgets it.
template <class Entity>
void DropTemp(DrWindow& window, Entity*& entity);
void DropTempEntityOf(DrWindow& window, DrDbEntity* entity);

// The block's construction flag: its entities' setters record no undo and
// raise no events while the rubber band moves them.
void SetConstruction(DrWindow& window, bool on);

// The title in the window's corner: " title " or " title (mode) " from the
// texts of the keys (at most 254 characters).
void SetCommandTitle(DrWindow& window, const char16_t* titleKey, const char16_t* modeKey = nullptr);
// The window's single-entity property.
bool SingleEntity(const DrWindow& window);
// The window's end point and direction of the last drawn segment.
void SetSegmentEnd(DrWindow& window, const CGePoint& end, double direction);

// One item of a command popup: id, text key, checked; id 0 is a separator.
struct DrMenuItem {
    uint32_t id;
    const char16_t* key;
    bool checked;
};
// Shows a popup at the cursor with the swallow-next-click flag set while it
// is open; the chosen id (0 when dismissed). The window is invalidated.
uint32_t TrackCommandMenu(DrWindow& window, std::initializer_list<DrMenuItem> items);
// The same for a menu the command built (it is destroyed afterwards).
uint32_t TrackMenu(DrWindow& window, os::HMENU menu);

// A typed point (valueOnly) handed to the command as a click; false when
// the text is no point.
bool TypedPointAsClick(CBaseCmd& command, const char16_t* text);

template <class Entity>
void DropTemp(DrWindow& window, Entity*& entity) {
    DropTempEntityOf(window, entity);
    entity = nullptr;
}
