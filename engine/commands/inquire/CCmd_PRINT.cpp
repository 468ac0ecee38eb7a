#include "commands/inquire/CCmd_PRINT.h"

#include <algorithm>

#include "base/Win32Files.h"  // FileNotWrittenText
#include "commands/framework/DrDialogEntries.h"
#include "view/DrPrinter.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowPaper.h"
#include "view/DrWindowPrint.h"
#include "sys/print.h"
#include "ui/commdlg.h"

namespace {

constexpr size_t kPdfPathCapacity = 1024;

// Printing on the PDF file printer before Print Setup named a file asks for
// the file with the save dialog; false when the user cancels.
bool HavePrintTarget(const DrCommandContext& c) {
    os::PrintSettings& print = PrinterSettings().print;
    if (!print.printer.empty() || !print.pdfFile.empty()) return true;
    char16_t file[kPdfPathCapacity] = {};
    os::OPENFILENAME ofn;
    ofn.hwndOwner = c.Hwnd();
    ofn.lpstrFilter = u"PDF files (*.pdf)\0*.pdf\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = kPdfPathCapacity;
    ofn.lpstrTitle = u"Print to PDF file";
    ofn.lpstrDefExt = u"pdf";
    ofn.Flags = os::OFN_OVERWRITEPROMPT;
    if (!os::GetSaveFileName(&ofn) || !file[0]) return false;
    print.pdfFile = file;
    return true;
}

}  // namespace

bool CCmd_PRINT::Start(uint32_t mode) {
    SetPromptText(u"CMD_PRINT");
    Context().Printing().SetPrintPreview(false, nullptr);
    dialogResult = mode == 1 ? kDialogPrint : RunPrintDialog(Window());
    if (dialogResult != kDialogPrint) {
        Context().Invalidate();
        Context().TakeFocus();
        if (dialogResult == kDialogPick) {
            GoTo(Step::FirstCorner);
            return true;
        }
        return false;
    }
    // Without a printer or a file to print to (none chosen when asked)
    // nothing is printed.
    // A PDF file that could not be written says why.
    if (HavePrintTarget(Context()))
        if (std::unique_ptr<os::PrintDevice> device = OpenPrintDevice())
            if (!Context().Printing().Print(*device, Context().Paper().print) && device->IsPdf())
                Context().MessageBox(FileNotWrittenText(device->Name()).c_str(), os::MB_OK | os::MB_ICONERROR);
    Context().Invalidate();
    Context().TakeFocus();
    return false;
}

void CCmd_PRINT::OnRectangle(const CGePoint& a, const CGePoint& b) {
    Context().Printing().SetPrintRect({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    if (!Start(0)) Exit();
}

void CCmd_PRINT::Finish() {
    RestoreCrossHair();
    if (dialogResult == kDialogPreview) {
        CGeRect paper;
        GetPrintPaperRect(Context().Paper().print, paper);
        Context().Printing().SetPrintPreview(true, &paper);
    }
    Context().Invalidate();
    Context().TakeFocus();
}
