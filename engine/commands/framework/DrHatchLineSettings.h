// The distance and angle of the hatch lines that the XHL and XHP commands
// lay into the selected shapes: set by their dialog, kept for the process.
#pragma once

class DrDbBlock;

struct DrHatchLineSettings {
    double distance = 1.0;
    double angle = 0.0;  // radians
};

DrHatchLineSettings& HatchLineSettings();

// Lays hatch lines (mode 1) or zigzag paths (mode 2) into every selected
// shape of the block with the settings; answers how many shapes were made.
// Each new shape is reported (inside an open undo group one undo takes it
// away).
int HatchSelectedShapes(DrDbBlock& block, int mode);
