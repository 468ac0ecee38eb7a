// Internal to the dialog layer: how the modal loop consults the answers a
// test installed (script.h). An answer attached to a modal dialog is a list
// of steps; the loop runs the next step whenever the dialog is idle (nothing
// queued, nothing to paint), so every step sees the effects of the previous
// one, as a user would.
#pragma once

#include <string>

#include "core/types.h"
#include "ui/dialog.h"

namespace os::ui {

enum class AnswerLookup {
  Attached,    // an installed answer matched: its steps will run
  None,        // no answer: a user answers (a back-end with a display)
  Unexpected,  // no answer in headless mode, answers required: reported; the dialog must end
  Declined,    // no answer in headless mode: nobody answers; the dialog is cancelled
};

AnswerLookup AttachAnswer(HWND dialog, int templateId, const std::u16string& caption, bool messageBox);
// True when a dialog or message box opening now would be declined (see
// AnswerLookup::Declined): headless, answers not required, none installed
// for it.
bool Unattended(int templateId, const std::u16string& caption);
// Runs the dialog's next step; false when it has none left.
bool RunNextAnswerStep(HWND dialog);
void DetachAnswer(HWND dialog);
void ResetMenuAnswers();

// Runs a template of the layer's own (message boxes, common dialogs)
// modally under the id that answers find it by.
INT_PTR RunDialogTemplate(const DialogTemplate& tmpl, int templateId, HINSTANCE instance, HWND owner,
                          DLGPROC proc, LPARAM param);

}  // namespace os::ui
