// Dialogs from our templates, run headless through the modal loop and
// answered by the script driver.

#include <algorithm>
#include <stdexcept>

#include "fixture.h"

namespace os::testing {
namespace {

using Dialogs = UiTest;

// The answers are queued before the dialog exists because RunTestDialog returns only once the
// dialog has ended. The final click on IDOK therefore has to be part of the script. The pick is
// made by text and checked as a number: "blue" arrives as 2.
TEST_F(Dialogs, ScriptedAnswerSetsValuesAndTheProcedureSeesUserNotificationsInOrder) {
  script::on(kTestDialog).type(kName, u"Beam 1").check(kSnap).select(kColour, u"blue").click(IDOK);
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run), IDOK);
  EXPECT_EQ(run.name, u"Beam 1");
  EXPECT_TRUE(run.snap);
  EXPECT_TRUE(run.snapAtClick) << "an automatic check box toggles before BN_CLICKED";
  EXPECT_EQ(run.colour, 2);

  // The value-carrying notifications, in the order the user caused them.
  std::vector<Notification> values;
  // Only the three codes that carry a value are kept, so focus changes drop out. BN_CLICKED comes
  // from the check box as well as from OK, which is why both ids appear in the expected list.
  for (const Notification& n : run.log)
    if (n.code == EN_CHANGE || n.code == CBN_SELCHANGE || (n.code == BN_CLICKED))
      values.push_back(n);
  const std::vector<Notification> expected{{kName, EN_CHANGE}, {kSnap, BN_CLICKED}, {kColour, CBN_SELCHANGE}, {IDOK, BN_CLICKED}};
  EXPECT_EQ(values, expected);
  // The drop-down list opened and closed around the pick.
  std::vector<WORD> combo;
  // Here the filter goes by control instead, keeping whatever the combo box sent except its focus
  // codes.
  for (const Notification& n : run.log)
    if (n.id == kColour && n.code != CBN_SETFOCUS && n.code != CBN_KILLFOCUS) combo.push_back(n.code);
  EXPECT_EQ(combo, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(Dialogs, EscapeEndsWithCancelAndEnterPressesTheDefaultButton) {
  script::on(kTestDialog).key(VK_ESCAPE);
  TestDialogRun cancelled;
  EXPECT_EQ(RunTestDialog(cancelled), IDCANCEL);

  // A script serves one run, so the second run gets its own. Enter is pressed after typing into
  // the edit, not on a button, so IDOK has to come from the dialog's key handling.
  script::on(kTestDialog).type(kName, u"typed").key(VK_RETURN);
  TestDialogRun accepted;
  EXPECT_EQ(RunTestDialog(accepted), IDOK);
  EXPECT_EQ(accepted.name, u"typed");
}

TEST_F(Dialogs, TabMovesTheFocusThroughTheTabStopsInTemplateOrder) {
  std::vector<int> focused;
  // Control ids are recorded, not window handles, so the result can be compared with the
  // template's constants.
  auto note = [&focused](HWND) { focused.push_back(GetDlgCtrlID(GetFocus())); };
  // Six readings surround five Tabs. The first shows the initial focus, and the last shows the
  // wrap from IDCANCEL back to kName.
  script::on(kTestDialog).run(note).key(VK_TAB).run(note).key(VK_TAB).run(note).key(VK_TAB).run(note)
      .key(VK_TAB).run(note).key(VK_TAB).run(note).click(IDCANCEL);
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
  EXPECT_EQ(focused, (std::vector<int>{kName, kSnap, kColour, IDOK, IDCANCEL, kName}));
}

TEST_F(Dialogs, InitDialogComesAfterTheControlsAndBeforeAnyMoveOrSize) {
  TestDialogRun run;
  // The step writes into run.order, the same vector in which the run's messages are recorded, so
  // run must be declared before the script that captures it.
  script::on(kTestDialog).run([&run](HWND dlg) {
    EXPECT_NE(GetDlgItem(dlg, IDCANCEL), nullptr);
    MoveWindow(dlg, 10, 20, 300, 200, true);
    // The 0 marks a point in time. Had the move and size messages been posted, they would follow
    // the 0 instead of preceding it.
    run.order.push_back(0);  // MoveWindow returned
  }).click(IDCANCEL);
  RunTestDialog(run);
  // This is an ASSERT because front() on an empty vector is undefined.
  ASSERT_FALSE(run.order.empty());
  EXPECT_EQ(run.order.front(), WM_INITDIALOG);
  EXPECT_EQ(run.order, (std::vector<UINT>{WM_INITDIALOG, WM_MOVE, WM_SIZE, 0}))
      << "MoveWindow sends WM_MOVE and WM_SIZE synchronously";
}

TEST_F(Dialogs, TheOwnerIsDisabledWhileTheDialogRunsAndNestedDialogsTakeTheirOwnAnswers) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"Owner";
  RegisterClass(&wc);
  HWND owner = CreateWindow(u"Owner", u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);

  INT_PTR inner = 0;
  // Two scripts are queued for the same template and taken in the order they were queued. The
  // first answers the outer dialog, the second the one opened from inside its step.
  script::on(kTestDialog)
      .run([&](HWND dlg) {
        EXPECT_FALSE(IsWindowEnabled(owner));
        TestDialogRun nested;
        // CurrentRun returns a reference to a shared pointer. It is saved before the nested run
        // and put back after it, so that the outer dialog does not carry on with a pointer to
        // nested, which dies at the end of this step.
        TestDialogRun* outer = CurrentRun();
        // This runs a second modal loop inside a step of the first and returns only when the inner
        // dialog has ended. Passing dlg makes the outer dialog the owner.
        inner = RunTestDialog(nested, dlg);
        CurrentRun() = outer;
        EXPECT_TRUE(IsWindowEnabled(dlg)) << "the nested dialog enabled its owner again";
      })
      .click(IDOK);
  script::on(kTestDialog).type(kName, u"inner").click(IDOK);
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run, owner), IDOK);
  EXPECT_EQ(inner, IDOK);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

