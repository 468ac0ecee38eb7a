// The workbook sheet panel of an Open-file dialog: installed as the dialog's
// hook (OFN_ENABLEHOOK | OFN_EXPLORER), it adds five drop-down lists, one per
// kind of design data, that list the sheets of the highlighted workbook; a
// choice is kept for its kind and reported in a message box.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"

inline constexpr int kSheetKinds = 5;
// Control ids of the panel: the label and the list of kind i are
// kSheetLabelFirst + 2i and kSheetListFirst + 2i; the group box around them.
inline constexpr int kSheetLabelFirst = 5461;
inline constexpr int kSheetListFirst = 5462;
inline constexpr int kSheetGroup = 5471;
// A chosen sheet name keeps at most this many units; list entries at most
// kSheetEntryUnits.
inline constexpr size_t kSheetChoiceUnits = 127;
inline constexpr size_t kSheetEntryUnits = 255;
// Bounds of the workbook read: sheets taken and bytes of its workbook part.
inline constexpr size_t kMaxWorkbookSheets = 10000;
inline constexpr size_t kMaxWorkbookXmlBytes = size_t(64) << 20;

// The hook procedure; answers 0 to every message.
os::INT_PTR SheetSelectHookProc(os::HWND dialog, os::UINT msg, os::WPARAM wp, os::LPARAM lp);

// The sheet names of an xlsx workbook (xl/workbook.xml of its zip), in
// workbook order; none when the file is no readable workbook.
std::vector<std::u16string> ReadWorkbookSheetNames(const std::u16string& path);

// The sheet last chosen for a kind (empty until a choice).
std::u16string SelectedSheetName(int kind);
// Forgets the choices and the remembered dialog position (a fresh run).
void ResetSheetSelection();
