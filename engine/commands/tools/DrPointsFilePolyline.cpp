/*
 * Fills a polyline from a picked text file in two stages: ReadPointsFile collects a point set,
 * then its points are copied into a CGePolyline that replaces the old vertices in one call. The
 * zoom uses the extents that the reading left in the point set.
 */
#include "commands/tools/DrPointsFilePolyline.h"

#include <algorithm>

#include "base/CWvLangTable.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrSettingsReach.h"
#include "commands/tools/DrEditTools.h"
#include "entities/basic/DrDbPolyline.h"
#include "geometry/CGePointSet.h"
#include "geometry/CGePolyline.h"
#include "core/constants.h"
#include "ui/msgbox.h"
#include "view/DrWindowGuard.h"

namespace {

constexpr const char16_t* kPointsFilter = u"Points  (*.txt)|*.txt|";
// The loaded points are shown with this margin.
constexpr double kZoomMargin = 1.03;

}  // namespace

bool PolylineFromPointsFile(DrWindow& w, DrDbPolyline& polyline) {
    const DrCommandContext c(w);
    char16_t folder[kFileDialogFolderCapacity] = {};
    const std::u16string& start = PointsFolder();
    // The buffer starts zeroed and at most its capacity less one is copied, so the text stays
    // terminated.
    start.copy(folder, std::min(start.size(), kFileDialogFolderCapacity - 1));
    char16_t file[kFileDialogFileCapacity] = {};
    CGePointSet points;
    int count = 0;
    // The window may go away while the dialog is open; the check below comes before any further
    // use of it.
    const DrWindowGuard guard(w);
    if (AskOpenFileName(c.Hwnd(), kPointsFilter, u"txt", folder, file, nullptr)) {
        PointsFolder() = folder;
        count = ReadPointsFile(file, points);
    }
    if (!guard.Alive()) return false;
    // A cancelled dialog leaves count at 0 and so lands here too.
    if (count < 2) {
        c.MessageBox(LangTable().GetText(u"PLINE_ERRFILE"), os::MB_OK | os::MB_ICONERROR);
        c.TakeFocus();
        return false;
    }
    CGePolyline list;
    for (auto* p = static_cast<CItemPoint*>(points.GetHead()); p; p = p->Next()) list.AddPoint(p->x, p->y, 0.0);
    polyline.ReplaceVertices(list);
    CGeRect view = points.m_extents;
    view.Scale(kZoomMargin);
    c.ZoomRect(view.xmin, view.ymin, view.xmax, view.ymax);
    c.TakeFocus();
    return true;
}
