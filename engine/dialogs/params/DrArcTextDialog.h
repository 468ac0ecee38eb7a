// The arc text dialog (template 1954): the contents, centre, radius,
// position angle, height, width factor, alignment, style and direction of a
// new arc text, and which of centre, radius, angle and height the arc text
// command asks for on screen (ArcTextOnScreenFlags, commands/framework).
// AskArcRadius gives an arc a new radius through its two end points.
#pragma once

class DrDbArcText;
class DrWindow;
struct CGeArc;

inline constexpr int kArcTextTemplate = 1954;

namespace dlg {

bool RunArcTextDialog(DrWindow* window, DrDbArcText* text);
// Asks for the radius in the one-value input box at the cursor, again while
// it is below half the chord; of the two arcs through the end points with
// that radius the one whose middle lies nearer the old middle replaces the
// arc. False (arc unchanged) on Cancel or when no arc can be built.
bool AskArcRadius(DrWindow* window, CGeArc* arc);

void ResetArcTextDialogState();
void RegisterArcTextTemplate();

}  // namespace dlg
