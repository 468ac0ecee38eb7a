// Fixed demonstration drawings built in a CAD window through the engine's C
// interface: two labelled areas, the composite sample of what the engine
// draws, and that sample exported as SVG and PNG. Files read come from the
// program folder, files written go to the per-user data folder
// (SampleFolders.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "DraftelCore.h"

// Clear the window's current block and draw one labelled area sample.
void DrawSamplePolygonArea(DrHandle window);
void DrawSampleShapeWithHoles(DrHandle window);
// Clears the window's current block and draws the composite sample.
void DrawEngineSample(DrHandle window);
// The composite sample, then its layout block as SVG and PNG files.
void ExportEngineSampleSvg(DrHandle window);

// The signed area of a closed outline (the shoelace sum; positive for a
// clockwise outline with y up), 0 below 3 vertices.
double OutlineArea(const double* x, const double* y, int count);
// "A=" and the area in thousands, at most 2 decimals ("A=6.4", "A=-147.73").
std::u16string AreaLabel(double area);

// The most SVG text the export takes from the engine.
inline constexpr std::size_t kMaxSampleSvgBytes = std::size_t(256) << 20;
// The SVG text the engine kept from its last render, NUL-ended; null after
// "Could not open SVG image." when there is none or it needs more than
// maxBytes (its NUL included).
std::unique_ptr<char[]> TakeSvgText(std::size_t maxBytes);
