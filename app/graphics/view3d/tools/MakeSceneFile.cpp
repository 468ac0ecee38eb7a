// Writes the 3D view's sample scene file (sgCore_In_Out/test.sgr in the
// program folder) at build time: a plate with a bored block, a sphere, a
// cone and a frame of lines, saved by the kernel.
#include <cstdio>

#include "solid/SolidKernel.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scene_file <file.sgr>\n");
        return 2;
    }
    using solid::Vec3;
    solid::Scene& scene = solid::Scene::Get();
    scene.Clear();
    auto attach = [&](std::unique_ptr<solid::Object> o, int colour, int thickness = 1) {
        if (!o) return;
        o->SetAttribute(solid::kColour, colour);
        o->SetAttribute(solid::kThickness, thickness);
        scene.Attach(std::move(o));
    };
    auto plate = solid::MakePlanarFace({{6, 4, 0}, {-6, 4, 0}, {-6, -4, 0}, {6, -4, 0}});
    attach(std::move(plate), 25);
    auto block = solid::MakeBox(4, 3, 2);
    block->Translate({-5, -1.5, 0});
    auto bore = solid::MakeCylinder(0.8, 4, 24);
    bore->Translate({-3, 0, -1});
    auto pieces = solid::Subtract(*block, *bore);
    attach(pieces.empty() ? std::move(block) : std::move(pieces.front()), 9);
    auto sphere = solid::MakeSphere(1.5, 24);
    sphere->Translate({2, 0, 1.5});
    attach(std::move(sphere), 12);
    auto cone = solid::MakeCone(1, 0, 3, 24);
    cone->Translate({4.5, 2, 0});
    attach(std::move(cone), 14);
    const Vec3 corners[4] = {{-6, -4, 3.5}, {6, -4, 3.5}, {6, 4, 3.5}, {-6, 4, 3.5}};
    for (int i = 0; i < 4; ++i) attach(solid::MakeLine(corners[i], corners[(i + 1) % 4]), 4, 2);
    return solid::SaveScene(argv[1]) ? 0 : 1;
}
