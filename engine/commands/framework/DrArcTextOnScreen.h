// Which values of a new arc text the arc text command asks for in the
// drawing after its dialog: set by the dialog's four switches, all on at
// start-up and kept for the process.
#pragma once

struct DrArcTextOnScreen {
    bool centre = true;
    bool radius = true;
    bool angle = true;
    bool height = true;
};

DrArcTextOnScreen& ArcTextOnScreenFlags();
