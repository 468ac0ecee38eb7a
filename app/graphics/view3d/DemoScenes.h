// The demonstration scenes of the 3D view, built in the kernel's one scene:
// spheres on a plate, the room, a fan of lines, the drills in their plate,
// the generated mesh solid, boxes and cones, texts, dimensions, an
// extrusion and sweeps; most with coordinate axes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solid/SolidKernel.h"

// Clears the scene and builds demonstration model `number` (0 to 19).
// The text and dimension scenes stay empty without the scene fonts, every
// scene without the kernel's library.
void BuildDemoScene(int number);
// A flat rectangular face w x h, moved by (x, y, z), colour 25.
void AddPlate(double width, double depth, double x, double y, double z);
// Coordinate axes scaled to the scene: a small box, three shafts and cones,
// and their letters when the scene fonts load.
void AddSceneAxes();
// A text in scene font 0 or 1 at `at`, colour 0; null when the fonts
// don't load.
struct SceneTextStyle;
solid::Object* AddSceneText(int font, const SceneTextStyle& style, const std::string& text, const solid::Vec3& at);

// The drills in their plate (scene 3).
class CDrillsScene {
public:
    CDrillsScene();
    virtual ~CDrillsScene();
    solid::Object* drills[4] = {};
    solid::Object* largeDrill = nullptr;
    solid::Object* plate = nullptr;
};

// The L-shaped wall of a room (scene 1).
class CRoom_Quorvant {
public:
    CRoom_Quorvant();
    virtual ~CRoom_Quorvant();
    double length = 15, width = 10, height = 10, thickness = 0.5;
    solid::Object* wall = nullptr;
};

// A twisted drill of radius a and pitch b along +Z.
std::unique_ptr<solid::Object> MakeDrill(double radius, double pitch);

// Scene 5's mesh: 3480 points, four to a quad, and 1740 triangles, each
// quad (p, p+1, p+2, p+3) split into (p, p+3, p+2) and (p+1, p, p+2); a
// closed surface inside 0-57.106, 0-99.29, 0-55.15.
struct Scene5Mesh {
    std::vector<solid::Vec3> points;
    std::vector<int32_t> triangles;
};
const Scene5Mesh& GetScene5Mesh();
