// Internal: the OpenGL 2.x headers, with the entry points of GL 2.0 and framebuffer
// objects declared (libGL exports them).
#pragma once
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
