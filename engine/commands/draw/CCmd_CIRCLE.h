// CCmd_CIRCLE (209, "CIRC"): circles by centre and radius, two points of a
// diameter or three points. CCmd_ARC (210, "ARC"): circular arcs in six
// modes, the last continuing tangentially from the segment drawn last.
#pragma once

#include "commands/framework/CBaseCmd.h"

class DrDbArc;
class DrDbCircle;

class CCmd_CIRCLE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 209;
    static constexpr const char16_t* kName = u"CIRC";
    static constexpr const char16_t* kPrompt = u"CMD_CIRCLE";
    enum Mode : int32_t { kCentreRadius = 0, kTwoPoints = 1, kThreePoints = 2 };
    // The run's steps: the centre, then the radius; or the first, second and
    // third point on the circle.
    enum class Step : int32_t { None = 0, Centre = 1, Radius = 2, FirstPoint = 3, SecondPoint = 4, ThirdPoint = 5 };

    explicit CCmd_CIRCLE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t mode = kCentreRadius;
    DrDbCircle* tempCircle = nullptr;
    CGePoint centre;
    CGePoint first, second, third;

private:
    void Commit();
};

class CCmd_ARC : public CDefaultCmd {
public:
    static constexpr int32_t kId = 210;
    static constexpr const char16_t* kName = u"ARC";
    static constexpr const char16_t* kPrompt = u"CMD_ARC";
    enum Mode : int32_t {
        kStartMiddleEnd = 0,
        kStartEndMiddle = 1,
        kStartEndCentre = 2,
        kStartEndDirection = 3,
        kCentreStartEnd = 4,
        kContinue = 5,
    };
    // The run's steps. Start, second point, end (start-middle-end); start,
    // then the chord's end, then its middle, its bulge (or a typed R=, A=,
    // H=, B=) or the start direction; centre, start, end; the end of an arc
    // continued from the last segment.
    enum class Step : int32_t {
        None = 0,
        StartPoint = 1,
        SecondPoint = 2,
        EndPoint = 3,
        ChordEnd = 12,
        ChordMiddle = 13,
        ChordBulge = 14,
        ChordDirection = 15,
        Centre = 21,
        CentreStart = 22,
        CentreEnd = 23,
        ContinuedEnd = 30,
    };

    explicit CCmd_ARC(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t mode = kStartMiddleEnd;
    DrDbArc* tempArc = nullptr;
    CGePoint first, second, third;

private:
    // Builds the arc of the current step through the point; false when the
    // construction fails.
    bool Construct(const CGePoint& point, bool shift, bool ctrl);
    // Commits the arc and starts the next one.
    void Commit();
    // The bulge step's typed forms: "R=", "A=", "H=", "B=".
    bool ConstructTyped(const char16_t* text);
    double ContinueDirection(bool shift, bool ctrl) const;
};
