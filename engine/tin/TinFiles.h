// The terrain model's places in the layers below: the drawing file's terrain
// section (the model stream) and the CAD window's link to the model.
#pragma once

// Both of the below; the engine's start-up calls it.
void RegisterTinLayer();
void RegisterTinSection();
void RegisterTinWindowLink();
