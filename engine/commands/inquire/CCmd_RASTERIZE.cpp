#include "commands/inquire/CCmd_RASTERIZE.h"

#include <algorithm>

#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrDialogEntries.h"
#include "base/CWvLangTable.h"
#include "core/constants.h"
#include "ui/msgbox.h"
#include "view/DrWindow.h"

CCmd_RASTERIZE::CCmd_RASTERIZE(DrWindow* window)
    : CRectPickCmd(window, kId, u"RASTER", u"CMD_RASTER", true),
      exportParams(std::make_unique<DrRasterExportParams>()) {
    InitRasterExport(*exportParams);
}

bool CCmd_RASTERIZE::Start(uint32_t) {
    SetPromptText(u"CMD_RASTER");
    DrRasterExportParams& p = *exportParams;
    if (!(p.pixelsPerUnit > 0.0) && window->ScaleX() > 0.0) p.pixelsPerUnit = 1.0 / window->ScaleX();
    const int32_t answer = RunRasterExportDialog(window, &p);
    if (answer == kDialogExport) {
        char16_t text[600];
        if (p.pixelsPerUnit > 0.0 && window->RenderToFile(p.rect, 1.0 / p.pixelsPerUnit, p.fileName)) {
            FormatLangText(text, std::size(text), u"RASTER_OK", p.fileName);
            window->MessageBox(text, os::MB_OK | os::MB_ICONINFORMATION);
        } else {
            window->MessageBox(LangTable().GetText(u"RASTER_ERROR"), os::MB_OK | os::MB_ICONERROR);
        }
        return false;
    }
    if (answer == kDialogPick) {
        window->Invalidate();
        window->TakeFocus();
        step = 1;
        return true;
    }
    return false;
}

void CCmd_RASTERIZE::OnRectangle(const CGePoint& a, const CGePoint& b) {
    exportParams->rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (!Start(0)) Exit();
}

void CCmd_RASTERIZE::Finish() {
    RestoreCrossHair();
    window->Invalidate();
    window->TakeFocus();
}
