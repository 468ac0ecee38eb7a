// The sample dialog "Test Dialog" that the tool windows' Info buttons open:
// the dialog-layout kit's controls, with nothing the user changes kept.
#pragma once

#include "ui/quickdialog.h"

// The dialog's items; the bound values live in `values`, which must outlive
// the dialog.
struct TestDialogValues {
    int neverShow = 1;
    int maybeNever = 0;
    int option1 = 0, option2 = 0, option3 = 1, option4 = 0, option5 = 0, option6 = 0;
    int listChoice = 0;
    std::u16string editText = u"Some Text";
    std::u16string freeform = u"Freeform List";
    int listBoxChoice = 0;
    std::vector<int> multiSelection;
    int optionB1 = 1, optionB2 = 0, optionB3 = 0;
    int optionC = 0;
};
os::quick::Dialog MakeTestDialog(TestDialogValues& values);

// Shows the dialog modally over the active window and returns when it is
// closed; its values are discarded.
void ShowTestDialog();
