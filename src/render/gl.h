// OpenGL 1.1 and GLU, included in one place.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
