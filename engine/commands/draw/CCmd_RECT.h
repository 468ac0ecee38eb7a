// CCmd_RECT (208, "RECT"): rectangles by two corners, by a base side and a
// height, or by centre, size and angle. CCmd_RPOLYGON (207, "RPOLYGON"):
// regular polygons from the polygon dialog, with the centre, the radius and
// the rotation picked on screen where the dialog asks for it.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrPolygonParams.h"

class DrDbPolyline;
class DrDbRect;

class CCmd_RECT : public CDefaultCmd {
public:
    static constexpr int32_t kId = 208;
    static constexpr const char16_t* kName = u"RECT";
    static constexpr const char16_t* kPrompt = u"CMD_RECT";
    enum Mode : int32_t { kTwoPoints = 0, kThreePoints = 1, kCentreSizeAngle = 2 };
    // The run's steps: the first point (a corner or the centre), then the
    // opposite corner; the base side's end and the height; the size and the
    // angle.
    enum class Step : int32_t {
        None = 0,
        FirstPoint = 1,
        OppositeCorner = 2,
        BaseEnd = 3,
        Height = 4,
        Size = 5,
        Angle = 6
    };

    explicit CCmd_RECT(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t mode = kTwoPoints;
    DrDbRect* tempRect = nullptr;
    CGePoint first, second;
    CGePoint baseStart, baseEnd;
    double width = 0.0;
    double height = 0.0;
    // Handed to every rectangle; the command never changes them.
    double cornerSize = 0.0;
    uint8_t chamfer = 0;

private:
    void SetRect(const CGePoint& centre, double w, double h, double angle);
    // Mode 1: the rectangle on the base side with the signed height (right
    // of the base direction when positive); false for a height of 0.
    bool SetOnBase(double signedHeight);
    void Commit();
};

class CCmd_RPOLYGON : public CDefaultCmd {
public:
    static constexpr int32_t kId = 207;
    static constexpr const char16_t* kName = u"RPOLYGON";
    static constexpr const char16_t* kPrompt = u"CMD_RPOLYGON";
    // The run's one step: what the dialog left to pick on screen.
    enum class Step : int32_t { None = 0, Picks = 1 };

    explicit CCmd_RPOLYGON(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    DrDbPolyline* tempPline = nullptr;
    // What the dialog shows and the polygons are built from; kept between
    // runs.
    DrPolygonParams params;
    // What is still to be picked on screen for the current polygon.
    bool centrePending = false;
    bool radiusPending = false;
    bool anglePending = false;

private:
    void NewTemp();
    void Rebuild();
    // The dialog for the next polygon. A polygon confirmed with nothing to
    // pick is committed at once and the dialog asked again. False when the
    // run is over: the dialog was cancelled, or a polygon ended a
    // single-entity run.
    bool AskNextPolygon();
    // Commits the polygon; false when that ends a single-entity run.
    bool CommitPolygon();
    // Commits and goes on with the next polygon, or ends the run.
    void Commit();
};
