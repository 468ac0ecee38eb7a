// CCmd_TRIM (321, "TRIM") and CCmd_EXTEND (322, "EXTEND"): first the edges
// are picked (they become the selection), then every pick trims or extends
// one entity against them; Shift does the other operation. The grips
// setting is off for the run and put back by every way out.
#pragma once

#include "commands/modify/CCmd_ROTATE.h"
#include "commands/modify/DrModifyCommand.h"

class DrDbBlock;

class DrTrimExtendCmd : public DrSelCommand {
public:
    // The texts of one twin and whether it trims without Shift.
    struct Texts {
        const char16_t* runningPrompt;
        const char16_t* edgesHint;
        const char16_t* entityHint;
        bool trims;
    };
    // The run's steps: the edges are picked, then the entities to cut or
    // lengthen against them.
    enum class Step : int32_t { None = 0, Edges = 1, Entities = 2 };
    DrTrimExtendCmd(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey, const Texts& texts)
        : DrSelCommand(window, id, name, promptKey), texts(texts) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    Texts texts;
    DrDbBlock* block = nullptr;
    DrGripsSetting grips;
};

class CCmd_TRIM : public DrTrimExtendCmd {
public:
    static constexpr int32_t kId = 321;
    static constexpr const char16_t* kName = u"TRIM";
    static constexpr const char16_t* kPrompt = u"CMD_TRIM";
    explicit CCmd_TRIM(DrWindow* window)
        : DrTrimExtendCmd(window, kId, kName, kPrompt, {u"CMD_TRIM2", u"TRIM_SEL_EDGES", u"TRIM_SEL_ENT", true}) {}
};

class CCmd_EXTEND : public DrTrimExtendCmd {
public:
    static constexpr int32_t kId = 322;
    static constexpr const char16_t* kName = u"EXTEND";
    static constexpr const char16_t* kPrompt = u"CMD_EXTEND";
    explicit CCmd_EXTEND(DrWindow* window)
        : DrTrimExtendCmd(window, kId, kName, kPrompt,
                          {u"CMD_EXTEND2", u"EXTEND_SEL_EDGES", u"EXTEND_SEL_ENT", false}) {}
};
