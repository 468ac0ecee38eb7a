// Internal to the dialog layer: how the modal loop consults the answers a
// test installed (script.h). An answer attached to a modal dialog is a list
// of steps; the loop runs the next step whenever the dialog is idle (nothing
// queued, nothing to paint), so every step sees the effects of the previous
// one, as a user would.
#pragma once

#include <string>

#include "core/types.h"

namespace os::ui {

enum class AnswerLookup {
  Attached,    // an installed answer matched: its steps will run
  None,        // no answer: a user answers (a back-end with a display)
  Unexpected,  // no answer in headless mode: reported; the dialog must end
};

AnswerLookup AttachAnswer(HWND dialog, int templateId, const std::u16string& caption, bool messageBox);
// Runs the dialog's next step; false when it has none left.
bool RunNextAnswerStep(HWND dialog);
void DetachAnswer(HWND dialog);

}  // namespace os::ui
