// Inside the property grid: the stored entry (the item data of every row),
// the per-control instance record kept in the window property "lpInsData",
// the value texts, and the functions the message, drawing and editing
// sources share.
#pragma once

#include <string>
#include <string_view>

#include "PropGrid.h"
#include "core/os.h"

// Child control ids.
inline constexpr int kPgShownList = 2000;
inline constexpr int kPgStore = 2001;
inline constexpr int kPgDescription = 2002;
inline constexpr int kPgEdit = 2003;
inline constexpr int kPgButton = 2004;
inline constexpr int kPgIpAddress = 2005;
inline constexpr int kPgDatePicker = 2006;
inline constexpr int kPgTimePicker = 2007;
inline constexpr int kPgCombo = 2008;
inline constexpr int kPgEditCombo = 2009;

inline constexpr int kPgRowHeight = 20;
inline constexpr int kPgSplitterZone = 5;
// Editor and value texts are cut at this many characters; the font text too,
// the file description text at kPgMaxFileSpec.
inline constexpr std::size_t kPgMaxText = 259;
inline constexpr std::size_t kPgMaxFileSpec = 779;
inline constexpr std::size_t kPgMaxTip = 79;

inline constexpr const char16_t* kPgInstanceProp = u"lpInsData";
inline constexpr const char16_t* kPgFormerProcProp = u"Wprc";

// The control's copy of an entry; category rows are entries of kind 99 whose
// category is the name. A check box's misc field is its armed state.
struct PropGridStoredEntry {
    std::u16string category;
    std::u16string label;
    std::u16string misc;
    std::u16string help;
    std::u16string value;
    std::uint64_t userData = 0;
    PropGridKind kind = PGK_EDIT;
    std::int32_t collapsed = 0;

    bool Armed() const { return kind == PGK_CHECK && misc == u"T"; }
};

struct PropGridInstance {
    os::HINSTANCE instance = nullptr;
    PropGridStoredEntry* current = nullptr;
    os::HWND control = nullptr;
    os::HWND owner = nullptr;
    os::HWND toolTip = nullptr;
    os::HWND description = nullptr;
    os::HWND list = nullptr;
    os::HWND store = nullptr;
    os::HWND editor = nullptr;
    os::HWND editor2 = nullptr;
    bool keepFocus = false;  // selection processing of a layout leaves the focus where it is
    int splitterX = 0;
    int descriptionTop = 0;
    int descriptionHeight = 48;
    int previousSelection = -1;
    int oldSystem = 0;
    int hasFocus = 0;
    int reposition = 0;
    int dragging = 0;
    int dragX = 0, dragY = 0, dragTop = 0, dragBottom = 0, dragLeft = 0, dragRight = 0;
    // What the scroll-bar or middle click put away, to bring back afterwards.
    bool repositionEditor = false;
    bool repositionArmed = false;
    // A commit in progress: focus changes it causes commit nothing more.
    bool committing = false;
    os::HBRUSH background = nullptr;
    // The colour dialog's custom colours, kept between its runs.
    os::COLORREF customColors[16] = {0xDCDCDC, 0xCDCDDB, 0xBDBED2, 0xE3C4C3, 0xFFE0C0, 0xE0C8AB, 0xD7AFB0, 0xF0BFEB,
                                     0xE2A7DA, 0x9697FF, 0xBFBFFF, 0xBBDBFF, 0xCBFFFF, 0xBFEFCB, 0xA6DEB3, 0x82D28B};
};

// The instance of the control that `hwnd` (the control or any window inside
// it) belongs to; null when none.
PropGridInstance* PropGridFind(os::HWND hwnd);
// The record of a row of the shown list or the store; null for no row.
PropGridStoredEntry* PropGridRowEntry(os::HWND list, int row);
// The row holding `entry` in a list; -1 when it is not there.
int PropGridRowOf(os::HWND list, const PropGridStoredEntry* entry);
void PropGridRedrawRow(PropGridInstance& inst, int row);
// Selection processing (LBN_SELCHANGE from the shown list).
void PropGridSelectionChanged(PropGridInstance& inst);
void PropGridToggleCategory(PropGridInstance& inst, int row);
// Sends PGN_ITEMCHANGED; false when the owner destroyed the control meanwhile.
bool PropGridNotifyOwner(PropGridInstance& inst);
// Whether `inst` is still the instance of its control.
bool PropGridAlive(const PropGridInstance* inst, os::HWND control);
void PropGridSetArmed(PropGridStoredEntry& entry, bool armed);
bool PropGridEqualNoCase(std::u16string_view a, std::u16string_view b);

