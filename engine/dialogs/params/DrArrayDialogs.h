// The copy command's array dialogs: the rectangular array (template 1982)
// and the polar array (template 1983). Both edit the command's array record
// in place; pick buttons end the dialog with a code that asks the command to
// pick a value on screen and open the dialog again.
#pragma once

#include <cstdint>

struct DrArrayParams;
class DrWindow;

inline constexpr int kRectArrayTemplate = 1982;
inline constexpr int kPolarArrayTemplate = 1983;

// End codes besides 1 (OK), 2 (Cancel) and 0 (window closed).
enum : int32_t {
    kArrayPickDistances = 101,
    kArrayPickAngle = 102,
    kArrayPickObjectPoint = 103,
    kArrayPickCentre = 104,
    kArrayPickFillAngle = 105,
    kArrayPickStepAngle = 106,
};

// The pictures of the four rectangular orders (81 x 75 pixels).
inline constexpr int kBitmapArrayOrder0 = 201;

namespace dlg {

int32_t RunRectArrayDialog(DrWindow* window, DrArrayParams* params);
int32_t RunPolarArrayDialog(DrWindow* window, DrArrayParams* params);

void ResetArrayDialogState();
void RegisterArrayTemplates();

}  // namespace dlg
