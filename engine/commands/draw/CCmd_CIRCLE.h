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
    // Step 14's typed forms: "R=", "A=", "H=", "B=".
    bool ConstructTyped(const char16_t* text);
    double ContinueDirection(bool shift, bool ctrl) const;
};
