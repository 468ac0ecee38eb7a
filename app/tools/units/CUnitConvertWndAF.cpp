// The unit converter window: its controls, the messages it answers and its
// paint. State, texts and layout come from UnitConverterModel.

#include "tools/units/CUnitConvertWndAF.h"

#include <cmath>
#include <string>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "support/TextForms.h"
#include "sys/codepage.h"
#include "tools/TestDialog.h"
#include "ui/controls.h"

namespace {

constexpr const char16_t* kClassName = u"UnitConvertWndAF";
constexpr const char16_t* kTitle = u"CONVERT UNIT";
constexpr const char16_t* kStartValue = u"1.00";

// GetWindowText counts the terminating null in its size, so the buffer has limit + 1 characters:
// 127 for a limit of 126. The text is then cut to the number of characters copied. The max with 0
// keeps a negative return from becoming a huge size.
std::u16string WindowText(os::HWND hwnd, int limit) {
    std::u16string text(static_cast<std::size_t>(limit) + 1, u'\0');
    text.resize(static_cast<std::size_t>(std::max(0, os::GetWindowText(hwnd, text.data(), limit + 1))));
    return text;
}

// In creation order.
const ToolControlSpec kControls[] = {
    {kGroupLabelId, u"static", u"Unit Group:", os::SS_CENTERIMAGE, 0},
    {kGroupComboId, u"COMBOBOX", u"", os::WS_VSCROLL | os::CBS_DROPDOWNLIST, 0},
    {kInputBoxId, u"button", u"Input Unit", os::BS_GROUPBOX, 0},
    {kInputListId, u"LISTBOX", u"UnitIn", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kOutputBoxId, u"button", u"Output Unit", os::BS_GROUPBOX, 0},
    {kOutputListId, u"LISTBOX", u"UnitOut", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kConversionBoxId, u"button", u"Conversion", os::BS_GROUPBOX, 0},
    {kInputLabelId, u"static", u"Input:", os::SS_CENTERIMAGE, 0},
    {kInputEditId, u"edit", u" ", os::WS_BORDER | os::ES_AUTOHSCROLL, 0},
    {kInputUnitLabelId, u"static", u"InUnit", os::SS_CENTERIMAGE, 0},
    {kOutputLabelId, u"static", u"Output:", os::SS_CENTERIMAGE, 0},
    {kOutputEditId, u"edit", u" ", os::WS_BORDER | os::ES_AUTOHSCROLL | os::ES_READONLY, 0},
    {kOutputUnitLabelId, u"static", u"OutUnit", os::SS_CENTERIMAGE, 0},
    {kInfoButtonId, u"BUTTON", u"Info", os::WS_TABSTOP | os::BS_DEFPUSHBUTTON, 0},
    {kUpdateButtonId, u"BUTTON", u"Update", os::WS_TABSTOP | os::BS_DEFPUSHBUTTON, 0},
};

}  // namespace

CUnitConvertWndAF::~CUnitConvertWndAF() {
    // Messages that still reach a window outliving its object go to the default procedure.
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
    if (inputUnitBrush_) os::DeleteObject(inputUnitBrush_);
}

// The order matters: the unit tables come first, because the combo, the lists and the abbreviation
// labels are filled from the model, and the controls must exist before anything is sent to them.
// The window is shown once everything is filled. When CreateToolWindow returns false, only the
// title is set.
bool CUnitConvertWndAF::Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height) {
    if (CreateToolWindow(frame, instance, kClassName, &StaticWndProc, parent, 0, y, width, height, this)) {
        FillUnitTables();
        CreateControls();
        FillGroupCombo();
        ResetInputUnitList();
        ResetOutputUnitList();
        os::ShowWindow(frame.window, os::SW_SHOW);
    }
    SetToolTitle(frame, kTitle);
    return frame.window != nullptr;
}

void CUnitConvertWndAF::Resize(int y, int width, int height) {
    if (ResizeToolWindow(frame, y, width, height)) LayoutControls();
}

void CUnitConvertWndAF::FillUnitTables() { model.FillUnitTables(); }

