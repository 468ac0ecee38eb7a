// DXF import and export of the 3D view's scene.
#include "SceneDxf.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "DxfReader.h"
#include "support/CNumbers.h"
#include "support/IoFile.h"

namespace {

// DXF colour numbers 1-7 and the scene palette's entries for them.
constexpr int kAciToPalette[8] = {0, 12, 14, 10, 11, 9, 13, 0};

// Numbers outside 1-7 fall back to palette entry 7, a light grey, whereas DXF colour 7 itself maps
// to entry 0.
int PaletteOf(int aci) { return aci >= 1 && aci <= 7 ? kAciToPalette[aci] : 7; }

// The reverse lookup stops at 6 because entry 0 stands in the table twice; the final return covers
// it as colour 7. Palette entries without a DXF number also become 7, so they come back from a
// round trip as entry 0.
int AciOf(int paletteEntry) {
    for (int aci = 1; aci <= 6; ++aci)
        if (kAciToPalette[aci] == paletteEntry) return aci;
    return 7;
}

// A DXF group is a code line followed by a value line, so a value must not contain a line break.
void Group(std::string& out, int code, const std::string& value) {
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
}

void Coordinate(std::string& out, int code, double v) {
    char buffer[40];
    CFormat(buffer, sizeof buffer, "%.12g", v);
    Group(out, code, buffer);
}

void WriteLine(std::string& out, const double* s, int aci) {
    Group(out, 0, "LINE");
    Group(out, 8, "0");
    Group(out, 62, std::to_string(aci));
    // The start point takes codes 10, 20, 30 and the end point 11, 21, 31. For k = 4, the end's y,
    // the code is 11 + 10 * 1 = 21.
    for (int k = 0; k < 6; ++k) Coordinate(out, (k < 3 ? 10 : 11) + 10 * (k % 3), s[k]);
}

void WriteObject(std::string& out, const solid::Object& o) {
    const int aci = AciOf(o.GetAttribute(solid::kColour));
    if (o.Type() == solid::kBody) {
        const std::vector<double>& t = o.GetTriangles();
        // Triangles as faces whose fourth corner is the third again.
        for (size_t i = 0; i + 17 < t.size(); i += 18) {
            Group(out, 0, "3DFACE");
            Group(out, 8, "0");
            Group(out, 62, std::to_string(aci));
            for (int corner = 0; corner < 4; ++corner) {
                // A vertex is a normal followed by a position, and the + 3 skips the normal. In
                // the first triangle corner 1 starts at t[9], and corners 2 and 3 both start at
                // t[15].
                const double* p = &t[i + 6 * size_t(std::min(corner, 2)) + 3];
                // The corner sets the last digit and the axis the tens: the z of corner 1 has code
                // 10 + 1 + 20 = 31.
                for (int axis = 0; axis < 3; ++axis) Coordinate(out, 10 + corner + 10 * axis, p[axis]);
            }
        }
        return;
    }
    // Other objects go out as the segments they are drawn with, so a circle or text comes back as
    // separate lines.
    const std::vector<double>& e = o.GetEdges();
    for (size_t i = 0; i + 5 < e.size(); i += 6) WriteLine(out, &e[i], aci);
}

}  // namespace

