// CBlockPlacement: the on-screen steps of placing a block reference, shared
// by INSERT and by the insertion started from the block manager (BLOCKS).
// The reference is hidden while it follows the cursor; for each switch of
// the insert dialog that is on, a click gives the insertion point (step 1),
// the scale as distance / block size (step 2) and the rotation (step 3).
// The block's construction flag is set while the reference is placed, so
// its setters record nothing and raise no events.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbBlockRef;

class CBlockPlacement : public CDefaultCmd {
public:
    enum FinishAction : int32_t { kFinishNothing = 0, kFinishCommit = 1, kFinishDrop = 2 };
    enum class Step : int32_t { None = 0, InsertionPoint = 1, Scale = 2, Rotation = 3 };

    // insertForm: INSERT's own form (cursor texts, regeneration before each
    // drawing, forced insertion point, back buffer shown between steps).
    CBlockPlacement(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey, bool insertForm);

    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    // The larger side of the block's extents; 100 for extents that are all 0.
    static double BlockSize(const DrDbBlock* block);

    DrDbBlockRef* reference = nullptr;
    int32_t finishAction = kFinishNothing;
    CGePoint insPoint;
    double xScale = 1.0;
    double yScale = 1.0;
    double angle = 0.0;
    double blockSize = 1.0;

protected:
    // A new hidden reference of block in the window's block at the start
    // values, with the construction flag set; null when none can be made.
    DrDbBlockRef* MakeReference(DrDbBlock* block);
    // After the dialog: false (commit at once) when no switch asks for the
    // screen; else the block size and the first step.
    bool BeginSteps();
    // The reference's values become the start values.
    void RememberValues();
    // Takes the uncommitted reference out again (its id goes back when it
    // is the drawing's latest).
    void DropReference();
    // The common end of Finish: no reference, invalidated, focus, flag off.
    void EndPlacement();

private:
    void Done();
    bool insertForm;
};