// Drawing, layout, splitters and tool tips.
void PropGridDrawItem(const os::DRAWITEMSTRUCT* dis);
void PropGridLayout(os::HWND control, int width, int height);
void PropGridDrawEdges(os::HDC dc, const os::Rect& rect, unsigned edges, os::COLORREF color);
void PropGridXorLine(os::HDC dc, int x1, int y1, int x2, int y2);
void PropGridListMouseMove(os::HWND list, int x, int y);
void PropGridListButtonDown(os::HWND list, bool doubleClick, int x, int y);
void PropGridListButtonUp(os::HWND list, int x, int y);
os::LRESULT PropGridControlMouse(PropGridInstance& inst, os::UINT msg, int y);
os::LRESULT PropGridCtlColor(PropGridInstance& inst, os::UINT msg, os::WPARAM wp, os::LPARAM lp);
void PropGridShowToolTips(PropGridInstance& inst, bool on);
void PropGridShowDescription(PropGridInstance& inst, bool on);
// Has-focus after the shown list or an editor lost the focus to `gaining`.
void PropGridTrackFocus(PropGridInstance& inst, os::HWND gaining);
int PropGridPointSize(const PropGridFontSpec& desc, os::HDC dc);

// Keyboard, editors and choosers.
os::LRESULT PropGridListProc(os::HWND list, os::UINT msg, os::WPARAM wp, os::LPARAM lp);
void PropGridListKeyDown(os::HWND list, os::WPARAM key, os::LPARAM keyData);
void PropGridOpenDateTimeEditor(os::HWND list, const os::Rect& cell, PropGridStoredEntry& entry);
void PropGridRepositionEditor(os::HWND list);
void PropGridLaunchItemDialog(os::HWND list, int commandId, os::HWND button);
os::LRESULT PropGridPaintEditorBorder(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp);
void PropGridDestroyEditors(PropGridInstance& inst);
// Sends the Enter character to the visible editors, which commit; false when
// the owner destroyed the control on a notification.
bool PropGridCommitOpenEditors(PropGridInstance& inst);
// Takes the open editor's text into the value and hides it (a column drag).
void PropGridPutEditorAway(PropGridInstance& inst);
void PropGridShowEditorAgain(PropGridInstance& inst);
os::LRESULT PropGridCallFormer(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp);

// The value texts (the typed forms' stored texts and their readings).
namespace pgtext {

std::u16string Cut(std::u16string_view text, std::size_t most = kPgMaxText);
std::u16string FromPointer(const char16_t* text, std::size_t most = kPgMaxText);
// A double-NUL list copied whole with its ending empty string.
std::u16string ChoiceList(const char16_t* list);

std::u16string FormatColor(os::COLORREF color);
os::COLORREF ParseColor(std::u16string_view text);
std::u16string FormatIp(os::DWORD address);
// Four numbers read unsigned (0-255 each), the first in the high byte; how
// many were read in `fields`.
os::DWORD ParseIp(std::u16string_view text, int* fields = nullptr);
std::u16string FormatDate(const os::SYSTEMTIME& t);
std::u16string FormatTime(const os::SYSTEMTIME& t);
// The fields found are set in `t`; the others are left as they are.
void ParseDate(std::u16string_view text, os::SYSTEMTIME& t);
void ParseTime(std::u16string_view text, os::SYSTEMTIME& t);
void ParseDateTime(std::u16string_view text, os::SYSTEMTIME& t);
std::u16string FormatFont(const PropGridFontSpec& desc);
PropGridFontSpec ParseFont(std::u16string_view text);

struct FileSpecTexts {
    std::u16string title, path, filter, extension;  // the filter with its NULs
};
// "?" for every empty field; the filter's strings joined, each followed by
// a tab (those that do not fit 259 characters dropped).
std::u16string FormatFileSpec(std::u16string_view title, std::u16string_view path, const char16_t* filter,
                              std::u16string_view extension);
// The reading of a get: "?" gives an empty field, tabs in the filter NULs.
FileSpecTexts ParseFileSpec(std::u16string_view text);
// The reading of the file chooser: fields as written ("?" kept, tabs kept),
// the title at most 32 characters.
FileSpecTexts ReadFileSpecForChooser(std::u16string_view text);

}  // namespace pgtext
