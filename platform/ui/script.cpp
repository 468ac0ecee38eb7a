// Installed answers and how the modal loop runs them.

#include "ui/script.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <unordered_map>

#include "core/headless.h"
#include "core/model.h"
#include "ui/answers.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace os::script {

namespace {

// The position of one open dialog in its script. `answer` points into Registry::answers and owns
// nothing; `next` is the index of the step to run next, so it equals the number of steps already
// started.
struct Running {
  Answer* answer = nullptr;
  std::size_t next = 0;
};

// Answers stay here after use, until Reset. Each sits behind its own pointer, so the references
// that on() returns and the pointers in `running` stay valid while more answers are added.
struct Registry {
  std::deque<std::unique_ptr<Answer>> answers;
  std::unordered_map<HWND, Running> running;
  std::function<void(const std::string&)> failure;
  bool answersRequired = false;
};

// Built on first call, so answers can be installed even from another file's static initialiser.
Registry& R() {
  static Registry registry;
  return registry;
}

// For messages only: each code unit from 0x80 up becomes one '?', so a surrogate pair gives two.
std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A nonzero template id in the answer decides alone and its caption is ignored. Without one the
// captions must be equal, case included, even if the dialog has a template id.
bool Matches(const Answer& a, int templateId, const std::u16string& caption) {
  return a.templateId ? (templateId != 0 && a.templateId == templateId) : a.caption == caption;
}

std::string Describe(const Answer& a) {
  return a.templateId ? "the answer for template " + std::to_string(a.templateId)
                      : "the answer for \"" + Narrow(a.caption) + "\"";
}

// Fail returns when a handler is installed, so this can return null with the failure already
// reported. Callers stop without reporting again.
HWND Item(HWND dialog, int id, const std::string& what) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) Fail(what + ": the dialog has no control " + std::to_string(id));
  return control;
}

// Every branch tests both the control's type and the range of `index`, so a bad index drops
// through to the same final failure as an unsupported control.
void PickIndex(HWND dialog, int id, int index, const std::string& what) {
  HWND control = Item(dialog, id, what);
  if (!control) return;
  if (!IsWindowEnabled(control)) {
    Fail(what + ": control " + std::to_string(id) + " is disabled");
    return;
  }
  using namespace ui;
  if (auto* c = FindControlAs<ComboBox>(control); c && c->list.Valid(static_cast<WPARAM>(index))) {
    SetFocus(control);
    c->UserPick(index);
  } else if (auto* l = FindControlAs<ListBox>(control); l && index >= 0 && index < l->Count()) {
    SetFocus(control);
    l->UserSelect(index);
  } else if (auto* v = FindControlAs<ListView>(control); v && index >= 0 && index < static_cast<int>(v->items.size())) {
    SetFocus(control);
    v->UserClick(index, 0, false, false);
  } else if (auto* t = FindControlAs<TabControl>(control); t && index >= 0 && index < static_cast<int>(t->tabs.size())) {
    t->UserSelect(index);
  } else if (auto* tree = FindControlAs<TreeView>(control); tree && index >= 0 && index < static_cast<int>(tree->AllItems().size())) {
    // The index counts positions in AllItems, the same numbering IndexOfText returns for a tree.
    SetFocus(control);
    tree->UserSelect(tree->AllItems()[static_cast<std::size_t>(index)], TVC_BYMOUSE);
  } else {
    Fail(what + ": control " + std::to_string(id) + " has no entry " + std::to_string(index));
  }
}

