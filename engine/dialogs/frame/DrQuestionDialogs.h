// The small shared dialogs: the yes/no/all question (template 1920), the
// one-value input (1901), the value box next to the cursor (1988) and the
// edit-string dialog (1955).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

inline constexpr int kYesNoAllTemplate = 1920;
inline constexpr int kInputTemplate = 1901;
inline constexpr int kValueTemplate = 1988;
inline constexpr int kEditStringTemplate = 1955;

// The runners behind the command framework's dialog entry points.
namespace dlg {

// The caption and question as given (the caller translates them); the answer
// is the pressed button (902 Yes, 903 Yes to All, 904 No, 905 No to All), 2
// for Escape or 16 for the close box.
int32_t AskYesNoAll(os::HWND owner, const char16_t* caption, const char16_t* question);

// The one-value input: position in the owner's client pixels, or, when a
// coordinate is negative, (-1, -1) to centre over the owner and otherwise a
// screen position taken as it is. buffer (capacity units with the
// terminator) holds the initial text and, on true, the text typed.
bool RunInputDialog(os::HWND owner, os::Point position, const char16_t* caption, const char16_t* prompt,
                    char16_t* buffer, size_t capacity);
// The value box at a point of the owner's client area; its text is read with
// a capacity of 256 whatever the caller's buffer holds (capacity at least 256).
bool RunValueDialog(os::HWND owner, os::Point position, const char16_t* caption, char16_t* buffer,
                    size_t capacity);
// A multi-line text (capacity units with the terminator); newLine makes Enter
// start a new line instead of pressing OK.
bool RunEditStringDialog(os::HWND owner, const char16_t* caption, char16_t* text, size_t capacity, bool newLine);

void RegisterQuestionTemplates();
// Forgets the remembered position of the edit-string dialog.
void ResetQuestionDialogState();

}  // namespace dlg
