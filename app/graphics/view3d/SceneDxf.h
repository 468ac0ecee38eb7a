// The scene in DXF: 3D faces and lines in, and every object out as 3D faces
// (a body's triangles) and lines (everything drawn as lines), by our own
// DXF reader (app/plugins/dxf).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "solid/SolidKernel.h"

// The objects of a DXF file image: one surface body of the 3D faces of each
// colour, one line object per line. False, with `objects` untouched, when
// the image does not read.
bool ReadSceneDxf(const char* data, size_t size, std::vector<std::unique_ptr<solid::Object>>& objects);
std::string WriteSceneDxf(const std::vector<std::unique_ptr<solid::Object>>& objects);

// Adds a DXF file's objects to the scene; false, the scene as it was, when
// the file does not read.
bool ImportSceneDxf(const std::string& path);
// Writes the scene as a DXF file (its folder made).
bool ExportSceneDxf(const std::string& path);
