// Which values of a new text the text commands ask for in the drawing after
// their dialog: set by the three "Specify on-screen" switches of the text
// dialog and, separately, of the TrueType text dialog; all on at start-up
// and kept for the process.
#pragma once

struct DrTextOnScreen {
    bool position = true;
    bool height = true;
    bool rotation = true;
};

// The switches of the text dialog (stroke fonts).
DrTextOnScreen& TextOnScreenFlags();
// The switches of the TrueType text dialog.
DrTextOnScreen& TextWinOnScreenFlags();
