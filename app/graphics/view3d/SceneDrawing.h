// Drawing the kernel's scene with OpenGL 1.x, one immediate-mode pass a
// frame: curves with their palette colour, stipple and width, bodies shaded
// with their material and, when asked, their edges and bounding boxes.
#pragma once

#include <array>

namespace solid {
class Object;
}

// The scene palette: 240 RGB entries; an attribute selects entry
// (attribute mod 239).
const std::array<float, 3>& ScenePaletteEntry(int colourAttribute);
// The stipple pattern of a line type.
unsigned short SceneLineStipple(int lineType);

// `wireframe` draws shaded bodies' triangles as outlines, no edges after
// them.
void DrawSceneObjects(bool wireframe);
// False stops the drawing of a group's remaining children; any render mode
// other than GL_RENDER draws nothing and succeeds.
bool DrawKernelObject(int renderMode, const solid::Object& object, bool highlight, bool wireframe);
void Draw3DObject(int renderMode, const solid::Object& object, bool highlight, bool wireframe);
