// Sets a coordinate space's transform directly, for tests that need a
// pixel mapping no view change makes.
#pragma once

#include "view/CCoordSpace.h"

struct CCoordSpaceTestAccess {
    static void SetScale(CCoordSpace& cs, double unitsPerPixel) { cs.m_dScaleX = cs.m_dScaleY = unitsPerPixel; }
    static void SetScaleX(CCoordSpace& cs, double unitsPerPixel) { cs.m_dScaleX = unitsPerPixel; }
    static void SetCorner(CCoordSpace& cs, double left, double top) {
        cs.m_dLeft = left;
        cs.m_dTop = top;
    }
    static void SetVisible(CCoordSpace& cs, const CGeRect& rect) { cs.m_rcVisible = rect; }
    static void SetPaper(CCoordSpace& cs, const CGeRect& rect) { cs.m_rcPaper = rect; }
};