// The handles stand in the order of kControls, because a control is matched to its id by position:
// entry 13 is the Info button in both. A new control must be inserted at the same place here, in
// kControls and in CreateControls.
os::HWND CUnitConvertWndAF::Control(int id) const {
    const os::HWND handles[] = {groupLabel,  groupCombo,    inputBox,        inputList,  outputBox,
                                outputList,  conversionBox, inputLabel,      inputEdit,  inputUnitLabel,
                                outputLabel, outputEdit,    outputUnitLabel, infoButton, updateButton};
    return ToolControlById(kControls, handles, id);
}

void CUnitConvertWndAF::CreateControls() {
    // These are pointers to the members, so that the new handles are stored in them. The
    // static_assert compares only the number of entries; their order has to be kept by hand.
    os::HWND* const handles[] = {&groupLabel,  &groupCombo,    &inputBox,        &inputList,  &outputBox,
                                 &outputList,  &conversionBox, &inputLabel,      &inputEdit,  &inputUnitLabel,
                                 &outputLabel, &outputEdit,    &outputUnitLabel, &infoButton, &updateButton};
    static_assert(std::size(handles) == std::size(kControls));
    CreateToolControls(frame, kControls, handles,
                       [this](int id) { return ConverterControlRect(id, frame.width, frame.height); });
    // The font is a stock object, so nobody has to delete it.
    os::SendMessage(groupCombo, os::WM_SETFONT, reinterpret_cast<os::WPARAM>(os::GetStockObject(os::DEFAULT_GUI_FONT)),
                    0);
    os::SetWindowText(inputEdit, kStartValue);
    os::SetWindowText(outputEdit, kStartValue);
    ShowAbbreviations();
}

// Clearing first lets this run again without doubling the names. Row i must be group i, since
// OnGroupChanged takes the selected row as the group number. Setting the selection by message
// sends no CBN_SELCHANGE, so no conversion starts from here.
void CUnitConvertWndAF::FillGroupCombo() {
    os::SendMessage(groupCombo, os::CB_RESETCONTENT, 0, 0);
    for (const std::string& name : model.groupNames) {
        const std::u16string text = WideText(name);
        os::SendMessage(groupCombo, os::CB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(text.c_str()));
    }
    os::SendMessage(groupCombo, os::CB_SETCURSEL, 0, 0);
}

void CUnitConvertWndAF::ResetUnitList(os::HWND list) {
    os::SendMessage(list, os::LB_RESETCONTENT, 0, 0);
    // Rows keep no data: row i stands for unit i and is drawn from its name.
    for (int i = 0; i < model.unitCount; ++i) {
        const std::u16string placeholder = u"Unit" + WideText(std::to_string(i));
        os::SendMessage(list, os::LB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(placeholder.c_str()));
    }
    // Row 0 matches the unit index 0 that ChooseGroup sets. LB_SETCURSEL sends no LBN_SELCHANGE,
    // so the caller has to convert.
    os::SendMessage(list, os::LB_SETCURSEL, 0, 0);
}

void CUnitConvertWndAF::ResetInputUnitList() { ResetUnitList(inputList); }

void CUnitConvertWndAF::ResetOutputUnitList() { ResetUnitList(outputList); }

// The group label and combo are left out because their rectangles do not depend on the window
// size. The others do: at width 432 each column is (432 - 32) / 2 = 200 wide, so the input list
// starts at 18 and the output list at 230, both 184 wide.
void CUnitConvertWndAF::LayoutControls() {
    const os::HWND moved[] = {inputBox,        outputBox,  conversionBox,  inputList,   outputList,
                              inputLabel,      inputEdit,  inputUnitLabel, outputLabel, outputEdit,
                              outputUnitLabel, infoButton, updateButton};
    for (os::HWND control : moved) {
        const os::Rect r = ConverterControlRect(os::GetDlgCtrlID(control), frame.width, frame.height);
        os::MoveWindow(control, r.left, r.top, r.Width(), r.Height(), true);
    }
}

void CUnitConvertWndAF::ShowAbbreviations() {
    os::SetWindowText(inputUnitLabel, model.InputAbbreviation().c_str());
    os::SetWindowText(outputUnitLabel, model.OutputAbbreviation().c_str());
}

// At most kInputTextLimit characters are read, and text that starts with no number counts as 0.
// For 100 from Celsius to Fahrenheit the output shows "212.0".
void CUnitConvertWndAF::Convert() {
    os::SetWindowText(outputEdit, model.ConvertText(WindowText(inputEdit, kInputTextLimit)).c_str());
    ShowAbbreviations();
}

