// The messages the math tool windows answer alike: Info opens the sample
// dialog, command 104 runs the tool's action, the prompt label (124) gets
// its red-on-blue colours, and the display list (122) its row height; and
// the solvers' result rows, drawn alike.
#pragma once

#include <functional>
#include <initializer_list>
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

// The solver windows' parts alike.
// WM_MEASUREITEM and WM_DRAWITEM of the result list `listId`: rows of
// `height`, each drawn by `draw`. True (answer 1) for the list's measure;
// a drawn row goes on to DefWindowProc.
bool AnswerSolverList(os::UINT msg, os::LPARAM lParam, int listId, int height,
                      const std::function<void(const os::DRAWITEMSTRUCT&)>& draw);
// Refills `list` with the first `rowCount` of `names`, each row's item data
// its index, and selects row 0.
void FillSolverList(os::HWND list, const std::vector<std::string>& names, int rowCount);
// Replaces `pictures` with `count` 32 x 32 pictures from `module`, the
// bitmaps `first` and `second` in turn (one that does not load is left out).
void LoadSolverPictures(os::HIMAGELIST& pictures, os::HINSTANCE module, int count, int first, int second);
// Gives `labels` the solvers' label font ("Courier New" of height 12), made
// into `font` on the first call.
void SetSolverLabelFont(os::HFONT& font, std::initializer_list<os::HWND> labels);

// One row of a solver's result list (drawn or selected actions only): the
// selection's or the window's colour; on row 0 the first picture of
// `pictures` (none: nothing) at x `pictureLeft` of the row; on the others,
// unless `texts` is null, the texts two to a line, lines 22 pixels apart,
// in the tools' row style. The second of a line stands at x 162, or 6 pixels
// right of a wider first: of its own line's, or with `oneColumn` of every
// line's first (measured before any is drawn).
void DrawSolverRow(const os::DRAWITEMSTRUCT& item, os::HIMAGELIST pictures, int pictureLeft,
                   const std::vector<std::u16string>* texts, bool oneColumn);
