// The terrain properties dialog (plain command 254) with its isoline and
// filling dialogs. The templates are registered with the engine's others
// (dialogs/params/DrTinTemplates.h).
#pragma once

#include <cstdint>

#include "core/types.h"
#include "tin/CTinTileSet.h"

class CTinModel;
class DrWindow;
class ProgressBox;

// Runs the properties dialog over the window's model; OK writes the
// switches and colours back. Then the block's extents are recomputed and
// the window is redrawn.
void RunTinPropsDialog(DrWindow& window);
// The dialogs the properties dialog opens (false while it is not open):
// the isoline parameters, then the isolines are generated; the filling
// step and pixel size, then the fill tiles are built.
bool RunTinIsoDialog();
bool RunTinFillDialog();

// The colour of the surface at (x, y) by the model's fill ranges and
// palette; black and false off the surface. The colour callback of the
// tile build.
bool TinFillColourAt(double x, double y, uint8_t rgb[3], void* user);

// The tile build's progress on the filling dialog's progress box.
class TinFillProgress : public TinTileProgress {
public:
    explicit TinFillProgress(ProgressBox* box) : m_box(box) {}
    void SetRange(int64_t tiles) override;
    void Step() override;

private:
    ProgressBox* m_box;
};
