// The browser has no framebuffer device: the page enlarges the canvas itself.
#include "gfx/enlarge.h"

bool readFramebufferMode(FramebufferMode&) { return false; }
