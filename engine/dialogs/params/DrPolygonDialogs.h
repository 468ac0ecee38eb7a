// Two parameter dialogs of commands: the regular polygon (template 1975) on
// the polygon command's settings, and the block scale (template 2022) that
// scales every entity of a window's block about a base point.
#pragma once

class DrWindow;
struct DrPolygonParams;

inline constexpr int kPolygonTemplate = 1975;
inline constexpr int kScaleBlockTemplate = 2022;

namespace dlg {

// True on OK, after the settings were written back.
bool RunPolygonDialog(DrWindow* window, DrPolygonParams* params);
// True when the block was scaled (OK with a scale above 0 other than 1).
// The scaling is not recorded for undo.
bool RunScaleBlockDialog(DrWindow* window);

void ResetPolygonDialogsState();
void RegisterPolygonTemplates();

}  // namespace dlg
