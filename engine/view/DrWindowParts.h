// The state groups and the parts of a CAD window, held out of line in one
// block so that DrWindow.h names them without their headers. Private to the
// view: its sources include this header to reach every group and part; other
// layers include only the group and part headers they use.
#pragma once

#include <memory>

#include "view/DrWindow.h"
#include "view/DrEntityPainter.h"
#include "view/DrLtPattern.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowBlockEdit.h"
#include "view/DrWindowBuffers.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowCursorState.h"
#include "view/DrWindowDefs.h"
#include "view/DrWindowDraw.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowHostOptions.h"
#include "view/DrWindowOverlays.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowPaintState.h"
#include "view/DrWindowPaper.h"
#include "view/DrWindowPens.h"
#include "view/DrWindowPictures.h"
#include "view/DrWindowPointer.h"
#include "view/DrWindowPrint.h"
#include "view/DrWindowView.h"
#include "view/DrWindowViewports.h"
#include "view/panels/DrWindowNavigation.h"
#include "view/panels/DrWindowRulers.h"
#include "view/panels/DrWindowSelProps.h"
#include "view/panels/DrWindowTabs.h"

// In the order the window builds them: the groups first, the parts (which
// keep the window) after them; destroyed the other way round.
struct DrWindowParts {
    explicit DrWindowParts(DrWindow& window);
    ~DrWindowParts();

    DrWindowFrame frame;
    DrWindowCommandState commands;
    DrWindowAids aids;
    DrWindowHostOptions hostOptions;
    DrWindowView view;
    DrWindowPaintOptions paintOptions;
    std::unique_ptr<DrWindowLayerState> inputState;
    DrEntityPainter entityPainter;
    DrWindowDraw draw;
    DrWindowPens pens;
    DrWindowPrint print;
    DrWindowOverlays overlays;
    DrWindowViewports viewports;
    DrWindowRulers rulers;
    DrWindowTabs tabs;
    DrWindowNavigation navigation;
    DrWindowBlockEdit blockEdit;
    DrWindowPointer pointer;
    DrWindowPictures pictures;
    DrWindowSelProps selProps;
};
