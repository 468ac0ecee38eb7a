// The sample dialog that the tool windows' Info buttons open. The dialog
// itself is installed by the program; until then the call does nothing.
#pragma once

// Shows the sample dialog modally and returns when it is closed.
void ShowTestDialog();

// The function that shows it; null removes it.
void SetTestDialogHandler(void (*show)());
