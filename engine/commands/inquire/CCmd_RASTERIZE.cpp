/*
 * Exports a rectangle of the drawing to an image file, driven by one modal dialog. Start runs the
 * dialog on the record the command holds: the export answer renders and ends the run, while the
 * pick answer goes to the corner steps of the base class, whose OnRectangle call stores the
 * rectangle and runs Start again. When nothing was written, ExportFailure goes through the
 * possible causes in turn to find the text for the error message.
 */
#include "commands/inquire/CCmd_RASTERIZE.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrDialogEntries.h"
#include "base/CWvLangTable.h"
#include "base/Win32Files.h"  // FileNotWrittenText
#include "core/constants.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/ImageLibrary.h"
#include "sys/files.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowPictures.h"

namespace {

// Why a picture of a writable type was not saved: its size, or its file.
std::u16string ExportFailure(const DrRasterExportParams& p, const CGeRect& rect) {
    // The negated test also catches NaN, which a plain <= 0.0 would let through.
    if (!(p.pixelsPerUnit > 0.0)) return u"The resolution is not above 0.";
    const double width = std::trunc((rect.xmax - rect.xmin) * p.pixelsPerUnit + 0.5);
    const double height = std::trunc((rect.ymax - rect.ymin) * p.pixelsPerUnit + 0.5);
    // The range is checked before the casts because converting a NaN or an out-of-range double to
    // int64_t is undefined; the negated form sends NaN into this branch too.
    if (!(width >= 2.0 && height >= 2.0 && width <= 1e9 && height <= 1e9) ||
        !CWvDib::SizeAllowed(int64_t(width), int64_t(height))) {
        const auto side = [](double v) {
            return v >= 0.0 && v <= 1e15 ? std::to_string(int64_t(v)) : std::string("?");
        };
        const std::string size = side(width) + " x " + side(height);
        return u"A picture of " + std::u16string(size.begin(), size.end()) + u" pixels cannot be made.";
    }
    std::u16string folder = p.fileName;
    // "out/a.png" gives the folder "out"; a bare "a.png" has no slash and is looked up in ".".
    const size_t slash = folder.find_last_of(u"/\\");
    folder = slash == std::u16string::npos ? u"." : folder.substr(0, slash);
    const os::DWORD attributes = os::GetFileAttributes(folder.c_str());
    if (attributes == os::INVALID_FILE_ATTRIBUTES || !(attributes & os::FILE_ATTRIBUTE_DIRECTORY))
        return u"The folder \"" + folder + u"\" does not exist.";
    // The system's reason (a full disk: "No space left on device.").
    return FileNotWrittenText(p.fileName);
}

}  // namespace

CCmd_RASTERIZE::CCmd_RASTERIZE(DrWindow* window)
    : CRectPickCmd(window, kId, kName, kPrompt, true), exportParams(std::make_unique<DrRasterExportParams>()) {
    InitRasterExport(*exportParams);
}

bool CCmd_RASTERIZE::Start(uint32_t) {
    SetPromptText(u"CMD_RASTER");
    DrRasterExportParams& p = *exportParams;
    const double scale = Context().Space().ScaleX();
    // Without a resolution yet, one image pixel covers one screen pixel: a scale of 0.5 units per
    // pixel gives 2 pixels per unit. A value already in the record is kept.
    if (!(p.pixelsPerUnit > 0.0) && scale > 0.0) p.pixelsPerUnit = 1.0 / scale;
    const int32_t answer = RunRasterExportDialog(Window(), &p);
    if (answer == kDialogExport) {
        char16_t text[600];
        std::u16string problem = ImageSaveProblem(p.fileName);
        // The extents as the window has them now, grown as the dialog showed them.
        const CGeRect rect = p.region == DrRasterExportParams::kExtents
                                 ? GrowExportExtents(Context().Space().ExtentsRect(), p.pixelsPerUnit)
                                 : p.rect;
        // RenderToFile takes units per pixel, hence the reciprocal, and the test for a positive
        // resolution must come before the division. A problem with the file name skips the
        // rendering.
        if (problem.empty() && p.pixelsPerUnit > 0.0 &&
            Context().Pictures().RenderToFile(rect, 1.0 / p.pixelsPerUnit, p.fileName)) {
            FormatLangText(text, std::size(text), u"RASTER_OK", p.fileName);
            Context().MessageBox(text, os::MB_OK | os::MB_ICONINFORMATION);
        } else {
            if (problem.empty()) problem = ExportFailure(p, rect);
            const std::u16string message = std::u16string(LangTable().GetText(u"RASTER_ERROR")) + u"\n" + problem;
            Context().MessageBox(message.c_str(), os::MB_OK | os::MB_ICONERROR);
        }
        return false;
    }
    if (answer == kDialogPick) {
        Context().Invalidate();
        Context().TakeFocus();
        GoTo(Step::FirstCorner);
        return true;
    }
    return false;
}

void CCmd_RASTERIZE::OnRectangle(const CGePoint& a, const CGePoint& b) {
    // The corners arrive in click order: (5,1) and (2,4) are stored as {2, 1, 5, 4}.
    exportParams->rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // Start is called directly here, so its false result has to be turned into Exit.
    if (!Start(0)) Exit();
}

void CCmd_RASTERIZE::Finish() {
    RestoreCrossHair();
    Context().Invalidate();
    Context().TakeFocus();
}
