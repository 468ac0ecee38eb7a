// DrTextCommand: what the text commands share. A run keeps a temporary text
// in the window's block with the block's construction flag set; when the
// text is complete the command sets its commit flag and ends the run, and
// Finish adds a committed text that holds something other than blanks.
// Every other end takes the text out again by identity, giving its id back
// while it holds the drawing's latest id.
#pragma once

#include "commands/annotate/DrAnnotateCommand.h"

class DrDbEntity;

class DrTextCommand : public DrAnnotateCommand {
public:
    using DrAnnotateCommand::DrAnnotateCommand;

    void Finish() override;

    DrDbEntity* GetTempText() const { return temp; }
    template <class Text>
    Text* Temp() const {
        return static_cast<Text*>(temp);
    }

    uint8_t commit = 0;

protected:
    // True when the text holds nothing but blanks.
    virtual bool TempIsBlank() const = 0;
    // The text is complete: Finish adds it.
    void Complete();
    // The temporary text regenerated and drawn.
    void DrawRubberBand(os::HDC dc) { DrAnnotateCommand::DrawRubberBand(dc, temp); }

    DrDbEntity* temp = nullptr;
};
