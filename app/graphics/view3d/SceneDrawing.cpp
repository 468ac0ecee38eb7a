// The scene's OpenGL drawing: the palette, the line-type stipples, curves,
// bodies (triangles with normals, then edges) and bounding boxes.
#include "SceneDrawing.h"

#include <cmath>

#include "GlCalls.h"
#include "solid/SolidKernel.h"

namespace {

using Palette = std::array<std::array<float, 3>, 240>;

std::array<float, 3> FromBytes(double r, double g, double b) {
    return {float(r / 255), float(g / 255), float(b / 255)};
}

// A hue of full saturation and value, in degrees.
std::array<double, 3> Hue(double degrees) {
    // Adding 360 first keeps fmod's result from going negative for degrees down to -360.
    // MakePalette goes as low as -300, which becomes 60 degrees, so h is 1.
    const double h = std::fmod(degrees + 360, 360) / 60;
    // The middle channel climbs in even sextants and falls in odd ones. At 20 degrees h is 1/3, so
    // x is 85 and the colour is 255, 85, 0.
    const double x = 255 * (1 - std::fabs(std::fmod(h, 2) - 1));
    switch (int(h)) {
    case 0: return {255, x, 0};
    case 1: return {x, 255, 0};
    case 2: return {0, 255, x};
    case 3: return {0, x, 255};
    case 4: return {x, 0, 255};
    default: return {255, 0, x};
    }
}

// Fills the table in three runs that must stay contiguous: 16 fixed colours at 0-15, the 18 ramps
// at 16-231 and 8 greys at 232-239. Stored colour attributes are indices into this order, so
// moving an entry recolours existing objects.
Palette MakePalette() {
    Palette p{};
    const double standard[16][3] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                    {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                    {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                    {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) p[size_t(i)] = FromBytes(standard[i][0], standard[i][1], standard[i][2]);
    // 18 ramps of 12, from orange down the hue circle in 20-degree steps:
    // six tints, the pure hue, five shades.
    const double tints[6] = {212, 177, 142, 107, 72, 37};
    const double shades[5] = {220, 185, 150, 115, 80};
    for (int ramp = 0; ramp < 18; ++ramp) {
        // Ramp 0 stands at 40 degrees, written out as a constant; ramp 1 is Hue(20), and ramp 17
        // is Hue(-300), which is yellow.
        const std::array<double, 3> hue = ramp == 0 ? std::array<double, 3>{255, 170, 0} : Hue(40 - 20.0 * ramp);
        const size_t base = 16 + size_t(ramp) * 12;
        for (int j = 0; j < 6; ++j) {
            // A tint closes the fraction f of each channel's gap to 255. For f = 212/255 a channel
            // at 0 becomes 212 and one at 255 stays, so the palest tint comes first.
            const double f = tints[j] / 255;
            p[base + size_t(j)] =
                FromBytes(hue[0] + (255 - hue[0]) * f, hue[1] + (255 - hue[1]) * f, hue[2] + (255 - hue[2]) * f);
        }
        p[base + 6] = FromBytes(hue[0], hue[1], hue[2]);
        for (int j = 0; j < 5; ++j) {
            // A shade scales the channels towards black: 255 becomes 220, then 185, down to 80,
            // while a channel at 0 stays 0.
            const double f = shades[j] / 255;
            p[base + 7 + size_t(j)] = FromBytes(hue[0] * f, hue[1] * f, hue[2] * f);
        }
    }
    const double greys[8] = {238, 220, 202, 184, 166, 148, 130, 112};
    for (int i = 0; i < 8; ++i) p[232 + size_t(i)] = FromBytes(greys[i], greys[i], greys[i]);
    return p;
}

const std::array<float, 3> kRed = {1, 0, 0};

// Leaves its changes to the current colour, line and enable state in place, so callers must wrap
// it in glPushAttrib and glPopAttrib. Lighting goes off because lit vertices would take their
// colour from the material instead of glColor.
void ApplyCurveStyle(const solid::Object& o, bool red, float width) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(width);
    glEnable(GL_LINE_STIPPLE);
    // With a repeat factor of 1 each pattern bit covers one pixel. The solid pattern 0xFFFF has
    // all bits set, so stippling can stay enabled for solid lines too.
    glLineStipple(1, SceneLineStipple(o.GetAttribute(solid::kLineType)));
    const std::array<float, 3>& c = red ? kRed : ScenePaletteEntry(o.GetAttribute(solid::kColour));
    glColor3f(c[0], c[1], c[2]);
    glEnable(GL_LINE_SMOOTH);
}

void DrawSegments(const std::vector<double>& segments) {
    glBegin(GL_LINES);
    // Six doubles make a segment. Testing i + 5 against the size drops an incomplete tail and also
    // copes with an empty vector, where size() - 5 would wrap around.
    for (size_t i = 0; i + 5 < segments.size(); i += 6) {
        glVertex3d(segments[i], segments[i + 1], segments[i + 2]);
        glVertex3d(segments[i + 3], segments[i + 4], segments[i + 5]);
    }
    glEnd();
}

void DrawBox(const solid::Box3& b) {
    const double x[2] = {b.min.x, b.max.x}, y[2] = {b.min.y, b.max.y}, z[2] = {b.min.z, b.max.z};
    // The mask covers what changes below: the colour, the line width and the enable switches.
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LINE_STIPPLE);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1);
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        // The two bits of i pick one of four corners in a plane, and each pass draws one edge
        // along x, y and z from it, 12 edges in all. For i = 2, a is 0 and c is 1, so the x edge
        // runs at minimum y and maximum z.
        const int a = i & 1, c = i >> 1;
        glVertex3d(x[0], y[a], z[c]);
        glVertex3d(x[1], y[a], z[c]);
        glVertex3d(x[a], y[0], z[c]);
        glVertex3d(x[a], y[1], z[c]);
        glVertex3d(x[a], y[c], z[0]);
        glVertex3d(x[a], y[c], z[1]);
    }
    glEnd();
    glPopAttrib();
}

}  // namespace

