// CCmd_DIMRAD (225, "DIMRAD") and CCmd_DIMDIA (226, "DIMDIA"): a radial or
// diametric dimension on a picked circle or arc. While the circle is picked
// the pick box stands in for the cross-hair; the chord point lies on the
// circle in the direction of the pick, and the text follows the cursor.
#pragma once

#include "commands/annotate/DrDimCommand.h"

class DrDbDimCircular;
class DrDbBlock;

class DrCircleDimCommand : public DrDimCommand {
public:
    using Creator = DrDbDimCircular* (*)(DrDbBlock* block);
    enum class Step : int32_t { None = 0, Circle = 1, TextPoint = 2 };

    DrCircleDimCommand(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey,
                       Creator creator)
        : DrDimCommand(window, id, name, promptKey), m_creator(creator) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint pickPoint;

private:
    Creator m_creator;
};

class CCmd_DIMRAD : public DrCircleDimCommand {
public:
    static constexpr int32_t kId = 225;
    static constexpr const char16_t* kName = u"DIMRAD";
    static constexpr const char16_t* kPrompt = u"CMD_DIMRAD";
    explicit CCmd_DIMRAD(DrWindow* window);
};

class CCmd_DIMDIA : public DrCircleDimCommand {
public:
    static constexpr int32_t kId = 226;
    static constexpr const char16_t* kName = u"DIMDIA";
    static constexpr const char16_t* kPrompt = u"CMD_DIMDIA";
    explicit CCmd_DIMDIA(DrWindow* window);
};
