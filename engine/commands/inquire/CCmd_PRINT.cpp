#include "commands/inquire/CCmd_PRINT.h"

#include <algorithm>

#include "commands/framework/DrDialogEntries.h"
#include "view/DrPrinter.h"
#include "view/DrWindow.h"
#include "sys/print.h"

bool CCmd_PRINT::Start(uint32_t mode) {
    SetPromptText(u"CMD_PRINT");
    window->SetPrintPreview(false, nullptr);
    dialogResult = mode == 1 ? kDialogPrint : RunPrintDialog(window);
    if (dialogResult != kDialogPrint) {
        window->Invalidate();
        window->TakeFocus();
        if (dialogResult == kDialogPick) {
            step = 1;
            return true;
        }
        return false;
    }
    // Without a printer or a file to print to nothing is printed.
    if (std::unique_ptr<os::PrintDevice> device = OpenPrintDevice()) window->Print(*device, window->Paper().print);
    window->Invalidate();
    window->TakeFocus();
    return false;
}

void CCmd_PRINT::OnRectangle(const CGePoint& a, const CGePoint& b) {
    window->Paper().print.m_rcPrint = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (!Start(0)) Exit();
}

void CCmd_PRINT::Finish() {
    RestoreCrossHair();
    if (dialogResult == kDialogPreview) {
        CGeRect paper;
        GetPrintPaperRect(window->Paper().print, paper);
        window->SetPrintPreview(true, &paper);
    }
    window->Invalidate();
    window->TakeFocus();
}
