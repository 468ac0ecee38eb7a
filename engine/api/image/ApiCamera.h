// The engine's optional camera support as the API drives it: the binding of
// the outside capture library ("tisgrabber_x64.so" in the engine folder, or
// a path a test sets), the engine-wide camera object with its picture, and
// the default camera frame filled when the library is bound.
#pragma once

#include <string>

class CWvDib;

// The camera object's picture while a device is open and has pixels (null
// otherwise).
const CWvDib* CameraPicture();
// Fills the camera object's handler of engine-wide properties 80-91.
void RegisterCameraProps();
// The library file drTIS_InitLibrary binds; empty restores the default.
void SetCameraLibraryPath(const std::u16string& path);
