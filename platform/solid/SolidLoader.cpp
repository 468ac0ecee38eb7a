// The program's side of the kernel: loads the kernel's library at the first
// call that needs it and passes every call on through the library's table.
// The library (and with it OpenCASCADE) is never unloaded: its objects and
// OpenCASCADE's own state live until the process ends.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <type_traits>
#include <utility>

#include "SolidEntries.h"
#include "solid/SolidKernel.h"

namespace solid {

namespace {

using detail::Entries;

// Where the library is looked for: the program's folder, then the build's
// own file (tests and tools run from other folders of the build).
std::string ProgramFolder() {
    // readlink writes no terminating zero, so the text's length comes from n alone. A failed read
    // gives an empty folder, which makes Load skip the first place it looks.
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string file(path, size_t(n));
    const size_t slash = file.rfind('/');
    // For "/opt/app/tool" the last slash is at index 8, so the result is "/opt/app"; Load puts the
    // slash back when it adds the library's name.
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Set by Load only after the table has passed its checks, so a non-null value means that the
// entries can be called.
const Entries* loaded = nullptr;

// Gives null on success, otherwise the constant for the step that failed: kKernelLibrary when no
// file could be opened, kEntriesFunction when a file opened but yielded no matching table.
const char* Load() {
    void* library = nullptr;
    const std::string folder = ProgramFolder();
    // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the load rather
    // than some later call. RTLD_LOCAL keeps its symbols out of the lookup for libraries loaded
    // afterwards; the program reaches the kernel through dlsym and the table.
    if (!folder.empty()) library = dlopen((folder + "/" + detail::kKernelLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
#ifdef FERRO_SOLID_KERNEL_FILE
    // Tried only when the first open failed. A library that opens but has the wrong table ends the
    // search.
    if (!library) library = dlopen(FERRO_SOLID_KERNEL_FILE, RTLD_NOW | RTLD_LOCAL);
#endif
    if (!library) return detail::kKernelLibrary;
    const auto entries = reinterpret_cast<detail::EntriesFunction>(dlsym(library, detail::kEntriesFunction));
    const Entries* table = entries ? entries() : nullptr;
    // The size must match exactly, so a library built with more or fewer entries is refused before
    // any entry is called. Swapping two entries leaves the size the same, so program and library
    // must be built from the same SolidEntries.h.
    if (!table || table->size != sizeof(Entries)) return detail::kEntriesFunction;
    loaded = table;
    return nullptr;
}

// The table, loading the library at the first call; null when it does not
// load.
const Entries* Kernel() {
    // The result can be dropped: loaded stays null exactly when LoadKernel reports a failure.
    LoadKernel();
    return loaded;
}

// An object exists only once the kernel has made it, so its calls find the
// table loaded.
const Entries& Loaded() { return *loaded; }

}  // namespace

// The static is initialised once, and threads that arrive meanwhile wait for it. A failure is kept
// too: later calls return the same text without trying again.
const char* LoadKernel() {
    static const char* const failure = Load();
    return failure;
}

// A null Impl returns before Loaded() is used, so it needs no table.
void Object::ImplDelete::operator()(Impl* impl) const {
    if (impl) Loaded().deleteImpl(impl);
}

Object::~Object() = default;

// The table holds pointers to member functions, so the library's code runs directly on this
// object, and both sides must agree on the layout of Object. The methods below work the same way
// and do not test for a missing table.
int Object::Type() const { return (this->*Loaded().ObjectType)(); }
int Object::GetAttribute(int index) const { return (this->*Loaded().ObjectGetAttribute)(index); }
void Object::SetAttribute(int index, int value) { (this->*Loaded().ObjectSetAttribute)(index, value); }
int Object::GetBodyKind() const { return (this->*Loaded().ObjectGetBodyKind)(); }
Box3 Object::GetBounds() const { return (this->*Loaded().ObjectGetBounds)(); }
// The reference is handed on without a copy, here and in the two methods below.
const std::vector<double>& Object::GetTriangles() const { return (this->*Loaded().ObjectGetTriangles)(); }
const std::vector<double>& Object::GetEdges() const { return (this->*Loaded().ObjectGetEdges)(); }
const std::vector<Vec3>& Object::GetPoints() const { return (this->*Loaded().ObjectGetPoints)(); }
int Object::FaceCount() const { return (this->*Loaded().ObjectFaceCount)(); }
bool Object::IsClosed() const { return (this->*Loaded().ObjectIsClosed)(); }
void Object::Translate(const Vec3& d) { (this->*Loaded().ObjectTranslate)(d); }
void Object::Rotate(const Vec3& point, const Vec3& axis, double radians) {
    (this->*Loaded().ObjectRotate)(point, axis, radians);
}
std::unique_ptr<Object> Object::Clone() const { return (this->*Loaded().ObjectClone)(); }

namespace {

// A free function's call: a value-initialised result (a null object, false,
// an empty list or text) when the kernel is not there.
template <class F, class... A>
auto Forward(F Entries::*entry, A&&... args) {
    using Result = decltype((std::declval<const Entries&>().*entry)(std::forward<A>(args)...));
    // Without a kernel the arguments are left untouched, not even moved from.
    if (const Entries* k = Kernel()) return (k->*entry)(std::forward<A>(args)...);
    // Both returns must have one type for auto to work, hence Result is taken from the entry's own
    // call.
    return Result{};
}

}  // namespace

// Any of these free functions may be the call that loads the kernel. To tell a missing kernel from
// another cause of a null object, ask LoadKernel().
std::unique_ptr<Object> MakeBox(double dx, double dy, double dz) { return Forward(&Entries::MakeBox, dx, dy, dz); }
std::unique_ptr<Object> MakeSphere(double radius, int segments) {
    return Forward(&Entries::MakeSphere, radius, segments);
}
std::unique_ptr<Object> MakeCylinder(double radius, double height, int segments) {
    return Forward(&Entries::MakeCylinder, radius, height, segments);
}
std::unique_ptr<Object> MakeCone(double baseRadius, double topRadius, double height, int segments) {
    return Forward(&Entries::MakeCone, baseRadius, topRadius, height, segments);
}
std::unique_ptr<Object> MakeLine(const Vec3& from, const Vec3& to) { return Forward(&Entries::MakeLine, from, to); }
std::unique_ptr<Object> MakeCircle(const Vec3& centre, double radius, const Vec3& normal) {
    return Forward(&Entries::MakeCircle, centre, radius, normal);
}
std::unique_ptr<Object> MakeArc(const Vec3& begin, const Vec3& end, const Vec3& through) {
    return Forward(&Entries::MakeArc, begin, end, through);
}
std::unique_ptr<Object> MakeSpline(const std::vector<Vec3>& knots, bool closed) {
    return Forward(&Entries::MakeSpline, knots, closed);
}
// The pieces are owned by this call. If the kernel is missing, Forward leaves them in the
// parameter and they are destroyed on return.
std::unique_ptr<Object> MakeContour(std::vector<std::unique_ptr<Object>> pieces) {
    return Forward(&Entries::MakeContour, std::move(pieces));
}
std::unique_ptr<Object> MakeGroup(std::vector<std::unique_ptr<Object>> members) {
    return Forward(&Entries::MakeGroup, std::move(members));
}
std::unique_ptr<Object> MakeLineList(int type, std::vector<double> segments) {
    return Forward(&Entries::MakeLineList, type, std::move(segments));
}
bool IsClosedCurve(const Object& curve) { return Forward(&Entries::IsClosedCurve, curve); }
std::unique_ptr<Object> MakePlanarFace(const std::vector<Vec3>& corners) {
    return Forward(&Entries::MakePlanarFace, corners);
}
std::unique_ptr<Object> MakeExtrusion(const std::vector<Vec3>& outline, const Vec3& direction) {
    return Forward(&Entries::MakeExtrusion, outline, direction);
}
// The holes are plain pointers, so no ownership passes here and the caller must keep them alive
// during the call.
std::unique_ptr<Object> ExtrudeCurve(const Object& outline, const std::vector<const Object*>& holes,
                                     const Vec3& direction) {
    return Forward(&Entries::ExtrudeCurve, outline, holes, direction);
}
std::unique_ptr<Object> SpiralSweep(const Object& profile, const std::vector<const Object*>& holes,
                                    const Vec3& axisFrom, const Vec3& axisTo, double step, double height, int segments,
                                    bool closed) {
    return Forward(&Entries::SpiralSweep, profile, holes, axisFrom, axisTo, step, height, segments, closed);
}
std::unique_ptr<Object> PipeSweep(const Object& profile, const std::vector<const Object*>& holes, const Object& path,
                                  const Vec3& profilePoint, bool closed) {
    return Forward(&Entries::PipeSweep, profile, holes, path, profilePoint, closed);
}
std::unique_ptr<Object> MakeLoft(const std::vector<std::vector<ProfileSegment>>& sections) {
    return Forward(&Entries::MakeLoft, sections);
}
std::unique_ptr<Object> MakeMeshBody(const std::vector<Vec3>& points, const std::vector<int32_t>& triangles,
                                     double smoothing, bool solid) {
    return Forward(&Entries::MakeMeshBody, points, triangles, smoothing, solid);
}
std::vector<std::unique_ptr<Object>> Subtract(const Object& body, const Object& tool) {
    return Forward(&Entries::Subtract, body, tool);
}
// An empty list needs no object, so this can be the first call to the kernel; empty text comes
// back if it does not load.
std::string WriteSceneText(const std::vector<std::unique_ptr<Object>>& objects) {
    return Forward(&Entries::WriteSceneText, objects);
}
// objects is passed on by reference, so the library works on the caller's own list. Without a
// kernel the list stays as it was and the result is false.
bool ReadSceneText(const char* data, size_t size, std::vector<std::unique_ptr<Object>>& objects) {
    return Forward(&Entries::ReadSceneText, data, size, objects);
}

}  // namespace solid
