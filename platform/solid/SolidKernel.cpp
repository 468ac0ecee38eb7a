// The solid-modelling kernel over OpenCASCADE: objects hold a shape (or, for
// meshes, their own triangles); triangles and edges are made from the shape
// on first use and dropped when the object moves.
#include "solid/SolidKernel.h"

#include "SolidEntries.h"
#include "support/CNumbers.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Circ.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace solid {

// What a shape's geometry gives in its own frame (the shape without its
// location): triangles, edges and bounds. Clones and moved copies share the
// geometry and so this cache; each object places it by its location.
struct ShapeCache {
    Handle(TopoDS_TShape) tshape;
    TopAbs_Orientation orientation = TopAbs_FORWARD;
    bool meshed = false;
    std::vector<double> triangles, edges;
    bool bounded = false;
    Box3 bounds;
    // Bounds of free-form faces come from their mesh: the optimal box of a
    // spline surface costs far more than its triangulation.
    bool meshBounds = false;
};

struct Object::Impl {
    int type = kBody;
    int bodyKind = kSolidBody;
    TopoDS_Shape shape;
    mutable std::shared_ptr<ShapeCache> cache;
    mutable bool bounded = false;
    mutable Box3 bounds;
    double angularDeflection = 0.5;
    // Meshes: the welded points and triangles, with the smoothing angle.
    std::vector<Vec3> meshPoints;
    std::vector<int32_t> meshTriangles;
    double smoothing = 0;
    // Line ends; the lines of texts and dimensions.
    Vec3 from, to;
    std::vector<double> segments;
    mutable std::vector<Vec3> points;  // a curve's drawn points
    mutable bool built = false;
    mutable std::vector<double> triangles, edges;
};

namespace {

gp_Pnt ToPnt(const Vec3& v) { return gp_Pnt(v.x, v.y, v.z); }

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalised(const Vec3& v) {
    const double l = std::sqrt(Dot(v, v));
    return l > 0 ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 0, 1};
}

std::unique_ptr<Object> FromShape(const TopoDS_Shape& shape, int bodyKind, int segments) {
    if (shape.IsNull()) return nullptr;
    auto impl = std::make_unique<Object::Impl>();
    impl->shape = shape;
    impl->bodyKind = bodyKind;
    if (segments > 2) impl->angularDeflection = 2 * std::numbers::pi / segments;
    return std::make_unique<Object>(std::move(impl));
}

void Grow(Box3& box, const Vec3& p) {
    if (box.empty) {
        box.min = box.max = p;
        box.empty = false;
        return;
    }
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
}

void PushPoint(std::vector<double>& out, const gp_Pnt& p) {
    out.push_back(p.X());
    out.push_back(p.Y());
    out.push_back(p.Z());
}

// The cache of the object's geometry, new when the object holds other
// geometry than the cache was made for.
ShapeCache& CacheOf(const Object::Impl& o) {
    if (!o.cache || o.cache->tshape != o.shape.TShape() || o.cache->orientation != o.shape.Orientation()) {
        o.cache = std::make_shared<ShapeCache>();
        o.cache->tshape = o.shape.TShape();
        o.cache->orientation = o.shape.Orientation();
    }
    return *o.cache;
}

TopoDS_Shape OwnFrame(const TopoDS_Shape& shape) { return shape.Located(TopLoc_Location()); }

bool HasFreeFormFaces(const TopoDS_Shape& shape) {
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        switch (BRepAdaptor_Surface(TopoDS::Face(ex.Current()), false).GetType()) {
        case GeomAbs_Plane:
        case GeomAbs_Cylinder:
        case GeomAbs_Cone:
        case GeomAbs_Sphere:
        case GeomAbs_Torus: break;
        default: return true;
        }
    }
    return false;
}

Box3 OptimalBox(const TopoDS_Shape& shape) {
    Box3 out;
    // AddOptimal keeps the box on the geometry; Add pads it.
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    if (!box.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        Grow(out, {x0, y0, z0});
        Grow(out, {x1, y1, z1});
    }
    return out;
}

void GrowByBuffers(Box3& box, const std::vector<double>& triangles, const std::vector<double>& edges) {
    for (size_t i = 0; i + 5 < triangles.size(); i += 6)
        Grow(box, {triangles[i + 3], triangles[i + 4], triangles[i + 5]});
    for (size_t i = 0; i + 2 < edges.size(); i += 3) Grow(box, {edges[i], edges[i + 1], edges[i + 2]});
}

double Diagonal(const Box3& b) {
    if (b.empty) return 0;
    const Vec3 d = Sub(b.max, b.min);
    return std::sqrt(Dot(d, d));
}

void MeshCache(ShapeCache& c, const TopoDS_Shape& own, double angularDeflection);

// The bounds of the geometry in its own frame: exact for analytic faces,
// the mesh's for free-form ones.
const Box3& OwnBounds(ShapeCache& c, const TopoDS_Shape& own, double angularDeflection) {
    if (c.bounded) return c.bounds;
    c.bounded = true;
    c.meshBounds = HasFreeFormFaces(own);
    if (c.meshBounds) {
        MeshCache(c, own, angularDeflection);
        GrowByBuffers(c.bounds, c.triangles, c.edges);
    } else {
        c.bounds = OptimalBox(own);
    }
    return c.bounds;
}

// Triangles with normals and the edges' polylines of the shape in its own
// frame. The linear deflection is 0.2 % of the box diagonal; free-form
// shapes take the quick padded box for that scale.
void MeshCache(ShapeCache& c, const TopoDS_Shape& shape, double angularDeflection) {
    if (c.meshed) return;
    c.meshed = true;
    double diagonal = 0;
    if (HasFreeFormFaces(shape)) {
        Bnd_Box box;
        BRepBndLib::Add(shape, box, false);
        if (!box.IsVoid()) diagonal = std::sqrt(box.SquareExtent());
    } else {
        diagonal = Diagonal(OwnBounds(c, shape, angularDeflection));
    }
    BRepMesh_IncrementalMesh mesh(shape, std::max(diagonal * 0.002, 1e-4), false, angularDeflection, true);
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull()) continue;
        if (!tri->HasNormals()) tri->ComputeNormals();
        const gp_Trsf trsf = loc.Transformation();
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int i = 1; i <= tri->NbTriangles(); ++i) {
            int n[3];
            tri->Triangle(i).Get(n[0], n[1], n[2]);
            if (reversed) std::swap(n[1], n[2]);
            for (int k : n) {
                gp_Dir normal = tri->Normal(k).Transformed(trsf);
                if (reversed) normal.Reverse();
                c.triangles.push_back(normal.X());
                c.triangles.push_back(normal.Y());
                c.triangles.push_back(normal.Z());
                PushPoint(c.triangles, tri->Node(k).Transformed(trsf));
            }
        }
    }
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        TopLoc_Location loc;
        const Handle(Poly_Polygon3D) poly = BRep_Tool::Polygon3D(edge, loc);
        if (!poly.IsNull()) {
            const gp_Trsf trsf = loc.Transformation();
            for (int k = 1; k < poly->NbNodes(); ++k) {
                PushPoint(c.edges, poly->Nodes()(k).Transformed(trsf));
                PushPoint(c.edges, poly->Nodes()(k + 1).Transformed(trsf));
            }
            continue;
        }
        // An edge meshed on its faces only: its polygon on the first face.
        for (TopExp_Explorer fx(shape, TopAbs_FACE); fx.More(); fx.Next()) {
            const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(fx.Current()), loc);
            if (tri.IsNull()) continue;
            const Handle(Poly_PolygonOnTriangulation) on = BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
            if (on.IsNull()) continue;
            const gp_Trsf trsf = loc.Transformation();
            const TColStd_Array1OfInteger& nodes = on->Nodes();
            for (int k = nodes.Lower(); k < nodes.Upper(); ++k) {
                PushPoint(c.edges, tri->Node(nodes(k)).Transformed(trsf));
                PushPoint(c.edges, tri->Node(nodes(k + 1)).Transformed(trsf));
            }
            break;
        }
    }
}

