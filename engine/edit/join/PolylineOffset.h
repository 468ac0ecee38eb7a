// The offset of a polyline: a new polyline parallel to the source at a signed
// distance (positive to the right of the direction of travel), built in the
// source's block with its common properties and reported as added.
//
// Polylines of straight segments and bulge arcs (fit kind 0) get a true
// offset curve whose pieces meet at their intersections or by round joins;
// round-vertex (101) and smoothed polylines get their vertices moved along
// mitred corners (the mitre capped at 10 times the distance, corners sharper
// than a mitre factor of 100 moved perpendicular to the incoming segment).
//
// The polyline class reaches this code through the offsetter it installs
// (EntitiesHooks().polylineOffset); RegisterPolylineOffset installs it at start-up.
#pragma once

class DrDbEntity;
class DrDbPolyline;
class DrVertex;

// Lines and circles that miss or cut the offset circles by no more than this
// touch them (used by the offset alone; the kernel's own margin is kept).
constexpr double kOffsetTangency = 1e-4;
// The turn back within this angle (radians) that removes a vertex as a spike.
constexpr double kOffsetSpikeAngle = 0.035;

// Installs OffsetPolyline as the polyline class's offset.
void RegisterPolylineOffset();

// Refuses (false) a polyline on a locked layer or in a read-only drawing,
// and one with fewer than 2 vertices; otherwise offsets by fit kind. count
// is 1 and made the new polyline when one was made.
bool OffsetPolyline(DrDbPolyline& polyline, double distance, int& count, DrDbEntity*& made);

// Fit kind 0, over the vertices first to last (the closing segment too when
// they are the whole of a closed polyline). True also when no piece remains
// (count 0, made null).
bool OffsetBulged(DrDbPolyline& polyline, const DrVertex* first, const DrVertex* last, double distance, int& count,
                  DrDbEntity*& made);
// Fit kind 101: moved vertices, corner radii grown or shrunk by the distance.
bool OffsetRounded(DrDbPolyline& polyline, double distance, int& count, DrDbEntity*& made);
// The smoothed kinds: moved control vertices.
bool OffsetFitted(DrDbPolyline& polyline, double distance, int& count, DrDbEntity*& made);
