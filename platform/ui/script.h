// The script driver: answers for the modal dialogs and message boxes a test
// expects. An answer is installed for the next dialog with a template id or
// a caption; when that dialog opens, its steps run one by one whenever the
// dialog is idle, and each step causes the messages a user's action would
// (typing sends EN_UPDATE and EN_CHANGE, a click BN_CLICKED, a pick from a
// combo box CBN_SELCHANGE, a key goes through the dialog manager):
//
//   os::script::on(1901).type(102, u"x").check(103).click(IDOK);
//
// Answers are matched in the order they were installed and used once each,
// so nested dialogs are answered by their own answers. A step that cannot
// be done (no such control, a disabled button) is a failure.
//
// A modal dialog, message box or popup menu that opens in headless mode
// with no answer for it is answered by nobody. By default (a host of the
// engine without a display) it is declined: a message box gives its default
// answer (Cancel or No where it offers them, Abort for Abort/Retry/Ignore,
// else OK) and its caption and text go to stderr and to the listener set
// below; a dialog is cancelled as by its Cancel button (and ends with
// IDCANCEL); a popup menu closes with nothing chosen. The test harness
// requires answers: there an unanswered one is a failure, the dialog ending
// with -1 (a message box with 0) instead of waiting for ever, and so is a
// loop that would wait for ever without a stall handler (core/headless.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace os::script {

class Answer {
 public:
  // Replaces the text of an edit (or of a drop-down combo's edit field) as if
  // the user selected it all and typed.
  Answer& type(int id, std::u16string_view text);
  // Clicks a check box or radio button when its state differs.
  Answer& check(int id, bool checked = true);
  // Clicks a button (it must exist and be enabled).
  Answer& click(int id);
  // Picks an entry of a combo box, list box, list view, tab control or tree
  // view (items counted parents first), by index or by its text (ignoring
  // case).
  Answer& select(int id, int index);
  Answer& select(int id, std::u16string_view text);
  // Presses a key in the control that has the focus.
  Answer& key(UINT vk);
  // Presses the dialog's close box.
  Answer& close();
  // Runs test code on the dialog window.
  Answer& run(std::function<void(HWND dialog)> step);

  struct Step {
    std::string what;
    std::function<void(HWND dialog)> act;
  };
  int templateId = 0;
  std::u16string caption;  // used when templateId is 0
  std::vector<Step> steps;
  bool used = false;
};

// An answer for the next dialog made from this template.
Answer& on(int templateId);
// An answer for the next dialog or message box with this caption.
Answer& on(std::u16string_view caption);

// Whether an unanswered dialog, message box or popup menu is a failure
// (the test harness's rule) or declined (the default).
void RequireAnswers(bool required);
bool AnswersRequired();
// Told the caption and text of every message box that nobody answered.
using UnattendedMessageListener = void (*)(const char16_t* caption, const char16_t* text);
void SetUnattendedMessageListener(UnattendedMessageListener listener);

// Forgets every answer.
void Reset();
// Descriptions of the answers that no dialog used.
std::vector<std::string> Unused();
// Called for every failure; the default prints the text and aborts.
void SetFailureHandler(std::function<void(const std::string&)> handler);
void Fail(const std::string& what);

}  // namespace os::script
