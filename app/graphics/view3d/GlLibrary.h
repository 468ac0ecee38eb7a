// The OpenGL stack of the 3D view (OSMesa, its software rasteriser and GLU)
// is loaded when the first context is made, not with the program: the
// entry points the view calls are looked up then and reached through one
// table. Until the load every entry is a stub that does nothing and
// returns zero, as the calls did without a current context.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/osmesa.h>

#include <type_traits>

#define FERRO_GL_ENTRY_POINTS(X) \
    X(glBegin)                   \
    X(glBindTexture)             \
    X(glBlendFunc)               \
    X(glClear)                   \
    X(glClearColor)              \
    X(glColor3f)                 \
    X(glColorPointer)            \
    X(glCullFace)                \
    X(glDeleteLists)             \
    X(glDeleteTextures)          \
    X(glDisable)                 \
    X(glDisableClientState)      \
    X(glDrawArrays)              \
    X(glEnable)                  \
    X(glEnableClientState)       \
    X(glEnd)                     \
    X(glFinish)                  \
    X(glGenTextures)             \
    X(glGetDoublev)              \
    X(glGetIntegerv)             \
    X(glHint)                    \
    X(glLightModelf)             \
    X(glLightModeli)             \
    X(glLightfv)                 \
    X(glLineStipple)             \
    X(glLineWidth)               \
    X(glLoadIdentity)            \
    X(glMaterialf)               \
    X(glMaterialfv)              \
    X(glMatrixMode)              \
    X(glMultMatrixd)             \
    X(glMultMatrixf)             \
    X(glNormal3d)                \
    X(glOrtho)                   \
    X(glPixelStorei)             \
    X(glPolygonMode)             \
    X(glPopAttrib)               \
    X(glPopMatrix)               \
    X(glPushAttrib)              \
    X(glPushMatrix)              \
    X(glReadPixels)              \
    X(glTexCoordPointer)         \
    X(glTexImage2D)              \
    X(glTexParameteri)           \
    X(glTranslated)              \
    X(glVertex3d)                \
    X(glVertexPointer)           \
    X(glViewport)                \
    X(OSMesaCreateContextExt)    \
    X(OSMesaDestroyContext)      \
    X(OSMesaMakeCurrent)         \
    X(OSMesaPixelStore)
// GLU's projection arithmetic; it calls no OpenGL entry point.
#define FERRO_GLU_ENTRY_POINTS(X) X(gluUnProject)

template <typename F>
struct GlStub;
template <typename R, typename... A>
struct GlStub<R (*)(A...)> {
    static R Call(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

struct GlEntryPoints {
#define FERRO_GL_ENTRY(name) decltype(&::name) name = &GlStub<decltype(&::name)>::Call;
    FERRO_GL_ENTRY_POINTS(FERRO_GL_ENTRY)
    FERRO_GLU_ENTRY_POINTS(FERRO_GL_ENTRY)
#undef FERRO_GL_ENTRY
};

// The entry points in use: the stubs until LoadGlLibraries fills them; only
// the loader writes them.
extern const GlEntryPoints& g_gl;

// Loads libOSMesa and libGLU and fills g_gl, once; later calls answer as the
// first did. nullptr when loaded, else what failed (the library or entry point).
const char* LoadGlLibraries();

// gluPerspective and gluLookAt, on the loaded stack: the same matrices,
// multiplied onto the current one.
void GlPerspective(double fovy, double aspect, double zNear, double zFar);
void GlLookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ, double upX,
              double upY, double upZ);
