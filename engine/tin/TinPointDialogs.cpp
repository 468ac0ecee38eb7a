/*
 * Runs two modal dialogs that edit a terrain point: one for its coordinates and, opened from it,
 * one for its user fields, its file name and the model's point folder. Both work on copies in
 * g_point, filled before a dialog opens and written back only when it ends with code 1. The fields
 * dialog finds its point through g_point, so it works only while the point dialog is running. What
 * it writes back stands even if the point dialog is cancelled afterwards.
 */
#include "tin/TinPointDialogs.h"

#include <string>

#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/message.h"
#include "core/window.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/params/DrTinTemplates.h"
#include "tin/CTinModel.h"
#include "tin/CTinPoint.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

constexpr int kNumberLimit = 14;  // 13 characters
constexpr size_t kFieldLength = CTinPoint::kUserFieldLength;  // 31
constexpr size_t kFolderLength = 255;
constexpr int kFieldCount = CTinPoint::kUserFieldCount;

// point and model are set only while the point dialog runs; the other members keep their last
// values between runs, so each run must fill what it shows.
struct PointState {
    CTinPoint* point = nullptr;
    CTinModel* model = nullptr;
    double x = 0.0, y = 0.0, z = 0.0;
    Point click;
    Rect parent;
    Point placed;
    bool filling = false;
    std::u16string fields[kFieldCount];
    std::u16string folder;
    std::u16string file;
} g_point;

// The text of an edit, at most length characters.
std::u16string EditText(HWND dialog, int id, size_t length) {
    std::u16string text = GetDlgItemTextString(dialog, id);
    if (text.size() > length) text.resize(length);
    return text;
}

void SetNumber(HWND dialog, int id, double value) {
    char16_t text[64];
    FormatNumber(value, text, 64, 5, false);
    SetDlgItemText(dialog, id, text);
}

INT_PTR PointDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            Rect r;
            GetWindowRect(dialog, &r);
            const int width = r.Width(), height = r.Height();
            // Starts a little up and left of the click, then moves in if the right or bottom edge
            // is crossed: width 300, click x 1800 and parent right 1920 give 1770 first, then
            // 1617.
            int left = g_point.click.x - 30, top = g_point.click.y - 20;
            if (left + width + 1 > g_point.parent.right) left = g_point.parent.right - width - 3;
            if (top + height + 1 > g_point.parent.bottom) top = g_point.parent.bottom - height - 3;
            MoveWindow(dialog, left, top, width, height, 0);
            // The fields dialog opens at this same corner.
            g_point.placed = {left, top};
            SetDialogIcons(dialog);
            {
                // Setting an edit's text can itself send WM_COMMAND; the flag makes the handler
                // below ignore those while the numbers are filled in.
                DrFillingScope filling(g_point.filling);
                SetNumber(dialog, kTinPointX, g_point.x);
                SetNumber(dialog, kTinPointY, g_point.y);
                SetNumber(dialog, kTinPointZ, g_point.z);
            }
            SetDialogTexts(dialog, u"DG_TIN_POINT", {});
            return 1;
        }
        case WM_COMMAND:
            if (g_point.filling) return 0;
            switch (LOWORD(wParam)) {
                case kDlgOk:
                    // Goes into g_point, not the point: RunTinPointDialog copies the three values
                    // over once it sees code 1.
                    GetDlgItemDouble(dialog, kTinPointX, kNumberLimit, &g_point.x);
                    GetDlgItemDouble(dialog, kTinPointY, kNumberLimit, &g_point.y);
                    GetDlgItemDouble(dialog, kTinPointZ, kNumberLimit, &g_point.z);
                    EndDialog(dialog, 1);
                    return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                // A nested modal call: the point dialog stays open under it, whatever its result.
                case kTinPointFields: RunTinPointFieldsDialog(dialog, g_point.placed); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

INT_PTR FieldsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // lParam is the address of RunTinPointFieldsDialog's own parameter, which lives until
            // the modal call returns.
            const Point at = *reinterpret_cast<const Point*>(lParam);
            Rect r;
            GetWindowRect(dialog, &r);
            MoveWindow(dialog, at.x, at.y, r.Width(), r.Height(), 0);
            SetDialogIcons(dialog);
            for (int i = 0; i < kFieldCount; ++i) SetDlgItemText(dialog, kTinField1 + i, g_point.fields[i].c_str());
            SetDlgItemText(dialog, kTinFieldFolder, g_point.folder.c_str());
            SetDlgItemText(dialog, kTinFieldFile, g_point.file.c_str());
            SetDialogTexts(dialog, u"DG_TIN_POINT2", {});
            return 1;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgOk:
                    // Texts over the limit are cut here: 31 characters for a field or the file
                    // name, 255 for the folder.
                    for (int i = 0; i < kFieldCount; ++i) g_point.fields[i] = EditText(dialog, kTinField1 + i, kFieldLength);
                    g_point.folder = EditText(dialog, kTinFieldFolder, kFolderLength);
                    g_point.file = EditText(dialog, kTinFieldFile, kFieldLength);
                    EndDialog(dialog, 1);
                    return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

}  // namespace

bool RunTinPointDialog(DrWindow& window, Point click, CTinPoint& point, CTinModel& model) {
    const DrCommandContext c(window);
    g_point.point = &point;
    g_point.model = &model;
    g_point.x = point.x;
    g_point.y = point.y;
    g_point.z = point.z;
    g_point.click = click;
    HWND parent = GetParent(c.Hwnd());
    // Without a parent, the window's own rectangle bounds the dialog.
    GetWindowRect(parent ? parent : c.Hwnd(), &g_point.parent);
    const INT_PTR code = DialogBoxParam(nullptr, kTinPointTemplate, c.Hwnd(), PointDlgProc, 0);
    // Cleared before the result is looked at, so after OK and cancel alike RunTinPointFieldsDialog
    // returns false.
    g_point.point = nullptr;
    g_point.model = nullptr;
    if (code != 1) return false;
    point.x = g_point.x;
    point.y = g_point.y;
    point.z = g_point.z;
    return true;
}

bool RunTinPointFieldsDialog(HWND owner, Point position) {
    CTinPoint* point = g_point.point;
    CTinModel* model = g_point.model;
    if (!point || !model) return false;
    g_point.folder = model->m_pointFolder;
    g_point.file = std::u16string(point->FileName().substr(0, kFieldLength));
    // g_point.fields may still hold the texts of the point edited before, so they are blanked when
    // this one yields none.
    if (!point->GetUserFields(g_point.fields))
        for (std::u16string& f : g_point.fields) f.clear();
    if (DialogBoxParam(nullptr, kTinPointFieldsTemplate, owner, FieldsDlgProc, LPARAM(&position)) != 1) return false;
    // A user text that does not split keeps its text.
    for (int i = 0; i < kFieldCount; ++i) point->SetUserField(i, g_point.fields[i]);
    point->SetFileName(g_point.file);
    // The folder belongs to the model, so a change here is not limited to this point.
    model->m_pointFolder = g_point.folder;
    return true;
}
