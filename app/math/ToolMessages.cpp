#include "math/ToolMessages.h"

#include "core/os.h"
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
