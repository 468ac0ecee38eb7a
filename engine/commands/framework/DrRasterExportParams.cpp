#include "commands/framework/DrRasterExportParams.h"

#include <string>

#include "commands/framework/DrSettingsReach.h"

void DrRasterExportParams::SetDefaultFileName(const char16_t* folder) {
    std::u16string name = folder ? folder : u"";
    if (!name.empty() && name.back() != u'/') name += u'/';
    name += u"Image001.bmp";
    const size_t n = name.size() < size_t(kFileNameCapacity) ? name.size() : size_t(kFileNameCapacity) - 1;
    name.copy(fileName, n);
    fileName[n] = 0;
}

void InitRasterExport(DrRasterExportParams& params) {
    params = DrRasterExportParams{};
    const std::u16string& folder = LastFolder();
    params.SetDefaultFileName(folder.empty() ? u"." : folder.c_str());
}

CGeRect GrowExportExtents(const CGeRect& extents, double pixelsPerUnit) {
    constexpr double kMarginPixels = 2.0;
    CGeRect r = extents;
    if (!(pixelsPerUnit > 0.0)) return r;
    const double m = kMarginPixels / pixelsPerUnit;
    r.xmin -= m;
    r.ymin -= m;
    r.xmax += m;
    r.ymax += m;
    return r;
}