const std::array<float, 3>& ScenePaletteEntry(int colourAttribute) {
    // Built once, at the first call; the returned reference stays valid because the table is
    // static and constant.
    static const Palette palette = MakePalette();
    int i = colourAttribute % 239;
    // C++ remainders take the sign of the dividend, so a negative attribute needs lifting: -1
    // gives 238. On the positive side 239 wraps to 0.
    if (i < 0) i += 239;
    return palette[size_t(i)];
}

unsigned short SceneLineStipple(int lineType) {
    static const unsigned short patterns[8] = {0xFFFF, 0xFCFC, 0x07FC, 0x1FFF, 0xFFCC, 0xF0F0, 0xC0C0, 0x5555};
    // Type 0 and types outside the table are drawn solid.
    return lineType >= 1 && lineType <= 7 ? patterns[lineType] : 0xFFFF;
}

void DrawSceneObjects(bool wireframe) {
    for (const auto& object : solid::Scene::Get().Objects()) {
        // The result is ignored here, so an object that can't be drawn doesn't stop the ones after
        // it, unlike the children of a group.
        DrawKernelObject(GL_RENDER, *object, false, wireframe);
        if (object->GetAttribute(solid::kFlags) & solid::kFlagShowBox) {
            const solid::Box3 box = object->GetBounds();
            if (!box.empty) DrawBox(box);
        }
    }
}

bool DrawKernelObject(int renderMode, const solid::Object& object, bool highlight, bool wireframe) {
    // Tested before the render mode, so a hidden object reports false in other modes as well.
    if (object.GetAttribute(solid::kFlags) & solid::kFlagHidden) return false;
    if (renderMode != GL_RENDER) return true;
    switch (object.Type()) {
    case solid::kBody: Draw3DObject(renderMode, object, highlight, wireframe); return true;
    case solid::kLine:
    case solid::kCircle:
    case solid::kArc:
    case solid::kSpline:
    case solid::kText:
    case solid::kDimension: {
        glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT | GL_ENABLE_BIT);
        // A thickness of 0 gives a line one pixel wide; OpenGL rejects a width of 0.
        ApplyCurveStyle(object, highlight || object.IsSelected(), float(object.GetAttribute(solid::kThickness) + 1));
        const int type = object.Type();
        // These curves come as one run of connected points, and the loop mode joins a circle's
        // last point to its first. The remaining types may consist of separate strokes, so they
        // are drawn as independent segments.
        if (type == solid::kCircle || type == solid::kArc || type == solid::kSpline) {
            glBegin(type == solid::kCircle ? GL_LINE_LOOP : GL_LINE_STRIP);
            for (const solid::Vec3& p : object.GetPoints()) glVertex3d(p.x, p.y, p.z);
            glEnd();
        } else {
            DrawSegments(object.GetEdges());
        }
        glPopAttrib();
        return true;
    }
    case solid::kContour:
    case solid::kGroup:
        // Moves are applied to the pieces' geometry, so the pieces draw
        // in the parent's frame; a piece that can't be drawn ends the rest.
        glPushMatrix();
        for (const auto& child : object.Children()) {
            if (!DrawKernelObject(renderMode, *child, highlight, wireframe)) break;
        }
        glPopMatrix();
        return true;
    default: return false;
    }
}

