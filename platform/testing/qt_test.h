// Helpers for tests that run the Qt back-end (QT_QPA_PLATFORM=offscreen):
// running the layer's message queue together with Qt's event loop, a plain
// visible host window, and the pictures of top-level windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "core/os.h"

class QWidget;

namespace os::testing {

// Dispatches the layer's queued messages and lets Qt run, in steps of a few
// milliseconds, until `done` answers true (asked after each round of
// messages) or `ms` milliseconds have passed. Answers whether `done` did.
bool PumpUntil(const std::function<bool()>& done, int ms);

// The same for `ms` milliseconds.
void Pump(int ms);

// A visible overlapped window of the default procedure with that title, at
// (x, y) and of that size; null when it cannot be made.
HWND CreateHostWindow(const char16_t* title, int x, int y, int width, int height);

// The visible top-level widget of that window title, or null.
QWidget* TopLevel(const QString& title);

// What that widget shows, or a null image when there is none.
QImage GrabTopLevel(const QString& title);

// How many pixels of `image` in rows top .. bottom - 1 (bottom -1: to the
// last row) have that colour.
int CountColour(const QImage& image, COLORREF colour, int top = 0, int bottom = -1);

// The texts of a dialog's controls that the desktop does not show whole: one
// line per cut text, naming the control, its text, the pixels it needs and
// the pixels it has. Push buttons, check boxes and radio buttons are measured
// inside the style's room for their label, single-line labels across their
// width, word-wrapped labels by their height and longest word, group boxes
// by their title, list views' column headings inside their sections,
// result fields (read-only line edits) inside the style's frame and
// margins. Picture
// buttons (a bitmap or icon given, or the BS_BITMAP or BS_ICON style) show no
// text and are skipped. What the layer paints itself (owner-drawn lists and
// cells, header controls, an engine grid's headings and cells, status bar
// panes, property rows) is measured by painting the dialog and every window
// inside it once more: each text call that runs past its rectangle or the
// DC's clip box (a list box's rows past its right edge even where its
// horizontal bar reaches them: a user reads what it shows of a row as the row)
// is reported with the control that holds it, as is each picture put partly
// outside the clip box, and a list view the layer paints whose columns run
// past its right edge with no horizontal bar to reach them. Any window with
// children can be walked this way, a tool window as well as a dialog.
std::vector<std::string> CutTexts(HWND dialog);

}  // namespace os::testing
