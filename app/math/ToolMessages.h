// The messages the math tool windows answer alike: Info opens the sample
// dialog, command 104 runs the tool's action, the prompt label (124) gets
// its red-on-blue colours, and the display list (122) its row height; and
// the solvers' result rows, drawn alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/types.h"
#include "ui/imagelist.h"

namespace os {
struct DRAWITEMSTRUCT;
}

inline constexpr int kToolPromptLabelId = 124;

// True when the message was one of these; *result is then its answer (or
// the message goes on to DefWindowProc when `result` is left unset, as
// WM_COMMAND does). `info105` makes command 105 open the dialog too.
bool AnswerToolMessage(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam, os::HBRUSH& labelBrush,
                       const std::function<void()>& action, os::LRESULT* result, bool info105 = false);
// WM_MEASUREITEM of the list `listId`: rows of `height`. True when it was that list's.
bool MeasureToolList(os::LPARAM lParam, int listId, int height);

// One row of a solver's result list (drawn or selected actions only): the
// selection's or the window's colour; on row 0 the first picture of
// `pictures` (none: nothing) at x `pictureLeft` of the row; on the others,
// unless `texts` is null, the texts two to a line, lines 22 pixels apart,
// in the tools' row style. The second of a line stands at x 162, or 6 pixels
// right of a wider first: of its own line's, or with `oneColumn` of every
// line's first (measured before any is drawn).
void DrawSolverRow(const os::DRAWITEMSTRUCT& item, os::HIMAGELIST pictures, int pictureLeft,
                   const std::vector<std::u16string>* texts, bool oneColumn);