// Works in two stages: lit triangles if the body is flagged as shaded and has any, then the edges
// in the unlit curve style. The attribute push at the top lets the second stage switch lighting
// off without affecting the next object.
void Draw3DObject(int renderMode, const solid::Object& object, bool highlight, bool wireframe) {
    if (renderMode != GL_RENDER) return;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glPushMatrix();
    const int flags = object.GetAttribute(solid::kFlags);
    const std::vector<double>& triangles = object.GetTriangles();
    const bool shaded = !triangles.empty() && (flags & solid::kFlagShaded);
    const std::array<float, 3>& colour = ScenePaletteEntry(object.GetAttribute(solid::kColour));
    if (shaded) {
        GLenum faces = GL_FRONT_AND_BACK;
        // A solid body has its back faces culled, so setting the front material is enough. Other
        // bodies show both sides, and two-sided lighting reverses the normal for the back one.
        if (object.GetBodyKind() == solid::kSolidBody) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
            faces = GL_FRONT;
        } else {
            glDisable(GL_CULL_FACE);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        }
        const GLfloat material[4] = {colour[0], colour[1], colour[2], 1};
        const GLfloat specular[4] = {0.6f, 0.6f, 0.6f, 1};
        const GLfloat emission[4] = {0, 0, 0, 1};
        glMaterialfv(faces, GL_AMBIENT, material);
        glMaterialfv(faces, GL_DIFFUSE, material);
        glMaterialfv(faces, GL_SPECULAR, specular);
        glMaterialf(faces, GL_SHININESS, 128);
        glMaterialfv(faces, GL_EMISSION, emission);
        glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
        // Rescales normals to unit length after the model-view transform, which the lighting
        // formula relies on.
        glEnable(GL_NORMALIZE);
        glEnable(GL_LIGHTING);
        // The wireframe draws the triangles' outlines and no edges after them.
        if (wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glBegin(GL_TRIANGLES);
        for (size_t i = 0; i + 5 < triangles.size(); i += 6) {
            // The normal must precede its vertex, because glVertex captures the current normal. A
            // triangle thus takes 18 doubles.
            glNormal3d(triangles[i], triangles[i + 1], triangles[i + 2]);
            glVertex3d(triangles[i + 3], triangles[i + 4], triangles[i + 5]);
        }
        glEnd();
        // Set back by hand because the attribute mask above lacks GL_POLYGON_BIT; otherwise later
        // polygons would stay outlined.
        if (wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    const bool selected = object.IsSelected();
    // A body without triangles gets its edges even when nothing asks for them, since nothing else
    // of it would be visible.
    if (!(shaded && wireframe) && (selected || highlight || (flags & solid::kFlagEdges) || triangles.empty())) {
        // Edges that appear just because of a highlight are red, and a highlight also turns
        // requested edges red. Without a highlight or selection, requested edges keep the body's
        // own colour and thickness.
        const bool red = selected || (!triangles.empty() && (!(flags & solid::kFlagEdges) || highlight));
        glDisable(GL_CULL_FACE);
        ApplyCurveStyle(object, red, red ? 3.0f : float(object.GetAttribute(solid::kThickness) + 1));
        DrawSegments(object.GetEdges());
    }
    glPopMatrix();
    glPopAttrib();
}