// Collects everything in a local list and moves it out at the end, which keeps `objects` unchanged
// on failure; on success its former contents are replaced. Lines come first in file order, then
// the face bodies by ascending palette entry. Other kinds of entity are passed over.
bool ReadSceneDxf(const char* data, size_t size, std::vector<std::unique_ptr<solid::Object>>& objects) {
    dxf::Document doc;
    std::string error;
    if (!dxf::ReadDxf(data, size, doc, error)) return false;
    std::vector<std::unique_ptr<solid::Object>> read;
    // The faces of each colour, as point and triangle tables.
    struct FaceMesh {
        std::vector<solid::Vec3> points;
        std::vector<int32_t> triangles;
        // Finds a point's index by its exact coordinates; corners that differ even slightly stay
        // separate points.
        std::map<std::tuple<double, double, double>, int32_t> index;
    };
    std::map<int, FaceMesh> faces;
    std::map<std::string, int> layerColours;
    // If a layer name occurs twice, the later colour wins.
    for (const dxf::Layer& layer : doc.layers) layerColours[layer.name] = layer.colour;
    for (const dxf::Entity& e : doc.entities) {
        int aci = e.colour;
        // Both inherited colours are resolved through the entity's layer, and an unlisted layer
        // counts as colour 7.
        if (aci == dxf::kByLayer || aci == dxf::kByBlock) {
            const auto found = layerColours.find(e.layer);
            aci = found != layerColours.end() ? found->second : 7;
        }
        const int colour = PaletteOf(aci);
        auto at = [](const dxf::Vertex& v) { return solid::Vec3{v.x, v.y, v.z}; };
        if (e.kind == dxf::Kind::Line && e.vertices.size() == 2) {
            auto line = solid::MakeLine(at(e.vertices[0]), at(e.vertices[1]));
            line->SetAttribute(solid::kColour, colour);
            read.push_back(std::move(line));
        } else if (e.kind == dxf::Kind::Face && e.vertices.size() == 4) {
            // Corners at the same place share a point, so the body's normals
            // are smoothed across the faces' edges.
            FaceMesh& mesh = faces[colour];
            int32_t corner[4];
            for (int k = 0; k < 4; ++k) {
                const dxf::Vertex& v = e.vertices[size_t(k)];
                // The candidate index is the point count before the push below, so it matches the
                // slot a new point gets. For a known corner emplace changes nothing and yields the
                // earlier index.
                const auto [it, added] =
                    mesh.index.emplace(std::make_tuple(v.x, v.y, v.z), int32_t(mesh.points.size()));
                if (added) mesh.points.push_back(at(v));
                corner[k] = it->second;
            }
            mesh.triangles.insert(mesh.triangles.end(), {corner[0], corner[1], corner[2]});
            // Splits the quad along the diagonal between corners 0 and 2. A repeated last corner,
            // as WriteObject writes it, would make a triangle without area, so such a face stays a
            // single triangle.
            if (corner[3] != corner[2]) mesh.triangles.insert(mesh.triangles.end(), {corner[0], corner[2], corner[3]});
        }
    }
    for (auto& [colour, mesh] : faces) {
        auto body = solid::MakeMeshBody(mesh.points, mesh.triangles, 0.5, false);
        // A colour whose mesh yields no body is dropped without failing the import.
        if (!body) continue;
        body->SetAttribute(solid::kColour, colour);
        read.push_back(std::move(body));
    }
    objects = std::move(read);
    return true;
}

std::string WriteSceneDxf(const std::vector<std::unique_ptr<solid::Object>>& objects) {
    std::string out;
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    for (const auto& o : objects)
        if (!(o->GetAttribute(solid::kFlags) & solid::kFlagHidden)) WriteObject(out, *o);
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

bool ImportSceneDxf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > dxf::kMaxFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    // Also catches a file that couldn't be opened or that became shorter since its size was taken.
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) return false;
    std::vector<std::unique_ptr<solid::Object>> objects;
    if (!ReadSceneDxf(bytes.data(), bytes.size(), objects)) return false;
    // Reached after the whole file has been read, so a failed import adds nothing. The scene takes
    // ownership of the objects.
    for (auto& o : objects) solid::Scene::Get().Attach(std::move(o));
    return true;
}

bool ExportSceneDxf(const std::string& path) {
    const std::string text = WriteSceneDxf(solid::Scene::Get().Objects());
    std::error_code error;
    const std::filesystem::path file(path);
    // A bare file name has no parent path and needs no folder.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Written as every file of the program: whole or not at all.
    IoFile out;
    const bool written = OpenReplacementOf(path, out) && out.Write(text);
    // Called after a failed write too, with `written` telling it the outcome.
    return CommitReplacementOf(path, out, written);
}