// The shape's triangles and edges placed by its location.
void BuildShapeBuffers(const Object::Impl& o) {
    ShapeCache& c = CacheOf(o);
    MeshCache(c, OwnFrame(o.shape), o.angularDeflection);
    const gp_Trsf trsf = o.shape.Location().Transformation();
    o.triangles.resize(c.triangles.size());
    for (size_t i = 0; i + 5 < c.triangles.size(); i += 6) {
        const gp_Vec n = gp_Vec(c.triangles[i], c.triangles[i + 1], c.triangles[i + 2]).Transformed(trsf);
        gp_XYZ p(c.triangles[i + 3], c.triangles[i + 4], c.triangles[i + 5]);
        trsf.Transforms(p);
        o.triangles[i] = n.X(), o.triangles[i + 1] = n.Y(), o.triangles[i + 2] = n.Z();
        o.triangles[i + 3] = p.X(), o.triangles[i + 4] = p.Y(), o.triangles[i + 5] = p.Z();
    }
    o.edges.resize(c.edges.size());
    for (size_t i = 0; i + 2 < c.edges.size(); i += 3) {
        gp_XYZ p(c.edges[i], c.edges[i + 1], c.edges[i + 2]);
        trsf.Transforms(p);
        o.edges[i] = p.X(), o.edges[i + 1] = p.Y(), o.edges[i + 2] = p.Z();
    }
}

