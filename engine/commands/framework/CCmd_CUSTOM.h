// CCmd_CUSTOM: a command of the host. It has no behaviour of its own: its
// construction, destruction and every operation raise host event 155 with
// a step code, and the host's procedure does the work through the API. The
// host keeps its state in the command's text, ints, doubles and handles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "commands/framework/CBaseCmd.h"

class CCmd_CUSTOM : public CDefaultCmd {
public:
    static constexpr int32_t kFirstId = 30001;
    static constexpr int32_t kEventId = 155;
    static constexpr size_t kTextCapacity = 1024;
    static constexpr int kSlots = 10;

    // Step codes of event 155.
    enum Step : int32_t {
        kStepCreated = 1,
        kStepDestroyed = 2,
        kStepStart = 3,
        kStepFinish = 4,
        kStepButtonDown = 5,
        kStepButtonUp = 6,
        kStepRButtonDown = 7,
        kStepRButtonUp = 8,
        kStepMouseMove = 9,
        kStepPaint = 10,
        kStepAdjustPoint = 11,
    };

    // Raises step 1.
    CCmd_CUSTOM(DrWindow* window, int32_t id, const char16_t* promptKey);
    // Raises step 2.
    ~CCmd_CUSTOM() override;

    // Runs only when the host answers step 3 with a non-zero code.
    bool Start(uint32_t mode) override;
    void Finish() override;
    // Typed text is not passed to the host.
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButtonUp(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;
    // A non-zero answer takes the point the host left in the record.
    bool AdjustPoint(const CGePoint& point, CGePoint& out, int32_t mode) override;

    static CCmd_CUSTOM* FromObject(CBaseCmd* command) { return dynamic_cast<CCmd_CUSTOM*>(command); }

    char16_t text[kTextCapacity] = {};
    int32_t startMode = 0;
    int32_t ints[kSlots] = {};
    double doubles[kSlots] = {};
    void* handles[kSlots] = {};

private:
    void RaiseMouse(int32_t step, const CGePoint& point, os::Point pixel, bool shift, bool ctrl);
};
