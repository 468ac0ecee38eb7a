// The polynomial solver tool's core, without a window: the texts of its roots
// and the layout of its controls. The non-linear solver tool shares the layout.
#pragma once

#include <string>

#include "core/types.h"

inline constexpr int kPolyOutputBoxId = 121;
inline constexpr int kPolyDisplayListId = 122;
inline constexpr int kPolyInputBoxId = 123;
inline constexpr int kPolyPromptLabelId = 124;
inline constexpr int kPolyExpressionEditId = 125;
inline constexpr int kPolyConstantsLabelId = 126;
inline constexpr int kPolyRootsEditId = 127;
inline constexpr int kPolyInfoButtonId = 103;
inline constexpr int kPolySolveButtonId = 104;
inline constexpr int kPolyRowHeight = 48;
inline constexpr int kPolyBulbOffBitmap = 682;
inline constexpr int kPolyBulbOnBitmap = 683;

// Where control `id` lies in a window of width x height, as created or after
// the tools pane resized it.
os::Rect PolySolverControlRect(int id, int width, int height, bool resized);

// A root part as the tool shows it: 4 decimals, trailing zeros trimmed to one;
// very large or small parts with an exponent.
std::u16string RootPartText(double value);
// "Soln-j: {re, imi}; " for the display list.
std::u16string DisplayRootText(int j, double re, double im);
// "(re, imi); " for the roots edit.
std::u16string EditRootText(double re, double im);
