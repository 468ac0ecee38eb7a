// CCmd_RASTERIZE (4, "RASTER"): exports a region of the drawing to a raster
// image file through the raster export dialog, whose pick button lets the
// user pick the region in the window before the dialog comes back. The
// export record lives as long as the command, so the dialog reopens with
// the last file, resolution, region and rectangle.
#pragma once

#include <memory>

#include "commands/framework/DrRasterExportParams.h"
#include "commands/inquire/CRectPickCmd.h"

class CCmd_RASTERIZE : public CRectPickCmd {
public:
    static constexpr int32_t kId = 4;
    static constexpr const char16_t* kName = u"RASTER";
    static constexpr const char16_t* kPrompt = u"CMD_RASTER";
    // The dialog's answers.
    static constexpr int32_t kDialogExport = 1;
    static constexpr int32_t kDialogPick = 2;

    explicit CCmd_RASTERIZE(DrWindow* window);

    bool Start(uint32_t mode) override;
    void Finish() override;

    std::unique_ptr<DrRasterExportParams> exportParams;

protected:
    void OnRectangle(const CGePoint& first, const CGePoint& second) override;
};
