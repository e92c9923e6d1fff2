#pragma once

// The OSMesa library exports every GL entry point, so prototypes are linked
// directly instead of being looked up at run time.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
