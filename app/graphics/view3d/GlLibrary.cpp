// Loading the OpenGL stack at the first 3D context, and the two GLU matrix
// functions that multiply onto OpenGL's matrices. Those two can't be taken
// from libGLU: its OpenGL calls bind to the dispatch library Qt brings into
// the process, which has no current context, so the matrices would never
// reach OSMesa.
#include "GlLibrary.h"

#include <dlfcn.h>

#include <cmath>

namespace {

GlEntryPoints entries;

// The libraries by their run-time names; the program links neither.
constexpr const char* kOsMesaLibrary = "libOSMesa.so.8";
constexpr const char* kGluLibrary = "libGLU.so.1";

const char* Load() {
    // Never closed: the view's contexts and Mesa's own threads live on.
    void* osMesa = dlopen(kOsMesaLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!osMesa) return kOsMesaLibrary;
    void* glu = dlopen(kGluLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!glu) return kGluLibrary;
    GlEntryPoints loaded;
    const char* missing = nullptr;
    auto take = [&missing](auto& entry, void* library, const char* name) {
        void* address = dlsym(library, name);
        if (!address && !missing) missing = name;
        if (address) entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
    };
#define FERRO_GL_TAKE(name) take(loaded.name, osMesa, #name);
    FERRO_GL_ENTRY_POINTS(FERRO_GL_TAKE)
#undef FERRO_GL_TAKE
#define FERRO_GLU_TAKE(name) take(loaded.name, glu, #name);
    FERRO_GLU_ENTRY_POINTS(FERRO_GLU_TAKE)
#undef FERRO_GLU_TAKE
    if (missing) return missing;
    entries = loaded;
    return nullptr;
}

// GLU's vector steps, in single precision as GLU computes the view matrix.
void Normalize(float v[3]) {
    const float r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r == 0.0) return;
    v[0] /= r;
    v[1] /= r;
    v[2] /= r;
}

void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

const GlEntryPoints& g_gl = entries;

const char* LoadGlLibraries() {
    static const char* const failure = Load();
    return failure;
}

void GlPerspective(double fovy, double aspect, double zNear, double zFar) {
    const double radians = fovy / 2 * 3.14159265358979323846 / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(radians) / sine;
    // Column by column, as OpenGL takes a matrix.
    GLdouble m[16] = {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / deltaZ;
    m[11] = -1;
    m[14] = -2 * zNear * zFar / deltaZ;
    g_gl.glMultMatrixd(m);
}

void GlLookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ, double upX,
              double upY, double upZ) {
    float forward[3] = {float(centerX - eyeX), float(centerY - eyeY), float(centerZ - eyeZ)};
    float up[3] = {float(upX), float(upY), float(upZ)};
    float side[3];
    Normalize(forward);
    Cross(forward, up, side);
    Normalize(side);
    Cross(side, forward, up);
    // The rows are side, up and -forward.
    GLfloat m[16] = {};
    m[0] = side[0];
    m[4] = side[1];
    m[8] = side[2];
    m[1] = up[0];
    m[5] = up[1];
    m[9] = up[2];
    m[2] = -forward[0];
    m[6] = -forward[1];
    m[10] = -forward[2];
    m[15] = 1;
    g_gl.glMultMatrixf(m);
    g_gl.glTranslated(-eyeX, -eyeY, -eyeZ);
}