// A procedure's exception ends its dialog on the way out, in its
// WM_INITDIALOG or later: the window is gone and its owner enabled again, so
// no message reaches the procedure once its caller's state has unwound.
TEST_F(Dialogs, AnExceptionOfTheProcedureEndsTheDialogAndFreesItsOwner) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"Owner";
  RegisterClass(&wc);
  HWND owner = CreateWindow(u"Owner", u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                            nullptr, nullptr);
  DialogTemplate t;
  t.caption = u"Thrower";
  t.cx = t.cy = 80;
  t.items = {{IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 50, 14, u"OK"}};
  // These are static because a lambda converted to DLGPROC cannot capture anything.
  static HWND s_dialog;
  static UINT s_throwAt;
  const DLGPROC proc = [](HWND dlg, UINT msg, WPARAM wp, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) s_dialog = dlg;
    // The id test applies to WM_COMMAND alone, where the low word of wp is the control id. In
    // WM_INITDIALOG wp means something else, so that message throws unconditionally when it is the
    // chosen one.
    if (msg == s_throwAt && (msg != WM_COMMAND || LOWORD(wp) == IDOK)) throw std::runtime_error("listing failed");
    return msg == WM_INITDIALOG;
  };
  // The first pass throws while the dialog is still being set up. In the second, WM_INITDIALOG
  // succeeds and the exception leaves from the click on OK.
  for (UINT at : {UINT(WM_INITDIALOG), UINT(WM_COMMAND)}) {
    SCOPED_TRACE(at);
    s_dialog = nullptr;
    s_throwAt = at;
    // Only the second pass needs an answer, as in the first the dialog ends before a click could
    // happen.
    if (at == WM_COMMAND) script::on(u"Thrower").click(IDOK);
    EXPECT_THROW(DialogBoxIndirectParam(nullptr, &t, owner, proc, 0), std::runtime_error);
    // A null handle would satisfy the IsWindow check below without proving anything, so the
    // procedure must first be shown to have run.
    ASSERT_NE(s_dialog, nullptr);
    EXPECT_FALSE(IsWindow(s_dialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  DestroyWindow(owner);
}

TEST_F(Dialogs, ADialogWithoutAnAnswerFailsInsteadOfWaiting) {
  std::vector<std::string> seen;
  script::SetFailureHandler([&seen](const std::string& what) { seen.push_back(what); });
  TestDialogRun run;
  // The -1 tells a failed dialog apart from one that was answered, since it is neither IDOK nor
  // IDCANCEL.
  EXPECT_EQ(RunTestDialog(run), -1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("template 7001"), std::string::npos) << seen[0];
}

// Where answers are not required, a dialog nobody answers is cancelled by
// its Cancel button, and one that ignores it ends with IDCANCEL all the same;
// a stall is no failure either.
TEST_F(Dialogs, ADialogNobodyAnswersIsCancelled) {
  // This setting outlives the dialogs run here and is restored on the last line. The checks in
  // between are EXPECTs, which do not leave the test early and skip that.
  script::RequireAnswers(false);
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
  EXPECT_NE(std::find(run.log.begin(), run.log.end(), Notification{IDCANCEL, BN_CLICKED}), run.log.end());
  DialogTemplate plain;
  plain.caption = u"Plain";
  plain.cx = plain.cy = 50;
  // This template has no controls, and its procedure returns true for every message without
  // calling EndDialog, so IDCANCEL cannot come from either of them.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &plain, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return true; }, 0),
            IDCANCEL);
  // A loop that would wait for ever gets WM_QUIT, and the next one waits
  // again as any loop does.
  headless::SetStallHandler(nullptr);
  Msg m;
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 0);
  // GetMessage returned 0 above for WM_QUIT. A queued message now makes it return 1, which shows
  // that the quit was used up and does not end later loops.
  PostMessage(nullptr, WM_NULL, 0, 0);
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  script::RequireAnswers(true);
}

