#include "math/ToolMessages.h"

#include <algorithm>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "graphics/window/WindowText.h"
#include "sys/resources.h"
#include "tools/TestDialog.h"
#include "tools/ToolWndFrame.h"
#include "ui/controls.h"

bool AnswerToolMessage(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam, os::HBRUSH& labelBrush,
                       const std::function<void()>& action, os::LRESULT* result, bool info105) {
    if (msg == os::WM_COMMAND) {
        const int id = os::LOWORD(wParam);
        if (id == 103 || (info105 && id == 105))
            ShowTestDialog();
        else if (id == 104 && action)
            action();
        return false;  // handled commands still go to DefWindowProc
    }
    // By id: the label asks for its colours while it is being created, before
    // its handle is stored.
    if (msg == os::WM_CTLCOLORSTATIC && lParam &&
        os::GetDlgCtrlID(reinterpret_cast<os::HWND>(lParam)) == kToolPromptLabelId) {
        *result = ColourToolLabel(wParam, labelBrush);
        return true;
    }
    return false;
}

bool MeasureToolList(os::LPARAM lParam, int listId, int height) {
    auto* item = reinterpret_cast<os::MEASUREITEMSTRUCT*>(lParam);
    if (!item || static_cast<int>(item->CtlID) != listId) return false;
    item->itemHeight = height;
    return true;
}

bool AnswerSolverList(os::UINT msg, os::LPARAM lParam, int listId, int height,
                      const std::function<void(const os::DRAWITEMSTRUCT&)>& draw) {
    if (msg == os::WM_MEASUREITEM) return MeasureToolList(lParam, listId, height);
    if (msg == os::WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const os::DRAWITEMSTRUCT*>(lParam);
        if (item && static_cast<int>(item->CtlID) == listId) draw(*item);
    }
    return false;
}

void FillSolverList(os::HWND list, const std::vector<std::string>& names, int rowCount) {
    os::SendMessage(list, os::LB_RESETCONTENT, 0, 0);
    for (int k = 0; k < rowCount && k < static_cast<int>(names.size()); ++k) {
        const std::u16string name = Utf8ToWide(names[k]);
        os::SendMessage(list, os::LB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(name.c_str()));
        os::SendMessage(list, os::LB_SETITEMDATA, static_cast<os::WPARAM>(k), static_cast<os::LPARAM>(k));
    }
    os::SendMessage(list, os::LB_SETCURSEL, 0, 0);
}

void LoadSolverPictures(os::HIMAGELIST& pictures, os::HINSTANCE module, int count, int first, int second) {
    if (pictures) os::ImageList_Destroy(pictures);
    pictures = os::ImageList_Create(32, 32, os::ILC_COLOR32, count, 1);
    for (int i = 0; i < count; ++i) {
        const os::HBITMAP picture = os::LoadBitmap(module, i % 2 ? second : first);
        if (!picture) continue;
        os::ImageList_Add(pictures, picture, nullptr);
        os::DeleteObject(picture);
    }
}

void SetSolverLabelFont(os::HFONT& font, std::initializer_list<os::HWND> labels) {
    if (!font)
        font = os::CreateFont(12, 0, 0, 0, os::FW_NORMAL, 0, 0, 0, os::DEFAULT_CHARSET, 0, 0, 0, os::FF_SWISS,
                              u"Courier New");
    for (os::HWND label : labels) os::SendMessage(label, os::WM_SETFONT, reinterpret_cast<os::WPARAM>(font), 0);
}

namespace {

constexpr os::COLORREF kSelectedRowColour = os::RGB(254, 245, 231);
constexpr int kSecondColumn = 162;
constexpr int kColumnGap = 6;  // least room between the two texts of a line

}  // namespace

void DrawSolverRow(const os::DRAWITEMSTRUCT& item, os::HIMAGELIST pictures, int pictureLeft,
                   const std::vector<std::u16string>* texts, bool oneColumn) {
    if (!(item.itemAction & (os::ODA_DRAWENTIRE | os::ODA_SELECT)) || !item.hDC) return;
    os::HDC dc = item.hDC;
    const bool selected = (item.itemState & os::ODS_SELECTED) != 0;
    os::HBRUSH brush = os::CreateSolidBrush(selected ? kSelectedRowColour : os::GetSysColor(os::COLOR_WINDOW));
    dc->FillRect(&item.rcItem, brush);
    const int left = item.rcItem.left;
    const auto rightOf = [dc, left](const std::u16string& text) {
        os::Size extent{};
        dc->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), &extent);
        return left + 2 + extent.cx + kColumnGap;
    };
    if (item.itemID == 0) {
        if (pictures) os::ImageList_Draw(pictures, 0, dc, left + pictureLeft, item.rcItem.top + 1, os::ILD_NORMAL);
    } else if (texts) {
        const ToolRowText style(dc);
        int secondColumn = left + kSecondColumn;
        if (oneColumn)
            for (std::size_t i = 0; i < texts->size(); i += 2)
                secondColumn = std::max(secondColumn, rightOf((*texts)[i]));
        for (std::size_t i = 0; i < texts->size(); ++i) {
            const std::u16string& text = (*texts)[i];
            const int y = item.rcItem.top + 1 + 22 * static_cast<int>(i / 2);
            if (i % 2 == 0) {
                dc->TextOut(left + 2, y, text.c_str(), static_cast<int>(text.size()));
                if (!oneColumn) secondColumn = std::max(left + kSecondColumn, rightOf(text));
            } else {
                dc->TextOut(secondColumn, y, text.c_str(), static_cast<int>(text.size()));
            }
        }
    }
    os::DeleteObject(brush);
}
