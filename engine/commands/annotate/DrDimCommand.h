// DrDimCommand: what the dimension and leader commands share. A run keeps a
// hidden temporary dimension in the window's block, with the block's
// construction flag set, from Start to Finish; the last point commits it,
// any other end takes it out again by identity. Clicks within 10 pixels of
// a stored point are the same point; typed points act as clicks; the right
// button offers Resume and Exit.
#pragma once

#include <initializer_list>

#include "commands/annotate/DrAnnotateCommand.h"
#include "commands/draw/DrDrawCommand.h"

class DrDbDim;

class DrDimCommand : public DrAnnotateCommand {
public:
    // The step every run starts at; each command names its own steps from
    // there with the same values.
    enum class Step : int32_t { None = 0, FirstPick = 1 };

    using DrAnnotateCommand::DrAnnotateCommand;

    // The cancel steps: an uncommitted dimension leaves the block and gives
    // its id back while it still holds the drawing's latest id.
    void Finish() override;
    void OnText(const char16_t* text) override;
    // Resume (2) and Exit (1).
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;

    DrDbDim* GetTempDim() const { return temp; }
    template <class Dim>
    Dim* Temp() const {
        return static_cast<Dim*>(temp);
    }
    // The 10-pixel rule: both differences within 10 times the window's
    // horizontal scale.
    bool Coincides(const CGePoint& a, const CGePoint& b) const;

protected:
    // Takes the new dimension as the run's temporary entity (hidden), the
    // first step, the title (with the mode key's text when given). False
    // without an entity. Start calls it after StartConstruction.
    bool BeginRun(DrDbDim* entity, const char16_t* modeKey = nullptr);
    // A popup at the cursor (DrMenuItem rows); the chosen id, 0 when
    // dismissed. A chosen item took its click, so no click is swallowed
    // after it; after a dismissal the next left press only clears the flag.
    uint32_t Menu(std::initializer_list<DrMenuItem> items);
    // Visible, regenerated, in the block's extents, reported as added; the
    // run ends.
    void Commit();
    // The rubber band: the temporary dimension regenerated and drawn.
    void DrawRubberBand(os::HDC dc);

    DrDbDim* temp = nullptr;
};
