// The point, 3D face and viewport commands: each builds its entity when
// its last point arrives, without a temporary entity.
//   CCmd_POINT (201, "POINT"): a point per click.
//   CCmd_FACE (238, "FACE"): a 3D face from three or four corners.
//   CCmd_VPORT (235, "VPORT"): a viewport dragged on a paper layout that
//   shows the whole model space.
#pragma once

#include "commands/framework/CBaseCmd.h"

class CCmd_POINT : public CDefaultCmd {
public:
    static constexpr int32_t kId = 201;
    static constexpr const char16_t* kName = u"POINT";
    static constexpr const char16_t* kPrompt = u"CMD_POINT";
    // The run's one step: a point per click.
    enum class Step : int32_t { None = 0, Position = 1 };
    explicit CCmd_POINT(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
};

class CCmd_FACE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 238;
    static constexpr const char16_t* kName = u"FACE";
    static constexpr const char16_t* kPrompt = u"CMD_FACE";
    enum Mode : int32_t { kThreeCorners = 0, kFourCorners = 1 };
    // The run's steps: the corners in turn, each step's value its number.
    enum class Step : int32_t { None = 0, FirstCorner = 1, SecondCorner = 2, ThirdCorner = 3, FourthCorner = 4 };
    explicit CCmd_FACE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t faceMode = kThreeCorners;
    CGePoint corners[4];

private:
    void CreateFace();
    // The number of the corner the step waits for (1 to 4).
    int32_t CornerNumber() const { return static_cast<int32_t>(StepAs<Step>()); }
    // The step waits for the face's last corner (the third or the fourth).
    bool AtLastCorner() const;
};

class CCmd_VPORT : public CDefaultCmd {
public:
    static constexpr int32_t kId = 235;
    static constexpr const char16_t* kName = u"VPORT";
    static constexpr const char16_t* kPrompt = u"CMD_VPORT";
    // The run's steps: the viewport's first corner, then the opposite one.
    enum class Step : int32_t { None = 0, FirstCorner = 1, SecondCorner = 2 };
    explicit CCmd_VPORT(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint firstCorner;
};
