// The point, 3D face and viewport commands: each builds its entity when
// its last point arrives, without a temporary entity.
//   CCmd_POINT (201, "POINT"): a point per click.
//   CCmd_FACE (238, "FACE"): a 3D face from three or four corners.
//   CCmd_VPORT (235, "VPORT"): a viewport dragged on a paper layout that
//   shows the whole model space.
#pragma once

#include "commands/framework/CBaseCmd.h"

class CCmd_POINT : public CBaseCmd {
public:
    static constexpr int32_t kId = 201;
    explicit CCmd_POINT(DrWindow* window) : CBaseCmd(window, kId, u"POINT", u"CMD_POINT") {}

    bool Start(uint32_t mode) override;
    void Finish() override {}
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }
};

class CCmd_FACE : public CBaseCmd {
public:
    static constexpr int32_t kId = 238;
    enum Mode : int32_t { kThreeCorners = 0, kFourCorners = 1 };
    explicit CCmd_FACE(DrWindow* window) : CBaseCmd(window, kId, u"FACE", u"CMD_FACE") {}

    bool Start(uint32_t mode) override;
    void Finish() override {}
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }

    int32_t faceMode = kThreeCorners;
    CGePoint corners[4];

private:
    void CreateFace();
};

class CCmd_VPORT : public CBaseCmd {
public:
    static constexpr int32_t kId = 235;
    explicit CCmd_VPORT(DrWindow* window) : CBaseCmd(window, kId, u"VPORT", u"CMD_VPORT") {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }

    CGePoint firstCorner;
};
