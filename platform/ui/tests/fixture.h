// Shared pieces of the control-layer tests: a fresh headless layer whose
// script failures become test failures, and a small dialog template with an
// edit, a check box, a drop-down list and OK / Cancel whose procedure records
// the notifications it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/script.h"

namespace os::testing {

// Runs one modal dialog against a record owned by the caller and gives tests a headless layer to
// run it in. SetUp registers the template, the test installs its scripted answers, and
// RunTestDialog publishes the record through CurrentRun before the modal call, because
// TestDialogProc has no other link to the test. The procedure reads the controls back on OK alone,
// so after Cancel the name, check box and colour results keep their defaults. TearDown reports
// answers that were left over and then shuts the layer down.
inline constexpr int kTestDialog = 7001;
inline constexpr int kName = 102;
inline constexpr int kSnap = 103;
inline constexpr int kColour = 104;

struct Notification {
  int id;
  WORD code;
  bool operator==(const Notification&) const = default;
};

struct TestDialogRun {
  std::vector<Notification> log;
  std::vector<UINT> order;  // WM_INITDIALOG, WM_MEASUREITEM, WM_SIZE and WM_MOVE as they came
  bool snapAtClick = false;  // the check box state when its BN_CLICKED arrived
  std::u16string name;
  bool snap = false;
  // Stays -1 unless OK is pressed; an OK with the list untouched gives 0, the index selected at
  // the start.
  int colour = -1;
  // Set while WM_INITDIALOG fills the controls, so notifications caused by the filling itself stay
  // out of the log.
  bool filling = false;
};

// Returns a reference to the static pointer so that callers can assign it. It holds one record at
// a time.
inline TestDialogRun*& CurrentRun() {
  static TestDialogRun* run = nullptr;
  return run;
}

inline INT_PTR TestDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  // Dereferenced for every message, so the pointer must be set before the dialog is created.
  TestDialogRun& run = *CurrentRun();
  switch (msg) {
    case WM_INITDIALOG:
      run.order.push_back(msg);
      run.filling = true;
      SetDlgItemText(dlg, kName, u"start");
      for (const char16_t* c : {u"Red", u"Green", u"Blue"}) SendDlgItemMessage(dlg, kColour, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
      SendDlgItemMessage(dlg, kColour, CB_SETCURSEL, 0, 0);
      run.filling = false;
      return true;
    case WM_MOVE:
    case WM_SIZE:
    case WM_MEASUREITEM:
      run.order.push_back(msg);
      return false;
    case WM_COMMAND: {
      if (run.filling) return true;
      const int id = LOWORD(wp);
      const WORD code = HIWORD(wp);
      run.log.push_back({id, code});
      // An auto check box toggles before it notifies, so this reads the new state.
      if (id == kSnap && code == BN_CLICKED) run.snapAtClick = IsDlgButtonChecked(dlg, kSnap) == BST_CHECKED;
      if (id == IDOK) {
        run.name = GetDlgItemTextString(dlg, kName);
        run.snap = IsDlgButtonChecked(dlg, kSnap) == BST_CHECKED;
        run.colour = static_cast<int>(SendDlgItemMessage(dlg, kColour, CB_GETCURSEL, 0, 0));
        EndDialog(dlg, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
      }
      return true;
    }
    default:
      return false;
  }
}

inline void RegisterTestDialog() {
  DialogTemplate t;
  t.caption = u"Beam";
  t.cx = 180;
  t.cy = 80;
  t.items = {
      {101, u"STATIC", SS_LEFT, 7, 9, 40, 8, u"Name:"},
      {kName, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 7, 120, 12, u""},
      {kSnap, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 25, 80, 10, u"Snap to grid"},
      {kColour, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 40, 120, 60, u""},
      {IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 66, 60, 50, 14, u"OK"},
      {IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 120, 60, 50, 14, u"Cancel"},
  };
  RegisterDialogTemplate(kTestDialog, t);
}

inline INT_PTR RunTestDialog(TestDialogRun& run, HWND owner = nullptr) {
  CurrentRun() = &run;
  const INT_PTR r = DialogBoxParam(nullptr, kTestDialog, owner, TestDialogProc, 0);
  // The record usually lives on the caller's stack, so the pointer must not outlive the call.
  CurrentRun() = nullptr;
  return r;
}

// A fresh headless layer; script failures and stalls fail the test.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    script::Reset();
    script::SetFailureHandler([this](const std::string& what) {
      failures.push_back(what);
      ADD_FAILURE() << "script: " << what;
    });
    headless::SetStallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    RegisterTestDialog();
  }
  void TearDown() override {
    // Asked before the reset, while the script still holds what the test installed.
    for (const std::string& unused : script::Unused()) ADD_FAILURE() << unused << " was never used";
    script::Reset();
    // The handler captures this, so it is dropped before the fixture object goes.
    script::SetFailureHandler(nullptr);
    Shutdown();
  }
  std::vector<std::string> failures;
};

}  // namespace os::testing
