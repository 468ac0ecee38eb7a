// The polar tracking dialog (template 1914): on switch, increment angle, up
// to 50 additional angles, absolute or relative measuring and the distance
// step, on a copy of the record written back on OK. Every angle is typed
// and shown in plain degrees relative to the drawing's base and direction.
#pragma once

class DrPolarTrack;
class DrWindow;

inline constexpr int kPolarTrackingTemplate = 1914;

namespace dlg {

// On OK the record takes the copy, rebuilds its angle list and, when the on
// switch changed, raises event 120 once.
bool RunPolarTrackingDialog(DrWindow* window, DrPolarTrack* record);

void ResetPolarTrackingState();
void RegisterPolarTrackingTemplate();

}  // namespace dlg