TEST_F(Dialogs, StepsThatNoUserCouldDoAreFailures) {
  std::vector<std::string> seen;
  script::SetFailureHandler([&seen](const std::string& what) { seen.push_back(what); });
  // Three steps fail: OK is disabled, no control has the id 999, and the list has no "Purple".
  // Each is reported once and the script goes on, so the last click still ends the dialog.
  script::on(kTestDialog)
      .run([](HWND dlg) { EnableWindow(GetDlgItem(dlg, IDOK), false); })
      .click(IDOK)
      .click(999)
      .select(kColour, u"Purple")
      .click(IDCANCEL);
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Dialogs, AltMnemonicsFocusLabelledControlsAndClickButtons) {
  constexpr int kMnemonicDialog = 7002, kApply = 105;
  DialogTemplate t;
  t.caption = u"Mnemonics";
  t.cx = 180;
  t.cy = 80;
  // Order matters here: a label's mnemonic goes to the control after it, so "&Name:" must stand
  // directly before the edit. In "&Snap && fit" the doubled ampersand is a literal one and only S
  // is a mnemonic.
  t.items = {
      {101, u"STATIC", SS_LEFT, 7, 9, 40, 8, u"&Name:"},
      {kName, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 7, 120, 12, u""},
      {106, u"STATIC", SS_LEFT | SS_NOPREFIX, 7, 20, 40, 8, u"&Off"},
      {kSnap, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 25, 80, 10, u"&Snap && fit"},
      {kApply, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 7, 60, 50, 14, u"&Apply"},
      {IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 66, 60, 50, 14, u"OK"},
      {IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 120, 60, 50, 14, u"Cancel"},
  };
  RegisterDialogTemplate(kMnemonicDialog, t);
  // Builds a script step for one letter. Alt is held down around the key press and released
  // afterwards, so it does not affect the next step.
  auto alt = [](UINT vk) {
    return [vk](HWND) {
      headless::KeyDown(VK_MENU);
      headless::KeyPress(vk);
      headless::KeyUp(VK_MENU);
    };
  };
  int focusAfterName = 0;
  DWORD selection = 0;
  bool checked = false;
  script::on(kMnemonicDialog)
      .run([](HWND dlg) {
        SetDlgItemText(dlg, kName, u"beam");
        // The edit is the first tab stop, so focus is moved away first. Otherwise finding it there
        // after Alt+N would prove nothing.
        SetFocus(GetDlgItem(dlg, IDCANCEL));
      })
      .run(alt('N'))
      .run([&](HWND dlg) {
        focusAfterName = GetDlgCtrlID(GetFocus());
        // With both pointers null, EM_GETSEL reports through its return value, start in the low
        // word and end in the high word. For "beam" fully selected that is 0 and 4, or 0x00040000.
        selection = static_cast<DWORD>(SendDlgItemMessage(dlg, kName, EM_GETSEL, 0, 0));
      })
      .run(alt('O'))   // the label without prefixes has no mnemonic: nothing happens
      .run(alt('S'))
      .run([&](HWND dlg) { checked = IsDlgButtonChecked(dlg, kSnap) == BST_CHECKED; })
      .run([](HWND) { headless::KeyPress('A'); })  // the check box takes no characters: the letter alone
      .click(IDCANCEL);
  std::vector<Notification> log;
  // The procedure cannot capture log, so it reaches it through this static pointer. The pointer
  // refers to a local vector and is valid only while this test runs.
  struct Log {
    static std::vector<Notification>*& Get() {
      static std::vector<Notification>* p = nullptr;
      return p;
    }
  };
  Log::Get() = &log;
  const INT_PTR r = DialogBoxParam(nullptr, kMnemonicDialog, nullptr, [](HWND dlg, UINT msg, WPARAM wp, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) return true;
    // The edit also sends WM_COMMAND when its text changes, so the notification code is checked
    // before anything is logged. Only IDCANCEL ends the dialog, and a click on Apply leaves it
    // open.
    if (msg != WM_COMMAND || HIWORD(wp) != BN_CLICKED) return false;
    Log::Get()->push_back({LOWORD(wp), HIWORD(wp)});
    if (LOWORD(wp) == IDCANCEL) EndDialog(dlg, IDCANCEL);
    return true;
  }, 0);
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(focusAfterName, kName) << "Alt+N focuses the edit its label stands for";
  EXPECT_EQ(selection, static_cast<DWORD>(MAKELPARAM(0, 4))) << "with its text selected";
  EXPECT_TRUE(checked) << "Alt+S clicks the check box";
  EXPECT_EQ(log, (std::vector<Notification>{{kSnap, BN_CLICKED}, {kApply, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
}

// A page tree as the engine's settings dialogs use it: filled in
// WM_INITDIALOG, the first page selected in code, a page picked by the user.
TEST_F(Dialogs, TreePagesAreReportedWhenSelectedInCodeAndByTheUser) {
  constexpr int kTreeDialog = 7003, kTree = 101;
  DialogTemplate t;
  t.caption = u"Pages";
  t.cx = 200;
  t.cy = 120;
  t.items = {
      {kTree, u"SysTreeView32", TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER,
       4, 4, 120, 100, u""},
      {IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 100, 50, 14, u"OK"},
  };
  RegisterDialogTemplate(kTreeDialog, t);
  // The procedure needs static storage to reach this. It is cleared because its contents would
  // survive into a repeated run of the test in the same process.
  static std::vector<std::pair<LPARAM, UINT>> pages;
  pages.clear();
  // The script says "colors" while the item is "Colors", so the pick also relies on matching
  // without regard to case.
  script::on(kTreeDialog).select(kTree, u"colors").click(IDOK);
  const INT_PTR r = DialogBoxParam(nullptr, kTreeDialog, nullptr, [](HWND dlg, UINT msg, WPARAM wp, LPARAM lp) -> INT_PTR {
    switch (msg) {
      case WM_INITDIALOG: {
        SendDlgItemMessage(dlg, kTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        HTREEITEM first = nullptr;
        // Each item carries its page number in lParam, which the selection notification hands
        // back. The number identifies the page without a lookup by text.
        for (auto [text, page] : {std::pair{u"File", 1000}, std::pair{u"Colors", 2000}}) {
          TVINSERTSTRUCT in;
          in.hParent = TVI_ROOT;
          in.hInsertAfter = TVI_LAST;
          // The mask says which fields of item are filled in. Without TVIF_PARAM the page number
          // would be ignored.
          in.item.mask = TVIF_TEXT | TVIF_PARAM;
          in.item.pszText = const_cast<char16_t*>(text);
          in.item.lParam = page;
          auto item = reinterpret_cast<HTREEITEM>(SendDlgItemMessage(dlg, kTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
          if (!first) first = item;
        }
        // The notification is sent during this call, so the procedure is entered again for
        // WM_NOTIFY before WM_INITDIALOG returns. That adds {1000, TVC_UNKNOWN}, and the user's
        // pick later adds {2000, TVC_BYMOUSE}.
        SendDlgItemMessage(dlg, kTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
        return true;
      }
      case WM_NOTIFY: {
        // The header is the first member of NMTREEVIEW, so its code can be read through this cast
        // for other notifications too. The remaining fields are used only once the code matches.
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(lp);
        if (nm->hdr.code == TVN_SELCHANGED) pages.emplace_back(nm->itemNew.lParam, nm->action);
        return true;
      }
      case WM_COMMAND:
        if (LOWORD(wp) == IDOK) EndDialog(dlg, IDOK);
        return true;
      default:
        return false;
    }
  }, 0);
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(pages, (std::vector<std::pair<LPARAM, UINT>>{{1000, TVC_UNKNOWN}, {2000, TVC_BYMOUSE}}));
}

TEST_F(Dialogs, ItemAccessors) {
  script::on(kTestDialog).run([](HWND dlg) {
    // As a UINT, -42 is 4294967254. The last argument makes both calls treat the value as signed,
    // so it survives the round trip.
    EXPECT_TRUE(SetDlgItemInt(dlg, kName, static_cast<UINT>(-42), true));
    BOOL ok = false;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, kName, &ok, true)), -42);
    EXPECT_TRUE(ok);
    // ok is still true from the call above, so the false below must come from this conversion,
    // which the trailing x spoils.
    SetDlgItemText(dlg, kName, u" 12x");
    GetDlgItemInt(dlg, kName, &ok, false);
    EXPECT_FALSE(ok);
    // The capacity counts the terminating null, so four elements hold three characters, and the
    // returned length leaves the null out.
    char16_t small[4];
    SetDlgItemText(dlg, kName, u"abcdef");
    EXPECT_EQ(GetDlgItemText(dlg, kName, small, 4), 3u);
    EXPECT_EQ(std::u16string(small), u"abc") << "text is cut to the capacity";
    CheckDlgButton(dlg, kSnap, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kSnap), BST_CHECKED);
    // Dialog units of the dialog's font: base x / 4 across, base y / 8 down.
    const LONG_PTR base = GetDialogBaseUnits();
    const int bx = LOWORD(static_cast<std::uint64_t>(base)), by = HIWORD(static_cast<std::uint64_t>(base));
    // The values are multiples of 4 across and 8 down, so nothing is rounded. With a base of 8 by
    // 16, for example, the result would be 8, 16, 16, 32.
    Rect r{4, 8, 8, 16};
    MapDialogRect(dlg, &r);
    EXPECT_EQ(r, (Rect{bx, by, 2 * bx, 2 * by}));
  }).click(IDCANCEL);
  TestDialogRun run;
  // The checks above sit inside the script step and run only during this call.
  RunTestDialog(run);
}

}  // namespace
}  // namespace os::testing
