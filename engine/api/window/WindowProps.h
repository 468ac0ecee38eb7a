// The window property handler (ids 301-499 on a CAD window handle) and the
// engine-wide window scale its scale getter leaves for the grip functions.
#pragma once

// Installs the getter and setter into the property dispatch.
void RegisterWindowProps();

// Units per pixel of the window whose property 304 was read last.
double& ApiGripWindowScale();
