// The terrain model's interactive commands of a CAD window: add, edit and
// delete points, delete triangles, swap a diagonal and pick the boundary. They act
// on the engine's one model and register in the window's command table.
#pragma once

#include <cstdint>

#include "commands/framework/CBaseCmd.h"
#include "geometry/CGePolyline.h"

class CTinModel;
class CTinPoint;

// The shared part: the refusal at Start, the point snap, the right click.
class CCmd_TIN : public CDefaultCmd {
public:
    // The run's one step: points (or triangles) picked in the view.
    enum class Step : int32_t { None = 0, Pick = 1 };

    CCmd_TIN(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey);

    bool Start(uint32_t mode) override;
    void Finish() override;
    // Ends the command.
    void OnRButton(const CGePoint&, os::Point, bool, bool) override;

    CTinModel& model;
    CTinPoint* picked = nullptr;

protected:
    // The key of the Start refusal's message, or null when Start goes on.
    virtual const char16_t* Refusal() const = 0;
    // The first point within the pick box of p: picked, and the point.
    bool SnapToPoint(const CGePoint& p, CGePoint& out);
    void Redraw();
    double PickRadius() const;
};

class CCmd_TIN_ADDPT : public CCmd_TIN {
public:
    static constexpr int32_t kId = 255;
    static constexpr const char16_t* kName = u"TINPT";
    static constexpr const char16_t* kPrompt = u"CMD_TIN_ADDPT";
    explicit CCmd_TIN_ADDPT(DrWindow* window);
    // A typed point (absolute or relative to the last one) as a click.
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& p, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& p, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& p, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

protected:
    const char16_t* Refusal() const override { return nullptr; }
};

// The commands that act on a picked point: refused without points, the
// pick box and its hover text while the mouse moves.
class CCmd_TIN_PointPick : public CCmd_TIN {
public:
    using CCmd_TIN::CCmd_TIN;
    void OnMouseMove(os::HDC dc, const CGePoint& p, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    bool AdjustPoint(const CGePoint& p, CGePoint& out, int32_t) override { return SnapToPoint(p, out); }

protected:
    const char16_t* Refusal() const override;
};

// Edits the picked point in the point dialog.
class CCmd_TIN_EDITPT : public CCmd_TIN_PointPick {
public:
    static constexpr int32_t kId = 257;
    static constexpr const char16_t* kName = u"TINEDITPT";
    static constexpr const char16_t* kPrompt = u"CMD_TIN_EDITPT";
    explicit CCmd_TIN_EDITPT(DrWindow* window);
    void OnPoint(const CGePoint& p, os::Point pixel, bool shift, bool ctrl) override;
};

class CCmd_TIN_DELPT : public CCmd_TIN_PointPick {
public:
    static constexpr int32_t kId = 258;
    static constexpr const char16_t* kName = u"TINDELPT";
    static constexpr const char16_t* kPrompt = u"CMD_TIN_DELPT";
    explicit CCmd_TIN_DELPT(DrWindow* window);
    void OnPoint(const CGePoint& p, os::Point pixel, bool shift, bool ctrl) override;
};

class CCmd_TIN_DELTR : public CCmd_TIN {
public:
    static constexpr int32_t kId = 261;
    static constexpr const char16_t* kName = u"TINDELTR";
    static constexpr const char16_t* kPrompt = u"CMD_TIN_DELTR";
    explicit CCmd_TIN_DELTR(DrWindow* window);
    void Finish() override {}
    void OnPoint(const CGePoint& p, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& p, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

protected:
    const char16_t* Refusal() const override;
};

class CCmd_TIN_SWAPTR : public CCmd_TIN {
public:
    static constexpr int32_t kId = 262;
    static constexpr const char16_t* kName = u"TINSWAPTR";
    static constexpr const char16_t* kPrompt = u"CMD_TIN_SWAPTR";
    explicit CCmd_TIN_SWAPTR(DrWindow* window);
    void Finish() override {}
    void OnPoint(const CGePoint& p, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& p, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

protected:
    const char16_t* Refusal() const override;
};

class CCmd_TIN_BND : public CCmd_TIN {
public:
    static constexpr int32_t kId = 264;
    static constexpr const char16_t* kName = u"TINBND";
    static constexpr const char16_t* kPrompt = u"CMD_TIN_BND";
    static constexpr double kMinTurn = 10.0;  // degrees, either way
    explicit CCmd_TIN_BND(DrWindow* window);
    // Drops the model's boundary and empties the chain.
    bool Start(uint32_t mode) override;
    void Finish() override { chain.Clear(); }
    void OnPoint(const CGePoint& p, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& p, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& p, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    bool AdjustPoint(const CGePoint& p, CGePoint& out, int32_t) override { return SnapToPoint(p, out); }

    // The boundary vertices picked so far (kind: the point's index).
    CGePolyline chain;

protected:
    const char16_t* Refusal() const override;

private:
    bool Accepts(const CGePoint& p) const;
};

// Adds the terrain commands to the window's command table.
void RegisterTinCommands();
