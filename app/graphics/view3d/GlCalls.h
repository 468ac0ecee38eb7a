// The 3D view's OpenGL calls by their usual names, through the table of the
// stack loaded at the first context (GlLibrary.h).
#pragma once

#include "GlLibrary.h"

// Sends ordinary OpenGL, OSMesa and GLU calls through the g_gl table, so drawing code keeps the
// usual spelling: glEnd() becomes g_gl.glEnd(), a call through the pointer held there. Before
// LoadGlLibraries succeeds these calls reach stubs that do nothing; afterwards the same source
// text reaches the loaded libraries. The macros must come after GlLibrary.h, which takes each
// function's type from its global name. A new call needs an entry in that table as well as a line
// here.
#define glBegin g_gl.glBegin
#define glBindTexture g_gl.glBindTexture
#define glBlendFunc g_gl.glBlendFunc
#define glClear g_gl.glClear
#define glClearColor g_gl.glClearColor
#define glColor3f g_gl.glColor3f
#define glColorPointer g_gl.glColorPointer
#define glCullFace g_gl.glCullFace
#define glDeleteLists g_gl.glDeleteLists
#define glDeleteTextures g_gl.glDeleteTextures
#define glDisable g_gl.glDisable
#define glDisableClientState g_gl.glDisableClientState
#define glDrawArrays g_gl.glDrawArrays
#define glEnable g_gl.glEnable
#define glEnableClientState g_gl.glEnableClientState
#define glEnd g_gl.glEnd
#define glFinish g_gl.glFinish
#define glGenTextures g_gl.glGenTextures
#define glGetDoublev g_gl.glGetDoublev
#define glGetIntegerv g_gl.glGetIntegerv
#define glHint g_gl.glHint
#define glLightModelf g_gl.glLightModelf
#define glLightModeli g_gl.glLightModeli
#define glLightfv g_gl.glLightfv
#define glLineStipple g_gl.glLineStipple
#define glLineWidth g_gl.glLineWidth
#define glLoadIdentity g_gl.glLoadIdentity
#define glMaterialf g_gl.glMaterialf
#define glMaterialfv g_gl.glMaterialfv
#define glMatrixMode g_gl.glMatrixMode
#define glMultMatrixd g_gl.glMultMatrixd
#define glMultMatrixf g_gl.glMultMatrixf
#define glNormal3d g_gl.glNormal3d
#define glOrtho g_gl.glOrtho
#define glPixelStorei g_gl.glPixelStorei
#define glPolygonMode g_gl.glPolygonMode
#define glPopAttrib g_gl.glPopAttrib
#define glPopMatrix g_gl.glPopMatrix
#define glPushAttrib g_gl.glPushAttrib
#define glPushMatrix g_gl.glPushMatrix
#define glReadPixels g_gl.glReadPixels
#define glTexCoordPointer g_gl.glTexCoordPointer
#define glTexImage2D g_gl.glTexImage2D
#define glTexParameteri g_gl.glTexParameteri
#define glTranslated g_gl.glTranslated
#define glVertex3d g_gl.glVertex3d
#define glVertexPointer g_gl.glVertexPointer
#define glViewport g_gl.glViewport
// Code that includes these macros must not write g_gl itself: g_gl.OSMesaMakeCurrent would expand
// to g_gl.g_gl.OSMesaMakeCurrent, which doesn't compile.
#define OSMesaCreateContextExt g_gl.OSMesaCreateContextExt
#define OSMesaDestroyContext g_gl.OSMesaDestroyContext
#define OSMesaMakeCurrent g_gl.OSMesaMakeCurrent
#define OSMesaPixelStore g_gl.OSMesaPixelStore
#define gluUnProject g_gl.gluUnProject
