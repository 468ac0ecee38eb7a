// What the image command asks of the insert-image dialog: the image record
// to place, the insertion point (typed, or picked on the screen) and the
// scale as a resolution (typed, or picked on the screen). The command owns
// the record; the dialog edits it in place.
#pragma once

class DrDbImage;

struct DrImageInsertParams {
    DrDbImage* image = nullptr;
    bool pointTyped = false;  // false: the point is picked on the screen
    double x = 0.0;
    double y = 0.0;
    bool scaleTyped = false;  // false: the scale is picked on the screen
    double resolution = 0.0;  // dots per inch; pixels per drawing unit = resolution / 25.4
    bool border = false;      // the new reference's border flag
    bool fitByWidth = false;  // set by the command's preview: the box is wider than the image
};
