// A polyline's vertices from a points text file the user picks: the
// polyline command's "From File" and the vertex menu's item.
#pragma once

class DrDbPolyline;
class DrWindow;

// Asks for a points file (starting in the points folder, which then becomes
// the chosen file's folder) and replaces the polyline's vertices by its
// points; the window zooms to them, enlarged 1.03 times. A cancelled dialog
// or a file of fewer than 2 points shows "PLINE_ERRFILE" and answers false,
// the polyline unchanged. The window takes the focus back either way.
// Inside an open undo group the replacement is recorded.
bool PolylineFromPointsFile(DrWindow& window, DrDbPolyline& polyline);
