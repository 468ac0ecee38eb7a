// The messages the math tool windows answer alike: Info opens the sample
// dialog, command 104 runs the tool's action, the prompt label (124) gets
// its red-on-blue colours, and the display list (122) its row height.
#pragma once

#include <functional>

#include "core/types.h"

inline constexpr int kToolPromptLabelId = 124;

// True when the message was one of these; *result is then its answer (or
// the message goes on to DefWindowProc when `result` is left unset, as
// WM_COMMAND does). `info105` makes command 105 open the dialog too.
bool AnswerToolMessage(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam, os::HBRUSH& labelBrush,
                       const std::function<void()>& action, os::LRESULT* result, bool info105 = false);
// WM_MEASUREITEM of the list `listId`: rows of `height`. True when it was that list's.
bool MeasureToolList(os::LPARAM lParam, int listId, int height);
