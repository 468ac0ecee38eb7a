// Engine-wide paint settings.
#include "api/paint/PaintSettings.h"

PaintSettings& GetPaintSettings() {
    static PaintSettings settings;
    return settings;
}