// Triangles of a mesh body, each vertex's normal averaged over the
// triangles at its point that lie within the smoothing angle of its own.
void BuildMeshBuffers(const Object::Impl& o) {
    const size_t count = o.meshTriangles.size() / 3;
    std::vector<Vec3> faceNormals(count);
    std::vector<std::vector<size_t>> around(o.meshPoints.size());
    for (size_t t = 0; t < count; ++t) {
        const Vec3& a = o.meshPoints[size_t(o.meshTriangles[3 * t])];
        const Vec3& b = o.meshPoints[size_t(o.meshTriangles[3 * t + 1])];
        const Vec3& c = o.meshPoints[size_t(o.meshTriangles[3 * t + 2])];
        faceNormals[t] = Normalised(Cross(Sub(b, a), Sub(c, a)));
        for (int k = 0; k < 3; ++k) around[size_t(o.meshTriangles[3 * t + k])].push_back(t);
    }
    const double limit = std::cos(o.smoothing);
    for (size_t t = 0; t < count; ++t) {
        for (int k = 0; k < 3; ++k) {
            const size_t p = size_t(o.meshTriangles[3 * t + k]);
            Vec3 sum;
            for (size_t other : around[p]) {
                if (Dot(faceNormals[other], faceNormals[t]) < limit) continue;
                sum = {sum.x + faceNormals[other].x, sum.y + faceNormals[other].y, sum.z + faceNormals[other].z};
            }
            const Vec3 n = Normalised(sum);
            const Vec3& v = o.meshPoints[p];
            o.triangles.insert(o.triangles.end(), {n.x, n.y, n.z, v.x, v.y, v.z});
        }
        for (int k = 0; k < 3; ++k) {
            const Vec3& a = o.meshPoints[size_t(o.meshTriangles[3 * t + k])];
            const Vec3& b = o.meshPoints[size_t(o.meshTriangles[3 * t + (k + 1) % 3])];
            o.edges.insert(o.edges.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
        }
    }
}

bool IsCurveType(int type) { return type == kCircle || type == kArc || type == kSpline; }

// The points of an edge, or of a wire's edges in their order, close enough
// to draw the curve smoothly.
void AppendCurvePoints(std::vector<Vec3>& out, const TopoDS_Shape& shape) {
    auto addEdge = [&](const TopoDS_Edge& edge) {
        if (BRep_Tool::Degenerated(edge)) return;
        BRepAdaptor_Curve curve(edge);
        Bnd_Box box;
        BRepBndLib::Add(edge, box, false);
        const double size = box.IsVoid() ? 1 : std::sqrt(box.SquareExtent());
        GCPnts_TangentialDeflection sampler(curve, 0.1, std::max(size * 0.001, 1e-6), 2);
        std::vector<Vec3> points;
        for (int i = 1; i <= sampler.NbPoints(); ++i) {
            const gp_Pnt p = sampler.Value(i);
            points.push_back({p.X(), p.Y(), p.Z()});
        }
        if (edge.Orientation() == TopAbs_REVERSED) std::reverse(points.begin(), points.end());
        for (const Vec3& p : points) {
            if (!out.empty()) {
                const Vec3 d = Sub(p, out.back());
                if (Dot(d, d) < 1e-18) continue;
            }
            out.push_back(p);
        }
    };
    if (shape.ShapeType() == TopAbs_EDGE) {
        addEdge(TopoDS::Edge(shape));
        return;
    }
    if (shape.ShapeType() != TopAbs_WIRE) return;
    for (BRepTools_WireExplorer ex(TopoDS::Wire(shape)); ex.More(); ex.Next()) addEdge(ex.Current());
}

void Build(const Object& object) {
    const Object::Impl& o = object.impl();
    if (o.built) return;
    o.built = true;
    o.triangles.clear();
    o.edges.clear();
    o.points.clear();
    if (o.type == kLine) {
        o.edges = {o.from.x, o.from.y, o.from.z, o.to.x, o.to.y, o.to.z};
        return;
    }
    if (o.type == kText || o.type == kDimension) {
        o.edges = o.segments;
        return;
    }
    if (o.type == kContour || o.type == kGroup) {
        for (const auto& child : object.Children()) {
            const std::vector<double>& e = child->GetEdges();
            o.edges.insert(o.edges.end(), e.begin(), e.end());
        }
        return;
    }
    try {
        if (IsCurveType(o.type)) {
            if (o.shape.IsNull()) return;
            AppendCurvePoints(o.points, o.shape);
            for (size_t i = 0; i + 1 < o.points.size(); ++i) {
                const Vec3 &a = o.points[i], &b = o.points[i + 1];
                o.edges.insert(o.edges.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
            }
            // A circle is drawn as a loop: its closing point is the first.
            if (o.type == kCircle && o.points.size() > 2) o.points.pop_back();
        } else if (!o.meshTriangles.empty()) {
            BuildMeshBuffers(o);
        } else if (!o.shape.IsNull()) {
            BuildShapeBuffers(o);
        }
    } catch (const Standard_Failure&) {
        o.triangles.clear();
        o.edges.clear();
        o.points.clear();
    }
}

// Moves and turns are locations on the shared geometry, so clones and moved
// copies reuse one triangulation.
TopoDS_Shape Transformed(const TopoDS_Shape& shape, const gp_Trsf& trsf) {
    return BRepBuilderAPI_Transform(shape, trsf, false).Shape();
}

TopoDS_Wire MakeProfileWire(const std::vector<ProfileSegment>& segments) {
    BRepBuilderAPI_MakeWire wire;
    for (const ProfileSegment& s : segments) {
        if (s.arc) {
            GC_MakeArcOfCircle arc(ToPnt(s.from), ToPnt(s.through), ToPnt(s.to));
            if (!arc.IsDone()) return {};
            wire.Add(BRepBuilderAPI_MakeEdge(arc.Value()).Edge());
        } else {
            wire.Add(BRepBuilderAPI_MakeEdge(ToPnt(s.from), ToPnt(s.to)).Edge());
        }
        if (!wire.IsDone()) return {};
    }
    return wire.Wire();
}

}  // namespace

void Object::ImplDelete::operator()(Impl* impl) const { delete impl; }

Object::Object(std::unique_ptr<Impl> impl) : impl_(impl.release()) {
    // Bodies are triangulated as they are made, so they start shaded.
    if (impl_->type == kBody) attributes_[kFlags] = kFlagShaded;
}
Object::~Object() = default;

int Object::Type() const { return impl_->type; }
int Object::GetAttribute(int index) const { return index >= 0 && index < kAttributeCount ? attributes_[index] : 0; }
void Object::SetAttribute(int index, int value) {
    if (index >= 0 && index < kAttributeCount) attributes_[index] = value;
}
int Object::GetBodyKind() const { return impl_->bodyKind; }

Box3 Object::GetBounds() const {
    const Impl& o = *impl_;
    if (o.bounded) return o.bounds;
    Box3 out;
    if (o.type == kLine) {
        Grow(out, o.from);
        Grow(out, o.to);
    } else if (o.type == kText || o.type == kDimension) {
        GrowByBuffers(out, {}, o.segments);
    } else if (o.type == kContour || o.type == kGroup) {
        for (const auto& child : children_) {
            const Box3 b = child->GetBounds();
            if (b.empty) continue;
            Grow(out, b.min);
            Grow(out, b.max);
        }
    } else if (IsCurveType(o.type)) {
        try {
            if (!o.shape.IsNull()) out = OptimalBox(o.shape);
        } catch (const Standard_Failure&) {
            out = {};
        }
    } else if (!o.meshPoints.empty()) {
        for (const Vec3& p : o.meshPoints) Grow(out, p);
    } else if (!o.shape.IsNull()) {
        try {
            ShapeCache& c = CacheOf(o);
            const Box3& own = OwnBounds(c, OwnFrame(o.shape), o.angularDeflection);
            const gp_Trsf trsf = o.shape.Location().Transformation();
            if (own.empty) {
            } else if (trsf.Form() == gp_Identity || trsf.Form() == gp_Translation) {
                const gp_XYZ d = trsf.TranslationPart();
                out = own;
                out.min = {own.min.x + d.X(), own.min.y + d.Y(), own.min.z + d.Z()};
                out.max = {own.max.x + d.X(), own.max.y + d.Y(), own.max.z + d.Z()};
            } else if (c.meshBounds) {
                Build(*this);
                GrowByBuffers(out, o.triangles, o.edges);
            } else {
                out = OptimalBox(o.shape);
            }
        } catch (const Standard_Failure&) {
            out = {};
        }
    }
    o.bounded = true;
    o.bounds = out;
    return out;
}

const std::vector<double>& Object::GetTriangles() const {
    Build(*this);
    return impl_->triangles;
}

const std::vector<double>& Object::GetEdges() const {
    Build(*this);
    return impl_->edges;
}

const std::vector<Vec3>& Object::GetPoints() const {
    Build(*this);
    return impl_->points;
}

int Object::FaceCount() const {
    if (!impl_->meshTriangles.empty()) return int(impl_->meshTriangles.size() / 3);
    if (impl_->shape.IsNull()) return 0;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(impl_->shape, TopAbs_FACE, faces);
    return faces.Extent();
}

bool Object::IsClosed() const {
    if (!impl_->meshTriangles.empty()) {
        // Directed edges between welded points: each must meet its reverse once.
        std::map<std::tuple<double, double, double>, int> ids;
        auto id = [&](const Vec3& p) {
            return ids.emplace(std::make_tuple(p.x, p.y, p.z), int(ids.size())).first->second;
        };
        std::map<std::pair<int, int>, int> directed;
        const auto& t = impl_->meshTriangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                ++directed[{id(impl_->meshPoints[size_t(t[i + k])]),
                            id(impl_->meshPoints[size_t(t[i + (k + 1) % 3])])}];
        for (const auto& [edge, n] : directed) {
            if (n != 1) return false;
            const auto back = directed.find({edge.second, edge.first});
            if (back == directed.end() || back->second != 1) return false;
        }
        return !directed.empty();
    }
    if (impl_->shape.IsNull()) return false;
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(impl_->shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    for (int i = 1; i <= edgeFaces.Extent(); ++i) {
        if (BRep_Tool::Degenerated(TopoDS::Edge(edgeFaces.FindKey(i)))) continue;
        if (edgeFaces(i).Extent() != 2) return false;
    }
    return edgeFaces.Extent() > 0;
}

void Object::Translate(const Vec3& d) {
    Impl& o = *impl_;
    o.from = {o.from.x + d.x, o.from.y + d.y, o.from.z + d.z};
    o.to = {o.to.x + d.x, o.to.y + d.y, o.to.z + d.z};
    for (Vec3& p : o.meshPoints) p = {p.x + d.x, p.y + d.y, p.z + d.z};
    for (size_t i = 0; i + 2 < o.segments.size(); i += 3) {
        o.segments[i] += d.x;
        o.segments[i + 1] += d.y;
        o.segments[i + 2] += d.z;
    }
    for (auto& child : children_) child->Translate(d);
    if (!o.shape.IsNull()) {
        gp_Trsf trsf;
        trsf.SetTranslation(gp_Vec(d.x, d.y, d.z));
        o.shape = Transformed(o.shape, trsf);
    }
    o.built = false;
    o.bounded = false;
}

void Object::Rotate(const Vec3& point, const Vec3& axis, double radians) {
    Impl& o = *impl_;
    if (Dot(axis, axis) <= 0) return;
    gp_Trsf trsf;
    trsf.SetRotation(gp_Ax1(ToPnt(point), gp_Dir(axis.x, axis.y, axis.z)), radians);
    auto turn = [&](Vec3& p) {
        gp_Pnt q = ToPnt(p).Transformed(trsf);
        p = {q.X(), q.Y(), q.Z()};
    };
    turn(o.from);
    turn(o.to);
    for (Vec3& p : o.meshPoints) turn(p);
    for (size_t i = 0; i + 2 < o.segments.size(); i += 3) {
        Vec3 p{o.segments[i], o.segments[i + 1], o.segments[i + 2]};
        turn(p);
        o.segments[i] = p.x, o.segments[i + 1] = p.y, o.segments[i + 2] = p.z;
    }
    for (auto& child : children_) child->Rotate(point, axis, radians);
    if (!o.shape.IsNull()) o.shape = Transformed(o.shape, trsf);
    o.built = false;
    o.bounded = false;
}

std::unique_ptr<Object> Object::Clone() const {
    auto impl = std::make_unique<Impl>(*impl_);
    impl->built = false;
    impl->triangles.clear();
    impl->edges.clear();
    impl->points.clear();
    auto copy = std::make_unique<Object>(std::move(impl));
    for (int i = 0; i < kAttributeCount; ++i) copy->attributes_[i] = attributes_[i];
    for (const auto& child : children_) copy->children_.push_back(child->Clone());
    return copy;
}

std::unique_ptr<Object> MakeBox(double dx, double dy, double dz) {
    if (!(dx > 0 && dy > 0 && dz > 0)) return nullptr;
    return FromShape(BRepPrimAPI_MakeBox(dx, dy, dz).Shape(), kSolidBody, 0);
}

std::unique_ptr<Object> MakeSphere(double radius, int segments) {
    if (!(radius > 0)) return nullptr;
    return FromShape(BRepPrimAPI_MakeSphere(radius).Shape(), kSolidBody, segments);
}

std::unique_ptr<Object> MakeCylinder(double radius, double height, int segments) {
    if (!(radius > 0 && height > 0)) return nullptr;
    return FromShape(BRepPrimAPI_MakeCylinder(radius, height).Shape(), kSolidBody, segments);
}

std::unique_ptr<Object> MakeCone(double baseRadius, double topRadius, double height, int segments) {
    if (!(baseRadius >= 0 && topRadius >= 0 && baseRadius + topRadius > 0 && height > 0)) return nullptr;
    try {
        return FromShape(BRepPrimAPI_MakeCone(baseRadius, topRadius, height).Shape(), kSolidBody, segments);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> MakeLine(const Vec3& from, const Vec3& to) {
    auto impl = std::make_unique<Object::Impl>();
    impl->type = kLine;
    impl->from = from;
    impl->to = to;
    // The edge joins the line into contours and sweeps.
    const Vec3 d = Sub(to, from);
    if (Dot(d, d) > 1e-24) {
        try {
            impl->shape = BRepBuilderAPI_MakeEdge(ToPnt(from), ToPnt(to)).Edge();
        } catch (const Standard_Failure&) {
        }
    }
    return std::make_unique<Object>(std::move(impl));
}

namespace {

std::unique_ptr<Object> CurveOf(int type, const TopoDS_Shape& shape) {
    if (shape.IsNull()) return nullptr;
    auto impl = std::make_unique<Object::Impl>();
    impl->type = type;
    impl->shape = shape;
    return std::make_unique<Object>(std::move(impl));
}

}  // namespace

std::unique_ptr<Object> MakeCircle(const Vec3& centre, double radius, const Vec3& normal) {
    if (!(radius > 0) || !(Dot(normal, normal) > 0)) return nullptr;
    try {
        const gp_Circ circle(gp_Ax2(ToPnt(centre), gp_Dir(normal.x, normal.y, normal.z)), radius);
        return CurveOf(kCircle, BRepBuilderAPI_MakeEdge(circle).Edge());
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> MakeArc(const Vec3& begin, const Vec3& end, const Vec3& through) {
    try {
        GC_MakeArcOfCircle arc(ToPnt(begin), ToPnt(through), ToPnt(end));
        if (!arc.IsDone()) return nullptr;
        return CurveOf(kArc, BRepBuilderAPI_MakeEdge(arc.Value()).Edge());
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> MakeSpline(const std::vector<Vec3>& knots, bool closed) {
    if (knots.size() < 2) return nullptr;
    try {
        Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, int(knots.size()));
        for (size_t i = 0; i < knots.size(); ++i) points->SetValue(int(i) + 1, ToPnt(knots[i]));
        GeomAPI_Interpolate interpolate(points, closed, 1e-7);
        interpolate.Perform();
        if (!interpolate.IsDone()) return nullptr;
        return CurveOf(kSpline, BRepBuilderAPI_MakeEdge(interpolate.Curve()).Edge());
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> MakeContour(std::vector<std::unique_ptr<Object>> pieces) {
    if (pieces.empty()) return nullptr;
    try {
        BRepBuilderAPI_MakeWire wire;
        for (const auto& piece : pieces) {
            if (!piece || piece->impl().shape.IsNull()) return nullptr;
            const TopoDS_Shape& shape = piece->impl().shape;
            if (shape.ShapeType() == TopAbs_EDGE)
                wire.Add(TopoDS::Edge(shape));
            else if (shape.ShapeType() == TopAbs_WIRE)
                wire.Add(TopoDS::Wire(shape));
            else
                return nullptr;
            if (!wire.IsDone()) return nullptr;
        }
        auto contour = CurveOf(kContour, wire.Wire());
        contour->children_ = std::move(pieces);
        return contour;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> MakeGroup(std::vector<std::unique_ptr<Object>> members) {
    auto impl = std::make_unique<Object::Impl>();
    impl->type = kGroup;
    auto group = std::make_unique<Object>(std::move(impl));
    for (auto& m : members)
        if (m) group->children_.push_back(std::move(m));
    return group;
}

std::unique_ptr<Object> MakeLineList(int type, std::vector<double> segments) {
    if (type != kText && type != kDimension) return nullptr;
    auto impl = std::make_unique<Object::Impl>();
    impl->type = type;
    segments.resize(segments.size() / 6 * 6);
    impl->segments = std::move(segments);
    return std::make_unique<Object>(std::move(impl));
}

bool IsClosedCurve(const Object& curve) {
    const TopoDS_Shape& shape = curve.impl().shape;
    if (shape.IsNull() || curve.Type() == kBody) return false;
    try {
        if (shape.ShapeType() == TopAbs_EDGE) return BRep_Tool::IsClosed(shape);
        if (shape.ShapeType() == TopAbs_WIRE) return BRep_Tool::IsClosed(shape);
    } catch (const Standard_Failure&) {
    }
    return false;
}

namespace {

TopoDS_Wire MakePolygonWire(const std::vector<Vec3>& corners) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const Vec3& p : corners) polygon.Add(ToPnt(p));
    polygon.Close();
    return polygon.IsDone() ? polygon.Wire() : TopoDS_Wire();
}

}  // namespace

std::unique_ptr<Object> MakePlanarFace(const std::vector<Vec3>& corners) {
    if (corners.size() < 3) return nullptr;
    try {
        const TopoDS_Wire wire = MakePolygonWire(corners);
        if (wire.IsNull()) return nullptr;
        BRepBuilderAPI_MakeFace face(wire, true);
        return face.IsDone() ? FromShape(face.Face(), kSurfaceBody, 0) : nullptr;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> MakeExtrusion(const std::vector<Vec3>& outline, const Vec3& direction) {
    if (outline.size() < 3) return nullptr;
    try {
        const TopoDS_Wire wire = MakePolygonWire(outline);
        if (wire.IsNull()) return nullptr;
        BRepBuilderAPI_MakeFace face(wire, true);
        if (!face.IsDone()) return nullptr;
        BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(direction.x, direction.y, direction.z));
        return prism.IsDone() ? FromShape(prism.Shape(), kSolidBody, 0) : nullptr;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

namespace {

TopoDS_Wire WireOf(const TopoDS_Shape& shape) {
    if (shape.IsNull()) return {};
    if (shape.ShapeType() == TopAbs_WIRE) return TopoDS::Wire(shape);
    if (shape.ShapeType() != TopAbs_EDGE) return {};
    BRepBuilderAPI_MakeWire wire(TopoDS::Edge(shape));
    return wire.IsDone() ? wire.Wire() : TopoDS_Wire();
}

// The planar face inside a closed curve, less its holes; ShapeFix turns
// the holes' wires against the outline's.
TopoDS_Face PlanarFaceOf(const Object& outline, const std::vector<const Object*>& holes) {
    const TopoDS_Wire outer = WireOf(outline.impl().shape);
    if (outer.IsNull() || !IsClosedCurve(outline)) return {};
    BRepBuilderAPI_MakeFace face(outer, true);
    if (!face.IsDone()) return {};
    for (const Object* hole : holes) {
        if (!hole || !IsClosedCurve(*hole)) return {};
        const TopoDS_Wire wire = WireOf(hole->impl().shape);
        if (wire.IsNull()) return {};
        face.Add(wire);
    }
    ShapeFix_Face fix(face.Face());
    fix.FixOrientation();
    return fix.Face();
}

// The points of a curve in order; a closed curve's last point (its first
// again) is left out.
std::vector<Vec3> CurvePolyline(const Object& curve) {
    std::vector<Vec3> points;
    if (curve.Type() == kLine) return {curve.impl().from, curve.impl().to};
    if (curve.impl().shape.IsNull()) return points;
    AppendCurvePoints(points, curve.impl().shape);
    if (IsClosedCurve(curve) && points.size() > 2) {
        const Vec3 d = Sub(points.front(), points.back());
        if (Dot(d, d) < 1e-12) points.pop_back();
    }
    return points;
}

// Newell's normal of a polygon: the plane's normal, its length twice the
// area, pointing so that the points turn counter-clockwise about it.
Vec3 AreaNormal(const std::vector<Vec3>& ring) {
    Vec3 n;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec3& a = ring[i];
        const Vec3& b = ring[(i + 1) % ring.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

Vec3 Apply(const gp_Trsf& t, const Vec3& p) {
    gp_XYZ q(p.x, p.y, p.z);
    t.Transforms(q);
    return {q.X(), q.Y(), q.Z()};
}

// Triangles (three points each) of the planar face, in its own plane.
std::vector<Vec3> FaceTriangles(const TopoDS_Face& face) {
    std::vector<Vec3> out;
    Bnd_Box box;
    BRepBndLib::Add(face, box, false);
    if (box.IsVoid()) return out;
    BRepMesh_IncrementalMesh mesh(face, std::max(std::sqrt(box.SquareExtent()) * 0.002, 1e-4), false, 0.2, false);
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    if (tri.IsNull()) return out;
    const gp_Trsf trsf = loc.Transformation();
    for (int i = 1; i <= tri->NbTriangles(); ++i) {
        int n[3];
        tri->Triangle(i).Get(n[0], n[1], n[2]);
        for (int k : n) {
            const gp_Pnt p = tri->Node(k).Transformed(trsf);
            out.push_back({p.X(), p.Y(), p.Z()});
        }
    }
    return out;
}

// A sweep as a mesh body: the profile's rings placed by each frame, joined
// ring to ring; a closed profile swept with `caps` also gets its face at
// both ends. Rings are turned so that the sides face out: the outline
// counter-clockwise about the direction of travel, holes clockwise.
std::unique_ptr<Object> SweepMesh(const Object& profile, const std::vector<const Object*>& holes,
                                  const std::vector<gp_Trsf>& frames, bool caps) {
    if (frames.size() < 2) return nullptr;
    std::vector<std::vector<Vec3>> rings = {CurvePolyline(profile)};
    for (const Object* hole : holes)
        if (hole) rings.push_back(CurvePolyline(*hole));
    const bool closedProfile = IsClosedCurve(profile);
    if (!closedProfile) rings.resize(1);
    if (rings[0].size() < 2) return nullptr;
    Vec3 normal = AreaNormal(rings[0]);
    if (!(Dot(normal, normal) > 1e-24)) normal = {0, 0, 1};
    // The direction the profile's first point travels.
    Vec3 centre;
    for (const Vec3& p : rings[0]) centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
    const double n = double(rings[0].size());
    centre = {centre.x / n, centre.y / n, centre.z / n};
    gp_Trsf back = frames[0].Inverted();
    const Vec3 travel = Sub(Apply(back, Apply(frames[1], centre)), centre);
    if (Dot(travel, normal) < 0) normal = {-normal.x, -normal.y, -normal.z};
    if (closedProfile) {
        for (size_t r = 0; r < rings.size(); ++r) {
            const bool ccw = Dot(AreaNormal(rings[r]), normal) > 0;
            if (ccw != (r == 0)) std::reverse(rings[r].begin(), rings[r].end());
        }
    }
    std::vector<Vec3> points;
    std::vector<int32_t> triangles;
    std::vector<size_t> ringStart;
    size_t perFrame = 0;
    for (const auto& ring : rings) {
        ringStart.push_back(perFrame);
        perFrame += ring.size();
    }
    if (perFrame * frames.size() > size_t(INT32_MAX) / 2) return nullptr;
    for (const gp_Trsf& frame : frames)
        for (const auto& ring : rings)
            for (const Vec3& p : ring) points.push_back(Apply(frame, p));
    for (size_t j = 0; j + 1 < frames.size(); ++j) {
        for (size_t r = 0; r < rings.size(); ++r) {
            const size_t count = rings[r].size();
            const size_t last = closedProfile ? count : count - 1;
            for (size_t i = 0; i < last; ++i) {
                const auto at = [&](size_t frame, size_t k) {
                    return int32_t(frame * perFrame + ringStart[r] + k % count);
                };
                const int32_t a = at(j, i), b = at(j, i + 1), c = at(j + 1, i + 1), d = at(j + 1, i);
                triangles.insert(triangles.end(), {a, b, c, a, c, d});
            }
        }
    }
    if (closedProfile && caps) {
        const TopoDS_Face face = PlanarFaceOf(profile, holes);
        const std::vector<Vec3> cap = face.IsNull() ? std::vector<Vec3>{} : FaceTriangles(face);
        // Each cap faces away from the sweep: against the travel at the start,
        // along it at the end.
        const gp_Trsf* ends[2] = {&frames.front(), &frames.back()};
        const Vec3 endTravel = Sub(Apply(frames.back(), centre), Apply(frames[frames.size() - 2], centre));
        const Vec3 startTravel = Sub(Apply(frames[1], centre), Apply(frames[0], centre));
        for (int e = 0; e < 2; ++e) {
            for (size_t t = 0; t + 2 < cap.size(); t += 3) {
                Vec3 v[3] = {Apply(*ends[e], cap[t]), Apply(*ends[e], cap[t + 1]), Apply(*ends[e], cap[t + 2])};
                const double side = Dot(Cross(Sub(v[1], v[0]), Sub(v[2], v[0])), e == 0 ? startTravel : endTravel);
                if ((e == 0) == (side > 0)) std::swap(v[1], v[2]);
                for (const Vec3& p : v) {
                    triangles.push_back(int32_t(points.size()));
                    points.push_back(p);
                }
            }
        }
    }
    return MakeMeshBody(points, triangles, 0.6, closedProfile && caps);
}

Vec3 Unit(const Vec3& v) { return Normalised(v); }

// The turn taking direction a onto direction b.
gp_Trsf TurnBetween(const Vec3& a, const Vec3& b) {
    gp_Trsf t;
    const Vec3 ua = Unit(a), ub = Unit(b);
    const Vec3 axis = Cross(ua, ub);
    const double sine = std::sqrt(Dot(axis, axis)), cosine = Dot(ua, ub);
    if (sine < 1e-12) {
        if (cosine > 0) return t;
        // Half a turn about any axis across a.
        Vec3 across = Cross(ua, std::fabs(ua.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0});
        t.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(across.x, across.y, across.z)), std::numbers::pi);
        return t;
    }
    t.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(axis.x, axis.y, axis.z)), std::atan2(sine, cosine));
    return t;
}

}  // namespace

std::unique_ptr<Object> ExtrudeCurve(const Object& outline, const std::vector<const Object*>& holes,
                                     const Vec3& direction) {
    if (!(Dot(direction, direction) > 0)) return nullptr;
    try {
        const gp_Vec along(direction.x, direction.y, direction.z);
        if (IsClosedCurve(outline)) {
            const TopoDS_Face face = PlanarFaceOf(outline, holes);
            if (face.IsNull()) return nullptr;
            BRepPrimAPI_MakePrism prism(face, along);
            return prism.IsDone() ? FromShape(prism.Shape(), kSolidBody, 0) : nullptr;
        }
        const TopoDS_Wire wire = WireOf(outline.impl().shape);
        if (wire.IsNull()) return nullptr;
        BRepPrimAPI_MakePrism prism(wire, along);
        return prism.IsDone() ? FromShape(prism.Shape(), kSurfaceBody, 0) : nullptr;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> SpiralSweep(const Object& profile, const std::vector<const Object*>& holes,
                                    const Vec3& axisFrom, const Vec3& axisTo, double step, double height, int segments,
                                    bool closed) {
    const Vec3 axis = Sub(axisTo, axisFrom);
    if (!(Dot(axis, axis) > 0) || !(step > 0) || !(height > 0) || segments < 3 || segments > 4096) return nullptr;
    const double turns = height / step;
    if (!(turns * segments < 100000)) return nullptr;
    const int count = std::max(1, int(std::lround(turns * segments)));
    const Vec3 u = Unit(axis);
    try {
        std::vector<gp_Trsf> frames;
        for (int j = 0; j <= count; ++j) {
            const double f = double(j) / count;
            gp_Trsf turn, rise;
            turn.SetRotation(gp_Ax1(ToPnt(axisFrom), gp_Dir(u.x, u.y, u.z)), 2 * std::numbers::pi * turns * f);
            rise.SetTranslation(gp_Vec(u.x * height * f, u.y * height * f, u.z * height * f));
            frames.push_back(rise.Multiplied(turn));
        }
        return SweepMesh(profile, holes, frames, closed);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> PipeSweep(const Object& profile, const std::vector<const Object*>& holes, const Object& path,
                                  const Vec3& profilePoint, bool closed) {
    try {
        const std::vector<Vec3> route = CurvePolyline(path);
        if (route.size() < 2 || route.size() > 100000) return nullptr;
        std::vector<Vec3> ring = CurvePolyline(profile);
        Vec3 normal = AreaNormal(ring);
        if (!(Dot(normal, normal) > 1e-24)) normal = {0, 0, 1};
        // Tangents: along the segment at the ends, halfway between the two
        // segments at every inner point.
        std::vector<Vec3> tangents;
        for (size_t j = 0; j < route.size(); ++j) {
            const Vec3 in = j > 0 ? Unit(Sub(route[j], route[j - 1])) : Vec3{};
            const Vec3 out = j + 1 < route.size() ? Unit(Sub(route[j + 1], route[j])) : Vec3{};
            const Vec3 sum{in.x + out.x, in.y + out.y, in.z + out.z};
            tangents.push_back(Dot(sum, sum) > 1e-12 ? Unit(sum) : (j > 0 ? in : out));
        }
        // The profile's plane turned across the path, then carried along it
        // by the least turn from tangent to tangent.
        std::vector<gp_Trsf> frames;
        gp_Trsf turn = TurnBetween(normal, tangents[0]);
        for (size_t j = 0; j < route.size(); ++j) {
            if (j > 0) turn = TurnBetween(tangents[j - 1], tangents[j]).Multiplied(turn);
            gp_Trsf toOrigin, toPath;
            toOrigin.SetTranslation(gp_Vec(-profilePoint.x, -profilePoint.y, -profilePoint.z));
            toPath.SetTranslation(gp_Vec(route[j].x, route[j].y, route[j].z));
            frames.push_back(toPath.Multiplied(turn).Multiplied(toOrigin));
        }
        return SweepMesh(profile, holes, frames, closed);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> MakeLoft(const std::vector<std::vector<ProfileSegment>>& sections) {
    if (sections.size() < 2) return nullptr;
    try {
        BRepOffsetAPI_ThruSections loft(true, false);
        const std::vector<ProfileSegment>* profile = nullptr;
        for (const auto& section : sections) {
            if (section.size() == 1 && section[0].through.x < 0) {
                // The loft wants as many edges in each section: the circle is
                // split into the last profile's count of arcs, starting at the
                // angle of its first point and running its way round.
                const ProfileSegment& c = section[0];
                const double r = c.through.y, z = c.through.z;
                if (!(r > 0)) return nullptr;
                const size_t n = profile ? std::max<size_t>(profile->size(), 1) : 1;
                double start = 0, turn = 1;
                if (profile) {
                    start = std::atan2(profile->front().from.y, profile->front().from.x);
                    double area = 0;
                    for (const ProfileSegment& p : *profile) area += p.from.x * p.to.y - p.to.x * p.from.y;
                    turn = area < 0 ? -1 : 1;
                }
                std::vector<ProfileSegment> arcs;
                auto on = [&](double a) { return Vec3{r * std::cos(a), r * std::sin(a), z}; };
                const double step = turn * 2 * std::numbers::pi / double(n);
                for (size_t k = 0; k < n; ++k)
                    arcs.push_back({on(start + double(k) * step), on(start + double(k + 1) * step),
                                    on(start + (double(k) + 0.5) * step), true});
                const TopoDS_Wire wire = MakeProfileWire(arcs);
                if (wire.IsNull()) return nullptr;
                loft.AddWire(wire);
                continue;
            }
            const TopoDS_Wire wire = MakeProfileWire(section);
            if (wire.IsNull()) return nullptr;
            loft.AddWire(wire);
            profile = &section;
        }
        loft.Build();
        return loft.IsDone() ? FromShape(loft.Shape(), kSolidBody, 0) : nullptr;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::unique_ptr<Object> MakeMeshBody(const std::vector<Vec3>& points, const std::vector<int32_t>& triangles,
                                     double smoothing, bool solid) {
    if (triangles.empty() || triangles.size() % 3 != 0) return nullptr;
    for (int32_t i : triangles)
        if (i < 0 || size_t(i) >= points.size()) return nullptr;
    auto impl = std::make_unique<Object::Impl>();
    impl->bodyKind = solid ? kSolidBody : kSurfaceBody;
    impl->meshPoints = points;
    impl->meshTriangles = triangles;
    impl->smoothing = smoothing;
    return std::make_unique<Object>(std::move(impl));
}

std::vector<std::unique_ptr<Object>> Subtract(const Object& body, const Object& tool) {
    std::vector<std::unique_ptr<Object>> pieces;
    if (body.impl().shape.IsNull() || tool.impl().shape.IsNull()) return pieces;
    try {
        BRepAlgoAPI_Cut cut(body.impl().shape, tool.impl().shape);
        if (!cut.IsDone() || cut.HasErrors()) return pieces;
        const TopoDS_Shape result = cut.Shape();
        for (TopExp_Explorer ex(result, TopAbs_SOLID); ex.More(); ex.Next())
            if (auto piece = FromShape(ex.Current(), body.GetBodyKind(), 0)) pieces.push_back(std::move(piece));
    } catch (const Standard_Failure&) {
        pieces.clear();
    }
    return pieces;
}

// ---- Scene files ----

struct SceneFileAccess {
    static std::vector<std::unique_ptr<Object>>& Children(Object& o) { return o.children_; }
    static int* Attributes(Object& o) { return o.attributes_; }
};

namespace {

constexpr char kSceneMagic[] = "FERROLUX-SCENE 1";
constexpr int kMaxDepth = 32;

uint64_t Checksum(const char* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ uint8_t(data[i])) * 1099511628211ull;
    return h;
}

void WriteNumber(std::string& out, double v) {
    char buffer[40];
    CFormat(buffer, sizeof buffer, " %.17g", v);
    out += buffer;
}

void WriteObject(std::string& out, const Object& object) {
    const Object::Impl& o = object.impl();
    out += "object " + std::to_string(o.type) + " " + std::to_string(o.bodyKind);
    for (int i = 0; i < kAttributeCount; ++i) out += " " + std::to_string(object.GetAttribute(i));
    out += object.IsSelected() ? " 1" : " 0";
    WriteNumber(out, o.angularDeflection);
    out += "\n";
    if (o.type == kLine) {
        out += "line";
        for (double v : {o.from.x, o.from.y, o.from.z, o.to.x, o.to.y, o.to.z}) WriteNumber(out, v);
        out += "\n";
    } else if (o.type == kText || o.type == kDimension) {
        out += "segments " + std::to_string(o.segments.size() / 6) + "\n";
        for (size_t i = 0; i < o.segments.size(); ++i) {
            WriteNumber(out, o.segments[i]);
            if (i % 6 == 5) out += "\n";
        }
    } else if (!o.meshTriangles.empty()) {
        out += "mesh " + std::to_string(o.meshPoints.size()) + " " + std::to_string(o.meshTriangles.size() / 3);
        WriteNumber(out, o.smoothing);
        out += "\n";
        for (const Vec3& p : o.meshPoints) {
            WriteNumber(out, p.x);
            WriteNumber(out, p.y);
            WriteNumber(out, p.z);
            out += "\n";
        }
        for (size_t i = 0; i < o.meshTriangles.size(); ++i)
            out += (i % 3 ? " " : "") + std::to_string(o.meshTriangles[i]) + (i % 3 == 2 ? "\n" : "");
    } else if (!o.shape.IsNull()) {
        std::ostringstream text;
        BRepTools::Write(o.shape, text, false, false, TopTools_FormatVersion_CURRENT);
        const std::string brep = text.str();
        char head[64];
        std::snprintf(head, sizeof head, "brep %zu %016llx\n", brep.size(),
                      static_cast<unsigned long long>(Checksum(brep.data(), brep.size())));
        out += head;
        out += brep;
        out += "\n";
    }
    if (o.type == kContour || o.type == kGroup) {
        out += "children " + std::to_string(object.Children().size()) + "\n";
        for (const auto& child : object.Children()) WriteObject(out, *child);
    }
    out += "end\n";
}

// A cursor over the file's bytes: words and numbers separated by white
// space; every read fails (throws) at the end or on a malformed token.
class SceneCursor {
public:
    struct Bad {};
    SceneCursor(const char* data, size_t size) : p_(data), end_(data + size) {}
    std::string_view Word() {
        while (p_ < end_ && std::isspace(static_cast<unsigned char>(*p_))) ++p_;
        const char* start = p_;
        while (p_ < end_ && !std::isspace(static_cast<unsigned char>(*p_))) ++p_;
        if (p_ == start || p_ - start > 64) throw Bad{};
        return {start, size_t(p_ - start)};
    }
    void Expect(std::string_view word) {
        if (Word() != word) throw Bad{};
    }
    double Number() {
        const std::string_view w = Word();
        char buffer[72];
        std::memcpy(buffer, w.data(), w.size());
        buffer[w.size()] = 0;
        char* stop = nullptr;
        const double v = CStrToD(buffer, &stop);
        if (stop != buffer + w.size() || !std::isfinite(v)) throw Bad{};
        return v;
    }
    long long Integer(long long lo, long long hi) {
        const double v = Number();
        if (v != std::floor(v) || v < double(lo) || v > double(hi)) throw Bad{};
        return (long long)v;
    }
    // A count of items of at least `bytesEach` bytes in what is left.
    size_t Count(size_t bytesEach) { return size_t(Integer(0, (long long)(Left() / bytesEach))); }
    size_t Left() const { return size_t(end_ - p_); }
    // `length` raw bytes after the line's end.
    std::string_view Raw(size_t length) {
        if (p_ < end_ && *p_ == '\n') ++p_;
        if (length > Left()) throw Bad{};
        const std::string_view raw(p_, length);
        p_ += length;
        return raw;
    }

private:
    const char* p_;
    const char* end_;
};

bool ShapeFitsType(const TopoDS_Shape& shape, int type) {
    const TopAbs_ShapeEnum kind = shape.ShapeType();
    if (IsCurveType(type) || type == kLine) return kind == TopAbs_EDGE;
    if (type == kContour) return kind == TopAbs_WIRE;
    if (type == kBody) return kind != TopAbs_EDGE && kind != TopAbs_WIRE && kind != TopAbs_VERTEX;
    return false;
}

std::unique_ptr<Object> ReadObject(SceneCursor& in, int depth) {
    using Bad = SceneCursor::Bad;
    if (depth > kMaxDepth) throw Bad{};
    in.Expect("object");
    auto impl = std::make_unique<Object::Impl>();
    impl->type = int(in.Integer(1, 10));
    impl->bodyKind = int(in.Integer(0, 2));
    int attributes[kAttributeCount];
    for (int& a : attributes) a = int(in.Integer(INT32_MIN, INT32_MAX));
    const bool selected = in.Integer(0, 1) == 1;
    impl->angularDeflection = in.Number();
    if (!(impl->angularDeflection > 0.01 && impl->angularDeflection <= 3.2)) throw Bad{};
    const int type = impl->type;
    if (type == kPoint) throw Bad{};
    std::vector<std::unique_ptr<Object>> children;
    std::string_view word = in.Word();
    if (word == "line" && type == kLine) {
        impl->from = {in.Number(), in.Number(), in.Number()};
        impl->to = {in.Number(), in.Number(), in.Number()};
        word = in.Word();
    } else if (word == "segments" && (type == kText || type == kDimension)) {
        const size_t n = in.Count(12);
        impl->segments.reserve(n * 6);
        for (size_t i = 0; i < n * 6; ++i) impl->segments.push_back(in.Number());
        word = in.Word();
    } else if (word == "mesh" && type == kBody) {
        const size_t points = in.Count(6);
        const size_t triangles = in.Count(6);
        impl->smoothing = in.Number();
        impl->meshPoints.reserve(points);
        for (size_t i = 0; i < points; ++i) impl->meshPoints.push_back({in.Number(), in.Number(), in.Number()});
        impl->meshTriangles.reserve(triangles * 3);
        for (size_t i = 0; i < triangles * 3; ++i)
            impl->meshTriangles.push_back(int32_t(in.Integer(0, (long long)points - 1)));
        if (impl->meshTriangles.empty()) throw Bad{};
        word = in.Word();
    } else if (word == "brep" && (type == kBody || type == kContour || IsCurveType(type))) {
        const size_t length = in.Count(1);
        const std::string_view sum = in.Word();
        const std::string_view brep = in.Raw(length);
        char expected[24];
        std::snprintf(expected, sizeof expected, "%016llx",
                      static_cast<unsigned long long>(Checksum(brep.data(), brep.size())));
        if (sum != expected) throw Bad{};
        std::istringstream text{std::string(brep)};
        BRep_Builder builder;
        TopoDS_Shape shape;
        BRepTools::Read(shape, text, builder);
        if (shape.IsNull() || !ShapeFitsType(shape, type)) throw Bad{};
        impl->shape = shape;
        word = in.Word();
    } else if (type == kBody || IsCurveType(type) || type == kText || type == kDimension || type == kLine) {
        throw Bad{};
    }
    if (type == kContour || type == kGroup) {
        if (word != "children") throw Bad{};
        const size_t n = in.Count(8);
        for (size_t i = 0; i < n; ++i) children.push_back(ReadObject(in, depth + 1));
        word = in.Word();
        if (type == kContour && (children.empty() || impl->shape.IsNull())) throw Bad{};
    }
    if (word != "end") throw Bad{};
    // A line's edge joins it into contours, as MakeLine gives it.
    if (type == kLine) impl->shape = MakeLine(impl->from, impl->to)->impl().shape;
    auto object = std::make_unique<Object>(std::move(impl));
    for (int i = 0; i < kAttributeCount; ++i) SceneFileAccess::Attributes(*object)[i] = attributes[i];
    object->Select(selected);
    SceneFileAccess::Children(*object) = std::move(children);
    return object;
}

}  // namespace

std::string WriteSceneText(const std::vector<std::unique_ptr<Object>>& objects) {
    std::string out = std::string(kSceneMagic) + "\nobjects " + std::to_string(objects.size()) + "\n";
    try {
        for (const auto& o : objects) WriteObject(out, *o);
    } catch (const Standard_Failure&) {
        return {};
    }
    return out;
}

bool ReadSceneText(const char* data, size_t size, std::vector<std::unique_ptr<Object>>& objects) {
    if (!data || size > kMaxSceneFileBytes) return false;
    try {
        SceneCursor in(data, size);
        in.Expect("FERROLUX-SCENE");
        in.Expect("1");
        in.Expect("objects");
        const size_t n = in.Count(8);
        std::vector<std::unique_ptr<Object>> read;
        for (size_t i = 0; i < n; ++i) read.push_back(ReadObject(in, 0));
        objects = std::move(read);
        return true;
    } catch (const SceneCursor::Bad&) {
    } catch (const Standard_Failure&) {
    } catch (const std::exception&) {
    }
    return false;
}

}  // namespace solid

// The library's one exported function: the kernel's entry points, by address.
// Everything else in the library is hidden, so its own calls stay inside it.
extern "C" __attribute__((visibility("default"))) const solid::detail::Entries* FerroSolidKernelEntries() {
    static const solid::detail::Entries entries = [] {
        solid::detail::Entries e;
        e.deleteImpl = [](solid::Object::Impl* impl) { solid::Object::ImplDelete{}(impl); };
#define FERRO_SOLID_TAKE(name) e.name = &solid::name;
        FERRO_SOLID_FUNCTIONS(FERRO_SOLID_TAKE)
#undef FERRO_SOLID_TAKE
#define FERRO_SOLID_OBJECT_TAKE(name) e.Object##name = &solid::Object::name;
        FERRO_SOLID_OBJECT_FUNCTIONS(FERRO_SOLID_OBJECT_TAKE)
#undef FERRO_SOLID_OBJECT_TAKE
        return e;
    }();
    return &entries;
}
