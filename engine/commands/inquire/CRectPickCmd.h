// CRectPickCmd: a command that works on a rectangle of the drawing picked
// with two corners (zoom window, raster export, print window). The
// cross-hair is hidden while the opposite corner is picked and comes back
// at the second corner or when the run ends in any other way.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "geometry/CGePoint.h"

class CRectPickCmd : public CDefaultCmd {
public:
    enum class Step : int32_t { None = 0, FirstCorner = 1, SecondCorner = 2 };

    // ordered: the rubber band is drawn with the corners ordered.
    CRectPickCmd(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey, bool ordered)
        : CDefaultCmd(window, id, name, promptKey), ordered(ordered) {}

    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint firstCorner;

protected:
    // The command's action at the opposite corner (the cross-hair is back).
    virtual void OnRectangle(const CGePoint& first, const CGePoint& second) = 0;
    // " text of key " as the window's prompt text.
    void SetPromptText(const char16_t* key);

private:
    bool ordered;
};