// Each step needs the one before: ChooseGroup sets the group that FillUnitTables copies, the lists
// take their row count from those tables, and Convert looks up the new identifiers. With the first
// unit on both sides, the start value "1.00" gives the output "1.0".
void CUnitConvertWndAF::OnGroupChanged() {
    // CB_GETCURSEL gives -1 when nothing is selected; the current group is then kept.
    const int group = static_cast<int>(os::SendMessage(groupCombo, os::CB_GETCURSEL, 0, 0));
    if (group >= 0) {
        model.ChooseGroup(group);
        os::InvalidateRect(groupCombo, nullptr, true);
    }
    os::SetWindowText(inputEdit, kStartValue);
    FillUnitTables();
    ResetInputUnitList();
    ResetOutputUnitList();
    Convert();
}

void CUnitConvertWndAF::Paint(os::HDC target) { PaintToolWindow(frame, target); }

void CUnitConvertWndAF::DrawUnitRow(const os::DRAWITEMSTRUCT& item) {
    // In an empty list itemID is -1, which as an unsigned number is larger than any size, so the
    // row is drawn with no name instead of reading past the vector.
    DrawToolListRow(item, item.itemID < model.unitNames.size() ? &model.unitNames[item.itemID] : nullptr);
}

void CUnitConvertWndAF::DrawInputUnitRow(const os::DRAWITEMSTRUCT& item) { DrawUnitRow(item); }

void CUnitConvertWndAF::DrawOutputUnitRow(const os::DRAWITEMSTRUCT& item) { DrawUnitRow(item); }

os::LRESULT CUnitConvertWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    const os::HWND hwnd = frame.window;
    switch (msg) {
    case os::WM_PAINT: return AnswerToolPaint(frame);
    case os::WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const os::DRAWITEMSTRUCT*>(lParam);
        // The row is drawn here, and the message still goes on to the default procedure, which
        // supplies the result.
        if (item && item->CtlID == kInputListId)
            DrawInputUnitRow(*item);
        else if (item && item->CtlID == kOutputListId)
            DrawOutputUnitRow(*item);
        break;
    }
    case os::WM_MEASUREITEM: {
        auto* item = reinterpret_cast<os::MEASUREITEMSTRUCT*>(lParam);
        // A list can ask for its row height while it is being created, before its handle is stored
        // in the member, so the test uses the control id.
        if (item && (item->CtlID == kInputListId || item->CtlID == kOutputListId)) {
            item->itemHeight = kUnitRowHeight;
            return 1;
        }
        break;
    }
    case os::WM_COMMAND: {
        const int id = os::LOWORD(wParam);
        const int code = os::HIWORD(wParam);
        if (id == kGroupComboId && code == os::CBN_SELCHANGE) {
            OnGroupChanged();
            return 1;
        }
        if ((id == kInputListId || id == kOutputListId) && code == os::LBN_SELCHANGE) {
            const int row =
                static_cast<int>(os::SendMessage(id == kInputListId ? inputList : outputList, os::LB_GETCURSEL, 0, 0));
            // Rows stand in unit order, so the row is stored directly as the unit index of the
            // list that sent the message. A result of -1, no selection, leaves the index as it
            // was.
            if (row >= 0) (id == kInputListId ? model.inputUnitIndex : model.outputUnitIndex) = row;
            Convert();
            return 1;
        }
        if (id == kInfoButtonId)
            ShowTestDialog();
        else if (id == kUpdateButtonId)
            Convert();
        break;
    }
    case os::WM_CTLCOLORSTATIC:
        // Only the input unit's label is coloured; other statics, and the read-only output edit,
        // which sends this message too, get the default colours. The second test keeps a null
        // lParam from matching while the label does not exist yet. The brush is kept in the member
        // for later paints and deleted in the destructor.
        if (reinterpret_cast<os::HWND>(lParam) == inputUnitLabel && inputUnitLabel)
            return ColourToolLabel(wParam, inputUnitBrush_);
        break;
    default: break;
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

// Static because a window class takes a plain function pointer. The object is reached through the
// window's user data, which the destructor sets to 0.
os::LRESULT CUnitConvertWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CUnitConvertWndAF>(hwnd, msg, wParam, lParam);
}
