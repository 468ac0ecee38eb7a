// The terrain model's places in the layers below: the drawing file's terrain
// section (the model stream) and the CAD window's link to the model.
#pragma once

// The below and the window's terrain operations; the engine's start-up
// calls it.
void RegisterTinLayer();
void RegisterTinSection();
void RegisterTinWindowLink();
