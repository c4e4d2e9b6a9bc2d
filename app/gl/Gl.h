#pragma once

// The one include of OpenGL for the app: core entry points come straight from the GL library.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