// Gives the index in the numbering PickIndex expects, or -1 when nothing matches or the control is
// of another type. List view rows are compared by their first text only, and of several equal
// rows, tabs or tree items the first wins.
int IndexOfText(HWND control, std::u16string_view text) {
  using namespace ui;
  if (auto* c = FindControlAs<ComboBox>(control)) return c->list.Find(-1, text, true);
  if (auto* l = FindControlAs<ListBox>(control)) return l->list.Find(-1, text, true);
  if (auto* v = FindControlAs<ListView>(control)) {
    for (std::size_t i = 0; i < v->items.size(); ++i)
      if (!v->items[i].texts.empty() && EqualsNoCase(v->items[i].texts[0], text)) return static_cast<int>(i);
  }
  if (auto* t = FindControlAs<TabControl>(control)) {
    for (std::size_t i = 0; i < t->tabs.size(); ++i)
      if (EqualsNoCase(t->tabs[i].text, text)) return static_cast<int>(i);
  }
  if (auto* tree = FindControlAs<TreeView>(control)) {
    const std::vector<HTREEITEM> items = tree->AllItems();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (EqualsNoCase(tree->Node(items[i])->text, text)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

Answer& Answer::type(int id, std::u16string_view text) {
  // The step runs long after this call, when the caller's view may dangle, so the lambda captures
  // an owned copy.
  const std::u16string copy(text);
  const std::string what = "type into " + std::to_string(id);
  steps.push_back({what, [id, copy, what](HWND dialog) {
                     HWND control = Item(dialog, id, what);
                     if (!control) return;
                     if (!IsWindowEnabled(control)) return Fail(what + ": the control is disabled");
                     SetFocus(control);
                     if (auto* e = ui::FindControlAs<ui::Edit>(control)) {
                       if (e->ReadOnly()) return Fail(what + ": the edit is read-only");
                       e->UserSetText(copy);
                     } else if (auto* c = ui::FindControlAs<ui::ComboBox>(control); c && !c->DropList()) {
                       c->UserType(copy);
                     } else {
                       Fail(what + ": the control takes no typing");
                     }
                   }});
  return *this;
}

Answer& Answer::check(int id, bool checked) {
  const std::string what = "check " + std::to_string(id);
  steps.push_back({what, [id, checked, what](HWND dialog) {
                     HWND control = Item(dialog, id, what);
                     auto* b = control ? ui::FindControlAs<ui::Button>(control) : nullptr;
                     if (!control) return;
                     if (!b || !b->IsCheckKind()) return Fail(what + ": not a check box or radio button");
                     if (!IsWindowEnabled(control)) return Fail(what + ": the button is disabled");
                     // Clicks only when the state differs, since a click on a box already in the
                     // wanted state could change it. An indeterminate box counts as unchecked:
                     // check(id, false) leaves it alone, check(id, true) clicks it once. The state
                     // after the click is not verified.
                     if ((b->Check() == BST_CHECKED) != checked) SendMessage(control, BM_CLICK, 0, 0);
                   }});
  return *this;
}

Answer& Answer::click(int id) {
  const std::string what = "click " + std::to_string(id);
  steps.push_back({what, [id, what](HWND dialog) {
                     HWND control = Item(dialog, id, what);
                     if (!control) return;
                     if (!ui::FindControlAs<ui::Button>(control)) return Fail(what + ": not a button");
                     if (!IsWindowEnabled(control) || !IsWindowVisible(control))
                       return Fail(what + ": the button is disabled or hidden");
                     // SendMessage returns only after the click is handled, so a modal dialog
                     // opened by the button runs, with its own answer, inside this step.
                     SendMessage(control, BM_CLICK, 0, 0);
                   }});
  return *this;
}

Answer& Answer::select(int id, int index) {
  const std::string what = "select entry " + std::to_string(index) + " of " + std::to_string(id);
  steps.push_back({what, [id, index, what](HWND dialog) { PickIndex(dialog, id, index, what); }});
  return *this;
}

Answer& Answer::select(int id, std::u16string_view text) {
  const std::u16string copy(text);
  const std::string what = "select \"" + Narrow(text) + "\" in " + std::to_string(id);
  steps.push_back({what, [id, copy, what](HWND dialog) {
                     HWND control = Item(dialog, id, what);
                     if (!control) return;
                     // The text is looked up when the step runs, so entries filled in after the
                     // answer was installed are found. A match at position 2 then goes on as
                     // PickIndex with 2.
                     const int index = IndexOfText(control, copy);
                     if (index < 0) return Fail(what + ": no such entry");
                     PickIndex(dialog, id, index, what);
                   }});
  return *this;
}

Answer& Answer::key(UINT vk) {
  steps.push_back({"key " + std::to_string(vk), [vk](HWND) {
                     // Return, Escape and Tab carry their character with the press; any other key
                     // passes 0. The dialog handle is not used.
                     input::Key(vk, true, vk == VK_RETURN ? u'\r' : vk == VK_ESCAPE ? char16_t{0x1B} : vk == VK_TAB ? u'\t' : char16_t{0});
                     input::Key(vk, false);
                   }});
  return *this;
}

Answer& Answer::close() {
  steps.push_back({"close", [](HWND dialog) { detail::HostCloseRequested(dialog); }});
  return *this;
}

// `step` must hold a callable: an empty std::function throws when the step is run.
Answer& Answer::run(std::function<void(HWND)> step) {
  steps.push_back({"run", std::move(step)});
  return *this;
}

// The reference is good until Reset. Each answer serves one dialog, so a template that opens twice
// needs two answers, taken in the order installed.
Answer& on(int templateId) {
  auto a = std::make_unique<Answer>();
  a->templateId = templateId;
  R().answers.push_back(std::move(a));
  return *R().answers.back();
}

Answer& on(std::u16string_view caption) {
  auto a = std::make_unique<Answer>();
  a->caption = std::u16string(caption);
  R().answers.push_back(std::move(a));
  return *R().answers.back();
}

// `running` points into `answers`, so both are emptied together. A dialog still open then has no
// further steps. The failure handler and the answers-required setting are kept.
void Reset() {
  ui::ResetMenuAnswers();
  R().running.clear();
  R().answers.clear();
}

// Lists answers no dialog has claimed. One that was claimed but did not finish its steps is not
// listed.
std::vector<std::string> Unused() {
  std::vector<std::string> out;
  for (const auto& a : R().answers)
    if (!a->used) out.push_back(Describe(*a));
  return out;
}

void RequireAnswers(bool required) {
  R().answersRequired = required;
  detail::StallIsFailure() = required;
}
bool AnswersRequired() { return R().answersRequired; }

void SetFailureHandler(std::function<void(const std::string&)> handler) { R().failure = std::move(handler); }

// With a handler installed this returns, so callers must leave their step themselves; without one
// the process aborts.
void Fail(const std::string& what) {
  if (R().failure) {
    R().failure(what);
    return;
  }
  std::fprintf(stderr, "script: %s\n", what.c_str());
  std::abort();
}

}  // namespace os::script

namespace os::ui {

using namespace os::script;

// Installed answers are tried first, whatever the backend. With no match, another backend gets
// None; headless gives Declined, or a failure and Unexpected when answers are required.
AnswerLookup AttachAnswer(HWND dialog, int templateId, const std::u16string& caption, bool messageBox) {
  for (auto& a : R().answers) {
    if (a->used || !Matches(*a, templateId, caption)) continue;
    // Claimed before any step runs, so a nested dialog with the same template or caption takes the
    // next answer.
    a->used = true;
    R().running[dialog] = Running{a.get(), 0};
    return AnswerLookup::Attached;
  }
  if (ActiveBackend() != BackendKind::Headless) return AnswerLookup::None;
  if (!R().answersRequired) return AnswerLookup::Declined;
  std::string what = messageBox ? "a message box" : "a modal dialog";
  if (templateId && !messageBox) what += " (template " + std::to_string(templateId) + ")";
  what += " \"" + Narrow(caption) + "\" opened with no answer installed";
  Fail(what);
  return AnswerLookup::Unexpected;
}

// True exactly when AttachAnswer would return Declined, but claims nothing, so it can be asked
// beforehand.
bool Unattended(int templateId, const std::u16string& caption) {
  if (R().answersRequired || ActiveBackend() != BackendKind::Headless) return false;
  for (const auto& a : R().answers)
    if (!a->used && Matches(*a, templateId, caption)) return false;
  return true;
}

// Runs one step per call. With three steps, the first three calls return true and the fourth
// false; a dialog with no answer gets false at once.
bool RunNextAnswerStep(HWND dialog) {
  auto it = R().running.find(dialog);
  if (it == R().running.end()) return false;
  Running& run = it->second;
  if (run.next >= run.answer->steps.size()) return false;
  // The step may open nested dialogs, which add to the table.
  const Answer::Step step = run.answer->steps[run.next++];
  // The step is a copy and `next` has already moved on, so a nested call for this dialog runs the
  // following step instead of repeating this one. The step may also call Reset, which destroys
  // `run`, so don't touch `run` after this line.
  step.act(dialog);
  return true;
}

// Drops only the position. The answer stays marked as used and is not offered to a later dialog.
void DetachAnswer(HWND dialog) { R().running.erase(dialog); }

}  // namespace os::ui
