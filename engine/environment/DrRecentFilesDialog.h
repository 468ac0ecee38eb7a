// The recent-files dialog (template 1912): the list with a preview, the
// file's size and times; it returns the path the user picks. Entries of a
// missing file or of a type that is not shown offer to remove all such
// entries instead.
#pragma once

#include <cstddef>

#include "core/types.h"

constexpr int kRecentFilesTemplate = 1912;
enum RecentFilesControl : int {
    kRecentList = 101,
    kRecentPreviewGroup = 102,
    kRecentPreview = 103,
    kRecentPath = 104,
    kRecentSizeLabel = 105,
    kRecentSize = 106,
    kRecentModifiedLabel = 107,
    kRecentModified = 108,
    kRecentOpenedLabel = 109,
    kRecentOpened = 110,
};

// Empties the buffer (capacity units with the terminator) and runs the
// dialog on the engine's list; 1 with the chosen path in the buffer, else 0.
// An empty list shows a message instead; a path that does not fit gives 0.
bool RunRecentFilesDialog(os::HWND parent, int unused, char16_t* buffer, size_t capacity);

// The dialog's template (registered on first use).
void RegisterRecentFilesDialog();
