// The engine's optional camera support as the API drives it: the binding of
// the outside capture library ("tisgrabber_x64.so" in the engine folder, or
// a path a test sets), the engine-wide camera object with its picture, and
// the default camera frame filled when the library is bound.
#pragma once

#include <string>

class CWvDib;

// The camera object's current picture (null without a camera object).
const CWvDib* CameraPicture();
// The library file drTIS_InitLibrary binds; empty restores the default.
void SetCameraLibraryPath(const std::u16string& path);
